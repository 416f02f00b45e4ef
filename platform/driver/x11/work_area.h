// The part of the primary monitor that panels leave free: the monitor less
// the struts of the dock windows on it. Struts are read from the panels
// themselves (_NET_WM_STRUT_PARTIAL, else _NET_WM_STRUT) and intersected
// with the monitor, so a panel on another monitor takes nothing from this
// one; _NET_WORKAREA, one rectangle over every monitor, stands in only where
// no panel says what it reserves. The panels and the root tell when that may
// have changed (property and structure events), so nothing is asked while
// nothing moves, and then only of the windows that came or changed.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "connection.h"
#include "core/geometry.h"

namespace plat::x11 {

// What a panel reserves along one edge of the root window, in root
// coordinates: `area` is the band it keeps for itself.
struct Strut {
    enum class Edge { Left, Right, Top, Bottom };
    Edge edge;
    Rect area;
};

// `monitor` less every strut that reaches into it. A strut that would
// leave nothing of it is ignored: a panel never owns a whole monitor.
[[nodiscard]] Rect free_area(const Rect &monitor, std::span<const Strut> struts);
// The struts of _NET_WM_STRUT_PARTIAL's twelve values, or of
// _NET_WM_STRUT's four (whole edges), on a root of `root_size`.
[[nodiscard]] std::vector<Strut> struts_from_partial(std::span<const long> values, Size root_size);
[[nodiscard]] std::vector<Strut> struts_from_full(std::span<const long> values, Size root_size);

class WorkArea {
public:
    // `whole_monitor`: the panels are not kept free (VOLTRIM_AREA=monitor).
    WorkArea(const Connection &connection, bool whole_monitor);

    // Notes what `event` changed of the panels, from the event itself where
    // it can; true when the area may have changed, and read() then asks
    // the server for just what it has to.
    [[nodiscard]] bool changed_by(const XEvent &event);
    [[nodiscard]] Rect read(const Rect &monitor, Size root_size);
    // A window manager that publishes no work area (i3) may list no panel
    // among its clients either: a panel then shows only as a window mapped
    // on the root, which the driver follows for it.
    bool follows_root_children() const { return root_children_; }

private:
    // A window that is a panel, or may become one (a dock without struts
    // yet): its strut, map and destruction are followed.
    struct Panel {
        std::vector<long> partial, full;  // the properties' values; empty when not set
        bool has_strut = false;
        bool mapped = false;  // by its client, if not yet inside a frame that is
    };

    // The root's properties that changed, then the windows that came, each
    // set of questions sent together and answered together.
    void refresh();
    void examine(const std::vector<Window> &windows);
    void reread_panels();
    Rect published(const Rect &monitor) const;

    const Connection &connection_;
    bool whole_monitor_;
    bool root_children_ = false;
    // Everything to be read again: at the start, and when a window manager
    // comes or goes.
    bool rescan_ = true;
    bool list_stale_ = false;
    bool workarea_stale_ = false;
    std::optional<std::vector<long>> workarea_;
    long desktop_ = 0;
    std::set<Window> clients_;  // as the window manager last listed them
    std::set<Window> seen_;     // looked at already, panels or not
    std::map<Window, Panel> panels_;
    std::set<Window> came_;     // mapped on the root since the last read
    std::set<Window> restrut_;  // panels to ask again: their struts changed, or they were just followed
};

}  // namespace plat::x11
