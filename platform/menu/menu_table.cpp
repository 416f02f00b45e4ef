/*
 * Hands out menu handles that go stale once their menu is removed. A handle packs a slot number
 * with that slot's generation, and find checks both. Removing a menu empties its slot but keeps
 * the generation for the next add.
 */
#include "menu/menu_table.h"

namespace plat {

namespace {
// Index 0 with generation 1 gives 0x100018: tag 8 in the low four bits, slot 1 above it, the
// generation from bit 20.
HMENU make_handle(size_t index, uint32_t generation) {
    return reinterpret_cast<HMENU>((((static_cast<uintptr_t>(generation) << 16) | (index + 1)) << 4) | 0x8);
}
}  // namespace

HMENU MenuTable::add() {
    size_t index = 0;
    while (index < slots_.size() && slots_[index].menu) ++index;
    if (index == slots_.size()) slots_.emplace_back();
    Slot &s = slots_[index];
    s.generation = (s.generation + 1) & 0xFFFF;
    s.menu = std::make_unique<Menu>();
    return make_handle(index, s.generation);
}

Menu *MenuTable::find(HMENU handle) {
    const uintptr_t v = reinterpret_cast<uintptr_t>(handle);
    if ((v & 0xF) != 0x8) return nullptr;
    const uintptr_t i = (v >> 4) & 0xFFFF;
    if (i == 0 || i > slots_.size()) return nullptr;
    Slot &s = slots_[i - 1];
    return (s.menu && s.generation == static_cast<uint32_t>(v >> 20)) ? s.menu.get() : nullptr;
}

bool MenuTable::remove(HMENU handle) {
    Menu *m = find(handle);
    if (!m) return false;
    for (Slot &s : slots_)
        if (s.menu.get() == m) s.menu.reset();
    return true;
}

int MenuTable::live() const {
    int n = 0;
    for (const Slot &s : slots_) n += s.menu ? 1 : 0;
    return n;
}

}  // namespace plat
