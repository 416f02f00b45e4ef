// Process entry: sets the layer up from its settings and runs the program.
#pragma once

#include <span>

#include <windows.h>

#include "entry/command_line.h"
#include "res/resources.h"

namespace plat {

using WinMainFunction = int(WINAPI *)(HINSTANCE, HINSTANCE, LPWSTR, int);

// The process's exit code: the program's, 1 when the layer could not start,
// or that of answering the command line (--help, --version, a bad one);
// `about` is what --help says the program is.
int launch(int argc, char **argv, WinMainFunction entry, std::span<const EmbeddedResource> resources,
           const char *about = kGaugeAbout);

}  // namespace plat
