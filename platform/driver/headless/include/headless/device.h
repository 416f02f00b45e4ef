// The virtual handheld: a screen with its stacking of top-level windows (of
// every program on it, and the shell's battery indicator), a clock that only
// moves when told, a battery that a script sets, taps and keys.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "power/timeline.h"

namespace plat::headless {

class HeadlessDriver;

struct DeviceOptions {
    Size screen{240, 320};
    bool indicator = true;  // the shell's own battery indicator is there
    // Device pixels per program pixel, in 120ths, of the layer's own popups,
    // which draw at device resolution (a display's fractional scale, for
    // tests); everything else, and the screenshot, is in program pixels.
    int popup_scale120 = 120;
};

struct ScreenWindow {
    uint64_t id = 0;
    HeadlessDriver *owner = nullptr;  // null: the shell's own window
    std::u16string class_name;
    std::u16string title;
    Rect rect;
    bool visible = false;
    bool topmost = false;
    bool popup = false;          // of the layer's menus and boxes: above the top-most band while top-most
    bool device_pixels = false;  // presented at the device's popup scale
    Surface pixels;              // what was presented last
};

inline constexpr char16_t kIndicatorClass[] = u"EdStatusPower";

class Device {
public:
    explicit Device(const DeviceOptions &options = {});

    Size screen_size() const { return screen_; }
    void set_screen_size(Size size);  // every program hears of it

    int popup_scale120() const { return popup_scale120_; }

    Millis now() const { return now_; }
    void set_now(Millis t) { now_ = t; }

    // The battery every program on the device reads.
    PowerTimeline &battery() { return battery_; }

    // Windows, bottom to top.
    std::vector<const ScreenWindow *> stacking() const;
    const ScreenWindow *window(uint64_t id) const;
    // The first window of that class (and title, unless null), bottom up.
    const ScreenWindow *find(const std::u16string &class_name, const std::u16string *title,
                             const HeadlessDriver *except = nullptr) const;
    bool is_above(uint64_t a, uint64_t b) const;

    // A window of the device's shell (owned by no program), e.g. for a test
    // that needs a window of some class to be there.
    uint64_t add_shell_window(const std::u16string &class_name, const std::u16string &title, const Rect &rect);
    // From now on the display refuses new windows.
    void refuse_windows(bool refuse) { refuse_windows_ = refuse; }

    // What drivers do to the screen. 0 when refused, or when another
    // program has a window of that class (the layer's '#' classes aside).
    uint64_t add_window(HeadlessDriver *owner, const NativeWindowDesc &desc);
    void remove_window(uint64_t id);
    void remove_windows_of(const HeadlessDriver *owner);
    void show_window(uint64_t id, bool visible);
    void move_window(uint64_t id, const Rect &rect);
    void restack_window(uint64_t id, ZPlace place);
    void present(uint64_t id, const Surface &pixels, const Rect &dirty);
    void grab(HeadlessDriver *owner, uint64_t id);
    void release_grab(const HeadlessDriver *owner);

    void attach(HeadlessDriver *program);
    void detach(HeadlessDriver *program);

    // A person's hand: a tap goes to the top-most window under it, or to a
    // window that grabbed the pointer. False when it reached no program.
    bool tap(Point screen);
    bool press_at(Point screen, bool down);
    // A key goes down and up, to the grab's window or the program shown last.
    void press_key(Key key);
    void key_event(Key key, bool down);

    // The screen as a person sees it (the shell's indicator shows the
    // battery as it reads now).
    Surface screenshot();

private:
    ScreenWindow *find_id(uint64_t id);
    size_t position(uint64_t id) const;
    void place(uint64_t id, ZPlace place);
    bool stays_put(size_t at, ZPlace where) const;
    bool topmost_after(size_t at, ZPlace where) const;
    size_t slot_for(size_t at, ZPlace where) const;
    // Pixels of windows under `area` were lost: they must repaint.
    void expose_below(size_t from_position, const Rect &area);
    void expose(const ScreenWindow &w, const Rect &screen_area);
    const ScreenWindow *window_at(Point screen) const;
    Surface indicator_pixels(const ScreenWindow &w);

    Size screen_;
    int popup_scale120_;
    Millis now_ = 0;
    PowerTimeline battery_;
    std::vector<std::unique_ptr<ScreenWindow>> stack_;  // bottom to top
    std::vector<HeadlessDriver *> programs_;
    uint64_t next_id_ = 1;
    HeadlessDriver *grab_owner_ = nullptr;
    uint64_t grab_window_ = 0;
    bool refuse_windows_ = false;
};

// What a program on the device reads: the device's battery.
class BatteryReader final : public PowerSource {
public:
    explicit BatteryReader(Device &device) : device_(device) {}
    bool read(SYSTEM_POWER_STATUS_EX2 &out, Millis now) override { return device_.battery().read(out, now); }

private:
    Device &device_;
};

}  // namespace plat::headless
