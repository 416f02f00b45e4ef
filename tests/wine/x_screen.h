// The X display a Wine program draws on, as a person sees it: the top-level
// windows with their places and titles, and the pixels of any part.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/geometry.h"
#include "core/surface.h"

namespace voltrim_wine {

struct TopWindow {
    unsigned long id = 0;
    plat::Rect rect;  // screen coordinates, outer edge
    std::string title;
};

class XScreen {
public:
    // Nothing, with `error` set, when the display does not answer.
    [[nodiscard]] static std::unique_ptr<XScreen> open(const std::string &display, std::string &error);
    ~XScreen();
    XScreen(const XScreen &) = delete;
    XScreen &operator=(const XScreen &) = delete;

    plat::Size size() const;
    // The mapped top-level windows, bottom first.
    std::vector<TopWindow> windows();
    // The mapped top-level window exactly at `rect`, if any.
    std::optional<TopWindow> window_at(const plat::Rect &rect);
    // What the screen shows in `area` (which must lie on the screen).
    plat::Surface capture(const plat::Rect &area);

private:
    struct Impl;
    explicit XScreen(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace voltrim_wine
