// The numeric settings as the layer reads them: every one through the same
// strict reading of a whole number, so a stray space or sign is refused
// wherever it stands, with the setting named.

#include <string>

#include <gtest/gtest.h>

#include "entry/settings.h"
#include "scoped_env.h"

namespace {

// `name` becomes part of the test's full name, which GoogleTest wants unique and made of letters,
// digits and underscores, so a value such as "+2" is spelled out in words.
struct Case {
    const char *name;
    const char *variable;
    const char *value;
    const char *expected;  // what the refusal says after "VARIABLE=VALUE: ", nullptr when taken
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `Case`; without it a failure would print the struct's raw bytes.
void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

constexpr char kCells[] = "expected auto or 1 to 8";
constexpr char kScale[] = "expected auto or a whole number from 1 to 16";
constexpr char kScreen[] = "expected WIDTHxHEIGHT, e.g. 240x320";
constexpr char kIndicator[] = "expected 0 or 1";
constexpr char kRunFor[] = "expected whole seconds of virtual time";
constexpr char kShotScale[] = "expected 1 to 16";

// Spelling is what decides here: "2" and "02" pass while "+2", " 2" and "0x2" do not. ScaleHuge
// has more digits than 64 bits can hold and must get the ordinary refusal, not a wrapped number.
const Case kCases[] = {
    {"ScaleTwo", "VOLTRIM_SCALE", "2", nullptr},
    {"ScaleLeadingSpace", "VOLTRIM_SCALE", " 2", kScale},
    {"ScalePlus", "VOLTRIM_SCALE", "+2", kScale},
    {"ScaleTrailingSpace", "VOLTRIM_SCALE", "2 ", kScale},
    {"ScaleTab", "VOLTRIM_SCALE", "\t2", kScale},
    {"ScaleNewline", "VOLTRIM_SCALE", "2\n", kScale},
    {"ScaleMinus", "VOLTRIM_SCALE", "-2", kScale},
    {"ScaleHex", "VOLTRIM_SCALE", "0x2", kScale},
    {"ScaleLeadingZero", "VOLTRIM_SCALE", "02", nullptr},
    {"ScaleHuge", "VOLTRIM_SCALE", "99999999999999999999999", kScale},
    {"CellsPlus", "VOLTRIM_CELLS", "+3", kCells},
    {"CellsSpace", "VOLTRIM_CELLS", " 3", kCells},
    {"CellsThree", "VOLTRIM_CELLS", "3", nullptr},
    {"ScreenTaken", "VOLTRIM_SCREEN", "320x240", nullptr},
    {"ScreenSpaceBeforeHeight", "VOLTRIM_SCREEN", "320x 240", kScreen},
    {"ScreenPlusHeight", "VOLTRIM_SCREEN", "320x+240", kScreen},
    {"ScreenSpaceBeforeX", "VOLTRIM_SCREEN", "320 x240", kScreen},
    {"ScreenLeadingSpace", "VOLTRIM_SCREEN", " 320x240", kScreen},
    {"ScreenNoHeight", "VOLTRIM_SCREEN", "320x", kScreen},
    {"IndicatorPlus", "VOLTRIM_INDICATOR", "+1", kIndicator},
    {"RunForSpace", "VOLTRIM_RUN_FOR", " 5", kRunFor},
    {"RunForTaken", "VOLTRIM_RUN_FOR", "5", nullptr},
    {"ScreenshotScalePlus", "VOLTRIM_SCREENSHOT_SCALE", "+2", kShotScale},
};

class Setting : public testing::TestWithParam<Case> {};

TEST_P(Setting, IsTakenOnlyAsAWholeNumberWrittenPlainly) {
    const Case &c = GetParam();
    // Has to be set before the read and stay in scope through it, since read_settings is handed
    // only the string for its message.
    voltrim_test::ScopedEnv env(c.variable, c.value);
    std::string error;
    const auto settings = plat::read_settings(error);
    if (!c.expected) {
        EXPECT_TRUE(settings) << error;
        return;
    }
    EXPECT_FALSE(settings);
    // For VOLTRIM_CELLS set to "+3" this is "VOLTRIM_CELLS=+3: expected auto or 1 to 8". The value
    // is echoed as given, so the tab and newline cases expect those characters unescaped.
    EXPECT_EQ(error, std::string(c.variable) + "=" + c.value + ": " + c.expected);
}

INSTANTIATE_TEST_SUITE_P(Numbers, Setting, testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SettingValues, AreWhatWasWritten) {
    voltrim_test::ScopedEnv scale("VOLTRIM_SCALE", "02");
    voltrim_test::ScopedEnv screen("VOLTRIM_SCREEN", "320x240");
    voltrim_test::ScopedEnv run_for("VOLTRIM_RUN_FOR", "5");
    std::string error;
    const auto s = plat::read_settings(error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->display_scale, 2);
    EXPECT_EQ(s->screen.width, 320);
    EXPECT_EQ(s->screen.height, 240);
    // Seconds go in and thousandths come out: "5" is held as 5000.
    EXPECT_EQ(s->run_for, 5000);
}

// A font is looked at when the settings are read, not at the first menu.
TEST(SettingValues, FontIsTakenOnlyWhenItLoads) {
    {
        // The inner block ends this variable's scope before the same name is set again below. The
        // font has to be installed at this path for the check to pass.
        voltrim_test::ScopedEnv font("VOLTRIM_FONT", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        std::string error;
        EXPECT_TRUE(plat::read_settings(error)) << error;
    }
    voltrim_test::ScopedEnv font("VOLTRIM_FONT", "/usr/share/fonts/truetype/dejavu/no-such-font.ttf");
    std::string error;
    EXPECT_FALSE(plat::read_settings(error));
    // rfind from position 0 can match only at the very start, so this pins how the message begins
    // and leaves its ending open.
    EXPECT_EQ(error.rfind("VOLTRIM_FONT=/usr/share/fonts/truetype/dejavu/no-such-font.ttf: not a font file", 0), 0u)
        << error;
}

}  // namespace
