// Random triangles and sprites in random drawing states through the wide
// stages, in SSE2 and in AVX2, must leave local memory byte for byte as
// the general stage does: flat and Gouraud colours, UV and STQ textures of
// every format with both filters and every texture function, fog, the
// alpha test's relations and failure modes, every depth format and test,
// the blend selections with and without clamping, PABE, FBA, frame masks,
// the destination alpha test and 24-bit frames; and on three band threads.
#include "platform/gs/gs.h"
#include "tests/platform/gs/gs_packet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr u32 TEX_BLOCK = 9728;
constexpr u32 CLUT_BLOCK = 9472;

struct Rng {
  u32 s;
  u32 next() {
    s = s * 1103515245u + 12345u;
    return s ^ (s >> 15) ^ (s << 13);
  }
  u32 below(u32 n) { return next() % n; }
  float unit() { return static_cast<float>(next() & 0xFFFF) / 65536.0f; }
};

// One round: a random state and random primitives; local memory after.
std::vector<u8> draw(u32 seed, bool fast, bool avx2, int threads = 1) {
  host_gs_reset();
  host_gs_set_fast_path(fast);
  host_gs_set_avx2(avx2);
  host_gs_set_threads(threads);
  Rng r{seed};
  u8* vram = host_gs_vram();
  for (u32 i = 0; i < 4u * 1024 * 1024; i += 4) {
    u32 v = r.next();
    std::memcpy(vram + i, &v, 4);
  }
  static const u32 k_tex[] = {GS_PSMCT32, GS_PSMCT24, GS_PSMCT16, GS_PSMT8, GS_PSMT4, GS_PSMT8H, GS_PSMT4HL, GS_PSMT4HH};
  static const u32 k_z[] = {GS_PSMZ16S, GS_PSMZ16, GS_PSMZ32, GS_PSMZ24};
  u32 fpsm = r.below(4) == 0 ? GS_PSMCT24 : GS_PSMCT32;
  gs_reg_write(GS_FRAME_1, gs_val(FRAME_FBW, 10) | gs_val(FRAME_PSM, fpsm) |
                               gs_val(FRAME_FBMSK, r.below(5) == 0 ? r.next() : 0));
  u32 zpsm = k_z[r.below(4)];
  gs_reg_write(GS_ZBUF_1, gs_val(ZBUF_ZBP, 140) | gs_val(ZBUF_PSM, zpsm & 0xF) | gs_val(ZBUF_ZMSK, r.below(4) == 0));
  gs_reg_write(GS_XYOFFSET_1, 0);
  gs_reg_write(GS_SCISSOR_1, gs_val(SCISSOR_SCAX0, r.below(8)) | gs_val(SCISSOR_SCAX1, 200 + r.below(100)) |
                                 gs_val(SCISSOR_SCAY0, r.below(8)) | gs_val(SCISSOR_SCAY1, 150 + r.below(60)));
  gs_reg_write(GS_TEST_1, gs_val(TEST_ATE, r.below(2)) | gs_val(TEST_ATST, r.below(8)) |
                              gs_val(TEST_AREF, r.below(256)) | gs_val(TEST_AFAIL, r.below(4)) |
                              gs_val(TEST_DATE, r.below(4) == 0) | gs_val(TEST_DATM, r.below(2)) |
                              gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, r.below(4)));
  gs_reg_write(GS_ALPHA_1, gs_val(ALPHA_A, r.below(3)) | gs_val(ALPHA_B, r.below(3)) | gs_val(ALPHA_C, r.below(3)) |
                               gs_val(ALPHA_D, r.below(3)) | gs_val(ALPHA_FIX, r.below(256)));
  gs_reg_write(GS_COLCLAMP, r.below(3) != 0);
  gs_reg_write(GS_PABE, r.below(4) == 0);
  gs_reg_write(GS_FBA_1, r.below(4) == 0);
  gs_reg_write(GS_FOGCOL, r.next() & 0xFFFFFF);
  // A 64 by 64 texture and a CLUT of noise.
  u32 tpsm = k_tex[r.below(8)];
  gs_reg_write(GS_TEX0_1, gs_val(TEX0_TBP0, TEX_BLOCK) | gs_val(TEX0_TBW, 2) | gs_val(TEX0_PSM, tpsm) |
                              gs_val(TEX0_TW, 6) | gs_val(TEX0_TH, 6) | gs_val(TEX0_TCC, r.below(2)) |
                              gs_val(TEX0_TFX, r.below(4)) | gs_val(TEX0_CBP, CLUT_BLOCK) | gs_val(TEX0_CLD, 1));
  gs_reg_write(GS_TEXA, gs_val(TEXA_TA0, r.below(256)) | gs_val(TEXA_TA1, r.below(256)) | gs_val(TEXA_AEM, r.below(2)));
  gs_reg_write(GS_CLAMP_1, gs_val(CLAMP_WMS, r.below(4)) | gs_val(CLAMP_WMT, r.below(4)) | gs_val(CLAMP_MINU, 3) |
                               gs_val(CLAMP_MAXU, 40) | gs_val(CLAMP_MINV, 5) | gs_val(CLAMP_MAXV, 33));
  bool bilinear = r.below(2);
  gs_reg_write(GS_TEX1_1, gs_val(TEX1_MMAG, bilinear) | gs_val(TEX1_MMIN, bilinear));
  u64 attrs = gs_val(PRIM_IIP, r.below(2)) | gs_val(PRIM_TME, r.below(3) != 0) | gs_val(PRIM_FGE, r.below(3) == 0) |
              gs_val(PRIM_ABE, r.below(2)) | gs_val(PRIM_FST, r.below(2));
  GifPacket p;
  for (int t = 0; t < 24; t++) {
    // Triangles from a pixel or two across to most of the frame.
    float size = t < 8 ? 3.0f : t < 20 ? 30.0f : 250.0f;
    float cx = 20 + r.unit() * 260, cy = 20 + r.unit() * 180;
    u32 prim = (t % 6 == 5 ? GS_PRIM_SPRITE : GS_PRIM_TRI) | attrs;
    int nv = (prim & 7) == GS_PRIM_SPRITE ? 2 : 3;
    p.tag(static_cast<u32>(nv), true, GIF_FLG_PACKED, 4, GS_ST | GS_UV << 4 | GS_RGBAQ << 8 | GS_XYZF2 << 12, prim, true);
    for (int k = 0; k < nv; k++) {
      float q = 0.25f + r.unit() * 2;
      p.st(r.unit() * 1.5f * q, r.unit() * 1.5f * q, q);
      p.uv(r.below(96 * 16), r.below(96 * 16));
      p.rgba(r.below(256), r.below(256), r.below(256), r.below(256));
      u32 x = fx(cx + (r.unit() - 0.5f) * size), y = fx(cy + (r.unit() - 0.5f) * size);
      // XYZF2 packed: Z in bits 4-27 of the high half, F in 36-43.
      p.qword(x | static_cast<u64>(y) << 32, static_cast<u64>(r.below(1u << 24)) << 4 | static_cast<u64>(r.below(256)) << 36);
    }
  }
  p.send();
  host_gs_set_fast_path(true);
  host_gs_set_avx2(true);
  host_gs_set_threads(1);
  return gs_test_vram();
}

TEST(GsVec, RandomPrimitivesMatchGeneralStage) {
  for (u32 round = 0; round < 60; round++) {
    SCOPED_TRACE(round);
    std::vector<u8> general = draw(round, false, false);
    EXPECT_EQ(gs_test_first_difference(general, draw(round, true, false)), general.size()) << "SSE2";
    EXPECT_EQ(gs_test_first_difference(general, draw(round, true, true)), general.size()) << "AVX2";
    EXPECT_EQ(gs_test_first_difference(general, draw(round, true, true, 3)), general.size()) << "three threads";
  }
}

} // namespace
