// Stand-in for the sound system until it is built: every request is
// acknowledged at once and nothing plays.
#include "core/sound.h"

void SdRequest(u32) {}
int SdWaitAck() { return 1; }
u32 SdGetStatus(u32) { return 0; }
void SdFlush() {}
void SdSongClock() {}
