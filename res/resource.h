// Identifiers shared by the resource script and the program.
#ifndef VOLTRIM_RESOURCE_H
#define VOLTRIM_RESOURCE_H

// Tap menu commands.
#define IDM_ABOUT 1
#define IDM_EXIT 2
#define IDM_STATUS 3

// The one timer: the sampling tick.
#define IDT_TICK 1
#define TICK_PERIOD_MS 1000

#endif
