// What the gauge window holds for its whole life.
#ifndef VOLTRIM_LIFECYCLE_H
#define VOLTRIM_LIFECYCLE_H

#include <windows.h>

void OnCreate(HWND hWnd, const CREATESTRUCT *pcs);
void OnDestroy(void);

#endif
