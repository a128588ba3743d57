// Compiles the shared kernel source under its own function name, scorelanesbaseline.
#define LANEKERNEL_NAME scorelanesbaseline
#include "fit/lanekernel.inc"
