// Drawing: objects and their selection, copies between monochrome and
// colour, bitmaps from resources, the sixteen mixes, rectangles and pens.
#include <stdio.h>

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
    case CLR_INVALID: return 'x';
    default: return '?';
    }
}

// Reads the pixels back one by one through GetPixel and logs a line per row. At most 63 columns
// fit beside the terminator; the widest caller asks for 41. Columns beyond the bitmap show as x.
void rows(HDC dc, int width, int height) {
    for (int y = 0; y < height; ++y) {
        char line[64];
        int x = 0;
        for (; x < width && x < 63; ++x) line[x] = glyph(GetPixel(dc, x, y));
        line[x] = 0;
        say("row %d %s", y, line);
    }
}

// Makes a bitmap with the depth of the window's context and fills it with one colour. The bitmap
// must be made from the screen context: a new memory context holds a one-pixel monochrome bitmap,
// and a bitmap compatible with that would be monochrome too. The caller owns both context and
// bitmap and hands them back through drop.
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

// Here the bitmap is deliberately made compatible with the fresh memory context itself, which is
// what makes it monochrome. It starts out white.
HDC mono_dc(int width, int height) {
    HDC dc = CreateCompatibleDC(0);
    SelectObject(dc, CreateCompatibleBitmap(dc, width, height));
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    return dc;
}

// Frees a memory context and the bitmap it was made with.
void drop(HDC dc) {
    // The bitmap handle has to be fetched while the context still exists, and the bitmap is
    // deleted last because one that is selected into a context cannot be deleted.
    HGDIOBJ own = GetCurrentObject(dc, OBJ_BITMAP);
    DeleteDC(dc);
    DeleteObject(own);
}

void objects_case(void) {
    begin_case("objects_selection");
    HDC mem = CreateCompatibleDC(0);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    // SelectObject returns the object it replaces, so on a new context it reveals the default
    // brush. The same handle is kept to free the brush again for the second delete.
    HGDIOBJ old = SelectObject(mem, brush);
    say("first brush is the white stock brush %d", old == GetStockObject(WHITE_BRUSH));
    say("DeleteObject(selected brush) %d", DeleteObject(brush));
    // The value returned here is what the context held until now, so it tells whether the delete
    // attempt one line up disturbed the selection.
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
    // A bitmap may be selected into one context at a time, unlike brushes and pens, so this tries
    // a second context while mem still holds it.
    say("bitmap into a second context %d", SelectObject(other, bmp) != 0);
    say("DeleteObject(selected bitmap) %d", DeleteObject(bmp));
    // Puts the default one-pixel bitmap back into mem. The GetPixel lines at the end of dc_state
    // depend on it: (0,0) is its single pixel and (1,0) is already outside.
    SelectObject(mem, old);
    say("DeleteObject(bitmap) after it left %d", DeleteObject(bmp));
    DeleteDC(other);

    // Unlike the cases above, this brush is never selected out again. The context is deleted with
    // the brush still in it, and the last delete shows what became of the handle.
    brush = CreateSolidBrush(RGB(7, 8, 9));
    other = CreateCompatibleDC(0);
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
    // Mixes run from R2_BLACK, 1, to R2_WHITE, 16, so 0 and 17 are the nearest values outside. The
    // GetROP2 after them shows which mix is left in force.
    say("SetROP2(0) gives %d", SetROP2(mem, 0));
    say("SetROP2(17) gives %d", SetROP2(mem, 17));
    say("GetROP2 still %d", GetROP2(mem));
    say("SetBkColor gives %#lx", (unsigned long)SetBkColor(mem, RGB(1, 2, 3)));
    say("SetTextColor gives %#lx", (unsigned long)SetTextColor(mem, RGB(4, 5, 6)));
    // A colour setter returns the value it replaces, so this reads back the RGB(1, 2, 3) set two
    // lines earlier, printed as 0x30201.
    say("SetBkColor again gives %#lx", (unsigned long)SetBkColor(mem, RGB(7, 8, 9)));
    say("GetPixel fresh context 0,0 %#lx", (unsigned long)GetPixel(mem, 0, 0));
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
    // When a monochrome source goes onto a colour destination, black pixels take the destination's
    // text colour and white ones its background colour. With the left half black and the right
    // half white, the row reads PPPPBBBB.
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
    // In the other direction the source's background colour decides: pixels equal to it become
    // white, the others black. Green on the left matches and white on the right does not, so the
    // row reads ....####.
    SetBkColor(src, RGB(0, 255, 0));
    SetBkColor(mono, RGB(255, 255, 255));
    say("BitBlt %d", BitBlt(mono, 0, 0, 8, 2, src, 0, 0, SRCCOPY));
    rows(mono, 8, 1);

    begin_case("blit_clipped_at_source_edge");
    // Repaints the left half white, then copies eight columns to x = 2 of an eight-column
    // destination. Source columns 0 to 5 fit, four green and two white, which gives ..GGGG.. with
    // the two white columns on the left untouched.
    FillRect(colour, &left, (HBRUSH)GetStockObject(WHITE_BRUSH));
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
        HDC to = colour_dc(4, 2, RGB(0, 255, 0));
        // Red and blue serve as markers: a bitmap that was loaded as monochrome is translated into
        // P and B, while one loaded as colour keeps its own colours in the log.
        SetTextColor(to, RGB(255, 0, 0));
        SetBkColor(to, RGB(0, 0, 255));
        BitBlt(to, 0, 0, 4, 2, from, 0, 0, SRCCOPY);
        rows(to, 4, 2);
        // The bitmap must leave the context before DeleteObject can free it.
        SelectObject(from, old);
        DeleteObject(b);
        DeleteDC(from);
        drop(to);
    }
    begin_case("load_unknown_bitmap");
    say("loaded %d", LoadBitmapW(g_instance, TEXT("NOSUCH")) != 0);
}

// In the red and green bytes these two values meet in all four pairings of a pen bit and a
// destination bit, so different mixes give different results. For R2_MASKPEN, a plain AND, the
// bytes are AA & 5A = 0A, CC & 3C = 0C and 0F & F0 = 00, logged as 000c0a.
const COLORREF kPen = RGB(0xAA, 0xCC, 0x0F);
const COLORREF kBelow = RGB(0x5A, 0x3C, 0xF0);

void rop2_cases(void) {
    begin_case("rop2_brush");
    HBRUSH brush = CreateSolidBrush(kPen);
    for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
        // Each mix gets a new context, because its result depends on what lies underneath and the
        // previous mix has overwritten that.
        HDC dc = colour_dc(3, 3, kBelow);
        // Without a pen the rectangle is brush alone, so the pixel at (1,1) shows the brush's mix
        // and no outline.
        SelectObject(dc, GetStockObject(NULL_PEN));
        HGDIOBJ old = SelectObject(dc, brush);
        SetROP2(dc, rop);
        Rectangle(dc, 0, 0, 3, 3);
        say("mix %2d: %06lx", rop, (unsigned long)GetPixel(dc, 1, 1));
        SelectObject(dc, old);
        drop(dc);
    }
    DeleteObject(brush);

    begin_case("rop2_pen");
    HPEN pen = CreatePen(PS_SOLID, 1, kPen);
    for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
        HDC dc = colour_dc(3, 3, kBelow);
        HGDIOBJ old = SelectObject(dc, pen);
        // The null brush leaves the interior alone. Of the two pixels logged, (0,0) is on the
        // outline and carries the mix, while (1,1) is the one pixel inside and should still read
        // kBelow, f03c5a.
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        SetROP2(dc, rop);
        Rectangle(dc, 0, 0, 3, 3);
        say("mix %2d: %06lx inside %06lx", rop, (unsigned long)GetPixel(dc, 0, 0), (unsigned long)GetPixel(dc, 1, 1));
        SelectObject(dc, old);
        drop(dc);
    }
    DeleteObject(pen);
}

// Draws one rectangle on a white 12 by 10 ground: the outline shows as P, the interior as B. The
// right and bottom edges are exclusive, so 2, 2, 8, 6 covers columns 2 to 7 and rows 2 to 5.
void shape(const char *name, int pen_width, BOOL null_pen, int l, int t, int r, int b) {
    begin_case(name);
    HDC dc = colour_dc(12, 10, RGB(255, 255, 255));
    HPEN pen = CreatePen(PS_SOLID, pen_width, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    // The red pen is created even when the null pen is used, so the cleanup below is the same for
    // both.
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

// A monochrome pixel is black or white, so a brush colour in between has to be rounded or
// dithered. The 8 by 8 area is large enough to show a whole 8 by 8 brush pattern.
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

// Every named raster operation, and one given by its index alone, with
// three distinct values for pattern, source and destination.
void named_raster_ops(void) {
    begin_case("blit_raster_ops");
    struct Op {
        const char *name;
        DWORD code;
    };
    // The high word of a code carries the index of the operation, so 0x00CC0000 names the same
    // operation as SRCCOPY with the low word left out. PSDPxax is in reverse Polish order: P xor
    // (S and (D xor P)). For the red bytes below, F0 xor (0F and (33 xor F0)) gives F3, and the
    // whole pixel logs as 3a8df3.
    static const Op ops[] = {
        {"SRCCOPY", SRCCOPY},
        {"SRCPAINT", SRCPAINT},
        {"SRCAND", SRCAND},
        {"SRCINVERT", SRCINVERT},
        {"SRCERASE", SRCERASE},
        {"NOTSRCCOPY", NOTSRCCOPY},
        {"NOTSRCERASE", NOTSRCERASE},
        {"MERGECOPY", MERGECOPY},
        {"MERGEPAINT", MERGEPAINT},
        {"PATCOPY", PATCOPY},
        {"PATPAINT", PATPAINT},
        {"PATINVERT", PATINVERT},
        {"DSTINVERT", DSTINVERT},
        {"BLACKNESS", BLACKNESS},
        {"WHITENESS", WHITENESS},
        {"index 0xCC alone", 0x00CC0000},
        {"index 0xB8 (PSDPxax)", 0x00B8074A},
        {"0", 0},
    };
    HDC src = colour_dc(2, 2, RGB(0x0F, 0x55, 0x99));
    HBRUSH pattern = CreateSolidBrush(RGB(0xF0, 0xCC, 0xAA));
    for (unsigned i = 0; i < sizeof ops / sizeof ops[0]; ++i) {
        // The destination is an operand in many of these operations, so it is rebuilt for each
        // one.
        HDC dc = colour_dc(2, 2, RGB(0x33, 0xA5, 0x3C));
        HGDIOBJ old = SelectObject(dc, pattern);
        BOOL with_source = BitBlt(dc, 0, 0, 2, 2, src, 0, 0, ops[i].code);
        // Read before the second BitBlt, and at (1,1), which that one-by-one copy to (0,0) does
        // not cover. The second call only shows whether the operation is accepted when there is no
        // source context.
        COLORREF got = GetPixel(dc, 1, 1);
        BOOL without = BitBlt(dc, 0, 0, 1, 1, 0, 0, 0, ops[i].code);
        say("%s: %d %06lx; no source context %d", ops[i].name, with_source, (unsigned long)got, without);
        SelectObject(dc, old);
        drop(dc);
    }
    DeleteObject(pattern);
    drop(src);
}

// A pattern dithered on monochrome, and a monochrome source mixed onto colour.
void mono_raster_ops(void) {
    begin_case("blit_raster_ops_mono");
    HDC mono = mono_dc(8, 2);
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    HGDIOBJ old = SelectObject(mono, grey);
    say("PATCOPY grey %d", BitBlt(mono, 0, 0, 8, 2, 0, 0, 0, PATCOPY));
    rows(mono, 8, 2);
    SelectObject(mono, old);
    DeleteObject(grey);
    // Replaces the brush pattern with a black left half and a white right half, the source for the
    // mix below.
    RECT left = {0, 0, 4, 2};
    FillRect(mono, &left, (HBRUSH)GetStockObject(BLACK_BRUSH));
    RECT right = {4, 0, 8, 2};
    FillRect(mono, &right, (HBRUSH)GetStockObject(WHITE_BRUSH));
    HDC colour = colour_dc(8, 1, RGB(0, 255, 0));
    SetTextColor(colour, RGB(255, 0, 0));
    SetBkColor(colour, RGB(0, 0, 255));
    // The monochrome source is first translated to red and blue, then combined with green by
    // exclusive or. The left pixel becomes red plus green, logged as 00ffff, and the right one
    // blue plus green, logged as ffff00.
    say("SRCINVERT mono onto green, text red, bk blue %d", BitBlt(colour, 0, 0, 8, 1, mono, 0, 0, SRCINVERT));
    say("pixels %06lx %06lx", (unsigned long)GetPixel(colour, 0, 0), (unsigned long)GetPixel(colour, 6, 0));
    drop(colour);
    drop(mono);
}

// Zero and negative widths and heights, from a source whose columns differ.
void blit_extent_cases(void) {
    begin_case("blit_extents");
    HDC ramp = colour_dc(8, 4, RGB(0, 0, 0));
    for (int x = 0; x < 8; ++x) {
        // The red value names the source column: column 0 is 10, column 4 is 130 or 82 in hex, and
        // column 7 is 220. None is white, so copied pixels stand out from the destination's
        // ground.
        HBRUSH b = CreateSolidBrush(RGB(x * 30 + 10, 0, 0));
        RECT column = {x, 0, x + 1, 4};
        FillRect(ramp, &column, b);
        DeleteObject(b);
    }
    static const int sizes[][2] = {{0, 4}, {4, 0}, {-4, 2}, {3, -2}, {-1, -1}};
    for (unsigned i = 0; i < sizeof sizes / sizeof sizes[0]; ++i) {
        HDC dc = colour_dc(16, 8, RGB(255, 255, 255));
        // Both starting points lie away from the edges, leaving room for a negative extent to
        // reach left or up: -4 from source x = 4 still ends at column 0.
        BOOL r = BitBlt(dc, 8, 4, sizes[i][0], sizes[i][1], ramp, 4, 2, SRCCOPY);
        char seen[160];
        int n = 0;
        seen[0] = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                COLORREF c = GetPixel(dc, x, y);
                // One entry takes at most eight characters, as in " 15,7=82". Stopping once n
                // reaches 140 therefore keeps the text within the 160 bytes.
                if (c != RGB(255, 255, 255) && n < 140) n += sprintf(seen + n, " %d,%d=%02x", x, y, GetRValue(c));
            }
        say("BitBlt(8,4, %d x %d) from (4,2): %d%s", sizes[i][0], sizes[i][1], r, n ? seen : " nothing");
        drop(dc);
    }
    drop(ramp);
}

void pen_case(const char *name, int style, int width, int l, int t, int r, int b, int w, int h) {
    begin_case(name);
    HDC dc = colour_dc(w, h, RGB(0, 255, 0));
    // In the default opaque mode the gaps of a dashed or dotted pen are painted in the background
    // colour. Dashes show as P, gaps as B, the interior as white and untouched ground as G.
    SetBkColor(dc, RGB(0, 0, 255));
    HPEN pen = CreatePen(style, width, RGB(255, 0, 0));
    HGDIOBJ old_pen = SelectObject(dc, pen);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    say("Rectangle %d", Rectangle(dc, l, t, r, b));
    rows(dc, w, h);
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(pen);
    drop(dc);
}

void pen_cases(void) {
    pen_case("pen_dash", PS_DASH, 1, 1, 1, 40, 5, 41, 6);
    pen_case("pen_dot", PS_DOT, 1, 1, 1, 20, 5, 21, 6);
    pen_case("pen_dashdot", PS_DASHDOT, 1, 1, 1, 40, 5, 41, 6);
    pen_case("pen_dashdotdot", PS_DASHDOTDOT, 1, 1, 1, 40, 5, 41, 6);
    // CreatePen honours dash styles for one-pixel pens; this asks for a dash at width two. The
    // next case asks for a frame that stays within the rectangle, whereas the wide solid pens
    // after it straddle its edge.
    pen_case("pen_dash_two_wide", PS_DASH, 2, 2, 2, 30, 6, 32, 8);
    pen_case("pen_inside_frame", PS_INSIDEFRAME, 3, 1, 1, 11, 9, 12, 10);
    pen_case("pen_width_two", PS_SOLID, 2, 3, 3, 10, 8, 12, 10);
    pen_case("pen_width_four", PS_SOLID, 4, 3, 3, 11, 9, 14, 12);
    pen_case("pen_width_five", PS_SOLID, 5, 3, 3, 12, 10, 15, 13);
    pen_case("pen_one_pixel_across", PS_SOLID, 1, 2, 1, 3, 5, 5, 6);
    pen_case("pen_style_unknown", 9, 1, 1, 1, 6, 4, 7, 5);

    begin_case("pen_on_mono");
    static const COLORREF backgrounds[] = {RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 204, 0), RGB(64, 64, 64)};
    // The order of the inks must match the words in the log line below, since each ink adds one
    // character to the row.
    static const COLORREF inks[] = {RGB(255, 255, 255), RGB(0, 0, 0),    RGB(255, 204, 0),
                                    RGB(128, 128, 128), RGB(64, 64, 64), RGB(254, 255, 255)};
    for (unsigned i = 0; i < sizeof backgrounds / sizeof backgrounds[0]; ++i) {
        char line[16];
        unsigned n = 0;
        for (unsigned j = 0; j < sizeof inks / sizeof inks[0]; ++j) {
            HDC dc = mono_dc(4, 4);
            RECT all = {0, 0, 4, 4};
            FillRect(dc, &all, (HBRUSH)GetStockObject(GRAY_BRUSH));
            SetBkColor(dc, backgrounds[i]);
            HPEN pen = CreatePen(PS_SOLID, 1, inks[j]);
            HGDIOBJ old = SelectObject(dc, pen);
            SelectObject(dc, GetStockObject(NULL_BRUSH));
            Rectangle(dc, 0, 0, 4, 4);
            // The corner lies on the outline, so this reads how the pen's colour was reduced to
            // black or white against the current background colour.
            line[n++] = glyph(GetPixel(dc, 0, 0));
            SelectObject(dc, old);
            DeleteObject(pen);
            drop(dc);
        }
        line[n] = 0;
        say("background %06lx: white black amber grey128 grey64 nearly-white %s", (unsigned long)backgrounds[i], line);
    }
}

void colour_cases(void) {
    begin_case("system_colour_brushes");
    HDC dc = colour_dc(2, 2, RGB(0, 0, 0));
    for (int i = 0; i <= 31; i += 8) {
        char line[128];
        int n = 0;
        for (int j = i; j < i + 8 && j <= 31; ++j) {
            RECT all = {0, 0, 2, 2};
            // Resets the pixels to grey before each brush, so that a call which paints nothing
            // does not show the previous colour.
            FillRect(dc, &all, (HBRUSH)GetStockObject(GRAY_BRUSH));
            // FillRect accepts a system colour index plus one in place of a brush handle. So j = 1
            // stands for colour 0, and j = 0 is simply a null brush.
            int r = FillRect(dc, &all, (HBRUSH)(UINT_PTR)j);
            n += sprintf(line + n, " %d:%d:%06lx", j, r, (unsigned long)GetPixel(dc, 0, 0));
        }
        say("FillRect((HBRUSH)n)%s", line);
    }
    // The index-plus-one form is a convention of FillRect and of window classes, not a real object
    // handle; this shows how SelectObject answers it.
    say("SelectObject((HBRUSH)(COLOR_WINDOW + 1)) %s",
        SelectObject(dc, (HGDIOBJ)(UINT_PTR)(COLOR_WINDOW + 1)) ? "obj" : "0");
    drop(dc);
    begin_case("system_colour_on_mono");
    HDC mono = mono_dc(8, 2);
    RECT all = {0, 0, 8, 2};
    FillRect(mono, &all, (HBRUSH)(UINT_PTR)(COLOR_BTNFACE + 1));
    rows(mono, 8, 2);
    drop(mono);

    begin_case("palette_index");
    dc = colour_dc(2, 2, RGB(0, 0, 0));
    char line[256];
    int n = 0;
    for (int i = 0; i < 22; ++i) {
        // PALETTEINDEX picks an entry of the context's palette. The default palette has 20
        // entries, so indexes 20 and 21 reach just past its end.
        HBRUSH b = CreateSolidBrush(PALETTEINDEX(i));
        RECT r = {0, 0, 2, 2};
        FillRect(dc, &r, b);
        DeleteObject(b);
        n += sprintf(line + n, " %06lx", (unsigned long)GetPixel(dc, 0, 0));
    }
    say("brushes of PALETTEINDEX(0..21)%s", line);
    HPEN pen = CreatePen(PS_SOLID, 1, PALETTEINDEX(1));
    HGDIOBJ old = SelectObject(dc, pen);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 0, 0, 2, 2);
    say("pen PALETTEINDEX(1) %06lx", (unsigned long)GetPixel(dc, 0, 0));
    SelectObject(dc, old);
    DeleteObject(pen);
    SetTextColor(dc, PALETTEINDEX(4));
    // Returns the colour set one line earlier, and the next call returns the one set here. Eight
    // digits are printed so that the top byte, which marks a palette colour, shows whether it was
    // kept or resolved.
    say("SetTextColor gives back %08lx", (unsigned long)SetTextColor(dc, PALETTERGB(1, 2, 3)));
    say("then %08lx", (unsigned long)SetTextColor(dc, 0));
    HBRUSH b = CreateSolidBrush(PALETTERGB(0x12, 0x34, 0x56));
    RECT r = {0, 0, 2, 2};
    FillRect(dc, &r, b);
    DeleteObject(b);
    say("brush PALETTERGB(12,34,56) %06lx", (unsigned long)GetPixel(dc, 0, 0));
    drop(dc);
}

void bitmap_size_cases(void) {
    begin_case("compatible_bitmap_sizes");
    HDC screen = GetDC(g_window);
    static const int sizes[][2] = {{0, 0}, {0, 5}, {-3, 2}, {2, -3}, {100000, 1}};
    for (unsigned i = 0; i < sizeof sizes / sizeof sizes[0]; ++i) {
        HBITMAP bmp = CreateCompatibleBitmap(screen, sizes[i][0], sizes[i][1]);
        if (!bmp) {
            say("%d x %d: NULL", sizes[i][0], sizes[i][1]);
            continue;
        }
        HDC dc = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(dc, bmp);
        // The size is found by stepping along the top row and left column until GetPixel reports
        // no pixel, up to eight. For 100000 x 1 that means 8 by 1 if the bitmap was made as asked.
        int w = 0, h = 0;
        while (w < 8 && GetPixel(dc, w, 0) != CLR_INVALID) ++w;
        while (h < 8 && GetPixel(dc, 0, h) != CLR_INVALID) ++h;
        // Red tells the depth of the bitmap: a colour one reads back 0000ff, a monochrome one can
        // only give black or white.
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        RECT one = {0, 0, 1, 1};
        FillRect(dc, &one, red);
        DeleteObject(red);
        say("%d x %d: at least %d x %d (of 8), red reads %06lx", sizes[i][0], sizes[i][1], w, h,
            (unsigned long)GetPixel(dc, 0, 0));
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bmp);
    }
    ReleaseDC(g_window, screen);
}

// What the calls answer for contexts and objects that are not there.
void hostile_cases(void) {
    begin_case("bad_handles");
    HDC gone = CreateCompatibleDC(0);
    DeleteDC(gone);
    HBRUSH stale = CreateSolidBrush(0);
    DeleteObject(stale);
    HDC good = colour_dc(4, 4, RGB(0, 255, 0));
    // A made-up number, in contrast to gone and stale, which were real handles until they were
    // deleted. Together with live handles of the wrong kind, these are the bad arguments for the
    // calls below.
    HGDIOBJ junk = (HGDIOBJ)(UINT_PTR)0x12345678;
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT r = {0, 0, 2, 2};
    say("FillRect: no context %d, deleted context %d, deleted brush %d, garbage brush %d, a pen %d",
        FillRect(0, &r, red), FillRect(gone, &r, red), FillRect(good, &r, stale), FillRect(good, &r, (HBRUSH)junk),
        FillRect(good, &r, (HBRUSH)GetStockObject(BLACK_PEN)));
    HGDIOBJ old = SelectObject(good, red);
    RECT all = {0, 0, 4, 4};
    // Paints the area white while red is the selected brush, so the pixel logged below tells the
    // outcomes apart: 0000ff if the selected brush was used, ffffff if nothing was painted.
    FillRect(good, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    FillRect(good, &r, (HBRUSH)junk);
    say("FillRect with a garbage brush fills with the selected one %06lx", (unsigned long)GetPixel(good, 0, 0));
    SelectObject(good, old);
    say("Rectangle: no context %d, deleted %d, garbage %d, a brush %d", Rectangle(0, 0, 0, 2, 2),
        Rectangle(gone, 0, 0, 2, 2), Rectangle((HDC)junk, 0, 0, 2, 2), Rectangle((HDC)red, 0, 0, 2, 2));
    say("BitBlt: no destination %d, deleted destination %d, deleted source %d, garbage source %d, a brush as source %d",
        BitBlt(0, 0, 0, 2, 2, good, 0, 0, SRCCOPY), BitBlt(gone, 0, 0, 2, 2, good, 0, 0, SRCCOPY),
        BitBlt(good, 0, 0, 2, 2, gone, 0, 0, SRCCOPY), BitBlt(good, 0, 0, 2, 2, (HDC)junk, 0, 0, SRCCOPY),
        BitBlt(good, 0, 0, 2, 2, (HDC)red, 0, 0, SRCCOPY));
    // PATCOPY does not use a source, so the first two calls show whether a bad source handle
    // matters even then. In the last, 0x7fffffff plus a width of 4 exceeds an int; the lowest int
    // is written as a subtraction because 2147483648 does not fit one.
    say("BitBlt PATCOPY with a deleted source %d, garbage source %d; huge size %d; extreme positions %d",
        BitBlt(good, 0, 0, 2, 2, gone, 0, 0, PATCOPY), BitBlt(good, 0, 0, 2, 2, (HDC)junk, 0, 0, PATCOPY),
        BitBlt(good, 0, 0, 0x7fffffff, 0x7fffffff, good, 0, 0, SRCCOPY),
        BitBlt(good, -2147483647 - 1, -2147483647 - 1, 4, 4, good, 0x7fffffff, 0x7fffffff, SRCCOPY));
    say("SelectObject: no context %s, deleted %s, garbage object %s, deleted brush %s, a context %s",
        SelectObject(0, red) ? "obj" : "0", SelectObject(gone, red) ? "obj" : "0",
        SelectObject(good, junk) ? "obj" : "0", SelectObject(good, stale) ? "obj" : "0",
        SelectObject(good, good) ? "obj" : "0");
    say("DeleteDC: a brush %d, garbage %d; DeleteObject: garbage %d, deleted %d", DeleteDC((HDC)red),
        DeleteDC((HDC)junk), DeleteObject(junk), DeleteObject(stale));
    say("GetCurrentObject: type 0 %s, type 99 %s, deleted context %s", GetCurrentObject(good, 0) ? "obj" : "0",
        GetCurrentObject(good, 99) ? "obj" : "0", GetCurrentObject(gone, OBJ_PEN) ? "obj" : "0");
    say("SetROP2: deleted %d, garbage %d, -1 %d; GetROP2 deleted %d", SetROP2(gone, R2_COPYPEN),
        SetROP2((HDC)junk, R2_COPYPEN), SetROP2(good, -1), GetROP2(gone));
    say("SetTextColor deleted %08lx, SetBkColor garbage %08lx, GetPixel deleted %08lx, GetPixel(-1,-1) %08lx",
        (unsigned long)SetTextColor(gone, 0), (unsigned long)SetBkColor((HDC)junk, 0),
        (unsigned long)GetPixel(gone, 0, 0), (unsigned long)GetPixel(good, -1, -1));
    say("CreateCompatibleDC: deleted %s, a brush %s; CreateCompatibleBitmap: no context %s, deleted %s",
        CreateCompatibleDC(gone) ? "dc" : "0", CreateCompatibleDC((HDC)red) ? "dc" : "0",
        CreateCompatibleBitmap(0, 2, 2) ? "bmp" : "0", CreateCompatibleBitmap(gone, 2, 2) ? "bmp" : "0");
    HPEN negative = CreatePen(PS_SOLID, -3, RGB(255, 0, 0));
    say("CreatePen width -3 %s, style -1 %s", negative ? "pen" : "0", CreatePen(-1, 1, 0) ? "pen" : "0");
    DeleteObject(negative);
    DeleteObject(red);
    drop(good);
}

// The objects a context starts with that the layer does not draw with, a
// memory context given to DeleteObject, and UpdateWindow of no window.
void default_object_cases(void) {
    begin_case("default_objects");
    HDC memory = CreateCompatibleDC(0);
    HDC window = GetDC(g_window);
    // Stock objects have fixed handles, so comparing handles is enough to tell whether a context
    // starts out with them.
    const HGDIOBJ palette = GetStockObject(DEFAULT_PALETTE), font = GetStockObject(SYSTEM_FONT);
    say("stock palette %s, stock font %s", palette ? "obj" : "0", font ? "obj" : "0");
    say("memory context: palette the stock one %d, font the stock one %d", GetCurrentObject(memory, OBJ_PAL) == palette,
        GetCurrentObject(memory, OBJ_FONT) == font);
    say("window context: palette the stock one %d, font the stock one %d", GetCurrentObject(window, OBJ_PAL) == palette,
        GetCurrentObject(window, OBJ_FONT) == font);
    ReleaseDC(g_window, window);
    // The DeleteDC that follows shows whether DeleteObject already took the context away.
    say("DeleteObject of a memory context %d", DeleteObject(memory));
    say("then DeleteDC %d", DeleteDC(memory));
    say("UpdateWindow(NULL) %d", UpdateWindow(0));
}

}  // namespace

void run_gdi_cases(void) {
    // Must come first, since colour_dc and several cases take their screen context from this
    // window. It is destroyed once the last case is done.
    g_window = make_window(TEXT("gdi"), WS_POPUP, 0, 0, 0, 10, 10);
    objects_case();
    blit_cases();
    rop2_cases();
    shape("rectangle_pen", 1, FALSE, 2, 2, 8, 6);
    // The same rectangle as the case before with its corners swapped, so the two logs can be
    // compared directly; fillrect_reversed does the same for FillRect.
    shape("rectangle_reversed", 1, FALSE, 8, 6, 2, 2);
    shape("rectangle_null_pen", 1, TRUE, 2, 2, 8, 6);
    shape("rectangle_one_by_one", 1, FALSE, 3, 3, 4, 4);
    shape("rectangle_two_by_two", 1, FALSE, 3, 3, 5, 5);
    shape("rectangle_wide_pen", 3, FALSE, 3, 3, 9, 8);
    shape("rectangle_clipped", 1, FALSE, -2, -2, 5, 4);
    fill_case("fillrect_plain", 2, 2, 8, 6);
    fill_case("fillrect_reversed", 8, 6, 2, 2);
    fill_case("fillrect_empty", 4, 4, 4, 8);
    mono_fill("mono_fill_grey", RGB(128, 128, 128));
    mono_fill("mono_fill_light", RGB(200, 200, 200));
    mono_fill("mono_fill_dark", RGB(60, 60, 60));
    mono_fill("mono_fill_red", RGB(255, 0, 0));
    // Together with the 128 case this brackets the midpoint of the grey range, where rounding and
    // dithering are most likely to change.
    mono_fill("mono_fill_grey_127", RGB(127, 127, 127));
    named_raster_ops();
    mono_raster_ops();
    blit_extent_cases();
    pen_cases();
    colour_cases();
    bitmap_size_cases();
    hostile_cases();
    default_object_cases();
    DestroyWindow(g_window);
}
