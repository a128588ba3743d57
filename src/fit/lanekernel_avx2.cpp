// Built with -mavx2 -mno-fma: wider lanes, and no fused multiply-add, which
// would change the roundings.
#define LANEKERNEL_NAME scorelanesavx2
#include "fit/lanekernel.inc"
