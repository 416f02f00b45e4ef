// What both driver modules do with the entry's request and their answer.
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "driver/driver.h"
#include "driver/module.h"

namespace plat::modules {

// False, with the answer saying why, when the module is not of the binary's build.
inline bool same_build(const DriverModuleRequest &request, DriverModuleAnswer &answer) {
    if (std::strcmp(request.build, VOLTRIM_MODULE_BUILD) == 0) return true;
    answer.refusal = DriverRefusal::OtherBuild;
    std::snprintf(answer.error, sizeof answer.error, "it is of build %s, the program of build %s", VOLTRIM_MODULE_BUILD,
                  request.build);
    return false;
}

inline void give(std::unique_ptr<Driver> driver, const std::string &error, DriverModuleAnswer &answer) {
    answer.driver = driver.release();
    if (!answer.driver) std::snprintf(answer.error, sizeof answer.error, "%s", error.c_str());
}

}  // namespace plat::modules
