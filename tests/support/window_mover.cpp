// Another program on the display that drags a window, as a person would:
// 60 moves a second over the screen's top-right corner, where the gauge
// sits, for the seconds asked.
//
//   voltrim-window-mover DISPLAY SECONDS [WINDOW]
//
// Without WINDOW it makes an ordinary window of its own and drags that.
#include <X11/Xlib.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: voltrim-window-mover DISPLAY SECONDS [WINDOW]\n");
        return 2;
    }
    Display *display = XOpenDisplay(argv[1]);
    if (!display) {
        std::fprintf(stderr, "voltrim-window-mover: cannot open display '%s'\n", argv[1]);
        return 1;
    }
    const int moves = std::atoi(argv[2]) * 60;
    const int width = DisplayWidth(display, DefaultScreen(display));
    Window w = argc == 4 ? std::stoul(argv[3], nullptr, 0) : 0;
    if (!w) {
        w = XCreateSimpleWindow(display, DefaultRootWindow(display), width - 160, 0, 140, 60, 0, 0, 0x808080);
        XStoreName(display, w, "mover");
        XMapWindow(display, w);
    }
    XSync(display, False);
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (int i = 0; i < moves; ++i) {
        // Back and forth across the corner, now over it, now beside it.
        const int step = i % 80 < 40 ? i % 40 : 40 - i % 40;
        XMoveWindow(display, w, width - 200 + step * 3, step);
        XFlush(display);
        next.tv_nsec += 1000000000 / 60;
        if (next.tv_nsec >= 1000000000) {
            next.tv_nsec -= 1000000000;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
