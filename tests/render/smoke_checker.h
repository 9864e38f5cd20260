// The smoke scenes' test picture: a 64 by 64 checker of 8-pixel cells,
// white and orange, opaque, written into main memory and uploaded into the
// texture area in channel 0, then selected as context 1's texture.
#pragma once

#include "render/gs_pkt.h" // register writes, image references

#include "platform/ee/ee.h" // ee_ptr
#include "platform/gs/gs.h" // registers, fields

constexpr u32 SMOKE_CHECKER_SIZE = 64;

inline void smoke_checker_make(u32 addr) {
  u32* p = reinterpret_cast<u32*>(ee_ptr(addr, SMOKE_CHECKER_SIZE * SMOKE_CHECKER_SIZE * 4));
  for (u32 y = 0; y < SMOKE_CHECKER_SIZE; y++)
    for (u32 x = 0; x < SMOKE_CHECKER_SIZE; x++)
      p[y * SMOKE_CHECKER_SIZE + x] = ((x ^ y) & 8) ? 0x800080FFu : 0x80FFFFFFu;
}

inline void smoke_checker_use(u32 addr, u32 tbp) {
  gs_set_reg(gs_val(BITBLTBUF_DBP, tbp) | gs_val(BITBLTBUF_DBW, 1) | gs_val(BITBLTBUF_DPSM, GS_PSMCT32), GS_BITBLTBUF,
             0);
  gs_set_reg(0, GS_TRXPOS, 0);
  gs_set_reg(gs_val(TRXREG_RRW, SMOKE_CHECKER_SIZE) | gs_val(TRXREG_RRH, SMOKE_CHECKER_SIZE), GS_TRXREG, 0);
  gs_set_reg(0, GS_TRXDIR, 0);
  gs_pkt_close(0);
  gs_pkt_ref_image(addr, SMOKE_CHECKER_SIZE * SMOKE_CHECKER_SIZE * 4 / 16, 0);
  gs_set_reg(0, GS_TEXFLUSH, 0);
  gs_set_reg(gs_val(TEX0_TBP0, tbp) | gs_val(TEX0_TBW, 1) | gs_val(TEX0_PSM, GS_PSMCT32) | gs_val(TEX0_TW, 6) |
                 gs_val(TEX0_TH, 6) | gs_val(TEX0_TCC, 1),
             GS_TEX0_1, 0);
}
