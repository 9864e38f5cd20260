// The sound request system: the request hub and its per-frame flush to the
// IOP sound driver, the status words, the effect helpers and the music
// helpers; and the song audio's entry points that the frame loop and the
// flush call (the song clock, the stream feed).
//
// A request code names a sound or a command; the codes are the sound
// driver's (SdCode), the status words its status codes (SdStatusCode).
#pragma once

#include "platform/iop/sound_driver.h" // SdCode, SdStatusCode, the state bits
#include "platform/types.h"

// The hub. Codes queue up during the frame (at most 60 from the scenes; the
// last three of the 63 slots are kept for the flush's own codes) and go to
// the driver with the frame's flush; what finds no room is dropped, and the
// flush counts it in one line.
void SdRequest(u32 code);
void snd_request(u32 code);
void SdRequestFlag(u32 id);      // id | SD_CODE_FLAG
void SdRequestOr(u32 a, u32 b);  // a | b
// An effect with a 9-bit parameter sent before it (SD_CODE_PAN | p).
void SdRequestSe(u32 code, u32 p);
void se_play_pair(int ignored, int kind);
// The sound option 0, 1 or 2 as its output mode request; any other value
// gives the default (0).
inline void SdRequestOutputMode(int sound) {
  SdRequest(sound == 1 ? SD_CODE_OUT_MONO : sound == 2 ? SD_CODE_OUT_WIDE : SD_CODE_OUT_STEREO);
}
// The flush's own codes (the stream feed's block reports): the three slots
// kept back.
void SdRequestReserved(u32 code);

int bgm_play(u32 code);
int bgm_stop();
s32 bgm_current(); // -1 when none

// Once a frame: the stream feed, the block-request query, then the
// non-blocking call with the queue, unless the last call is still running.
void SdFlush();
// A status word by its code (SD_STAT_STATE, SD_STAT_STREAM..SD_STAT_ACK); 0
// for any other code.
u32 SdGetStatus(u32 code);
// 1 when the driver has acknowledged something since the last call.
int SdWaitAck();
// The driver's stream buffer in IOP memory (0 until the driver started).
u32 SdGetIopAddr();

// Song audio (core/song.h): the block feed run first in every flush, the
// reset of its transfer state (driver start, song stop), the clock.
void SdStreamService();
void SdStreamTransferReset();
void SdSongClock();

// Back to the state before the driver start (a new run of the host).
void sd_request_reset_all();
