// The process entry of a program with a resource script: all it does is
// hand over to the layer.
#include "entry/launch.h"

int main(int argc, char **argv) { return plat::launch(argc, argv, &WinMain, plat::program_resources()); }
