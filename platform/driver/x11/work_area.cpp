#include "work_area.h"

#include <algorithm>

#include "window_query.h"

namespace plat::x11 {

namespace {

// Past any screen: a panel that says more is wrong, not huge.
constexpr long kMaxStrut = 1 << 16;

int clamped(long v) { return static_cast<int>(std::clamp(v, 0L, kMaxStrut)); }

// From the first to the last pixel along the edge, both included. Some
// panels leave both at 0 for "the whole edge".
void add(std::vector<Strut> &out, Strut::Edge edge, long width, long start, long end, Size root) {
    if (width <= 0) return;
    const int w = clamped(width);
    const bool along_x = edge == Strut::Edge::Top || edge == Strut::Edge::Bottom;
    int from = clamped(start), to = clamped(end) + 1;
    if (start == 0 && end == 0) to = along_x ? root.width : root.height;
    if (to <= from) return;
    Rect area;
    switch (edge) {
    case Strut::Edge::Left: area = {0, from, w, to}; break;
    case Strut::Edge::Right: area = {root.width - w, from, root.width, to}; break;
    case Strut::Edge::Top: area = {from, 0, to, w}; break;
    case Strut::Edge::Bottom: area = {from, root.height - w, to, root.height}; break;
    }
    out.push_back({edge, area});
}

}  // namespace

Rect free_area(const Rect &monitor, std::span<const Strut> struts) {
    Rect r = monitor;
    for (const Strut &s : struts) {
        const Rect part = s.area.intersected(monitor);
        if (part.empty()) continue;
        Rect less = r;
        switch (s.edge) {
        case Strut::Edge::Left: less.left = std::max(less.left, part.right); break;
        case Strut::Edge::Right: less.right = std::min(less.right, part.left); break;
        case Strut::Edge::Top: less.top = std::max(less.top, part.bottom); break;
        case Strut::Edge::Bottom: less.bottom = std::min(less.bottom, part.top); break;
        }
        if (!less.empty()) r = less;
    }
    return r;
}

std::vector<Strut> struts_from_partial(std::span<const long> v, Size root) {
    std::vector<Strut> out;
    if (v.size() < 12) return out;
    add(out, Strut::Edge::Left, v[0], v[4], v[5], root);
    add(out, Strut::Edge::Right, v[1], v[6], v[7], root);
    add(out, Strut::Edge::Top, v[2], v[8], v[9], root);
    add(out, Strut::Edge::Bottom, v[3], v[10], v[11], root);
    return out;
}

std::vector<Strut> struts_from_full(std::span<const long> v, Size root) {
    std::vector<Strut> out;
    if (v.size() < 4) return out;
    add(out, Strut::Edge::Left, v[0], 0, 0, root);
    add(out, Strut::Edge::Right, v[1], 0, 0, root);
    add(out, Strut::Edge::Top, v[2], 0, 0, root);
    add(out, Strut::Edge::Bottom, v[3], 0, 0, root);
    return out;
}

WorkArea::WorkArea(const Connection &connection, bool whole_monitor)
    : connection_(connection), whole_monitor_(whole_monitor) {}

bool WorkArea::changed_by(const XEvent &event) {
    if (whole_monitor_) return false;
    const Atoms &atoms = connection_.atoms();
    const Window w = event.xany.window;
    if (event.type == PropertyNotify) {
        const Atom a = event.xproperty.atom;
        if (w == connection_.root())
            return a == atoms.net_workarea || a == atoms.net_client_list || a == atoms.net_current_desktop ||
                   a == atoms.net_supporting_wm_check;
        return watched_.count(w) && (a == atoms.net_wm_strut || a == atoms.net_wm_strut_partial);
    }
    if (root_children_ && w == connection_.root()) {
        switch (event.type) {
        case MapNotify: return !event.xmap.override_redirect;
        case UnmapNotify:
        case ReparentNotify:
        case DestroyNotify: return true;
        default: return false;
        }
    }
    if (!watched_.count(w)) return false;
    switch (event.type) {
    case DestroyNotify: watched_.erase(w); return true;
    case MapNotify:
    case UnmapNotify:
    case ConfigureNotify: return true;
    default: return false;
    }
}

std::set<Window> WorkArea::candidates(const std::optional<std::vector<long>> &workarea) {
    Display *d = connection_.display();
    const Window root = connection_.root();
    const Atoms &atoms = connection_.atoms();
    // The window manager's clients, docks among them, and whatever sits on
    // the root by itself (a panel with no window manager, or one it leaves
    // alone).
    std::set<Window> out;
    if (auto clients = long_property(d, root, atoms.net_client_list, XA_WINDOW))
        for (long c : *clients) out.insert(static_cast<Window>(c));
    root_children_ = !workarea && long_property(d, root, atoms.net_supporting_wm_check, XA_WINDOW);
    for (Window child : children_of(d, root)) {
        out.insert(child);
        if (root_children_) out.insert(client_of(connection_, child));
    }
    return out;
}

bool WorkArea::read_panel(Window w, Size root_size, std::vector<Strut> &struts) {
    Display *d = connection_.display();
    const Atoms &atoms = connection_.atoms();
    std::vector<Strut> own;
    bool has_strut = false;
    if (auto partial = long_property(d, w, atoms.net_wm_strut_partial, XA_CARDINAL)) {
        has_strut = true;
        own = struts_from_partial(*partial, root_size);
    } else if (auto full = long_property(d, w, atoms.net_wm_strut, XA_CARDINAL)) {
        has_strut = true;
        own = struts_from_full(*full, root_size);
    }
    bool dock = false;
    if (auto types = long_property(d, w, atoms.net_wm_window_type, XA_ATOM))
        dock =
            std::find(types->begin(), types->end(), static_cast<long>(atoms.net_wm_window_type_dock)) != types->end();
    // Also while it is not mapped yet: a window manager lists a panel
    // before it shows it.
    if ((has_strut || dock) && watched_.insert(w).second) XSelectInput(d, w, PropertyChangeMask | StructureNotifyMask);
    XWindowAttributes attributes{};
    // Mapped, if not yet inside a frame that is.
    if (!has_strut || !XGetWindowAttributes(d, w, &attributes) || attributes.map_state == IsUnmapped) return false;
    struts.insert(struts.end(), own.begin(), own.end());
    return true;
}

// One rectangle for all monitors: what it leaves of this one.
Rect WorkArea::published(const std::vector<long> &area, const Rect &monitor) const {
    if (area.size() < 4) return monitor;
    Display *d = connection_.display();
    size_t i = 0;
    if (auto desktop = long_property(d, connection_.root(), connection_.atoms().net_current_desktop, XA_CARDINAL);
        desktop && !desktop->empty())
        i = static_cast<size_t>(std::clamp((*desktop)[0], 0L, kMaxStrut)) * 4;
    if (i + 4 > area.size()) i = 0;
    const Rect r =
        Rect{clamped(area[i]), clamped(area[i + 1]), clamped(area[i] + area[i + 2]), clamped(area[i + 1] + area[i + 3])}
            .intersected(monitor);
    return r.empty() ? monitor : r;
}

Rect WorkArea::read(const Rect &monitor, Size root_size) {
    if (whole_monitor_) return monitor;
    Display *d = connection_.display();
    ErrorTrap trap(d);
    const auto workarea = long_property(d, connection_.root(), connection_.atoms().net_workarea, XA_CARDINAL);
    std::vector<Strut> struts;
    bool any_strut = false;
    for (Window w : candidates(workarea)) any_strut = read_panel(w, root_size, struts) || any_strut;
    if (any_strut) return free_area(monitor, struts);
    return workarea ? published(*workarea, monitor) : monitor;
}

}  // namespace plat::x11
