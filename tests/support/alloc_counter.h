// Counts the test binary's heap allocations, to show a path allocates none.
#pragma once

namespace plat::test {

// Calls of operator new (any form) and, where the build allows replacing
// them, of malloc, calloc and realloc, since the program started.
long allocations();

// False under AddressSanitizer, which owns malloc: then only operator new
// is counted.
bool counts_malloc();

}  // namespace plat::test
