// The seam between the window system and a display system. The core keeps
// every window's pixels and all window logic; a driver only places native
// top-level windows, shows their pixels, finds windows of other programs,
// keeps time and reports what happened.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/clock.h"
#include "core/geometry.h"
#include "core/surface.h"

namespace plat {

using NativeId = uint64_t;   // a window of ours, as the driver knows it
using ForeignId = uint64_t;  // a top-level window of another program

// The largest scale() a driver takes: more than any screen needs.
constexpr int kMaxScale = 16;
// Asked of a driver that can tell, a scale that suits its display.
constexpr int kAutoScale = 0;

// Where a window goes in the stacking order. Top-most windows form a band
// above all others.
enum class ZPlace { Top, Bottom, TopMost, NoTopMost };

struct NativeWindowDesc {
    std::u16string class_name;
    std::u16string title;
    Rect rect;  // screen coordinates, outer edge
    bool topmost = false;
    bool takes_focus = false;  // keys go to it once shown (a box, not the gauge)
    // Its pixels come at the driver's scale120() already (the layer's own
    // popups, whose text is drawn sharp); others are enlarged as presented.
    bool device_pixels = false;
    // A menu or box of the layer: while top-most it stays above every other
    // top-most window, so their once-a-second raise uncovers nothing of it.
    bool popup = false;
};

enum class Key { None, Enter, Escape, Up, Down, Space };

struct Event {
    enum class Kind {
        ButtonDown,     // window, pos
        ButtonUp,       // window, pos
        Motion,         // window, pos
        KeyDown,        // window (may be 0: the focus is nowhere), key
        KeyUp,          // as KeyDown
        Expose,         // window, area: pixels lost, repaint with erase
        ScreenChanged,  // size
        // window, pos: the display moved it (kept in its corner of a work
        // area that changed), so the layer's idea of its place follows
        Moved,
        Close,  // window, or 0 for every window of the program
    };
    Kind kind = Kind::Close;
    NativeId window = 0;
    Point pos;  // window coordinates (outer edge origin)
    Key key = Key::None;
    Rect area;
    Size size;
    // Expose: the pixels are only to be shown again. A display server
    // exposes a window it has just mapped or resized, which the layer
    // paints in any case; a second paint would be one the program never
    // gets on the device.
    bool redraw_only = false;
};

class Driver {
public:
    virtual ~Driver() = default;

    // The primary monitor's usable size (less its panels): the screen the
    // program sees, whose origin is the origin of every rect the seam passes.
    virtual Size screen_size() = 0;
    // The monitor that holds `at`, else the one nearest to it, in the same
    // coordinates; the primary one is Rect::of({0, 0}, screen_size()).
    virtual Rect monitor_at(Point at) = 0;

    // 0 when the display refuses the window.
    [[nodiscard]] virtual NativeId create_window(const NativeWindowDesc &desc) = 0;
    virtual void destroy_window(NativeId id) = 0;
    virtual void show_window(NativeId id, bool visible) = 0;
    virtual void move_window(NativeId id, const Rect &rect) = 0;
    virtual void restack_window(NativeId id, ZPlace place) = 0;
    // The window's whole outer surface; `dirty` says which part changed.
    virtual void present(NativeId id, const Surface &pixels, const Rect &dirty) = 0;
    // A modal menu wants every tap, also those outside its window.
    virtual void grab_pointer(NativeId id) { (void)id; }
    virtual void release_pointer() {}

    // Top-level windows of other programs on the same display. A null
    // title matches any title.
    virtual std::optional<ForeignId> find_foreign(const std::u16string &class_name, const std::u16string *title) = 0;
    virtual void show_foreign(ForeignId id, bool visible) = 0;
    virtual void restack_foreign(ForeignId id, ZPlace place) = 0;
    virtual bool foreign_exists(ForeignId id) = 0;

    virtual Millis now() = 0;
    // The time a timer set now counts from. A clock of whole milliseconds
    // of real time is up to one behind: counting from the end of the
    // millisecond under way keeps a timer from firing early.
    virtual Millis timer_base() { return now(); }
    // Waits until an event comes or the clock reaches `deadline`; returns
    // false on the deadline. A deadline at or before now does not wait: it
    // returns what has already come in.
    virtual bool wait_event(Millis deadline, Event &out) = 0;

    // Device pixels per program pixel, on each axis. Every coordinate and
    // size on this seam is in program pixels; the driver draws each as a
    // scale() x scale() block.
    virtual int scale() const { return 1; }
    // The same in 120ths: where the display draws at a fractional scale
    // (Wayland's, such as 1.5), the device pixels of a window are its size
    // times that, rounded, and pixels that come at device resolution are
    // made at it.
    virtual int scale120() const { return scale() * 120; }
};

}  // namespace plat
