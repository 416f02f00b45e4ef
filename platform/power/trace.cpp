#include "power/trace.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "files/read_file.h"

namespace plat {

namespace {

constexpr const char *kFieldNames[] = {"seconds", "voltage_mv", "ac", "flag", "temperature"};
constexpr size_t kFieldCount = std::size(kFieldNames);
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Lines are split at '\n' alone, so dropping '\r' is what lets files with CRLF line ends parse.
// The result is a view into the caller's text.
std::string_view trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Only the column names make a header: a row that merely fails to parse is
// an error, not something to drop without a word.
bool is_header(const std::string_view (&f)[kFieldCount], size_t count) {
    if (count != kFieldCount) return false;
    for (size_t i = 0; i < kFieldCount; ++i)
        if (f[i] != kFieldNames[i]) return false;
    return true;
}

// One line's failure, with the line number added by the caller.
struct Fault {
    std::string what;
};

// "12" or "12.345..." to milliseconds, rounding on the fourth decimal.
std::optional<Millis> parse_seconds(std::string_view s, Fault &fault) {
    const size_t dot = s.find('.');
    const std::string_view whole = s.substr(0, dot);
    const std::string_view frac = dot == std::string_view::npos ? std::string_view{} : s.substr(dot + 1);
    const auto all_digits = [](std::string_view d) {
        for (char c : d)
            if (!is_digit(c)) return false;
        return !d.empty();
    };
    // Digits are needed on both sides of a dot, so "12." and ".5" are refused. Signs are refused
    // too, so a time is never negative.
    if (!all_digits(whole) || (dot != std::string_view::npos && !all_digits(frac))) {
        fault.what = "seconds: " + quoted_prefix(s) + " is not a time in seconds (such as 12 or 1.5)";
        return std::nullopt;
    }
    // One second of headroom, so that the multiplication by 1000 and up to 1000 ms of fraction
    // added after it cannot overflow.
    constexpr int64_t kMaxSeconds = std::numeric_limits<Millis>::max() / 1000 - 1;
    int64_t secs = 0;
    const auto [end, ec] = std::from_chars(whole.data(), whole.data() + whole.size(), secs);
    (void)end;
    if (ec != std::errc{} || secs > kMaxSeconds) {
        fault.what = "seconds: " + quoted_prefix(s) + " is too large";
        return std::nullopt;
    }
    int64_t ms = 0;
    // Missing decimals count as zeros, so "1.5" gives 500 ms. Rounding may carry into the seconds:
    // "1.9996" gives 999, then 1000, and the sum comes to 2000.
    for (size_t i = 0; i < 3; ++i) ms = ms * 10 + (i < frac.size() ? frac[i] - '0' : 0);
    if (frac.size() > 3 && frac[3] >= '5') ++ms;
    return secs * 1000 + ms;
}

std::optional<int64_t> parse_integer(size_t field, std::string_view s, int64_t lo, int64_t hi, Fault &fault) {
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    const std::string name = kFieldNames[field];
    // from_chars stops at the first character it cannot use, so "12x" parses but ends early and is
    // caught by the end check. It takes a leading minus but no plus, so "+5" is refused here. A
    // number too big for int64_t falls through to the range message below.
    if (s.empty() || (ec == std::errc{} && end != s.data() + s.size()) || ec == std::errc::invalid_argument) {
        fault.what = name + ": " + quoted_prefix(s) + " is not a whole number";
        return std::nullopt;
    }
    if (ec == std::errc::result_out_of_range || v < lo || v > hi) {
        fault.what = name + ": " + quoted_prefix(s) + " is out of range (" + std::to_string(lo) + " to " +
                     std::to_string(hi) + ")";
        return std::nullopt;
    }
    return v;
}

struct Row {
    Millis at = 0;
    Reading reading;
};

std::optional<Row> parse_row(const std::string_view (&f)[kFieldCount], Fault &fault) {
    Row row;
    const auto at = parse_seconds(f[0], fault);
    if (!at) return std::nullopt;
    row.at = *at;

    const auto mv = parse_integer(1, f[1], 0, std::numeric_limits<uint32_t>::max(), fault);
    if (!mv) return std::nullopt;
    const auto ac = parse_integer(2, f[2], 0, 255, fault);
    if (!ac) return std::nullopt;
    if (*ac != AC_LINE_OFFLINE && *ac != AC_LINE_ONLINE && *ac != AC_LINE_UNKNOWN) {
        fault.what = "ac: " + quoted_prefix(f[2]) + " is not 0, 1 or 255";
        return std::nullopt;
    }
    const auto flag = parse_integer(3, f[3], 0, 255, fault);
    if (!flag) return std::nullopt;
    const auto temp =
        parse_integer(4, f[4], std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), fault);
    if (!temp) return std::nullopt;

    row.reading.voltage_mv = static_cast<uint32_t>(*mv);
    row.reading.ac = static_cast<uint8_t>(*ac);
    row.reading.flag = static_cast<uint8_t>(*flag);
    row.reading.temperature = static_cast<int32_t>(*temp);
    return row;
}

}  // namespace

std::unique_ptr<PowerTimeline> load_trace(const std::string &path, std::string &error) {
    const auto contents = read_regular_file(path, kMaxTraceBytes, error);
    if (!contents) return nullptr;
    return parse_trace(*contents, path, error);
}

std::unique_ptr<PowerTimeline> parse_trace(std::string_view text, const std::string &path, std::string &error) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());

    auto timeline = std::make_unique<PowerTimeline>();
    bool first = true;
    Millis last_at = 0;
    std::string last_text;
    size_t line_no = 0;
    std::string_view rest = text;
    while (!rest.empty()) {
        ++line_no;
        const size_t nl = rest.find('\n');
        const std::string_view line = trim(rest.substr(0, nl));
        rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
        if (line.empty() || line.front() == '#') continue;

        std::string_view fields[kFieldCount];
        size_t count = 0;
        std::string_view scan = line;
        for (;;) {
            const size_t comma = scan.find(',');
            if (count < kFieldCount) fields[count] = trim(scan.substr(0, comma));
            ++count;
            if (comma == std::string_view::npos) break;
            scan.remove_prefix(comma + 1);
        }

        const bool header = first && is_header(fields, count);
        first = false;
        if (header) continue;

        const std::string where = path + ":" + std::to_string(line_no) + ": ";
        if (count != kFieldCount) {
            error =
                where + "expected 5 fields (seconds,voltage_mv,ac,flag,temperature), found " + std::to_string(count);
            return nullptr;
        }
        Fault fault;
        const auto row = parse_row(fields, fault);
        if (!row) {
            error = where + fault.what;
            return nullptr;
        }
        if (!timeline->empty() && row->at < last_at) {
            error =
                where + "seconds: " + quoted_prefix(fields[0]) + " is earlier than the line before (" + last_text + ")";
            return nullptr;
        }
        last_at = row->at;
        last_text = quoted_prefix(fields[0]);
        timeline->set(row->at, row->reading);
    }
    if (timeline->empty()) {
        error = path + ": holds no readings";
        return nullptr;
    }
    return timeline;
}

}  // namespace plat
