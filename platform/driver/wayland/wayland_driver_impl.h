// The Wayland driver's state and the seam it implements; its parts live in
// wayland_driver.cpp (windows), frames.cpp (pixels), menu_popup.cpp (menus),
// stacking.cpp (their order), connection.cpp (the globals), screen.cpp (the
// usable area), outputs.cpp (outputs and their scale), input.cpp (the seat),
// events.cpp (the wait) and foreign.cpp (other programs' windows).
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "connection.h"
#include "driver/driver.h"
#include "driver/signal_pipe.h"
#include "input_translation.h"
#include "keys.h"
#include "registry/session_registry.h"
#include "shm_buffers.h"

struct wl_callback;
struct wl_keyboard;
struct wl_output;
struct wl_pointer;
struct wl_surface;
struct wl_touch;
struct wp_fractional_scale_v1;
struct wp_viewport;
struct xdg_popup;
struct xdg_surface;
struct zwlr_layer_surface_v1;

namespace plat::wayland {

struct NativeWindow {
    NativeId id = 0;
    Rect rect;  // the program's screen: the usable area's coordinates
    bool visible = false;
    bool topmost = false;
    bool takes_focus = false;
    bool device_pixels = false;
    int made_at120 = 120;  // the scale of pixels that come at device resolution
    bool popup = false;    // a menu or box of the layer: above the rest of the band
    std::u16string class_name;
    std::u16string title;
    // Mapped while shown (and not hidden by another program): a layer
    // surface, or for a menu an xdg_popup of the window it was opened from.
    wl_surface *surface = nullptr;
    zwlr_layer_surface_v1 *layer = nullptr;
    xdg_surface *shell = nullptr;
    xdg_popup *menu = nullptr;
    NativeId parent = 0;  // the window a menu is a popup of
    bool configured = false;
    bool on_overlay = false;
    uint64_t mapped_at = 0;  // the order in which the surfaces were made
    // The pixels last presented, to draw again into a free buffer.
    std::vector<Pixel> pixels;
    Size pixels_size;
    // What changed since the last commit (program pixels), to be drawn once
    // the compositor asks for the next frame and a buffer is free.
    Rect dirty;
    wl_callback *frame = nullptr;  // the one frame in flight
    // Where the compositor offers fractional scale: the scale it prefers
    // for the surface, in 120ths (0 until it says), and the viewport that
    // gives the surface its size in program pixels.
    wp_fractional_scale_v1 *fraction = nullptr;
    wp_viewport *viewport = nullptr;
    uint32_t scale120 = 0;
    ShmBuffers buffers;
    std::unique_ptr<RegisteredWindow> entry;  // in the session's registry
};

// A layer surface anchored to every edge of the output with no exclusive
// zone, never given a buffer: it is never mapped, so the compositor draws
// nothing of it, but every configure it gets says the usable area, the
// program's screen.
struct UsableArea {
    wl_surface *surface = nullptr;
    zwlr_layer_surface_v1 *layer = nullptr;
    Size size;
    bool configured = false;
};

class WaylandDriver final : public Driver {
public:
    // `output` null: the compositor chooses.
    // `output_name`: the output asked for, taken again when it comes back.
    WaylandDriver(std::unique_ptr<Connection> connection, std::unique_ptr<SignalPipe> signals, int scale,
                  wl_output *output, std::string output_name);
    ~WaylandDriver() override;
    // Waits for the usable area; false, with `error` set, when none comes.
    [[nodiscard]] bool start(std::string &error);

    Size screen_size() override { return area_.size; }
    Rect monitor_at(Point) override { return Rect::of({0, 0}, area_.size); }

    NativeId create_window(const NativeWindowDesc &desc) override;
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
    int scale() const override { return scale_; }
    int scale120() const override;

    // Listeners' entry points, in the parts named above.
    void listen_to_seat();
    void seat_capabilities(uint32_t capabilities);
    void keyboard_keymap(int fd, uint32_t size);
    void keyboard_enter(wl_surface *surface);
    void keyboard_leave();
    void keyboard_key(uint32_t key, bool pressed);
    void keyboard_modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);
    void pointer_enter(wl_surface *surface, Fixed x, Fixed y);
    void pointer_leave();
    void pointer_motion(Fixed x, Fixed y);
    void pointer_button(uint32_t serial, uint32_t button, bool pressed);
    void touch_down(uint32_t serial, wl_surface *surface, int32_t id, Fixed x, Fixed y);
    void touch_up(int32_t id);
    void touch_motion(int32_t id, Fixed x, Fixed y);
    void touch_cancel();
    void layer_configured(NativeWindow &w, uint32_t serial);
    void layer_closed(NativeWindow &w);
    void area_configured(uint32_t serial, Size size);
    void area_closed();
    void menu_configured(NativeWindow &w, uint32_t serial);
    void menu_placed(NativeWindow &w, Point at);
    void menu_dismissed(NativeWindow &w);
    void frame_done(NativeWindow &w);
    void preferred_scale(NativeWindow &w, uint32_t scale120);
    void surface_entered(wl_output *output);
    void output_removed(wl_output *output);
    void output_ready(const Connection::Output &output);
    void registry_settled();  // foreign.cpp

private:
    NativeWindow *find(NativeId id);
    // The window of ours on that surface (0 for none), and where its
    // origin lies on the surface: while a menu grabs the pointer, a tap on
    // another window of ours is the menu's, outside it.
    NativeId window_on(wl_surface *surface, Point &origin) const;
    void pressed_on(wl_surface *surface, uint32_t serial);
    void push(const std::optional<Event> &e) {
        if (e) pending_.push_back(*e);
    }

    // wayland_driver.cpp
    bool on_screen(const NativeWindow &w) const;
    void map(NativeWindow &w);
    void unmap(NativeWindow &w);
    void place(NativeWindow &w);
    void follow_visibility(NativeWindow &w);
    void map_shown();

    // frames.cpp
    void draw(NativeWindow &w);
    void follow_fraction(NativeWindow &w);
    void drop_fraction(NativeWindow &w);
    void draw_waiting();

    // menu_popup.cpp
    bool map_as_menu(NativeWindow &w);
    void unmap_menu(NativeWindow &w);

    // stacking.cpp
    void place_in_stack(NativeId id, ZPlace where);
    void keep_order();
    void expose_under(const NativeWindow &w, const Rect &area);

    // screen.cpp
    bool make_area(std::string &error);
    void make_area_surface();

    // outputs.cpp
    void follow_outputs(wl_surface *surface);
    void move_to_output(wl_output *output);
    void set_scale(int scale);

    // foreign.cpp
    void follow_registry();

    // events.cpp
    [[noreturn]] void lost();
    void dispatch_pending();
    // One poll of the socket, the signal pipe and the registry's sockets;
    // false when the wait ends without one (it failed, or the last one
    // slept and nothing happened since).
    bool look(Millis deadline, Millis left);

    std::unique_ptr<Connection> connection_;
    std::unique_ptr<SignalPipe> signals_;
    wl_output *output_;
    std::string output_name_;
    bool auto_scale_;
    wl_output *shown_on_ = nullptr;  // the output the program's windows last entered
    SessionRegistry registry_;
    int scale_ = 1;
    // The fractional scale the compositor last preferred for a window of
    // ours (0 before it says, or where it says none): the layer's popups
    // are made at it.
    uint32_t preferred120_ = 0;
    std::map<NativeId, std::unique_ptr<NativeWindow>> windows_;
    NativeId next_id_ = 1;
    std::vector<NativeId> stack_;  // bottom to top, as the program wants them
    uint64_t next_map_ = 1;
    UsableArea area_;
    NativeId grab_ = 0;
    // The last press of the pointer or a finger on a window of ours: what
    // a menu opened by it is a popup of, and the serial its grab needs.
    NativeId pressed_window_ = 0;
    uint32_t press_serial_ = 0;
    bool press_known_ = false;

    wl_pointer *pointer_ = nullptr;
    wl_keyboard *keyboard_ = nullptr;
    wl_touch *touch_ = nullptr;
    Keys keys_;
    InputTranslation input_;
    NativeId key_window_ = 0;
    // Origins of the surfaces the pointer and the touch are on.
    Point pointer_origin_, touch_origin_;
    wl_surface *pointer_surface_ = nullptr;

    std::deque<Event> pending_;
    // The wait's poll set and the registered windows it watches, kept so
    // that a tick allocates nothing.
    std::vector<pollfd> fds_;
    std::vector<RegisteredWindow *> registered_;
    bool signal_readable_ = false;
    // The compositor's answer to the last change other programs asked.
    struct CallbackDone {
        void operator()(wl_callback *callback) const;
    };
    std::unique_ptr<wl_callback, CallbackDone> registry_sync_;
    // The last poll slept to its deadline and heard nothing, and nothing
    // was sent or heard since: a wait that would not sleep need not look.
    bool slept_ = false;
};

// The driver a window's listeners speak to: its surface's user data.
WaylandDriver &driver_of(const NativeWindow &w);

}  // namespace plat::wayland
