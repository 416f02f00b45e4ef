/* Preloaded into the gauge: counts heap allocations (malloc, calloc,
 * realloc; operator new comes through malloc) and appends the count so far
 * to $VOLTRIM_ALLOC_LOG each time the process gets SIGUSR1. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <stdatomic.h>
#include <stddef.h>
#include <stdlib.h>
#include <unistd.h>

extern void *__libc_malloc(size_t);
extern void *__libc_calloc(size_t, size_t);
extern void *__libc_realloc(void *, size_t);

static atomic_long count;
static int log_fd = -1;

void *malloc(size_t n) {
    ++count;
    return __libc_malloc(n);
}
void *calloc(size_t n, size_t size) {
    ++count;
    return __libc_calloc(n, size);
}
void *realloc(void *p, size_t n) {
    ++count;
    return __libc_realloc(p, n);
}

static void report(int sig) {
    (void)sig;
    char text[24];
    int i = sizeof text;
    text[--i] = '\n';
    long n = count;
    do {
        text[--i] = (char)('0' + n % 10);
    } while ((n /= 10) && i > 0);
    if (log_fd >= 0) (void)!write(log_fd, text + i, sizeof text - i);
}

__attribute__((constructor)) static void start(void) {
    const char *path = getenv("VOLTRIM_ALLOC_LOG");
    if (!path) return;
    log_fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    struct sigaction action = {0};
    action.sa_handler = report;
    sigaction(SIGUSR1, &action, NULL);
}
