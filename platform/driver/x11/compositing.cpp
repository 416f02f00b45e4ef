/*
 * Keeps one flag in step with the owner of the screen's compositing manager selection: the
 * constructor reads it once, then changed_by() updates it from the XFixes events passed to it.
 */
#include "compositing.h"

#include <X11/extensions/Xfixes.h>

#include <string>

namespace plat::x11 {

Compositing::Compositing(Display *display, int screen, Window root)
    : selection_(XInternAtom(display, ("_NET_WM_CM_S" + std::to_string(screen)).c_str(), False)),
      active_(XGetSelectionOwner(display, selection_) != kNone) {
    int event_base = 0, error_base = 0;
    if (!XFixesQueryExtension(display, &event_base, &error_base)) return;
    event_base_ = event_base;
    XFixesSelectSelectionInput(display, root, selection_,
                               XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                   XFixesSelectionClientCloseNotifyMask);
}

bool Compositing::changed_by(const XEvent &event) {
    if (event_base_ < 0 || event.type != event_base_ + XFixesSelectionNotify) return false;
    const auto &notify = reinterpret_cast<const XFixesSelectionNotifyEvent &>(event);
    if (notify.selection != selection_) return false;
    // The other two subtypes, the owner's window destroyed or its client closed, leave no owner;
    // one manager taking over from another keeps this true.
    active_ = notify.subtype == XFixesSetSelectionOwnerNotify && notify.owner != kNone;
    return true;
}

}  // namespace plat::x11
