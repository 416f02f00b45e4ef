// A scenario as the runner sees it: the device it starts with and one
// command per line, in file order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/geometry.h"
#include "driver/driver.h"
#include "headless/device.h"

namespace sim {

using plat::Millis;

// What a battery line leaves out keeps its value from the line before.
struct BatteryFields {
    std::optional<uint8_t> ac;
    std::optional<uint8_t> flag;
    std::optional<int32_t> temperature;  // tenths of a degree
};

// Part of the screen: all of it, the gauge window, or a rectangle.
struct Area {
    enum class Kind { Screen, Gauge, Rect } kind = Kind::Screen;
    plat::Rect rect;
};

struct ScreenSize {
    plat::Size size;
};
struct Indicator {
    bool on = true;
};
struct Battery {
    uint32_t mv = 0;
    BatteryFields fields;
};
struct BatteryFail {};
struct Ramp {
    uint32_t from_mv = 0, to_mv = 0;
    Millis over = 0;
    BatteryFields fields;
};
struct Spike {
    int32_t delta_mv = 0;
    Millis over = 0;
};
struct Trace {
    std::string file;
};
struct Start {};
struct Wait {
    Millis ms = 0;
};
struct TapAt {
    plat::Point at;
};
struct TapGauge {};
struct TapItem {
    std::string text;
};
struct PressOk {};
struct PressKey {
    plat::Key key = plat::Key::None;
    std::string name;
};
struct Close {};
struct SecondCopy {
    std::optional<int> expect;
};
struct Screenshot {
    std::string file;
    Area area;
    int scale = 1;
};
struct Sheet {
    std::string file;
    Millis every = 0;
    int columns = 6;
    int scale = 3;
    std::string title;
};
struct Plot {
    std::string file;
    std::string title;
};

struct WindowCheck {
    enum class Kind { Visible, Hidden, Topmost, NotTopmost, Absent, At } kind = Kind::Visible;
    plat::Rect rect;  // for At
};
struct ExpectWindow {
    std::string class_name;
    std::vector<WindowCheck> checks;
};
struct ExpectBox {
    std::string caption;
    std::optional<std::string> text;
};
struct ExpectNoBox {};
struct ExpectMenu {
    std::vector<std::string> items;
};  // "-" for a separator
struct ExpectNoMenu {};
struct ExpectPixels {
    Area area;
    std::string file;
};
struct ExpectShown {
    int percent = 0;
};
struct ExpectBar {
    int columns = 0;
};
struct ExpectFill {
    std::string colour;
};  // a name of gauge_view.h's fill colours
struct ExpectPlug {
    bool shown = true;
};
struct ExpectCount {
    bool paints = false;
    int64_t count = 0;
};  // ticks or paints so far
struct ExpectEnded {
    int code = 0;
};
struct ExpectRunning {};

// What the device shows, checked when the line is reached; a failure is said
// and the run goes on.
using Expectation =
    std::variant<ExpectWindow, ExpectBox, ExpectNoBox, ExpectMenu, ExpectNoMenu, ExpectPixels, ExpectShown, ExpectBar,
                 ExpectFill, ExpectPlug, ExpectCount, ExpectEnded, ExpectRunning>;

// What a line does. Every alternative has a parser in parse.cpp's table and
// its own Runner::act (runner.cpp) or Runner::expect (expectations.cpp).
using Action =
    std::variant<ScreenSize, Indicator, Battery, BatteryFail, Ramp, Spike, Trace, Start, Wait, TapAt, TapGauge, TapItem,
                 PressOk, PressKey, Close, SecondCopy, Screenshot, Sheet, Plot, Expectation>;

struct Command {
    int line = 0;
    std::string text;  // the line as written, comment and outer spaces removed
    Action action;
};

struct Scenario {
    std::string file;                      // as named on the command line
    std::filesystem::path folder;          // where relative input files are
    plat::headless::DeviceOptions device;  // from the lines before the first action
    std::vector<Command> commands;         // the rest
};

}  // namespace sim
