// What every part of the probe shares: the log, written one line per
// observation as "case: what was seen", and the window procedure's record
// of the messages a case watches.
#ifndef PROBE_LOG_H
#define PROBE_LOG_H

#include <windows.h>

// Starts a case; the lines after it belong to it.
void begin_case(const char *name);
void say(const char *format, ...);

// While on, the probe's windows log every message of the watched kinds
// they get, with its parameters.
void watch(BOOL on);
// The same without paints: for cases about something else, in which a
// display server may ask for a repaint whenever it likes.
void watch_no_paints(void);
// Lets the display server catch up with a window just shown: pumps the
// queue for 50 ms.
void settle(HWND window);
// While on, the activation and focus messages these two windows get are
// logged, and nothing else; two nulls turn it off.
void watch_activation(HWND first, HWND second);
// Logs one message as the window procedure got it.
void log_message(UINT message, WPARAM wParam, LPARAM lParam);

// A hook that a case puts in the probe's window procedure; returns TRUE
// when it handled the message, with the result in *result.
typedef BOOL (*Hook)(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result);
void set_hook(Hook hook);

// The probe's window class, registered once; its windows log and hook.
extern const WCHAR kProbeClass[];
void register_probe_class(HINSTANCE instance);
HWND make_window(LPCWSTR title, DWORD style, DWORD ex_style, int x, int y, int cx, int cy);
// Sends WM_CREATE -1 from the next window made.
extern BOOL g_fail_create;
// Sends FALSE from WM_NCCREATE of the next window made.
extern BOOL g_fail_nccreate;

// Pumps messages until `done` is set or `limit` messages have gone by.
void pump_until(const BOOL *done, int limit);

void rect_line(const char *what, const RECT *r);

// The cases, by area.
void run_window_cases(void);
void run_queue_cases(void);
void run_paint_cases(void);
void run_gdi_cases(void);
void run_popup_cases(void);
void run_activation_cases(void);
void run_crt_cases(void);
void run_class_cases(void);
void run_placement_cases(void);
void run_ending_cases(void);

extern HINSTANCE g_instance;

#endif
