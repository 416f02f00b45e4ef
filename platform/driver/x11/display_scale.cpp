#include "display_scale.h"

#include <X11/Xresource.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "driver/driver.h"

namespace plat::x11 {

namespace {

constexpr double kBaseDpi = 96;
constexpr double kMillimetresPerInch = 25.4;

// The resources as the server held them when the connection opened (what
// xrdb loaded); nothing when Xft.dpi is not among them.
std::optional<double> xft_dpi(const Connection &connection) {
    const char *resources = XResourceManagerString(connection.display());
    if (!resources) return std::nullopt;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    char *type = nullptr;
    XrmValue value{};
    std::optional<double> dpi;
    if (database && XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        const std::string text(value.addr, strnlen(value.addr, value.size));
        char *end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        while (end && std::isspace(static_cast<unsigned char>(*end))) ++end;
        if (end != text.c_str() && *end == '\0' && std::isfinite(v) && v > 0) dpi = v;
        else
            std::fprintf(stderr,
                         "voltrim: display '%s': Xft.dpi '%s' is not a resolution; the scale follows the "
                         "monitor's size\n",
                         connection.name().c_str(), text.c_str());
    }
    if (database) XrmDestroyDatabase(database);
    return dpi;
}

// The lower of the two axes' resolutions, so that a size the server rounded
// never scales too far; nothing when the size is not known.
std::optional<double> physical_dpi(Size pixels, Size millimetres) {
    if (millimetres.width <= 0 || millimetres.height <= 0) return std::nullopt;
    return std::min(pixels.width * kMillimetresPerInch / millimetres.width,
                    pixels.height * kMillimetresPerInch / millimetres.height);
}

}  // namespace

int scale_for_dpi(double dpi) {
    if (!(dpi >= kBaseDpi)) return 1;
    return static_cast<int>(std::min<double>(std::floor(dpi / kBaseDpi), kMaxScale));
}

int auto_scale(const Connection &connection, Size pixels, Size millimetres) {
    if (auto dpi = xft_dpi(connection)) return scale_for_dpi(*dpi);
    if (auto dpi = physical_dpi(pixels, millimetres)) return scale_for_dpi(*dpi);
    return 1;
}

}  // namespace plat::x11
