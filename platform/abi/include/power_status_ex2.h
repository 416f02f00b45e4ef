// The device's extended power record exactly as it lays it out: 56 bytes.
// Shared by our own <windows.h> and by the Windows build's, which each
// define BYTE and DWORD first.
#ifndef VOLTRIM_POWER_STATUS_EX2_H
#define VOLTRIM_POWER_STATUS_EX2_H

#include <stddef.h>

// Lays the bytes out in fours ahead of the DWORDs, so each DWORD falls on a multiple of four and
// only the tail is padded. The assertions after it stop the build when a BYTE or DWORD of another
// width changes the size or moves a checked field.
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
    // Tenths of a degree, signed in spite of the type: the status box casts to int before
    // dividing, so 0xFFFFFFCE is -50 and shows as -5.
    DWORD BatteryTemperature;
    DWORD BackupBatteryVoltage;
    // The data ends at byte 53; alignment to four rounds the size up to 56.
    BYTE BatteryChemistry;
} SYSTEM_POWER_STATUS_EX2, *PSYSTEM_POWER_STATUS_EX2, *LPSYSTEM_POWER_STATUS_EX2;

static_assert(sizeof(SYSTEM_POWER_STATUS_EX2) == 56, "power record is 56 bytes on the device");
static_assert(offsetof(SYSTEM_POWER_STATUS_EX2, ACLineStatus) == 0, "ACLineStatus at 0");
static_assert(offsetof(SYSTEM_POWER_STATUS_EX2, BatteryFlag) == 1, "BatteryFlag at 1");
static_assert(offsetof(SYSTEM_POWER_STATUS_EX2, BatteryLifePercent) == 2, "BatteryLifePercent at 2");
static_assert(offsetof(SYSTEM_POWER_STATUS_EX2, BatteryVoltage) == 24, "BatteryVoltage at 24");
static_assert(offsetof(SYSTEM_POWER_STATUS_EX2, BatteryCurrent) == 28, "BatteryCurrent at 28");
static_assert(offsetof(SYSTEM_POWER_STATUS_EX2, BatteryTemperature) == 44, "BatteryTemperature at 44");
static_assert(offsetof(SYSTEM_POWER_STATUS_EX2, BatteryChemistry) == 52, "BatteryChemistry at 52");
#endif
