// Each tick reads the battery and decides whether the display follows.
// Only steps of one or two points between consecutive readings are shown:
// a spike, or the jump of plugging in the charger, is not.

#include "tick.h"

#include "curve.h"
#include "../app/gauge.h"

// Largest step between two readings that the display follows.
#define MAX_SHOWN_STEP 2

void OnTimer(HWND hWnd)
{
    // Back on top, and at the right edge of a screen that may have changed.
    SetWindowPos(hWnd, HWND_TOPMOST, GetSystemMetrics(SM_CXSCREEN) - GAUGE_MARGIN_RIGHT, GAUGE_TOP, 0, 0,
                 SWP_NOSIZE);

    GetSystemPowerStatusEx2(&pSystemPowerStatusEx2, sizeof(pSystemPowerStatusEx2), TRUE);
    Vol = (int)pSystemPowerStatusEx2.BatteryVoltage;
    ac = pSystemPowerStatusEx2.ACLineStatus;
    bf = pSystemPowerStatusEx2.BatteryFlag;
    Vol = MainsCompensated(Vol, ac);
    per = VolToPer(Vol);

    ok = 0;
    if (mper > per) {
        iTemp = mper - per;
        if (iTemp <= MAX_SHOWN_STEP)
            ok = 1;
    } else if (mper < per) {
        iTemp = per - mper;
        if (iTemp <= MAX_SHOWN_STEP)
            ok = 1;
    }

    // The first reading is always shown.
    if (started == 1) {
        mper = per;
        ok = 1;
        started = 0;
    }

    if (ok == 1) {
        okper = per;
        KetaB = okper % 10;
        KetaA = (okper - KetaB) / 10;
        KetaC = (okper - okper % 4) / 4;
        InvalidateRect(hWnd, NULL, TRUE);
    }

    mper = per;
}
