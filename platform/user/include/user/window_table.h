// Window handles and classes of one program.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/handle_table.h"
#include "user/window.h"

namespace plat {

// Whether an API string argument is really a 16-bit atom or identifier.
inline bool is_atom_arg(const void *p) { return reinterpret_cast<std::uintptr_t>(p) >> 16 == 0; }

class WindowTable {
public:
    ATOM add_class(const WindowClass &cls);  // 0 when the name is taken
    const WindowClass *find_class(std::u16string_view name) const;
    // A class named as the API takes it: a name, or an atom in the low word
    // of the pointer (MAKEINTATOM); null for either when there is none.
    const WindowClass *find_class_arg(const char16_t *name_or_atom) const;
    bool remove_class(const WindowClass *cls);

    // Our own windows. A new one is null when the table is full.
    Window *add();
    void remove(HWND handle);
    Window *find(HWND handle);
    Window *find_native(NativeId id);

    // Other programs' windows, each with one handle from when it is first
    // found on; null when the table is full.
    HWND foreign_handle(ForeignId id);
    const ForeignWindow *find_foreign(HWND handle) const;

    // A snapshot of ours, so callers may create and destroy windows as they go.
    std::vector<HWND> handles() const { return windows_.handles(); }
    // A walk over ours that allocates nothing; `f` must not create or destroy windows.
    template <typename F>
    void each(F &&f) {
        windows_.each([&](HWND, Window &w) { f(w); });
    }

    uint64_t show_counter = 0;
    uint64_t create_counter = 0;
    uint64_t activation_counter = 0;
    HWND active = nullptr;  // the program's active window, if any
    HWND focus = nullptr;   // the active one, unless disabled since
    // What GetDC(NULL) draws on: the screen as the program's windows make
    // it up, composed afresh whenever a context on it is used.
    Surface screen;

private:
    HandleTable<Window, HWND, HandleSpace::Window> windows_;
    HandleTable<ForeignWindow, HWND, HandleSpace::ForeignWindow> foreign_;
    std::vector<std::unique_ptr<WindowClass>> classes_;
};

}  // namespace plat
