// The disc-stream reader: every disc read of the main processor, made on a
// high-priority thread in chunks, each one granted by the IOP stream module
// so that the song stream never starves.
#pragma once

#include "platform/cdvd/cdvd.h" // sceCdRMode
#include "platform/types.h"

// The request the reader thread works on.
struct SdStr3Request {
  u32 sector; // first sector of the part still to read
  u32 count;  // sectors of the whole request
  u32 dst;    // main-memory address of the part still to read
};

extern s32 SdStr3EeReadUse;   // 1 once the reader has been started
extern s32 SdStr3KtSemaId;
extern s32 SdStr3EeReadThId;
extern s32 SdStr3EeReadStat;  // 1 while a read request is open
extern s32 SdStr3EeReadBreak; // 1 = stop the request
extern s32 SdStr3EeReading;   // 1 while the drive reads a chunk
extern s32 SdStr3EeReadAllow; // 1 once the stream module allowed a chunk
extern s32 SdStr3EeReadDiv;   // chunk size in sectors
extern s32 SdStr3EeReadDivRest; // the largest remainder that is not split off
extern sceCdRMode sdstr3_cdrmode;

// Starts the reader thread and binds the stream module (once).
void SdStrCdInit();
// 1 when the request was taken; 0 when the reader is not started or a
// request is open. The read mode is the reader's own.
int SdStrCdRead(u32 sector, u32 count, u32 dst, sceCdRMode* mode);
// -1 before the start; 0 when no request is open; with mode 1, 1 while the
// request runs.
int SdStrCdSync(int mode);
void SdStrSetDiv(s32 div, s32 rest);
// From the vertical-blank-end interrupt: wakes the reader while it has work.
void SdStriVsync();
// End function of the stream module's calls (interrupt context).
void sdstr3_ret(void* param);
void sdstr3_eeread_th(void* arg);
