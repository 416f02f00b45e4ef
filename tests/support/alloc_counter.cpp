/*
 * Replaces operator new and, outside AddressSanitizer, the C allocation calls with versions that
 * add to one atomic count before passing the request on. A test reads the count before and after a
 * path and compares. Where malloc is wrapped, one operator new adds two, so an unchanged count is
 * the meaningful result, not the size of a difference.
 */
#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VOLTRIM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOLTRIM_ASAN 1
#endif
#endif

namespace {
// Initialised as a constant, so allocations made by other files' static constructors are counted
// from the start.
std::atomic<long> g_count{0};
}

namespace plat::test {

long allocations() { return g_count.load(); }

bool counts_malloc() {
#ifdef VOLTRIM_ASAN
    return false;
#else
    return true;
#endif
}

}  // namespace plat::test

#ifndef VOLTRIM_ASAN
// glibc's own entry points stay reachable under these names, so counting
// wrappers keep every block in glibc's hands and free needs no wrapper.
extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);

void *malloc(size_t n) {
    ++g_count;
    return __libc_malloc(n);
}
void *calloc(size_t n, size_t size) {
    ++g_count;
    return __libc_calloc(n, size);
}
void *realloc(void *p, size_t n) {
    ++g_count;
    return __libc_realloc(p, n);
}
}
#endif

namespace {
void *counted(size_t n) {
    ++g_count;
    // A request for zero bytes asks for one, because malloc(0) may return null, which would be
    // taken here for lack of memory.
    if (void *p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void *operator new(size_t n) { return counted(n); }
void *operator new[](size_t n) { return counted(n); }
// Reports failure by returning null, so it cannot share counted, which throws.
void *operator new(size_t n, const std::nothrow_t &) noexcept {
    ++g_count;
    return std::malloc(n ? n : 1);
}
void *operator new[](size_t n, const std::nothrow_t &) noexcept {
    ++g_count;
    return std::malloc(n ? n : 1);
}
// Blocks from every form of new above come from malloc, so free is the match; releasing is not
// counted.
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, size_t) noexcept { std::free(p); }
void operator delete[](void *p, size_t) noexcept { std::free(p); }
