// One program per window class on a display. Looking for a running copy's
// window and then creating one's own is a race when two copies start
// together; claiming a selection named after the class is not, since the
// server gives each selection one owner. A claim ends with the last window
// of the class, or with the connection.
// In a Wayland session (XWayland) a copy on the compositor has no X window
// to find, so the class is claimed in the session's registry as well, and
// its windows are found there: one gauge per session whichever the driver.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "driver/driver.h"
#include "registry/session_registry.h"
#include "x11/xlib.h"

namespace plat::x11 {

class ClassClaims {
public:
    ClassClaims(Display *display, Window root);
    ~ClassClaims();
    ClassClaims(const ClassClaims &) = delete;
    ClassClaims &operator=(const ClassClaims &) = delete;

    // A window of `class_name` is about to be made: false when another
    // client holds the class. The layer's own popup classes (menus, boxes,
    // named with '#') are every program's and never claimed.
    bool acquire(const std::u16string &class_name);
    // A window of the class is gone.
    void release(const std::u16string &class_name);

    // Windows of our programs that X does not show (a Wayland copy's), by
    // the registry; their ids are none an X window can have.
    std::optional<ForeignId> find_elsewhere(const std::u16string &class_name, const std::u16string *title);
    static bool elsewhere(ForeignId id) { return (id & kElsewhere) != 0; }
    void show_elsewhere(ForeignId id, bool visible) { registry_.hide(id & ~kElsewhere, !visible); }
    void raise_elsewhere(ForeignId id) { registry_.raise(id & ~kElsewhere); }
    bool exists_elsewhere(ForeignId id) { return registry_.exists(id & ~kElsewhere); }
    // The wait: what a look that found nothing took is given up.
    void settle() { registry_.settle(); }

private:
    static constexpr ForeignId kElsewhere = ForeignId{1} << 62;
    struct Claim {
        Window owner = 0;  // owns the class's selection; never mapped
        int windows = 0;
    };

    Display *display_;
    Window root_;
    std::map<std::string, Claim> claims_;
    SessionRegistry registry_;
};

}  // namespace plat::x11
