// A million ticks on the virtual device: a battery that wanders, plugs in
// and out and now and then cannot be read, and a person who opens the menu
// and both boxes along the way. What the program holds at the end (drawing
// objects, windows, heap) is what it held after the first minute.

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "box/box_state.h"
#include "gdi/objects.h"
#include "harness/session.h"
#include "menu/menu_state.h"
#include "power/power_source.h"
#include "power/status_record.h"
#include "res/resources.h"
#include "user/window_table.h"

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer owns the heap: it tells what is in use.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using plat::Millis;

constexpr Millis kSecond = 1000, kMinute = 60 * kSecond, kHour = 60 * kMinute;
constexpr int kTicks = 1'000'000;

// A deterministic battery that needs no memory: the voltage wanders by a
// hash of the minute and a few millivolts of noise a second; the plug goes
// in at 20 s and out at 40 s, then every three hours; the read at 30 s and
// one in 997 fail.
class WanderingBattery final : public plat::PowerSource {
public:
    bool read(SYSTEM_POWER_STATUS_EX2 &out, Millis now) override {
        const uint64_t second = static_cast<uint64_t>(now / kSecond);
        if (second % 997 == 996 || second == 30) return false;
        const bool mains = (now >= 20 * kSecond && now < 40 * kSecond) || (now / (3 * kHour)) % 2 == 1;
        SYSTEM_POWER_STATUS_EX2 s = plat::unknown_status();
        // The first minute shows every digit in the Status box, so what the
        // layer keeps of each glyph it drew is all there by then.
        s.BatteryVoltage = now < kMinute ? kFirstMinute[second / 20]
                                         : static_cast<DWORD>(3300 + hash(second / 60) % 850 + hash(second) % 4);
        s.ACLineStatus = mains ? 1 : 0;
        s.BatteryFlag = mains ? 9 : 1;
        s.BatteryTemperature = static_cast<DWORD>(200 + hash(second / 600) % 150);
        out = s;
        return true;
    }

    static constexpr DWORD kFirstMinute[3] = {3412, 3567, 3890};

private:
    static uint64_t hash(uint64_t x) {
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        return x;
    }
};

// Counts what it is told without keeping anything.
struct Counts final : plat::Observer {
    void dispatching(const MSG &msg) override { ticks += msg.message == WM_TIMER ? 1 : 0; }
    void menu_opened(const std::vector<std::u16string> &) override { ++menus; }
    void box_opened(const std::u16string &, const std::u16string &) override { ++boxes; }
    long ticks = 0, menus = 0, boxes = 0;
};

#if defined(__SANITIZE_ADDRESS__)
size_t heap_in_use() { return __sanitizer_get_current_allocated_bytes(); }
#else
// glibc counts only its main arena, and the program's thread may allocate in
// another; so the bytes of every operator new still alive are counted here.
std::atomic<size_t> g_live_bytes{0};
size_t heap_in_use() { return g_live_bytes.load(); }
#endif

struct Holdings {
    size_t heap = 0;
    int dcs = 0, bitmaps = 0, brushes = 0, pens = 0;
    size_t windows = 0, screen_windows = 0;
    friend bool operator==(const Holdings &, const Holdings &) = default;
};

std::ostream &operator<<(std::ostream &os, const Holdings &h) {
    return os << "heap " << h.heap << " B, DCs " << h.dcs << ", bitmaps " << h.bitmaps << ", brushes " << h.brushes
              << ", pens " << h.pens << ", windows " << h.windows << " (" << h.screen_windows << " on the screen)";
}

plat::Point centre(const plat::Rect &r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class Soak : public testing::Test {
protected:
    Soak() {
        session_.set_resources(plat::program_resources());
        session_.set_observer(&counts_);
        session_.set_prepare([](plat::Context &c) { c.set_power(std::make_unique<WanderingBattery>()); });
    }

    Holdings holdings() {
        Holdings h;
        h.heap = heap_in_use();  // first, before this function's own vectors
        plat::Context &c = session_.context();
        h.dcs = c.gdi().live(plat::GdiKind::DC);
        h.bitmaps = c.gdi().live(plat::GdiKind::Bitmap);
        h.brushes = c.gdi().live(plat::GdiKind::Brush);
        h.pens = c.gdi().live(plat::GdiKind::Pen);
        h.windows = c.windows().handles().size();
        h.screen_windows = session_.device().stacking().size();
        return h;
    }

    void tap_item(const std::u16string &text) {
        const auto menu = plat::open_menu(session_.context());
        ASSERT_TRUE(menu);
        for (const auto &item : menu->items)
            if (item.text == text) return (void)session_.tap(centre(item.rect));
        FAIL() << "no such item";
    }

    void tap_gauge() {
        const std::u16string empty;
        const auto *g = session_.device().find(u"Voltrim", &empty);
        ASSERT_TRUE(g);
        session_.tap(centre(g->rect));
        ASSERT_TRUE(plat::open_menu(session_.context())) << "the tap opened no menu";
    }

    void close_box() {
        const auto box = plat::open_box(session_.context());
        ASSERT_TRUE(box);
        session_.tap(centre(box->ok()));
    }

    // What a person does now and then: both boxes, a menu dismissed, ticks
    // and a plug change while a box is open.
    void use_the_menu() {
        tap_gauge();
        tap_item(u"About");
        close_box();
        tap_gauge();
        tap_item(u"Status...");
        session_.advance(3 * kSecond);
        close_box();
        tap_gauge();
        session_.press(plat::Key::Escape);
        ASSERT_FALSE(plat::open_menu(session_.context()));
        ASSERT_FALSE(plat::open_box(session_.context()));
    }

    Counts counts_;  // before the session: it outlives the program
    plat::headless::Session session_;
};

TEST_F(Soak, AMillionTicksHoldNoMoreThanTheFirstMinute) {
    session_.start();
    // Four rounds: on battery, on mains, and each digit once in the Status
    // box; the layer's tables of windows take a few popups to settle.
    for (const int at : {2, 22, 42, 50}) {
        session_.advance(at * kSecond - session_.now());
        use_the_menu();
    }
    session_.advance(kMinute - session_.now());
    const Holdings first_minute = holdings();

    // The rest in steps of a few hours, the person coming by between them.
    Millis step = 0;
    while (session_.now() < kTicks * kSecond) {
        step = std::min<Millis>(5 * kHour + 17 * kMinute, kTicks * kSecond - session_.now());
        session_.advance(step);
        ASSERT_TRUE(session_.running());
        use_the_menu();
        if (HasFatalFailure()) return;
    }
    const Holdings end = holdings();
    EXPECT_EQ(end, first_minute);
    EXPECT_GE(counts_.ticks, kTicks);
    std::printf("soaked %ld ticks, %ld menus, %ld boxes: %s\n", counts_.ticks, counts_.menus, counts_.boxes,
                testing::PrintToString(end).c_str());

    session_.close();
    EXPECT_FALSE(session_.running());
}

}  // namespace

#if !defined(__SANITIZE_ADDRESS__)
void *operator new(size_t size) {
    void *p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    g_live_bytes += malloc_usable_size(p);
    return p;
}
void *operator new[](size_t size) { return operator new(size); }
void operator delete(void *p) noexcept {
    if (!p) return;
    g_live_bytes -= malloc_usable_size(p);
    std::free(p);
}
void operator delete[](void *p) noexcept { operator delete(p); }
void operator delete(void *p, size_t) noexcept { operator delete(p); }
void operator delete[](void *p, size_t) noexcept { operator delete(p); }
#endif
