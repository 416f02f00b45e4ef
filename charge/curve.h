// From battery voltage to an estimate of the charge.
#ifndef VOLTRIM_CURVE_H
#define VOLTRIM_CURVE_H

// The charger lifts the battery's voltage by about this much.
#define MAINS_COMPENSATION_MV 50

int MainsCompensated(int vol, int acLine);
int VolToPer(int vol);

#endif
