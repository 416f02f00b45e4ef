/*
 * Replaces a file by way of a temporary one that SafeFile owns. Opening sets the stream and the
 * temporary name, the caller writes to the stream, and commit syncs, closes and renames. Any other
 * way out goes through abandon, which closes and unlinks whatever is still held, so the two
 * members always tell what is left to undo.
 */
#include "files/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include <atomic>
#include <chrono>

namespace plat {

namespace {

// A name no one else uses: the process, a counter and the clock.
std::string temp_name(const std::string &path, int attempt) {
    static std::atomic<unsigned> counter{0};
    const size_t slash = path.rfind('/');
    // The folder keeps its slash, so "out/a.png" gives "out/.a.png." plus the unique part; staying
    // in the target's folder lets rename work without crossing file systems.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return folder + "." + base + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string((now + attempt) % 1000000) + ".tmp";
}

// Only a regular file, or nothing, may be replaced.
[[nodiscard]] bool replaceable(const std::string &path, std::string &error) {
    struct stat st {};
    // lstat looks at a symbolic link itself, not at what it points to, so links are refused.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        error = path + ": cannot write: " + std::strerror(errno);
        return false;
    }
    if (S_ISREG(st.st_mode)) return true;
    error = path + ": not a regular file, left as it is";
    return false;
}

}  // namespace

SafeFile::~SafeFile() { abandon(); }

// May be called repeatedly: each member is cleared once dealt with, and after a successful commit
// both are already empty.
void SafeFile::abandon() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

bool SafeFile::open(const std::string &path, std::string &error) {
    abandon();
    path_ = path;
    if (path.empty() || path.back() == '/') {
        error = "'" + path + "': cannot write: not a file name";
        return false;
    }
    if (!replaceable(path, error)) return false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = temp_name(path, attempt);
        // O_EXCL makes creation fail if the name exists, so no other file is opened by mistake;
        // only that failure is worth another name.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error = path + ": cannot write: " + std::strerror(errno);
            return false;
        }
        // Recorded before fdopen, so that abandon can unlink the file if fdopen fails.
        temp_ = temp;
        stream_ = ::fdopen(fd, "wb");
        if (!stream_) {
            error = path + ": cannot write: " + std::strerror(errno);
            ::close(fd);
            abandon();
            return false;
        }
        return true;
    }
    error = path + ": cannot write: no free name for a temporary file beside it";
    return false;
}

bool SafeFile::commit(std::string &error) {
    if (!stream_) {
        error = path_ + ": cannot write: not open";
        return false;
    }
    const auto failed = [&](int why) {
        error = path_ + ": cannot write: " + std::strerror(why);
        abandon();
        return false;
    };
    // The error flag may stem from an earlier write, with errno since reset, hence the EIO
    // fallback.
    if (std::ferror(stream_)) return failed(errno ? errno : EIO);
    if (std::fflush(stream_) != 0) return failed(errno);
    // EINVAL is let pass because fsync gives it for files that do not support syncing.
    if (::fsync(::fileno(stream_)) != 0 && errno != EINVAL) return failed(errno);
    const int closed = std::fclose(stream_);
    // Cleared even when fclose failed, since the stream is gone either way and abandon must not
    // close it twice.
    stream_ = nullptr;
    if (closed != 0) return failed(errno);
    // Checked again because the target may have changed since open.
    if (!replaceable(path_, error)) {
        abandon();
        return false;
    }
    if (::rename(temp_.c_str(), path_.c_str()) != 0) return failed(errno);
    temp_.clear();
    return true;
}

bool write_file_safely(const std::string &path, std::string_view bytes, std::string &error) {
    SafeFile file;
    if (!file.open(path, error)) return false;
    // Empty input skips fwrite but still commits an empty file. After a short write, the
    // destructor removes the temporary file.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.stream()) != bytes.size()) {
        error = path + ": cannot write: " + std::strerror(errno);
        return false;
    }
    return file.commit(error);
}

}  // namespace plat
