#include "monitors.h"

#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <climits>

namespace plat::x11 {

namespace {

// How far a point lies outside a rect, squared; 0 inside.
long long distance2(const Rect &r, Point p) {
    const long long dx = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - (r.right - 1) : 0;
    const long long dy = p.y < r.top ? r.top - p.y : p.y >= r.bottom ? p.y - (r.bottom - 1) : 0;
    return dx * dx + dy * dy;
}

}  // namespace

std::vector<Rect> read_monitors(Display *display, Window root, Size root_size, Size *primary_mm) {
    std::vector<Rect> out;
    int count = 0;
    if (XRRMonitorInfo *info = XRRGetMonitors(display, root, True, &count)) {
        // A primary output keeps a monitor of its own, also marked primary,
        // beside the monitors set by hand: the server lists the one it
        // means first.
        int primary = -1;
        std::vector<Size> mm;
        for (int i = 0; i < count; ++i) {
            const Rect r = Rect::of({info[i].x, info[i].y}, {info[i].width, info[i].height});
            if (r.empty()) continue;
            if (info[i].primary && primary < 0) primary = static_cast<int>(out.size());
            out.push_back(r);
            mm.push_back({info[i].mwidth, info[i].mheight});
        }
        XRRFreeMonitors(info);
        if (primary > 0) std::swap(out[0], out[static_cast<size_t>(primary)]);
        if (primary_mm && !mm.empty()) *primary_mm = mm[static_cast<size_t>(std::max(primary, 0))];
    }
    if (out.empty()) out.push_back(Rect::of({0, 0}, root_size));
    return out;
}

const Rect &monitor_nearest(const std::vector<Rect> &monitors, Point at) {
    const Rect *best = &monitors.front();
    long long best_distance = LLONG_MAX;
    for (const Rect &m : monitors)
        if (const long long d = distance2(m, at); d < best_distance) {
            best = &m;
            best_distance = d;
        }
    return *best;
}

Monitors::Monitors(Display *display, Window root) {
    // Asked of Xlib first: libXrandr keeps (and never frees) a record of a
    // display that lacks the extension.
    int opcode = 0, event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XQueryExtension(display, "RANDR", &opcode, &event_base, &error_base)) return;
    if (!XRRQueryExtension(display, &event_base, &error_base) || !XRRQueryVersion(display, &major, &minor)) return;
    if (major < 1 || (major == 1 && minor < 5)) return;
    event_base_ = event_base;
    XRRSelectInput(display, root, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
}

void Monitors::update(Display *display, Window root, Size root_size) {
    // Without RandR's word the whole screen's size stands for the monitor's.
    const int screen = DefaultScreen(display);
    primary_mm_ = {DisplayWidthMM(display, screen), DisplayHeightMM(display, screen)};
    std::vector<Rect> now = event_base_ >= 0 ? read_monitors(display, root, root_size, &primary_mm_)
                                             : std::vector<Rect>{Rect::of({0, 0}, root_size)};
    root_ = std::move(now);
}

bool Monitors::changed_by(const XEvent &event) const {
    if (event_base_ < 0) return false;
    if (event.type == event_base_ + RRScreenChangeNotify) {
        XRRUpdateConfiguration(const_cast<XEvent *>(&event));  // only reads it
        return true;
    }
    return event.type == event_base_ + RRNotify;
}

}  // namespace plat::x11
