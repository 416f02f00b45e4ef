/* The floor: the least a battery gauge on X can do. A 46 x 24 window in the
 * top-right corner, the battery's voltage read once a second with pread from
 * a file kept open, the window moved back and raised, and a repaint only
 * when the reading changed. Voltrim's cost is measured against this.
 *
 *   voltrim-floor [POWER_SUPPLY_FOLDER [RIGHT_MARGIN]]
 *
 * (default /sys/class/power_supply/BAT0 and 4 px; bench/compare sets it
 * beside the gauge, not over it, so neither uncovers the other.)
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { kWidth = 46, kHeight = 24, kTop = 4 };

static long read_value(int fd) {
    char text[32];
    ssize_t n = fd < 0 ? -1 : pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return -1;
    text[n] = 0;
    return strtol(text, NULL, 10);
}

static long long now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

static void paint(Display *d, Window w, GC gc, long uv) {
    char text[8];
    snprintf(text, sizeof text, "%ld", uv < 0 ? 0 : uv / 10000 % 1000);
    XClearWindow(d, w);
    XDrawRectangle(d, w, gc, 1, 1, kWidth - 3, kHeight - 3);
    XDrawString(d, w, gc, 8, 16, text, (int)strlen(text));
}

int main(int argc, char **argv) {
    const char *folder = argc > 1 ? argv[1] : "/sys/class/power_supply/BAT0";
    const int margin = argc > 2 ? atoi(argv[2]) : 4;
    char path[512];
    snprintf(path, sizeof path, "%s/voltage_now", folder);
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) perror(path);

    Display *d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "voltrim-floor: no display\n");
        return 1;
    }
    int screen = DefaultScreen(d);
    XSetWindowAttributes a;
    memset(&a, 0, sizeof a);
    a.override_redirect = True;
    a.background_pixel = WhitePixel(d, screen);
    a.event_mask = ExposureMask;
    int x = DisplayWidth(d, screen) - kWidth - margin;
    Window w = XCreateWindow(d, RootWindow(d, screen), x, kTop, kWidth, kHeight, 0, CopyFromParent, InputOutput,
                             CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &a);
    XClassHint hint = {"voltrim-floor", "VoltrimFloor"};
    XSetClassHint(d, w, &hint);
    GC gc = XCreateGC(d, w, 0, NULL);
    XSetForeground(d, gc, BlackPixel(d, screen));
    XMapRaised(d, w);
    XFlush(d);

    long shown = read_value(fd);
    long long next = now_ms() + 1000;
    struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
    for (;;) {
        while (XEventsQueued(d, QueuedAfterReading)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == Expose && e.xexpose.count == 0) paint(d, w, gc, shown);
        }
        long long wait = next - now_ms();
        if (wait > 0 && poll(&p, 1, (int)wait) > 0) continue;
        if (now_ms() < next) continue;
        next += 1000;
        long uv = read_value(fd);
        XMoveWindow(d, w, DisplayWidth(d, screen) - kWidth - margin, kTop);
        XRaiseWindow(d, w);
        if (uv != shown) {
            shown = uv;
            paint(d, w, gc, shown);
        }
        XFlush(d);
    }
}
