// The handheld's <windows.h> on a desktop Windows build: the system's own
// header, plus the few things the handheld's header has that the desktop's
// lacks. The program includes <windows.h> and sees the same names on the
// device, on our Linux layer and here. Nothing of the system header is
// repeated; this one only adds.
#ifndef VOLTRIM_WIN32_WINDOWS_H
#define VOLTRIM_WIN32_WINDOWS_H

#include_next <windows.h>

// The handheld's header brings the wide formatting functions along; the
// desktop's keeps them in the C library's own header.
#include <wchar.h>

#include "power_ex2.h"

// The handheld's entry takes the command line as a wide string: that is the
// desktop's wWinMain, which the C runtime calls when linked with -municode.
// The rename has to follow the system's declarations of both names, so it
// lives here and not on the command line.
#define WinMain wWinMain

#endif
