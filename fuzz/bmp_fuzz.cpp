// The decoder behind LoadBitmapW: any bytes give a surface or nothing.
#include <cstdint>

#include "gdi/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string why;
    if (const auto s = plat::decode_dib({data, size}, &why)) {
        // Every pixel it claims is there to read.
        volatile uint32_t sum = 0;
        for (const plat::Pixel p : s->pixels()) sum = sum + p;
    }
    return 0;
}
