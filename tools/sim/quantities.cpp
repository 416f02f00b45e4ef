/*
 * Turns quantities such as 1.5h, 3.85V or -5.2C into integers, and virtual times back into text. A
 * word with a unit is split in two, its number is read as an integer plus a count of decimals, and
 * the product with the unit's scale must come out whole. The public parsers then check their own
 * range before narrowing from 128 bits. A failed parse returns nullopt and sets error to a message
 * quoting the word.
 */
#include "quantities.h"

#include "tokens.h"

#include <cstdio>
#include <limits>

namespace sim {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string named(std::string_view s) { return quote_word(s); }

// A decimal number (optionally negative) times `scale`, which must come out
// whole. Digits are capped so the arithmetic below cannot overflow.
struct Decimal {
    bool negative = false;
    __int128 digits = 0;  // all digits, point removed
    int decimals = 0;     // how many of them follow the point
};

// Needs at least one digit, and one after the point if there is a point: ".5" passes, while "",
// "-", "5." and "1.2.3" fail. A minus sign is taken only with allow_sign; otherwise it fails as a
// non-digit.
std::optional<Decimal> parse_decimal(std::string_view s, bool allow_sign) {
    Decimal d;
    if (allow_sign && !s.empty() && s[0] == '-') {
        d.negative = true;
        s.remove_prefix(1);
    }
    bool point = false;
    int count = 0;
    for (char c : s) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        // Leading zeros and decimals count towards the 18 digits too, so digits stays below 10^18.
        if (!is_digit(c) || ++count > 18) return std::nullopt;
        d.digits = d.digits * 10 + (c - '0');
        if (point) ++d.decimals;
    }
    if (count == 0 || (point && d.decimals == 0)) return std::nullopt;
    return d;
}

// The number's value times `scale`, when that is whole.
std::optional<__int128> scaled(const Decimal &d, int64_t scale) {
    __int128 divisor = 1;
    for (int i = 0; i < d.decimals; ++i) divisor *= 10;
    // For 1.5h, digits is 15 with one decimal, so 15 * 3600000 / 10 gives 5400000. The largest
    // scale here is 86400000, which keeps the product under 10^26, well within 128 bits.
    const __int128 v = d.digits * scale;
    if (v % divisor != 0) return std::nullopt;
    return d.negative ? -(v / divisor) : v / divisor;
}

struct Unit {
    std::string_view name;
    int64_t scale;
};

// The number and the unit it ends with, from the units given.
template <size_t N>
[[nodiscard]] std::optional<__int128> number_with_unit(std::string_view s, const Unit (&units)[N], bool allow_sign,
                                                       std::string_view what, std::string_view examples,
                                                       std::string_view finest, std::string &error) {
    size_t end = 0;
    while (end < s.size() && (is_digit(s[end]) || s[end] == '.' || (end == 0 && s[end] == '-'))) ++end;
    const std::string_view number = s.substr(0, end), unit = s.substr(end);
    // The unit must match in full, case included, so the order of the table does not matter.
    for (const Unit &u : units) {
        if (unit != u.name) continue;
        const auto d = parse_decimal(number, allow_sign);
        // A malformed number with a known unit gets the same message as an unknown unit, below the
        // loop.
        if (!d) break;
        const auto v = scaled(*d, u.scale);
        // With 1.2345s, 12345 * 1000 leaves 5000 over when divided by 10000, so it is refused
        // rather than rounded.
        if (!v) {
            error = named(s) + " is finer than " + std::string(finest);
            return std::nullopt;
        }
        return v;
    }
    error = named(s) + " is not " + std::string(what) + " (such as " + std::string(examples) + ")";
    return std::nullopt;
}

}  // namespace

std::optional<Millis> parse_duration(std::string_view s, std::string &error) {
    static constexpr Unit units[] = {{"ms", 1}, {"s", 1000}, {"min", 60'000}, {"h", 3'600'000}, {"d", 86'400'000}};
    // One part or several run together, largest first: 1h30min, 2min15.5s.
    __int128 total = 0;
    std::string_view rest = s;
    // The body runs once even for an empty word, so that it fails with a message instead of coming
    // out as 0. Each pass takes a run of digits and points, then everything up to the next one:
    // 1h30min gives "1h" and "30min", 3600000 + 1800000 = 5400000.
    do {
        size_t end = 0;
        while (end < rest.size() && (is_digit(rest[end]) || rest[end] == '.')) ++end;
        while (end < rest.size() && !is_digit(rest[end]) && rest[end] != '.') ++end;
        const std::string_view part = rest.substr(0, end);
        rest.remove_prefix(end);
        const auto v = number_with_unit(part, units, false, "a duration", "500ms, 2s, 10min, 1.5h, 1d or 1h30min",
                                        "a millisecond", error);
        if (!v) {
            // The message so far quotes only the failing part; this one quotes the word as it was
            // written. For "-5s" the first part is just "-".
            if (part.size() != s.size())
                error = named(s) + " is not a duration (such as 500ms, 2s, 10min, 1.5h, 1d or 1h30min)";
            return std::nullopt;
        }
        total += *v;
        // Checked after each part, so total stays small however many parts follow and the final
        // cast cannot lose anything. Exactly 1000d is still accepted.
        if (total > kMaxDuration) {
            error = named(s) + " is longer than the 1000d a scenario may ask for at once";
            return std::nullopt;
        }
    } while (!rest.empty());
    return static_cast<Millis>(total);
}

std::optional<uint32_t> parse_voltage(std::string_view s, std::string &error) {
    static constexpr Unit units[] = {{"mV", 1}, {"V", 1000}};
    const auto v = number_with_unit(s, units, false, "a voltage", "3850mV or 3.85V", "a millivolt", error);
    if (!v) return std::nullopt;
    // No lower bound is needed, because a sign was not allowed.
    if (*v > std::numeric_limits<uint32_t>::max()) {
        error = named(s) + " is more than the 4294967295 mV a reading holds";
        return std::nullopt;
    }
    return static_cast<uint32_t>(*v);
}

std::optional<int32_t> parse_temperature(std::string_view s, std::string &error) {
    // Degrees scale by 10 because readings hold tenths: -5.2C becomes -52, and 25.55C is refused.
    static constexpr Unit units[] = {{"C", 10}};
    const auto v =
        number_with_unit(s, units, true, "a temperature", "25C, 31.5C or -5.2C", "a tenth of a degree", error);
    if (!v) return std::nullopt;
    if (*v > std::numeric_limits<int32_t>::max() || *v < std::numeric_limits<int32_t>::min()) {
        error = named(s) + " does not fit a reading";
        return std::nullopt;
    }
    return static_cast<int32_t>(*v);
}

std::optional<int64_t> parse_integer(std::string_view s, int64_t lo, int64_t hi, std::string &error) {
    const auto d = parse_decimal(s, true);
    // Any decimals are refused, even zero ones, so "5.0" is not a whole number.
    if (!d || d->decimals != 0) {
        error = named(s) + " is not a whole number";
        return std::nullopt;
    }
    const __int128 v = d->negative ? -d->digits : d->digits;
    // Both bounds are inclusive and compared in 128 bits; a value that passes fits int64_t because
    // lo and hi do.
    if (v < lo || v > hi) {
        error = named(s) + " is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")";
        return std::nullopt;
    }
    return static_cast<int64_t>(v);
}

// Negative times show as zero. Hours are not wrapped, so 90061001 gives 25:01:01.001.
std::string clock_text(Millis t) {
    char buf[48];
    const long long ms = t < 0 ? 0 : t;
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld.%03lld", ms / 3'600'000, ms / 60'000 % 60, ms / 1000 % 60,
                  ms % 1000);
    return buf;
}

// Units that are zero are left out, so 5400000 gives "1h 30min"; when all of them are, the result
// is "0s".
std::string span_text(Millis t) {
    if (t < 0) t = 0;
    const long long days = t / 86'400'000, hours = t / 3'600'000 % 24, minutes = t / 60'000 % 60,
                    seconds = t / 1000 % 60, ms = t % 1000;
    std::string out;
    const auto add = [&out](long long v, const char *unit) {
        if (!out.empty()) out += ' ';
        out += std::to_string(v) + unit;
    };
    if (days) add(days, "d");
    if (hours) add(hours, "h");
    if (minutes) add(minutes, "min");
    if (seconds) add(seconds, "s");
    if (ms) add(ms, "ms");
    return out.empty() ? "0s" : out;
}

}  // namespace sim
