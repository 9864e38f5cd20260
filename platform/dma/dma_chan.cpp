// The DMA channels: normal-mode and chain-mode transfers from main memory
// to the device bound to each channel (the GIF on channel 2), and
// normal-mode transfers into main memory from a device's source.
//
// Needs: the main-memory arena and the GIF. Leaves out: what dma.h lists.
#include "platform/dma/dma.h"

#include "platform/ee/ee.h" // ee_ptr, ee_range_ok
#include "platform/gs/gs.h" // gs_gif_write

#include <cstdio>  // fprintf
#include <cstring> // memcpy, memset

namespace {

// Runs a transfer to its end inside the call that starts it, so a sender finds STR already clear
// on return. The library-style calls and the register writes both end in the same two walkers,
// which pass ranges of main memory to the channel's bound sink. Receiving differs: a source may
// run dry, and the channel then stays started until a later pull. All paths share one table of
// registers, sinks and sources indexed by channel number.
const char* const k_names[DMA_CHANNELS] = {"VIF0", "VIF1", "GIF", "fromIPU", "toIPU",
                                           "fromSIF0", "toSIF1", "SIF2", "fromSPR", "toSPR"};

struct DmaWork {
  sceDmaChan chan[DMA_CHANNELS];
  DmaSinkFn sink[DMA_CHANNELS];
  DmaSourceFn source[DMA_CHANNELS];
};
// Only the GIF has a sink from the start. sceDmaReset clears the registers alone, so bindings
// outlive it.
DmaWork g_dma = {{}, {nullptr, nullptr, gs_gif_write}, {}};

int channel_of(const sceDmaChan* d) {
  if (d < g_dma.chan || d >= g_dma.chan + DMA_CHANNELS) return -1;
  return static_cast<int>(d - g_dma.chan);
}

void stop(int ch, const char* what, u32 addr) {
  std::fprintf(stderr, "dma: channel %d (%s) stopped: %s at 0x%08X\n", ch, k_names[ch], what, addr);
  g_dma.chan[ch].chcr &= ~DMA_CHCR_STR;
}

// Sends qwc quadwords at addr to the channel's device; false when the range
// is outside main memory.
bool deliver(int ch, u32 addr, u32 qwc) {
  // The range is checked even for an empty transfer. With no sink bound the data is dropped and
  // still counts as sent.
  if (!ee_range_ok(addr, qwc * 16)) {
    stop(ch, "data outside main memory", addr);
    return false;
  }
  if (qwc && g_dma.sink[ch]) g_dma.sink[ch](ee_ptr(addr, qwc * 16), qwc);
  return true;
}

int run_normal(int ch) {
  sceDmaChan& c = g_dma.chan[ch];
  c.chcr |= DMA_CHCR_STR;
  bool ok = deliver(ch, c.madr, c.qwc);
  // On success the registers end as after a finished transfer: MADR 0x1000 with QWC 4 becomes
  // 0x1040 with QWC 0. On failure both keep their values.
  if (ok) c.madr += c.qwc * 16, c.qwc = 0;
  c.chcr &= ~DMA_CHCR_STR;
  return ok ? 0 : -1;
}

// Walks tags from TADR until one ends the chain. Return addresses live in the local ret; ASR0,
// ASR1 and the ASP field are only written as a mirror of it, so values set there beforehand have
// no effect.
int run_chain(int ch) {
  sceDmaChan& c = g_dma.chan[ch];
  c.chcr = (c.chcr & ~DMA_CHCR_ASP_MASK) | DMA_CHCR_STR;
  u32 asp = 0;
  u32 ret[2];
  // The limit stops a chain that loops, such as a next tag that points to itself.
  for (u32 n = 0; n < DMA_CHAIN_TAG_LIMIT; n++) {
    u32 t = c.tadr & ~15u;
    if (!ee_range_ok(t, 16)) {
      stop(ch, "tag outside main memory", t);
      return -1;
    }
    u64 tag;
    std::memcpy(&tag, ee_ptr(t, 8), 8);
    u32 qwc = static_cast<u32>(tag & 0xFFFF);
    u32 id = static_cast<u32>(tag >> 28) & 7;
    // For example, tag 0x0010000030000002 gives qwc 2, id 3, no interrupt and addr 0x00100000.
    u32 addr = static_cast<u32>(tag >> 32) & 0x7FFFFFF0u;
    bool irq = (tag >> 31) & 1;
    c.chcr = (c.chcr & 0xFFFF) | static_cast<u32>(tag >> 16) << DMA_CHCR_TAG_SHIFT;
    u32 data = t + 16; // where data after the tag lies
    bool end = false;
    switch (id) {
    case DMA_TAG_REFE: case DMA_TAG_REF: case DMA_TAG_REFS:
      // A failed delivery returns before TADR moves, so TADR still points to the offending tag.
      if (!deliver(ch, addr, qwc)) return -1;
      c.tadr = t + 16;
      end = id == DMA_TAG_REFE;
      break;
    case DMA_TAG_CNT: case DMA_TAG_NEXT: case DMA_TAG_END:
      if (!deliver(ch, data, qwc)) return -1;
      c.tadr = id == DMA_TAG_NEXT ? addr : data + qwc * 16;
      end = id == DMA_TAG_END;
      break;
    case DMA_TAG_CALL:
      if (asp == 2) {
        stop(ch, "call nested deeper than two", t);
        return -1;
      }
      if (!deliver(ch, data, qwc)) return -1;
      // A call tag at 0x1000 with qwc 2 has data at 0x1010 and pushes 0x1030, where the matching
      // ret resumes.
      ret[asp++] = data + qwc * 16;
      c.tadr = addr;
      break;
    default: // ret: with no call pending the chain ends
      if (!deliver(ch, data, qwc)) return -1;
      if (asp == 0) {
        c.tadr = data + qwc * 16;
        end = true;
      } else {
        c.tadr = ret[--asp];
      }
      break;
    }
    c.asr0 = asp > 0 ? ret[0] : 0;
    c.asr1 = asp > 1 ? ret[1] : 0;
    c.chcr = (c.chcr & ~DMA_CHCR_ASP_MASK) | asp << DMA_CHCR_ASP_SHIFT;
    // The tag's interrupt bit ends the run only when TIE is set. TADR already names the next tag,
    // so a restart continues from there, but with no calls pending.
    if (end || (irq && (c.chcr & DMA_CHCR_TIE))) {
      c.chcr &= ~DMA_CHCR_STR;
      return 0;
    }
  }
  stop(ch, "chain runs on without an end tag", c.tadr);
  return -1;
}

// Takes what the source has, up to QWC; STR stays set until QWC is 0.
void pull(int ch) {
  sceDmaChan& c = g_dma.chan[ch];
  while ((c.chcr & DMA_CHCR_STR) && c.qwc) {
    if (!ee_range_ok(c.madr, c.qwc * 16)) {
      stop(ch, "destination outside main memory", c.madr);
      return;
    }
    u32 n = g_dma.source[ch](ee_ptr(c.madr, c.qwc * 16), c.qwc);
    // Nothing ready: STR, MADR and QWC keep the place for host_dma_pull to resume.
    if (n == 0) return;
    // The clamp keeps QWC from wrapping below zero. With QWC 8 and 3 delivered, MADR moves 48
    // bytes and QWC becomes 5.
    if (n > c.qwc) n = c.qwc;
    c.madr += n * 16;
    c.qwc -= n;
  }
  c.chcr &= ~DMA_CHCR_STR;
}

// A channel receives only with a source bound and DIR clear; otherwise it sends, as a chain for
// mode 1 and in normal mode for other values.
int start(int ch) {
  if (g_dma.source[ch] && !(g_dma.chan[ch].chcr & DMA_CHCR_DIR)) {
    pull(ch);
    return 0;
  }
  u32 mod = (g_dma.chan[ch].chcr & DMA_CHCR_MOD_MASK) >> DMA_CHCR_MOD_SHIFT;
  return mod == 1 ? run_chain(ch) : run_normal(ch);
}

} // namespace

int sceDmaReset(int mode) {
  if (mode == 1) std::memset(g_dma.chan, 0, sizeof g_dma.chan);
  return 0;
}

sceDmaChan* sceDmaGetChan(int id) { return id >= 0 && id < DMA_CHANNELS ? &g_dma.chan[id] : nullptr; }

int sceDmaSend(sceDmaChan* d, u32 tag_addr) {
  int ch = channel_of(d);
  if (ch < 0) return -1;
  d->tadr = tag_addr;
  d->qwc = 0;
  d->chcr = (d->chcr & ~DMA_CHCR_MOD_MASK) | DMA_CHCR_DIR | 1u << DMA_CHCR_MOD_SHIFT;
  return run_chain(ch);
}

int sceDmaSendN(sceDmaChan* d, u32 addr, int qwc) {
  int ch = channel_of(d);
  if (ch < 0 || qwc < 0) return -1;
  d->madr = addr;
  d->qwc = static_cast<u32>(qwc);
  d->chcr = (d->chcr & ~DMA_CHCR_MOD_MASK) | DMA_CHCR_DIR;
  return run_normal(ch);
}

int sceDmaSync(sceDmaChan*, int, int) { return 0; }

void dma_reg_write(int channel, DmaReg reg, u32 value) {
  if (channel < 0 || channel >= DMA_CHANNELS) return;
  sceDmaChan& c = g_dma.chan[channel];
  switch (reg) {
  case DMA_CHCR:
    c.chcr = value;
    // The transfer runs within this write, so the address and count registers must be set before
    // it.
    if (value & DMA_CHCR_STR) start(channel);
    break;
  case DMA_MADR: c.madr = value; break;
  case DMA_QWC: c.qwc = value & 0xFFFF; break;
  case DMA_TADR: c.tadr = value; break;
  case DMA_ASR0: c.asr0 = value; break;
  case DMA_ASR1: c.asr1 = value; break;
  case DMA_SADR: c.sadr = value; break;
  }
}

u32 dma_reg_read(int channel, DmaReg reg) {
  if (channel < 0 || channel >= DMA_CHANNELS) return 0;
  const sceDmaChan& c = g_dma.chan[channel];
  switch (reg) {
  case DMA_CHCR: return c.chcr;
  case DMA_MADR: return c.madr;
  case DMA_QWC: return c.qwc;
  case DMA_TADR: return c.tadr;
  case DMA_ASR0: return c.asr0;
  case DMA_ASR1: return c.asr1;
  default: return c.sadr;
  }
}

void host_dma_bind(int channel, DmaSinkFn sink) {
  if (channel >= 0 && channel < DMA_CHANNELS) g_dma.sink[channel] = sink;
}

void host_dma_bind_source(int channel, DmaSourceFn source) {
  if (channel >= 0 && channel < DMA_CHANNELS) g_dma.source[channel] = source;
}

void host_dma_pull(int channel) {
  if (channel >= 0 && channel < DMA_CHANNELS && g_dma.source[channel]) pull(channel);
}
