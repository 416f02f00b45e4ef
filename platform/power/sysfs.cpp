#include "power/sysfs.h"

#include <linux/futex.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include "sysfs_tree.h"

namespace plat {

namespace {

// The two threads meet on bare futexes: a tick costs the program's thread
// one wake and at most one wait, and the reader one wake and one wait,
// where a mutex and condition variables cost half as many again.
long futex(std::atomic<uint32_t> &word, int op, uint32_t value, const timespec *timeout = nullptr) {
    return ::syscall(SYS_futex, reinterpret_cast<uint32_t *>(&word), op | FUTEX_PRIVATE_FLAG, value, timeout, nullptr,
                     0);
}

void wake(std::atomic<uint32_t> &word) { futex(word, FUTEX_WAKE, 1); }

timespec monotonic() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

}  // namespace

// The reader writes `result`, `ok` and then `answered`; the program's thread
// reads them only once `answered` has caught up with `asked`, and asks again
// only then, so the two never touch them at the same time.
struct SysfsSource::Shared {
    explicit Shared(const SysfsOptions &o) : tree(o.root, o.cells, o.io ? *o.io : real_sysfs_io()) {}

    std::atomic<uint32_t> asked{0}, answered{0};  // reads asked for and done
    std::atomic<bool> waiting{false};             // the program's thread waits for `answered`
    std::atomic<bool> stop{false};
    Millis now = 0;  // of the read asked for
    bool ok = false;
    SYSTEM_POWER_STATUS_EX2 result{};
    SysfsTree tree;  // the reader's alone
};

// `sh` by value: the thread's own share, which outlives the source while a read hangs.
void SysfsSource::serve(std::shared_ptr<Shared> sh) {  // NOLINT(performance-unnecessary-value-param)
    uint32_t done = 0;
    for (;;) {
        const uint32_t job = sh->asked.load();
        if (sh->stop.load()) return;
        if (job == done) {
            futex(sh->asked, FUTEX_WAIT, job);
            continue;
        }
        SYSTEM_POWER_STATUS_EX2 fresh;
        sh->ok = sh->tree.read(fresh, sh->now);
        if (sh->ok) std::memcpy(&sh->result, &fresh, sizeof fresh);
        done = job;
        sh->answered.store(job);
        if (sh->waiting.load()) wake(sh->answered);
    }
}

SysfsSource::SysfsSource(const SysfsOptions &options)
    : root_(options.root), wait_(options.wait), shared_(std::make_shared<Shared>(options)) {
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
    const bool busy = sh.answered.load() != sh.asked.load();
    sh.stop.store(true);
    sh.asked.fetch_add(1);  // so a reader about to wait does not
    wake(sh.asked);
    // A read stuck in a driver must not hold up the end of the program; the
    // thread ends by itself once the driver answers, if the process has not.
    if (busy) worker_.detach();
    else worker_.join();
}

bool SysfsSource::read(SYSTEM_POWER_STATUS_EX2 &out, Millis now) { return read_within(out, now, wait_); }

bool SysfsSource::read_within(SYSTEM_POWER_STATUS_EX2 &out, Millis now, Millis wait) {
    Shared &sh = *shared_;
    const auto take = [&](uint32_t job) {
        last_ok_ = sh.ok;
        if (sh.ok) std::memcpy(&last_, &sh.result, sizeof last_);
        taken_ = job;
    };
    if (const uint32_t done = sh.answered.load(); done == sh.asked.load()) {
        if (done != taken_) take(done);  // a slow read that has ended since
        sh.now = now;
        const uint32_t job = sh.asked.fetch_add(1) + 1;
        wake(sh.asked);
        sh.waiting.store(true);
        const timespec start = monotonic();
        for (uint32_t seen; (seen = sh.answered.load()) != job;) {
            const timespec t = monotonic();
            const long long left_ns = static_cast<long long>(wait) * 1'000'000 -
                                      ((t.tv_sec - start.tv_sec) * 1'000'000'000LL + (t.tv_nsec - start.tv_nsec));
            if (left_ns <= 0) break;
            const timespec left{static_cast<time_t>(left_ns / 1'000'000'000),
                                static_cast<long>(left_ns % 1'000'000'000)};
            futex(sh.answered, FUTEX_WAIT, seen, &left);
        }
        sh.waiting.store(false);
        if (sh.answered.load() == job) take(job);
    }
    if (!last_ok_) return false;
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
