#include "class_claim.h"

#include <cstdlib>

#include "text_encoding.h"

namespace plat::x11 {

namespace {

bool shared_class(const std::u16string &class_name) { return !class_name.empty() && class_name[0] == u'#'; }

// The registry is made only in a Wayland session; elsewhere one is used
// only when a copy on a compositor made it. Every X display of a user
// shares the runtime folder, and a registry made for them would let one
// display's gauge stop another's.
bool wayland_session() {
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland && *wayland;
}

}  // namespace

ClassClaims::ClassClaims(Display *display, Window root)
    : display_(display), root_(root), registry_(std::getenv("XDG_RUNTIME_DIR"), wayland_session()) {}

ClassClaims::~ClassClaims() {
    for (const auto &[name, claim] : claims_) XDestroyWindow(display_, claim.owner);
}

bool ClassClaims::acquire(const std::u16string &class_name) {
    if (shared_class(class_name)) return true;
    const std::string name = utf8_from_utf16(class_name);
    if (auto it = claims_.find(name); it != claims_.end()) {
        ++it->second.windows;
        return true;
    }
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const Window owner = XCreateWindow(display_, root_, -1, -1, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                                       CWOverrideRedirect, &attributes);
    const Atom atom = XInternAtom(display_, ("_VOLTRIM_CLASS_" + name).c_str(), False);
    // Looking and taking must be one step: two copies that both saw no
    // owner would otherwise both take it, the later from the earlier.
    XGrabServer(display_);
    const bool free = XGetSelectionOwner(display_, atom) == kNone;
    if (free) XSetSelectionOwner(display_, atom, owner, CurrentTime);
    XUngrabServer(display_);
    XFlush(display_);  // at once: every other client waits until it is sent
    if (!free || XGetSelectionOwner(display_, atom) != owner || !registry_.claim(class_name)) {
        XDestroyWindow(display_, owner);
        XSync(display_, False);
        return false;
    }
    claims_[name] = {owner, 1};
    return true;
}

void ClassClaims::release(const std::u16string &class_name) {
    if (shared_class(class_name)) return;
    auto it = claims_.find(utf8_from_utf16(class_name));
    if (it == claims_.end() || --it->second.windows > 0) return;
    // The server gives up a selection whose owner window goes; the round
    // trip makes it so before whatever this program does next.
    XDestroyWindow(display_, it->second.owner);
    XSync(display_, False);
    registry_.release(class_name);
    claims_.erase(it);
}

std::optional<ForeignId> ClassClaims::find_elsewhere(const std::u16string &class_name, const std::u16string *title) {
    const auto id = registry_.find(class_name, title);
    if (!id) return std::nullopt;
    return *id | kElsewhere;
}

}  // namespace plat::x11
