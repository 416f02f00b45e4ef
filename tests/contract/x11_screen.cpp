// The X11 driver on a private Xvfb, and a second connection that plays
// another program and looks at the server's stacking, as a person would see.
// At a scale the person's view is divided back into the program's pixels,
// so the same cases hold.
#include <algorithm>

#include "screen_under_test.h"
#include "x11/x11_driver.h"
#include "x11/xlib.h"
#include "xvfb.h"

namespace contract {

namespace {

// The constructor goes in steps, server, driver, then second connection, and stops at the first
// that fails, leaving the later pointers null. A case has to look at unavailable() before it calls
// anything else, as driver(), rect() and the rest use those pointers unchecked.
class X11Screen final : public ScreenUnderTest {
public:
    explicit X11Screen(int scale) : scale_(scale) {
        if (!voltrim_test::Xvfb::installed()) {
            why_ = "Xvfb is not installed";
            return;
        }
        server_ = voltrim_test::Xvfb::start("640x480x24", why_);
        if (!server_) return;
        driver_ = plat::make_x11_driver(server_->display(), why_, scale_);
        if (driver_) peer_ = XOpenDisplay(server_->display().c_str());
        if (driver_ && !peer_) why_ = "a second connection to " + server_->display() + " failed";
    }
    ~X11Screen() override {
        // The driver goes before the second connection, and server_ only after this body, when the
        // members are destroyed, so both clients leave a server that still runs.
        driver_.reset();
        if (peer_) XCloseDisplay(peer_);
    }

    // peer_ is opened last and only with a driver in place, so a non-null peer_ means that all
    // three steps worked.
    std::string unavailable() override { return peer_ ? "" : why_; }
    plat::Driver &driver() override { return *driver_; }

    bool visible(uint64_t window) override {
        XWindowAttributes a{};
        return XGetWindowAttributes(peer_, window, &a) && a.map_state == IsViewable;
    }
    Rect rect(uint64_t window) override {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(peer_, window, &a)) return {};
        int x = 0, y = 0;
        Window child = 0;
        // The attributes give a position relative to the parent window, so the top-left corner is
        // translated to the root's coordinates instead.
        XTranslateCoordinates(peer_, window, DefaultRootWindow(peer_), 0, 0, &x, &y, &child);
        // At scale 2 a window at 20,10 of 92 x 48 display pixels reads as left 10, top 5, right
        // 56, bottom 29.
        return {x / scale_, y / scale_, (x + a.width) / scale_, (y + a.height) / scale_};
    }
    bool above(uint64_t upper, uint64_t lower) override {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(peer_, DefaultRootWindow(peer_), &root, &parent, &children, &count);
        // XQueryTree lists the root's children from bottom to top, so the later position is the
        // higher window. A window that is not a direct child of the root is not found, and the
        // answer is then false.
        const std::vector<Window> stack(children, children + count);
        if (children) XFree(children);
        const auto u = std::find(stack.begin(), stack.end(), upper), l = std::find(stack.begin(), stack.end(), lower);
        return u != stack.end() && l != stack.end() && u > l;
    }
    uint64_t another_program(const std::string &class_name, const std::string &title, const Rect &rect) override {
        const Window w = XCreateSimpleWindow(peer_, DefaultRootWindow(peer_), rect.left * scale_, rect.top * scale_,
                                             static_cast<unsigned>(rect.width() * scale_),
                                             static_cast<unsigned>(rect.height() * scale_), 0, 0, 0x808080);
        // XClassHint wants writable strings, hence the copy, which serves as both instance and
        // class name.
        std::string c = class_name;
        XClassHint hint{c.data(), c.data()};
        XSetClassHint(peer_, w, &hint);
        XStoreName(peer_, w, title.c_str());
        XMapWindow(peer_, w);
        // Waits until the server has handled the creation and the mapping, so the id returned
        // already names a window there.
        XSync(peer_, False);
        return w;
    }
    bool tap(Point screen) override {
        return voltrim_test::run_on_display(server_->display(),
                                            {"xdotool", "mousemove", std::to_string(screen.x * scale_),
                                             std::to_string(screen.y * scale_), "click", "1"}) == 0;
    }
    void settle() override {
        // The order matters: the second connection's requests must be done first, so that the
        // events they cause for the driver are sent ahead of the reply to its round trip.
        XSync(peer_, False);
        driver_->foreign_exists(0);  // a round trip on the driver's own connection
    }

private:
    int scale_;
    std::string why_;
    std::unique_ptr<voltrim_test::Xvfb> server_;
    std::unique_ptr<plat::Driver> driver_;
    Display *peer_ = nullptr;
};

}  // namespace

std::unique_ptr<ScreenUnderTest> x11_screen() { return std::make_unique<X11Screen>(1); }
std::unique_ptr<ScreenUnderTest> x11_scaled_screen() { return std::make_unique<X11Screen>(2); }

}  // namespace contract
