// MessageBoxW: a box of the layer centred on the screen, with the buttons of
// its type, until one is pressed, or Enter (the default button) or Escape is.
// There is no pointer grab, so the windows behind it stay tappable, and a box
// can open inside another. An owner is disabled while the box is open, and
// destroying it closes the box. A null caption reads "Error", as on the
// device; a null text is empty.

#include "box_private.h"
#include "driver/driver.h"

using namespace plat;

namespace {

constexpr UINT kIconMask = 0xF0;

// The buttons of a box type, left to right; false for a type the handheld
// does not have.
bool buttons_of(UINT type, BoxRun &run) {
    const BoxButton ok{IDOK, u"OK"}, cancel{IDCANCEL, u"Cancel"}, abort{IDABORT, u"Abort"}, retry{IDRETRY, u"Retry"},
        ignore{IDIGNORE, u"Ignore"}, yes{IDYES, u"Yes"}, no{IDNO, u"No"};
    switch (type & MB_TYPEMASK) {
    case MB_OK: run.buttons = {ok}; break;
    case MB_OKCANCEL: run.buttons = {ok, cancel}; break;
    case MB_ABORTRETRYIGNORE: run.buttons = {abort, retry, ignore}; break;
    case MB_YESNOCANCEL: run.buttons = {yes, no, cancel}; break;
    case MB_YESNO: run.buttons = {yes, no}; break;
    case MB_RETRYCANCEL: run.buttons = {retry, cancel}; break;
    default: return false;
    }
    // Escape cancels where there is Cancel and answers OK where OK is all
    // there is; a box of Yes and No, or Abort, Retry and Ignore, must be answered.
    for (const BoxButton &b : run.buttons)
        if (b.id == IDCANCEL) run.escape_answer = IDCANCEL;
    if ((type & MB_TYPEMASK) == MB_OK) run.escape_answer = IDOK;
    const int def = static_cast<int>((type & MB_DEFMASK) >> 8);
    run.default_button = def < static_cast<int>(run.buttons.size()) ? def : 0;
    return true;
}

std::vector<std::u16string> labels_of(const BoxRun &run) {
    std::vector<std::u16string> out;
    for (const BoxButton &b : run.buttons) out.push_back(b.label);
    return out;
}

}  // namespace

// A bad owner or box type shows nothing and answers 0.
int WINAPI MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
    Context &ctx = Context::current();
    if (hWnd && !IsWindow(hWnd)) return 0;
    BoxRun run;
    if (!buttons_of(uType, run)) return 0;
    Popups *p = popups(ctx);
    if (!p) return 0;
    p->box_proc = box_proc;

    run.caption = lpCaption ? lpCaption : u"Error";
    run.text = lpText ? lpText : u"";
    run.icon = (uType & kIconMask) == MB_ICONINFORMATION;
    const Size screen = ctx.driver().screen_size();
    run.layout = layout_box(run.caption, run.text, run.icon, labels_of(run), p->text.font, screen);
    const Size size = run.layout.size;
    const bool topmost = (uType & MB_TOPMOST) != 0;
    // Owned by its owner, so that it goes when its owner does.
    const HWND owner = hWnd;
    HWND window = CreateWindowExW(topmost ? WS_EX_TOPMOST : 0, kBoxClass, run.caption.c_str(), WS_POPUP,
                                  (screen.width - size.width) / 2, (screen.height - size.height) / 2, size.width,
                                  size.height, owner, nullptr, ctx.module(), &run);
    if (!window) return 0;
    // Only an owner this box disabled is enabled again after it.
    const bool disabled_owner = owner && IsWindowEnabled(owner);
    if (disabled_owner) EnableWindow(owner, FALSE);
    ShowWindow(window, SW_SHOW);
    ctx.observer().box_opened(run.caption, run.text);

    // The owner of a message box, unlike a menu's, hears no WM_ENTERIDLE.
    const bool quit = !run_modal(window, run.done, topmost, nullptr, MSGF_DIALOGBOX, true);
    const bool gone = !run.answer && !IsWindow(window);  // with its owner

    if (disabled_owner && IsWindow(owner)) EnableWindow(owner, TRUE);
    DestroyWindow(window);
    popup_closed(ctx);
    ctx.observer().box_closed(run.caption);
    // Gone with its owner: 0; closed by a quit: as a close would have answered.
    if (gone) return 0;
    if (quit) return run.escape_answer ? run.escape_answer : run.buttons[0].id;
    return run.answer;
}
