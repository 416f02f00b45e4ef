// The gauge is copied together from the two images, then tinted: the fill
// is ANDed into the battery's white interior, so the black digit strokes
// stay black where the bar runs under them.

#include "paint.h"

#include "layout.h"
#include "../app/gauge.h"

static COLORREF FillColour(void)
{
    if (bf == (BATTERY_FLAG_HIGH | BATTERY_FLAG_CHARGING))
        return COLOUR_CHARGED;
    if (okper > 40)
        return COLOUR_GOOD;
    if (okper > 10)
        return COLOUR_LOW;
    return COLOUR_CRITICAL;
}

void OnPaint(HWND hWnd)
{
    PAINTSTRUCT ps;
    HBRUSH hBrush;
    HBRUSH hOldBrush;

    hdc = BeginPaint(hWnd, &ps);

    if (ac != 0)
        BitBlt(hdc, 0, 0, BAT_WIDTH, BAT_HEIGHT, hHaikei, 0, 0, SRCCOPY);
    else
        BitBlt(hdc, BAT_BATTERY_X, 0, BAT_WIDTH - BAT_BATTERY_X, BAT_HEIGHT, hHaikei, BAT_BATTERY_X, 0, SRCCOPY);

    if (okper == 100) {
        BitBlt(hdc, DIGITS_X, DIGITS_Y, NUM_FULL_WIDTH, NUM_HEIGHT, hNum, NUM_FULL_X, 0, SRCCOPY);
    } else {
        BitBlt(hdc, DIGITS_X, DIGITS_Y, NUM_GLYPH_WIDTH, NUM_HEIGHT, hNum, NUM_GLYPH_WIDTH * KetaA, 0, SRCCOPY);
        BitBlt(hdc, DIGITS_X + DIGIT_PITCH, DIGITS_Y, NUM_GLYPH_WIDTH, NUM_HEIGHT, hNum, NUM_GLYPH_WIDTH * KetaB, 0,
               SRCCOPY);
        BitBlt(hdc, DIGITS_X + 2 * DIGIT_PITCH, DIGITS_Y, NUM_GLYPH_WIDTH, NUM_HEIGHT, hNum, NUM_PERCENT_X, 0,
               SRCCOPY);
    }

    SetROP2(hdc, R2_MASKPEN);
    SelectObject(hdc, GetStockObject(NULL_PEN));
    hBrush = CreateSolidBrush(FillColour());
    hOldBrush = (HBRUSH)SelectObject(hdc, hBrush);
    Rectangle(hdc, BAR_RIGHT - KetaC, BAR_TOP, BAR_RIGHT, BAR_BOTTOM);
    SelectObject(hdc, hOldBrush);
    DeleteObject(hBrush);

    EndPaint(hWnd, &ps);
}
