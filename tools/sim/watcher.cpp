/*
 * Turns hooks of the running program into log lines by comparing snapshots. The hooks for
 * messages, menus and boxes first call sync, which looks at the gauge's pixels and the device's
 * windows and logs what differs from the last look, so earlier changes stand in the log before the
 * new event. What one sync keeps is the baseline of the next. A WM_PAINT is only counted when
 * dispatched; a later sync logs what it drew.
 */
#include "watcher.h"

#include <algorithm>

#include "crt/wstr.h"
#include "menu/menu_state.h"
#include "user/window_table.h"

namespace sim {

namespace {

constexpr char16_t kGaugeClass[] = u"Voltrim";

std::vector<int> rect_list(const plat::Rect &r) { return {r.left, r.top, r.width(), r.height()}; }

JsonFields look_fields(const GaugeLook &look) {
    return JsonFields()
        .add("shown", int64_t{look.shown})
        .add("bar", int64_t{look.bar})
        .add("fill", look.bar ? fill_name(look.fill) : "none")
        .add("plug", look.plug);
}

}  // namespace

void Watcher::say(std::string_view event, const std::string &human, const JsonFields &fields) {
    log_.write(device_.now(), 0, event, human, fields);
}

// A known handle answers without a lookup. Otherwise the class name decides and the handle is
// remembered, so a later window of that class takes the earlier one's place.
bool Watcher::is_gauge(HWND window, plat::Context &context) {
    if (gauge_ && window == gauge_) return true;
    const plat::Window *w = context.windows().find(window);
    if (!w || !w->cls || w->cls->name != kGaugeClass) return false;
    gauge_ = window;
    return true;
}

void Watcher::sync_gauge(plat::Context &context) {
    if (!gauge_) {
        context.windows().each([&](plat::Window &w) {
            if (!gauge_ && w.cls && w.cls->name == kGaugeClass) gauge_ = w.handle;
        });
        if (!gauge_) return;
    }
    const plat::Window *w = context.windows().find(gauge_);
    // While the gauge is hidden a pending paint stays pending, to be logged when a sync finds the
    // window visible.
    if (!w || !w->visible) return;
    // Reading the digits is the costly part; most hooks find the pixels as
    // they were.
    if (!paint_pending_ && looked_ && w->surface.pixels() == last_pixels_) return;
    // A pending paint gets here even with unchanged pixels, so it is logged though it drew nothing
    // new.
    last_pixels_ = w->surface.pixels();
    const GaugeLook now = reader_.read(w->surface);
    if (paint_pending_) {
        // paints_ is still the number of the pending paint, since dispatching syncs before it
        // counts the next; the time is that of the dispatch, not of this look.
        paint_pending_ = false;
        look_ = now;
        looked_ = true;
        log_.write(paint_time_, 0, "paint", "paint " + std::to_string(paints_) + ": " + describe(now),
                   JsonFields().add("n", paints_).add_all(look_fields(now)));
    } else if (!looked_ || !(now == look_)) {
        // Reached by the first look and by a change with no paint pending. Pixels that differ but
        // read as the same look log nothing.
        look_ = now;
        looked_ = true;
        say("gauge", "gauge shows " + describe(now), look_fields(now));
    }
}

void Watcher::sync_windows() {
    const auto find = [](const std::vector<Seen> &in, uint64_t id) -> const Seen * {
        const auto it = std::lower_bound(in.begin(), in.end(), id, [](const Seen &s, uint64_t v) { return s.id < v; });
        return it != in.end() && it->id == id ? &*it : nullptr;
    };
    // Most hooks find every window as it was; that check makes nothing.
    const std::vector<const plat::headless::ScreenWindow *> stack = device_.stacking();
    // With one entry for each id, equal sizes and every id found mean the same set of windows. A
    // new stacking order or title alone is no change here.
    bool changed = stack.size() != windows_.size();
    for (size_t i = 0; i < stack.size() && !changed; ++i) {
        const Seen *was = find(windows_, stack[i]->id);
        changed = !was || was->visible != stack[i]->visible || was->rect != stack[i]->rect;
    }
    if (!changed) return;

    std::vector<Seen> current;
    current.reserve(stack.size());
    for (const plat::headless::ScreenWindow *w : stack) current.push_back({w->id, w->visible, w->rect, {}});
    // find does a binary search, so the list must be in id order before it is searched or kept as
    // windows_.
    std::sort(current.begin(), current.end(), [](const Seen &a, const Seen &b) { return a.id < b.id; });
    for (Seen &s : current) {
        const plat::headless::ScreenWindow *w = device_.window(s.id);
        s.name = plat::utf8_from_utf16(w->class_name);
        if (!w->title.empty()) s.name += " \"" + plat::utf8_from_utf16(w->title) + "\"";
    }
    const auto report = [&](const Seen &s, const char *change) {
        std::string human = "window " + s.name + " " + change;
        JsonFields f;
        f.add("name", s.name).add("change", change);
        if (std::string_view(change) != "hidden") {
            human += " at " + rect_text(s.rect);
            f.add("rect", rect_list(s.rect));
        }
        say("window", human, f);
    };
    for (const Seen &now : current) {
        const Seen *was = find(windows_, now.id);
        // The last branch may use was unchecked: it is reached only when the window was visible
        // before. A hidden window shown at a new place gives one "shown" line with the new
        // rectangle and no "moved" line.
        const bool was_visible = was && was->visible;
        if (now.visible && !was_visible) report(now, "shown");
        else if (!now.visible && was_visible) report(now, "hidden");
        else if (now.visible && was->rect != now.rect) report(now, "moved");
    }
    // A window gone from the device is reported from the old snapshot, which still has its name;
    // one that was already hidden goes unmentioned.
    for (const Seen &was : windows_)
        if (was.visible && !find(current, was.id)) report(was, "hidden");
    windows_ = std::move(current);
}

void Watcher::sync(plat::Context *context) {
    if (muted_) return;
    if (context) sync_gauge(*context);
    sync_windows();
}

void Watcher::dispatching(const MSG &msg) {
    plat::Context *context = plat::Context::current_or_null();
    // Must come before the counting below: it logs a paint still pending from an earlier message,
    // whose number and time the next WM_PAINT would overwrite.
    sync(context);
    if (muted_ || !context || (msg.message != WM_TIMER && msg.message != WM_PAINT)) return;
    if (!is_gauge(msg.hwnd, *context)) return;
    if (msg.message == WM_TIMER) {
        log_.tick(device_.now(), ++ticks_);
        for (auto &f : tick_listeners_) f(device_.now());
    } else {
        ++paints_;
        paint_pending_ = true;
        paint_time_ = device_.now();
    }
}

// Only the windows: a window just shown has not been painted yet.
void Watcher::window_visibility(HWND, bool) {
    if (!muted_) sync_windows();
}

// Stamped with the time it moved: a gauge that moves at a tick may not be
// looked at again until the next one.
void Watcher::window_moved(HWND) {
    if (!muted_) sync_windows();
}

void Watcher::menu_opened(const std::vector<std::u16string> &items) {
    sync(plat::Context::current_or_null());
    if (muted_) return;
    menu_items_.clear();
    std::string human = "menu opened:";
    for (const auto &item : items) {
        menu_items_.push_back(item.empty() ? "-" : plat::utf8_from_utf16(item));
        human += " [" + menu_items_.back() + "]";
    }
    say("menu", human, JsonFields().add("items", menu_items_));
    // menu_closed gets just an identifier, so the names are kept here; clearing first stops an
    // earlier menu's names from answering for this one.
    item_names_.clear();
    if (plat::Context *context = plat::Context::current_or_null())
        if (const auto menu = plat::open_menu(*context))
            for (const auto &item : menu->items)
                if (!item.separator) item_names_[static_cast<int>(item.id)] = plat::utf8_from_utf16(item.text);
}

void Watcher::menu_closed(int chosen) {
    sync(plat::Context::current_or_null());
    if (muted_) return;
    const auto name = item_names_.find(chosen);
    const std::string item = name == item_names_.end() ? "" : name->second;
    // An identifier of 0 means dismissed. Choosing 7 with the name Exit stored gives "menu closed:
    // chose 7 (Exit)"; without a stored name the brackets are left out and the item field is
    // empty.
    std::string human = chosen ? "menu closed: chose " + std::to_string(chosen) : std::string("menu dismissed");
    if (!item.empty()) human += " (" + item + ")";
    say("menu-closed", human, JsonFields().add("chosen", int64_t{chosen}).add("item", item));
}

void Watcher::box_opened(const std::u16string &caption, const std::u16string &text) {
    sync(plat::Context::current_or_null());
    if (muted_) return;
    const std::string c = plat::utf8_from_utf16(caption), t = plat::utf8_from_utf16(text);
    say("box", "box opened: " + json_string(c) + " " + json_string(t), JsonFields().add("caption", c).add("text", t));
}

void Watcher::box_closed(const std::u16string &caption) {
    sync(plat::Context::current_or_null());
    if (muted_) return;
    const std::string c = plat::utf8_from_utf16(caption);
    say("box-closed", "box closed: " + json_string(c), JsonFields().add("caption", c));
}

}  // namespace sim
