// The gauge state: the values every handler of the gauge window shares.
// One gauge window per process, so one set of process-wide values.
#ifndef VOLTRIM_GAUGE_H
#define VOLTRIM_GAUGE_H

#include <windows.h>

// Where the gauge sits: its outer size, and its distance from the screen's
// right edge (size plus a 4 px margin) and top.
#define GAUGE_WIDTH 46
#define GAUGE_HEIGHT 24
#define GAUGE_MARGIN_RIGHT 50
#define GAUGE_TOP 4

extern SYSTEM_POWER_STATUS_EX2 pSystemPowerStatusEx2;  // latest power reading
extern int Vol;                                        // battery voltage in mV, after the mains compensation
extern int ac;                                         // ACLineStatus of the latest reading
extern int bf;                                         // BatteryFlag of the latest reading
extern int per;                                        // charge estimate of the latest reading
extern int mper;                                       // charge estimate of the reading before
extern int iTemp;                                      // size of the latest change
extern int ok;                                         // 1 when the latest reading went on display
extern int started;                                    // 1 until the first tick
extern int okper;                                      // percentage on display
extern int KetaA;                                      // its tens digit (10 for 100)
extern int KetaB;                                      // its units digit
extern int KetaC;                                      // length of the fill bar in pixels

extern HDC hdc;      // context the running handler draws with
extern HDC hHaikei;  // background image BAT
extern HDC hNum;     // digit strip NUM
extern HMENU hMenu;  // tap menu

extern int i;             // command chosen in the tap menu
extern POINT Point;       // tap position
extern WCHAR tMaru[128];  // unit mark of the Status box, never written
extern WCHAR tTemp[128];  // text of the Status box

#endif
