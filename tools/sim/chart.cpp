/*
 * Collects samples during a run and draws them as two panels over one time axis, voltage above and
 * percentages below. add() thins the samples as they come, so memory stays bounded. write() first
 * derives a Layout from the samples kept; the axes and the three lines then all map times and
 * values through that Layout, which keeps them aligned. Paint order matters, since later strokes
 * cover earlier ones.
 */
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
    // An hour with at most 12 gives five minutes: 3,600,000 / 300,000 = 12, while the one-minute
    // step would leave 60.
    for (Millis s : steps)
        if (span / s <= most) return s;
    // Beyond the table the step is whole days, rounded up: 24 days with at most 12 gives 24 / 12 +
    // 1 = 3 days.
    return ((span / most / 86'400'000) + 1) * 86'400'000;
}

// The first step that fits at most eight times into the span: 1200 mV gives 200, since 1200 / 100
// = 12 is too many and 1200 / 200 = 6 fits.
int64_t mv_step(int64_t span) {
    for (int64_t s : {10, 20, 50, 100, 200, 500, 1000, 2000, 5000})
        if (span / s <= 8) return s;
    return 10'000;
}

// Where the two panels lie, over one time axis (millivolts above,
// percentages below), and what their axes span.
struct Layout {
    int legend_y = 0;
    plat::Rect volts, percent;
    Millis t0 = 0, t1 = 1000;
    int64_t lo = 3000, hi = 4200, step_mv = 100;

    // Scaling by width - 1 puts t1 on the panel's last column instead of one past it. The division
    // needs t1 > t0, which layout_of() ensures, as it does hi > lo for y_of_mv().
    int x_of(Millis t) const { return percent.left + static_cast<int>((t - t0) * (percent.width() - 1) / (t1 - t0)); }
    int y_of_mv(int64_t mv) const {
        return volts.bottom - 1 - static_cast<int>((mv - lo) * (volts.height() - 1) / (hi - lo));
    }
    int y_of_percent(int p) const { return percent.bottom - 1 - p * (percent.height() - 1) / 100; }
};

Layout layout_of(const std::vector<PlotSample> &samples, plat::Font &small, plat::Font &big) {
    Layout l;
    l.legend_y = 10 + big.line_height() + 6;
    const int top = l.legend_y + small.line_height() + 14;
    l.volts = {kLeft, top, kWidth - kRight, top + (kHeight - kBottom - top) * 2 / 5 - kGap};
    l.percent = {kLeft, l.volts.bottom + kGap, kWidth - kRight, kHeight - kBottom};

    l.t0 = samples.empty() ? 0 : samples.front().at;
    // At least one second wide, so a single sample does not make x_of() divide by zero.
    l.t1 = samples.empty() ? 1000 : std::max(samples.back().at, l.t0 + 1000);
    int64_t lo = INT64_MAX, hi = INT64_MIN;
    for (const PlotSample &p : samples)
        if (p.mv >= 0) lo = std::min(lo, p.mv), hi = std::max(hi, p.mv);
    // Still crossed over when there are no samples or every reading failed; the axis then takes a
    // default range.
    if (lo > hi) lo = 3000, hi = 4200;
    l.step_mv = mv_step(std::max<int64_t>(hi - lo, 100));
    l.lo = lo / l.step_mv * l.step_mv;
    // Both ends are rounded outwards to whole steps, and hi is at least one step above lo. A
    // battery steady at 3840 mV gets a step of 20 and an axis from 3840 to 3860, where rounding
    // alone would leave a height of zero.
    l.hi = std::max(l.lo + l.step_mv, (hi + l.step_mv - 1) / l.step_mv * l.step_mv);
    return l;
}

// Grids, marks and the panels' axes.
void draw_axes(plat::Surface &s, const Layout &l, plat::Font &small) {
    const plat::Rect &volts = l.volts, &percent = l.percent;
    for (int p = 0; p <= 100; p += 20) {
        const int y = l.y_of_percent(p);
        draw_line(s, {percent.left, y}, {percent.right - 1, y}, kGrid);
        draw_text(s, small, percent.left - 6, y - small.line_height() / 2, std::to_string(p) + "%", kInk, Align::Right);
    }
    for (int64_t mv = l.lo; mv <= l.hi; mv += l.step_mv) {
        const int y = l.y_of_mv(mv);
        draw_line(s, {volts.left, y}, {volts.right - 1, y}, kGrid);
        draw_text(s, small, volts.left - 6, y - small.line_height() / 2, std::to_string(mv), kInk, Align::Right);
    }
    draw_text(s, small, volts.right + 6, volts.top, "mV", kInk);
    draw_text(s, small, percent.right + 6, percent.top, "%", kInk);
    const Millis step_t = time_step(l.t1 - l.t0, 12);
    // The first mark is t0 rounded up to a multiple of the step, so labels are round times: from 7
    // s with a 5 s step they start at 10 s.
    for (Millis t = (l.t0 + step_t - 1) / step_t * step_t; t <= l.t1; t += step_t) {
        const int x = l.x_of(t);
        draw_line(s, {x, volts.top}, {x, volts.bottom - 1}, kGrid);
        draw_line(s, {x, percent.top}, {x, percent.bottom - 1}, kGrid);
        draw_text(s, small, x, percent.bottom + 6, span_text(t), kInk, Align::Centre);
    }
    for (const plat::Rect &r : {volts, percent}) {
        draw_line(s, {r.left, r.top}, {r.left, r.bottom - 1}, kInk);
        draw_line(s, {r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}, kInk);
    }
}

// One line through the samples' points; a sample without one (`y_of`
// gives nothing) breaks it.
template <typename YOf>
void polyline(plat::Surface &s, const Layout &l, const std::vector<PlotSample> &samples, YOf y_of, plat::Pixel colour,
              int width) {
    // True while `last` holds the point of the sample just before; a gap clears it, so no stroke
    // bridges missing readings.
    bool have = false;
    plat::Point last;
    for (const PlotSample &p : samples) {
        const std::optional<int> y = y_of(p);
        if (!y) {
            have = false;
            continue;
        }
        const plat::Point at{l.x_of(p.at), *y};
        if (have) draw_line(s, last, at, colour, width);
        last = at;
        have = true;
    }
}

void draw_legend(plat::Surface &s, const Layout &l, plat::Font &small) {
    int x = kLeft;
    // These colours have to match the ones write() gives the three lines.
    for (const auto &[name, colour] : {std::pair{"battery voltage", kVoltage}, std::pair{"curve's percentage", kCurve},
                                       std::pair{"shown percentage", kShown}}) {
        s.fill(plat::Rect::of({x, l.legend_y + small.line_height() / 2 - 2}, {18, 4}), colour);
        x += 24;
        draw_text(s, small, x, l.legend_y, name, kInk);
        x += small.measure(plat::utf16_from_utf8(name)) + 24;
    }
}

}  // namespace

void Chart::add(const PlotSample &s) {
    // With a stride of 1 every sample passes; with 4, every fourth does.
    if (++skipped_ < stride_) return;
    skipped_ = 0;
    if (samples_.size() == kMaxSamples) {
        // Keeps samples 0, 2, 4 and so on, in place, which works because 2 * i is never behind i.
        // The last one kept is number kMaxSamples - 2 and the new sample follows as number
        // kMaxSamples, so the spacing stays even across the join.
        for (size_t i = 0; i < samples_.size() / 2; ++i) samples_[i] = samples_[2 * i];
        samples_.resize(samples_.size() / 2);
        stride_ *= 2;
    }
    samples_.push_back(s);
}

bool Chart::write(std::string &error) const {
    plat::Surface s(kWidth, kHeight, false, kPaper);
    plat::Font small(12), big(15);
    const Layout l = layout_of(samples_, small, big);
    draw_axes(s, l, small);

    // The curve broad, the shown line over it, so both stay visible where
    // they agree and the filter shows where they part.
    polyline(
        s, l, samples_,
        [&](const PlotSample &p) { return p.mv < 0 ? std::nullopt : std::optional<int>(l.y_of_mv(p.mv)); }, kVoltage,
        1);
    // Unlike the other two, this line has no gaps: its function gives a point for every sample,
    // failed readings included.
    polyline(
        s, l, samples_, [&](const PlotSample &p) { return std::optional<int>(l.y_of_percent(p.curve)); }, kCurve, 6);
    polyline(
        s, l, samples_,
        [&](const PlotSample &p) { return p.shown < 0 ? std::nullopt : std::optional<int>(l.y_of_percent(p.shown)); },
        kShown, 2);

    if (!title_.empty()) draw_text(s, big, kLeft, 10, title_, kInk);
    draw_legend(s, l, small);
    return plat::write_png(path_, s, s.bounds(), 1, error);
}

}  // namespace sim
