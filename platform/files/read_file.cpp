/*
 * Reads a whole file into memory under a size limit, and words sizes and bad fields for error
 * messages. The reader opens first and then examines the open descriptor, so the file it checks is
 * the file it reads. The limit is applied to the reported size and again to the bytes that arrive.
 */
#include "files/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

// Windows' C runtime has no FIFOs to fear and spells the rest differently.
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef O_NOCTTY
#define O_NOCTTY 0
#endif
#ifndef O_CLOEXEC
// O_NOINHERIT is the Windows flag that keeps a descriptor from child processes.
#define O_CLOEXEC O_NOINHERIT
#endif
#ifndef O_BINARY
#define O_BINARY 0
#endif

namespace plat {

namespace {

constexpr size_t kQuotedPrefix = 40;

// Owns one descriptor and closes it on every return path; copying is deleted so that it is closed
// only once.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

// A unit is used only when it divides evenly: 16777216 gives "16 MiB", but 1536 gives "1536
// bytes".
std::string size_text(size_t bytes) {
    if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (size_t{1} << 10) && bytes % (size_t{1} << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

// A field of 40 bytes is quoted whole; one of 41 shows its first 40 and then the full length.
std::string quoted_prefix(std::string_view field) {
    if (field.size() <= kQuotedPrefix) return "'" + std::string(field) + "'";
    return "'" + std::string(field.substr(0, kQuotedPrefix)) + "'... (" + std::to_string(field.size()) + " characters)";
}

std::optional<std::string> read_regular_file(const std::string &path, size_t limit, std::string &error) {
    const auto cannot = [&](int why) {
        error = path + ": cannot read: " + std::strerror(why);
        return std::nullopt;
    };
    const Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_BINARY));
    if (fd.get() < 0) return cannot(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return cannot(errno);
    if (!S_ISREG(st.st_mode)) {
        error = path + ": not a regular file";
        return std::nullopt;
    }
    const auto too_large = [&] {
        error = path + ": too large (limit " + size_text(limit) + ")";
        return std::nullopt;
    };
    // The sign is tested before the cast, which would turn a negative size into a huge one.
    // Passing this check also bounds the reserve() below by the limit.
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > limit) return too_large();

    std::string text;
    text.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const auto n = ::read(fd.get(), buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the read before any data came, so it is simply tried again.
            if (errno == EINTR) continue;
            return cannot(errno);
        }
        // It may grow while being read.
        if (text.size() + static_cast<size_t>(n) > limit) return too_large();
        text.append(buf, static_cast<size_t>(n));
    }
    return text;
}

}  // namespace plat
