// The gauge on the virtual device: a second of virtual time that changes
// nothing and one that repaints, a tick and a paint alone, and the tap
// menu opened and closed. The CPU column is the whole process's, so the
// program's thread counts along with the benchmark's.

#include <benchmark/benchmark.h>

#include "curve.h"
#include "harness/session.h"
#include "res/resources.h"

namespace {

// The gauge started on a fresh device at a steady 50 %.
struct Running {
    plat::headless::Session session;
    plat::Reading reading;
    HWND gauge = nullptr;

    Running() {
        session.set_resources(plat::program_resources());
        reading.voltage_mv = 3850;
        session.battery().set(0, reading);
        session.start();
        session.advance(1000);
        gauge = session.with_program([] { return FindWindowW(u"Voltrim", u""); });
    }
    ~Running() { session.close(); }

    plat::Point centre() {
        RECT r{};
        session.with_program([&] { GetWindowRect(gauge, &r); });
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
};

void run_seconds(benchmark::State &state, bool repaint) {
    Running g;
    int i = 0;
    for (auto _ : state) {
        if (repaint) {
            g.reading.voltage_mv = (++i % 2) ? 3860 : 3850;  // 51, 50, 51 ...: each tick shows a change
            g.session.battery().set(g.session.now(), g.reading);
        }
        g.session.advance(1000);
    }
}

void BM_TickSteady(benchmark::State &state) { run_seconds(state, false); }
void BM_TickWithRepaint(benchmark::State &state) { run_seconds(state, true); }

// The tick's handler alone, as the message loop hands it the timer.
void BM_TickHandler(benchmark::State &state) {
    Running g;
    for (auto _ : state) g.session.with_program([&] { SendMessageW(g.gauge, WM_TIMER, 1, 0); });
}

// The erase and the whole paint of the gauge, at once.
void BM_Paint(benchmark::State &state) {
    Running g;
    for (auto _ : state)
        g.session.with_program([&] {
            InvalidateRect(g.gauge, nullptr, TRUE);
            UpdateWindow(g.gauge);
        });
}

// A tap that opens the menu, laid out, drawn and tracked, and Escape.
void BM_MenuOpenClose(benchmark::State &state) {
    Running g;
    const plat::Point tap = g.centre();
    for (auto _ : state) {
        g.session.tap(tap);
        g.session.press(plat::Key::Escape);
    }
}

void BM_VolToPer(benchmark::State &state) {
    int mv = 3000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(VolToPer(mv));
        mv = mv == 4200 ? 3000 : mv + 1;
    }
}

}  // namespace

BENCHMARK(BM_TickSteady)->MeasureProcessCPUTime();
BENCHMARK(BM_TickWithRepaint)->MeasureProcessCPUTime();
BENCHMARK(BM_TickHandler)->MeasureProcessCPUTime();
BENCHMARK(BM_Paint)->MeasureProcessCPUTime();
BENCHMARK(BM_MenuOpenClose)->MeasureProcessCPUTime();
BENCHMARK(BM_VolToPer)->MeasureProcessCPUTime();
