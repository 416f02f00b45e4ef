// The sysfs source's system calls with faults put in by a test: opens and
// reads of chosen files that fail with an errno, reads that wait until the
// test lets them go, a count of folder listings, and the lines the source
// says to the user.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "power/sysfs_io.h"

namespace plat::test {

class FaultyIo {
public:
    static FaultyIo &get() {
        static FaultyIo io;
        return io;
    }
    const SysfsIo &io() const { return io_; }

    // Reads of files whose path ends in `suffix` fail with `err`.
    void fail(const std::string &suffix, int err) {
        std::lock_guard lock(m_);
        faults_[suffix] = err;
    }
    // Opens of files whose path holds `part` ("BAT0/": all of its) fail with `err`.
    void fail_open(const std::string &part, int err) {
        std::lock_guard lock(m_);
        open_faults_[part] = err;
    }
    // Reads of files whose path ends in `suffix` wait until released.
    void hold(const std::string &suffix) {
        std::lock_guard lock(m_);
        held_ = suffix;
    }
    void release() {
        std::lock_guard lock(m_);
        held_.clear();
        cv_.notify_all();
    }
    // Whether a read is waiting to be released.
    bool holding() {
        std::lock_guard lock(m_);
        return waiting_ > 0;
    }
    void clear() {
        heal();
        std::lock_guard lock(m_);
        said_.clear();
        lists_ = 0;
    }
    // Every fault lifted; what was said and the count of listings kept.
    void heal() {
        release();
        std::lock_guard lock(m_);
        faults_.clear();
        open_faults_.clear();
    }
    std::vector<std::string> said() {
        std::lock_guard lock(m_);
        return said_;
    }
    int lists() {
        std::lock_guard lock(m_);
        return lists_;
    }

private:
    FaultyIo() = default;

    static bool ends_with(const std::string &s, const std::string &end) {
        return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
    }
    static std::string path_of(int fd) {
        char buf[4096];
        const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buf, sizeof buf);
        return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
    }

    static ssize_t read(int fd, char *buf, size_t size) {
        FaultyIo &self = get();
        const std::string path = path_of(fd);
        {
            std::unique_lock lock(self.m_);
            for (const auto &[suffix, err] : self.faults_)
                if (ends_with(path, suffix)) {
                    errno = err;
                    return -1;
                }
            if (!self.held_.empty() && ends_with(path, self.held_)) {
                ++self.waiting_;
                self.cv_.wait(lock, [&] { return self.held_.empty(); });
                --self.waiting_;
            }
        }
        return real_sysfs_io().read(fd, buf, size);
    }
    static int open(int dir, const char *path, FileId &id) {
        {
            std::lock_guard lock(get().m_);
            for (const auto &[part, err] : get().open_faults_)
                if (std::string_view(path).find(part) != std::string_view::npos) {
                    errno = err;
                    return -1;
                }
        }
        return real_sysfs_io().open(dir, path, id);
    }
    static void say(const char *line) {
        std::lock_guard lock(get().m_);
        get().said_.emplace_back(line);
    }
    static ssize_t list(int dir, char *buf, size_t size) {
        {
            std::lock_guard lock(get().m_);
            ++get().lists_;
        }
        return real_sysfs_io().list(dir, buf, size);
    }

    SysfsIo io_{&FaultyIo::open, &FaultyIo::read, &FaultyIo::list, &FaultyIo::say};
    std::mutex m_;
    std::condition_variable cv_;
    std::map<std::string, int> faults_, open_faults_;
    std::vector<std::string> said_;
    std::string held_;
    int waiting_ = 0;
    int lists_ = 0;
};

}  // namespace plat::test
