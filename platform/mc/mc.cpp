// The memory-card library's start and end.
#include "platform/mc/mc.h"

int sceMcInit() { return 0; }
int sceMcEnd() { return 0; }
