// The loop a menu or a box runs while it is open. It pumps the one queue of
// the thread, so the program's ticks and paints go on inside it.

#include "popup/popups.h"
#include "user/pump.h"

namespace plat {

bool run_modal(HWND window, const bool &done, bool topmost, HWND owner, WPARAM idle_kind, bool quit_closes) {
    Context &ctx = Context::current();
    MSG msg;
    bool quit = false;
    int quit_code = 0;
    while (!done && IsWindow(window)) {
        if (owner && !message_waiting(ctx)) {
            SendMessageW(owner, WM_ENTERIDLE, idle_kind, reinterpret_cast<LPARAM>(window));
            if (done || !IsWindow(window)) break;
        }
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // The quit belongs to the loop outside: let it see it too.
            quit = true;
            quit_code = static_cast<int>(msg.wParam);
            if (quit_closes) break;
            continue;
        }
        if (got < 0) return false;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        // A program that raises its own window on every tick (as the gauge
        // does) would otherwise end up over the popup it is waiting for.
        if (msg.hwnd != window && !done && IsWindow(window))
            SetWindowPos(window, topmost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (quit) PostQuitMessage(quit_code);
    return !quit;
}

}  // namespace plat
