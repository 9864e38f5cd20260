// The drive library's start and shutdown.
#include "platform/cdvd/cdvd.h"

int sceCdInit(int) { return 1; }
