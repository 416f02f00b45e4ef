/*
 * Takes pictures of the gauge at regular virtual times and lays them out as a labelled grid in one
 * PNG. The caller asks next_due(), brings the device to that time and calls capture(), which moves
 * the schedule on by one. write() sizes the grid from the frames really taken, so times without a
 * visible gauge leave no hole.
 */
#include "contact_sheet.h"

#include <algorithm>

#include "drawing.h"
#include "gdi/png.h"
#include "gdi/raster.h"
#include "quantities.h"

namespace sim {

namespace {

constexpr int kMargin = 4;  // device pixels of screen kept around the gauge
constexpr int kPad = 12;
constexpr int kLabelSize = 13, kTitleSize = 16;
constexpr plat::Pixel kPaper = 0xF4F4F4, kInk = 0x202020;

}  // namespace

Millis ContactSheet::next_due() const {
    if (due_ >= kMaxFrames) return plat::kForever;
    // With a start of 0 and an interval of one hour, the third frame (due_ = 2) is due at 3 h.
    return start_ + options_.every * static_cast<Millis>(due_ + 1);
}

void ContactSheet::capture(plat::headless::Device &device) {
    // The time is read before due_ moves on. due_ counts even when no frame is taken, or
    // next_due() would name this same moment again.
    const Millis at = next_due();
    ++due_;
    const std::u16string empty;
    const plat::headless::ScreenWindow *gauge = device.find(u"Voltrim", &empty);
    if (!gauge || !gauge->visible) return;
    const plat::Surface screen = device.screenshot();
    const plat::Rect r = gauge->rect;
    const plat::Rect area{r.left - kMargin, r.top - kMargin, r.right + kMargin, r.bottom + kMargin};
    // Whatever the copy leaves unwritten, for instance beyond the screen's edge, keeps this fill.
    plat::Surface frame(area.width(), area.height(), false, 0x3A6EA5);
    plat::blit(frame, {0, 0}, frame.bounds(), screen, area, plat::kBlack, plat::kWhite);
    frames_.push_back({at, std::move(frame)});
}

bool ContactSheet::write(std::string &error) const {
    const int scale = options_.scale;
    // Never below 1, so the divisions below hold without frames. Rows round up: 10 frames in 4
    // columns take 3.
    const int columns = std::max(1, std::min<int>(options_.columns, static_cast<int>(frames_.size())));
    const int rows = (static_cast<int>(frames_.size()) + columns - 1) / columns;
    // Every cell gets the size of the largest frame, as the gauge's window may differ between
    // captures.
    int frame_w = 0, frame_h = 0;
    for (const Frame &f : frames_)
        frame_w = std::max(frame_w, f.pixels.width() * scale), frame_h = std::max(frame_h, f.pixels.height() * scale);
    plat::Font label(kLabelSize), title(kTitleSize);
    const int title_h = options_.title.empty() ? 0 : title.line_height() + kPad;
    const int cell_w = frame_w + kPad, cell_h = frame_h + label.line_height() + kPad + 4;
    const int width = std::max(kPad + columns * cell_w, 120), height = kPad + title_h + std::max(rows, 1) * cell_h;

    plat::Surface sheet(width, height, false, kPaper);
    if (!options_.title.empty()) draw_text(sheet, title, kPad, kPad, options_.title, kInk);
    if (frames_.empty())
        draw_text(sheet, label, kPad, kPad + title_h, "no frames: the gauge was never on the screen", kInk);
    for (size_t i = 0; i < frames_.size(); ++i) {
        const Frame &f = frames_[i];
        const int x = kPad + static_cast<int>(i % static_cast<size_t>(columns)) * cell_w;
        const int y = kPad + title_h + static_cast<int>(i / static_cast<size_t>(columns)) * cell_h;
        for (int fy = 0; fy < f.pixels.height(); ++fy)
            for (int fx = 0; fx < f.pixels.width(); ++fx)
                sheet.fill(plat::Rect::of({x + fx * scale, y + fy * scale}, {scale, scale}), f.pixels.at(fx, fy));
        // Placed by frame_h, not the frame's own height, so labels in a row line up.
        draw_text(sheet, label, x + f.pixels.width() * scale / 2, y + frame_h + 4, span_text(f.at), kInk,
                  Align::Centre);
    }
    return plat::write_png(path_, sheet, sheet.bounds(), 1, error);
}

}  // namespace sim
