// Watches the program run and writes what happened to the log: ticks and
// paints of the gauge, what the gauge shows, windows appearing, moving and
// going, menus and boxes. It looks at every hook of the layer and after
// every step of the scenario; changes seen in between are stamped with the
// virtual time they were seen at.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "core/context.h"
#include "core/observer.h"
#include "event_log.h"
#include "gauge_view.h"
#include "headless/device.h"

namespace sim {

class Watcher final : public plat::Observer {
public:
    Watcher(plat::headless::Device &device, EventLog &log, const GaugeReader &reader)
        : device_(device), log_(log), reader_(reader) {}

    // Brings the log up to date. `context` is the program's layer state
    // while it runs, null once it has ended.
    void sync(plat::Context *context);

    // From now on nothing more is written: the scenario is over, and what
    // tearing the program down does is no part of it.
    void mute() { muted_ = true; }

    // What the gauge showed when last looked at.
    const GaugeLook &look() const { return look_; }
    // Ticks and paints of the gauge so far (the paint the program does
    // itself before its loop, through UpdateWindow, is not counted).
    int64_t ticks() const { return ticks_; }
    int64_t paints() const { return paints_; }
    // Called at every tick, before the program handles it.
    void on_tick(std::function<void(Millis)> f) { tick_listeners_.push_back(std::move(f)); }

    void dispatching(const MSG &msg) override;
    void window_visibility(HWND window, bool visible) override;
    void window_moved(HWND window) override;
    void menu_opened(const std::vector<std::u16string> &items) override;
    void menu_closed(int chosen) override;
    void box_opened(const std::u16string &caption, const std::u16string &text) override;
    void box_closed(const std::u16string &caption) override;

private:
    struct Seen {
        uint64_t id = 0;
        bool visible = false;
        plat::Rect rect;
        std::string name;  // class, and title when there is one
    };
    bool is_gauge(HWND window, plat::Context &context);
    void sync_gauge(plat::Context &context);
    void sync_windows();
    void say(std::string_view event, const std::string &human, const JsonFields &fields = {});

    plat::headless::Device &device_;
    EventLog &log_;
    const GaugeReader &reader_;
    bool muted_ = false;
    HWND gauge_ = nullptr;
    GaugeLook look_;
    std::vector<plat::Pixel> last_pixels_;  // of the gauge when last read
    bool looked_ = false;
    int64_t ticks_ = 0, paints_ = 0;
    bool paint_pending_ = false;
    Millis paint_time_ = 0;
    std::vector<Seen> windows_;  // by id
    std::vector<std::string> menu_items_;
    std::map<int, std::string> item_names_;  // of the open menu, by identifier
    std::vector<std::function<void(Millis)>> tick_listeners_;
};

}  // namespace sim
