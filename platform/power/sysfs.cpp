#include "power/sysfs.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <sys/stat.h>

#include "power/sysfs_tree.h"

namespace plat {

struct SysfsSource::Shared {
    explicit Shared(const SysfsOptions &o) : tree(o.root, o.cells, o.io ? *o.io : real_sysfs_io()) {}

    std::mutex m;
    std::condition_variable asked_cv, answered_cv;
    uint64_t asked = 0, answered = 0;  // reads asked for and done
    Millis now = 0;                    // of the read asked for
    bool stop = false;
    bool ok = false;                   // how the last read done went
    SYSTEM_POWER_STATUS_EX2 last{};    // the last successful one
    SysfsTree tree;                    // the thread's alone
};

void SysfsSource::serve(std::shared_ptr<Shared> sh) {
    std::unique_lock lock(sh->m);
    for (;;) {
        sh->asked_cv.wait(lock, [&] { return sh->stop || sh->asked != sh->answered; });
        if (sh->stop) return;
        const uint64_t job = sh->asked;
        const Millis now = sh->now;
        lock.unlock();
        SYSTEM_POWER_STATUS_EX2 fresh;
        const bool ok = sh->tree.read(fresh, now);
        lock.lock();
        sh->answered = job;
        sh->ok = ok;
        if (ok) std::memcpy(&sh->last, &fresh, sizeof fresh);
        sh->answered_cv.notify_one();
    }
}

SysfsSource::SysfsSource(SysfsOptions options)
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
    bool busy;
    {
        std::lock_guard lock(shared_->m);
        shared_->stop = true;
        busy = shared_->asked != shared_->answered;
    }
    shared_->asked_cv.notify_one();
    // A read stuck in a driver must not hold up the end of the program; the
    // thread ends by itself once the driver answers, if the process has not.
    if (busy)
        worker_.detach();
    else
        worker_.join();
}

bool SysfsSource::read(SYSTEM_POWER_STATUS_EX2 &out, Millis now) {
    Shared &sh = *shared_;
    std::unique_lock lock(sh.m);
    if (sh.asked == sh.answered) {
        ++sh.asked;
        sh.now = now;
        sh.asked_cv.notify_one();
        sh.answered_cv.wait_for(lock, std::chrono::milliseconds(wait_), [&] { return sh.asked == sh.answered; });
    }
    if (!sh.ok) return false;
    std::memcpy(&out, &sh.last, sizeof out);
    return true;
}

bool SysfsSource::finds_no_battery() {
    SYSTEM_POWER_STATUS_EX2 s;
    if (read(s, 0)) return s.BatteryFlag == BATTERY_FLAG_NO_BATTERY;
    struct stat st {};
    return ::stat(root_.c_str(), &st) != 0;
}

}  // namespace plat
