#include "class_claim.h"

#include "text_encoding.h"

namespace plat::x11 {

namespace {

bool shared_class(const std::u16string &class_name) { return !class_name.empty() && class_name[0] == u'#'; }

}  // namespace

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
    if (!free || XGetSelectionOwner(display_, atom) != owner) {
        XDestroyWindow(display_, owner);
        XFlush(display_);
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
    claims_.erase(it);
}

}  // namespace plat::x11
