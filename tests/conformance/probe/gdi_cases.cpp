// Drawing: objects and their selection, copies between monochrome and
// colour, bitmaps from resources, the sixteen mixes, rectangles and pens.
#include "log.h"

namespace {

HWND g_window;  // a hidden window whose context colour bitmaps match

// One character a pixel: black #, white ., red P, blue B, green G, else ?.
char glyph(COLORREF c) {
    switch (c) {
    case RGB(0, 0, 0): return '#';
    case RGB(255, 255, 255): return '.';
    case RGB(255, 0, 0): return 'P';
    case RGB(0, 0, 255): return 'B';
    case RGB(0, 255, 0): return 'G';
    // GetPixel gives this for a point outside the bitmap, so an x in a row means the read missed,
    // not a colour.
    case CLR_INVALID: return 'x';
    default: return '?';
    }
}

void rows(HDC dc, int width, int height) {
    for (int y = 0; y < height; ++y) {
        char line[64];
        int x = 0;
        for (; x < width && x < 63; ++x) line[x] = glyph(GetPixel(dc, x, y));
        line[x] = 0;
        say("row %d %s", y, line);
    }
}

// The bitmap is made from the window's context, since one made from a fresh memory context would
// be monochrome. The context keeps the bitmap selected, and the caller gives both back through
// drop().
HDC colour_dc(int width, int height, COLORREF fill) {
    HDC screen = GetDC(g_window);
    HDC dc = CreateCompatibleDC(screen);
    SelectObject(dc, CreateCompatibleBitmap(screen, width, height));
    ReleaseDC(g_window, screen);
    HBRUSH b = CreateSolidBrush(fill);
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, b);
    DeleteObject(b);
    return dc;
}

HDC mono_dc(int width, int height) {
    HDC dc = CreateCompatibleDC(0);
    // A new memory context holds a 1 by 1 monochrome bitmap, so a bitmap compatible with it is
    // monochrome too. That is why dc is passed here and not a screen context.
    SelectObject(dc, CreateCompatibleBitmap(dc, width, height));
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    return dc;
}

// Frees a memory context and the bitmap it was made with.
void drop(HDC dc) {
    // The handle has to be fetched while the context lives, and the bitmap deleted after it,
    // because a bitmap can't be deleted while selected.
    HGDIOBJ own = GetCurrentObject(dc, OBJ_BITMAP);
    DeleteDC(dc);
    DeleteObject(own);
}

void objects_case(void) {
    begin_case("objects_selection");
    HDC mem = CreateCompatibleDC(0);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(mem, brush);
    say("first brush is the white stock brush %d", old == GetStockObject(WHITE_BRUSH));
    say("DeleteObject(selected brush) %d", DeleteObject(brush));
    // SelectObject returns what it replaces, so this shows whether the context still held the
    // brush after the attempt to delete it.
    say("SelectObject back gives the brush %d", SelectObject(mem, old) == (HGDIOBJ)brush);
    say("DeleteObject(brush) after it left %d", DeleteObject(brush));

    HPEN pen = CreatePen(PS_SOLID, 1, RGB(4, 5, 6));
    old = SelectObject(mem, pen);
    say("first pen is the black stock pen %d", old == GetStockObject(BLACK_PEN));
    say("DeleteObject(selected pen) %d", DeleteObject(pen));
    SelectObject(mem, old);
    say("DeleteObject(pen) after it left %d", DeleteObject(pen));

    HBITMAP bmp = CreateCompatibleBitmap(mem, 4, 4);
    old = SelectObject(mem, bmp);
    HDC other = CreateCompatibleDC(0);
    // A bitmap can be selected into only one context at a time, and mem still holds this one.
    say("bitmap into a second context %d", SelectObject(other, bmp) != 0);
    say("DeleteObject(selected bitmap) %d", DeleteObject(bmp));
    SelectObject(mem, old);
    say("DeleteObject(bitmap) after it left %d", DeleteObject(bmp));
    DeleteDC(other);

    brush = CreateSolidBrush(RGB(7, 8, 9));
    other = CreateCompatibleDC(0);
    // Not selected out again on purpose: the next lines log what becomes of a brush whose context
    // is deleted while holding it.
    SelectObject(other, brush);
    say("DeleteObject(brush of a context) %d", DeleteObject(brush));
    say("DeleteDC takes it along %d", DeleteDC(other));
    say("DeleteObject(brush) after its context went %d", DeleteObject(brush));

    say("DeleteObject(stock brush) %d", DeleteObject(GetStockObject(BLACK_BRUSH)));
    say("DeleteObject(null) %d", DeleteObject(0));
    say("stock brush twice the same %d", GetStockObject(NULL_PEN) == GetStockObject(NULL_PEN));

    begin_case("dc_state");
    say("SetROP2 gives %d", SetROP2(mem, R2_MASKPEN));
    say("GetROP2 %d", GetROP2(mem));
    // Mixes run from 1 to 16, so 0 and 17 lie just outside; GetROP2 afterwards shows whether
    // either replaced R2_MASKPEN.
    say("SetROP2(0) gives %d", SetROP2(mem, 0));
    say("SetROP2(17) gives %d", SetROP2(mem, 17));
    say("GetROP2 still %d", GetROP2(mem));
    say("SetBkColor gives %#lx", (unsigned long)SetBkColor(mem, RGB(1, 2, 3)));
    say("SetTextColor gives %#lx", (unsigned long)SetTextColor(mem, RGB(4, 5, 6)));
    // Each setter returns the colour it replaces, so this gives back RGB(1, 2, 3), logged as
    // 0x30201 because red is the lowest byte.
    say("SetBkColor again gives %#lx", (unsigned long)SetBkColor(mem, RGB(7, 8, 9)));
    say("GetPixel fresh context 0,0 %#lx", (unsigned long)GetPixel(mem, 0, 0));
    // The context is back on its own 1 by 1 bitmap, so this point is already outside it, unlike
    // 0,0.
    say("GetPixel fresh context 1,0 %#lx", (unsigned long)GetPixel(mem, 1, 0));
    say("DeleteDC %d", DeleteDC(mem));
    say("DeleteDC again %d", DeleteDC(mem));
}

void blit_cases(void) {
    begin_case("blit_mono_to_colour");
    HDC mono = mono_dc(8, 2);
    RECT left = {0, 0, 4, 2};
    FillRect(mono, &left, (HBRUSH)GetStockObject(BLACK_BRUSH));
    HDC colour = colour_dc(8, 2, RGB(0, 255, 0));
    // Black pixels of a monochrome source take the destination's text colour and white ones its
    // background colour, so the half black row comes out as PPPPBBBB.
    SetTextColor(colour, RGB(255, 0, 0));
    SetBkColor(colour, RGB(0, 0, 255));
    say("BitBlt %d", BitBlt(colour, 0, 0, 8, 2, mono, 0, 0, SRCCOPY));
    rows(colour, 8, 1);

    begin_case("blit_colour_to_mono");
    HDC src = colour_dc(8, 2, RGB(255, 255, 255));
    RECT green = {0, 0, 4, 2};
    HBRUSH g = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(src, &green, g);
    DeleteObject(g);
    // Going to monochrome, source pixels equal to the source's background colour turn white and
    // the others black: ....####. The mono context gets a different background, which would give
    // the reverse if it were the one consulted.
    SetBkColor(src, RGB(0, 255, 0));
    SetBkColor(mono, RGB(255, 255, 255));
    say("BitBlt %d", BitBlt(mono, 0, 0, 8, 2, src, 0, 0, SRCCOPY));
    rows(mono, 8, 1);

    begin_case("blit_clipped_at_source_edge");
    FillRect(colour, &left, (HBRUSH)GetStockObject(WHITE_BRUSH));
    // Only columns 2 to 7 are inside the destination and they take source columns 0 to 5, four
    // green and two white. Columns 0 and 1 keep the white just filled in, so the row reads
    // ..GGGG..
    say("BitBlt %d", BitBlt(colour, 2, 0, 8, 2, src, 0, 0, SRCCOPY));
    rows(colour, 8, 1);
    drop(src);
    drop(colour);
    drop(mono);

    struct Res {
        const char *name;
        LPCWSTR resource;
    };
    static const Res resources[] = {
        {"blit_resource_24bpp", TEXT("COLOUR24")},
        {"blit_resource_1bpp", TEXT("MONO1")},
        {"blit_resource_1bpp_white_first", TEXT("MONOWB")},
        {"blit_resource_1bpp_red_palette", TEXT("MONORED")},
    };
    for (unsigned i = 0; i < sizeof resources / sizeof resources[0]; ++i) {
        begin_case(resources[i].name);
        HBITMAP b = LoadBitmapW(g_instance, resources[i].resource);
        say("loaded %d", b != 0);
        HDC from = CreateCompatibleDC(0);
        HGDIOBJ old = SelectObject(from, b);
        // Green, red and blue are kept apart so the rows tell a blit that drew nothing from one
        // that treated the source as monochrome and used the two colours set below.
        HDC to = colour_dc(4, 2, RGB(0, 255, 0));
        SetTextColor(to, RGB(255, 0, 0));
        SetBkColor(to, RGB(0, 0, 255));
        BitBlt(to, 0, 0, 4, 2, from, 0, 0, SRCCOPY);
        rows(to, 4, 2);
        // The bitmap must leave the context before it can be deleted.
        SelectObject(from, old);
        DeleteObject(b);
        DeleteDC(from);
        drop(to);
    }
    begin_case("load_unknown_bitmap");
    say("loaded %d", LoadBitmapW(g_instance, TEXT("NOSUCH")) != 0);
}

// In red and in green these two colours hold all four pairs of pen bit and lower bit, so no two of
// the sixteen mixes can give the same result. R2_MASKPEN, a bitwise and, gives 0A, 0C and 00,
// logged as 000c0a.
const COLORREF kPen = RGB(0xAA, 0xCC, 0x0F);
const COLORREF kBelow = RGB(0x5A, 0x3C, 0xF0);

void rop2_cases(void) {
    begin_case("rop2_brush");
    HBRUSH brush = CreateSolidBrush(kPen);
    for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
        // A fresh context for each mix, so that every one starts from kBelow and not from the
        // result of the mix before.
        HDC dc = colour_dc(3, 3, kBelow);
        SelectObject(dc, GetStockObject(NULL_PEN));
        HGDIOBJ old = SelectObject(dc, brush);
        SetROP2(dc, rop);
        Rectangle(dc, 0, 0, 3, 3);
        say("mix %2d: %06lx", rop, (unsigned long)GetPixel(dc, 1, 1));
        // The brush serves all sixteen rounds and is deleted after the loop, so it's taken out
        // before its context goes.
        SelectObject(dc, old);
        drop(dc);
    }
    DeleteObject(brush);

    begin_case("rop2_pen");
    HPEN pen = CreatePen(PS_SOLID, 1, kPen);
    for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
        HDC dc = colour_dc(3, 3, kBelow);
        HGDIOBJ old = SelectObject(dc, pen);
        // With no brush only the outline is mixed. In a 3 by 3 square the sole inner pixel is 1,1,
        // which should stay kBelow and log as f03c5a.
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        SetROP2(dc, rop);
        Rectangle(dc, 0, 0, 3, 3);
        say("mix %2d: %06lx inside %06lx", rop, (unsigned long)GetPixel(dc, 0, 0), (unsigned long)GetPixel(dc, 1, 1));
        SelectObject(dc, old);
        drop(dc);
    }
    DeleteObject(pen);
}

void shape(const char *name, int pen_width, BOOL null_pen, int l, int t, int r, int b) {
    begin_case(name);
    HDC dc = colour_dc(12, 10, RGB(255, 255, 255));
    HPEN pen = CreatePen(PS_SOLID, pen_width, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    // The red pen is created even when the stock null pen is used, so the clean-up below is the
    // same for both.
    HGDIOBJ old_pen = SelectObject(dc, null_pen ? GetStockObject(NULL_PEN) : (HGDIOBJ)pen);
    HGDIOBJ old_brush = SelectObject(dc, brush);
    say("Rectangle %d", Rectangle(dc, l, t, r, b));
    rows(dc, 12, 10);
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(pen);
    DeleteObject(brush);
    drop(dc);
}

void fill_case(const char *name, int l, int t, int r, int b) {
    begin_case(name);
    HDC dc = colour_dc(12, 10, RGB(255, 255, 255));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    RECT rc = {l, t, r, b};
    say("FillRect %d", FillRect(dc, &rc, brush));
    rows(dc, 12, 10);
    DeleteObject(brush);
    drop(dc);
}

void mono_fill(const char *name, COLORREF c) {
    begin_case(name);
    HDC dc = mono_dc(8, 8);
    HBRUSH brush = CreateSolidBrush(c);
    RECT all = {0, 0, 8, 8};
    FillRect(dc, &all, brush);
    rows(dc, 8, 8);
    DeleteObject(brush);
    drop(dc);
}

}  // namespace

void run_gdi_cases(void) {
    // Must come before the cases, as colour_dc() takes its context from this window. It is never
    // shown, and its 10 by 10 size doesn't limit the bitmaps.
    g_window = make_window(TEXT("gdi"), WS_POPUP, 0, 0, 0, 10, 10);
    objects_case();
    blit_cases();
    rop2_cases();
    // Right and bottom are exclusive: the red outline runs over columns 2 to 7 and rows 2 to 5,
    // with blue inside.
    shape("rectangle_pen", 1, FALSE, 2, 2, 8, 6);
    shape("rectangle_reversed", 1, FALSE, 8, 6, 2, 2);
    shape("rectangle_null_pen", 1, TRUE, 2, 2, 8, 6);
    shape("rectangle_one_by_one", 1, FALSE, 3, 3, 4, 4);
    // Two pixels each way leave no inside, so the brush has nothing to fill.
    shape("rectangle_two_by_two", 1, FALSE, 3, 3, 5, 5);
    shape("rectangle_wide_pen", 3, FALSE, 3, 3, 9, 8);
    // The left and top edges fall outside the bitmap; only columns 0 to 4 and rows 0 to 3 can be
    // seen.
    shape("rectangle_clipped", 1, FALSE, -2, -2, 5, 4);
    fill_case("fillrect_plain", 2, 2, 8, 6);
    fill_case("fillrect_reversed", 8, 6, 2, 2);
    // Left equals right, so the rectangle has height but no width.
    fill_case("fillrect_empty", 4, 4, 4, 8);
    // A monochrome bitmap can't hold these colours, so the rows show how each is turned into black
    // and white pixels, whether flat or as a pattern.
    mono_fill("mono_fill_grey", RGB(128, 128, 128));
    mono_fill("mono_fill_light", RGB(200, 200, 200));
    mono_fill("mono_fill_dark", RGB(60, 60, 60));
    mono_fill("mono_fill_red", RGB(255, 0, 0));
    DestroyWindow(g_window);
}
