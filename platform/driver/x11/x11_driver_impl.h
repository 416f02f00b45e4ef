// The X11 driver's state and the seam it implements; its parts live in
// x11_driver.cpp (windows, pixels), stacking.cpp, foreign.cpp, events.cpp,
// focus.cpp (keyboard and grabs) and screen.cpp (monitors).
#pragma once

#include <deque>
#include <map>
#include <vector>

#include "class_claim.h"
#include "compositing.h"
#include "connection.h"
#include "driver/driver.h"
#include "monitors.h"
#include "scaling.h"
#include "signal_pipe.h"

namespace plat::x11 {

struct NativeWindow {
    Window xid = 0;
    Rect rect;  // root coordinates
    bool visible = false;
    bool topmost = false;
    bool takes_focus = false;
    bool popup = false;       // the layer's menus and boxes: above the rest of the band
    bool unobscured = false;  // as the server last said (VisibilityNotify)
    std::u16string class_name;
    bool device_pixels = false;  // presented as they come, not enlarged
    // Described once for the surface size last presented; `data` is set
    // before each put, to the surface itself or to `converted`.
    XImage image{};
    std::vector<uint32_t> converted;
};

class X11Driver final : public Driver {
public:
    X11Driver(std::unique_ptr<Connection> connection, std::unique_ptr<SignalPipe> signals, int scale);
    ~X11Driver() override;

    Size screen_size() override { return scaling_.to_program(monitors_.primary_size()); }
    Rect monitor_at(Point at) override { return scaling_.inside(monitors_.at(scaling_.to_device(at))); }

    [[nodiscard]] NativeId create_window(const NativeWindowDesc &desc) override;
    void destroy_window(NativeId id) override;
    void show_window(NativeId id, bool visible) override;
    void move_window(NativeId id, const Rect &rect) override;
    void restack_window(NativeId id, ZPlace place) override;
    void present(NativeId id, const Surface &pixels, const Rect &dirty) override;
    void grab_pointer(NativeId id) override;
    void release_pointer() override;

    std::optional<ForeignId> find_foreign(const std::u16string &class_name, const std::u16string *title) override;
    void show_foreign(ForeignId id, bool visible) override;
    void restack_foreign(ForeignId id, ZPlace place) override;
    bool foreign_exists(ForeignId id) override;

    Millis now() override;
    Millis timer_base() override { return now() + 1; }
    bool wait_event(Millis deadline, Event &out) override;
    int scale() const override { return scaling_.n; }

    // Requests sent on the driver's connection so far; every round trip is
    // one, so tests count them by it.
    unsigned long requests_sent() const { return NextRequest(display()) - 1; }

private:
    NativeWindow *find(NativeId id);
    bool ours(Window w) const { return windows_.count(w) != 0; }
    Display *display() const { return connection_->display(); }

    // stacking.cpp
    void set_topmost(NativeWindow &w, bool topmost);
    void place_below_band(NativeWindow &w);
    // The first window over `w` that should be under the band, or 0.
    Window band_cover(const NativeWindow &w);
    void raise_band();
    void keep_band_on_top(const NativeWindow &w);
    // Another of our band windows, above `w` in the band, overlaps it.
    bool covered_by_band(const NativeWindow &w) const;
    bool in_place(const NativeWindow &w) const;

    // focus.cpp
    void take_keyboard(NativeWindow &w);
    void leave_keyboard(Window xid);
    void grab_keyboard(Window xid, bool owner_events);

    // screen.cpp
    // A rect of the layer's on the root window, in device pixels.
    Rect on_root(const Rect &layer) const;
    void follow_monitors();

    // events.cpp
    void take_queued_events();
    void translate(const XEvent &event);
    NativeId key_target(Window event_window) const;
    bool pointer_target(const XEvent &event, Point &pos, NativeId &window) const;

    std::unique_ptr<Connection> connection_;
    std::unique_ptr<SignalPipe> signals_;
    ClassClaims claims_;
    GC gc_;
    std::map<Window, NativeWindow> windows_;
    std::vector<Window> band_;  // our top-most windows, lowest first
    Window grab_ = 0;
    // Shown windows that take the keyboard, oldest first, and where the
    // focus was before the first of them.
    std::vector<Window> focus_;
    Window focus_before_ = 0;
    Scaling scaling_;
    // Device pixels, as everything the server says.
    Size root_size_;
    Monitors monitors_;
    Compositing compositing_;
    std::deque<Event> pending_;
    // What the last poll() found readable and has not been read yet.
    bool display_readable_ = false;
    bool signal_readable_ = false;
    unsigned long looked_after_ = 0;  // the request serial after which xcb's queue was last drained
    // A band window that X reported covered in the events just read.
    Window obscured_ = 0;
    static constexpr int kMaxCoverStreak = 4;
    Window last_cover_ = 0;
    int cover_streak_ = 0;
};

}  // namespace plat::x11
