/*
 * Plays a screen shared by several programs in memory: windows sit in `stack_` from bottom to top,
 * each with its own pixels and, unless it is the shell's, the driver that owns it. Hiding, moving,
 * removing or restacking a window works out what was uncovered and pushes Expose events to the
 * owners. Presses and keys go to the grab's holder or, without a grab, by stacking order. present
 * takes in an owner's pixels, and screenshot paints the stack into one picture. Ids stay with
 * their windows, but positions shift with every reorder and must be looked up again.
 */
#include "headless/device.h"

#include <algorithm>

#include "core/device_scale.h"
#include "crt/wstr.h"
#include "headless/headless_driver.h"

namespace plat::headless {

namespace {
constexpr Pixel kDesktop = 0x3A6EA5;
constexpr Size kIndicatorSize{46, 24};
}  // namespace

Device::Device(const DeviceOptions &options) : screen_(options.screen), popup_scale120_(options.popup_scale120) {
    if (!options.indicator) return;
    // The shell's indicator sits where a gauge would: top right, on top.
    auto w = std::make_unique<ScreenWindow>();
    w->id = next_id_++;
    w->class_name = kIndicatorClass;
    // Leaves 4 pixels free at the top and right: on a screen 480 wide the left edge is 480 - 46 -
    // 4 = 430.
    w->rect = Rect::of({screen_.width - kIndicatorSize.width - 4, 4}, kIndicatorSize);
    w->visible = true;
    w->topmost = true;
    w->pixels = Surface(kIndicatorSize.width, kIndicatorSize.height);
    stack_.push_back(std::move(w));
}

// Only records and announces the size; no window is moved here, not even the indicator.
void Device::set_screen_size(Size size) {
    screen_ = size;
    Event ev;
    ev.kind = Event::Kind::ScreenChanged;
    ev.size = size;
    for (HeadlessDriver *p : programs_) p->push(ev);
}

// Bottom window first. The stack owns the windows, so a pointer is good only until its window is
// removed.
std::vector<const ScreenWindow *> Device::stacking() const {
    std::vector<const ScreenWindow *> out;
    for (const auto &w : stack_) out.push_back(w.get());
    return out;
}

ScreenWindow *Device::find_id(uint64_t id) {
    for (auto &w : stack_)
        if (w->id == id) return w.get();
    return nullptr;
}

const ScreenWindow *Device::window(uint64_t id) const { return const_cast<Device *>(this)->find_id(id); }

// The stack's size stands for "not found", so a caller unsure of the id must compare before
// indexing.
size_t Device::position(uint64_t id) const {
    for (size_t i = 0; i < stack_.size(); ++i)
        if (stack_[i]->id == id) return i;
    return stack_.size();
}

bool Device::is_above(uint64_t a, uint64_t b) const { return position(a) > position(b); }

// Searches from the bottom up, hidden windows included, and the first match wins. A null title
// matches any title, while an empty one matches only windows without a title.
const ScreenWindow *Device::find(const std::u16string &class_name, const std::u16string *title,
                                 const HeadlessDriver *except) const {
    for (const auto &w : stack_) {
        if (except && w->owner == except) continue;
        // As the desktop finds windows: an empty class is any class, and
        // neither class nor title minds its case.
        if (!class_name.empty() && !same_ignoring_case(w->class_name, class_name)) continue;
        if (title && !same_ignoring_case(w->title, *title)) continue;
        return w.get();
    }
    return nullptr;
}

uint64_t Device::add_shell_window(const std::u16string &class_name, const std::u16string &title, const Rect &rect) {
    NativeWindowDesc desc{class_name, title, rect, false};
    const bool refusing = refuse_windows_;
    // Refusal is meant for programs here, so it is lifted for this one call and then put back as
    // it was. The null owner also skips the class check in add_window.
    refuse_windows_ = false;
    const uint64_t id = add_window(nullptr, desc);
    refuse_windows_ = refusing;
    show_window(id, true);
    return id;
}

uint64_t Device::add_window(HeadlessDriver *owner, const NativeWindowDesc &desc) {
    if (refuse_windows_) return 0;
    // One program per window class, as the X11 driver's claim makes it: a
    // copy that started along with another fails to make its window. The
    // layer's own popup classes ('#') are every program's.
    if (owner && !desc.class_name.starts_with(u'#'))
        for (const auto &w : stack_)
            if (w->owner && w->owner != owner && w->class_name == desc.class_name) return 0;
    auto w = std::make_unique<ScreenWindow>();
    w->id = next_id_++;
    w->owner = owner;
    w->class_name = desc.class_name;
    w->title = desc.title;
    w->rect = desc.rect;
    w->topmost = desc.topmost;
    w->popup = desc.popup;
    w->device_pixels = desc.device_pixels;
    w->pixels = Surface(std::max(0, desc.rect.width()), std::max(0, desc.rect.height()));
    const uint64_t id = w->id;
    stack_.push_back(std::move(w));
    // The push put the window above everything; place then lowers it to the top of its own band,
    // so an ordinary window ends up under the top-most ones.
    place(id, desc.topmost ? ZPlace::TopMost : ZPlace::Top);
    return id;
}

void Device::remove_window(uint64_t id) {
    const size_t at = position(id);
    if (at == stack_.size()) return;
    // A grab left on a removed window would send every later press to an id that finds nothing.
    if (grab_window_ == id) grab_owner_ = nullptr, grab_window_ = 0;
    const ScreenWindow &w = *stack_[at];
    // Must come before the erase: `w` refers into the stack, and `at` marks which windows lie
    // below.
    if (w.visible) expose_below(at, w.rect);
    stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(at));
}

void Device::remove_windows_of(const HeadlessDriver *owner) {
    // Ids are gathered first because remove_window erases from the stack, which would break a loop
    // running over it.
    std::vector<uint64_t> ids;
    for (const auto &w : stack_)
        if (w->owner == owner) ids.push_back(w->id);
    for (uint64_t id : ids) remove_window(id);
    release_grab(owner);
}

void Device::show_window(uint64_t id, bool visible) {
    ScreenWindow *w = find_id(id);
    if (!w || w->visible == visible) return;
    w->visible = visible;
    // Only hiding uncovers anything. Showing a window pushes no event, not even to its own driver.
    if (!visible) expose_below(position(id), w->rect);
}

void Device::move_window(uint64_t id, const Rect &rect) {
    ScreenWindow *w = find_id(id);
    if (!w || w->rect == rect) return;
    const Rect old = w->rect;
    w->rect = rect;
    // A pure move keeps the pixels. A new size starts from a blank white surface, so the owner has
    // to present again.
    if (rect.width() != old.width() || rect.height() != old.height())
        w->pixels = Surface(std::max(0, rect.width()), std::max(0, rect.height()));
    // The whole old area is reported, even where the moved window still covers it; an owner may
    // repaint more than it must.
    if (w->visible) expose_below(position(id), old);
}

void Device::restack_window(uint64_t id, ZPlace where) {
    const size_t before = position(id);
    if (before == stack_.size()) return;
    if (stays_put(before, where)) {
        // The slot is the same but the top-most flag may not be: a lone window sent to TopMost
        // stays at 0 and still has to change band.
        place(id, where);
        return;
    }
    // Noted as ids, since place shifts the positions. With A, B, C from the bottom and A raised to
    // the top, B and C were above and now are not, so A gets an Expose for what each of them
    // covered.
    std::vector<uint64_t> was_above;
    for (size_t i = before + 1; i < stack_.size(); ++i) was_above.push_back(stack_[i]->id);
    place(id, where);
    // Whatever changed sides with the window gets back what the upper one hid.
    const ScreenWindow &moved = *find_id(id);
    const size_t now_at = position(id);
    for (size_t i = 0; i < stack_.size(); ++i) {
        const ScreenWindow &w = *stack_[i];
        if (i == now_at || !w.visible || !moved.visible) continue;
        const bool above_before = std::find(was_above.begin(), was_above.end(), w.id) != was_above.end();
        const bool above_now = i > now_at;
        if (above_now && !above_before) expose(w, moved.rect);
        if (!above_now && above_before) expose(moved, w.rect);
    }
}

bool Device::topmost_after(size_t at, ZPlace where) const {
    if (where == ZPlace::TopMost) return true;
    if (where == ZPlace::NoTopMost || where == ZPlace::Bottom) return false;
    // A plain raise keeps the window in the band it has.
    return stack_[at]->topmost;
}

// Top-most windows form a band above the rest, and the layer's top-most
// popups one above that; a window goes to the top of its band unless sent to
// the bottom. Counted among the other windows.
size_t Device::slot_for(size_t at, ZPlace where) const {
    if (where == ZPlace::Bottom) return 0;
    const auto band = [](const ScreenWindow &w, bool topmost) { return !topmost ? 0 : w.popup ? 2 : 1; };
    const int mine = band(*stack_[at], topmost_after(at, where));
    // Counts the others in the same band or lower, which is the index once the window is taken
    // out. Over two ordinary windows, a top-most one and a top-most popup, raising the lowest
    // gives 1, and sending it to TopMost gives 2, still under the popup.
    size_t below = 0;
    for (size_t i = 0; i < stack_.size(); ++i)
        if (i != at && band(*stack_[i], stack_[i]->topmost) <= mine) ++below;
    return below;
}

// The once-a-second raise of a window already on top changes nothing.
bool Device::stays_put(size_t at, ZPlace where) const { return slot_for(at, where) == at; }

void Device::place(uint64_t id, ZPlace where) {
    const size_t at = position(id);
    const size_t slot = slot_for(at, where);
    // Set before the rotation, while `at` still names this window. The rotation then moves it
    // alone and keeps the others in order: from 1 to 3, A B C D becomes A C D B.
    stack_[at]->topmost = topmost_after(at, where);
    auto first = stack_.begin();
    if (slot > at)
        std::rotate(first + static_cast<std::ptrdiff_t>(at), first + static_cast<std::ptrdiff_t>(at) + 1,
                    first + static_cast<std::ptrdiff_t>(slot) + 1);
    else if (slot < at)
        std::rotate(first + static_cast<std::ptrdiff_t>(slot), first + static_cast<std::ptrdiff_t>(at),
                    first + static_cast<std::ptrdiff_t>(at) + 1);
}

void Device::present(uint64_t id, const Surface &pixels, const Rect &dirty) {
    ScreenWindow *w = find_id(id);
    if (!w) return;
    // The size follows the pixels handed in, not the window's rect, as a window drawn in device
    // pixels may differ from it. The fresh surface is white outside `dirty`, so the first present
    // after a change of size should cover everything.
    if (w->pixels.size() != pixels.size()) w->pixels = Surface(pixels.width(), pixels.height());
    copy_rect(w->pixels, dirty.origin(), w->pixels.bounds(), pixels, dirty);
}

void Device::grab(HeadlessDriver *owner, uint64_t id) {
    grab_owner_ = owner;
    grab_window_ = id;
}

void Device::release_grab(const HeadlessDriver *owner) {
    // Only the holder can end a grab; a call from another program changes nothing.
    if (grab_owner_ == owner) grab_owner_ = nullptr, grab_window_ = 0;
}

// Only the pointer is kept, so a program must detach before it is destroyed, or set_screen_size
// would push to a dead object.
void Device::attach(HeadlessDriver *program) { programs_.push_back(program); }
void Device::detach(HeadlessDriver *program) { std::erase(programs_, program); }

// Windows lying between are not taken into account, so a lower one may hear of an area that is
// still covered.
void Device::expose_below(size_t from_position, const Rect &area) {
    for (size_t i = 0; i < from_position && i < stack_.size(); ++i)
        if (stack_[i]->visible) expose(*stack_[i], area);
}

void Device::expose(const ScreenWindow &w, const Rect &screen_area) {
    const Rect lost = screen_area.intersected(w.rect);
    if (lost.empty() || !w.owner) return;
    Event ev;
    ev.kind = Event::Kind::Expose;
    ev.window = w.id;
    // Owners get window coordinates: for a window at 100, 50, a lost area starting at 150, 100
    // starts at 50, 50 in the event.
    ev.area = lost.translated(-w.rect.left, -w.rect.top);
    w.owner->push(ev);
}

const ScreenWindow *Device::window_at(Point screen) const {
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
        if ((*it)->visible && (*it)->rect.contains(screen)) return it->get();
    return nullptr;
}

bool Device::press_at(Point screen, bool down) {
    // A grab takes the press wherever it lands, so the position may lie outside the window: at 90,
    // 60 a window at 100, 50 gets -10, 10. Without a grab, a shell window on top swallows the
    // press and the answer is false.
    const ScreenWindow *w = grab_owner_ ? window(grab_window_) : window_at(screen);
    if (!w || !w->owner) return false;
    Event ev;
    ev.kind = down ? Event::Kind::ButtonDown : Event::Kind::ButtonUp;
    ev.window = w->id;
    ev.pos = {screen.x - w->rect.left, screen.y - w->rect.top};
    w->owner->push(ev);
    return true;
}

bool Device::tap(Point screen) { return press_at(screen, true) && press_at(screen, false); }

void Device::press_key(Key key) {
    key_event(key, true);
    key_event(key, false);
}

void Device::key_event(Key key, bool down) {
    HeadlessDriver *to = grab_owner_;
    // Unlike a press, a key passes over windows without an owner and goes to the program of the
    // highest visible owned one. The event then carries window 0, naming none.
    if (!to)
        for (auto it = stack_.rbegin(); it != stack_.rend() && !to; ++it)
            if ((*it)->visible && (*it)->owner) to = (*it)->owner;
    if (!to) return;
    Event ev;
    ev.kind = down ? Event::Kind::KeyDown : Event::Kind::KeyUp;
    ev.window = grab_owner_ ? grab_window_ : 0;
    ev.key = key;
    to->push(ev);
}

// The stand-in indicator: a small battery filled to the battery's own
// percentage, as the shell would show it.
Surface Device::indicator_pixels(const ScreenWindow &w) {
    Surface s(w.rect.width(), w.rect.height());
    s.fill(s.bounds(), 0xC0C0C0);
    const Rect body{6, 6, 38, 18};
    s.fill(body, kBlack);
    s.fill({38, 9, 41, 15}, kBlack);
    s.fill({body.left + 2, body.top + 2, body.right - 2, body.bottom - 2}, kWhite);
    SYSTEM_POWER_STATUS_EX2 status{};
    // 255 is the platform's value for an unknown charge; anything above 100 leaves the battery
    // drawn empty.
    status.BatteryLifePercent = 255;
    if (battery_.read(status, now_) && status.BatteryLifePercent <= 100) {
        // The body is 32 wide with a border of 2 on each side, leaving 28: at 50 percent the bar
        // is 14 wide, from 8 to 22.
        const int width = (body.width() - 4) * status.BatteryLifePercent / 100;
        s.fill({body.left + 2, body.top + 2, body.left + 2 + width, body.bottom - 2}, 0x208020);
    }
    return s;
}

Surface Device::screenshot() {
    Surface screen(screen_.width, screen_.height, false, kDesktop);
    // Painted from the bottom up, so higher windows cover lower ones. Owners are not asked to
    // repaint: what shows is what they last presented.
    for (const auto &w : stack_) {
        if (!w->visible) continue;
        if (!w->owner && w->class_name == kIndicatorClass) {
            const Surface drawn = indicator_pixels(*w);
            copy_rect(screen, w->rect.origin(), screen.bounds(), drawn, drawn.bounds());
        } else if (w->device_pixels) {
            sample_down(screen, w->rect, w->pixels, DeviceScale{popup_scale120_});
        } else {
            copy_rect(screen, w->rect.origin(), screen.bounds(), w->pixels, w->pixels.bounds());
        }
    }
    return screen;
}

}  // namespace plat::headless
