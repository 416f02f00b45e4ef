/*
 * Turns a file name from a scenario into a path under the output folder, first judging the name's
 * text, then, with the folders made, where they lead.
 */
#include "output_path.h"

#include <algorithm>

#include "runner_private.h"

namespace sim {

namespace fs = std::filesystem;

std::string confined_output_path(const fs::path &given, const std::string &file) {
    const fs::path folder = given.empty() ? fs::path(".") : given;
    // Normalised first, "a/../../x.png" becomes "../x.png" and is refused by its first part, while
    // "a/../x.png" passes as "x.png".
    const fs::path name = fs::path(file).lexically_normal();
    const auto outside = [&] {
        stop("'" + file + "' is not inside the output folder '" + folder.string() + "'; name a file in it");
    };
    if (name.is_absolute() || name.empty() || *name.begin() == ".." || name == "." || !name.has_filename()) outside();
    const fs::path full = folder / name;
    std::error_code ec;
    fs::create_directories(full.parent_path(), ec);
    if (ec) stop(full.parent_path().string() + ": cannot make the folder: " + ec.message());
    // A symbolic link inside the folder could still lead out of it.
    const fs::path base = fs::weakly_canonical(folder, ec);
    const fs::path parent = fs::weakly_canonical(full.parent_path(), ec);
    // Whole path parts are compared, so "/out2" does not count as inside "/out".
    if (ec || std::mismatch(base.begin(), base.end(), parent.begin(), parent.end()).first != base.end()) outside();
    return full.string();
}

}  // namespace sim
