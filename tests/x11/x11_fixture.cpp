/*
 * Runs a driver and a second X connection, the peer, on one Xvfb server, so that a test acts
 * through one and looks through the other. The server lasts for a test suite, while SetUp makes
 * both connections anew for a test and TearDown closes them. Requests on the two connections are
 * not ordered against each other: call sync_driver after the driver's and XSync after the peer's
 * before looking from the other side. For pixels, a test presents a pattern, fetches it with
 * read_back and compares with expect_equal.
 */
#include "x11_fixture.h"

#include <algorithm>

namespace voltrim_test {

std::unique_ptr<Xvfb> X11Test::server_;
std::string X11Test::server_error_;

// A failed start is not reported here; the text stays in `server_error_` and SetUp fails each test
// with it. When Xvfb is not installed, nothing is started and the tests are skipped.
void X11Test::SetUpTestSuite() {
    if (!server_ && Xvfb::installed()) server_ = Xvfb::start("640x480x24", server_error_);
}

void X11Test::TearDownTestSuite() { server_.reset(); }

void X11Test::SetUp() {
    if (!Xvfb::installed()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(server_) << server_error_;
    std::string error;
    driver_ = plat::make_x11_driver(display_name(), error);
    ASSERT_TRUE(driver_) << error;
    peer_ = XOpenDisplay(display_name().c_str());
    ASSERT_NE(peer_, nullptr);
}

// Runs after a skipped or failed SetUp too, so either connection may be null. Both are closed
// before the server they talk to is stopped.
void X11Test::TearDown() {
    driver_.reset();
    if (peer_) XCloseDisplay(peer_);
    peer_ = nullptr;
}

NativeId X11Test::shown_window(const Rect &rect, bool topmost, const std::u16string &title) {
    NativeId id = driver_->create_window({u"VoltrimTest", title, rect, topmost});
    driver_->show_window(id, true);
    // Pixels drawn before a window is on the screen can be lost, so callers may present only once
    // the Expose has come.
    auto expose = wait_for(Event::Kind::Expose);
    EXPECT_TRUE(expose) << "no Expose after showing the window";
    return id;
}

// The deadline is set once, so skipped events do not lengthen the wait. Skipped events are gone:
// waiting for an up first would also throw away the down before it.
std::optional<Event> X11Test::wait_for(Event::Kind kind, Millis within) {
    Millis deadline = driver_->now() + within;
    Event e;
    while (driver_->wait_event(deadline, e))
        if (e.kind == kind) return e;
    return std::nullopt;
}

// The peer is synced first so that the events its requests cause are already on their way to the
// driver. Each event starts a new 150 ms of waiting, and all of them are dropped.
void X11Test::settle() {
    XSync(peer_, False);
    sync_driver();
    Event e;
    while (driver_->wait_event(driver_->now() + 150, e)) {
    }
}

Window X11Test::peer_window(const Rect &rect, const char *class_name, const char *title, bool mapped,
                            bool override_redirect) {
    Window root = DefaultRootWindow(peer_);
    Window w = XCreateSimpleWindow(peer_, root, rect.left, rect.top, static_cast<unsigned>(rect.width()),
                                   static_cast<unsigned>(rect.height()), 0, 0, 0x808080);
    if (override_redirect) {
        XSetWindowAttributes a{};
        a.override_redirect = True;
        XChangeWindowAttributes(peer_, w, CWOverrideRedirect, &a);
    }
    if (class_name) {
        std::string c = class_name;
        // The hint takes pointers to writable text, hence the copy in `c`. XSetClassHint sends the
        // text on, so the copy may end with this block.
        XClassHint hint{c.data(), c.data()};
        XSetClassHint(peer_, w, &hint);
    }
    if (title) XStoreName(peer_, w, title);
    if (mapped) XMapWindow(peer_, w);
    // Without this the returned id could reach the server through the driver's connection before
    // the window exists.
    XSync(peer_, False);
    return w;
}

std::vector<Window> X11Test::stack() const {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(peer_, DefaultRootWindow(peer_), &root, &parent, &children, &count);
    std::vector<Window> out(children, children + count);
    if (children) XFree(children);
    return out;
}

// The list runs from bottom to top, so the later position is the higher window. False also comes
// back when either window is not a child of the root.
bool X11Test::above(Window upper, Window lower) const {
    auto s = stack();
    auto u = std::find(s.begin(), s.end(), upper), l = std::find(s.begin(), s.end(), lower);
    return u != s.end() && l != s.end() && u > l;
}

int X11Test::map_state(Window w) const {
    XWindowAttributes a{};
    XGetWindowAttributes(peer_, w, &a);
    return a.map_state;
}

int X11Test::xdotool(const std::vector<std::string> &args) const {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_on_display(display_name(), argv);
}

// The root keeps its real size; the new one is only in the event, which goes to clients that
// selected StructureNotify on the root.
void X11Test::send_root_resize(int width, int height) {
    XEvent event{};
    event.xconfigure.type = ConfigureNotify;
    event.xconfigure.event = DefaultRootWindow(peer_);
    event.xconfigure.window = DefaultRootWindow(peer_);
    event.xconfigure.width = width;
    event.xconfigure.height = height;
    XSendEvent(peer_, DefaultRootWindow(peer_), False, StructureNotifyMask, &event);
    XSync(peer_, False);
}

void X11Test::click_at(int x, int y, int button) {
    ASSERT_EQ(xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", std::to_string(button)}), 0);
}

void X11Test::expect_tap(plat::Point screen, NativeId window, plat::Point pos) {
    // A fatal failure in click_at returns from click_at alone; the macro makes this method stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(click_at(screen.x, screen.y));
    for (Event::Kind kind : {Event::Kind::ButtonDown, Event::Kind::ButtonUp}) {
        auto e = wait_for(kind);
        ASSERT_TRUE(e) << (kind == Event::Kind::ButtonDown ? "no down" : "no up");
        EXPECT_EQ(e->window, window);
        EXPECT_EQ(e->pos, pos);
    }
}

plat::Surface X11Test::read_back(NativeId id, int width, int height) const {
    XImage *image = XGetImage(peer_, static_cast<Window>(id), 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    plat::Surface out(width, height);
    // The surface returned after a failure still has the size asked for, so a comparison that
    // follows stays within its bounds.
    if (!image) {
        ADD_FAILURE() << "XGetImage failed";
        return out;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out.at(x, y) = static_cast<plat::Pixel>(XGetPixel(image, x, y)) & 0xFFFFFF;
    XDestroyImage(image);
    return out;
}

// Red grows by 5 per column, green by 7 per row, blue by 1 along both. Pixel (3, 2) is 0x0F0E05,
// and with salt 0xA5A5A5 it becomes 0xAAABA0.
plat::Surface X11Test::pattern(int width, int height, plat::Pixel salt) {
    using plat::Pixel;
    plat::Surface s(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s.at(x, y) = (static_cast<Pixel>(x * 5 & 0xFF) << 16 | static_cast<Pixel>(y * 7 & 0xFF) << 8 |
                          static_cast<Pixel>((x + y) & 0xFF)) ^
                         salt;
    return s;
}

// Right and bottom are exclusive, and the area must lie within both surfaces. Wrong pixels are all
// counted but only the first five are printed, so a wholly wrong picture does not flood the log.
void X11Test::expect_equal(const plat::Surface &got, const plat::Surface &want, const Rect &area) {
    int wrong = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (got.at(x, y) != want.at(x, y) && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << "," << y << ") is 0x" << std::hex << got.at(x, y) << ", want 0x"
                              << want.at(x, y);
    EXPECT_EQ(wrong, 0);
}

}  // namespace voltrim_test
