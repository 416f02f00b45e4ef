// A person's way through the tap menu of the Windows build under Wine:
// tap, Status..., the box, Enter, tap again, Exit.
#include <cstdlib>
#include <map>
#include <sstream>

#include "gauge_picture.h"
#include "wine_fixture.h"

namespace voltrim_wine {
namespace {

// Rows of the menu with dark (text) pixels, grouped into bands, inside its
// border; each band is one item's text. The separator is grey, not dark.
std::vector<std::pair<int, int>> text_bands(const plat::Surface &menu) {
    constexpr int kBorder = 4;
    const auto dark = [](plat::Pixel p) {
        return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
    };
    std::vector<std::pair<int, int>> bands;
    bool in_band = false;
    for (int y = kBorder; y < menu.height() - kBorder; ++y) {
        bool row = false;
        for (int x = kBorder; x < menu.width() - kBorder && !row; ++x) row = dark(menu.at(x, y));
        if (row && !in_band) bands.push_back({y, y + 1});
        if (row) bands.back().second = y + 1;
        in_band = row;
    }
    return bands;
}

class TapMenu : public WineDesktop {
protected:
    // Taps the gauge and waits for its menu: right edge and top at the tap.
    std::optional<TopWindow> open_menu() {
        const plat::Rect gauge = gauge_rect(kScreen.width);
        const plat::Point tap{gauge.left + 20, gauge.top + 10};
        if (xdotool({"mousemove", std::to_string(tap.x), std::to_string(tap.y), "click", "1"}).code != 0)
            return std::nullopt;
        std::optional<TopWindow> menu;
        eventually([&] {
            for (const auto &w : screen_->windows())
                if (w.rect.right == tap.x && w.rect.top == tap.y && w.rect.width() > 1) menu = w;
            return menu.has_value();
        });
        return menu;
    }

    // Clicks the middle of the item whose text is band `item` (0 = first).
    void choose(const TopWindow &menu, size_t item) {
        std::vector<std::pair<int, int>> bands;
        plat::Surface pixels;
        // The menu may still be drawing.
        eventually([&] {
            pixels = screen_->capture(menu.rect);
            bands = text_bands(pixels);
            return bands.size() == 3;
        });
        ASSERT_EQ(bands.size(), 3u) << "About, Status... and Exit; picture: " << save(pixels, dir_, "menu");
        const int x = menu.rect.left + menu.rect.width() / 2;
        const int y = menu.rect.top + (bands[item].first + bands[item].second) / 2;
        ASSERT_EQ(xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}).code, 0);
    }

    std::vector<std::string> windows_named(const std::string &title) {
        const Outcome o = xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"});
        std::vector<std::string> ids;
        std::istringstream lines(o.out);
        std::string id;
        while (lines >> id) ids.push_back(id);
        return ids;
    }
};

TEST_F(TapMenu, StatusBoxThenExit) {
    start_gauge("0,3850,0,1,315");
    ASSERT_TRUE(gauge_);
    ASSERT_TRUE(eventually([&] { return screen_->window_at(gauge_rect(kScreen.width)).has_value(); }))
        << "no gauge window at its place";

    auto menu = open_menu();
    ASSERT_TRUE(menu) << "no menu at the tap point";
    ASSERT_NO_FATAL_FAILURE(choose(*menu, 1));
    std::vector<std::string> box;
    ASSERT_TRUE(eventually([&] { return !(box = windows_named("Bttery Status")).empty(); }))
        << "no box with the caption \"Bttery Status\"";
    ASSERT_EQ(box.size(), 1u);

    // Every tick's SetWindowPos (without SWP_NOACTIVATE) makes the gauge
    // the active window, so Enter reaches the box only until the next tick:
    // a click on the box's blank lower-left corner makes it active again,
    // and Enter follows at once, as a person would do it.
    const Outcome geometry = xdotool({"getwindowgeometry", "--shell", box[0]});
    std::map<std::string, int> g;
    std::istringstream lines(geometry.out);
    for (std::string line; std::getline(lines, line);)
        if (const size_t eq = line.find('='); eq != std::string::npos)
            g[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
    ASSERT_TRUE(g.count("X") && g.count("Y") && g.count("HEIGHT")) << geometry.out;
    const std::string corner_x = std::to_string(g["X"] + 6), corner_y = std::to_string(g["Y"] + g["HEIGHT"] - 6);
    bool closed = false;
    for (int attempt = 0; attempt < 5 && !closed; ++attempt) {
        ASSERT_EQ(xdotool({"mousemove", corner_x, corner_y, "click", "1", "key", "Return"}).code, 0);
        closed = eventually([&] { return windows_named("Bttery Status").empty(); }, milliseconds(700));
    }
    ASSERT_TRUE(closed) << "Enter did not close the box";
    EXPECT_TRUE(gauge_->running());

    menu = open_menu();
    ASSERT_TRUE(menu) << "no menu at the second tap";
    ASSERT_NO_FATAL_FAILURE(choose(*menu, 2));
    const auto code = gauge_->wait(milliseconds(20000));
    ASSERT_TRUE(code) << "still running after Exit";
    EXPECT_EQ(*code, 0);
    EXPECT_FALSE(screen_->window_at(gauge_rect(kScreen.width)));
}

}  // namespace
}  // namespace voltrim_wine
