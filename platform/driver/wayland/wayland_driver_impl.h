// The Wayland driver's state and the seam it implements; its parts live in
// wayland_driver.cpp (windows, pixels), connection.cpp (the globals),
// screen.cpp (the usable area and the taps outside a menu), input.cpp (the
// seat), events.cpp (the wait) and foreign.cpp (other programs' windows).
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
struct wp_viewport;
struct zwlr_layer_surface_v1;

namespace plat::wayland {

struct NativeWindow {
    NativeId id = 0;
    Rect rect;  // the program's screen: the usable area's coordinates
    bool visible = false;
    bool topmost = false;
    bool takes_focus = false;
    bool device_pixels = false;
    bool popup = false;  // a menu or box of the layer: above the rest of the band
    std::u16string class_name;
    std::u16string title;
    // Mapped while shown (and not hidden by another program).
    wl_surface *surface = nullptr;
    zwlr_layer_surface_v1 *layer = nullptr;
    bool configured = false;
    bool on_overlay = false;
    uint64_t mapped_at = 0;  // the order in which the surfaces were made
    // The pixels last presented, to draw again into a free buffer.
    std::vector<Pixel> pixels;
    Size pixels_size;
    bool drawn_pending = false;  // a frame waits for a buffer to come free
    ShmBuffers buffers;
    std::unique_ptr<RegisteredWindow> entry;  // in the session's registry
};

// The transparent surface over the usable area: its configured size is the
// program's screen; while a menu grabs the pointer it takes the taps that
// miss every window of ours.
struct Catcher {
    wl_surface *surface = nullptr;
    zwlr_layer_surface_v1 *layer = nullptr;
    wp_viewport *viewport = nullptr;
    ShmBuffers buffer;
    Size size;
    bool configured = false;
};

class WaylandDriver final : public Driver {
public:
    // `output` null: the compositor chooses.
    WaylandDriver(std::unique_ptr<Connection> connection, std::unique_ptr<SignalPipe> signals, int scale,
                  wl_output *output);
    ~WaylandDriver() override;
    // Waits for the usable area; false, with `error` set, when none comes.
    [[nodiscard]] bool start(std::string &error);

    Size screen_size() override { return catcher_.size; }
    Rect monitor_at(Point) override { return Rect::of({0, 0}, catcher_.size); }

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

    // Listeners' entry points (input.cpp, screen.cpp, wayland_driver.cpp).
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
    void pointer_button(uint32_t button, bool pressed);
    void touch_down(wl_surface *surface, int32_t id, Fixed x, Fixed y);
    void touch_up(int32_t id);
    void touch_motion(int32_t id, Fixed x, Fixed y);
    void touch_cancel();
    void layer_configured(NativeWindow &w, uint32_t serial);
    void layer_closed(NativeWindow &w);
    void catcher_configured(uint32_t serial, Size size);
    void registry_settled();  // foreign.cpp

private:
    NativeWindow *find(NativeId id);
    // The window of ours on that surface (0 for none), and where its
    // origin lies on the surface: a tap on the catcher belongs to the menu.
    NativeId window_on(wl_surface *surface, Point &origin) const;
    void push(const std::optional<Event> &e) {
        if (e) pending_.push_back(*e);
    }

    // wayland_driver.cpp
    bool on_screen(const NativeWindow &w) const;
    void map(NativeWindow &w);
    void unmap(NativeWindow &w);
    void place(NativeWindow &w);
    void draw(NativeWindow &w);
    void follow_visibility(NativeWindow &w);

    // stacking.cpp
    void place_in_stack(NativeId id, ZPlace where);
    void keep_order();
    void expose_under(const NativeWindow &w, const Rect &area);

    // screen.cpp
    bool make_catcher(std::string &error);
    void set_catching(bool on);

    // foreign.cpp
    void follow_registry();

    // events.cpp
    [[noreturn]] void lost();
    void dispatch_pending();

    std::unique_ptr<Connection> connection_;
    std::unique_ptr<SignalPipe> signals_;
    wl_output *output_;
    SessionRegistry registry_;
    int scale_ = 1;
    std::map<NativeId, std::unique_ptr<NativeWindow>> windows_;
    NativeId next_id_ = 1;
    std::vector<NativeId> stack_;  // bottom to top, as the program wants them
    uint64_t next_map_ = 1;
    Catcher catcher_;
    NativeId grab_ = 0;

    wl_pointer *pointer_ = nullptr;
    wl_keyboard *keyboard_ = nullptr;
    wl_touch *touch_ = nullptr;
    Keys keys_;
    InputTranslation input_;
    NativeId key_window_ = 0;
    // Origins of the surfaces the pointer and the touch are on.
    Point pointer_origin_, touch_origin_;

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
};

}  // namespace plat::wayland
