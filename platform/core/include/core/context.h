// The one object that owns all of the layer's state for one program: its
// windows, queue, timers, drawing objects and menus. The API functions act
// on the context bound to the calling thread, so a test can make a fresh one.
#pragma once

#include <memory>
#include <span>

#include <windows.h>

#include "core/observer.h"

namespace plat {

// Each part keeps its own state; the context only holds it, so this header
// names the parts without including them.
class Driver;
class WindowTable;
class MessageQueue;
class Timers;
class GdiTable;
class MenuTable;
class PowerSource;
struct EmbeddedResource;
struct Popups;  // the menus and message boxes a program has open
// Defined by the menus, the one part that knows what a popup holds.
struct PopupsDeleter {
    void operator()(Popups *popups) const;
};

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
    WindowTable &windows() { return *windows_; }
    MessageQueue &queue() { return *queue_; }
    Timers &timers() { return *timers_; }
    GdiTable &gdi() { return *gdi_; }
    MenuTable &menus() { return *menus_; }

    PowerSource *power() { return power_.get(); }
    void set_power(std::unique_ptr<PowerSource> source);

    std::span<const EmbeddedResource> resources() const { return resources_; }
    void set_resources(std::span<const EmbeddedResource> table) { resources_ = table; }

    // The module handle the program receives in WinMain.
    HINSTANCE module() const { return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x10000)); }

    // Made when the first menu or box opens.
    std::unique_ptr<Popups, PopupsDeleter> &popups() { return popups_; }

    Observer &observer() { return observer_ ? *observer_ : null_observer_; }
    void set_observer(Observer *observer) { observer_ = observer; }

private:
    friend class ContextScope;
    Driver &driver_;
    std::unique_ptr<WindowTable> windows_;
    std::unique_ptr<MessageQueue> queue_;
    std::unique_ptr<Timers> timers_;
    std::unique_ptr<GdiTable> gdi_;
    std::unique_ptr<MenuTable> menus_;
    std::unique_ptr<PowerSource> power_;
    std::span<const EmbeddedResource> resources_;
    std::unique_ptr<Popups, PopupsDeleter> popups_;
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
