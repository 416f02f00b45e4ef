// The gauge on the virtual device: a tick that changes nothing, and a tick
// that repaints. Each iteration is one second of virtual time.

#include <benchmark/benchmark.h>

#include "../charge/curve.h"
#include "harness/session.h"
#include "res/resources.h"

namespace {

void run_ticks(benchmark::State &state, bool repaint) {
    plat::headless::Session session;
    session.set_resources(plat::program_resources());
    plat::Reading r;
    r.voltage_mv = 3850;
    session.battery().set(0, r);
    session.start();
    session.advance(1000);
    int i = 0;
    for (auto _ : state) {
        if (repaint) {
            r.voltage_mv = (++i % 2) ? 3860 : 3850;  // 51, 50, 51 ...: each tick shows a change
            session.battery().set(session.now(), r);
        }
        session.advance(1000);
    }
    session.close();
}

void BM_TickSteady(benchmark::State &state) { run_ticks(state, false); }
void BM_TickWithRepaint(benchmark::State &state) { run_ticks(state, true); }

void BM_VolToPer(benchmark::State &state) {
    int mv = 3000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(VolToPer(mv));
        mv = mv == 4200 ? 3000 : mv + 1;
    }
}

}  // namespace

BENCHMARK(BM_TickSteady);
BENCHMARK(BM_TickWithRepaint);
BENCHMARK(BM_VolToPer);
