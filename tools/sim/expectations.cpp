// The runner's expectations: each compares what the device shows with what
// the scenario says, and logs both.
#include <optional>

#include "box/box_state.h"
#include "gdi/png.h"
#include "menu/menu_state.h"
#include "runner.h"
#include "runner_private.h"

namespace sim {

namespace {

// The expectation as a person would say it: the line without "expect".
std::string wanted(const Command &c) {
    constexpr std::string_view word = "expect ";
    // rfind from position 0 tests only the start of the line: "expect menu Open" gives "menu
    // Open". A line that does not begin with exactly these characters is returned whole.
    return c.text.rfind(word, 0) == 0 ? c.text.substr(word.size()) : c.text;
}

std::string colour_text(plat::Pixel p) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06x", static_cast<unsigned>(p & 0xFFFFFF));
    return buf;
}

std::string box_text(const std::optional<plat::BoxView> &box) {
    // json_string writes a line break in the box's text as \n, which keeps the log entry on one
    // line.
    return box ? "box " + in_quotes(box->caption) + " " + json_string(plat::utf8_from_utf16(box->text)) : "no box";
}

std::string menu_text(const std::optional<plat::MenuView> &menu) {
    if (!menu) return "no menu";
    std::string out = "menu";
    for (const auto &item : menu->items) out += item.separator ? " \"-\"" : " " + in_quotes(item.text);
    return out;
}

}  // namespace

// Logs the outcome either way. A failure is also counted and printed to err_ as file:line, so it
// shows even when the text log is off; the function then returns and the scenario can go on.
void Runner::check(const Command &c, bool held, const std::string &expected, const std::string &seen) {
    log_.write(now(), c.line, "expect", c.text + (held ? "  -> ok" : "  -> FAILED, saw " + seen),
               JsonFields().add("text", c.text).add("ok", held).add("expected", expected).add("seen", seen));
    if (held) return;
    ++failures_;
    std::fprintf(err_, "%s:%d: expected %s, saw %s\n", scenario_.file.c_str(), c.line, expected.c_str(), seen.c_str());
}

template <>
void Runner::expect(const Command &c, const ExpectWindow &e) {
    const auto *w = session_->device().find(plat::utf16_from_utf8(e.class_name), nullptr);
    std::string seen;
    if (w)
        seen = std::string(w->visible ? "visible" : "hidden") + (w->topmost ? " topmost" : " not-topmost") + " at " +
               rect_text(w->rect);
    else seen = "no window of class " + e.class_name;
    // All the listed checks must hold together. The parser refuses a line without a state, so this
    // never stays true for want of a check.
    bool held = true;
    for (const WindowCheck &k : e.checks) {
        using K = WindowCheck::Kind;
        switch (k.kind) {
        // Only Absent is met by a missing window; the others ask for w first, so a window that
        // does not exist counts neither as hidden nor as not-topmost.
        case K::Absent: held = held && !w; break;
        case K::Visible: held = held && w && w->visible; break;
        case K::Hidden: held = held && w && !w->visible; break;
        case K::Topmost: held = held && w && w->topmost; break;
        case K::NotTopmost: held = held && w && !w->topmost; break;
        case K::At: held = held && w && w->rect == k.rect; break;
        }
    }
    check(c, held, wanted(c), seen);
}

template <>
void Runner::expect(const Command &c, const ExpectBox &e) {
    // The context is asked for a box only while the program runs; otherwise there is no box and
    // the expectation fails. The caption must match in full, the text only when the scenario gives
    // one.
    const auto box = session_->running() ? plat::open_box(session_->context()) : std::nullopt;
    const bool held = box && plat::utf8_from_utf16(box->caption) == e.caption &&
                      (!e.text || plat::utf8_from_utf16(box->text) == *e.text);
    check(c, held, "box \"" + e.caption + "\"" + (e.text ? " " + json_string(*e.text) : std::string()), box_text(box));
}

template <>
void Runner::expect(const Command &c, const ExpectNoBox &) {
    const auto box = session_->running() ? plat::open_box(session_->context()) : std::nullopt;
    check(c, !box, "no box", box_text(box));
}

template <>
void Runner::expect(const Command &c, const ExpectMenu &e) {
    const auto menu = session_->running() ? plat::open_menu(session_->context()) : std::nullopt;
    // Equal counts are checked first, which keeps menu->items[i] in range in the loop; the loop
    // stops at the first item that differs.
    bool held = menu && menu->items.size() == e.items.size();
    for (size_t i = 0; held && i < e.items.size(); ++i) {
        const auto &item = menu->items[i];
        held = item.separator ? e.items[i] == "-" : plat::utf8_from_utf16(item.text) == e.items[i];
    }
    check(c, held, wanted(c), menu_text(menu));
}

template <>
void Runner::expect(const Command &c, const ExpectNoMenu &) {
    const auto menu = session_->running() ? plat::open_menu(session_->context()) : std::nullopt;
    check(c, !menu, "no menu", menu_text(menu));
}

template <>
void Runner::expect(const Command &c, const ExpectPixels &e) {
    const plat::Rect r = area_of(e.area);
    std::string error;
    const auto picture = plat::read_png(input_path(e.file), error);
    // An unreadable picture goes to stop() and not to check(), so it is not counted as a failed
    // expectation. The lines below use the picture, so they rely on stop() not returning.
    if (!picture) stop(error);
    const std::string what = "the pixels of " + e.file;
    // Sizes must agree before the loop, which walks the area's size and reads the picture at the
    // same x and y.
    if (picture->width() != r.width() || picture->height() != r.height()) {
        check(c, false, what,
              "an area of " + std::to_string(r.width()) + "x" + std::to_string(r.height()) + " where " + e.file +
                  " is " + std::to_string(picture->width()) + "x" + std::to_string(picture->height()));
        return;
    }
    const plat::Surface screen = session_->device().screenshot();
    int64_t differ = 0;
    std::string first;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            // The screen is read at the area's offset and the picture from its own corner: in an
            // area at 190 4, x 3 and y 1 compare screen pixel 193 5 with picture pixel 3 1.
            const plat::Pixel got = screen.at(r.left + x, r.top + y) & 0xFFFFFF, want = picture->at(x, y) & 0xFFFFFF;
            if (got == want) continue;
            if (!differ++)
                first = "first at " + std::to_string(r.left + x) + " " + std::to_string(r.top + y) + ": " +
                        colour_text(got) + " where the picture has " + colour_text(want);
        }
    check(c, differ == 0, what, std::to_string(differ) + " pixel(s) differ, " + first);
}

// Empty when there is no visible gauge window, which callers report apart from a gauge whose
// digits cannot be read (shown is -1).
std::optional<GaugeLook> Runner::gauge_look() {
    const auto *g = gauge_window();
    if (!g || !g->visible) return std::nullopt;
    return reader_.read(g->pixels);
}

template <>
void Runner::expect(const Command &c, const ExpectShown &e) {
    const auto look = gauge_look();
    const std::string seen = !look             ? "no gauge on the screen"
                             : look->shown < 0 ? "digits that read as no percentage"
                                               : std::to_string(look->shown) + "%";
    check(c, look && look->shown == e.percent, std::to_string(e.percent) + "% on the gauge", seen);
}

template <>
void Runner::expect(const Command &c, const ExpectBar &e) {
    const auto look = gauge_look();
    check(c, look && look->bar == e.columns, "a bar of " + std::to_string(e.columns) + " columns",
          look ? "a bar of " + std::to_string(look->bar) + " columns" : "no gauge on the screen");
}

template <>
void Runner::expect(const Command &c, const ExpectFill &e) {
    const auto look = gauge_look();
    // A bar of 0 columns has the name "none", as the scenario writes it; 12 columns of 0x66CCFF
    // give "light-blue". The empty name is never matched, since the check needs a look.
    const std::string name = !look ? "" : look->bar ? fill_name(look->fill) : "none";
    check(c, look && name == e.colour, "fill " + e.colour, look ? "fill " + name : "no gauge on the screen");
}

template <>
void Runner::expect(const Command &c, const ExpectPlug &e) {
    const auto look = gauge_look();
    // Without a gauge both forms fail: "no plug" needs a gauge drawn without one, not a missing
    // gauge.
    check(c, look && look->plug == e.shown, e.shown ? "the plug drawn" : "no plug drawn",
          !look        ? "no gauge on the screen"
          : look->plug ? "the plug drawn"
                       : "no plug drawn");
}

template <>
void Runner::expect(const Command &c, const ExpectCount &e) {
    const char *what = e.paints ? " paints" : " ticks";
    const int64_t seen = e.paints ? watcher_->paints() : watcher_->ticks();
    check(c, seen == e.count, std::to_string(e.count) + what + " so far", std::to_string(seen) + what);
}

template <>
void Runner::expect(const Command &c, const ExpectEnded &e) {
    // started_ is tested before the session is asked, and the exit code is read only once the
    // program has ended.
    const bool running = started_ && session_->running();
    const std::string seen = !started_ ? "a program that never started"
                             : running ? "the program still running"
                                       : "it ended with code " + std::to_string(session_->exit_code());
    check(c, started_ && !running && session_->exit_code() == e.code,
          "the program to have ended with code " + std::to_string(e.code), seen);
}

template <>
void Runner::expect(const Command &c, const ExpectRunning &) {
    const bool running = started_ && session_->running();
    check(c, running, "the program running",
          !started_ ? "a program that never started"
          : running ? "it running"
                    : "it ended");
}

void Runner::expect_any(const Command &c, const Expectation &e) {
    // The type of the alternative e holds picks the specialisation. C++ wants each one declared
    // before the first call that would instantiate it, so a new one belongs above this.
    std::visit([&](const auto &each) { expect(c, each); }, e);
}

}  // namespace sim
