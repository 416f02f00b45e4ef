// What the window, queue and paint parts of the layer share.
#pragma once

#include <algorithm>
#include <climits>

#include "core/context.h"
#include "driver/driver.h"
#include "user/pump.h"
#include "user/queue.h"
#include "user/timers.h"
#include "user/window_table.h"

namespace plat {

// Placement flags the desktop keeps to itself: WM_WINDOWPOSCHANGED carries
// them so that DefWindowProcW knows whether WM_MOVE and WM_SIZE follow.
inline constexpr UINT kSwpNoClientSize = 0x0800;
inline constexpr UINT kSwpNoClientMove = 0x1000;

// Calls the window's procedure directly, as a sent message does.
LRESULT send_message(Window &w, UINT msg, WPARAM wParam, LPARAM lParam);

// Adds `client_area` (client coordinates) to the window's update region.
void invalidate(Window &w, const Rect &client_area, bool erase);

// Draws the raised edge or border, if the window has one, into its pixels.
void draw_frame(Window &w);

// Erases the update region at once when it asks for an erase, as showing
// or resizing a window does inside the call.
void erase_now(Window &w);

// The placement machinery behind SetWindowPos, ShowWindow and DestroyWindow:
// WM_WINDOWPOSCHANGING, the change, the frame and erase, WM_WINDOWPOSCHANGED.
void place_window(Context &ctx, HWND window, HWND after, int x, int y, int cx, int cy, UINT flags);

// The part of the window a screen point falls on (HTCLIENT, HTBORDER, ...),
// as DefWindowProcW answers WM_NCHITTEST.
LRESULT hit_test(const Window &w, Point screen);

// Hands every changed window's pixels to the driver.
void present_pending(Context &ctx);

// Turns one event from the driver into queue entries or invalidations.
void take_event(Context &ctx, const Event &ev);

// Activation (activation.cpp). A window that cannot be activated is left
// alone; `activate_next` hands the activation on from a window going away.
bool can_activate(const Window &w);
// `how` is what WM_ACTIVATE says: WA_ACTIVE, or WA_CLICKACTIVE for a tap.
void activate(Context &ctx, HWND window, WPARAM how = WA_ACTIVE);
void set_active(Context &ctx, HWND window, WPARAM how = WA_ACTIVE);
void set_focus(Context &ctx, HWND window);
void activate_next(Context &ctx, HWND leaving);
void forget_activation(Context &ctx, HWND gone);

// Takes a destroyed window out of the table, with its activation and the
// messages still queued for it.
void forget_window(Context &ctx, HWND gone);

// A size the program asked for, kept as asked (none is negative) but never
// so large that the window's far edge would overflow.
inline int fitting(int size, int at) {
    const long long room = static_cast<long long>(INT_MAX) - std::max(0, at);
    return static_cast<int>(std::clamp<long long>(size, 0, room));
}

LPARAM point_lparam(Point p);
// Where the client area's (0, 0) lies on the screen.
Point screen_client_origin(const Window &w);

}  // namespace plat
