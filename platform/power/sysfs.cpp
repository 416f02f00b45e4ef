#include "power/sysfs.h"

#include <linux/futex.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <mutex>

#include "sysfs_tree.h"

namespace plat {

namespace {

using Nanos = int64_t;
constexpr Nanos kMs = 1'000'000;
constexpr Nanos kSecond = 1000 * kMs;

// The program's reads come once a tick: until two show how far apart, a
// second; a gap outside these bounds is not a tick's.
constexpr Nanos kFirstPeriod = kSecond, kShortestPeriod = 200 * kMs, kLongestPeriod = 60 * kSecond;
// How long before the program's read the reader reads: this, and twice what
// its last read took.
constexpr Nanos kLead = 10 * kMs;

Nanos monotonic() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * kSecond + t.tv_nsec;
}

// The two threads meet on bare futexes. Sleeps while `word` holds `value`,
// until woken or, when `until` is not 0, the monotonic clock reaches it.
void sleep_on(std::atomic<uint32_t> &word, uint32_t value, Nanos until) {
    const timespec at{static_cast<time_t>(until / kSecond), static_cast<long>(until % kSecond)};
    ::syscall(SYS_futex, reinterpret_cast<uint32_t *>(&word), FUTEX_WAIT_BITSET | FUTEX_PRIVATE_FLAG, value,
              until ? &at : nullptr, nullptr, FUTEX_BITSET_MATCH_ANY);
}

void wake(std::atomic<uint32_t> &word) {
    ::syscall(SYS_futex, reinterpret_cast<uint32_t *>(&word), FUTEX_WAKE | FUTEX_PRIVATE_FLAG, 1, nullptr, nullptr, 0);
}

}  // namespace

struct SysfsSource::Shared {
    explicit Shared(const SysfsOptions &o)
        : paced(o.wait == 0), tree(o.root, o.cells, o.io ? *o.io : real_sysfs_io()) {}

    const bool paced;  // the reader reads ahead of the program's rhythm, not only when asked

    // Written by the program's thread: when it read (the real clock, the
    // last two; the layer's, the last), and readings it asks for at once.
    std::atomic<Nanos> took_at{0}, took_before{0};
    std::atomic<Millis> took_now{0};
    std::atomic<uint32_t> asked{0};    // the reader sleeps on it
    std::atomic<bool> waiting{false};  // the program's thread waits for `done`
    std::atomic<bool> stop{false};

    // Written by the reader: readings done, and since when one is under way.
    std::atomic<uint32_t> done{0};
    std::atomic<Nanos> busy_since{0};
    std::mutex result_lock;  // held only to copy the reading in or out
    bool ok = false;
    SYSTEM_POWER_STATUS_EX2 result{};
    SysfsTree tree;  // the reader's alone
};

namespace {

// When the program's next read is due, foreseen from its last two: the
// first tick of its rhythm after `t` and clearly after `served`, the one
// last read for (which a late tick may seem to move). 0 while it has not read.
Nanos next_due(const Nanos took, const Nanos before, const Nanos t, const Nanos served) {
    if (!took) return 0;
    const Nanos gap = took - before;
    const Nanos period = before && gap >= kShortestPeriod && gap <= kLongestPeriod ? gap : kFirstPeriod;
    const Nanos after = std::max(t, served ? served + period / 2 : 0);
    const Nanos ticks = (after - took) / period + 1;
    return took + (ticks < 1 ? 1 : ticks) * period;
}

}  // namespace

// `sh` by value: the thread's own share, which outlives the source while a read hangs.
void SysfsSource::serve(std::shared_ptr<Shared> sh) {  // NOLINT(performance-unnecessary-value-param)
    uint32_t served = 0;                               // of the readings asked for
    Nanos due = 0, ahead = kLead;
    for (;;) {
        const uint32_t ask = sh->asked.load();
        const Nanos t = monotonic();
        const bool asked = ask != served;
        if (!sh->stop.load() && !asked && (!due || t < due - ahead)) {
            sleep_on(sh->asked, ask, due ? due - ahead : 0);
            continue;
        }
        // Under way before the stop is looked at, so that the source's end
        // either sees the read or is seen by it.
        sh->busy_since.store(t);
        if (sh->stop.load()) return;
        served = ask;
        const Nanos took = sh->took_at.load();
        // The layer's clock at the read due (or asked for now).
        const Millis now = sh->took_now.load() + (asked || !took ? 0 : (due - took) / kMs);
        SYSTEM_POWER_STATUS_EX2 fresh;
        const bool ok = sh->tree.read(fresh, now);
        {
            const std::lock_guard hold(sh->result_lock);
            sh->ok = ok;
            if (ok) std::memcpy(&sh->result, &fresh, sizeof fresh);
        }
        const Nanos end = monotonic();
        sh->busy_since.store(0);
        sh->done.fetch_add(1);
        if (sh->waiting.load()) wake(sh->done);
        ahead = std::min(kLead + 2 * (end - t), kFirstPeriod / 2);
        if (sh->paced) due = next_due(sh->took_at.load(), sh->took_before.load(), end + ahead, asked ? 0 : due);
    }
}

SysfsSource::SysfsSource(const SysfsOptions &options)
    : root_(options.root), wait_(options.wait), stuck_(options.stuck), shared_(std::make_shared<Shared>(options)) {
    // Signals are the program's thread's business (they end the loop): the
    // reader, which may be stuck in a driver, takes none.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    worker_ = std::thread(serve, shared_);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

SysfsSource::~SysfsSource() {
    Shared &sh = *shared_;
    sh.stop.store(true);
    const bool busy = sh.busy_since.load() != 0;
    sh.asked.fetch_add(1);  // so a reader about to sleep does not
    wake(sh.asked);
    // A read stuck in a driver must not hold up the end of the program; the
    // thread ends by itself once the driver answers, if the process has not.
    if (busy) worker_.detach();
    else worker_.join();
}

bool SysfsSource::read(SYSTEM_POWER_STATUS_EX2 &out, Millis now) { return read_within(out, now, wait_); }

bool SysfsSource::read_within(SYSTEM_POWER_STATUS_EX2 &out, Millis now, Millis wait) {
    Shared &sh = *shared_;
    const Nanos t = monotonic();
    sh.took_before.store(sh.took_at.load());
    sh.took_now.store(now);
    sh.took_at.store(t);
    // Nothing under way and, when paced, nothing new: the reader is asked
    // for a reading (it was not in time, or this is the first), waited for
    // only with `wait`.
    if ((!sh.paced || sh.done.load() == taken_) && !sh.busy_since.load()) {
        const uint32_t before = sh.done.load();
        sh.asked.fetch_add(1);
        wake(sh.asked);
        if (wait > 0) {
            sh.waiting.store(true);
            for (const Nanos until = t + wait * kMs; sh.done.load() == before && monotonic() < until;)
                sleep_on(sh.done, before, until);
            sh.waiting.store(false);
        }
    }
    // Taken as it lies; should the reader be copying a reading in at this
    // very moment, the next read takes it.
    if (const uint32_t done = sh.done.load(); done != taken_ && sh.result_lock.try_lock()) {
        last_ok_ = sh.ok;
        if (sh.ok) std::memcpy(&last_, &sh.result, sizeof last_);
        sh.result_lock.unlock();
        taken_ = done;
    }
    const Nanos since = sh.busy_since.load();
    if (!last_ok_ || (since && t - since > stuck_ * kMs)) return false;
    std::memcpy(&out, &last_, sizeof out);
    return true;
}

bool SysfsSource::finds_no_battery() {
    SYSTEM_POWER_STATUS_EX2 s;
    if (read_within(s, 0, kStartWait)) return s.BatteryFlag == BATTERY_FLAG_NO_BATTERY;
    struct stat st {};
    return ::stat(root_.c_str(), &st) != 0;
}

}  // namespace plat
