/*
 * Defines the state the handlers share, zero-initialised except for started.
 */
#include "gauge.h"

SYSTEM_POWER_STATUS_EX2 pSystemPowerStatusEx2;
int Vol;
int ac;
int bf;
int per;
int mper;
int iTemp;
int ok;
// Lets the first reading bypass OnTimer's step limit.
int started = 1;
int okper;
int KetaA;
int KetaB;
int KetaC;

HDC hdc;
HDC hHaikei;
HDC hNum;
HMENU hMenu;

int i;
POINT Point;
WCHAR tMaru[128];
WCHAR tTemp[128];
