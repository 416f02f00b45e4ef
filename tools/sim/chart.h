// A chart of one run, sampled at every tick: the battery's voltage, the
// percentage the charge curve gives for it, and the percentage the gauge
// shows. Where the curve jumps and the shown line does not, the change
// filter held the display.
#pragma once

#include <string>
#include <vector>

#include "driver/driver.h"

namespace sim {

using plat::Millis;

struct PlotSample {
    Millis at = 0;
    int64_t mv = -1;  // -1: the reading failed
    int curve = 0;
    int shown = -1;  // -1: the digits read as no percentage
};

class Chart {
public:
    Chart(std::string path, std::string title) : path_(std::move(path)), title_(std::move(title)) {}
    // Every tick's sample, until there are kMaxSamples: then every second
    // one is dropped and from then on every second tick is kept, and so on.
    void add(const PlotSample &s);
    [[nodiscard]] bool write(std::string &error) const;

    static constexpr size_t kMaxSamples = size_t{1} << 21;  // some 24 days of ticks

private:
    size_t stride_ = 1, skipped_ = 0;
    std::string path_;
    std::string title_;
    std::vector<PlotSample> samples_;
};

}  // namespace sim
