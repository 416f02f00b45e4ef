/* Starts a program and says how long it took to map its first window:
 *
 *   voltrim-mapwait OUT -- PROGRAM [ARG...]
 *
 * writes "PID MICROSECONDS" to OUT (MICROSECONDS is -1 for a program that
 * maps nothing within 10 s), from just before the exec to the server's first
 * MapNotify of a top-level window created after the start, then waits for the program and exits
 * with its status. Signals it gets are passed on. */
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static pid_t child;

static void pass_on(int sig) {
    if (child > 0) kill(child, sig);
}

static long long now_us(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

int main(int argc, char **argv) {
    if (argc < 4 || strcmp(argv[2], "--") != 0) {
        fprintf(stderr, "usage: voltrim-mapwait OUT -- PROGRAM [ARG...]\n");
        return 2;
    }
    Display *d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "voltrim-mapwait: no display\n");
        return 2;
    }
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);

    const long long start = now_us();
    child = fork();
    if (child == 0) {
        close(ConnectionNumber(d));
        execvp(argv[3], argv + 3);
        perror(argv[3]);
        _exit(127);
    }
    signal(SIGTERM, pass_on);
    signal(SIGINT, pass_on);

    long long mapped = -1;
    Window created[64];
    int created_count = 0;
    struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
    while (mapped < 0 && now_us() - start < 10000000) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == CreateNotify && created_count < 64) created[created_count++] = e.xcreatewindow.window;
            if (e.type != MapNotify) continue;
            for (int i = 0; i < created_count && mapped < 0; ++i)
                if (created[i] == e.xmap.window) mapped = now_us() - start;
        }
        if (mapped < 0) poll(&p, 1, 100);
    }
    XCloseDisplay(d);
    FILE *out = fopen(argv[1], "w");
    if (out) {
        fprintf(out, "%d %lld\n", (int)child, mapped);
        fclose(out);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
