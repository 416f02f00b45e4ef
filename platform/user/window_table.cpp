/*
 * Keeps the registered window classes, the program's own windows and the handles given to other
 * programs' windows. A class is looked up by name or atom, and its address is what each window
 * then keeps in `cls`. Events reach a window through its driver id, calls through its handle.
 */
#include "user/window_table.h"

#include "crt/wstr.h"

namespace plat {

ATOM WindowTable::add_class(const WindowClass &cls) {
    if (cls.name.empty() || find_class(cls.name)) return 0;
    auto copy = std::make_unique<WindowClass>(cls);
    // The atom follows the slot count, so the third class gets 0xC002. Removal empties a slot
    // without erasing it, which keeps later atoms from repeating one in use.
    copy->atom = static_cast<ATOM>(0xC000 + classes_.size());
    classes_.push_back(std::move(copy));
    return classes_.back()->atom;
}

// Class names, like window classes on the device, ignore ASCII case.
const WindowClass *WindowTable::find_class(std::u16string_view name) const {
    for (const auto &c : classes_)
        if (c && same_ignoring_case(c->name, name)) return c.get();
    return nullptr;
}

const WindowClass *WindowTable::find_class_arg(const char16_t *name_or_atom) const {
    if (!name_or_atom) return nullptr;
    if (!is_atom_arg(name_or_atom)) return find_class(name_or_atom);
    const auto atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name_or_atom));
    for (const auto &c : classes_)
        if (c && c->atom == atom) return c.get();
    return nullptr;
}

bool WindowTable::remove_class(const WindowClass *cls) {
    for (auto &c : classes_)
        if (c && c.get() == cls) {
            bool used = false;
            // Windows point straight at the class record, so freeing one still in use would leave
            // `cls` dangling.
            windows_.each([&](HWND, const Window &w) { used = used || w.cls == c.get(); });
            if (used) return false;
            c.reset();
            return true;
        }
    return false;
}

Window *WindowTable::add() {
    const HWND handle = windows_.add(Window{});
    Window *w = windows_.find(handle);
    if (w) w->handle = handle;
    return w;
}

void WindowTable::remove(HWND handle) { windows_.remove(handle); }

Window *WindowTable::find(HWND handle) { return windows_.find(handle); }

Window *WindowTable::find_native(NativeId id) {
    Window *found = nullptr;
    windows_.each([&](HWND, Window &w) {
        // The walk cannot stop early; `found` makes the first match stick.
        if (!found && w.native == id) found = &w;
    });
    return found;
}

HWND WindowTable::foreign_handle(ForeignId id) {
    HWND known = nullptr;
    foreign_.each([&](HWND h, const ForeignWindow &w) {
        if (w.id == id) known = h;
    });
    // Asking again for the same id gives the same handle, so callers can compare handles.
    if (known) return known;
    return foreign_.add(ForeignWindow{id});
}

const ForeignWindow *WindowTable::find_foreign(HWND handle) const { return foreign_.find(handle); }

}  // namespace plat
