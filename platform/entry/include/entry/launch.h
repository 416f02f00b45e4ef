// Process entry: sets the layer up from its settings and runs the program.
#pragma once

#include <span>

#include <windows.h>

#include "res/resources.h"

namespace plat {

using WinMainFunction = int(WINAPI *)(HINSTANCE, HINSTANCE, LPWSTR, int);

// The process's exit code: the program's, 1 when the layer could not start,
// or that of answering the command line (--help, --version, a bad one).
int launch(int argc, char **argv, WinMainFunction entry, std::span<const EmbeddedResource> resources);

}  // namespace plat
