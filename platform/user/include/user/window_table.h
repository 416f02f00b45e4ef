// Window handles and classes of one program.
#pragma once

#include <memory>
#include <vector>

#include "core/handle_table.h"
#include "user/window.h"

namespace plat {

class WindowTable {
public:
    ATOM add_class(const WindowClass &cls);  // 0 when the name is taken
    const WindowClass *find_class(std::u16string_view name) const;
    bool remove_class(std::u16string_view name);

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

private:
    HandleTable<Window, HWND, HandleSpace::Window> windows_;
    HandleTable<ForeignWindow, HWND, HandleSpace::ForeignWindow> foreign_;
    std::vector<std::unique_ptr<WindowClass>> classes_;
};

}  // namespace plat
