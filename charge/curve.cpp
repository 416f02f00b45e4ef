// Five straight bands through 3150 mV (0 %), 3450 (10), 3750 (40), 4050 (70)
// and 4100 (100): a lithium cell's discharge curve, flat in the middle.

#include "curve.h"

int MainsCompensated(int vol, int acLine)
{
    // The device's 32-bit subtraction wraps: a reading of 2147483648 mV
    // becomes 2147483598. Unsigned arithmetic wraps the same way, where a
    // signed overflow would be undefined.
    if (acLine != 0)
        vol = (int)((unsigned int)vol - MAINS_COMPENSATION_MV);
    return vol;
}

int VolToPer(int vol)
{
    if (vol > 4100)
        return 100;
    if (vol > 4050)
        return 70 + (int)((double)(vol - 4050) * 0.6);
    if (vol > 3750)
        return 40 + (vol - 3750) / 10;
    if (vol > 3450)
        return 10 + (vol - 3450) / 10;
    if (vol > 3150)
        return (vol - 3150) / 30;
    return 0;
}
