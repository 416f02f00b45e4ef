/*
 * Loads a library at the first symbol request and looks up its functions by name.
 */
#include "core/lazy_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace plat {

void *LazyLibrary::symbol(const char *name) {
    if (!tried_) {
        // Set before loading, so a failure is not retried until close().
        tried_ = true;
        handle_ = ::dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
        if (!handle_) std::fprintf(stderr, "voltrim: cannot load %s: %s\n", soname_, ::dlerror());
    }
    if (!handle_) return nullptr;
    void *found = ::dlsym(handle_, name);
    if (!found) std::fprintf(stderr, "voltrim: %s has no %s\n", soname_, name);
    return found;
}

void LazyLibrary::close() {
    if (handle_) ::dlclose(handle_);
    handle_ = nullptr;
    tried_ = false;
    // Makes resolve() drop addresses cached from the unloaded copy.
    ++generation_;
}

}  // namespace plat
