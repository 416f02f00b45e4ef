#include "chart.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "crt/wstr.h"
#include "drawing.h"
#include "gdi/png.h"
#include "quantities.h"

namespace sim {

namespace {

constexpr int kWidth = 880, kHeight = 480;
constexpr int kLeft = 70, kRight = 40, kBottom = 30, kGap = 24;
constexpr plat::Pixel kPaper = 0xFFFFFF, kInk = 0x202020, kGrid = 0xE4E4E4;
constexpr plat::Pixel kVoltage = 0x3060C0, kCurve = 0xF5B041, kShown = 0x0A6A3A;

// A step for axis marks: the first of these that leaves at most `most`.
Millis time_step(Millis span, int most) {
    static constexpr Millis steps[] = {1000,      5000,      10'000,    30'000,     60'000,     300'000,    600'000,
                                       1'800'000, 3'600'000, 7'200'000, 10'800'000, 21'600'000, 43'200'000, 86'400'000};
    for (Millis s : steps)
        if (span / s <= most) return s;
    return ((span / most / 86'400'000) + 1) * 86'400'000;
}

int64_t mv_step(int64_t span) {
    for (int64_t s : {10, 20, 50, 100, 200, 500, 1000, 2000, 5000})
        if (span / s <= 8) return s;
    return 10'000;
}

}  // namespace

void Chart::add(const PlotSample &s) {
    if (++skipped_ < stride_) return;
    skipped_ = 0;
    if (samples_.size() == kMaxSamples) {
        for (size_t i = 0; i < samples_.size() / 2; ++i) samples_[i] = samples_[2 * i];
        samples_.resize(samples_.size() / 2);
        stride_ *= 2;
    }
    samples_.push_back(s);
}

bool Chart::write(std::string &error) const {
    plat::Surface s(kWidth, kHeight, false, kPaper);
    plat::Font small(12), big(15);
    const int legend_y = 10 + big.line_height() + 6;
    const int top = legend_y + small.line_height() + 14;
    // Two panels over one time axis: millivolts above, percentages below.
    const plat::Rect volts{kLeft, top, kWidth - kRight, top + (kHeight - kBottom - top) * 2 / 5 - kGap};
    const plat::Rect percent{kLeft, volts.bottom + kGap, kWidth - kRight, kHeight - kBottom};

    const Millis t0 = samples_.empty() ? 0 : samples_.front().at;
    const Millis t1 = samples_.empty() ? 1000 : std::max(samples_.back().at, t0 + 1000);
    int64_t lo = INT64_MAX, hi = INT64_MIN;
    for (const PlotSample &p : samples_)
        if (p.mv >= 0) lo = std::min(lo, p.mv), hi = std::max(hi, p.mv);
    if (lo > hi) lo = 3000, hi = 4200;
    const int64_t step_mv = mv_step(std::max<int64_t>(hi - lo, 100));
    lo = lo / step_mv * step_mv;
    hi = std::max(lo + step_mv, (hi + step_mv - 1) / step_mv * step_mv);

    const auto x_of = [&](Millis t) {
        return percent.left + static_cast<int>((t - t0) * (percent.width() - 1) / (t1 - t0));
    };
    const auto y_of_mv = [&](int64_t mv) {
        return volts.bottom - 1 - static_cast<int>((mv - lo) * (volts.height() - 1) / (hi - lo));
    };
    const auto y_of_percent = [&](int p) { return percent.bottom - 1 - p * (percent.height() - 1) / 100; };

    // Grids and marks.
    for (int p = 0; p <= 100; p += 20) {
        const int y = y_of_percent(p);
        draw_line(s, {percent.left, y}, {percent.right - 1, y}, kGrid);
        draw_text(s, small, percent.left - 6, y - small.line_height() / 2, std::to_string(p) + "%", kInk, Align::Right);
    }
    for (int64_t mv = lo; mv <= hi; mv += step_mv) {
        const int y = y_of_mv(mv);
        draw_line(s, {volts.left, y}, {volts.right - 1, y}, kGrid);
        draw_text(s, small, volts.left - 6, y - small.line_height() / 2, std::to_string(mv), kInk, Align::Right);
    }
    draw_text(s, small, volts.right + 6, volts.top, "mV", kInk);
    draw_text(s, small, percent.right + 6, percent.top, "%", kInk);
    const Millis step_t = time_step(t1 - t0, 12);
    for (Millis t = (t0 + step_t - 1) / step_t * step_t; t <= t1; t += step_t) {
        const int x = x_of(t);
        draw_line(s, {x, volts.top}, {x, volts.bottom - 1}, kGrid);
        draw_line(s, {x, percent.top}, {x, percent.bottom - 1}, kGrid);
        draw_text(s, small, x, percent.bottom + 6, span_text(t), kInk, Align::Centre);
    }
    for (const plat::Rect &r : {volts, percent}) {
        draw_line(s, {r.left, r.top}, {r.left, r.bottom - 1}, kInk);
        draw_line(s, {r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}, kInk);
    }

    // The curve broad, the shown line over it, so both stay visible where
    // they agree and the filter shows where they part.
    const auto polyline = [&](auto y_of, plat::Pixel colour, int width) {
        bool have = false;
        plat::Point last;
        for (const PlotSample &p : samples_) {
            const auto y = y_of(p);
            if (!y) {
                have = false;
                continue;
            }
            const plat::Point at{x_of(p.at), *y};
            if (have) draw_line(s, last, at, colour, width);
            last = at;
            have = true;
        }
    };
    polyline([&](const PlotSample &p) { return p.mv < 0 ? std::nullopt : std::optional<int>(y_of_mv(p.mv)); }, kVoltage,
             1);
    polyline([&](const PlotSample &p) { return std::optional<int>(y_of_percent(p.curve)); }, kCurve, 6);
    polyline(
        [&](const PlotSample &p) { return p.shown < 0 ? std::nullopt : std::optional<int>(y_of_percent(p.shown)); },
        kShown, 2);

    if (!title_.empty()) draw_text(s, big, kLeft, 10, title_, kInk);
    int x = kLeft;
    for (const auto &[name, colour] : {std::pair{"battery voltage", kVoltage}, std::pair{"curve's percentage", kCurve},
                                       std::pair{"shown percentage", kShown}}) {
        s.fill(plat::Rect::of({x, legend_y + small.line_height() / 2 - 2}, {18, 4}), colour);
        x += 24;
        draw_text(s, small, x, legend_y, name, kInk);
        x += small.measure(plat::utf16_from_utf8(name)) + 24;
    }
    return plat::write_png(path_, s, s.bounds(), 1, error);
}

}  // namespace sim
