// The part of the primary monitor that panels leave free: the monitor less
// the struts of the dock windows on it. Struts are read from the panels
// themselves (_NET_WM_STRUT_PARTIAL, else _NET_WM_STRUT) and intersected
// with the monitor, so a panel on another monitor takes nothing from this
// one; _NET_WORKAREA, one rectangle over every monitor, stands in only where
// no panel says what it reserves. The panels and the root tell when that may
// have changed (property and structure events), so nothing is asked while
// nothing moves.
#pragma once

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

    // True when `event` may change what the panels reserve; read() then
    // brings it up to date.
    [[nodiscard]] bool changed_by(const XEvent &event);
    // Asks the server for every panel's struts and follows the panels found.
    [[nodiscard]] Rect read(const Rect &monitor, Size root_size);
    // A window manager that publishes no work area (i3) may list no panel
    // among its clients either: a panel then shows only as a window mapped,
    // framed or gone on the root, which the driver follows for it.
    bool follows_root_children() const { return root_children_; }

private:
    // Every window that may be a panel; notes whether the root's children
    // need following.
    std::set<Window> candidates(const std::optional<std::vector<long>> &workarea);
    // Adds the struts of `w` if it is a mapped panel, and follows it if it
    // is a panel at all; whether it has struts.
    bool read_panel(Window w, Size root_size, std::vector<Strut> &struts);
    Rect published(const std::vector<long> &area, const Rect &monitor) const;

    const Connection &connection_;
    bool whole_monitor_;
    bool root_children_ = false;
    std::set<Window> watched_;  // panels whose strut, map and destruction we hear of
};

}  // namespace plat::x11
