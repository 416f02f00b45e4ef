// The indicator has no resource script.
#include "entry/launch.h"

int main() { return plat::launch(&WinMain, {}); }
