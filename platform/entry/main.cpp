// The process entry of a program on the layer: all it does is hand over.
#include "entry/launch.h"

int main() { return plat::launch(&WinMain); }
