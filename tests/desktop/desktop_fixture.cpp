/*
 * Drives the real programs on an X server and watches them from outside, as another X client.
 * SetUp starts the server and attach opens the connection and the scratch directory that the other
 * helpers rely on; a window manager and a compositor can be added after that. Programs are
 * launched with readings from a trace file, input goes in through xdotool, and windows are found
 * by polling the server. Expected pictures come from a headless run of the same gauge program and
 * are compared pixel by pixel with the window.
 */
#include "desktop_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "gauge_fixture.h"
#include "gdi/png.h"
#include "window_manager.h"

namespace desktop_test {

// Works out the menu inside the test process, without an X server, so that a test can learn where
// the items lie. A menu that does not open is recorded as a failure and gives an empty list, so
// check the size before indexing.
std::vector<plat::MenuItemView> menu_items_at(plat::Point tap, int width, int height) {
    gauge_test::Gauge g({{width, height}, true});
    g.start();
    g.session.tap(tap);
    auto menu = plat::open_menu(g.session.context());
    EXPECT_TRUE(menu);
    return menu ? menu->items : std::vector<plat::MenuItemView>{};
}

plat::Point centre_of(const plat::MenuItemView &item) {
    return {(item.rect.left + item.rect.right) / 2, (item.rect.top + item.rect.bottom) / 2};
}

// A skip or a fatal failure returns only from the function it is in. A derived SetUp must
// therefore check IsSkipped() and HasFatalFailure() after calling this one, or it would go on
// without a display.
void Desktop::SetUp() {
    if (!voltrim_test::Xvfb::installed()) GTEST_SKIP() << "Xvfb is not installed";
    std::string error;
    server_ = voltrim_test::Xvfb::start(std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24", error);
    ASSERT_TRUE(server_) << error;
    attach(server_->display());
}

void Desktop::attach(const std::string &display) {
    display_name_ = display;
    display_ = XOpenDisplay(display.c_str());
    ASSERT_NE(display_, nullptr) << display;
    // The programs' windows come and go while the test looks at them: a
    // window gone is an answer, not an error.
    XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    // The process id keeps test processes running at the same time out of each other's files.
    dir_ = std::filesystem::temp_directory_path() / ("voltrim-desktop-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
}

// Runs after a skipped or failed SetUp as well, when the display or the directory may never have
// come about, hence the two checks.
void Desktop::TearDown() {
    if (display_) XCloseDisplay(display_);
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

namespace {

// A desktop's own program, its output kept beside the test's files.
std::unique_ptr<Process> start_helper(const std::string &program, const std::string &display, const std::string &dir) {
    std::string error;
    auto p = Process::start({program}, {"DISPLAY=" + display}, dir + "/" + program + ".out",
                            dir + "/" + program + ".err", error);
    // Not fatal, because this function has to return a value: the caller gets null and must check
    // for it.
    EXPECT_TRUE(p) << error;
    return p;
}

}  // namespace

// Returns once the manager demonstrably handles windows, in two stages: it announces itself on the
// root window, then it shows a probe window. Callers must check for a skip or a fatal failure
// before going on.
void Desktop::start_window_manager(const std::string &name) {
    if (const std::string missing = voltrim_test::window_manager_missing(name); !missing.empty())
        GTEST_SKIP() << missing;
    std::string error;
    window_manager_ = voltrim_test::start_window_manager(name, display_name_, dir_, error);
    ASSERT_TRUE(window_manager_) << error;
    const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
    ASSERT_TRUE(wait_until(
        [&] {
            Atom type;
            int format;
            unsigned long count, after;
            unsigned char *data = nullptr;
            // Asks for one item of type WINDOW. A count of 1 means the property is there with that
            // type; while it is missing the count is 0 and the wait goes on.
            XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False, XA_WINDOW, &type, &format,
                               &count, &after, &data);
            if (data) XFree(data);
            return count == 1;
        },
        name + " taking the screen"));
    // Some say so before they handle a window, and openbox forgets one
    // asked to be shown while it starts: one it has shown is proof.
    const Window probe = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
    ASSERT_TRUE(wait_until(
        [&] {
            // Asked again on each round, since a request made during startup can be lost for good.
            // Each one gets half a second to take effect.
            XMapWindow(display_, probe);
            return eventually([&] { return mapped(probe); }, 0.5);
        },
        name + " showing a window"));
    XDestroyWindow(display_, probe);
    // Waits until the server has dealt with the destruction, so that the probe is not among the
    // windows a test looks at next.
    XSync(display_, False);
}

void Desktop::start_compositor() {
    if (!voltrim_test::on_path("xcompmgr")) GTEST_SKIP() << "xcompmgr is not installed";
    compositor_ = start_helper("xcompmgr", display_name_, dir_);
    ASSERT_TRUE(compositor_);
    // By convention a compositing manager owns this selection for as long as it manages the
    // screen; the S0 stands for screen 0. An owner other than None shows that it has taken over,
    // which a started process alone does not.
    const Atom manager = XInternAtom(display_, "_NET_WM_CM_S0", False);
    ASSERT_TRUE(wait_until([&] { return XGetSelectionOwner(display_, manager) != plat::x11::kNone; },
                           "xcompmgr taking the screen"));
}

// Takes the environment by value so that it can add the display and the driver to its own copy. A
// failed start is recorded and comes back as null.
std::unique_ptr<Process> Desktop::launch(const std::string &path, std::vector<std::string> env) {
    env.push_back("DISPLAY=" + display_name_);
    env.push_back("VOLTRIM_DRIVER=x11");
    std::string error;
    auto p = Process::start({path}, env, "", "", error);
    EXPECT_TRUE(p) << error;
    return p;
}

std::unique_ptr<Process> Desktop::gauge(std::vector<std::string> env) {
    // The default reading is used only when no entries are given at all. A caller that passes any
    // variable must also pass VOLTRIM_POWER_TRACE if it wants a known reading.
    if (env.empty()) env.push_back("VOLTRIM_POWER_TRACE=" + trace(3850, 0, 1, 250));
    return launch(VOLTRIM_GAUGE, env);
}

std::unique_ptr<Process> Desktop::indicator() {
    auto p = launch(VOLTRIM_INDICATOR, {"VOLTRIM_POWER_TRACE=" + trace(3850, 0, 1, 250)});
    // Looks for the window before returning, so a test can use it straight away. If it is not
    // found, the failure is recorded and the process is returned all the same.
    EXPECT_TRUE(find("EdStatusPower"));
    return p;
}

std::string Desktop::trace(int mv, int ac, int flag, int temperature) {
    // Shared by all calls in the process, so a new trace never overwrites a file that a running
    // program was given earlier.
    static int n = 0;
    std::string path = dir_ + "/trace" + std::to_string(++n) + ".csv";
    // The stream is a temporary that is closed at the end of this statement, so the line is on
    // disk before the path is handed out. trace(3987, 0, 1, 315) writes "0,3987,0,1,315".
    std::ofstream(path) << "0," << mv << "," << ac << "," << flag << "," << temperature << "\n";
    return path;
}

// Returns nothing, with the failure already recorded, if the program cannot start, does not end
// with 0 or leaves no readable picture. Every call uses the same picture file, which is read back
// before returning.
std::optional<plat::Surface> Desktop::virtual_screen(const std::string &readings, int width, int height) {
    const std::string shot = dir_ + "/headless.png";
    std::string error;
    auto virtual_device = Process::start(
        {VOLTRIM_GAUGE},
        {"VOLTRIM_DRIVER=headless", "VOLTRIM_POWER_TRACE=" + readings, "VOLTRIM_RUN_FOR=2",
         "VOLTRIM_SCREENSHOT_SCALE=1", "VOLTRIM_SCREEN=" + std::to_string(width) + "x" + std::to_string(height),
         "VOLTRIM_SCREENSHOT=" + shot},
        "", "", error);
    if (!virtual_device) {
        ADD_FAILURE() << error;
        return std::nullopt;
    }
    // The picture is read only after the program has ended, so it cannot be half written.
    if (virtual_device->wait(30s) != 0) {
        ADD_FAILURE() << "the virtual device did not end with 0";
        return std::nullopt;
    }
    auto screen = plat::read_png(shot, error);
    if (!screen) ADD_FAILURE() << error;
    return screen;
}

namespace {
// Gives an empty string for a window without a class or one that has gone. Xlib allocates both
// strings of the hint, so both are freed although only the class is used.
std::string class_of(Display *d, Window w) {
    XClassHint hint{};
    if (!XGetClassHint(d, w, &hint)) return "";
    std::string cls = hint.res_class ? hint.res_class : "";
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return cls;
}

// Lists the direct children of the root only. A window that a manager has put inside a frame is
// not among them; its frame is. on_top() depends on the order, which is the stacking order.
std::vector<Window> top_levels(Display *d) {
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    std::vector<Window> out;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
        out.assign(children, children + n);  // bottom to top
        XFree(children);
    }
    return out;
}
}  // namespace

// Polls until a window of that class appears or the time is up, and returns nothing in the latter
// case without recording a failure. If several match, the lowest in the stack wins. Clear
// `must_be_mapped` to find a window that exists but is hidden.
std::optional<Window> Desktop::find(const std::string &cls, double seconds, bool must_be_mapped) {
    std::optional<Window> found;
    eventually(
        [&] {
            for (Window w : top_levels(display_))
                if (class_of(display_, w) == cls && (!must_be_mapped || mapped(w))) return (found = w), true;
            return false;
        },
        seconds);
    return found;
}

std::optional<Window> Desktop::find_named(const std::string &wanted, double seconds) {
    std::optional<Window> found;
    eventually(
        [&] {
            for (Window w : top_levels(display_))
                if (mapped(w) && name(w) == wanted) return (found = w), true;
            return false;
        },
        seconds);
    return found;
}

bool Desktop::mapped(Window w) {
    XWindowAttributes a{};
    // Viewable means that the window and all its ancestors are mapped. A window that has gone
    // fails the query and counts as not mapped.
    return XGetWindowAttributes(display_, w, &a) && a.map_state == IsViewable;
}

// The position is relative to the parent, so it is a screen position only for a child of the root;
// on_root() gives that for any window. A window that has gone gives all zeros.
Geometry Desktop::geometry(Window w) {
    XWindowAttributes a{};
    XGetWindowAttributes(display_, w, &a);
    return {a.x, a.y, a.width, a.height};
}

std::string Desktop::name(Window w) {
    char *n = nullptr;
    std::string out;
    if (XFetchName(display_, w, &n) && n) {
        out = n;
        XFree(n);
    }
    return out;
}

// Walks the stack from the bottom and looks only at what comes after `w`. A mapped window there
// that shares at least one pixel with it makes the answer false. Windows that merely touch do not
// overlap: with one at x 0 and 10 wide, another at x 10 fails the test 10 < 10. A window that is
// not a direct child of the root is never met, which also gives false.
bool Desktop::on_top(Window w) {
    const Geometry g = geometry(w);
    bool above = false;
    for (Window each : top_levels(display_)) {
        if (each == w) {
            above = true;
            continue;
        }
        if (!above || !mapped(each)) continue;
        const Geometry o = geometry(each);
        if (o.x < g.x + g.width && g.x < o.x + o.width && o.y < g.y + g.height && g.y < o.y + o.height) return false;
    }
    return above;
}

Geometry Desktop::on_root(Window w) {
    const Geometry g = geometry(w);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y, g.width, g.height};
}

// The result need not be a real window: X also answers None or PointerRoot here.
Window Desktop::focus() {
    Window w = 0;
    int revert = 0;
    XGetInputFocus(display_, &w, &revert);
    return w;
}

plat::Surface Desktop::pixels(Window w) {
    const Geometry g = geometry(w);
    plat::Surface out(g.width, g.height);
    XImage *image = XGetImage(display_, w, 0, 0, g.width, g.height, AllPlanes, ZPixmap);
    // The server refuses the image if the window is not viewable or lies partly off the screen.
    // The caller then gets a surface of the window's size with nothing copied into it.
    if (!image) return out;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) out.at(x, y) = XGetPixel(image, x, y) & 0xFFFFFF;
    XDestroyImage(image);
    return out;
}

// Gets the server's own clock, which only comes with events. The window that receives them is made
// on first use, never shown, and kept for later calls.
Time Desktop::server_time() {
    if (!clock_) {
        XSetWindowAttributes a{};
        a.event_mask = PropertyChangeMask;
        clock_ = XCreateWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent,
                               CWEventMask, &a);
    }
    const Atom stamp = XInternAtom(display_, "VOLTRIM_TEST_TIME", False);
    // Appending nothing leaves the property as it is, but still makes the server send a
    // PropertyNotify with its current time. The wait below blocks until that event arrives.
    XChangeProperty(display_, clock_, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent e;
    XWindowEvent(display_, clock_, PropertyChangeMask, &e);
    return e.xproperty.time;
}

namespace {
// A grab for an hour from now: X answers AlreadyGrabbed while another
// client holds the device, and otherwise refuses the time, so the probe
// never takes the grab from the program it watches.
constexpr Time kAnHour = 60 * 60 * 1000;
}  // namespace

// The time must lie ahead of the server's clock and not this machine's, hence server_time(). Any
// answer other than AlreadyGrabbed, including the refusal of the time, means that nobody else
// holds the pointer.
bool Desktop::pointer_grabbed() {
    return XGrabPointer(display_, DefaultRootWindow(display_), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                        plat::x11::kNone, plat::x11::kNone, server_time() + kAnHour) == AlreadyGrabbed;
}

bool Desktop::keyboard_grabbed() {
    return XGrabKeyboard(display_, DefaultRootWindow(display_), False, GrabModeAsync, GrabModeAsync,
                         server_time() + kAnHour) == AlreadyGrabbed;
}

std::optional<Window> Desktop::open_menu(int x, int y) {
    click(x, y);
    auto menu = find("#32768");
    EXPECT_TRUE(menu) << "no menu came up for the click at " << x << "," << y;
    if (!menu) return menu;
    // The window can be visible before the menu holds its grabs, and input sent in between could
    // go elsewhere. Both are awaited so that the next click or key reaches the menu.
    EXPECT_TRUE(wait_until([&] { return pointer_grabbed() && keyboard_grabbed(); },
                           "the menu taking the pointer and the keyboard"));
    return menu;
}

// Cuts the gauge, 46 by 24 pixels, out of the virtual screen and enlarges it by repeating pixels.
// At scale 2 the result is 92 by 48, and its last pixel (91, 47) comes from (width - 5, 27). If
// there is no screen, the failure is already recorded and an unfilled surface is returned.
plat::Surface Desktop::gauge_showing(int mv, int ac, int flag, int temperature, int scale) {
    // The program's screen at that scale, where the gauge sits at its top right.
    const int width = kWidth / scale;
    const auto screen = virtual_screen(trace(mv, ac, flag, temperature), width, kHeight / scale);
    plat::Surface out(46 * scale, 24 * scale);
    if (!screen) return out;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.at(x, y) = screen->at(width - 50 + x / scale, 4 + y / scale);
    return out;
}

// Compares repeatedly until one look matches exactly, since a program may need a moment to draw.
// On failure the last look is saved as a picture, with `what` in its file name: "the first
// reading" becomes not-the-first-reading.
testing::AssertionResult Desktop::shows(Window w, const plat::Surface &want, const std::string &what) {
    plat::Surface seen(0, 0);
    int differences = 0;
    const bool same = eventually([&] {
        seen = pixels(w);
        // The sizes must agree first, so that the loops only use coordinates that both surfaces
        // have.
        if (seen.width() != want.width() || seen.height() != want.height()) return false;
        differences = 0;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x) differences += seen.at(x, y) != want.at(x, y);
        return differences == 0;
    });
    if (same) return testing::AssertionSuccess();
    std::string file = "not-" + what;
    std::replace(file.begin(), file.end(), ' ', '-');
    return testing::AssertionFailure() << "the window never showed " << what << ": " << seen.width() << "x"
                                       << seen.height() << " with " << differences << " pixels unlike " << want.width()
                                       << "x" << want.height() << " (" << save(file, seen) << ")";
}

void Desktop::pause(double seconds) {
    // Makes sure the server has handled the requests made so far before the time starts to count.
    XSync(display_, False);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// The coordinates are those of the screen, not of a window. A failure ends only this function, so
// the caller carries on unless it checks.
void Desktop::click(int x, int y) {
    ASSERT_EQ(voltrim_test::run_on_display(
                  display_name_, {"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"}),
              0);
}

void Desktop::key(const std::string &name) {
    ASSERT_EQ(voltrim_test::run_on_display(display_name_, {"xdotool", "key", name}), 0);
}

// Writes to the artifacts directory and not to `dir_`, which TearDown removes. A second picture of
// the same name replaces the first.
std::string Desktop::save(const std::string &name, const plat::Surface &pixels) {
    std::filesystem::create_directories(VOLTRIM_TEST_ARTIFACTS);
    std::string path = std::string(VOLTRIM_TEST_ARTIFACTS) + "/" + name + ".png";
    std::string error;
    EXPECT_TRUE(plat::write_png(path, pixels, pixels.bounds(), 4, error)) << error;
    return path;
}

}  // namespace desktop_test
