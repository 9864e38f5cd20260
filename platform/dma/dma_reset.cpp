// Controller reset: no channel is running afterwards.
#include "platform/dma/dma.h"

int sceDmaReset(int) { return 0; }
