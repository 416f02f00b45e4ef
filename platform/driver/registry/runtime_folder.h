// The registry's folder, `voltrim-windows` in the session's runtime folder,
// checked as the XDG base directory rules say: the runtime folder absolute,
// the user's own and mode 0700; ours made 0700 and opened without
// following a link, the user's own and 0700 as well. Another user's folder,
// or one anybody may write, would let a stranger plant entries and claims.
#pragma once

#include <string>

namespace plat::registry {

struct Folder {
    int fd = -1;          // open on the folder, or -1
    std::string path;     // for messages
    std::string problem;  // why there is none, naming the folder and the fault
};

// `runtime_dir` as $XDG_RUNTIME_DIR has it (null when unset); `make`
// false: only a folder already there.
Folder open_folder(const char *runtime_dir, bool make);

}  // namespace plat::registry
