// The sound request system: one SIF connection to the IOP sound driver, a
// queue of request codes filled during the frame and sent once a frame,
// and the driver's 256-byte status block that comes back.
//
// The queue holds 63 codes and a closing 0 word. The scenes get 60 of them;
// the last three stay free for the flush's own codes (the stream feed's
// block report, the block-request query, the acknowledgement query), so a
// busy frame can never push out the report a playing song waits for. A
// code that finds no room is dropped; the frame's flush says how many with
// one line on the console.
//
// Needs: the SIF layer, the vertical-blank wait, the song audio's feed.
#include "core/sound.h"

#include "platform/graph/graph.h" // sceGsSyncV
#include "platform/iop/iop_mem.h" // iop_range_ok: the driver's buffer lies in IOP memory
#include "platform/iop/sound_driver.h" // server, functions, codes, status words
#include "platform/sif/sif.h"     // sceSifBindRpc, sceSifCallRpc

#include <atomic>  // the call's end fence
#include <cstdio>  // printf
#include <cstring> // memset, memcpy

namespace {

constexpr int SD_QUEUE_WORDS = SD_BUFFER_BYTES / 4;
constexpr int SD_QUEUE_CODES = SD_QUEUE_WORDS - 1;
constexpr int SD_RESERVED_CODES = 3;
constexpr int SD_SCENE_CODES = SD_QUEUE_CODES - SD_RESERVED_CODES;
// The driver's stream buffer: two halves of 16,384 bytes.
constexpr u32 SD_IOP_BUF_BYTES = 2 * 16384;
constexpr char SD_DATA_PATH[] = "\\DAZ70418\\SD.BIN;1";
constexpr u8 SD_INIT_CHANNELS = 2;
constexpr u8 SD_INIT_VOLUME = 0x7F;

struct SdWork {
  sceSifClientData client;
  bool started;               // the driver start has been made
  volatile bool queue_busy;   // the queue is being changed: the flush waits
  alignas(64) u32 SdRequestQueue[SD_QUEUE_WORDS];
  s32 count;
  alignas(64) u32 SdStatusBlock[SD_QUEUE_WORDS];
  alignas(64) u8 SdInitBuffer[SD_BUFFER_BYTES];
  u32 iop_addr;               // the driver's stream buffer
  u32 ack_seen;               // the acknowledgement counter at the last SdWaitAck that gave 1
  s32 bgm = -1;               // the current music, -1 none
  u32 dropped;                // codes that found no room since the last flush
  u32 first_dropped;          // and the first of them
} g_sd;

void call_end(void*) { std::atomic_thread_fence(std::memory_order_seq_cst); }

void drop(u32 code) {
  if (g_sd.dropped++ == 0) g_sd.first_dropped = code;
}

// One line for the codes dropped since the last flush.
void report_drops() {
  if (g_sd.dropped == 0) return;
  std::printf("SdRequest: queue full, %u code%s dropped (the first 0x%08X)\n", g_sd.dropped,
              g_sd.dropped == 1 ? "" : "s", g_sd.first_dropped);
  g_sd.dropped = 0;
}

// Appends `code` when fewer than `limit` codes are queued.
bool queue_code(u32 code, int limit) {
  g_sd.queue_busy = true;
  bool fits = g_sd.count < limit;
  if (fits) {
    g_sd.SdRequestQueue[g_sd.count++] = code;
    g_sd.SdRequestQueue[g_sd.count] = 0;
  } else {
    drop(code);
  }
  g_sd.queue_busy = false;
  return fits;
}

bool queued(u32 code) {
  for (int i = 0; i < g_sd.count; i++)
    if (g_sd.SdRequestQueue[i] == code) return true;
  return false;
}

void driver_start() {
  int tries = 0;
  for (;;) {
    sceSifBindRpc(&g_sd.client, SD_SERVER_ID, 0);
    if (g_sd.client.server) break;
    if (tries++ == 0) std::printf("SdRequest: the sound driver is not up yet; binding again\n");
    sceGsSyncV(0);
  }
  u8* init = g_sd.SdInitBuffer;
  std::memset(init, 0, sizeof g_sd.SdInitBuffer);
  // An empty string, the driver data's path, then two parameter bytes.
  size_t at = 1;
  std::memcpy(init + at, SD_DATA_PATH, sizeof SD_DATA_PATH);
  at += sizeof SD_DATA_PATH;
  init[at++] = SD_INIT_CHANNELS;
  init[at++] = SD_INIT_VOLUME;
  g_sd.queue_busy = true;
  sceSifCallRpc(&g_sd.client, SD_FUNC_START, 0, init, sizeof g_sd.SdInitBuffer, init, sizeof g_sd.SdInitBuffer,
                nullptr, nullptr);
  std::memset(init + at, 0, sizeof g_sd.SdInitBuffer - at);
  g_sd.started = true;
  g_sd.queue_busy = false;
  // The driver names its buffer once it has its data. The address becomes
  // a DMA destination, so only one that holds both halves inside IOP
  // memory is taken.
  bool told = false;
  for (;;) {
    SdFlush();
    sceGsSyncV(0);
    u32 addr = SdGetStatus(SD_STAT_BUFFER);
    if (addr == 0) continue;
    if (iop_range_ok(addr, SD_IOP_BUF_BYTES)) {
      g_sd.iop_addr = addr;
      break;
    }
    if (!told) std::printf("SdRequest: driver buffer 0x%08X lies outside IOP memory; waiting\n", addr);
    told = true;
  }
  std::printf("iop addr 0x%lx\n", static_cast<unsigned long>(g_sd.iop_addr));
  SdStreamTransferReset();
}

} // namespace

void SdRequest(u32 code) {
  if (code == 0) return;
  if (code == SD_CODE_START) {
    if (!g_sd.started) driver_start();
    return;
  }
  queue_code(code, SD_SCENE_CODES);
  if (code == SD_CODE_SONG_STOP) SdStreamTransferReset();
}

void snd_request(u32 code) { SdRequest(code); }
void SdRequestFlag(u32 id) { SdRequest(id | SD_CODE_FLAG); }
void SdRequestOr(u32 a, u32 b) { SdRequest(a | b); }
void SdRequestReserved(u32 code) { queue_code(code, SD_QUEUE_CODES); }

void SdRequestSe(u32 code, u32 p) {
  u32 kind = (code >> 24) & 0x0F;
  if (kind == 1 || kind == 2 || kind == 3 || (kind >= 5 && kind <= 12)) return;
  // The parameter and its effect go together or not at all.
  if (g_sd.count + 2 > SD_SCENE_CODES) {
    drop(SD_CODE_PAN | (p & 0x1FF));
    drop(code);
    return;
  }
  SdRequest(SD_CODE_PAN | (p & 0x1FF));
  SdRequest(code);
}

void se_play_pair(int, int kind) {
  static const u32 k_pairs[4][2] = {{123, 124}, {125, 126}, {127, 128}, {129, 130}};
  if (kind >= 4 && kind <= 7) {
    SdRequestSe(k_pairs[kind - 4][0], 207);
    SdRequestSe(k_pairs[kind - 4][1], 120);
  } else {
    SdRequestSe(static_cast<u32>(kind), 0);
  }
}

int bgm_play(u32 code) {
  SdRequest(code);
  g_sd.bgm = static_cast<s32>(code);
  return 1;
}

int bgm_stop() {
  SdRequest(SD_CODE_STOP_MUSIC);
  g_sd.bgm = -1;
  return 1;
}

s32 bgm_current() { return g_sd.bgm; }

void SdFlush() {
  if (g_sd.queue_busy || !g_sd.started) return;
  report_drops();
  SdStreamService();
  if (!queued(SD_CODE_ASK_PENDING)) SdRequestReserved(SD_CODE_ASK_PENDING);
  if (sceSifCheckStatRpc(&g_sd.client.rpcd)) return; // the last call still runs: keep the queue
  sceSifCallRpc(&g_sd.client, SD_FUNC_FRAME, SIF_RPCM_NOWAIT, g_sd.SdRequestQueue, sizeof g_sd.SdRequestQueue,
                g_sd.SdStatusBlock, sizeof g_sd.SdStatusBlock, call_end, nullptr);
  std::memset(g_sd.SdRequestQueue, 0, sizeof g_sd.SdRequestQueue);
  g_sd.count = 0;
}

u32 SdGetStatus(u32 code) {
  if (code == SD_STAT_STATE) return g_sd.SdStatusBlock[SD_STATUS_STATE];
  if (code >= SD_STAT_STREAM && code <= SD_STAT_ACK) return g_sd.SdStatusBlock[SD_STATUS_HALVES + (code - SD_STAT_STREAM)];
  return 0;
}

int SdWaitAck() {
  if (!queued(SD_CODE_ASK_ACK)) SdRequestReserved(SD_CODE_ASK_ACK);
  SdFlush();
  sceGsSyncV(0);
  u32 ack = SdGetStatus(SD_STAT_ACK);
  if (ack <= g_sd.ack_seen) return 0;
  g_sd.ack_seen = ack;
  return 1;
}

u32 SdGetIopAddr() { return g_sd.iop_addr; }

void sd_request_reset_all() { g_sd = SdWork{}; }
