// The handheld's extended power status, which the desktop system does not
// have: the record as the device lays it out (56 bytes, the same layout as
// our Linux layer's) and the call that fills it.
#ifndef VOLTRIM_WIN32_POWER_EX2_H
#define VOLTRIM_WIN32_POWER_EX2_H

#include <stddef.h>

typedef struct _SYSTEM_POWER_STATUS_EX2 {
    BYTE ACLineStatus;
    BYTE BatteryFlag;
    BYTE BatteryLifePercent;
    BYTE Reserved1;
    DWORD BatteryLifeTime;
    DWORD BatteryFullLifeTime;
    BYTE Reserved2;
    BYTE BackupBatteryFlag;
    BYTE BackupBatteryLifePercent;
    BYTE Reserved3;
    DWORD BackupBatteryLifeTime;
    DWORD BackupBatteryFullLifeTime;
    DWORD BatteryVoltage;
    DWORD BatteryCurrent;
    DWORD BatteryAverageCurrent;
    DWORD BatteryAverageInterval;
    DWORD BatterymAHourConsumed;
    DWORD BatteryTemperature;
    DWORD BackupBatteryVoltage;
    BYTE BatteryChemistry;
} SYSTEM_POWER_STATUS_EX2, *PSYSTEM_POWER_STATUS_EX2, *LPSYSTEM_POWER_STATUS_EX2;

static_assert(sizeof(SYSTEM_POWER_STATUS_EX2) == 56, "power record is 56 bytes on the device");
static_assert(offsetof(SYSTEM_POWER_STATUS_EX2, BatteryFlag) == 1, "BatteryFlag at 1");
static_assert(offsetof(SYSTEM_POWER_STATUS_EX2, BatteryVoltage) == 24, "BatteryVoltage at 24");
static_assert(offsetof(SYSTEM_POWER_STATUS_EX2, BatteryTemperature) == 44, "BatteryTemperature at 44");
static_assert(offsetof(SYSTEM_POWER_STATUS_EX2, BatteryChemistry) == 52, "BatteryChemistry at 52");

// Copies min(dwLen, 56) bytes of a fresh reading and returns that count; 0
// when nothing could be read, with the caller's record left untouched.
// Readings come from the trace file VOLTRIM_POWER_TRACE names, if set, as on
// Linux; otherwise from GetSystemPowerStatus, which knows no voltage,
// current or temperature (those read 0).
extern "C" DWORD WINAPI GetSystemPowerStatusEx2(PSYSTEM_POWER_STATUS_EX2 pSystemPowerStatusEx2, DWORD dwLen,
                                                BOOL fUpdate);

#endif
