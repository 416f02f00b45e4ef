/*
 * Opens the registry's folder through a descriptor on the runtime folder, so that making, opening
 * and checking it all act on the parent that was checked, not on a path looked up again. The first
 * fault skips the steps after it and comes back as text in `problem`, with `fd` at -1.
 */
#include "runtime_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace plat::registry {

namespace {

constexpr char kName[] = "voltrim-windows";

// "" when `fd` is a folder of this user's that no one else may enter.
std::string fault(int fd, const std::string &path) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return path + ": " + std::strerror(errno);
    if (st.st_uid != geteuid())
        return path + " belongs to uid " + std::to_string(st.st_uid) + ", not to this user (uid " +
               std::to_string(geteuid()) + ")";
    // The mask takes in the setuid, setgid and sticky bits too, so 01700 is refused just as 0755
    // is.
    if ((st.st_mode & 07777) != 0700) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        return path + " has mode " + mode + ", not 0700";
    }
    return "";
}

Folder refused(std::string problem) {
    Folder f;
    f.problem = std::move(problem);
    return f;
}

}  // namespace

Folder open_folder(const char *runtime_dir, bool make) {
    if (!runtime_dir || !*runtime_dir) return refused("XDG_RUNTIME_DIR is not set");
    const std::string runtime = runtime_dir;
    if (runtime[0] != '/') return refused("XDG_RUNTIME_DIR=" + runtime + " is not an absolute path");
    const int parent = open(runtime.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return refused("XDG_RUNTIME_DIR=" + runtime + ": " + std::strerror(errno));
    Folder f;
    f.path = runtime + (runtime.back() == '/' ? "" : "/") + kName;
    std::string problem = fault(parent, "XDG_RUNTIME_DIR=" + runtime);
    // EEXIST is no fault: the folder may be there from an earlier run or another program, and it
    // is checked below like a new one.
    if (problem.empty() && make && mkdirat(parent, kName, 0700) != 0 && errno != EEXIST)
        problem = "cannot make " + f.path + ": " + std::strerror(errno);
    if (problem.empty()) {
        // On a link these flags fail with ELOOP or ENOTDIR, and a plain file gives ENOTDIR too;
        // only the fstatat below tells the two apart for the message.
        f.fd = openat(parent, kName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (f.fd >= 0) problem = fault(f.fd, f.path);
        else if (errno != ELOOP && errno != ENOTDIR) problem = f.path + ": " + std::strerror(errno);
        else if (fstatat(parent, kName, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
            problem = f.path + " is a symbolic link";
        else problem = f.path + " is not a folder";
    }
    close(parent);
    if (!problem.empty()) {
        if (f.fd >= 0) close(f.fd);
        f.fd = -1;
        f.problem = std::move(problem);
    }
    return f;
}

}  // namespace plat::registry
