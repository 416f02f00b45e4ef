// The drawing a paint does: four copies from the images and one masked fill.

#include <benchmark/benchmark.h>

#include "core/surface.h"
#include "gdi/raster.h"

namespace {

void BM_GaugeBlits(benchmark::State &state) {
    plat::Surface window(46, 24), bat(42, 20), num(102, 12, true);
    for (auto _ : state) {
        plat::blit(window, {2, 2}, window.bounds(), bat, {10, 0, 42, 20}, plat::kBlack, plat::kWhite);
        for (int cell = 0; cell < 3; ++cell)
            plat::blit(window, {18 + 8 * cell, 7}, window.bounds(), num, {7 * cell, 0, 7 * cell + 7, 11}, plat::kBlack,
                       plat::kWhite);
        plat::fill_rect(window, {17, 5, 42, 19}, window.bounds(), 0x66CCFF, plat::Rop2::MaskPen);
        benchmark::DoNotOptimize(window.at(20, 10));
    }
}

}  // namespace

BENCHMARK(BM_GaugeBlits)->MeasureProcessCPUTime();
