// Files the layer and its tools write: screenshots, sheets, plots, logs.
//
// Each goes to a new file beside its target, renamed over the target only
// once complete, so a failed write leaves what was there. A target that is
// not a regular file (a symbolic link, a device, a folder) is refused: it
// is neither replaced nor written through.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace plat {

class SafeFile {
public:
    SafeFile() = default;
    ~SafeFile();  // an uncommitted file is removed; the target is untouched
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;

    // false with `error` as "PATH: cannot write: reason" or
    // "PATH: not a regular file, left as it is".
    [[nodiscard]] bool open(const std::string &path, std::string &error);
    // Where the contents go; null before open.
    std::FILE *stream() const { return stream_; }
    // Flushes, checks every write went through, and renames into place.
    [[nodiscard]] bool commit(std::string &error);

private:
    void abandon();

    std::string path_, temp_;
    std::FILE *stream_ = nullptr;
};

[[nodiscard]] bool write_file_safely(const std::string &path, std::string_view bytes, std::string &error);

}  // namespace plat
