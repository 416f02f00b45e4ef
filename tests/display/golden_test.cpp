// A few states of the gauge against pictures committed with the tests, each
// looked at by a person when it was taken: a fault in the painter that the
// reader shares still shows as a changed pixel.

#include <filesystem>

#include <gtest/gtest.h>

#include "gauge_fixture.h"
#include "gdi/png.h"

using gauge_test::Gauge;

namespace {

struct Golden {
    const char *name;  // golden/NAME.png
    int mv;            // 0: the battery is never read
    uint8_t ac, flag;
};

void PrintTo(const Golden &g, std::ostream *os) { *os << g.name; }

class GoldenPicture : public testing::TestWithParam<Golden> {};

TEST_P(GoldenPicture, ClientAreaIsPixelForPixelThePicture) {
    const Golden &c = GetParam();
    Gauge g;
    if (c.mv) g.battery(static_cast<uint32_t>(c.mv), c.ac, c.flag);
    g.start();
    g.wait(1);
    const plat::Surface got = g.client();
    const std::string path = std::string(VOLTRIM_GOLDEN_DIR) + "/" + c.name + ".png";
    std::string error;
    const auto want = plat::read_png(path, error);
    if (!want) {
        const std::string drawn = g.save(std::string("golden-") + c.name, got, 1);
        FAIL() << error << "; the gauge as drawn now is " << drawn << ": look at it, then copy it there";
    }
    ASSERT_EQ(want->width(), got.width());
    ASSERT_EQ(want->height(), got.height());
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (got.at(x, y) != want->at(x, y)) {
                const std::string saved = g.save(std::string("golden-") + c.name, got);
                FAIL() << "(" << x << ", " << y << ") is " << std::hex << got.at(x, y) << ", the picture has "
                       << want->at(x, y) << "; the gauge as drawn is " << saved;
            }
}

INSTANTIATE_TEST_SUITE_P(Gauge, GoldenPicture,
                         testing::Values(Golden{"before_any_reading", 0, 0, 0}, Golden{"half_on_battery", 3850, 0, 1},
                                         Golden{"low_red", 3360, 0, 2}, Golden{"charged_on_mains", 4160, 1, 9}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
