#include "driver_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

// Under AddressSanitizer a module that made no driver stays loaded: the
// C++ runtime it carries never frees its emergency exception pool, which
// LeakSanitizer would report once the module is gone.
#if defined(__SANITIZE_ADDRESS__)
#define VOLTRIM_UNLOAD_MODULES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOLTRIM_UNLOAD_MODULES 0
#endif
#endif
#ifndef VOLTRIM_UNLOAD_MODULES
#define VOLTRIM_UNLOAD_MODULES 1
#endif

namespace plat {

namespace {

void unload(void *handle) {
    if (VOLTRIM_UNLOAD_MODULES) ::dlclose(handle);
}

// The folder of the running program: the modules are installed relative to
// it, or sit beside it in a build tree.
std::string program_folder() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    std::string p(path, static_cast<size_t>(n));
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? "." : p.substr(0, slash == 0 ? 1 : slash);
}

std::string module_path(const std::string &file) {
    const std::string folder = program_folder();
    std::string up = folder, rest = VOLTRIM_MODULE_DIR_FROM_BINDIR;
    for (size_t slash; rest.starts_with("../") && (slash = up.rfind('/')) != std::string::npos && slash > 0;)
        up.resize(slash), rest.erase(0, 3);
    std::string installed = up + "/" + rest + "/" + file;
    if (::access(installed.c_str(), F_OK) == 0) return installed;
    const std::string beside = folder + "/" + file;
    return ::access(beside.c_str(), F_OK) == 0 ? beside : installed;
}

}  // namespace

std::unique_ptr<Driver> open_driver_module(const DriverChoice &choice, DriverModuleRequest request, std::string &error,
                                           DriverRefusal &refusal) {
    const std::string path = module_path(std::string("voltrim-") + choice.name + ".so");
    const std::string named = std::string(choice.what) + "'s module " + path;
    refusal = DriverRefusal::Other;
    void *handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *why = ::dlerror();
        error = ::access(path.c_str(), F_OK) != 0 ? named + " is missing" : named + " cannot be loaded: " + why;
        return nullptr;
    }
    auto *open = reinterpret_cast<DriverModuleOpen *>(::dlsym(handle, kDriverModuleSymbol));
    if (!open) {
        error = named + " is broken: it has no " + kDriverModuleSymbol;
        unload(handle);
        return nullptr;
    }
    request.build = VOLTRIM_MODULE_BUILD;
    DriverModuleAnswer answer;
    open(&request, &answer);
    // Kept loaded for good once it made a driver: its code is the driver's.
    if (answer.driver) return refusal = DriverRefusal::None, std::unique_ptr<Driver>(answer.driver);
    refusal = answer.refusal;
    error = refusal == DriverRefusal::OtherBuild ? named + " is broken: " + answer.error : answer.error;
    unload(handle);
    return nullptr;
}

}  // namespace plat
