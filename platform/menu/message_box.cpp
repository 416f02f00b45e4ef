// MessageBoxW: a box of the layer centred on the screen, with one OK button,
// until it is pressed or Enter or Escape is. There is no pointer grab, so the
// windows behind it stay tappable, and a box can open inside another. An
// owner is disabled while the box is open and hears WM_ENTERIDLE when the
// queue runs dry. A null caption reads "Error", as on the device; a null
// text is empty. The only answer is IDOK, also for Escape and a quit.

#include "menu_private.h"

using namespace plat;

namespace {
constexpr UINT kIconMask = 0xF0;
}

int WINAPI MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
    Context &ctx = Context::current();
    Popups *p = popups(ctx);
    if (!p) return 0;

    BoxRun run;
    run.caption = lpCaption ? lpCaption : u"Error";
    run.text = lpText ? lpText : u"";
    run.icon = (uType & kIconMask) == MB_ICONINFORMATION;
    const Size screen = ctx.driver().screen_size();
    run.layout = layout_box(run.caption, run.text, run.icon, p->text.font, screen);
    const Size size = run.layout.size;
    const bool topmost = (uType & MB_TOPMOST) != 0;
    HWND window = CreateWindowExW(topmost ? WS_EX_TOPMOST : 0, kBoxClass, run.caption.c_str(), WS_POPUP,
                                  (screen.width - size.width) / 2, (screen.height - size.height) / 2, size.width,
                                  size.height, nullptr, nullptr, ctx.module(), &run);
    if (!window) return 0;
    // Only an owner this box disabled is enabled again after it.
    const HWND owner = hWnd && IsWindow(hWnd) ? hWnd : nullptr;
    const bool disabled_owner = owner && IsWindowEnabled(owner);
    if (disabled_owner) EnableWindow(owner, FALSE);
    ShowWindow(window, SW_SHOW);
    ctx.observer().box_opened(run.caption, run.text);

    run_modal(window, run.done, topmost, owner, MSGF_DIALOGBOX);

    if (disabled_owner && IsWindow(owner)) EnableWindow(owner, TRUE);
    DestroyWindow(window);
    popup_closed(ctx);
    ctx.observer().box_closed(run.caption);
    return IDOK;
}
