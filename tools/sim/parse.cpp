/*
 * Turns a scenario's text into a list of commands, or into one error message with file and line.
 * parse_scenario_text() takes a line at a time, splits it into tokens and hands them to a Line, a
 * cursor that the command functions read from left to right. parse_form() picks the function from
 * a table by the leading words; 'expect' goes through a second table the same way. A bad word
 * throws a Fault, which ends the parse at the first faulty line.
 */
#include "parse.h"

#include <algorithm>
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

// Leaves the line's functions at once, however deep the call. parse_scenario_text() holds the only
// catch, so whatever can call this must run inside its try block.
[[noreturn]] void fail(std::string what) { throw Fault{std::move(what)}; }

std::string named(std::string_view s) { return quote_word(s); }

// Walks the tokens of one line.
class Line {
public:
    explicit Line(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    bool done() const { return at_ == tokens_.size(); }
    // The message quotes what was read so far, so a line that stops short shows where. The
    // reference points into tokens_, which does not change after construction, so it holds as long
    // as the Line does.
    const Token &next(std::string_view what) {
        if (done()) fail("expected " + std::string(what) + " after " + named(last()));
        return tokens_[at_++];
    }
    // A quoted token is refused here, so a string cannot stand for a keyword, number or duration;
    // text() takes either kind, for file names, titles and captions.
    std::string word(std::string_view what) {
        const Token &t = next(what);
        if (t.quoted) fail("expected " + std::string(what) + ", found the string " + named(t.text));
        return t.text;
    }
    // The next tokens if they are these words (one, or several separated by
    // spaces), taken.
    bool take(std::string_view words) {
        // Works on a copy of the position and stores it only after the last word matches, so a
        // failed attempt takes nothing and the caller can try other words.
        size_t at = at_;
        for (size_t from = 0; from <= words.size();) {
            // Without a further space the word runs to the end, and `from` then passes the size
            // and ends the loop: "no box" gives "no" with from 3, then "box" with from 7.
            const size_t space = std::min(words.find(' ', from), words.size());
            const std::string_view word = words.substr(from, space - from);
            if (at == tokens_.size() || tokens_[at].quoted || tokens_[at].text != word) return false;
            ++at;
            from = space + 1;
        }
        at_ = at;
        return true;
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

// `parse` is given an error string to fill and returns an optional. The cast narrows without a
// check, so the values the parser lets through must fit T.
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

// Bounds x, y, width and height, so x + width is at most 65536 and stays far inside an int. rect()
// starts sizes at 1, so an area it reads is never empty.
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
        // A leading digit or minus commits the line to four numbers. Where no area is required,
        // other words are left unread, so 'scale' can follow a screenshot's file name directly.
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
    } names[] = {{"none", 0},     {"high", 1},        {"low", 2},      {"critical", 4},
                 {"charging", 8}, {"nobattery", 128}, {"unknown", 255}};
    // A leading digit sends the whole value to the number parser, so numbers and names cannot be
    // mixed.
    if (!v.empty() && std::isdigit(static_cast<unsigned char>(v[0])))
        return must<uint8_t>([&](std::string &e) { return parse_integer(v, 0, 255, e); });
    // Names joined by + are or-ed: low+charging gives 2 | 8 = 10. A repeated name changes nothing,
    // and "none" adds no bit.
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

// Reads to the end of the line, so callers need no end(). Fields may come in any order; a repeated
// one overwrites the earlier, and one not named keeps its default.
BatteryFields fields(Line &line) {
    BatteryFields f;
    while (!line.done()) {
        const std::string w = line.word("ac=, flag= or temp=");
        const size_t eq = w.find('=');
        // The test for npos matters: npos + 1 wraps to 0, and the value would be the whole word.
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
    // The sign is taken off here and put back below: -150mV is parsed as 150mV and stored as -150.
    // Without a sign the change is upwards.
    const bool down = !w.empty() && w[0] == '-';
    if (!w.empty() && (w[0] == '-' || w[0] == '+')) w.erase(0, 1);
    const uint32_t mv = must<uint32_t>([&](std::string &e) { return parse_voltage(w, e); });
    // The limit also keeps the value inside int32_t, so the cast and the negation below cannot
    // overflow.
    if (mv > 100'000) fail("a spike of " + w + " is more than the 100000 mV a battery could swing");
    Spike s;
    s.delta_mv = down ? -static_cast<int32_t>(mv) : static_cast<int32_t>(mv);
    if (!line.take("for")) fail("expected 'for' and a duration after the change of voltage");
    s.over = duration(line, "a duration");
    line.end();
    return s;
}

Action tap(Line &line) {
    // take() does not match a quoted token, so only the bare words gauge and item select these
    // forms; anything else must be a coordinate.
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
    } keys[] = {{"enter", plat::Key::Enter},
                {"escape", plat::Key::Escape},
                {"up", plat::Key::Up},
                {"down", plat::Key::Down},
                {"space", plat::Key::Space}};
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
    // An area has to come before 'scale': after the scale, only the end of the line is accepted.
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
    // Options may come in any order, and a repeated one overrides the earlier. In the last branch
    // line.text("") cannot run short, because the loop has just seen that a token is left.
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

// Lines with nothing after their words.
template <typename Result, auto value>
Result just(Line &line) {
    // Refuses leftover words. The value is a template argument, so each use makes a plain function
    // whose pointer fits a Form table.
    line.end();
    return value;
}

Action screen(Line &line) {
    const std::string w = line.word("a size such as 240x320");
    const size_t x = w.find('x');
    std::string e1, e2;
    // Without an x both halves stay empty, which avoids npos + 1 wrapping to 0; 240x320 has its x
    // at 3 and splits into 240 and 320. e1 and e2 are dropped for the one message below.
    const auto width = x == std::string::npos ? std::nullopt : parse_integer(w.substr(0, x), 1, 4096, e1);
    const auto height = x == std::string::npos ? std::nullopt : parse_integer(w.substr(x + 1), 1, 4096, e2);
    if (!width || !height) fail(named(w) + " is not a screen size from 1x1 to 4096x4096 (such as 240x320)");
    line.end();
    return ScreenSize{{static_cast<int>(*width), static_cast<int>(*height)}};
}

Action indicator(Line &line) {
    const std::string w = line.word("on or off");
    if (w != "on" && w != "off") fail("expected on or off after 'indicator', found " + named(w));
    line.end();
    return Indicator{w == "on"};
}

Action trace(Line &line) {
    Trace t{line.text("a file name")};
    line.end();
    return t;
}

Action wait(Line &line) {
    Wait w{duration(line, "a duration")};
    line.end();
    return w;
}

Action press(Line &line) {
    const std::string w = line.word("'ok'");
    if (w != "ok") fail("expected 'ok' after 'press' (press ok taps the box's OK button), found " + named(w));
    line.end();
    return PressOk{};
}

Action second_copy(Line &line) {
    SecondCopy s;
    if (line.take("expect")) s.expect = integer(line, "an exit code", INT32_MIN, INT32_MAX);
    line.end();
    return s;
}

Expectation expect_window(Line &line) {
    ExpectWindow e;
    e.class_name = line.text("a window class");
    using K = WindowCheck::Kind;
    static constexpr struct {
        std::string_view name;
        K kind;
    } words[] = {{"visible", K::Visible},
                 {"hidden", K::Hidden},
                 {"topmost", K::Topmost},
                 {"not-topmost", K::NotTopmost},
                 {"absent", K::Absent}};
    while (!line.done()) {
        // 'at' is tried first because it takes four numbers with it and is not in the table.
        // States add up in the order written, and the runner wants all of them to hold.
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

Expectation expect_box(Line &line) {
    ExpectBox b;
    b.caption = line.text("the box's caption");
    if (!line.done()) b.text = line.text("the box's text");
    line.end();
    return b;
}

Expectation expect_menu(Line &line) {
    ExpectMenu m;
    while (!line.done()) m.items.push_back(line.text("an item"));
    if (m.items.empty()) fail("expected the menu's items (\"-\" for a separator)");
    return m;
}

Expectation expect_pixels(Line &line) {
    ExpectPixels p;
    p.area = area(line, true);
    if (!line.take("equal")) fail("expected 'equal' and a file name after the area");
    p.file = line.text("a file name");
    line.end();
    return p;
}

Expectation expect_shown(Line &line) {
    std::string w = line.word("a percentage");
    // The sign is optional: 49 and 49% both give 49.
    if (!w.empty() && w.back() == '%') w.pop_back();
    ExpectShown s{must<int>([&](std::string &e) { return parse_integer(w, 0, 100, e); })};
    line.end();
    return s;
}

Expectation expect_bar(Line &line) {
    // 25 is the longest bar the gauge reader can count: interior columns 15 to 39.
    ExpectBar b{integer(line, "a bar length in pixels", 0, 25)};
    line.end();
    return b;
}

Expectation expect_fill(Line &line) {
    ExpectFill f{line.word("a colour")};
    // Without this a misspelt colour would parse and then fail on the device as if the gauge were
    // wrong.
    if (!fill_colour_known(f.colour)) fail("unknown fill colour " + named(f.colour) + " (" + fill_colour_names() + ")");
    line.end();
    return f;
}

// The flag is a template argument, so 'ticks' and 'paints' each get a plain function for the table
// from one body.
template <bool paints>
Expectation expect_count(Line &line) {
    ExpectCount e{paints, integer(line, "a count", 0, INT32_MAX)};
    line.end();
    return e;
}

Expectation expect_ended(Line &line) {
    ExpectEnded e{integer(line, "an exit code", INT32_MIN, INT32_MAX)};
    line.end();
    return e;
}

// A table of what a line may say, by its leading words.
template <typename T>
struct Form {
    std::string_view words;
    // Called after the words have been taken. It must read the line to its end, as nothing after
    // it checks for leftovers.
    T (*parse)(Line &);
};

template <typename T, size_t n>
std::string names_of(const Form<T> (&table)[n]) {
    std::string out;
    for (const auto &form : table) out += (out.empty() ? "" : ", ") + std::string(form.words);
    return out;
}

// `kind` names the table in the message, `wanted` what was missing.
template <typename T, size_t n>
T parse_form(Line &line, const Form<T> (&table)[n], std::string_view kind, std::string_view wanted) {
    // The first match wins, so an entry whose words begin with another's must stand before it. A
    // miss takes nothing: 'no plug' fails against "no box" and "no menu" and still matches later.
    // With no token left, line.text() below fails by itself and names `wanted`.
    for (const auto &form : table)
        if (line.take(form.words)) return form.parse(line);
    fail("unknown " + std::string(kind) + " " + named(line.text(wanted)) + " (" + names_of(table) + ")");
}

// docs/simulator.md says what each one checks.
constexpr Form<Expectation> kExpectations[] = {
    {"window", expect_window},
    {"box", expect_box},
    {"no box", just<Expectation, ExpectNoBox{}>},
    {"menu", expect_menu},
    {"no menu", just<Expectation, ExpectNoMenu{}>},
    {"pixels", expect_pixels},
    {"shown", expect_shown},
    {"bar", expect_bar},
    {"fill", expect_fill},
    {"plug", just<Expectation, ExpectPlug{true}>},
    {"no plug", just<Expectation, ExpectPlug{false}>},
    {"ticks", expect_count<false>},
    {"paints", expect_count<true>},
    {"ended", expect_ended},
    {"running", just<Expectation, ExpectRunning{}>},
};

Action expect(Line &line) { return parse_form(line, kExpectations, "expectation", "what to expect"); }

// Every command, by its first word; docs/simulator.md says what each does.
constexpr Form<Action> kCommands[] = {
    {"screen", screen},
    {"indicator", indicator},
    {"battery", battery},
    {"ramp", ramp},
    {"spike", spike},
    {"trace", trace},
    {"start", just<Action, Start{}>},
    {"wait", wait},
    {"tap", tap},
    {"press", press},
    {"key", key},
    {"close", just<Action, Close{}>},
    {"second-copy", second_copy},
    {"screenshot", screenshot},
    {"sheet", sheet},
    {"plot", plot},
    {"expect", expect},
};

Action command(Line &line) {
    // Only called to fail: word() throws on a quoted token, with a message that says a string was
    // found.
    if (const Token *first = line.peek(); first && first->quoted) line.word("a command");  // a string, not a word
    return parse_form(line, kCommands, "command", "a command");
}

// Gives the line as the log shows it, without its comment or outer blanks. A # starts a comment
// only outside quotes and at the start or after a blank, so a#b stays whole.
std::string trimmed(std::string_view s) {
    const size_t hash = [&] {
        bool in_string = false;
        for (size_t i = 0; i < s.size(); ++i) {
            // Skips the escaped character, so \" inside a string does not end it.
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
    // Line number of the first command that is neither a screen size nor 'indicator'; 0 means none
    // yet, which no line has, as line_no starts at 1.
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
        // A line without tokens makes no command but has been counted, so later messages name the
        // right line.
        if (tokens.empty()) continue;
        Command c;
        c.line = line_no;
        c.text = trimmed(raw);
        try {
            Line line(std::move(tokens));
            c.action = command(line);
            // Before the first action a screen size also sets the size in the device settings, and
            // the last one wins. Later ones leave those settings alone and remain only as commands
            // in the list.
            if (const auto *s = std::get_if<ScreenSize>(&c.action); s && !first_action) sc.device.screen = s->size;
            else if (const auto *i = std::get_if<Indicator>(&c.action)) {
                if (first_action)
                    fail("'indicator' must come before the device is first used (line " + std::to_string(first_action) +
                         ")");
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
