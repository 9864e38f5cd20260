// Stand-in for the song audio until it is built: no song is ever fed to the
// driver and the song clock does not move.
#include "core/sound.h"

void SdStreamService() {}
void SdStreamTransferReset() {}
void SdSongClock() {}
