// The indicator has no resource script.
#include "entry/launch.h"

int main(int argc, char **argv) { return plat::launch(argc, argv, &WinMain, {}); }
