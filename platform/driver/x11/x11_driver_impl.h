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
#include "driver/signal_pipe.h"
#include "monitors.h"
#include "scaling.h"
#include "work_area.h"

namespace plat::x11 {

// The screen's own size and the window manager's word on the panels; other
// windows' configures only while they may cover the band unseen.
constexpr long kRootEvents = StructureNotifyMask | PropertyChangeMask;

struct NativeWindow {
    Window xid = 0;
    Rect rect;  // root coordinates
    bool visible = false;
    bool topmost = false;
    bool takes_focus = false;
    bool popup = false;       // the layer's menus and boxes: above the rest of the band
    bool unobscured = false;  // as the server last said (VisibilityNotify)
    // Covered only by windows that share the band (left alone), so X says
    // nothing of a further cover until it is seen whole again.
    bool shared_cover = false;
    // Something may have been stacked over it since it was last raised.
    bool restacked = true;
    // Mapped or resized, with the server's exposes of it still to come: the
    // layer paints such a window whole already.
    bool exposing = false;
    std::u16string class_name;
    bool device_pixels = false;  // presented as they come, not enlarged
    // Described once for the surface size last presented; `data` is set
    // before each put, to the surface itself or to `converted`.
    XImage image{};
    std::vector<uint32_t> converted;
};

class X11Driver final : public Driver {
public:
    X11Driver(std::unique_ptr<Connection> connection, std::unique_ptr<SignalPipe> signals, int scale,
              bool whole_monitor);
    ~X11Driver() override;

    Size screen_size() override { return scaling_.to_program(Size{area_.width(), area_.height()}); }
    Rect monitor_at(Point at) override;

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

    // Requests sent on the driver's connection so far, as the server numbers
    // them; every round trip is one, so tests count them by it. The no-op
    // that brings Xlib's count up to what went through xcb is left out.
    unsigned long requests_sent() {
        XNoOp(display());
        return NextRequest(display()) - 1 - ++counting_noops_;
    }

private:
    NativeWindow *find(NativeId id);
    bool ours(Window w) const { return windows_.count(w) != 0; }
    Display *display() const { return connection_->display(); }

    // stacking.cpp
    void set_topmost(NativeWindow &w, bool topmost);
    void place_below_band(NativeWindow &w);
    // The first window over `w` that should be under the band, or 0.
    // `shared` says whether windows that share the band cover it.
    Window band_cover(const NativeWindow &w, bool &shared);
    void raise_band();
    // Whether `w` was raised; false when nothing covers it that should not.
    bool keep_band_on_top(NativeWindow &w);
    // An event on the root's children (followed only while the server's
    // word on visibility is not enough) that may have put a window over
    // the band.
    bool restacks_band(const XEvent &event) const;
    void after_restacks();
    // Follows the root's children while a compositing manager runs or a
    // band window is covered by one that shares the band: only then can a
    // cover come that VisibilityNotify does not tell of.
    void follow_restacks();
    // Another of our band windows, above `w` in the band, overlaps it.
    bool covered_by_band(const NativeWindow &w) const;
    bool in_place(const NativeWindow &w) const;

    // focus.cpp
    void take_keyboard(NativeWindow &w);
    void leave_keyboard(Window xid);
    void grab_keyboard(Window xid, bool owner_events);
    void give_focus_back();

    // screen.cpp
    // A rect of the layer's on the root window, in device pixels.
    Rect on_root(const Rect &layer) const;
    // The monitors (when RandR said so) and the panels read again; the
    // program's windows keep their distance to the nearer edges of the
    // work area, and the layer hears where they went.
    void follow_screen();

    // events.cpp
    void take_queued_events();
    void translate(const XEvent &event);
    void follow(const XEvent &event);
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
    int revert_before_ = 0;
    // The last of them went and the program has not waited since: a popup
    // shown now (the box of a menu's item) follows on from them.
    bool focus_carried_ = false;
    Scaling scaling_;
    // Device pixels, as everything the server says.
    Size root_size_;
    Monitors monitors_;
    WorkArea work_area_;
    Rect area_;  // the primary monitor's work area, root coordinates: the screen the program sees
    bool area_stale_ = false;
    bool monitors_stale_ = false;  // RandR said they changed
    bool following_restacks_ = false;
    bool restacked_ = false;  // in the events just read
    Compositing compositing_;
    std::deque<Event> pending_;
    // What the last poll() found readable and has not been read yet.
    bool display_readable_ = false;
    bool signal_readable_ = false;
    unsigned long looked_after_ = 0;    // the request serial after which xcb's queue was last drained
    unsigned long counting_noops_ = 0;  // the no-ops requests_sent() sent, left out of its count
    // A band window that X reported covered in the events just read.
    Window obscured_ = 0;
    static constexpr int kMaxCoverStreak = 4;
    Window last_cover_ = 0;
    int cover_streak_ = 0;
};

}  // namespace plat::x11
