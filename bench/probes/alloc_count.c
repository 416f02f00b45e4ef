/* Counts a program's heap allocations, for bench/compare: preloaded with
 * LD_PRELOAD, it adds one to a counter in the file named by
 * VOLTRIM_ALLOC_COUNT (8 bytes, shared, so another process can read it while
 * the program runs) for every malloc, calloc, realloc and aligned form.
 * glibc only: it hands each call on to glibc's own allocator. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <pthread.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

extern void *__libc_malloc(size_t);
extern void *__libc_calloc(size_t, size_t);
extern void *__libc_realloc(void *, size_t);
extern void *__libc_memalign(size_t, size_t);

static volatile uint64_t *counter;

/* Only the program itself: not the programs it starts, nor its forks. */
static void forget_counter(void) { counter = NULL; }

__attribute__((constructor)) static void open_counter(void) {
    const char *path = getenv("VOLTRIM_ALLOC_COUNT");
    if (!path) return;
    pthread_atfork(NULL, NULL, forget_counter);
    int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    if (ftruncate(fd, sizeof *counter) == 0) {
        void *m = mmap(NULL, sizeof *counter, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (m != MAP_FAILED) counter = m;
    }
    close(fd);
    unsetenv("VOLTRIM_ALLOC_COUNT");
}

static void count(void) {
    if (counter) __atomic_add_fetch(counter, 1, __ATOMIC_RELAXED);
}

void *malloc(size_t n) { return count(), __libc_malloc(n); }
void *calloc(size_t n, size_t size) { return count(), __libc_calloc(n, size); }
void *realloc(void *p, size_t n) { return count(), __libc_realloc(p, n); }
void *memalign(size_t align, size_t n) { return count(), __libc_memalign(align, n); }
void *aligned_alloc(size_t align, size_t n) { return count(), __libc_memalign(align, n); }
int posix_memalign(void **out, size_t align, size_t n) {
    count();
    void *p = __libc_memalign(align, n);
    if (!p) return 12; /* ENOMEM */
    *out = p;
    return 0;
}
