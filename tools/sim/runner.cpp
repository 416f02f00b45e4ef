/*
 * Plays a scenario's commands in order against a headless device, logs what happens and turns the
 * outcome into an exit code. run() hands each command to execute(), which picks the act() for its
 * type; the device is built when first needed, and steps that need the program start it if no
 * command has. After a step that lets the program run, settled() brings the watcher and the log up
 * to date. stop() abandons the run with an exception that run() catches, while failed expectations
 * are counted in failures_ and the run goes on. Sheets and plots collect during the run and are
 * written in finish().
 */
#include "runner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "box/box_state.h"
#include "curve.h"
#include "gdi/png.h"
#include "menu/menu_state.h"
#include "output_path.h"
#include "power/trace.h"
#include "quantities.h"
#include "res/resources.h"
#include "runner_private.h"

namespace sim {

namespace {

constexpr char16_t kGaugeClass[] = u"Voltrim";

// The sign is printed apart from the digits because integer division drops it: -5 tenths has a
// whole part of 0, yet must show as "-0.5 C".
std::string reading_text(const plat::Reading &r) {
    char temp[32];
    std::snprintf(temp, sizeof temp, "%s%d.%d C", r.temperature < 0 ? "-" : "", std::abs(r.temperature / 10),
                  std::abs(r.temperature % 10));
    return "ac " + std::to_string(r.ac) + ", flag " + std::to_string(r.flag) + ", " + temp;
}

JsonFields reading_fields(const plat::Reading &r) {
    return JsonFields()
        .add("ac", int64_t{r.ac})
        .add("flag", int64_t{r.flag})
        .add("temperature", int64_t{r.temperature});
}

plat::Point centre(const plat::Rect &r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

}  // namespace

Runner::Runner(const Scenario &scenario, EventLog &log, std::filesystem::path out_folder, std::FILE *err)
    : scenario_(scenario),
      log_(log),
      out_folder_(std::move(out_folder)),
      err_(err),
      reader_(plat::program_resources()) {
    // Temperatures are in tenths of a degree, so battery commands that name none report 25.0 C
    // until one does.
    reading_.temperature = 250;
}

// A run that was stopped may not have reached the mute at the end of finish(), so it is done here
// as well.
Runner::~Runner() {
    if (watcher_) watcher_->mute();
}

// Time is 0 until the device exists, which lets commands be logged before then.
Millis Runner::now() const { return session_ ? session_->now() : 0; }

void Runner::note(const std::string &human, const JsonFields &fields, std::string_view event) {
    log_.write(now(), 0, event, human, fields);
}

// A name this scenario has used for output leads to that output, so a later command can read the
// file back under the same name. The lookup compares the name exactly as written. Other relative
// names are taken from the scenario's folder, not the working directory.
std::string Runner::input_path(const std::string &file) const {
    if (const auto written = written_.find(file); written != written_.end()) return written->second;
    const std::filesystem::path p(file);
    return (p.is_absolute() ? p : scenario_.folder / p).string();
}

std::string Runner::output_path(const std::string &file) {
    std::string full = confined_output_path(out_folder_, file);
    // Remembered under the scenario's own spelling, which is the key input_path() looks up.
    written_[file] = full;
    return full;
}

int Runner::run() {
    const Command *current = nullptr;
    try {
        for (const Command &c : scenario_.commands) {
            current = &c;
            execute(c);
        }
        // Errors from finish() do not belong to the last command. They bring their own line or are
        // reported with none.
        current = nullptr;
        finish();
    } catch (const Stop &s) {
        // A line given with the stop wins over that of the command being run; 0 leaves the line
        // out of the message.
        const int line = s.line ? s.line : current ? current->line : 0;
        const std::string where = scenario_.file + (line ? ":" + std::to_string(line) : std::string()) + ": ";
        std::fprintf(err_, "%s%s\n", where.c_str(), s.what.c_str());
        note("stopped: " + s.what, JsonFields().add("what", s.what), "error");
        log_.flush();
        return kBadScenario;
    }
    log_.flush();
    // A stopped run has already returned kBadScenario, whatever the count of failures was.
    return failures_ ? kExpectationFailed : kAllHeld;
}

// Later calls do nothing. The order matters: the feed wraps the session's battery and the watcher
// wraps its device, so the session comes first. From here on the options in scenario_.device are
// used up, and changes must go to the session itself.
void Runner::ensure_device() {
    if (session_) return;
    session_ = std::make_unique<plat::headless::Session>(scenario_.device);
    feed_ = std::make_unique<BatteryFeed>(session_->battery());
    watcher_ = std::make_unique<Watcher>(session_->device(), log_, reader_);
    session_->set_resources(plat::program_resources());
    session_->set_observer(watcher_.get());
    BatteryFeed *feed = feed_.get();
    // The callback keeps a plain pointer to the feed, so feed_ must not be replaced while the
    // session can still prepare a context.
    session_->set_prepare([feed](plat::Context &c) { c.set_power(std::make_unique<FeedSource>(*feed)); });
    // The screen as it is before the program: the shell's indicator.
    watcher_->sync(nullptr);
}

void Runner::start() {
    if (started_) stop("the program was started already; a scenario runs it once");
    ensure_device();
    // Set before settled(), which reports an ending only for a started program; one that ends at
    // once during start() would otherwise go unreported here.
    started_ = true;
    session_->start();
    settled();
}

// Starting this way counts as the one start, so a start command further down the scenario stops
// the run.
void Runner::ensure_started() {
    ensure_device();
    if (started_) return;
    note("start (before the first step that needs the program)", {}, "start");
    start();
}

// To be called after anything that may have let the program run. The watcher gets a null context
// once the program is gone, and end_reported_ keeps the ending from being logged again by later
// calls.
void Runner::settled() {
    watcher_->sync(session_->running() ? &session_->context() : nullptr);
    if (started_ && !session_->running() && !end_reported_) {
        end_reported_ = true;
        note("program ended with code " + std::to_string(session_->exit_code()),
             JsonFields().add("code", int64_t{session_->exit_code()}), "ended");
    }
}

void Runner::capture_due() {
    // A sheet may owe several frames, so each is captured until its next one lies in the future.
    // This relies on capture() moving next_due() on.
    for (auto &sheet : sheets_)
        while (sheet->next_due() <= now()) sheet->capture(session_->device());
}

// Moves the clock in hops so that each sheet frame is taken at its own time. With frames due at
// 400 and 800, a wait of 1000 from time 0 advances 400, 400 and then 200.
void Runner::advance(Millis ms) {
    const Millis target = now() + ms;
    for (;;) {
        Millis due = plat::kForever;
        for (const auto &sheet : sheets_) due = std::min(due, sheet->next_due());
        // A frame due exactly at the target is still taken in this wait. Without sheets, due stays
        // at kForever and the loop ends at once.
        if (due > target) break;
        if (due > now()) {
            session_->advance(due - now());
            settled();
        }
        capture_due();
    }
    session_->advance(target - now());
    settled();
}

// Fields the command leaves out keep their value from earlier battery or ramp commands, because
// reading_ lasts for the whole run.
void Runner::set_battery(const BatteryFields &fields) {
    if (fields.ac) reading_.ac = *fields.ac;
    if (fields.flag) reading_.flag = *fields.flag;
    if (fields.temperature) reading_.temperature = *fields.temperature;
}

const plat::headless::ScreenWindow *Runner::gauge_window() {
    const std::u16string empty;
    return session_ ? session_->device().find(kGaugeClass, &empty) : nullptr;
}

// The device must exist already, as session_ is used unchecked. An area of neither kind below
// means the full screen.
plat::Rect Runner::area_of(const Area &area) {
    const plat::Rect screen{0, 0, session_->device().screen_size().width, session_->device().screen_size().height};
    plat::Rect r = screen;
    if (area.kind == Area::Kind::Gauge) {
        const auto *g = gauge_window();
        if (!g || !g->visible) stop("there is no gauge on the screen");
        r = g->rect;
    } else if (area.kind == Area::Kind::Rect) {
        r = area.rect;
    }
    // Holds for the gauge as well as for a given rectangle: even one pixel over the edge stops the
    // run instead of being clipped.
    if (r.intersected(screen) != r)
        stop("the area " + rect_text(r) + " is not inside the " + std::to_string(screen.width()) + "x" +
             std::to_string(screen.height()) + " screen");
    return r;
}

// A tap that hits nothing is only noted, and the scenario goes on. The note comes after settled(),
// so it follows whatever the tap brought about.
void Runner::tap(plat::Point p) {
    const bool reached = session_->tap(p);
    settled();
    if (!reached) note("the tap at " + std::to_string(p.x) + " " + std::to_string(p.y) + " reached no program");
}

template <>
void Runner::act(const Command &, const ScreenSize &a) {
    // Before the device exists the size is already in its options.
    if (!session_) return;
    session_->device().set_screen_size(a.size);
    // Lets a running program respond to the new size before the watcher looks at the screen.
    if (session_->running()) session_->settle();
    settled();
}

// Only allowed before the device exists; it is in its options.
template <>
void Runner::act(const Command &, const Indicator &) {}

template <>
void Runner::act(const Command &, const Battery &a) {
    ensure_device();
    set_battery(a.fields);
    reading_.voltage_mv = a.mv;
    // The script gets its new reading before the feed is turned to it. Both calls see the same
    // now(), since only waits advance the clock.
    session_->battery().set(now(), reading_);
    feed_->use_scripted(now());
    note("battery reads " + std::to_string(a.mv) + " mV, " + reading_text(reading_),
         reading_fields(reading_).add("mv", int64_t{a.mv}), "battery");
}

template <>
void Runner::act(const Command &, const BatteryFail &) {
    ensure_device();
    session_->battery().fail(now());
    feed_->use_scripted(now());
    note("battery queries fail", {}, "battery");
}

// Only schedules the change; the voltage moves during later waits. The starting reading is copied
// after set_battery(), so it carries this command's other fields as well.
template <>
void Runner::act(const Command &, const Ramp &a) {
    ensure_device();
    set_battery(a.fields);
    plat::Reading from = reading_;
    from.voltage_mv = a.from_mv;
    session_->battery().ramp(now(), now() + a.over, from, a.to_mv);
    reading_.voltage_mv = a.to_mv;
    feed_->use_scripted(now());
    note("battery ramps from " + std::to_string(a.from_mv) + " mV to " + std::to_string(a.to_mv) + " mV until " +
             clock_text(now() + a.over) + ", " + reading_text(reading_),
         reading_fields(reading_)
             .add("from_mv", int64_t{a.from_mv})
             .add("to_mv", int64_t{a.to_mv})
             .add("until", now() + a.over),
         "battery");
}

// Laid over the feed without choosing its source, unlike the other battery commands, and reading_
// stays as it was. A delta of -50 is logged as "50 mV lower".
template <>
void Runner::act(const Command &, const Spike &a) {
    ensure_device();
    feed_->offset(now(), now() + a.over, a.delta_mv);
    note("battery reads " + std::to_string(std::abs(a.delta_mv)) + " mV " + (a.delta_mv < 0 ? "lower" : "higher") +
             " until " + clock_text(now() + a.over),
         JsonFields().add("delta_mv", int64_t{a.delta_mv}).add("until", now() + a.over), "battery");
}

template <>
void Runner::act(const Command &, const Trace &a) {
    ensure_device();
    std::string error;
    // Going through input_path() lets a trace be a file this scenario wrote earlier.
    auto trace = plat::load_trace(input_path(a.file), error);
    if (!trace) stop("trace: " + error);
    feed_->play(now(), std::move(trace));
    note("battery plays " + a.file + " from now on", JsonFields().add("file", a.file), "battery");
}

template <>
void Runner::act(const Command &, const Start &) {
    start();
}

template <>
void Runner::act(const Command &, const Wait &a) {
    ensure_started();
    advance(a.ms);
}

template <>
void Runner::act(const Command &, const TapAt &a) {
    ensure_started();
    tap(a.at);
}

template <>
void Runner::act(const Command &, const TapGauge &) {
    ensure_started();
    const auto *g = gauge_window();
    if (!g || !g->visible) stop("there is no gauge on the screen to tap");
    tap(centre(g->rect));
}

// The first item with exactly this text decides: it is tapped, or stops the run if its rectangle
// is empty. Items passed on the way are gathered so that the final message can list what the menu
// does offer.
template <>
void Runner::act(const Command &, const TapItem &a) {
    ensure_started();
    const auto menu = session_->running() ? plat::open_menu(session_->context()) : std::nullopt;
    if (!menu) stop("no menu is open to tap \"" + a.text + "\" in");
    const std::u16string wanted = plat::utf16_from_utf8(a.text);
    std::string items;
    for (const auto &item : menu->items) {
        if (item.separator) continue;
        if (item.text == wanted && item.rect.empty())
            stop("the menu's item \"" + a.text + "\" is scrolled out of view (tap the menu's arrows)");
        if (item.text == wanted) return tap(centre(item.rect));
        items += (items.empty() ? "" : ", ") + in_quotes(item.text);
    }
    stop("the open menu has no item \"" + a.text + "\" (it has " + items + ")");
}

template <>
void Runner::act(const Command &, const PressOk &) {
    ensure_started();
    // The context is asked for only while the program runs; an ended program is reported as having
    // no box open.
    const auto box = session_->running() ? plat::open_box(session_->context()) : std::nullopt;
    if (!box) stop("no message box is open to press OK in");
    tap(centre(box->ok()));
}

template <>
void Runner::act(const Command &, const PressKey &a) {
    ensure_started();
    session_->press(a.key);
    settled();
}

template <>
void Runner::act(const Command &, const Close &) {
    // Does not start the program, unlike the taps. Testing started_ first also guards session_,
    // which exists whenever started_ is set.
    if (!started_ || !session_->running()) stop("there is no running program to close");
    session_->close();
    settled();
}

// Does not start a first copy itself, so a scenario can also try this before its start command. A
// code of -1 stands for a copy that kept running and had to be closed.
template <>
void Runner::act(const Command &c, const SecondCopy &a) {
    ensure_device();
    const int code = session_->run_second_copy();
    settled();
    note(code == -1 ? std::string("second copy did not end by itself and was closed")
                    : "second copy ended with code " + std::to_string(code),
         JsonFields().add("code", int64_t{code}), "second-copy");
    if (a.expect)
        check(c, code == *a.expect, "the second copy to end at once with code " + std::to_string(*a.expect),
              code == -1 ? "it kept running" : "code " + std::to_string(code));
}

template <>
void Runner::act(const Command &, const Screenshot &a) {
    ensure_device();
    // Resolved before the output path, so a bad area stops the run before anything is written. The
    // program need not be running.
    const plat::Rect r = area_of(a.area);
    std::string error;
    if (!plat::write_png(output_path(a.file), session_->device().screenshot(), r, a.scale, error)) stop(error);
}

template <>
void Runner::act(const Command &c, const Sheet &a) {
    ensure_device();
    sheets_.push_back(std::make_unique<ContactSheet>(a, output_path(a.file), now()));
    // Kept in step with sheets_ by index, so that finish() can name this command's line if writing
    // fails.
    sheet_lines_.push_back(c.line);
}

template <>
void Runner::act(const Command &c, const Plot &a) {
    ensure_device();
    plots_.push_back(std::make_unique<Chart>(output_path(a.file), a.title));
    plot_lines_.push_back(c.line);
    // The plain pointer stays good when plots_ grows, because the vector moves the owning pointers
    // and not the charts.
    Chart *plot = plots_.back().get();
    // The record the program would hold: a failed query leaves the last one.
    auto last = std::make_shared<SYSTEM_POWER_STATUS_EX2>();
    // Each tick records the raw voltage, or -1 for a failed query, next to the percentage worked
    // out from the last good record. After a reading of 3850 mV, a failure thus plots -1 while the
    // percentage still comes from 3850. Until the first good query, that record is all zeros.
    watcher_->on_tick([this, plot, last](Millis t) {
        SYSTEM_POWER_STATUS_EX2 status{};
        const bool fresh = feed_->read(status, t);
        if (fresh) *last = status;
        const int vol = MainsCompensated(static_cast<int>(last->BatteryVoltage), last->ACLineStatus);
        plot->add({t, fresh ? int64_t{status.BatteryVoltage} : -1, VolToPer(vol), watcher_->look().shown});
    });
}

template <>
void Runner::act(const Command &c, const Expectation &e) {
    ensure_device();
    expect_any(c, e);
}

// The command is logged before it acts, so its effects follow it in the log.
void Runner::execute(const Command &c) {
    // An expectation logs itself with its outcome.
    if (!std::holds_alternative<Expectation>(c.action))
        log_.write(now(), c.line, "command", c.text, JsonFields().add("text", c.text));
    std::visit([&](const auto &a) { act(c, a); }, c.action);
}

// Reached only when no command stopped the run; otherwise no sheet or plot is written. The first
// file that fails also ends the run, leaving the ones after it unwritten.
void Runner::finish() {
    // Catches an ending that no earlier step has reported, so that it is logged before the closing
    // entry.
    if (session_) settled();
    for (size_t i = 0; i < sheets_.size(); ++i) {
        std::string error;
        if (!sheets_[i]->write(error)) stop(error, sheet_lines_[i]);
    }
    for (size_t i = 0; i < plots_.size(); ++i) {
        std::string error;
        if (!plots_[i]->write(error)) stop(error, plot_lines_[i]);
    }
    const bool running = session_ && session_->running();
    note(std::string("end of scenario") + (running ? "; the program is still running" : "") +
             (failures_ ? ", " + std::to_string(failures_) + " expectation(s) failed" : ", every expectation held"),
         JsonFields().add("failures", int64_t{failures_}).add("running", running), "end");
    if (watcher_) watcher_->mute();
}

}  // namespace sim
