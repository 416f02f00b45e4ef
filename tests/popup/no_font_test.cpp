// With no font to be had, menus and boxes still open with the nominal line
// height and work by taps and keys. Each case runs in its own process, so
// the settings made here are in force when the font is first looked for.

#include <cstdlib>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "popup/popups.h"
#include "popup_probe.h"
#include "scoped_env.h"

using namespace popup_probe;

namespace {

class NoFont : public testing::Test {
protected:
    void SetUp() override {
        const std::string dir = VOLTRIM_TEST_OUTPUT_DIR;
        const std::string config = dir + "/no-fonts.conf";
        std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
        fontconfig_.emplace("FONTCONFIG_FILE", config);
        font_file_.emplace("VOLTRIM_FONT", dir + "/no-such-font.ttf");
        testing::internal::CaptureStderr();
    }
    void TearDown() override {
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("VOLTRIM_FONT"), std::string::npos) << "the missing font was not told: " << err;
    }

private:
    std::optional<voltrim_test::ScopedEnv> fontconfig_, font_file_;
};

TEST_F(NoFont, MenuKeepsItsShapeAndChoosesByTap) {
    Probe r;
    r.open_menu(TPM_RETURNCMD, {20, 20});
    auto m = r.menu();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->items[0].rect.height(), plat::kTextPixels + 1);
    EXPECT_GT(m->rect.width(), 20);
    EXPECT_EQ(m->items[1].rect.top, m->items[0].rect.bottom);
    r.session.tap(centre(m->items[1].rect));
    EXPECT_EQ(results, std::vector<int>{kBeta});
}

TEST_F(NoFont, BoxOpensAndClosesByTapAndKey) {
    Probe r;
    r.open_box({u"One\nTwo", u"Probe"});
    auto b = r.box_view();
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->ok().empty());
    EXPECT_EQ(b->ok().intersected(b->rect), b->ok());
    r.session.tap(centre(b->ok()));
    r.open_box();
    r.session.press(plat::Key::Escape);
    EXPECT_EQ(results, (std::vector<int>{IDOK, IDOK}));
}

}  // namespace
