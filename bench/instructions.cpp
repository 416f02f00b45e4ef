// A fixed number of the gauge's steps on the virtual device, for counting
// instructions with callgrind (bench/README.md): the difference between two
// counts is the cost of the steps between them, the same on every run.
//
//   voltrim_instructions steady|repaint|paint|menu COUNT
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "harness/session.h"
#include "res/resources.h"

int main(int argc, char **argv) {
    const int count = argc == 3 ? std::atoi(argv[2]) : -1;
    const char *what = argc == 3 ? argv[1] : "";
    const bool known = !std::strcmp(what, "steady") || !std::strcmp(what, "repaint") || !std::strcmp(what, "paint") ||
                       !std::strcmp(what, "menu");
    if (count < 0 || !known) {
        std::fprintf(stderr, "usage: voltrim_instructions steady|repaint|paint|menu COUNT\n");
        return 2;
    }
    plat::headless::Session session;
    session.set_resources(plat::program_resources());
    plat::Reading r;
    r.voltage_mv = 3850;
    session.battery().set(0, r);
    session.start();
    session.advance(1000);
    HWND gauge = session.with_program([] { return FindWindowW(u"Voltrim", u""); });
    RECT rect{};
    session.with_program([&] { GetWindowRect(gauge, &rect); });
    for (int i = 0; i < count; ++i) {
        if (!std::strcmp(what, "repaint")) {
            r.voltage_mv = (i % 2) ? 3850 : 3860;
            session.battery().set(session.now(), r);
        }
        if (!std::strcmp(what, "paint")) {
            session.with_program([&] {
                InvalidateRect(gauge, nullptr, TRUE);
                UpdateWindow(gauge);
            });
        } else if (!std::strcmp(what, "menu")) {
            session.tap({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
            session.press(plat::Key::Escape);
        } else {
            session.advance(1000);
        }
    }
    session.close();
    return 0;
}
