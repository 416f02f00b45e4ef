#include "x11/x11_driver.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <utility>

#include "display_scale.h"
#include "text_encoding.h"
#include "x11_driver_impl.h"

namespace plat {

std::unique_ptr<Driver> make_x11_driver(const std::string &display_name, std::string &error, int scale,
                                        bool whole_monitor) {
    auto connection = x11::Connection::open(display_name, error);
    if (!connection) return nullptr;
    auto signals = SignalPipe::open(error);
    if (!signals) {
        error = "display '" + connection->name() + "': " + error;
        return nullptr;
    }
    return std::make_unique<x11::X11Driver>(std::move(connection), std::move(signals), scale, whole_monitor);
}

}  // namespace plat

namespace plat::x11 {

namespace {

constexpr long kWindowEvents = ExposureMask | VisibilityChangeMask | ButtonPressMask | ButtonReleaseMask |
                               Button1MotionMask | KeyPressMask | KeyReleaseMask;

// X refuses windows without area; the layer may ask for one while it sizes.
unsigned int side(int length) { return static_cast<unsigned int>(std::max(1, length)); }

void set_string_property(Display *display, Window w, Atom property, Atom type, const std::string &value) {
    XChangeProperty(display, w, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(value.data()), static_cast<int>(value.size()));
}

// An override-redirect window of no type is one XWayland's compositors
// (wlroots') hand the keyboard when it maps; a notification that takes no
// input is one none of them gives it.
void refuse_keyboard(Display *display, Window w, const Atoms &atoms) {
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = False;
    XSetWMHints(display, w, &hints);
    XChangeProperty(display, w, atoms.net_wm_window_type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&atoms.net_wm_window_type_notification), 1);
}

}  // namespace

X11Driver::X11Driver(std::unique_ptr<Connection> connection, std::unique_ptr<SignalPipe> signals, int scale,
                     bool whole_monitor)
    : connection_(std::move(connection)),
      signals_(std::move(signals)),
      claims_(connection_->display(), connection_->root()),
      monitors_(connection_->display(), connection_->root()),
      work_area_(*connection_, whole_monitor),
      compositing_(connection_->display(), connection_->screen(), connection_->root()) {
    Display *d = display();
    XSelectInput(d, connection_->root(), kRootEvents);
    root_size_ = {DisplayWidth(d, connection_->screen()), DisplayHeight(d, connection_->screen())};
    monitors_.update(d, connection_->root(), root_size_);
    area_ = work_area_.read(monitors_.primary(), root_size_);
    if (scale == kAutoScale)
        scale = auto_scale(*connection_, monitors_.primary_size(), monitors_.primary_millimetres());
    scaling_.n = std::clamp(scale, 1, kMaxScale);
    gc_ = XCreateGC(d, connection_->root(), 0, nullptr);
    band_.reserve(8);
    follow_restacks();
    // From here on no change of the screen goes unseen.
    XSync(d, False);
}

X11Driver::~X11Driver() {
    Display *d = display();
    if (grab_) release_pointer();
    while (!focus_.empty()) leave_keyboard(focus_.back());
    for (auto &[xid, w] : windows_) XDestroyWindow(d, xid);
    windows_.clear();
    XFreeGC(d, gc_);
    XSync(d, False);
}

NativeWindow *X11Driver::find(NativeId id) {
    auto it = windows_.find(static_cast<Window>(id));
    return it == windows_.end() ? nullptr : &it->second;
}

NativeId X11Driver::create_window(const NativeWindowDesc &desc) {
    // A second copy of a program fails here, before it touches anything.
    if (!claims_.acquire(desc.class_name)) return 0;
    Display *d = display();
    const Rect r = on_root(desc.rect);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixmap = kNone;  // the layer paints every exposed pixel; no flash of a background
    attributes.event_mask = kWindowEvents;
    Window xid =
        XCreateWindow(d, connection_->root(), r.left, r.top, side(r.width()), side(r.height()), 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixmap | CWEventMask, &attributes);

    std::string class_name = utf8_from_utf16(desc.class_name);
    XClassHint hint{class_name.data(), class_name.data()};
    XSetClassHint(d, xid, &hint);

    const Atoms &atoms = connection_->atoms();
    std::string title = utf8_from_utf16(desc.title);
    set_string_property(d, xid, atoms.net_wm_name, atoms.utf8_string, title);
    if (auto latin1 = latin1_from_utf16(desc.title)) set_string_property(d, xid, XA_WM_NAME, XA_STRING, *latin1);
    else set_string_property(d, xid, XA_WM_NAME, atoms.utf8_string, title);
    // Menus and boxes grab the keyboard while open; only the others refuse it.
    if (!desc.takes_focus && !desc.popup) refuse_keyboard(d, xid, atoms);

    NativeWindow &w = windows_[xid];
    w.xid = xid;
    w.rect = r;
    w.takes_focus = desc.takes_focus;
    w.popup = desc.popup;
    w.class_name = desc.class_name;
    w.device_pixels = desc.device_pixels;
    // A new window starts on top of everything; an ordinary one belongs
    // under our top-most band.
    if (desc.topmost) set_topmost(w, true);
    else place_below_band(w);
    return xid;
}

void X11Driver::destroy_window(NativeId id) {
    NativeWindow *w = find(id);
    if (!w) return;
    if (grab_ == w->xid) release_pointer();
    std::erase(band_, w->xid);
    XDestroyWindow(display(), w->xid);
    leave_keyboard(w->xid);
    claims_.release(w->class_name);
    std::erase_if(pending_, [id](const Event &e) { return e.window == id; });
    windows_.erase(w->xid);
}

void X11Driver::show_window(NativeId id, bool visible) {
    NativeWindow *w = find(id);
    if (!w || w->visible == visible) return;
    w->visible = visible;
    w->unobscured = false;
    w->shared_cover = false;
    w->restacked = true;
    if (!visible) {
        // Unmapped first: the focus goes back after whatever the window
        // manager does for the window uncovered.
        XUnmapWindow(display(), w->xid);
        leave_keyboard(w->xid);
        return;
    }
    w->exposing = true;
    XMapWindow(display(), w->xid);
    if (w->takes_focus) take_keyboard(*w);
    // Others may have stacked above the band while this one was hidden;
    // raising is a request without an answer, asking first would be one.
    if (w->topmost) raise_band();
    // A grab asked for while hidden: X grants it only on a viewable window.
    if (grab_ == w->xid) grab_pointer(id);
}

void X11Driver::move_window(NativeId id, const Rect &rect) {
    NativeWindow *w = find(id);
    if (!w) return;
    const Rect was = w->rect;
    w->rect = on_root(rect);
    if (w->visible && (was.width() != w->rect.width() || was.height() != w->rect.height())) w->exposing = true;
    XMoveResizeWindow(display(), w->xid, w->rect.left, w->rect.top, side(w->rect.width()), side(w->rect.height()));
}

void X11Driver::present(NativeId id, const Surface &pixels, const Rect &dirty) {
    NativeWindow *w = find(id);
    if (!w) return;
    Rect area = dirty.empty() ? pixels.bounds() : dirty.intersected(pixels.bounds());
    if (area.empty()) return;
    // The program's windows are enlarged here; the layer's popups come at
    // device resolution.
    const int n = w->device_pixels ? 1 : scaling_.n;
    const int width = pixels.width() * n, height = pixels.height() * n;

    XImage &image = w->image;
    if (image.width != width || image.height != height) {
        image = XImage{};
        image.width = width;
        image.height = height;
        image.format = ZPixmap;
        image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
        image.bitmap_unit = 32;
        image.bitmap_bit_order = image.byte_order;
        image.bitmap_pad = 32;
        image.depth = connection_->depth();
        image.bytes_per_line = width * 4;
        image.bits_per_pixel = 32;
        Visual *visual = DefaultVisual(display(), connection_->screen());
        image.red_mask = visual->red_mask;
        image.green_mask = visual->green_mask;
        image.blue_mask = visual->blue_mask;
        if (!XInitImage(&image)) {
            std::fprintf(stderr, "voltrim: display '%s': cannot describe a %dx%d image for window 0x%lx\n",
                         connection_->name().c_str(), width, height, w->xid);
            image = XImage{};
            return;
        }
        w->converted.clear();
    }

    const PixelFormat &format = connection_->format();
    if (format.native() && n == 1) {
        // XPutImage only reads the buffer and is done with it on return.
        image.data = reinterpret_cast<char *>(const_cast<Pixel *>(pixels.pixels().data()));
    } else {
        // Each row of the area once, converted and widened; its copies below.
        const auto stride = static_cast<size_t>(width);
        w->converted.resize(stride * static_cast<size_t>(height));
        for (int y = area.top; y < area.bottom; ++y) {
            const Pixel *src = pixels.row(y);
            uint32_t *row = w->converted.data() + static_cast<size_t>(y * n) * stride + area.left * n;
            for (int x = area.left; x < area.right; ++x)
                std::fill_n(row + (x - area.left) * n, n, format.convert(src[x]));
            for (int k = 1; k < n; ++k) std::copy_n(row, area.width() * n, row + static_cast<size_t>(k) * stride);
        }
        image.data = reinterpret_cast<char *>(w->converted.data());
    }
    const Rect put{area.left * n, area.top * n, area.right * n, area.bottom * n};
    XPutImage(display(), w->xid, gc_, &image, put.left, put.top, put.left, put.top,
              static_cast<unsigned int>(put.width()), static_cast<unsigned int>(put.height()));
    image.data = nullptr;
}

Millis X11Driver::now() {
    // steady_clock is CLOCK_MONOTONIC: no jumps when the wall clock is set.
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

}  // namespace plat::x11
