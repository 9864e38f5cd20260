// The IPU's registers and FIFOs: IPU_CMD runs BCLR, FDEC and IDEC on the
// input FIFO that DMA channel 4 fills; IDEC's macroblocks wait in the output
// FIFO until DMA channel 3 takes them, at most the quadwords it was started
// for.
//
// Needs: the DMA channels (the two FIFOs are their devices).
#include "platform/ipu/ipu.h"
#include "platform/ipu/ipu_int.h"

#include "platform/dma/dma.h" // host_dma_bind, host_dma_bind_source, host_dma_pull

#include <algorithm> // min
#include <cstring>   // memcpy
#include <vector>

namespace {

// The most input the FIFO holds between two clears; data fed past it is
// dropped (main memory is smaller).
constexpr size_t k_in_limit = 64u << 20;

struct IpuWork {
  std::vector<u8> in;  // fed by channel 4
  u64 pos;             // next bit of `in`
  std::vector<u8> out; // taken by channel 3 from out_pos on
  size_t out_pos;
  u32 ctrl;            // IPU_CTRL's coding fields
  bool error;          // IPU_CTRL.ECD
  u32 data;            // what FDEC peeked
  bool bound;
};
IpuWork g_ipu;

void fifo_write(const u8* data, u32 qwc) {
  size_t n = static_cast<size_t>(qwc) * 16;
  if (g_ipu.in.size() + n > k_in_limit) return;
  g_ipu.in.insert(g_ipu.in.end(), data, data + n);
}

u32 fifo_read(u8* dst, u32 qwc) {
  size_t have = (g_ipu.out.size() - g_ipu.out_pos) / 16;
  u32 n = static_cast<u32>(std::min<size_t>(have, qwc));
  if (n == 0) return 0;
  std::memcpy(dst, g_ipu.out.data() + g_ipu.out_pos, static_cast<size_t>(n) * 16);
  g_ipu.out_pos += static_cast<size_t>(n) * 16;
  if (g_ipu.out_pos == g_ipu.out.size()) g_ipu.out.clear(), g_ipu.out_pos = 0;
  return n;
}

void bind() {
  if (g_ipu.bound) return;
  host_dma_bind(SCE_DMA_toIPU, fifo_write);
  host_dma_bind_source(SCE_DMA_fromIPU, fifo_read);
  g_ipu.bound = true;
}

void reset() {
  bind();
  g_ipu.in.clear();
  g_ipu.pos = 0;
  g_ipu.out.clear();
  g_ipu.out_pos = 0;
  g_ipu.ctrl = 0;
  g_ipu.error = false;
  g_ipu.data = 0;
}

IpuBits bits() { return IpuBits{g_ipu.in.data(), g_ipu.in.size(), g_ipu.pos, g_ipu.pos > g_ipu.in.size() * 8}; }

void command(u32 v) {
  g_ipu.error = false;
  switch (v >> IPU_CMD_CODE_SHIFT) {
  case IPU_CMD_BCLR:
    g_ipu.in.clear();
    g_ipu.pos = v & IPU_CMD_BP_MASK;
    break;
  case IPU_CMD_FDEC: {
    IpuBits b = bits();
    ipu_bits_skip(b, v & IPU_CMD_FB_MASK);
    g_ipu.pos = b.pos;
    g_ipu.data = ipu_bits_peek32(b);
    g_ipu.error = b.empty || b.pos + 32 > b.bytes * 8;
    break;
  }
  case IPU_CMD_IDEC: {
    IpuBits b = bits();
    IpuIdecEnd end = ipu_idec_run(b, g_ipu.ctrl, v, &g_ipu.out, 0xFFFFFFFFu);
    g_ipu.pos = b.pos;
    g_ipu.error = end != IPU_IDEC_START_CODE;
    host_dma_pull(SCE_DMA_fromIPU);
    break;
  }
  default: // not modelled: the command does nothing
    break;
  }
}

} // namespace

void sceIpuInit() { reset(); }
void sceIpuReset() { reset(); }

void ipu_reg_write(IpuReg reg, u32 value) {
  bind();
  if (reg == IPU_CMD) {
    command(value);
  } else if (value & IPU_CTRL_RST) {
    reset();
  } else {
    g_ipu.ctrl = value & IPU_CTRL_WRITE_MASK;
  }
}

u32 ipu_reg_read(IpuReg reg) {
  bind();
  if (reg == IPU_CMD) return g_ipu.data;
  return g_ipu.ctrl | (g_ipu.error ? IPU_CTRL_ECD : 0);
}
