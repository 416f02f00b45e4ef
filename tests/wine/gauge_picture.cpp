/*
 * Gets the gauge's client area from the virtual device and compares it with the desktop system's
 * picture. headless_client() runs the Linux program, reads its screenshot of the whole screen and
 * cuts the client area out by gauge_rect(). unexplained() lists the pixels that differ without a
 * known reason, and describe() and save() turn the outcome into something a failure message can
 * show.
 */
#include "gauge_picture.h"

#include <cstdio>

#include "gdi/png.h"
#include "wine_host.h"

namespace voltrim_wine {

namespace {

// The fill as the program asks for it: right end at column 40, rows 3 to
// 16, right and bottom exclusive.
constexpr int kBarRight = 40;
constexpr int kBarTop = 3;
constexpr int kBarBottom = 17;

plat::Surface crop(const plat::Surface &s, const plat::Rect &area) {
    plat::Surface out(area.width(), area.height());
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) out.at(x, y) = s.at(area.left + x, area.top + y);
    return out;
}

}  // namespace

plat::Rect gauge_rect(int screen_width) { return plat::Rect::of({screen_width - 50, 4}, {46, 24}); }

std::optional<plat::Surface> headless_client(const std::string &trace, plat::Size screen, const std::string &dir,
                                             std::string &error) {
    const std::string shot = dir + "/headless-screen.png";
    // Without this, a shot left by an earlier run could pass for this one's.
    std::remove(shot.c_str());
    const Outcome o = run({linux_program()},
                          {"VOLTRIM_DRIVER=headless", "VOLTRIM_POWER_TRACE=" + trace, "VOLTRIM_RUN_FOR=2",
                           "VOLTRIM_SCREEN=" + std::to_string(screen.width) + "x" + std::to_string(screen.height),
                           "VOLTRIM_SCREENSHOT=" + shot, "VOLTRIM_SCREENSHOT_SCALE=1"},
                          dir, std::chrono::seconds(60));
    if (o.code != 0) {
        error = linux_program() + " on the virtual device ended with " + std::to_string(o.code) + ": " + o.err;
        return std::nullopt;
    }
    auto screen_pixels = plat::read_png(shot, error);
    if (!screen_pixels) return std::nullopt;
    // crop() does not check its area against the picture, so the size is settled first.
    if (screen_pixels->size() != screen) {
        error = shot + ": not the size of the screen";
        return std::nullopt;
    }
    // On a 640 wide screen the outer rect starts at (590,4), so the cut starts at (592,6).
    const plat::Rect outer = gauge_rect(screen.width);
    return crop(*screen_pixels, plat::Rect::of({outer.left + kEdge, outer.top + kEdge}, kClientSize));
}

std::vector<plat::Point> unexplained(const plat::Surface &ours, const plat::Surface &theirs, int bar,
                                     plat::Pixel brush) {
    std::vector<plat::Point> out;
    // describe() knows this point by its negative x and returns before reading a pixel there.
    if (ours.size() != theirs.size()) return {{-1, -1}};
    const plat::Rect our_fill{kBarRight - bar, kBarTop, kBarRight, kBarBottom};
    const plat::Rect their_fill{kBarRight - bar, kBarTop, kBarRight - 1, kBarBottom - 1};
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            const plat::Pixel o = ours.at(x, y), t = theirs.at(x, y);
            if (o == t) continue;
            const plat::Point p{x, y};
            // With a bar of 10, (39,5) and (35,16) may differ, being in our fill but not in
            // theirs; with a bar of 0 no pixel may. The colours must still agree: where theirs is
            // 0xFFFFFF and the brush 0x00FF00, ours has to be 0x00FF00.
            const bool known = our_fill.contains(p) && !their_fill.contains(p) && o == (t & brush);
            if (!known) out.push_back(p);
        }
    return out;
}

std::string describe(const std::vector<plat::Point> &where, const plat::Surface &ours, const plat::Surface &theirs) {
    std::string text;
    char line[96];
    for (size_t k = 0; k < where.size() && k < 8; ++k) {
        const plat::Point p = where[k];
        if (p.x < 0) return "the pictures differ in size";
        std::snprintf(line, sizeof line, "(%d,%d) ours 0x%06X theirs 0x%06X; ", p.x, p.y, ours.at(p.x, p.y),
                      theirs.at(p.x, p.y));
        text += line;
    }
    return text + std::to_string(where.size()) + " in all";
}

std::string save(const plat::Surface &s, const std::string &dir, const std::string &name) {
    std::string path = dir + "/" + name + ".png";
    std::string error;
    // The error text takes the path's place, so the message tells why there is no picture.
    if (!plat::write_png(path, s, s.bounds(), 8, error)) return error;
    return path;
}

}  // namespace voltrim_wine
