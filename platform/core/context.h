// The one object that owns all of the layer's state for one program: its
// windows, queue, timers, drawing objects and menus. The API functions act
// on the context bound to the calling thread, so a test can make a fresh one.
#pragma once

#include <memory>
#include <span>

#include "core/observer.h"
#include "driver/driver.h"
#include "gdi/objects.h"
#include "menu/menu_table.h"
#include "power/power_source.h"
#include "res/resources.h"
#include "user/queue.h"
#include "user/timers.h"
#include "user/window_table.h"

namespace plat {

struct Popups;  // the menus and message boxes a program has open

class Context {
public:
    explicit Context(Driver &driver);
    ~Context();
    Context(const Context &) = delete;
    Context &operator=(const Context &) = delete;

    // The context bound to this thread; ends the process with a message
    // when there is none, since every API call needs one.
    static Context &current();
    static Context *current_or_null();

    Driver &driver() { return driver_; }
    WindowTable &windows() { return windows_; }
    MessageQueue &queue() { return queue_; }
    Timers &timers() { return timers_; }
    GdiTable &gdi() { return gdi_; }
    MenuTable &menus() { return menus_; }

    PowerSource *power() { return power_.get(); }
    void set_power(std::unique_ptr<PowerSource> source) { power_ = std::move(source); }

    std::span<const EmbeddedResource> resources() const { return resources_; }
    void set_resources(std::span<const EmbeddedResource> table) { resources_ = table; }

    // The module handle the program receives in WinMain.
    HINSTANCE module() const { return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x10000)); }

    // Made when the first menu or box opens.
    std::unique_ptr<Popups> &popups() { return popups_; }

    Observer &observer() { return observer_ ? *observer_ : null_observer_; }
    void set_observer(Observer *observer) { observer_ = observer; }

private:
    friend class ContextScope;
    Driver &driver_;
    WindowTable windows_;
    MessageQueue queue_;
    Timers timers_;
    GdiTable gdi_;
    MenuTable menus_;
    std::unique_ptr<PowerSource> power_;
    std::span<const EmbeddedResource> resources_;
    std::unique_ptr<Popups> popups_;
    Observer null_observer_;
    Observer *observer_ = nullptr;
};

// Binds a context to the calling thread for the scope's life.
class ContextScope {
public:
    explicit ContextScope(Context &context);
    ~ContextScope();
    ContextScope(const ContextScope &) = delete;
    ContextScope &operator=(const ContextScope &) = delete;

private:
    Context *previous_;
};

}  // namespace plat
