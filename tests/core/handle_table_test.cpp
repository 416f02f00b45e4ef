// The handles every table of the layer hands out: a stale, forged or
// foreign one finds nothing, and none is mistaken for a small integer.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <windows.h>

#include "core/handle_table.h"

using plat::HandleSpace;
using plat::HandleTable;

namespace {

using Windows = HandleTable<int, HWND, HandleSpace::Window>;
using Menus = HandleTable<int, HMENU, HandleSpace::Menu>;

TEST(HandleTable, AHandleKeptAfterItsObjectFindsNothingEvenInItsReusedSlot) {
    Windows t;
    const HWND first = t.add(1);
    ASSERT_TRUE(t.remove(first));
    EXPECT_EQ(t.find(first), nullptr);
    EXPECT_FALSE(t.remove(first)) << "removed twice";
    const HWND second = t.add(2);
    ASSERT_NE(second, first);
    EXPECT_EQ(t.find(first), nullptr);
    ASSERT_NE(t.find(second), nullptr);
    EXPECT_EQ(*t.find(second), 2);
}

TEST(HandleTable, AnotherTablesHandleFindsNothing) {
    Windows windows;
    Menus menus;
    const HWND w = windows.add(1);
    const HMENU m = menus.add(2);
    EXPECT_EQ(windows.find(reinterpret_cast<HWND>(m)), nullptr);
    EXPECT_EQ(menus.find(reinterpret_cast<HMENU>(w)), nullptr);
    EXPECT_FALSE(menus.remove(reinterpret_cast<HMENU>(w)));
    EXPECT_EQ(menus.size(), 1u);
}

// A small integer passed for a handle is a system colour or a placement
// (HWND_TOPMOST is -1): no handle may be one.
TEST(HandleTable, NoHandleIsASmallIntegerAndNoneFindsAnything) {
    Windows t;
    std::vector<HWND> made(40);
    for (HWND &h : made) h = t.add(0);
    for (HWND h : made) {
        const intptr_t v = reinterpret_cast<intptr_t>(h);
        EXPECT_TRUE(v < -0xFFFF || v > 0xFFFF) << std::hex << v;
    }
    for (intptr_t v = -2; v <= 0x10000; ++v) EXPECT_EQ(t.find(reinterpret_cast<HWND>(v)), nullptr) << std::hex << v;
}

TEST(HandleTable, AFullTableRefusesUntilASlotIsFreed) {
    Windows t;
    HWND last = nullptr;
    size_t made = 0;
    while (HWND h = t.add(0)) {
        last = h;
        ++made;
        ASSERT_LT(made, 1u << 20) << "the table never fills";
    }
    EXPECT_EQ(t.size(), made);
    EXPECT_GE(made, 1000u);
    ASSERT_TRUE(t.remove(last));
    const HWND again = t.add(7);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(*t.find(again), 7);
    EXPECT_EQ(t.find(last), nullptr);
}

}  // namespace
