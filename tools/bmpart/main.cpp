// voltrim-bmpart: turns the text art in res/art into the .bmp files that the
// resource script embeds. Usage: voltrim-bmpart <art.txt> <out.bmp>
#include <cstdio>
#include <fstream>
#include <string>

#include "art.h"
#include "bmp_writer.h"

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: voltrim-bmpart <art.txt> <out.bmp>\n");
        return 2;
    }
    std::string error;
    const auto art = bmpart::load_art(argv[1], error);
    if (!art) {
        std::fprintf(stderr, "voltrim-bmpart: %s\n", error.c_str());
        return 1;
    }
    const std::vector<uint8_t> bytes = bmpart::encode_bmp(*art);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "voltrim-bmpart: %s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
