// The indicator has no resource script, and its own words for --help.
#include "entry/launch.h"

namespace {

constexpr char kAbout[] =
    "voltrim-indicator, a stand-in for the handheld shell's battery indicator on a desktop that has none:\n"
    "a window of class EdStatusPower in the top-right corner showing the battery's own percentage, which\n"
    "the Voltrim gauge hides while it runs and gives back when it ends. Start it before the gauge.";

}  // namespace

int main(int argc, char **argv) { return plat::launch(argc, argv, &WinMain, {}, kAbout); }
