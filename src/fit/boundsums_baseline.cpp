// Builds the shared kernel body as boundsumsbaseline; the name must be defined before the include.
#define BOUNDSUMS_NAME boundsumsbaseline
#include "fit/boundsums.inc"
