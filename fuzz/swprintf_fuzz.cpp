// swprintf with any format and any arguments. The input is a buffer size
// (first byte), a format (bytes as code units, to the first zero) and the
// texts of the arguments (zero-separated). Every argument is a pointer to a
// terminated wide string, so whatever the format reads, a string, a number
// or a width, it reads memory that is there.
#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    const size_t count = data[0];
    size_t at = 1;
    std::u16string format;
    // A directive takes at most three arguments (width, precision, value):
    // five of them never run past the sixteen passed.
    int directives = 0;
    while (at < size && data[at] != 0) {
        if (data[at] == '%' && ++directives > 5) break;
        format += static_cast<char16_t>(data[at++]);
    }
    while (at < size && data[at] != 0) ++at;
    std::vector<std::u16string> texts;
    while (at < size) {
        ++at;
        std::u16string t;
        while (at < size && data[at] != 0) t += static_cast<char16_t>(data[at++]);
        texts.push_back(t);
    }
    if (texts.empty()) texts.push_back(u"");
    std::vector<WCHAR> out(count + 1, u'\xFFFF');
    const WCHAR *a[8];
    for (size_t i = 0; i < 8; ++i) a[i] = texts[i % texts.size()].c_str();
    const int n = swprintf(out.data(), count, format.c_str(), a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[0],
                           a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    if (count > 0) {
        // Terminated within the count (where the result says, when it says:
        // %c may write a zero of its own before it), and never past it.
        bool terminated = false;
        for (size_t i = 0; i < count && !terminated; ++i) terminated = out[i] == 0;
        if (!terminated || out[count] != u'\xFFFF') __builtin_trap();
        if (n >= 0 && (static_cast<size_t>(n) >= count || out[static_cast<size_t>(n)] != 0)) __builtin_trap();
    }
    return 0;
}
