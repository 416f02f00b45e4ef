// Making and ending a program's context. It lives above every part, so the
// core knows the parts only by name and none of them depends on another
// through the context.
#include "core/context.h"

#include "driver/driver.h"
#include "gdi/objects.h"
#include "menu/menu_table.h"
#include "power/power_source.h"
#include "user/queue.h"
#include "user/timers.h"
#include "user/window_table.h"

namespace plat {

Context::Context(Driver &driver)
    : driver_(driver),
      windows_(std::make_unique<WindowTable>()),
      queue_(std::make_unique<MessageQueue>()),
      timers_(std::make_unique<Timers>()),
      gdi_(std::make_unique<GdiTable>()),
      menus_(std::make_unique<MenuTable>()) {}

// The program's end takes its windows with it, as a process's end does.
Context::~Context() {
    windows_->each([&](Window &w) { driver_.destroy_window(w.native); });
}

void Context::set_power(std::unique_ptr<PowerSource> source) { power_ = std::move(source); }

}  // namespace plat
