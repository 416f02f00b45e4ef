// The gauge as it runs, with a watcher that counts the paints of its window:
// those after it is shown, and those after its menu, opened by a tap, closes
// on Escape. Driven by the gauge's own ticks, on the driver the settings
// pick; prints "shown N" and "menu N", then ends the gauge.
#include <cstdio>

#include <windows.h>

#include "core/context.h"
#include "core/observer.h"
#include "entry/launch.h"
#include "res/resources.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR command_line, int show);

namespace {

class Watcher final : public plat::Observer {
public:
    void painting(HWND window) override {
        // With the indicator off, the gauge's window is the first painted.
        if (!gauge_) gauge_ = window;
        if (window == gauge_) ++paints_;
    }
    void menu_opened(const std::vector<std::u16string> &) override { in_menu_ = true; }
    void menu_closed(int) override {
        in_menu_ = false;
        closed_at_ = paints_;
        ticks_ = 0;
    }
    void dispatching(const MSG &msg) override {
        if (msg.message != WM_TIMER || msg.hwnd != gauge_) return;
        ++ticks_;
        if (in_menu_) {
            if (HWND menu = FindWindowW(u"#32768", nullptr)) PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 1);
        } else if (closed_at_ < 0 && ticks_ == 1) {
            // Before the first tick, whose first reading of the battery paints.
            std::printf("shown %d\n", paints_);
        } else if (closed_at_ < 0 && ticks_ == 2) {
            PostMessageW(gauge_, WM_LBUTTONDOWN, 1, MAKELPARAM(20, 10));
            PostMessageW(gauge_, WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
        } else if (closed_at_ >= 0 && ticks_ == 2) {
            std::printf("menu %d\n", paints_ - closed_at_);
            std::fflush(stdout);
            PostMessageW(gauge_, WM_DESTROY, 0, 0);
        }
    }

private:
    HWND gauge_ = nullptr;
    int paints_ = 0;
    int ticks_ = 0;
    int closed_at_ = -1;
    bool in_menu_ = false;
};

Watcher watcher;

int WINAPI watched(HINSTANCE instance, HINSTANCE previous, LPWSTR command_line, int show) {
    plat::Context::current().set_observer(&watcher);
    return WinMain(instance, previous, command_line, show);
}

}  // namespace

int main(int argc, char **argv) { return plat::launch(argc, argv, &watched, plat::program_resources()); }
