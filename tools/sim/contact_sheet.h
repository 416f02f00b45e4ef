// Frames of the gauge taken at fixed times and laid out in a grid, each
// under its virtual time: how the gauge looked over hours at a glance.
#pragma once

#include <string>
#include <vector>

#include "core/surface.h"
#include "headless/device.h"
#include "scenario.h"

namespace sim {

class ContactSheet {
public:
    // No sheet holds more frames than this; later ones are left out.
    static constexpr size_t kMaxFrames = 400;

    ContactSheet(const Sheet &options, std::string path, Millis start)
        : options_(options), path_(std::move(path)), start_(start) {}

    const Sheet &options() const { return options_; }
    // When the next frame is due: one interval after the sheet line, then
    // every interval; kForever once the sheet is full.
    Millis next_due() const;
    // Takes the frame that is due: the gauge and the screen just around it,
    // or nothing when no gauge is on the screen.
    void capture(plat::headless::Device &device);

    [[nodiscard]] bool write(std::string &error) const;

private:
    struct Frame {
        Millis at = 0;
        plat::Surface pixels;
    };
    Sheet options_;
    std::string path_;
    Millis start_;
    size_t due_ = 0;  // frames due so far, taken or not
    std::vector<Frame> frames_;
};

}  // namespace sim
