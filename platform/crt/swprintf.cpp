// swprintf as the device's C runtime has it: the count of code units the
// buffer holds, and %s meaning a wide string. Besides %s: %ls (wide too),
// %hs (a narrow UTF-8 string), %d %i %u %x %X, %c (a WCHAR passed as int;
// %hc a narrow char), %%; flags '-', '0', '+', ' ' and '#', a width and a
// precision as numbers or '*'. On the device int and long are both 32 bits, so the 'l'
// modifier changes nothing for numbers: %ld takes an int, not a 64-bit long.
// 'h' narrows a number to 16 bits, as in C. A string's precision counts the
// code units written. Output that does not fit gives -1, the platform's
// documented answer, with as much as fits written and terminated.
#include <windows.h>

#include <climits>
#include <cstdarg>
#include <string>

#include "crt/wstr.h"

namespace {

using plat::is_high_surrogate;

// Keeps at most count - 1 units so the terminator always has room.
class Output {
public:
    Output(WCHAR *buffer, size_t count) : buffer_(buffer), capacity_(count - 1) {}

    bool put(char16_t c) {
        if (length_ == capacity_) {
            overflowed_ = true;
            return false;
        }
        buffer_[length_++] = c;
        return true;
    }
    bool repeat(char16_t c, size_t times) {
        for (size_t i = 0; i < times; ++i)
            if (!put(c)) return false;
        return true;
    }
    bool write(std::u16string_view text) {
        for (char16_t c : text)
            if (!put(c)) return false;
        return true;
    }

    // Half a surrogate pair at the cut would read as a broken character.
    int finish(bool failed) {
        if (overflowed_ && length_ > 0 && is_high_surrogate(buffer_[length_ - 1])) --length_;
        buffer_[length_] = 0;
        return failed || overflowed_ ? -1 : static_cast<int>(length_);
    }

private:
    WCHAR *buffer_;
    size_t capacity_;
    size_t length_ = 0;
    bool overflowed_ = false;
};

enum class Length { kNone, kShort, kLong };

struct Directive {
    bool left = false;   // '-'
    bool zero = false;   // '0'
    bool plus = false;   // '+': a sign on every signed number
    bool space = false;  // ' ': a space where a non-negative number has no sign
    bool alt = false;    // '#': 0x or 0X before a non-zero hexadecimal number
    int width = 0;
    int precision = -1;  // none
    Length length = Length::kNone;
};

// The arguments, passed along by reference to the pieces that take them.
struct Arguments {
    va_list list;
};

// A number field in the format; false when it does not fit an int.
bool parse_number(const WCHAR *&p, int &value) {
    long long v = 0;
    while (*p >= u'0' && *p <= u'9') {
        v = v * 10 + (*p++ - u'0');
        if (v > INT_MAX) return false;
    }
    value = static_cast<int>(v);
    return true;
}

void parse_flags(const WCHAR *&p, Directive &d) {
    for (;; ++p) {
        switch (*p) {
        case u'-': d.left = true; break;
        case u'0': d.zero = true; break;
        case u'+': d.plus = true; break;
        case u' ': d.space = true; break;
        case u'#': d.alt = true; break;
        default: return;
        }
    }
}

// Width, precision and length after the flags; false for a field that
// does not fit an int.
bool parse_fields(const WCHAR *&p, Arguments &args, Directive &d) {
    if (*p == u'*') {
        ++p;
        const int w = va_arg(args.list, int);
        // A negative width from the argument list means left-justified.
        if (w == INT_MIN) return false;
        if (w < 0) d.left = true, d.width = -w;
        else d.width = w;
    } else if (!parse_number(p, d.width)) {
        return false;
    }
    if (*p == u'.') {
        ++p;
        if (*p == u'*') {
            ++p;
            const int prec = va_arg(args.list, int);
            d.precision = prec < 0 ? -1 : prec;
        } else if (!parse_number(p, d.precision)) {
            return false;
        }
    }
    if (*p == u'h') d.length = Length::kShort, ++p;
    else if (*p == u'l') d.length = Length::kLong, ++p;
    return true;
}

size_t padding(int width, size_t used) {
    return width > 0 && static_cast<size_t>(width) > used ? static_cast<size_t>(width) - used : 0;
}

// `prefix` is what goes before the digits and any zeros: a sign, or 0x.
bool emit_integer(Output &out, const Directive &d, std::u16string_view prefix, unsigned magnitude, unsigned base,
                  bool upper) {
    const char *digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char16_t text[32];
    size_t n = 0;
    for (unsigned v = magnitude; v != 0; v /= base) text[n++] = static_cast<char16_t>(digits[v % base]);
    // Without a precision a zero still shows one digit; with precision 0 it shows none.
    const size_t min_digits = d.precision < 0 ? 1 : static_cast<size_t>(d.precision);
    const size_t zeros = min_digits > n ? min_digits - n : 0;
    const size_t used = prefix.size() + zeros + n;
    const size_t pad = padding(d.width, used);
    const bool zero_pad = d.zero && !d.left && d.precision < 0;

    if (!d.left && !zero_pad && !out.repeat(u' ', pad)) return false;
    if (!out.write(prefix)) return false;
    if (zero_pad && !out.repeat(u'0', pad)) return false;
    if (!out.repeat(u'0', zeros)) return false;
    while (n > 0)
        if (!out.put(text[--n])) return false;
    return !d.left || out.repeat(u' ', pad);
}

bool emit_signed(Output &out, const Directive &d, int v) {
    if (d.length == Length::kShort) v = static_cast<short>(v);
    const unsigned magnitude = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    const std::u16string_view sign = v < 0 ? u"-" : d.plus ? u"+" : d.space ? u" " : u"";
    return emit_integer(out, d, sign, magnitude, 10, false);
}

bool emit_unsigned(Output &out, const Directive &d, WCHAR conv, unsigned v) {
    if (d.length == Length::kShort) v = static_cast<unsigned short>(v);
    const bool hex = conv != u'u';
    const std::u16string_view prefix = hex && d.alt && v != 0 ? (conv == u'X' ? u"0X" : u"0x") : u"";
    return emit_integer(out, d, prefix, v, hex ? 16 : 10, conv == u'X');
}

bool emit_text(Output &out, const Directive &d, std::u16string_view text) {
    if (d.precision >= 0 && text.size() > static_cast<size_t>(d.precision)) text = text.substr(0, d.precision);
    const size_t pad = padding(d.width, text.size());
    if (!d.left && !out.repeat(u' ', pad)) return false;
    if (!out.write(text)) return false;
    return !d.left || out.repeat(u' ', pad);
}

bool emit_char(Output &out, const Directive &d, int v) {
    char16_t c = static_cast<char16_t>(v);
    if (d.length == Length::kShort) {
        const auto byte = static_cast<unsigned char>(v);
        c = byte < 0x80 ? byte : static_cast<char16_t>(plat::kReplacementChar);
    }
    Directive plain = d;
    plain.precision = -1;
    return emit_text(out, plain, {&c, 1});
}

// Reads a wide string without looking past the precision, so an
// unterminated array with a precision is fine, as in C.
std::u16string_view wide_argument(const WCHAR *s, int precision) {
    if (!s) return u"(null)";
    size_t n = 0;
    while ((precision < 0 || n < static_cast<size_t>(precision)) && s[n] != 0) ++n;
    return {s, n};
}

bool emit_string(Output &out, const Directive &d, Arguments &args) {
    if (d.length == Length::kShort) {
        const char *s = va_arg(args.list, const char *);
        const std::u16string wide = s ? plat::utf16_from_utf8(s) : std::u16string(u"(null)");
        return emit_text(out, d, wide);
    }
    const WCHAR *s = va_arg(args.list, const WCHAR *);
    return emit_text(out, d, wide_argument(s, d.precision));
}

enum class Step { kDone, kFull, kBad };

// One conversion, its argument taken from the list.
Step convert(Output &out, WCHAR conv, const Directive &d, Arguments &args) {
    bool room = true;
    switch (conv) {
    case u'd':
    case u'i': room = emit_signed(out, d, va_arg(args.list, int)); break;
    case u'u':
    case u'x':
    case u'X': room = emit_unsigned(out, d, conv, va_arg(args.list, unsigned)); break;
    case u'c': room = emit_char(out, d, va_arg(args.list, int)); break;
    case u's': room = emit_string(out, d, args); break;
    case u'%': room = out.put(u'%'); break;
    default: return Step::kBad;  // an unknown conversion, or the format ended inside one
    }
    return room ? Step::kDone : Step::kFull;
}

}  // namespace

int swprintf(WCHAR *buffer, size_t count, const WCHAR *format, ...) {
    if (!buffer || count == 0) return -1;
    Output out(buffer, count);
    if (!format) return out.finish(true);

    Arguments args;
    va_start(args.list, format);
    Step step = Step::kDone;
    for (const WCHAR *p = format; step == Step::kDone && *p != 0;) {
        if (*p != u'%') {
            if (!out.put(*p++)) step = Step::kFull;
            continue;
        }
        ++p;
        Directive d;
        parse_flags(p, d);
        if (!parse_fields(p, args, d)) {
            step = Step::kBad;
            break;
        }
        // Never step past the terminator, even when the format ends here.
        const WCHAR conv = *p;
        if (conv != 0) ++p;
        // Once full the answer is -1 whatever follows, so the loop stops: a
        // huge width later in the format must not cost time.
        step = convert(out, conv, d, args);
    }
    va_end(args.list);
    return out.finish(step == Step::kBad);
}
