// On the virtual device, as on X, one program per window class: a copy that
// started along with another and missed its window fails to make its own.

#include <gtest/gtest.h>

#include "headless/device.h"
#include "headless/headless_driver.h"

namespace {

using plat::headless::Device;
using plat::headless::HeadlessDriver;

struct Still final : plat::headless::Director {
    void idle(HeadlessDriver &, plat::Millis) override {}
};

TEST(OnePerClass, SecondProgramCannotMakeAWindowOfAClassTheFirstHolds) {
    Device device;
    Still still;
    HeadlessDriver first(device, still), second(device, still);
    const plat::NativeId gauge = first.create_window({u"Voltrim", u"", {190, 4, 236, 28}, true});
    ASSERT_NE(gauge, 0u);
    EXPECT_NE(first.create_window({u"Voltrim", u"", {0, 0, 46, 24}, true}), 0u);
    EXPECT_EQ(second.create_window({u"Voltrim", u"", {190, 4, 236, 28}, true}), 0u);
    EXPECT_NE(second.create_window({u"#32768", u"", {0, 0, 40, 40}, true}), 0u);
    EXPECT_NE(second.create_window({u"Other", u"", {0, 0, 40, 40}, false}), 0u);
    EXPECT_EQ(device.find(u"Voltrim", nullptr, &first), nullptr);

    device.remove_windows_of(&first);
    EXPECT_NE(second.create_window({u"Voltrim", u"", {190, 4, 236, 28}, true}), 0u);
}

}  // namespace
