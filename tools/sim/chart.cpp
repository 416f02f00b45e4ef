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

constexpr int kWidth = 880, kHeight = 440;
constexpr int kLeft = 70, kRight = 60, kTop = 64, kBottom = 44;
constexpr plat::Pixel kPaper = 0xFFFFFF, kInk = 0x202020, kGrid = 0xE4E4E4;
constexpr plat::Pixel kVoltage = 0x3060C0, kCurve = 0xF0A030, kShown = 0x108040;

// A step for axis marks: the first of these that leaves at most `most`.
Millis time_step(Millis span, int most) {
    static constexpr Millis steps[] = {1000,      5000,      10'000,    30'000,    60'000,     300'000,
                                       600'000,   1'800'000, 3'600'000, 7'200'000, 10'800'000, 21'600'000,
                                       43'200'000, 86'400'000};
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

bool Chart::write(std::string &error) const {
    plat::Surface s(kWidth, kHeight, false, kPaper);
    plat::Font small(12), big(15);
    const plat::Rect area{kLeft, kTop, kWidth - kRight, kHeight - kBottom};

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
        return area.left + static_cast<int>((t - t0) * (area.width() - 1) / (t1 - t0));
    };
    const auto y_of_mv = [&](int64_t mv) {
        return area.bottom - 1 - static_cast<int>((mv - lo) * (area.height() - 1) / (hi - lo));
    };
    const auto y_of_percent = [&](int p) { return area.bottom - 1 - p * (area.height() - 1) / 100; };

    // Grid and marks: percent on the right, millivolts on the left, time below.
    for (int p = 0; p <= 100; p += 20) {
        const int y = y_of_percent(p);
        draw_line(s, {area.left, y}, {area.right - 1, y}, kGrid);
        draw_text(s, small, area.right + 6, y - small.line_height() / 2, std::to_string(p) + "%", kShown);
    }
    for (int64_t mv = lo; mv <= hi; mv += step_mv)
        draw_text(s, small, area.left - 6, y_of_mv(mv) - small.line_height() / 2, std::to_string(mv), kVoltage,
                  Align::Right);
    const Millis step_t = time_step(t1 - t0, 12);
    for (Millis t = (t0 + step_t - 1) / step_t * step_t; t <= t1; t += step_t) {
        const int x = x_of(t);
        draw_line(s, {x, area.top}, {x, area.bottom - 1}, kGrid);
        draw_text(s, small, x, area.bottom + 6, span_text(t), kInk, Align::Centre);
    }
    draw_line(s, {area.left, area.top}, {area.left, area.bottom - 1}, kInk);
    draw_line(s, {area.right - 1, area.top}, {area.right - 1, area.bottom - 1}, kInk);
    draw_line(s, {area.left, area.bottom - 1}, {area.right - 1, area.bottom - 1}, kInk);
    draw_text(s, small, area.left - 6, area.top - small.line_height() - 6, "mV", kVoltage, Align::Right);

    // Voltage first, the percentages over it; the shown line on top, since
    // it is what a person saw.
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
    polyline([&](const PlotSample &p) { return p.mv < 0 ? std::nullopt : std::optional<int>(y_of_mv(p.mv)); },
             kVoltage, 1);
    polyline([&](const PlotSample &p) { return std::optional<int>(y_of_percent(p.curve)); }, kCurve, 1);
    polyline([&](const PlotSample &p) { return p.shown < 0 ? std::nullopt : std::optional<int>(y_of_percent(p.shown)); },
             kShown, 2);

    // Title and legend above the chart.
    int x = area.left;
    if (!title_.empty()) draw_text(s, big, area.left, 10, title_, kInk);
    const int legend_y = 10 + big.line_height() + 6;
    for (const auto &[name, colour] : {std::pair{"battery voltage (mV)", kVoltage},
                                       std::pair{"curve (%)", kCurve}, std::pair{"shown (%)", kShown}}) {
        s.fill(plat::Rect::of({x, legend_y + small.line_height() / 2 - 2}, {18, 4}), colour);
        x += 24;
        draw_text(s, small, x, legend_y, name, kInk);
        x += small.measure(plat::utf16_from_utf8(name)) + 24;
    }
    return plat::write_png(path_, s, s.bounds(), 1, error);
}

}  // namespace sim
