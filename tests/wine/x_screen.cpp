/*
 * Reads an X display through Xlib: which top-level windows are mapped, where they are, and what
 * colours the screen shows. open makes the connection that every other method uses, and the
 * destructor closes it. Windows are looked up afresh on each call, so a result describes one
 * moment and may be out of date by the next call.
 */
#include "x_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>

namespace voltrim_wine {

namespace {

// Windows come and go while they are listed; a request about one that has
// just gone is no failure here.
int ignore_errors(Display *, XErrorEvent *) { return 0; }

// One colour channel of an XGetPixel value, by the visual's mask.
unsigned channel(unsigned long pixel, unsigned long mask) {
    // A zero mask would make the shifts below as wide as the type, which is undefined, and the
    // division one by zero.
    if (mask == 0) return 0;
    const unsigned long v = (pixel & mask) >> std::countr_zero(mask);
    const unsigned long max = mask >> std::countr_zero(mask);
    // Scales the channel to 0..255 whatever its width. For a mask of 0xF800 max is 31, so a v of
    // 16 gives 16 * 255 / 31 = 131; an 8-bit channel comes out unchanged.
    return static_cast<unsigned>(v * 255 / max);
}

}  // namespace

// Defined here so that the header needs no Xlib include.
struct XScreen::Impl {
    Display *display = nullptr;
    Window root = 0;
};

XScreen::XScreen(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

XScreen::~XScreen() { XCloseDisplay(impl_->display); }

std::unique_ptr<XScreen> XScreen::open(const std::string &display, std::string &error) {
    auto impl = std::make_unique<Impl>();
    impl->display = XOpenDisplay(display.c_str());
    if (!impl->display) {
        error = "cannot open X display " + display;
        return nullptr;
    }
    // The handler holds for the whole process, not just this connection. Xlib's default one would
    // end the test program on the first failed request.
    XSetErrorHandler(ignore_errors);
    impl->root = DefaultRootWindow(impl->display);
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<XScreen>(new XScreen(std::move(impl)));
}

plat::Size XScreen::size() const {
    const int s = DefaultScreen(impl_->display);
    return {DisplayWidth(impl_->display, s), DisplayHeight(impl_->display, s)};
}

std::vector<TopWindow> XScreen::windows() {
    std::vector<TopWindow> out;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(impl_->display, impl_->root, &root, &parent, &children, &count)) return out;
    for (unsigned k = 0; k < count; ++k) {
        XWindowAttributes a;
        // A window destroyed since the tree was read fails the query and is passed over, just like
        // an unmapped one.
        if (!XGetWindowAttributes(impl_->display, children[k], &a) || a.map_state != IsViewable) continue;
        TopWindow w;
        w.id = children[k];
        // These windows are children of the root, so their positions are already screen
        // coordinates.
        w.rect = plat::Rect::of({a.x, a.y}, {a.width, a.height});
        char *name = nullptr;
        if (XFetchName(impl_->display, children[k], &name) && name) {
            w.title = name;
            XFree(name);
        }
        out.push_back(w);
    }
    if (children) XFree(children);
    return out;
}

std::optional<TopWindow> XScreen::window_at(const plat::Rect &rect) {
    // The list runs from the bottom up, so of two windows with the same rectangle the lower one is
    // returned.
    for (const auto &w : windows())
        if (w.rect == rect) return w;
    return std::nullopt;
}

plat::Surface XScreen::capture(const plat::Rect &area) {
    plat::Surface s(area.width(), area.height());
    // Read from the root window, so the picture includes whatever covers the area, not one
    // window's own content.
    XImage *image = XGetImage(impl_->display, impl_->root, area.left, area.top, static_cast<unsigned>(area.width()),
                              static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
    // The request fails if the area leaves the screen; the caller then gets a surface of the right
    // size with nothing copied into it.
    if (!image) return s;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            s.at(x, y) =
                channel(p, image->red_mask) << 16 | channel(p, image->green_mask) << 8 | channel(p, image->blue_mask);
        }
    XDestroyImage(image);
    return s;
}

}  // namespace voltrim_wine
