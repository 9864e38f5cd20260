// The GIF: reads GIF tags and their data from the quadword stream of DMA
// channel 2 and turns them into GS register writes (PACKED and REGLIST
// modes) or host-to-local transfer data (IMAGE mode). A packet may arrive
// over several DMA tags; the GIF keeps its place between calls.
//
// Needs: the register front end and the transfer unit.
// Leaves out: PATH1/PATH2 arbitration (only path 3 exists here).
#include "platform/gs/gs_int.h"

#include <cstring> // memcpy

namespace {

struct GifWork {
  bool active; // inside a tag's data
  u32 flg;
  u32 nreg;
  u64 regs;
  u32 loops;   // PACKED: loops left; IMAGE: quadwords left
  u32 items;   // REGLIST: 64-bit items left
  u32 reg_i;   // the next register descriptor
};
GifWork g_gif;

u32 desc_at(u32 i) { return static_cast<u32>(g_gif.regs >> (4 * i)) & 0xF; }

void next_desc() {
  if (++g_gif.reg_i == g_gif.nreg) g_gif.reg_i = 0;
}

// An XYZ2 or XYZF2 quadword; ADC (bit 111) stores the vertex without a kick.
void packed_xyz(u64 lo, u64 hi, bool fog, bool adc) {
  u64 x = lo & 0xFFFF, y = (lo >> 32) & 0xFFFF;
  if (fog) {
    u64 z = (hi >> 4) & 0xFFFFFF, f = (hi >> 36) & 0xFF;
    gs_reg_vertex(adc ? GS_XYZF3 : GS_XYZF2, x | y << 16 | z << 32 | f << 56);
  } else {
    u64 z = hi & 0xFFFFFFFF;
    gs_reg_vertex(adc ? GS_XYZ3 : GS_XYZ2, x | y << 16 | z << 32);
  }
}

void packed(u32 desc, u64 lo, u64 hi) {
  switch (desc) {
  case GS_PRIM: gs_reg_write(GS_PRIM, lo & 0x7FF); break;
  case GS_RGBAQ: {
    u32 q;
    std::memcpy(&q, &g_gs.q_latch, 4);
    u64 rgba = (lo & 0xFF) | ((lo >> 32) & 0xFF) << 8 | (hi & 0xFF) << 16 | ((hi >> 32) & 0xFF) << 24;
    // (The vertex registers are only stored: straight into the file.)
    g_gs.r[GS_RGBAQ] = rgba | static_cast<u64>(q) << 32;
    break;
  }
  case GS_ST: {
    // Q waits in the GIF until the next RGBAQ carries it to the GS.
    u32 q = static_cast<u32>(hi);
    std::memcpy(&g_gs.q_latch, &q, 4);
    g_gs.r[GS_ST] = lo;
    break;
  }
  case GS_UV: g_gs.r[GS_UV] = (lo & 0x3FFF) | ((lo >> 32) & 0x3FFF) << 16; break;
  case GS_XYZF2: packed_xyz(lo, hi, true, gs_get(hi, GIFPACKED_ADC)); break;
  case GS_XYZ2: packed_xyz(lo, hi, false, gs_get(hi, GIFPACKED_ADC)); break;
  case GS_TEX0_1: case GS_TEX0_2: case GS_CLAMP_1: case GS_CLAMP_2: gs_reg_write(desc, lo); break;
  case GS_FOG: gs_reg_write(GS_FOG, ((hi >> 36) & 0xFF) << 56); break;
  case GS_XYZF3: packed_xyz(lo, hi, true, true); break;
  case GS_XYZ3: packed_xyz(lo, hi, false, true); break;
  case GIF_REG_AD: gs_reg_write(static_cast<u32>(hi & 0xFF), lo); break;
  default: break; // 0xB and NOP
  }
}

// A tag's four PACKED XYZ2 quadwords at p (none with ADC) as a fan's
// rectangle, when the GS takes them as one (gs_fan_rect).
bool rect_fan(const u8* p) {
  u64 xyz[4];
  for (int k = 0; k < 4; k++) {
    u64 lo, hi;
    std::memcpy(&lo, p + 16 * k, 8);
    std::memcpy(&hi, p + 16 * k + 8, 8);
    if (gs_get(hi, GIFPACKED_ADC)) return false;
    xyz[k] = (lo & 0xFFFF) | ((lo >> 32) & 0xFFFF) << 16 | (hi & 0xFFFFFFFF) << 32;
  }
  return gs_fan_rect(xyz);
}

void reglist(u32 desc, u64 v) {
  if (desc <= GS_XYZ3) gs_reg_write(desc, v);
}

void tag(u64 lo, u64 hi) {
  u32 nloop = gs_get(lo, GIFTAG_NLOOP);
  u32 nreg = gs_get(lo, GIFTAG_NREG);
  g_gif.flg = gs_get(lo, GIFTAG_FLG);
  g_gif.nreg = nreg ? nreg : 16;
  g_gif.regs = hi;
  g_gif.reg_i = 0;
  if (g_gif.flg == GIF_FLG_PACKED && gs_get(lo, GIFTAG_PRE)) gs_reg_write(GS_PRIM, gs_get(lo, GIFTAG_PRIM));
  if (g_gif.flg >= GIF_FLG_IMAGE) {
    g_gif.loops = nloop;
  } else if (g_gif.flg == GIF_FLG_REGLIST) {
    g_gif.items = nloop * g_gif.nreg;
  } else {
    g_gif.loops = nloop;
  }
  g_gif.active = nloop != 0;
}

} // namespace

void gs_gif_reset() { g_gif = GifWork{}; }

void gs_gif_write(const u8* data, u32 qwc) {
  u32 i = 0;
  while (i < qwc) {
    const u8* p = data + 16 * static_cast<size_t>(i);
    if (!g_gif.active) {
      u64 lo, hi;
      std::memcpy(&lo, p, 8);
      std::memcpy(&hi, p + 8, 8);
      tag(lo, hi);
      i++;
      continue;
    }
    if (g_gif.flg >= GIF_FLG_IMAGE) {
      u32 n = qwc - i < g_gif.loops ? qwc - i : g_gif.loops;
      gs_xfer_data(p, n * 16);
      g_gif.loops -= n;
      g_gif.active = g_gif.loops != 0;
      i += n;
      continue;
    }
    if (g_gif.flg == GIF_FLG_PACKED && g_gif.loops == 4 && g_gif.nreg == 1 && desc_at(0) == GS_XYZ2 &&
        qwc - i >= 4 && rect_fan(p)) {
      i += 4;
      g_gif.loops = 0;
      g_gif.active = false;
      continue;
    }
    if (g_gif.flg == GIF_FLG_PACKED) {
      // The tag's quadwords in a row, its place kept in locals (no
      // register write reaches the GIF), up to the tag's end, the end of
      // the data or the last four of a one-register tag (which may be a
      // rectangle's fan, above): their count taken first, so that the
      // loop tests nothing else.
      u32 reg_i = g_gif.reg_i, nreg = g_gif.nreg, loops = g_gif.loops;
      u64 regs = g_gif.regs;
      u64 n = nreg == 1 && loops > 4 ? loops - 4 : static_cast<u64>(loops) * nreg - reg_i;
      if (n > qwc - i) n = qwc - i;
      u64 done = reg_i + n;
      const u8 *q = data + 16 * static_cast<size_t>(i), *end = q + 16 * n;
      auto at = [&](u32 desc, const u8* p) __attribute__((always_inline)) {
        u64 lo, hi;
        std::memcpy(&lo, p, 8);
        std::memcpy(&hi, p + 8, 8);
        packed(desc, lo, hi);
      };
      // (Whole loops of the registers vertices come in most, XYZ2 alone, UV
      // then XYZ2, and UV or ST, RGBAQ, XYZ2, each with its registers known
      // here.)
      u32 d0 = static_cast<u32>(regs) & 0xF, d1 = static_cast<u32>(regs >> 4) & 0xF;
      u32 d2 = static_cast<u32>(regs >> 8) & 0xF;
      bool whole = reg_i == 0 && n % nreg == 0;
      if (whole && nreg == 1 && d0 == GS_XYZ2) {
        for (; q != end; q += 16) at(GS_XYZ2, q);
      } else if (whole && nreg == 2 && d0 == GS_UV && d1 == GS_XYZ2) {
        for (; q != end; q += 32) at(GS_UV, q), at(GS_XYZ2, q + 16);
      } else if (whole && nreg == 3 && d0 == GS_UV && d1 == GS_RGBAQ && d2 == GS_XYZ2) {
        for (; q != end; q += 48) at(GS_UV, q), at(GS_RGBAQ, q + 16), at(GS_XYZ2, q + 32);
      } else if (whole && nreg == 3 && d0 == GS_ST && d1 == GS_RGBAQ && d2 == GS_XYZ2) {
        for (; q != end; q += 48) at(GS_ST, q), at(GS_RGBAQ, q + 16), at(GS_XYZ2, q + 32);
      } else {
        for (; q != end; q += 16) {
          at(static_cast<u32>(regs >> (4 * reg_i)) & 0xF, q);
          if (++reg_i == nreg) reg_i = 0;
        }
      }
      i += static_cast<u32>(n);
      loops -= static_cast<u32>(done / nreg);
      g_gif.reg_i = reg_i, g_gif.loops = loops;
      g_gif.active = loops != 0;
      continue;
    }
    u64 lo, hi;
    std::memcpy(&lo, p, 8);
    std::memcpy(&hi, p + 8, 8);
    i++;
    // REGLIST: two registers per quadword; an odd count leaves the last
    // high half unused.
    reglist(desc_at(g_gif.reg_i), lo);
    next_desc();
    if (--g_gif.items != 0) {
      reglist(desc_at(g_gif.reg_i), hi);
      next_desc();
      --g_gif.items;
    }
    g_gif.active = g_gif.items != 0;
  }
}
