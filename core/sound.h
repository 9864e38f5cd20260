// The sound request system and the song clock as the frame loop calls them.
#pragma once

#include "platform/types.h"

void SdRequest(u32 code);
// 1 once per increase of the driver's acknowledgement counter.
int SdWaitAck();
u32 SdGetStatus(u32 code);
void SdFlush();
void SdSongClock();
