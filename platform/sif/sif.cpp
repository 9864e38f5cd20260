// The SIF layer's start and shutdown.
#include "platform/sif/sif.h"

void sceSifInitRpc(unsigned int) {}
void sceSifExitCmd() {}
