// The registry of each program's open menus and boxes, and its font. The
// context has no room for it, so it is kept aside, keyed by the context; a
// context made later at the same address is told apart by its not having
// registered the popup classes yet.

#include <cstdio>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "menu/menu_private.h"

namespace plat {

namespace {

std::mutex registry_mutex;

std::unordered_map<const Context *, std::unique_ptr<Popups>> &registry() {
    static std::unordered_map<const Context *, std::unique_ptr<Popups>> table;
    return table;
}

// Which of the two class names the program took for a class of its own.
const char16_t *taken_name(Context &ctx) {
    const WindowClass *menu = ctx.windows().find_class(kMenuClass);
    const WindowClass *box = ctx.windows().find_class(kBoxClass);
    if (menu && menu->proc != menu_proc) return kMenuClass;
    if (box && box->proc != box_proc) return kBoxClass;
    return nullptr;
}

bool registered(Context &ctx) { return ctx.windows().find_class(kMenuClass) && ctx.windows().find_class(kBoxClass); }

bool register_class(Context &ctx, const char16_t *name, WNDPROC proc) {
    if (ctx.windows().find_class(name)) return true;
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = ctx.module();
    wc.lpszClassName = name;
    return RegisterClassW(&wc) != 0;
}

}  // namespace

Popups *find_popups(Context &ctx) {
    std::lock_guard lock(registry_mutex);
    auto it = registry().find(&ctx);
    if (it == registry().end() || taken_name(ctx) || !registered(ctx)) return nullptr;
    return it->second.get();
}

Popups *popups(Context &ctx) {
    std::lock_guard lock(registry_mutex);
    if (const char16_t *name = taken_name(ctx)) {
        std::fprintf(stderr, "voltrim: menus: the program registered a window class named %s itself, so the "
                             "layer's menus and message boxes cannot open\n",
                     name == kMenuClass ? "#32768" : "#32770");
        return nullptr;
    }
    std::unique_ptr<Popups> &slot = registry()[&ctx];
    if (!slot || !registered(ctx)) {
        slot = std::make_unique<Popups>();
        if (!register_class(ctx, kMenuClass, menu_proc) || !register_class(ctx, kBoxClass, box_proc)) return nullptr;
    }
    return slot.get();
}

}  // namespace plat
