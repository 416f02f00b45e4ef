// Window handles and classes of one program.
#pragma once

#include <memory>
#include <vector>

#include "user/window.h"

namespace plat {

class WindowTable {
public:
    ATOM add_class(const WindowClass &cls);  // 0 when the name is taken
    const WindowClass *find_class(std::u16string_view name) const;
    bool remove_class(std::u16string_view name);

    Window &add();
    void remove(HWND handle);
    Window *find(HWND handle);
    Window *find_native(NativeId id);
    Window *find_foreign(ForeignId id);

    // A snapshot, so callers may create and destroy windows as they go.
    std::vector<HWND> handles() const;
    // A walk that allocates nothing; `f` must not create or destroy windows.
    template <typename F>
    void each(F &&f) {
        for (auto &slot : slots_)
            if (slot.window) f(*slot.window);
    }

    uint64_t show_counter = 0;

private:
    struct Slot {
        std::unique_ptr<Window> window;
        uint32_t generation = 0;
    };
    std::vector<Slot> slots_;
    std::vector<std::unique_ptr<WindowClass>> classes_;
};

}  // namespace plat
