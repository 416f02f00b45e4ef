// Objects of one kind behind opaque handles that never point at memory.
// A handle carries its slot, the slot's generation and the table's space,
// so one kept after its object went, one of another table (a menu passed
// as a window) or a forged one finds nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace plat {

// One per table, so that no two tables hand out the same value.
enum class HandleSpace : uintptr_t { Window = 1, ForeignWindow, GdiObject, Menu };

template <typename T, typename H, HandleSpace Space>
class HandleTable {
    static_assert(std::is_pointer_v<H>);

public:
    // The new object's handle; null when every slot is taken.
    H add(T object) {
        size_t index = slots_.size();
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else if (index < kSlots) {
            slots_.emplace_back();
        } else {
            return nullptr;
        }
        Slot &s = slots_[index];
        s.generation = (s.generation + 1) & kGenerationMask;
        // Held by pointer: an object stays put while others come and go.
        s.object = std::make_unique<T>(std::move(object));
        return handle_of(index);
    }

    T *find(H handle) { return const_cast<T *>(std::as_const(*this).find(handle)); }
    const T *find(H handle) const {
        const uintptr_t v = reinterpret_cast<uintptr_t>(handle);
        if ((v & kSpaceMask) != static_cast<uintptr_t>(Space)) return nullptr;
        const uintptr_t slot = (v >> kSpaceBits) & kSlotMask;
        if (slot == 0 || slot > slots_.size()) return nullptr;
        const Slot &s = slots_[slot - 1];
        return (s.object && s.generation == v >> (kSpaceBits + kSlotBits)) ? s.object.get() : nullptr;
    }

    // False for a handle that finds nothing.
    bool remove(H handle) {
        if (!find(handle)) return false;
        const size_t index = ((reinterpret_cast<uintptr_t>(handle) >> kSpaceBits) & kSlotMask) - 1;
        slots_[index].object.reset();
        free_.push_back(index);
        return true;
    }

    // A walk that allocates nothing: `f(handle, object)`, which must not
    // add or remove.
    template <typename F>
    void each(F &&f) {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].object) f(handle_of(i), *slots_[i].object);
    }
    template <typename F>
    void each(F &&f) const {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].object) f(handle_of(i), std::as_const(*slots_[i].object));
    }

    // A snapshot, so callers may add and remove as they go through it.
    std::vector<H> handles() const {
        std::vector<H> out;
        each([&](H h, const T &) { out.push_back(h); });
        return out;
    }

    size_t size() const { return slots_.size() - free_.size(); }

private:
    // generation | slot (from 1) | space: never 0, never a small integer,
    // never one of the HWND_* placement values.
    static constexpr unsigned kSpaceBits = 4, kSlotBits = 16;
    static constexpr uintptr_t kSpaceMask = (uintptr_t{1} << kSpaceBits) - 1;
    static constexpr uintptr_t kSlotMask = (uintptr_t{1} << kSlotBits) - 1;
    static constexpr uintptr_t kGenerationMask = ~uintptr_t{0} >> (kSpaceBits + kSlotBits);
    static constexpr size_t kSlots = kSlotMask;
    static_assert(static_cast<uintptr_t>(Space) > 0 && static_cast<uintptr_t>(Space) <= kSpaceMask);

    struct Slot {
        std::unique_ptr<T> object;
        uintptr_t generation = 0;
    };

    H handle_of(size_t index) const {
        const uintptr_t v =
            (((slots_[index].generation << kSlotBits) | (index + 1)) << kSpaceBits) | static_cast<uintptr_t>(Space);
        return reinterpret_cast<H>(v);
    }

    std::vector<Slot> slots_;
    std::vector<size_t> free_;  // slots to take again, the last freed first
};

}  // namespace plat
