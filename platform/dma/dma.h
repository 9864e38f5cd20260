// The DMA controller as the system calls it: libdma's channel handles and
// sends, and the channel registers for code that starts a channel itself.
// Addresses are main-memory arena addresses (platform/ee).
//
// Channel 2 carries quadwords to the GIF, channel 4 to the IPU. A transfer
// from memory runs to its end inside the call that starts it, so a send
// always finds the previous one on its channel finished, and a wait for a
// channel returns at once. A channel into memory from a device (channel 3,
// from the IPU) stays started until its device has delivered QWC
// quadwords: a device that delivers less leaves STR set.
//
// Chain mode reads DMA tags: QWC bits 0-15, ID bits 28-30, IRQ bit 31, ADDR
// bits 32-62. Every address is checked against main memory; a chain whose
// tag or data lies outside it, whose call nesting is too deep, or that runs
// on past DMA_CHAIN_TAG_LIMIT tags stops with a line on stderr and reads
// nothing outside the arena.
//
// Leaves out: the scratchpad (ADDR bit 63), stall control, TTE (tags are
// never sent on), interrupts, chain mode into memory, and every channel but
// 2 until a device binds it with host_dma_bind or host_dma_bind_source.
#pragma once

#include "platform/types.h"

enum {
  SCE_DMA_VIF0 = 0,
  SCE_DMA_VIF1 = 1,
  SCE_DMA_GIF = 2,
  SCE_DMA_fromIPU = 3,
  SCE_DMA_toIPU = 4,
  SCE_DMA_fromSIF0 = 5,
  SCE_DMA_toSIF1 = 6,
  SCE_DMA_SIF2 = 7,
  SCE_DMA_fromSPR = 8,
  SCE_DMA_toSPR = 9,
  DMA_CHANNELS = 10,
};

// DMA tag IDs (bits 28-30 of a tag).
enum DmaTagId : u32 {
  DMA_TAG_REFE = 0, // data at ADDR, then the chain ends
  DMA_TAG_CNT = 1,  // data follows the tag, the next tag after it
  DMA_TAG_NEXT = 2, // data follows the tag, the next tag at ADDR
  DMA_TAG_REF = 3,  // data at ADDR, the next tag after this one
  DMA_TAG_REFS = 4, // as ref (stall control is not modelled)
  DMA_TAG_CALL = 5, // data follows; the next tag at ADDR, return after the data
  DMA_TAG_RET = 6,  // data follows; the next tag where the last call returns
  DMA_TAG_END = 7,  // data follows, then the chain ends
};

// A tag's first 64 bits (the second half is not read).
constexpr u64 dma_tag(DmaTagId id, u32 qwc, u32 addr) {
  return (qwc & 0xFFFFull) | (static_cast<u64>(id) << 28) | (static_cast<u64>(addr & 0x7FFFFFFF) << 32);
}

// CHCR fields.
constexpr u32 DMA_CHCR_DIR = 1u << 0;  // 1: from memory
constexpr u32 DMA_CHCR_MOD_SHIFT = 2;  // 0 normal, 1 chain, 2 interleave
constexpr u32 DMA_CHCR_MOD_MASK = 3u << 2;
constexpr u32 DMA_CHCR_ASP_SHIFT = 4;  // calls pending
constexpr u32 DMA_CHCR_ASP_MASK = 3u << 4;
constexpr u32 DMA_CHCR_TTE = 1u << 6;
constexpr u32 DMA_CHCR_TIE = 1u << 7;  // an IRQ tag ends the chain
constexpr u32 DMA_CHCR_STR = 1u << 8;  // writing 1 starts the channel
constexpr u32 DMA_CHCR_TAG_SHIFT = 16; // upper 16 bits of the last tag

constexpr u32 DMA_CHAIN_TAG_LIMIT = 1u << 22;

// A channel's registers.
struct sceDmaChan {
  u32 chcr;
  u32 madr;
  u32 qwc;
  u32 tadr;
  u32 asr0, asr1; // return addresses of pending calls
  u32 sadr;
};

enum DmaReg { DMA_CHCR, DMA_MADR, DMA_QWC, DMA_TADR, DMA_ASR0, DMA_ASR1, DMA_SADR };

// Resets the DMA controller; mode 1 also clears every channel. Returns 0.
int sceDmaReset(int mode);
// The handle of channel `id` (0-9), or null.
sceDmaChan* sceDmaGetChan(int id);
// Chain-mode transfer from the tag list at arena address `tag_addr`.
// Returns 0, or -1 when the chain was stopped.
int sceDmaSend(sceDmaChan* d, u32 tag_addr);
// Normal-mode transfer of `qwc` quadwords from arena address `addr`.
// Returns 0, or -1 when the range lies outside main memory.
int sceDmaSendN(sceDmaChan* d, u32 addr, int qwc);
// Waits until the channel is idle; returns 0 (it always is).
int sceDmaSync(sceDmaChan* d, int mode, int timeout);

// Register access for code that drives a channel directly: writing CHCR
// with STR set starts the channel in the mode CHCR names, from MADR/QWC
// (normal) or TADR (chain); STR reads 0 again when the call returns.
void dma_reg_write(int channel, DmaReg reg, u32 value);
u32 dma_reg_read(int channel, DmaReg reg);

// Host: the device a channel delivers to. Channel 2 starts bound to the GIF.
typedef void (*DmaSinkFn)(const u8* data, u32 qwc);
void host_dma_bind(int channel, DmaSinkFn sink);
// Host: the device a channel into memory takes from: it copies at most qwc
// quadwords to dst and returns how many. A started channel pulls at its
// start and whenever its device calls host_dma_pull; it writes only inside
// main memory (a destination outside stops it with a line), never more
// than QWC, and clears STR when QWC reaches 0.
typedef u32 (*DmaSourceFn)(u8* dst, u32 qwc);
void host_dma_bind_source(int channel, DmaSourceFn source);
void host_dma_pull(int channel);
