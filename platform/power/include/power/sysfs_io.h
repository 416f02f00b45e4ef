// The system calls the sysfs source makes on the power-supply tree, in one
// table, so that a test can put faults between the source and the files
// and hear what the source tells the user.
#pragma once

#include <sys/types.h>

namespace plat {

struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;

    bool operator==(const FileId &) const = default;
};

struct SysfsIo {
    // Opens `path` under the folder `dir` for reading, or -1 with errno.
    // Never blocks (a FIFO opens at once) and refuses, with EINVAL, anything
    // that is not a regular file: sysfs attributes are, and only a FIFO or a
    // device put in a tree could make a read wait for ever.
    int (*open)(int dir, const char *path, FileId &id);
    // Reads from offset 0, as a sysfs attribute gives fresh values.
    ssize_t (*read)(int fd, char *buf, size_t size);
    // The next entries of the folder (getdents64), 0 at its end.
    ssize_t (*list)(int dir, char *buf, size_t size);
    // Tells the user one line ("voltrim: ..."), on stderr.
    void (*say)(const char *line);
};

const SysfsIo &real_sysfs_io();

}  // namespace plat
