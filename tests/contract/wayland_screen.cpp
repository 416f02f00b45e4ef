// The Wayland driver under a headless sway of the case's own. Wayland shows
// no client another's windows, so a person's view is the screen itself:
// every window is painted a colour of its own, and what shows where (grim)
// tells whether it is visible, where it is and what is above what. Another
// program's window is a program of the layer's own (voltrim-wl-window), in
// the session's registry as every program on this driver is.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "gdi/png.h"
#include "line_helper.h"
#include "process.h"
#include "screen_under_test.h"
#include "sway.h"
#include "wayland/wayland_driver.h"

namespace contract {

namespace {

using namespace std::chrono_literals;

// One size for the compositor's output, the pointer helper's range and the blank picture shot()
// falls back on; they must agree.
constexpr int kWidth = 640, kHeight = 480;
// Windows are told apart by exact colour. None of these is 0, which fills the blank picture of a
// failed shot, so nothing is seen there. They are handed out in turn: a ninth window would get the
// first colour again and could not be told from the first window.
constexpr plat::Pixel kColours[] = {0xFF0000, 0x00C000, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x804000, 0x408080};

// The driver under test, each window shown in a colour of its own, and the
// events it reported while the screen waited for the compositor.
class Painted final : public plat::Driver {
public:
    explicit Painted(std::unique_ptr<plat::Driver> inner) : inner_(std::move(inner)) {}

    // An id that was never painted gets a value outside kColours, so it cannot pass for some other
    // window.
    plat::Pixel colour(uint64_t id) const {
        auto it = colours_.find(id);
        return it == colours_.end() ? 0xFFFFFFFF : it->second;
    }
    // another_program() draws from this same counter, which keeps the colours of our windows and
    // of other programs' windows apart.
    plat::Pixel next_colour() { return kColours[used_++ % std::size(kColours)]; }
    // The rectangle last asked for, not what the compositor made of it. An unknown id gives an
    // empty one, for which above() answers false.
    plat::Rect placed(uint64_t id) const {
        auto it = rects_.find(id);
        return it == rects_.end() ? plat::Rect{} : it->second;
    }
    // Until the compositor has answered everything sent so far.
    void settle() {
        // Ends at the first 60 ms without an event, or after about 2000 ms if events keep coming.
        // It must wait on inner_: this class's own wait_event would hand back the held events at
        // once, only for them to be queued again.
        plat::Event e;
        const plat::Millis limit = inner_->now() + 2000;
        while (inner_->now() < limit && inner_->wait_event(inner_->now() + 60, e)) held_.push_back(e);
    }

    plat::Size screen_size() override { return inner_->screen_size(); }
    plat::Rect monitor_at(plat::Point at) override { return inner_->monitor_at(at); }
    // The colour is recorded before paint(), which looks it up, and the window has its pixels
    // before anyone shows it. A failed creation uses up no colour.
    plat::NativeId create_window(const plat::NativeWindowDesc &desc) override {
        const plat::NativeId id = inner_->create_window(desc);
        if (id) {
            colours_[id] = next_colour();
            paint(id, desc.rect);
        }
        return id;
    }
    // The colour and rectangle stay on record, so a case can still ask whether a destroyed window
    // is to be seen.
    void destroy_window(plat::NativeId id) override { inner_->destroy_window(id); }
    void show_window(plat::NativeId id, bool visible) override { inner_->show_window(id, visible); }
    // Painted again after the move because the new rectangle may have another size, and so that
    // placed() follows.
    void move_window(plat::NativeId id, const plat::Rect &rect) override {
        inner_->move_window(id, rect);
        paint(id, rect);
    }
    void restack_window(plat::NativeId id, plat::ZPlace place) override { inner_->restack_window(id, place); }
    void present(plat::NativeId id, const plat::Surface &pixels, const plat::Rect &dirty) override {
        inner_->present(id, pixels, dirty);
    }
    void grab_pointer(plat::NativeId id) override { inner_->grab_pointer(id); }
    void release_pointer() override { inner_->release_pointer(); }
    std::optional<plat::ForeignId> find_foreign(const std::u16string &class_name,
                                                const std::u16string *title) override {
        return inner_->find_foreign(class_name, title);
    }
    void show_foreign(plat::ForeignId id, bool visible) override { inner_->show_foreign(id, visible); }
    void restack_foreign(plat::ForeignId id, plat::ZPlace place) override { inner_->restack_foreign(id, place); }
    bool foreign_exists(plat::ForeignId id) override { return inner_->foreign_exists(id); }
    plat::Millis now() override { return inner_->now(); }
    // Events held by settle() come first and in their order, without regard to the deadline, so
    // settling loses nothing a case later reads through events().
    bool wait_event(plat::Millis deadline, plat::Event &out) override {
        if (!held_.empty()) {
            out = held_.front();
            held_.erase(held_.begin());
            return true;
        }
        return inner_->wait_event(deadline, out);
    }
    int scale() const override { return inner_->scale(); }

private:
    // Fills the whole window with its one colour and marks all of it as dirty. Recording the
    // rectangle here keeps rects_ right for both creating and moving.
    void paint(plat::NativeId id, const plat::Rect &rect) {
        rects_[id] = rect;
        const plat::Surface pixels(rect.width(), rect.height(), false, colour(id));
        inner_->present(id, pixels, pixels.bounds());
    }

    std::unique_ptr<plat::Driver> inner_;
    std::map<uint64_t, plat::Pixel> colours_;
    std::map<uint64_t, plat::Rect> rects_;
    size_t used_ = 0;
    // What settle() took from the driver and no caller has read yet, oldest first.
    std::vector<plat::Event> held_;
};

class WaylandScreen final : public ScreenUnderTest {
public:
    // Each step needs the one before: the compositor, then the driver on its socket, then the
    // pointer. A failure leaves driver_ null and the reason in why_, and that null is what
    // unavailable() goes by.
    WaylandScreen() {
        why_ = voltrim_test::Sway::missing();
        if (!why_.empty()) return;
        if (const std::string tool = voltrim_test::missing_tool({"grim"}); !tool.empty()) {
            why_ = tool + " is not installed";
            return;
        }
        sway_ = voltrim_test::Sway::start(kWidth, kHeight, "1", why_);
        if (!sway_) return;
        // Relies on the order of env(): the runtime folder first, the socket second. Each value is
        // what follows the first '=', so "NAME=/tmp/a" gives "/tmp/a".
        const auto env = sway_->env();
        runtime_ = env[0].substr(env[0].find('=') + 1);
        socket_ = env[1].substr(env[1].find('=') + 1);
        // The driver's registry is under the session's runtime folder.
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        plat::WaylandRefusal refusal = plat::WaylandRefusal::None;
        auto inner = plat::make_wayland_driver(socket_, why_, refusal, 1);
        if (!inner) return;
        driver_ = std::make_unique<Painted>(std::move(inner));
        pointer_ = voltrim_test::LineHelper::start(
            {VOLTRIM_WL_POINTER, std::to_string(kWidth), std::to_string(kHeight)}, env, why_);
        // The helper counts as up only once it answers "ok" to an empty line. Otherwise the driver
        // is dropped too, so that the case is skipped instead of run without a pointer.
        if (!pointer_ || pointer_->say("") != "ok") {
            why_ = "the tests' virtual pointer did not come up";
            pointer_.reset();
            driver_.reset();
            return;
        }
        why_.clear();
    }
    // The compositor's clients go before the compositor: sway_ is destroyed only after this body,
    // with the remaining members.
    ~WaylandScreen() override {
        others_.clear();
        pointer_.reset();
        driver_.reset();
    }

    std::string unavailable() override { return driver_ ? "" : why_; }
    plat::Driver &driver() override { return *driver_; }

    // One pixel is enough, so a partly covered window is visible and a wholly covered one is not,
    // even if it is shown.
    bool visible(uint64_t window) override {
        const plat::Surface screen = shot();
        const plat::Pixel c = colour(window);
        for (plat::Pixel p : screen.pixels())
            if (p == c) return true;
        return false;
    }
    // The bounds of the window's colour on the screen. Only what is uncovered counts, so a partly
    // covered window may measure smaller than it is.
    Rect rect(uint64_t window) override {
        const plat::Surface screen = shot();
        const plat::Pixel c = colour(window);
        // Starts inside out so that the first match sets all four sides; right and bottom are
        // exclusive, so a lone pixel at (5, 7) gives {5, 7, 6, 8}. With no match it stays inside
        // out and is returned as an empty rectangle.
        Rect box{kWidth, kHeight, 0, 0};
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                if (screen.at(x, y) == c)
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
        return box.empty() ? Rect{} : box;
    }
    // Another program restacks in its own time: given a moment to.
    bool above(uint64_t upper, uint64_t lower) override {
        // Stacking shows only where the two are meant to overlap; windows that do not overlap give
        // false whichever way round they are asked.
        const Rect both = rect_of(upper).intersected(rect_of(lower));
        if (both.empty()) return false;
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        for (;;) {
            const plat::Surface screen = shot();
            bool seen_upper = false, seen_lower = false;
            for (int y = both.top; y < both.bottom; ++y)
                for (int x = both.left; x < both.right; ++x) {
                    seen_upper = seen_upper || screen.at(x, y) == colour(upper);
                    seen_lower = seen_lower || screen.at(x, y) == colour(lower);
                }
            // Both halves are needed: the overlap may show neither window when a third covers it,
            // and a trace of the lower one means the change is not finished. The deadline is
            // checked after the look, so at least one picture is examined, and a false answer
            // takes the full two seconds.
            if (seen_upper && !seen_lower) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(10ms);
        }
    }
    uint64_t another_program(const std::string &class_name, const std::string &title, const Rect &rect) override {
        // The key is the base plus the index the entry is about to get: 1000000 for the first,
        // 1000001 for the second. Entries are removed only in the destructor, so keys stay valid.
        const uint64_t key = kOthers + others_.size();
        const plat::Pixel c = driver_->next_colour();
        // Room for six digits and the terminator, which fits every entry of kColours.
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06X", c);
        std::string error;
        auto p = voltrim_test::Process::start(
            {VOLTRIM_WL_WINDOW, class_name, title, std::to_string(rect.left), std::to_string(rect.top),
             std::to_string(rect.right), std::to_string(rect.bottom), hex},
            sway_->env(), "", "", error);
        // Stored before the wait, because visible(key) finds the colour through others_. After ten
        // seconds the key is returned even if the window has not appeared.
        others_.push_back({std::move(p), c, rect});
        // Shown once it is on the screen.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline && !visible(key)) std::this_thread::sleep_for(10ms);
        return key;
    }
    // For (110, 91) the helper is sent "click 110 91"; any answer but "ok" counts as a tap that
    // could not be played.
    bool tap(Point screen) override {
        return pointer_->say("click " + std::to_string(screen.x) + " " + std::to_string(screen.y)) == "ok";
    }
    void settle() override { driver_->settle(); }

private:
    // Splits one number range in two: ids from here up are other programs' windows, those below
    // are the driver's. It holds as long as the driver's own ids stay under it.
    static constexpr uint64_t kOthers = 1'000'000;
    struct Other {
        std::unique_ptr<voltrim_test::Process> process;
        plat::Pixel colour;
        Rect rect;
    };

    plat::Pixel colour(uint64_t window) const {
        if (window >= kOthers && window - kOthers < others_.size()) return others_[window - kOthers].colour;
        return driver_->colour(window);
    }
    // Where a window is meant to be: ours as last placed, another's as made.
    Rect rect_of(uint64_t window) {
        if (window >= kOthers && window - kOthers < others_.size()) return others_[window - kOthers].rect;
        return driver_->placed(window);
    }
    // Takes a fresh picture on each call. The file is removed afterwards so that a later failure
    // cannot read an old picture. A failure gives a blank one of the full size, which keeps the
    // pixel lookups in above() within range.
    plat::Surface shot() {
        const std::string path = runtime_ + "/contract-shot.png";
        const auto o = voltrim_test::run({"grim", path}, sway_->env(), runtime_, 10s);
        std::string error;
        auto pixels = o.code == 0 ? plat::read_png(path, error) : std::nullopt;
        std::filesystem::remove(path);
        return pixels ? *pixels : plat::Surface(kWidth, kHeight, false, 0);
    }

    std::string why_;
    // Declared ahead of the driver, the pointer and the other programs, so it also outlives them
    // when members are destroyed in reverse order.
    std::unique_ptr<voltrim_test::Sway> sway_;
    std::string runtime_, socket_;
    std::unique_ptr<Painted> driver_;
    std::unique_ptr<voltrim_test::LineHelper> pointer_;
    std::vector<Other> others_;
};

}  // namespace

std::unique_ptr<ScreenUnderTest> wayland_screen() { return std::make_unique<WaylandScreen>(); }

}  // namespace contract
