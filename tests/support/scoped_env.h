// An environment variable set (or unset) for as long as this lives; what was
// there before comes back after, so no case leaves its settings to the next.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace voltrim_test {

class ScopedEnv {
public:
    // No value: the variable is unset meanwhile.
    ScopedEnv(const char *name, const std::optional<std::string> &value) : name_(name) {
        if (const char *old = std::getenv(name)) saved_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (saved_) setenv(name_, saved_->c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *name_;
    std::optional<std::string> saved_;
};

}  // namespace voltrim_test
