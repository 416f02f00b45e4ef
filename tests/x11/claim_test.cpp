// One program per window class on a display: the claim that makes two
// copies started together end with exactly one.

#include "x11_fixture.h"

#include <chrono>
#include <thread>

namespace voltrim_test {
namespace {

class ClaimTest : public X11Test {
protected:
    std::unique_ptr<plat::Driver> second() {
        std::string error;
        auto d = plat::make_x11_driver(display_name(), error);
        EXPECT_TRUE(d) << error;
        return d;
    }
};

TEST_F(ClaimTest, SecondProgramCannotMakeAWindowOfAClassTheFirstHolds) {
    auto other = second();
    ASSERT_TRUE(other);
    const NativeId gauge = driver_->create_window({u"Voltrim", u"", {0, 0, 46, 24}, true});
    ASSERT_NE(gauge, 0u);
    // A second window of the same class in the same program is fine.
    const NativeId again = driver_->create_window({u"Voltrim", u"", {0, 30, 46, 24}, true});
    EXPECT_NE(again, 0u);
    EXPECT_EQ(other->create_window({u"Voltrim", u"", {50, 0, 46, 24}, true}), 0u);
    // Menus and boxes are every program's.
    EXPECT_NE(other->create_window({u"#32768", u"", {0, 0, 40, 40}, true}), 0u);
    EXPECT_NE(other->create_window({u"VoltrimTest", u"", {0, 0, 40, 40}, false}), 0u);

    // The claim lasts while the class has a window.
    driver_->destroy_window(gauge);
    EXPECT_EQ(other->create_window({u"Voltrim", u"", {50, 0, 46, 24}, true}), 0u);
    driver_->destroy_window(again);
    EXPECT_NE(other->create_window({u"Voltrim", u"", {50, 0, 46, 24}, true}), 0u);
}

TEST_F(ClaimTest, ClaimEndsWithTheProgramsConnection) {
    auto other = second();
    ASSERT_TRUE(other);
    ASSERT_NE(driver_->create_window({u"Voltrim", u"", {0, 0, 46, 24}, true}), 0u);
    driver_.reset();
    // The server notices the closed connection in its own time.
    NativeId made = 0;
    for (int tries = 0; tries < 100 && !made; ++tries) {
        made = other->create_window({u"Voltrim", u"", {50, 0, 46, 24}, true});
        if (!made) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_NE(made, 0u);
}

}  // namespace
}  // namespace voltrim_test
