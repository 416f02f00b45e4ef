// A shared library opened on first use. The layer's text (FreeType,
// fontconfig) and PNG files (libpng) are called through these, so a gauge
// that never opens a menu or writes a picture never loads them, nor pays the
// dynamic loader for them at start.
//
// Each library's functions are defined by the layer under their own names
// (text/freetype_calls.cpp and the like) and forward to the library once it
// is loaded; callers include the library's header and call it as usual.
#pragma once

namespace plat {

class LazyLibrary {
public:
    explicit constexpr LazyLibrary(const char *soname) : soname_(soname) {}

    // The library's function of that name, or null when the library or the
    // function is missing; each is said once on stderr.
    void *symbol(const char *name);
    bool loaded() const { return handle_ != nullptr; }
    // Unloads it; the next call loads it again. Nothing of it may be in use.
    void close();
    // Changes with every close, so forwarders know to look again.
    unsigned generation() const { return generation_; }

private:
    const char *soname_;
    void *handle_ = nullptr;
    bool tried_ = false;
    unsigned generation_ = 1;
};

// One function of a LazyLibrary, found by its name with dlsym. The
// forwarder keeps one as a static and names the real function only by its
// type (decltype), never its address: the library is not given to the link,
// and debug information would otherwise ask the linker for the symbol.
template <typename F>
class LazyFunction;

template <typename R, typename... Params>
class LazyFunction<R(Params...)> {
public:
    constexpr LazyFunction(LazyLibrary &library, const char *name) : library_(&library), name_(name) {}

    // The library's function, or null when it cannot be loaded; looked up
    // once per load.
    [[nodiscard]] R (*get())(Params...) {
        if (generation_ != library_->generation()) {
            real_ = reinterpret_cast<R (*)(Params...)>(library_->symbol(name_));
            generation_ = library_->generation();
        }
        return real_;
    }

    // Calls it, or answers `failed` when it cannot be loaded.
    template <typename Failed>
    R call_or(Failed failed, Params... args) {
        const auto real = get();
        return real ? real(args...) : R(failed);
    }

    // For a function with no result: calls it when it can be loaded.
    void call(Params... args) {
        if (const auto real = get()) real(args...);
    }

private:
    LazyLibrary *library_;
    const char *name_;
    R (*real_)(Params...) = nullptr;
    unsigned generation_ = 0;
};

}  // namespace plat
