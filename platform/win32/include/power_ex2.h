// The handheld's extended power status, which the desktop system does not
// have: the record (shared with our Linux layer) and the call that fills it.
#ifndef VOLTRIM_WIN32_POWER_EX2_H
#define VOLTRIM_WIN32_POWER_EX2_H

#include "power_status_ex2.h"  // platform/abi/include

// Copies min(dwLen, 56) bytes of a fresh reading and returns that count; 0
// when nothing could be read, with the caller's record left untouched.
// Readings come from the trace file VOLTRIM_POWER_TRACE names, if set, as on
// Linux; otherwise from GetSystemPowerStatus, which knows no voltage,
// current or temperature (those read 0).
extern "C" DWORD WINAPI GetSystemPowerStatusEx2(PSYSTEM_POWER_STATUS_EX2 pSystemPowerStatusEx2, DWORD dwLen,
                                                BOOL fUpdate);

#endif
