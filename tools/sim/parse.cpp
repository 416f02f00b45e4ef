#include "parse.h"

#include <cctype>

#include "files/read_file.h"
#include "gauge_view.h"
#include "quantities.h"
#include "tokens.h"

namespace sim {

namespace {

// A line's fault; parse_text adds the file and line.
struct Fault {
    std::string what;
};

[[noreturn]] void fail(std::string what) { throw Fault{std::move(what)}; }

std::string named(std::string_view s) { return quote_word(s); }

// Walks the tokens of one line.
class Line {
public:
    explicit Line(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    bool done() const { return at_ == tokens_.size(); }
    // The next token if it is this word, taken.
    bool take(std::string_view word) {
        if (done() || tokens_[at_].quoted || tokens_[at_].text != word) return false;
        ++at_;
        return true;
    }
    const Token &next(std::string_view what) {
        if (done()) fail("expected " + std::string(what) + " after " + named(last()));
        return tokens_[at_++];
    }
    std::string word(std::string_view what) {
        const Token &t = next(what);
        if (t.quoted) fail("expected " + std::string(what) + ", found the string " + named(t.text));
        return t.text;
    }
    std::string text(std::string_view what) { return next(what).text; }
    const Token *peek() const { return done() ? nullptr : &tokens_[at_]; }
    void end() {
        if (!done()) fail("unexpected " + named(tokens_[at_].text) + " after " + named(last()));
    }

private:
    std::string last() const {
        std::string s;
        for (size_t i = 0; i < at_; ++i) s += (i ? " " : "") + tokens_[i].text;
        return s;
    }

    std::vector<Token> tokens_;
    size_t at_ = 0;
};

template <typename T, typename F>
T must(F &&parse) {
    std::string error;
    auto v = parse(error);
    if (!v) fail(error);
    return static_cast<T>(*v);
}

int integer(Line &line, std::string_view what, int64_t lo, int64_t hi) {
    const std::string w = line.word(what);
    return must<int>([&](std::string &e) { return parse_integer(w, lo, hi, e); });
}

Millis duration(Line &line, std::string_view what) {
    const std::string w = line.word(what);
    return must<Millis>([&](std::string &e) { return parse_duration(w, e); });
}

uint32_t voltage(Line &line, std::string_view what) {
    const std::string w = line.word(what);
    return must<uint32_t>([&](std::string &e) { return parse_voltage(w, e); });
}

constexpr int kMaxCoordinate = 1 << 15;

plat::Rect rect(Line &line) {
    const int x = integer(line, "x", -kMaxCoordinate, kMaxCoordinate);
    const int y = integer(line, "y", -kMaxCoordinate, kMaxCoordinate);
    const int w = integer(line, "a width", 1, kMaxCoordinate);
    const int h = integer(line, "a height", 1, kMaxCoordinate);
    return plat::Rect::of({x, y}, {w, h});
}

// `gauge` or `X Y W H`; the whole screen when neither follows.
Area area(Line &line, bool required) {
    Area a;
    if (line.take("gauge")) {
        a.kind = Area::Kind::Gauge;
    } else if (const Token *t = line.peek();
               t && !t->quoted && !t->text.empty() &&
               (std::isdigit(static_cast<unsigned char>(t->text[0])) || t->text[0] == '-')) {
        a.kind = Area::Kind::Rect;
        a.rect = rect(line);
    } else if (required) {
        fail("expected an area: 'gauge' or x y width height");
    }
    return a;
}

uint8_t ac_value(std::string_view v) {
    if (v == "0" || v == "off") return 0;
    if (v == "1" || v == "on") return 1;
    if (v == "255" || v == "unknown") return 255;
    fail("ac: " + named(v) + " is not 0 (off), 1 (on) or 255 (unknown)");
}

uint8_t flag_value(std::string_view v) {
    static constexpr struct {
        std::string_view name;
        int bits;
    } names[] = {{"none", 0},     {"high", 1},       {"low", 2},       {"critical", 4},
                 {"charging", 8}, {"nobattery", 128}, {"unknown", 255}};
    if (!v.empty() && std::isdigit(static_cast<unsigned char>(v[0])))
        return must<uint8_t>([&](std::string &e) { return parse_integer(v, 0, 255, e); });
    int bits = 0;
    while (!v.empty()) {
        const size_t plus = v.find('+');
        const std::string_view name = v.substr(0, plus);
        bool known = false;
        for (const auto &n : names)
            if (n.name == name) bits |= n.bits, known = true;
        if (!known)
            fail("flag: " + named(name) +
                 " is neither a number nor one of none, high, low, critical, charging, nobattery, unknown");
        v = plus == std::string_view::npos ? std::string_view{} : v.substr(plus + 1);
    }
    return static_cast<uint8_t>(bits);
}

BatteryFields fields(Line &line) {
    BatteryFields f;
    while (!line.done()) {
        const std::string w = line.word("ac=, flag= or temp=");
        const size_t eq = w.find('=');
        const std::string key = w.substr(0, eq), value = eq == std::string::npos ? "" : w.substr(eq + 1);
        if (eq == std::string::npos || value.empty()) fail(named(w) + " is not ac=, flag= or temp= with a value");
        if (key == "ac") f.ac = ac_value(value);
        else if (key == "flag") f.flag = flag_value(value);
        else if (key == "temp")
            f.temperature = must<int32_t>([&](std::string &e) { return parse_temperature(value, e); });
        else fail("unknown battery field " + named(key) + " (ac, flag and temp are known)");
    }
    return f;
}

Action battery(Line &line) {
    if (line.take("fail")) {
        line.end();
        return BatteryFail{};
    }
    Battery b;
    b.mv = voltage(line, "a voltage or 'fail'");
    b.fields = fields(line);
    return b;
}

Action ramp(Line &line) {
    Ramp r;
    r.from_mv = voltage(line, "the start voltage");
    if (!line.take("->")) fail("expected '->' after the start voltage");
    r.to_mv = voltage(line, "the end voltage");
    if (!line.take("over")) fail("expected 'over' and a duration after the end voltage");
    r.over = duration(line, "a duration");
    r.fields = fields(line);
    return r;
}

Action spike(Line &line) {
    std::string w = line.word("a change of voltage such as -150mV");
    const bool down = !w.empty() && w[0] == '-';
    if (!w.empty() && (w[0] == '-' || w[0] == '+')) w.erase(0, 1);
    const uint32_t mv = must<uint32_t>([&](std::string &e) { return parse_voltage(w, e); });
    if (mv > 100'000) fail("a spike of " + w + " is more than the 100000 mV a battery could swing");
    Spike s;
    s.delta_mv = down ? -static_cast<int32_t>(mv) : static_cast<int32_t>(mv);
    if (!line.take("for")) fail("expected 'for' and a duration after the change of voltage");
    s.over = duration(line, "a duration");
    line.end();
    return s;
}

Action tap(Line &line) {
    if (line.take("gauge")) {
        line.end();
        return TapGauge{};
    }
    if (line.take("item")) {
        TapItem t{line.text("the item's text")};
        line.end();
        return t;
    }
    TapAt t;
    t.at.x = integer(line, "x, 'gauge' or 'item'", -kMaxCoordinate, kMaxCoordinate);
    t.at.y = integer(line, "y", -kMaxCoordinate, kMaxCoordinate);
    line.end();
    return t;
}

Action key(Line &line) {
    static constexpr struct {
        std::string_view name;
        plat::Key key;
    } keys[] = {{"enter", plat::Key::Enter}, {"escape", plat::Key::Escape}, {"up", plat::Key::Up},
                {"down", plat::Key::Down},   {"space", plat::Key::Space}};
    const std::string w = line.word("a key");
    for (const auto &k : keys)
        if (k.name == w) {
            line.end();
            return PressKey{k.key, w};
        }
    fail("unknown key " + named(w) + " (enter, escape, up, down and space are known)");
}

int scale(Line &line) { return integer(line, "a scale", 1, 64); }

Action screenshot(Line &line) {
    Screenshot s;
    s.file = line.text("a file name");
    s.area = area(line, false);
    if (line.take("scale")) s.scale = scale(line);
    line.end();
    return s;
}

Action sheet(Line &line) {
    Sheet s;
    s.file = line.text("a file name");
    if (!line.take("every")) fail("expected 'every' and a duration after the file name");
    s.every = duration(line, "a duration");
    if (s.every <= 0) fail("a sheet needs a time between frames above 0");
    while (!line.done()) {
        if (line.take("columns")) s.columns = integer(line, "a number of columns", 1, 64);
        else if (line.take("scale")) s.scale = scale(line);
        else if (line.take("title")) s.title = line.text("a title");
        else fail("unexpected " + named(line.text("")) + " (columns, scale and title may follow)");
    }
    return s;
}

Action plot(Line &line) {
    Plot p;
    p.file = line.text("a file name");
    if (line.take("title")) p.title = line.text("a title");
    line.end();
    return p;
}

Action expect_window(Line &line) {
    ExpectWindow e;
    e.class_name = line.text("a window class");
    using K = WindowCheck::Kind;
    static constexpr struct {
        std::string_view name;
        K kind;
    } words[] = {{"visible", K::Visible}, {"hidden", K::Hidden}, {"topmost", K::Topmost},
                 {"not-topmost", K::NotTopmost}, {"absent", K::Absent}};
    while (!line.done()) {
        if (line.take("at")) {
            e.checks.push_back({K::At, rect(line)});
            continue;
        }
        const std::string w = line.word("a state");
        bool known = false;
        for (const auto &each : words)
            if (each.name == w) e.checks.push_back({each.kind, {}}), known = true;
        if (!known)
            fail("unknown window state " + named(w) +
                 " (visible, hidden, topmost, not-topmost, absent and at x y w h are known)");
    }
    if (e.checks.empty()) fail("expected a state after the window class (such as visible)");
    return e;
}

Action expect(Line &line) {
    if (line.take("window")) return expect_window(line);
    if (line.take("no")) {
        Action a;
        if (line.take("box")) a = ExpectNoBox{};
        else if (line.take("menu")) a = ExpectNoMenu{};
        else if (line.take("plug")) a = ExpectPlug{false};
        else fail("expected 'box', 'menu' or 'plug' after 'expect no'");
        line.end();
        return a;
    }
    if (line.take("box")) {
        ExpectBox b;
        b.caption = line.text("the box's caption");
        if (!line.done()) b.text = line.text("the box's text");
        line.end();
        return b;
    }
    if (line.take("menu")) {
        ExpectMenu m;
        while (!line.done()) m.items.push_back(line.text("an item"));
        if (m.items.empty()) fail("expected the menu's items (\"-\" for a separator)");
        return m;
    }
    if (line.take("pixels")) {
        ExpectPixels p;
        p.area = area(line, true);
        if (!line.take("equal")) fail("expected 'equal' and a file name after the area");
        p.file = line.text("a file name");
        line.end();
        return p;
    }
    if (line.take("shown")) {
        std::string w = line.word("a percentage");
        if (!w.empty() && w.back() == '%') w.pop_back();
        ExpectShown s{must<int>([&](std::string &e) { return parse_integer(w, 0, 100, e); })};
        line.end();
        return s;
    }
    if (line.take("bar")) {
        ExpectBar b{integer(line, "a bar length in pixels", 0, 25)};
        line.end();
        return b;
    }
    if (line.take("fill")) {
        ExpectFill f{line.word("a colour")};
        if (!fill_colour_known(f.colour))
            fail("unknown fill colour " + named(f.colour) + " (" + fill_colour_names() + ")");
        line.end();
        return f;
    }
    if (line.take("plug")) {
        line.end();
        return ExpectPlug{true};
    }
    for (const bool paints : {false, true})
        if (line.take(paints ? "paints" : "ticks")) {
            ExpectCount e{paints, integer(line, "a count", 0, INT32_MAX)};
            line.end();
            return e;
        }
    if (line.take("ended")) {
        ExpectEnded e{integer(line, "an exit code", INT32_MIN, INT32_MAX)};
        line.end();
        return e;
    }
    if (line.take("running")) {
        line.end();
        return ExpectRunning{};
    }
    fail("unknown expectation " + named(line.text("what to expect")) +
         " (window, box, no box, menu, no menu, pixels, shown, bar, fill, plug, no plug, ticks, paints, ended, "
         "running)");
}

// Commands with nothing after their name.
template <typename T>
Action bare(Line &line) {
    line.end();
    return T{};
}

Action command(Line &line) {
    const std::string name = line.word("a command");
    if (name == "screen") {
        const std::string w = line.word("a size such as 240x320");
        const size_t x = w.find('x');
        std::string e1, e2;
        const auto width = x == std::string::npos ? std::nullopt : parse_integer(w.substr(0, x), 1, 4096, e1);
        const auto height = x == std::string::npos ? std::nullopt : parse_integer(w.substr(x + 1), 1, 4096, e2);
        if (!width || !height) fail(named(w) + " is not a screen size from 1x1 to 4096x4096 (such as 240x320)");
        line.end();
        return ScreenSize{{static_cast<int>(*width), static_cast<int>(*height)}};
    }
    if (name == "indicator") {
        const std::string w = line.word("on or off");
        if (w != "on" && w != "off") fail("expected on or off after 'indicator', found " + named(w));
        line.end();
        return Indicator{w == "on"};
    }
    if (name == "battery") return battery(line);
    if (name == "ramp") return ramp(line);
    if (name == "spike") return spike(line);
    if (name == "trace") {
        Trace t{line.text("a file name")};
        line.end();
        return t;
    }
    if (name == "start") return bare<Start>(line);
    if (name == "wait") {
        Wait w{duration(line, "a duration")};
        line.end();
        return w;
    }
    if (name == "tap") return tap(line);
    if (name == "press") {
        const std::string w = line.word("'ok'");
        if (w != "ok") fail("expected 'ok' after 'press' (press ok taps the box's OK button), found " + named(w));
        line.end();
        return PressOk{};
    }
    if (name == "key") return key(line);
    if (name == "close") return bare<Close>(line);
    if (name == "second-copy") {
        SecondCopy s;
        if (line.take("expect")) s.expect = integer(line, "an exit code", INT32_MIN, INT32_MAX);
        line.end();
        return s;
    }
    if (name == "screenshot") return screenshot(line);
    if (name == "sheet") return sheet(line);
    if (name == "plot") return plot(line);
    if (name == "expect") return expect(line);
    fail("unknown command " + named(name) +
         " (screen, indicator, battery, ramp, spike, trace, start, wait, tap, press, key, close, second-copy, "
         "screenshot, sheet, plot, expect)");
}

std::string trimmed(std::string_view s) {
    const size_t hash = [&] {
        bool in_string = false;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '\\' && in_string) ++i;
            else if (s[i] == '"') in_string = !in_string;
            else if (s[i] == '#' && !in_string && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t')) return i;
        }
        return s.size();
    }();
    s = s.substr(0, hash);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return std::string(s);
}

}  // namespace

std::optional<Scenario> parse_scenario_text(const std::string &file, std::string_view text, std::string &error) {
    Scenario sc;
    sc.file = file;
    sc.folder = std::filesystem::path(file).parent_path();
    int line_no = 0;
    int first_action = 0;
    while (!text.empty()) {
        ++line_no;
        const size_t nl = text.find('\n');
        const std::string_view raw = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        std::vector<Token> tokens;
        std::string why;
        if (!split_line(raw, tokens, why)) {
            error = file + ":" + std::to_string(line_no) + ": " + why;
            return std::nullopt;
        }
        if (tokens.empty()) continue;
        Command c;
        c.line = line_no;
        c.text = trimmed(raw);
        try {
            Line line(std::move(tokens));
            c.action = command(line);
            if (const auto *s = std::get_if<ScreenSize>(&c.action); s && !first_action) sc.device.screen = s->size;
            else if (const auto *i = std::get_if<Indicator>(&c.action)) {
                if (first_action)
                    fail("'indicator' must come before the device is first used (line " +
                         std::to_string(first_action) + ")");
                sc.device.indicator = i->on;
            } else if (!first_action) {
                first_action = line_no;
            }
        } catch (const Fault &f) {
            error = file + ":" + std::to_string(line_no) + ": " + f.what;
            return std::nullopt;
        }
        sc.commands.push_back(std::move(c));
    }
    return sc;
}

std::optional<Scenario> parse_scenario(const std::string &file, std::string &error) {
    const auto text = plat::read_regular_file(file, kMaxScenarioBytes, error);
    if (!text) return std::nullopt;
    return parse_scenario_text(file, *text, error);
}

}  // namespace sim
