// Stand-in for the pad service until it is built: no controller is plugged in.
#include "core/pad.h"

void pad_init(PadWork*) {}
void pad_update() {}
void pad_map_update() {}
void pad_close() {}
u16 pad_held(int) { return 0; }
