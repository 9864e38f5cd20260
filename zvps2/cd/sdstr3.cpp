// The disc-stream reader thread and its calls.
//
// A request is read in chunks of SdStr3EeReadDiv sectors (a remainder up to
// SdStr3EeReadDivRest rides with the last chunk). For each chunk the thread
// asks the stream module for leave (function 1, then 0 until granted),
// reads it, and reports it done (function 2). The thread is woken once per
// vertical blank and takes one step per wake-up, so a chunk costs at least
// five blanks.
//
// A chunk that ends with a drive error ends the request there, so the error
// is the drive's last one when the disc reader asks for it; a later chunk's
// success would otherwise hide it.
//
// Needs the disc library, the SIF layer and the stream module's server
// 0x30; woken from the file server's vertical-blank-end handler.
#include "zvps2/cd/sdstr3.h"

#include "platform/ee/ee.h"         // ee_ptr, FlushCache
#include "platform/graph/graph.h"   // sceGsSyncV: waits between binds
#include "platform/iop/stream_module.h" // SDSTR3_SERVER_ID, SDSTR3_ANSWER_SIZE
#include "platform/kernel/kernel.h" // the reader thread and its semaphore
#include "platform/sif/sif.h"       // the stream module's client

#include <cstdio> // printf

s32 SdStr3EeReadUse;
s32 SdStr3KtSemaId;
s32 SdStr3EeReadThId;
s32 SdStr3EeReadStat;
s32 SdStr3EeReadBreak;
s32 SdStr3EeReading;
s32 SdStr3EeReadAllow;
s32 SdStr3EeReadDiv;
s32 SdStr3EeReadDivRest;
sceCdRMode sdstr3_cdrmode = {0, SCECdSpinMax, SCECdSecS2048, 0};

namespace {

constexpr int READER_PRIORITY = 2;
constexpr int READER_STACK_SIZE = 4096;

enum {
  STREAM_ASK_AGAIN = 0,
  STREAM_ASK = 1,
  STREAM_DONE = 2,
};

struct SdStr3Work {
  s32 started;      // the thread and the client are set up
  SdStr3Request request;
  sceSifClientData client;
  alignas(64) u32 answer[SDSTR3_ANSWER_SIZE / 4];
  // The thread's own words.
  s32 step;
  u32 chunk;
  u32 done;
  s32 chunk_failed; // the last chunk ended with a drive error
};

SdStr3Work g_ss;
alignas(16) u8 g_reader_stack[READER_STACK_SIZE];

u32 chunk_for(u32 remaining) {
  u32 div = static_cast<u32>(SdStr3EeReadDiv);
  u64 split_above = static_cast<u64>(div) + static_cast<u32>(SdStr3EeReadDivRest);
  return div != 0 && split_above < remaining ? div : remaining;
}

bool client_idle() { return sceSifCheckStatRpc(&g_ss.client.rpcd) == 0; }

bool call_stream(u32 fno) {
  return sceSifCallRpc(&g_ss.client, fno, SIF_RPCM_NOWAIT, nullptr, 0, g_ss.answer, SDSTR3_ANSWER_SIZE, sdstr3_ret,
                       nullptr) == 0;
}

void end_request() {
  SdStr3EeReadAllow = 0;
  SdStr3EeReadStat = 0;
  g_ss.step = 0;
  SdStr3EeReading = 0;
}

void reader_step(SdStr3Request* rq) {
  switch (g_ss.step) {
    case 0:
      g_ss.chunk = chunk_for(rq->count);
      g_ss.done = 0;
      g_ss.chunk_failed = 0;
      g_ss.step = 1;
      [[fallthrough]];
    case 1:
      if (SdStr3EeReadBreak) {
        end_request();
        break;
      }
      SdStr3EeReadAllow = 0;
      if (client_idle()) {
        FlushCache(0);
        if (call_stream(STREAM_ASK)) g_ss.step = 2;
      }
      break;
    case 2:
      if (SdStr3EeReadAllow == 1)
        g_ss.step = 3;
      else if (client_idle())
        call_stream(STREAM_ASK_AGAIN);
      break;
    case 3:
      if (SdStr3EeReadBreak) {
        g_ss.step = 4;
      } else if (sceCdDiskReady(1) == SCECdComplete &&
                 sceCdRead(rq->sector, g_ss.chunk, ee_ptr(rq->dst, g_ss.chunk * CDVD_SECTOR_SIZE),
                           &sdstr3_cdrmode) == 1) {
        SdStr3EeReading = 1;
        g_ss.step = 4;
      }
      break;
    case 4:
      if (sceCdSync(1) == 0) {
        if (SdStr3EeReading && sceCdGetError() != SCECdErNO) g_ss.chunk_failed = 1;
        SdStr3EeReading = 0;
        g_ss.step = 5;
      }
      break;
    case 5:
      if (client_idle() && call_stream(STREAM_DONE)) g_ss.step = 6;
      break;
    case 6:
      if (SdStr3EeReadBreak || g_ss.chunk_failed) {
        end_request();
        break;
      }
      g_ss.done += g_ss.chunk;
      if (g_ss.done < rq->count) {
        rq->sector += g_ss.chunk;
        rq->dst += g_ss.chunk * CDVD_SECTOR_SIZE;
        g_ss.chunk = chunk_for(rq->count - g_ss.done);
        g_ss.step = 1;
      } else {
        end_request();
      }
      break;
    default:
      end_request();
      break;
  }
}

} // namespace

void sdstr3_eeread_th(void* arg) {
  SdStr3Request* rq = static_cast<SdStr3Request*>(arg);
  for (;;) {
    if (!SdStr3EeReadStat) {
      g_ss.step = 0;
      SleepThread();
      continue;
    }
    reader_step(rq);
    SleepThread();
  }
}

void SdStrCdInit() {
  if (SdStr3EeReadUse) return;
  SdStr3EeReadUse = 1;
  SdStr3EeReadStat = 0;
  SdStr3EeReadBreak = 0;
  SdStr3EeReading = 0;
  SdStr3EeReadAllow = 0;
  g_ss = {};
  // The kernel's own calls: this reader sits below the system core and
  // needs none of its wrappers' failure lines (these calls print none).
  ThreadParam thread = {};
  thread.func = sdstr3_eeread_th;
  thread.stack = g_reader_stack;
  thread.stackSize = READER_STACK_SIZE;
  thread.initPriority = READER_PRIORITY;
  SdStr3EeReadThId = CreateThread(&thread);
  StartThread(SdStr3EeReadThId, &g_ss.request);
  SemaParam sema = {};
  sema.max_count = 1;
  sema.init_count = 0;
  SdStr3KtSemaId = CreateSema(&sema);
  g_ss.started = 1;
  bool told = false;
  for (;;) {
    sceSifBindRpc(&g_ss.client, SDSTR3_SERVER_ID, 0);
    if (g_ss.client.server) break;
    if (!told) std::printf("sdstr3: the stream module does not answer; binding again\n");
    told = true;
    sceGsSyncV(0);
  }
}

int SdStrCdRead(u32 sector, u32 count, u32 dst, sceCdRMode*) {
  if (!g_ss.started || SdStr3EeReadStat) return 0;
  g_ss.request = {sector, count, dst};
  SdStr3EeReadBreak = 0;
  SdStr3EeReading = 0;
  SdStr3EeReadStat = 1;
  return 1;
}

int SdStrCdSync(int mode) {
  if (!g_ss.started) return -1;
  if (mode == 1) return SdStr3EeReadStat;
  while (SdStr3EeReadStat) sceGsSyncV(0);
  return 0;
}

void SdStrSetDiv(s32 div, s32 rest) {
  SdStr3EeReadDiv = div;
  SdStr3EeReadDivRest = rest;
}

void SdStriVsync() {
  if (SdStr3EeReadStat) iWakeupThread(SdStr3EeReadThId);
}

void sdstr3_ret(void*) {
  if (g_ss.answer[0] == 1) SdStr3EeReadAllow = 1;
}
