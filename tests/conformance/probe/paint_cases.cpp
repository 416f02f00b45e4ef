// Invalidation and painting: the update region, what BeginPaint gives and
// clips to, and reading pixels through a paint context.
#include "log.h"

namespace {

HBRUSH g_fill;  // what the paint hook fills the whole client area with
BOOL g_painted;
// A negative x turns the read off; reset sets it so, and a case that wants the read sets both
// fields after its reset.
POINT g_read;  // read through the paint context during the paint
const int kWidth = 60, kHeight = 40;

// Takes over WM_PAINT: the TRUE it returns makes probe_proc hand back *result and skip its own
// BeginPaint and EndPaint. The fill asks for the whole client area, so only the clip decides which
// pixels change.
BOOL paint_hook(HWND window, UINT message, WPARAM, LPARAM, LRESULT *result) {
    if (message != WM_PAINT) return FALSE;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    rect_line("rcPaint", &ps.rcPaint);
    say("fErase %d", ps.fErase);
    // Read before the FillRect below, which could overwrite the pixel.
    if (g_read.x >= 0)
        say("GetPixel(paint dc, %ld,%ld) %#lx", (long)g_read.x, (long)g_read.y,
            (unsigned long)GetPixel(dc, g_read.x, g_read.y));
    RECT all = {0, 0, kWidth, kHeight};
    FillRect(dc, &all, g_fill);
    EndPaint(window, &ps);
    g_painted = TRUE;
    *result = 0;
    return TRUE;
}

// Which of a few points of the client area the paint reached.
void show_reach(HWND w) {
    HDC dc = GetDC(w);
    // (29,20) and (30,20) lie on either side of x = 30, the exclusive right edge of the half
    // validated in the first case. (5,5) is inside rectangle a and (55,35) inside b; (5,35) and
    // (55,5) are in neither.
    static const POINT points[] = {{5, 5}, {29, 20}, {30, 20}, {55, 35}, {5, 35}, {55, 5}};
    char line[64];
    int n = 0;
    for (unsigned i = 0; i < sizeof points / sizeof points[0]; ++i)
        line[n++] = GetPixel(dc, points[i].x, points[i].y) == RGB(0, 0, 0) ? '#' : '.';
    line[n] = 0;
    say("painted at (5,5) (29,20) (30,20) (55,35) (5,35) (55,5): %s", line);
    ReleaseDC(w, dc);
}

// Whitens the client area and leaves nothing invalid.
void reset(HWND w) {
    g_fill = (HBRUSH)GetStockObject(WHITE_BRUSH);
    g_read.x = -1;
    InvalidateRect(w, 0, TRUE);
    // With the hook off, probe_proc answers this paint, and its BeginPaint erases with the class's
    // white brush. The hook goes back on only once nothing is invalid.
    set_hook(0);
    UpdateWindow(w);
    set_hook(paint_hook);
    g_fill = (HBRUSH)GetStockObject(BLACK_BRUSH);
}

// UpdateWindow sends WM_PAINT directly and only if the update region isn't empty, so g_painted
// stays FALSE when nothing was left to paint.
void paint_now(HWND w) {
    g_painted = FALSE;
    watch(TRUE);
    UpdateWindow(w);
    watch(FALSE);
    say("painted %d", g_painted);
    show_reach(w);
}

// A class background given as a system colour erases with that colour.
void class_background_case(void) {
    begin_case("class_background_system_colour");
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = g_instance;
    wc.hbrBackground = (HBRUSH)(UINT_PTR)(COLOR_HIGHLIGHT + 1);
    wc.lpszClassName = TEXT("ProbeSystemColour");
    RegisterClassW(&wc);
    HWND s = CreateWindowExW(0, TEXT("ProbeSystemColour"), TEXT("system colour"), WS_POPUP, 200, 100, 20, 20, 0, 0,
                             g_instance, 0);
    ShowWindow(s, SW_SHOWNOACTIVATE);
    InvalidateRect(s, 0, TRUE);
    UpdateWindow(s);
    HDC dc = GetDC(s);
    say("pixel (5,5) %06lx", (unsigned long)GetPixel(dc, 5, 5));
    ReleaseDC(s, dc);
    DestroyWindow(s);
}

// Two small areas of the client area, apart.
const RECT kTopLeft = {0, 0, 10, 10}, kBottomRight = {50, 30, 60, 40};

// What invalidating and validating leave for the next paint.
void update_region_cases(HWND w) {
    begin_case("validate_left_half");
    InvalidateRect(w, 0, FALSE);
    RECT left = {0, 0, 30, kHeight};
    ValidateRect(w, &left);
    paint_now(w);

    begin_case("two_separate_rects");
    reset(w);
    InvalidateRect(w, &kTopLeft, FALSE);
    InvalidateRect(w, &kBottomRight, FALSE);
    paint_now(w);

    begin_case("validate_one_of_two");
    reset(w);
    InvalidateRect(w, &kTopLeft, FALSE);
    InvalidateRect(w, &kBottomRight, FALSE);
    ValidateRect(w, &kTopLeft);
    paint_now(w);

    begin_case("invalidate_with_erase");
    reset(w);
    InvalidateRect(w, &kBottomRight, TRUE);
    paint_now(w);

    begin_case("validate_everything");
    reset(w);
    InvalidateRect(w, 0, TRUE);
    ValidateRect(w, 0);
    paint_now(w);
}

// What a paint gives and reaches: with nothing invalid, outside its
// rectangle, and in a hidden window.
void paint_cases(HWND w) {
    begin_case("beginpaint_nothing_invalid");
    reset(w);
    {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        rect_line("rcPaint", &ps.rcPaint);
        say("fErase %d", ps.fErase);
        RECT all = {0, 0, kWidth, kHeight};
        FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
        EndPaint(w, &ps);
        show_reach(w);
    }

    begin_case("getpixel_outside_rcpaint");
    reset(w);
    {
        // Black at (5, 35) from before; the paint covers only (50, 30)-(60, 40).
        HDC dc = GetDC(w);
        RECT dot = {5, 35, 6, 36};
        FillRect(dc, &dot, (HBRUSH)GetStockObject(BLACK_BRUSH));
        ReleaseDC(w, dc);
        g_read.x = 5;
        g_read.y = 35;
        g_fill = (HBRUSH)GetStockObject(WHITE_BRUSH);
        InvalidateRect(w, &kBottomRight, FALSE);
        paint_now(w);
    }

    class_background_case();

    begin_case("invalidate_hidden");
    reset(w);
    ShowWindow(w, SW_HIDE);
    InvalidateRect(w, 0, FALSE);
    g_painted = FALSE;
    watch(TRUE);
    UpdateWindow(w);
    watch(FALSE);
    say("painted while hidden %d", g_painted);
}

}  // namespace

void run_paint_cases(void) {
    HWND w = make_window(TEXT("paint"), WS_POPUP, 0, 100, 100, kWidth, kHeight);
    ShowWindow(w, SW_SHOWNOACTIVATE);
    settle(w);
    reset(w);
    update_region_cases(w);
    paint_cases(w);
    set_hook(0);
    DestroyWindow(w);
}
