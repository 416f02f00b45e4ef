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

// Calls the library's own `F` (the function our forwarder stands in for),
// or answers `failed` when it cannot be loaded. The address is looked up
// once per function and load.
template <auto F>
decltype(F) resolve(LazyLibrary &library, const char *name) {
    static decltype(F) real = nullptr;
    static unsigned generation = 0;
    if (generation != library.generation()) {
        real = reinterpret_cast<decltype(F)>(library.symbol(name));
        generation = library.generation();
    }
    return real;
}

template <auto F, typename R, typename... Args>
R forward(LazyLibrary &library, const char *name, R failed, Args... args) {
    const auto real = resolve<F>(library, name);
    return real ? real(args...) : failed;
}

template <auto F, typename... Args>
void forward_void(LazyLibrary &library, const char *name, Args... args) {
    if (const auto real = resolve<F>(library, name)) real(args...);
}

}  // namespace plat
