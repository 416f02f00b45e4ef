#include "user/window_table.h"

#include "crt/wstr.h"

namespace plat {

namespace {
constexpr uintptr_t kIndexBits = 16;

HWND make_handle(size_t index, uint32_t generation) {
    // Shifted so that no handle collides with the HWND_* placement values.
    const uintptr_t v = ((static_cast<uintptr_t>(generation) << kIndexBits) | (index + 1)) << 4;
    return reinterpret_cast<HWND>(v);
}

bool split_handle(HWND h, size_t &index, uint32_t &generation) {
    const uintptr_t v = reinterpret_cast<uintptr_t>(h);
    if (v == 0 || (v & 0xF) != 0) return false;
    const uintptr_t w = v >> 4;
    const uintptr_t i = w & ((uintptr_t{1} << kIndexBits) - 1);
    if (i == 0) return false;
    index = i - 1;
    generation = static_cast<uint32_t>(w >> kIndexBits);
    return true;
}

}  // namespace

ATOM WindowTable::add_class(const WindowClass &cls) {
    if (cls.name.empty() || find_class(cls.name)) return 0;
    auto copy = std::make_unique<WindowClass>(cls);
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

bool WindowTable::remove_class(std::u16string_view name) {
    for (auto &c : classes_)
        if (c && same_ignoring_case(c->name, name)) {
            for (const Slot &slot : slots_)
                if (slot.window && slot.window->cls == c.get()) return false;
            c.reset();
            return true;
        }
    return false;
}

Window &WindowTable::add() {
    size_t index = 0;
    while (index < slots_.size() && slots_[index].window) ++index;
    if (index == slots_.size()) slots_.emplace_back();
    Slot &slot = slots_[index];
    slot.generation = (slot.generation + 1) & 0xFFFFF;
    slot.window = std::make_unique<Window>();
    slot.window->handle = make_handle(index, slot.generation);
    return *slot.window;
}

void WindowTable::remove(HWND handle) {
    size_t index;
    uint32_t generation;
    if (split_handle(handle, index, generation) && index < slots_.size() && slots_[index].generation == generation)
        slots_[index].window.reset();
}

Window *WindowTable::find(HWND handle) {
    size_t index;
    uint32_t generation;
    if (!split_handle(handle, index, generation) || index >= slots_.size()) return nullptr;
    Slot &slot = slots_[index];
    return slot.generation == generation ? slot.window.get() : nullptr;
}

Window *WindowTable::find_native(NativeId id) {
    for (auto &slot : slots_)
        if (slot.window && !slot.window->foreign && slot.window->native == id) return slot.window.get();
    return nullptr;
}

Window *WindowTable::find_foreign(ForeignId id) {
    for (auto &slot : slots_)
        if (slot.window && slot.window->foreign && slot.window->foreign_id == id) return slot.window.get();
    return nullptr;
}

std::vector<HWND> WindowTable::handles() const {
    std::vector<HWND> out;
    for (const auto &slot : slots_)
        if (slot.window) out.push_back(slot.window->handle);
    return out;
}

}  // namespace plat
