/*
 * Supplies the Linux calls SysfsTree makes through its table: open a file, read it from its start,
 * list the folder, tell the user.
 */
#include "power/sysfs_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

namespace plat {

namespace {

int open_regular(int dir, const char *path, FileId &id) {
    const int fd = ::openat(dir, path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Set after the close, which may change errno; SysfsTree::read_file takes EINVAL as a file
        // the supply does not have and stays quiet.
        errno = EINVAL;
        return -1;
    }
    id = {st.st_dev, st.st_ino};
    return fd;
}

ssize_t read_start(int fd, char *buf, size_t size) { return ::pread(fd, buf, size, 0); }

ssize_t list_next(int dir, char *buf, size_t size) { return ::getdents64(dir, buf, size); }

void say_on_stderr(const char *line) { std::fprintf(stderr, "%s\n", line); }

const SysfsIo kReal{open_regular, read_start, list_next, say_on_stderr};

}  // namespace

const SysfsIo &real_sysfs_io() { return kReal; }

}  // namespace plat
