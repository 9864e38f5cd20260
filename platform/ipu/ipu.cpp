// The IPU's control state: idle after init and after a reset.
#include "platform/ipu/ipu.h"

void sceIpuInit() {}
void sceIpuReset() {}
