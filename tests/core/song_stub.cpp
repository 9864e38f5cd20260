// The song audio's side of the flush, left out so that the request hub is
// tested alone: no song is fed and the clock does not move.
#include "core/sound.h"

void SdStreamService() {}
void SdStreamTransferReset() {}
void SdSongClock() {}
