/*
 * Keeps one context pointer per thread, which scopes set and put back.
 */
#include "core/context.h"

#include <cstdio>
#include <cstdlib>

namespace plat {

namespace {
thread_local Context *bound = nullptr;
}

Context &Context::current() {
    if (!bound) {
        std::fputs("voltrim: a platform call was made on a thread with no platform context\n", stderr);
        std::abort();
    }
    return *bound;
}

Context *Context::current_or_null() { return bound; }

// Saving the previous binding lets scopes nest; they must end in reverse order.
ContextScope::ContextScope(Context &context) : previous_(bound) { bound = &context; }
ContextScope::~ContextScope() { bound = previous_; }

}  // namespace plat
