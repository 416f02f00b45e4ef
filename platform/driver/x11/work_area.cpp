#include "work_area.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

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
        if (w == connection_.root()) {
            if (a == atoms.net_client_list) list_stale_ = true;
            else if (a == atoms.net_workarea || a == atoms.net_current_desktop) workarea_stale_ = true;
            else if (a == atoms.net_supporting_wm_check) rescan_ = true;
            else return false;
            return true;
        }
        if (!panels_.count(w) || (a != atoms.net_wm_strut && a != atoms.net_wm_strut_partial)) return false;
        restrut_.insert(w);
        return true;
    }
    if (w == connection_.root()) {
        if (!root_children_) return false;
        if (event.type == MapNotify && !event.xmap.override_redirect) {
            came_.insert(event.xmap.window);
            return true;
        }
        // A client put in its frame after the frame was mapped.
        if (event.type == ReparentNotify && !event.xreparent.override_redirect) {
            came_.insert(event.xreparent.window);
            return true;
        }
        // A frame that goes takes its client with it: that one says so.
        if (event.type == DestroyNotify) seen_.erase(event.xdestroywindow.window);
        return false;
    }
    auto panel = panels_.find(w);
    if (panel == panels_.end()) return false;
    switch (event.type) {
    case DestroyNotify:
        panels_.erase(panel);
        seen_.erase(w);
        restrut_.erase(w);
        return true;
    case MapNotify: panel->second.mapped = true; return panel->second.has_strut;
    case UnmapNotify: panel->second.mapped = false; return panel->second.has_strut;
    default: return false;
    }
}

// Each window's struts, type and map state, for all of them at once. One
// that may be a panel is followed from then on, and asked again once it
// is, so that nothing it did meanwhile goes unseen; the rest are not asked
// about again while they are listed.
void WorkArea::examine(const std::vector<Window> &windows) {
    Display *d = connection_.display();
    const Atoms &atoms = connection_.atoms();
    struct Asked {
        Window w;
        size_t partial, full, type, attributes;
    };
    Questions q(d);
    std::vector<Asked> asked;
    for (Window w : windows)
        if (seen_.insert(w).second)
            asked.push_back({w, q.property(w, atoms.net_wm_strut_partial, XA_CARDINAL),
                             q.property(w, atoms.net_wm_strut, XA_CARDINAL),
                             q.property(w, atoms.net_wm_window_type, XA_ATOM), q.attributes(w)});
    std::optional<ErrorTrap> trap;
    for (const Asked &a : asked) {
        const bool partial = q.longs(a.partial).has_value(), full = q.longs(a.full).has_value();
        const auto types = q.longs(a.type);
        if (!q.map_state(a.attributes)) {
            seen_.erase(a.w);  // gone already
            continue;
        }
        const bool dock = types && std::find(types->begin(), types->end(),
                                             static_cast<long>(atoms.net_wm_window_type_dock)) != types->end();
        // Also while it is not mapped yet: a window manager lists a panel
        // before it shows it.
        if (!partial && !full && !dock) continue;
        if (!trap) trap.emplace(d);
        XSelectInput(d, a.w, PropertyChangeMask | StructureNotifyMask);
        panels_[a.w] = {};  // filled by reread_panels(), asked after the XSelectInput
        restrut_.insert(a.w);
    }
}

void WorkArea::reread_panels() {
    if (restrut_.empty()) return;
    Questions q(connection_.display());
    struct Asked {
        Window w;
        size_t partial, full, attributes;
    };
    std::vector<Asked> asked;
    for (Window w : std::exchange(restrut_, {}))
        asked.push_back({w, q.property(w, connection_.atoms().net_wm_strut_partial, XA_CARDINAL),
                         q.property(w, connection_.atoms().net_wm_strut, XA_CARDINAL), q.attributes(w)});
    for (const auto &[w, partial, full, attributes] : asked) {
        auto p = q.longs(partial), f = q.longs(full);
        const auto state = q.map_state(attributes);
        auto it = panels_.find(w);
        if (it == panels_.end()) continue;
        if (!state) {
            panels_.erase(it);  // gone; its DestroyNotify may be on its way
            seen_.erase(w);
            continue;
        }
        it->second.mapped = *state != IsUnmapped;
        it->second.has_strut = p || f;
        it->second.partial = p ? std::move(*p) : std::vector<long>{};
        it->second.full = f ? std::move(*f) : std::vector<long>{};
    }
}

void WorkArea::refresh() {
    Display *d = connection_.display();
    const Window root = connection_.root();
    const Atoms &atoms = connection_.atoms();
    const bool rescan = std::exchange(rescan_, false);
    Questions q(d);
    const size_t none = SIZE_MAX;
    size_t check = none, list = none, area = none, desktop = none, tree = none;
    if (rescan) {
        check = q.property(root, atoms.net_supporting_wm_check, XA_WINDOW);
        tree = q.children(root);
    }
    if (rescan || std::exchange(list_stale_, false)) list = q.property(root, atoms.net_client_list, XA_WINDOW);
    if (rescan || std::exchange(workarea_stale_, false)) {
        area = q.property(root, atoms.net_workarea, XA_CARDINAL);
        desktop = q.property(root, atoms.net_current_desktop, XA_CARDINAL);
    }
    if (area != none) {
        workarea_ = q.longs(area);
        auto current = q.longs(desktop);
        desktop_ = current && !current->empty() ? std::clamp((*current)[0], 0L, kMaxStrut) : 0;
    }
    std::vector<Window> look;
    if (list != none) {
        std::set<Window> now;
        if (auto clients = q.longs(list))
            for (long c : *clients) now.insert(static_cast<Window>(c));
        // Those that went are forgotten; a panel among them says so itself.
        for (Window gone : clients_)
            if (!now.count(gone) && !panels_.count(gone)) seen_.erase(gone);
        for (Window c : now)
            if (!clients_.count(c)) look.push_back(c);
        clients_ = std::move(now);
    }
    if (rescan) {
        root_children_ = !workarea_ && q.longs(check);
        seen_.clear();
        // Whatever sits on the root by itself: a panel with no window
        // manager, or one it leaves alone.
        for (Window child : q.windows(tree).value_or(std::vector<Window>{})) came_.insert(child);
        look.insert(look.end(), clients_.begin(), clients_.end());
    }
    if (!came_.empty()) {
        ErrorTrap trap(d);
        for (Window w : std::exchange(came_, {})) {
            if (seen_.count(w)) continue;  // a frame mapped again
            look.push_back(w);
            // A frame holds the client that may be a panel.
            if (root_children_) look.push_back(client_of(connection_, w));
        }
    }
    examine(look);
    reread_panels();
}

// One rectangle for all monitors: what it leaves of this one.
Rect WorkArea::published(const Rect &monitor) const {
    const std::vector<long> &area = *workarea_;
    if (area.size() < 4) return monitor;
    size_t i = static_cast<size_t>(desktop_) * 4;
    if (i + 4 > area.size()) i = 0;
    const Rect r =
        Rect{clamped(area[i]), clamped(area[i + 1]), clamped(area[i] + area[i + 2]), clamped(area[i + 1] + area[i + 3])}
            .intersected(monitor);
    return r.empty() ? monitor : r;
}

Rect WorkArea::read(const Rect &monitor, Size root_size) {
    if (whole_monitor_) return monitor;
    refresh();
    std::vector<Strut> struts;
    bool any_strut = false;
    for (const auto &[w, p] : panels_) {
        if (!p.has_strut || !p.mapped) continue;
        any_strut = true;
        const auto own = !p.partial.empty() || p.full.empty() ? struts_from_partial(p.partial, root_size)
                                                              : struts_from_full(p.full, root_size);
        struts.insert(struts.end(), own.begin(), own.end());
    }
    if (any_strut) return free_area(monitor, struts);
    return workarea_ ? published(monitor) : monitor;
}

}  // namespace plat::x11
