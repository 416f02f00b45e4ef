// Where things are in the two images and on the gauge, in pixels of the
// client area. The images are drawn to match these numbers exactly.
#ifndef VOLTRIM_LAYOUT_H
#define VOLTRIM_LAYOUT_H

// BAT: the plug in columns 0-9, the battery from column 10 on.
#define BAT_WIDTH 42
#define BAT_HEIGHT 20
#define BAT_BATTERY_X 10

// NUM: ten digits and a percent sign, 7 px apart, then "100%" squeezed.
#define NUM_HEIGHT 11
#define NUM_GLYPH_WIDTH 7
#define NUM_PERCENT_X 70
#define NUM_FULL_X 77
#define NUM_FULL_WIDTH 24

// The percentage inside the battery.
#define DIGITS_X 16
#define DIGITS_Y 5
#define DIGIT_PITCH 8

// The fill bar grows leftwards from the battery's right end.
#define BAR_RIGHT 40
#define BAR_TOP 3
#define BAR_BOTTOM 17

// Fill colours, 0x00BBGGRR.
#define COLOUR_CHARGED RGB(0, 255, 0)
#define COLOUR_GOOD RGB(102, 204, 255)
#define COLOUR_LOW RGB(255, 204, 0)
#define COLOUR_CRITICAL RGB(255, 0, 0)

#endif
