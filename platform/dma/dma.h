// The DMA controller as the system calls it.
#pragma once

#include "platform/types.h"

// Resets the DMA controller; mode 1 also clears every channel.
int sceDmaReset(int mode);
