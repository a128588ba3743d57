// Built with -mavx2 -mno-fma: wider lanes, and no fused multiply-add.
#define BOUNDSUMS_NAME boundsumsavx2
#include "fit/boundsums.inc"
