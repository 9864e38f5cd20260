// Random triangles and sprites in random drawing states through the wide
// stages, in SSE2 and in AVX2, must leave local memory byte for byte as
// the general stage does: flat and Gouraud colours (also Gouraud with one
// colour at every vertex), UV and STQ textures of every format with both
// filters and every texture function, fog, the
// alpha test's relations and failure modes, every depth format and test,
// the blend selections with and without clamping, PABE, FBA, frame masks,
// the destination alpha test and 24-bit frames; and on three band threads;
// filtered textures read about a texel a pixel at their edges.
#include "platform/gs/gs.h"
#include "tests/platform/gs/gs_packet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr u32 TEX_BLOCK = 9728;
constexpr u32 CLUT_BLOCK = 9472;

using Rng = GsTestRng;

// The registers of one drawing state.
struct State {
  u32 fpsm, fbmsk, zpsm;
  bool zmsk;
  u64 test, alpha;
  bool colclamp, pabe, fba;
  u32 tpsm, tcc, tfx, wms, wmt;
  bool bilinear;
  u64 attrs; // PRIM's IIP, TME, FGE, ABE and FST
};

State random_state(Rng& r) {
  static const u32 k_tex[] = {GS_PSMCT32, GS_PSMCT24, GS_PSMCT16, GS_PSMT8, GS_PSMT4, GS_PSMT8H, GS_PSMT4HL, GS_PSMT4HH};
  static const u32 k_z[] = {GS_PSMZ16S, GS_PSMZ16, GS_PSMZ32, GS_PSMZ24};
  State st{};
  st.fpsm = r.below(4) == 0 ? GS_PSMCT24 : GS_PSMCT32;
  st.fbmsk = r.below(5) == 0 ? r.next() : 0;
  st.zpsm = k_z[r.below(4)];
  st.zmsk = r.below(4) == 0;
  st.test = gs_val(TEST_ATE, r.below(2)) | gs_val(TEST_ATST, r.below(8)) | gs_val(TEST_AREF, r.below(256)) |
            gs_val(TEST_AFAIL, r.below(4)) | gs_val(TEST_DATE, r.below(4) == 0) | gs_val(TEST_DATM, r.below(2)) |
            gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, r.below(4));
  st.alpha = gs_val(ALPHA_A, r.below(3)) | gs_val(ALPHA_B, r.below(3)) | gs_val(ALPHA_C, r.below(3)) |
             gs_val(ALPHA_D, r.below(3)) | gs_val(ALPHA_FIX, r.below(256));
  st.colclamp = r.below(3) != 0;
  st.pabe = r.below(4) == 0;
  st.fba = r.below(4) == 0;
  st.tpsm = k_tex[r.below(8)];
  st.tcc = r.below(2), st.tfx = r.below(4);
  st.wms = r.below(4), st.wmt = r.below(4);
  st.bilinear = r.below(2);
  st.attrs = gs_val(PRIM_IIP, r.below(2)) | gs_val(PRIM_TME, r.below(3) != 0) | gs_val(PRIM_FGE, r.below(3) == 0) |
             gs_val(PRIM_ABE, r.below(2)) | gs_val(PRIM_FST, r.below(2));
  return st;
}

// Random triangles and sprites with PRIM attributes `attrs`, from a pixel
// or two across to most of the frame.
void send_primitives(Rng& r, u64 attrs) {
  GifPacket p;
  for (int t = 0; t < 24; t++) {
    // Triangles from a pixel or two across to most of the frame.
    float size = t < 8 ? 3.0f : t < 20 ? 30.0f : 250.0f;
    float cx = 20 + r.unit() * 260, cy = 20 + r.unit() * 180;
    u32 prim = (t % 6 == 5 ? GS_PRIM_SPRITE : GS_PRIM_TRI) | attrs;
    int nv = (prim & 7) == GS_PRIM_SPRITE ? 2 : 3;
    p.tag(static_cast<u32>(nv), true, GIF_FLG_PACKED, 4, GS_ST | GS_UV << 4 | GS_RGBAQ << 8 | GS_XYZF2 << 12, prim, true);
    // (Every fourth primitive has one colour at all its vertices.)
    u32 c0[4] = {};
    for (int k = 0; k < nv; k++) {
      float q = 0.25f + r.unit() * 2;
      p.st(r.unit() * 1.5f * q, r.unit() * 1.5f * q, q);
      p.uv(r.below(96 * 16), r.below(96 * 16));
      u32 c[4] = {r.below(256), r.below(256), r.below(256), r.below(256)};
      for (int i = 0; i < 4; i++)
        if (k == 0 || t % 4 != 1) c0[i] = c[i];
      p.rgba(c0[0], c0[1], c0[2], c0[3]);
      u32 x = fx(cx + (r.unit() - 0.5f) * size), y = fx(cy + (r.unit() - 0.5f) * size);
      // XYZF2 packed: Z in bits 4-27 of the high half, F in 36-43.
      p.qword(x | static_cast<u64>(y) << 32, static_cast<u64>(r.below(1u << 24)) << 4 | static_cast<u64>(r.below(256)) << 36);
    }
  }
  p.send();
}

// One round: random primitives (from `seed`) in drawing state `st` on
// local memory of noise; local memory after.
u64 texture_tex0(const State& st, u32 tbp) {
  return gs_val(TEX0_TBP0, tbp) | gs_val(TEX0_TBW, 2) | gs_val(TEX0_PSM, st.tpsm) | gs_val(TEX0_TW, 6) |
         gs_val(TEX0_TH, 6) | gs_val(TEX0_TCC, st.tcc) | gs_val(TEX0_TFX, st.tfx) | gs_val(TEX0_CBP, CLUT_BLOCK) |
         gs_val(TEX0_CLD, 1);
}

void draw_state_only(const State& st, u32 seed, bool fast, bool avx2, int threads = 1) {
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
  gs_reg_write(GS_FRAME_1, gs_val(FRAME_FBW, 10) | gs_val(FRAME_PSM, st.fpsm) | gs_val(FRAME_FBMSK, st.fbmsk));
  gs_reg_write(GS_ZBUF_1, gs_val(ZBUF_ZBP, 140) | gs_val(ZBUF_PSM, st.zpsm & 0xF) | gs_val(ZBUF_ZMSK, st.zmsk));
  gs_reg_write(GS_XYOFFSET_1, 0);
  gs_reg_write(GS_SCISSOR_1, gs_val(SCISSOR_SCAX0, r.below(8)) | gs_val(SCISSOR_SCAX1, 200 + r.below(100)) |
                                 gs_val(SCISSOR_SCAY0, r.below(8)) | gs_val(SCISSOR_SCAY1, 150 + r.below(60)));
  gs_reg_write(GS_TEST_1, st.test);
  gs_reg_write(GS_ALPHA_1, st.alpha);
  gs_reg_write(GS_COLCLAMP, st.colclamp);
  gs_reg_write(GS_PABE, st.pabe);
  gs_reg_write(GS_FBA_1, st.fba);
  gs_reg_write(GS_FOGCOL, r.next() & 0xFFFFFF);
  // A 64 by 64 texture and a CLUT of noise.
  gs_reg_write(GS_TEX0_1, texture_tex0(st, TEX_BLOCK));
  gs_reg_write(GS_TEXA, gs_val(TEXA_TA0, r.below(256)) | gs_val(TEXA_TA1, r.below(256)) | gs_val(TEXA_AEM, r.below(2)));
  gs_reg_write(GS_CLAMP_1, gs_val(CLAMP_WMS, st.wms) | gs_val(CLAMP_WMT, st.wmt) | gs_val(CLAMP_MINU, 3) |
                               gs_val(CLAMP_MAXU, 40) | gs_val(CLAMP_MINV, 5) | gs_val(CLAMP_MAXV, 33));
  gs_reg_write(GS_TEX1_1, gs_val(TEX1_MMAG, st.bilinear) | gs_val(TEX1_MMIN, st.bilinear));
  send_primitives(r, st.attrs);
}

// The same, then local memory after.
std::vector<u8> draw_state(const State& st, u32 seed, bool fast, bool avx2, int threads = 1) {
  draw_state_only(st, seed, fast, avx2, threads);
  host_gs_set_fast_path(true);
  host_gs_set_avx2(true);
  host_gs_set_threads(1);
  return gs_test_vram();
}

// One round in a random state.
std::vector<u8> draw(u32 seed, bool fast, bool avx2, int threads = 1) {
  Rng r{seed ^ 0x5EEDu};
  return draw_state(random_state(r), seed, fast, avx2, threads);
}

// Each case of `cases` in `rounds` rounds: local memory after
// run(case, round, fast, avx2) through the wide stages in SSE2 and in AVX2
// must match the general stage's.
template <typename Cases, typename Run>
void expect_cases_match(const Cases& cases, u32 rounds, Run run) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (u32 round = 0; round < rounds; round++) {
      SCOPED_TRACE(round);
      std::vector<u8> general = run(c, round, false, false);
      EXPECT_EQ(gs_test_first_difference(general, run(c, round, true, false)), general.size()) << "SSE2";
      EXPECT_EQ(gs_test_first_difference(general, run(c, round, true, true)), general.size()) << "AVX2";
    }
  }
}

// Packet p sent, then local memory after.
std::vector<u8> sent_vram(GifPacket& p) {
  p.send();
  host_gs_set_fast_path(true);
  host_gs_set_avx2(true);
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

namespace {

// Sprites are drawn an even row and the row below at a time: first rows
// odd and even, single rows, one pixel across, edges inside a tile and a
// depth of zero (which no stored depth is below), in random states and
// scissors, must match the general stage.
TEST(GsVec, SpriteRowPairsMatchGeneralStage) {
  struct Case {
    float x0, y0, x1, y1;
    bool zero_depth;
    u32 repeats = 0; // textures across and down past the first corner's texel
  };
  static const Case k_cases[] = {{10, 11, 70, 12, false},        {10, 10, 70, 11, false},
                                 {3, 11, 9, 14, false},          {5, 20, 6, 40, false},
                                 {37, 8, 41, 9.5f, false},       {1.5f, 2.25f, 250.75f, 180.5f, false},
                                 {290, 3, 2, 61, false},         {7, 150, 120, 190, true},
                                 {4, 30, 260, 75, false, 3}};
  auto run = [](u32 seed, bool fast, bool avx2, int threads = 1) {
    Rng r{seed ^ 0x5B17u};
    State st = random_state(r);
    // Most rounds in a state the wide write stage has loops of its own for.
    if (seed % 3 != 0) {
      st.fpsm = GS_PSMCT32, st.pabe = false, st.colclamp = true;
      st.zpsm = seed & 8 ? GS_PSMZ32 : GS_PSMZ16S;
      // Depth written in half of these rounds, kept in the other half.
      st.zmsk = (seed & 4) != 0;
      st.test = gs_val(TEST_ATE, r.below(2)) | gs_val(TEST_ATST, r.below(8)) | gs_val(TEST_AREF, r.below(256)) |
                gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, 1 + r.below(3));
      st.alpha = gs_val(ALPHA_B, 1) | gs_val(ALPHA_C, r.below(2) * 2) | gs_val(ALPHA_D, 1) | gs_val(ALPHA_FIX, 0x58);
    }
    st.attrs = gs_val(PRIM_TME, seed % 4 != 3) | gs_val(PRIM_FST, 1) | gs_val(PRIM_ABE, r.below(2)) |
               gs_val(PRIM_FGE, seed % 5 == 0);
    draw_state_only(st, seed, fast, avx2, threads);
    for (const Case& c : k_cases) {
      u32 rgba = r.next(), z = r.below(1u << 16);
      u32 u0 = r.below(64 * 16), v0 = r.below(64 * 16), u1 = r.below(64 * 16), v1 = r.below(64 * 16);
      if (c.repeats) u1 = u0 + c.repeats * 64 * 16, v1 = v0 + c.repeats * 64 * 16;
      gs_test_sprite(st.attrs, c.x0, c.y0, c.x1, c.y1, rgba, c.zero_depth ? 0 : z, u0, v0, u1, v1);
    }
    host_gs_set_fast_path(true);
    host_gs_set_avx2(true);
    host_gs_set_threads(1);
    return gs_test_vram();
  };
  for (u32 round = 0; round < 24; round++) {
    SCOPED_TRACE(round);
    std::vector<u8> general = run(round, false, false);
    EXPECT_EQ(gs_test_first_difference(general, run(round, true, false)), general.size()) << "SSE2";
    EXPECT_EQ(gs_test_first_difference(general, run(round, true, true)), general.size()) << "AVX2";
    EXPECT_EQ(gs_test_first_difference(general, run(round, true, true, 3)), general.size()) << "three threads";
  }
}

// The states the system draws most, which the stages serve with loops of
// their own: each with random primitives must match the general stage.
TEST(GsVec, CommonStatesMatchGeneralStage) {
  const u64 atest = gs_val(TEST_ATE, 1) | gs_val(TEST_ATST, GS_ATST_GREATER);
  const u64 z_geq = gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_GEQUAL);
  const u64 z_gt = gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_GREATER);
  const u64 z_always = gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_ALWAYS);
  const u64 blend_as = gs_val(ALPHA_B, 1) | gs_val(ALPHA_D, 1);
  const u64 blend_fix = blend_as | gs_val(ALPHA_C, 2) | gs_val(ALPHA_FIX, 0x58);
  const u64 tme = gs_val(PRIM_TME, 1), fst = gs_val(PRIM_FST, 1), abe = gs_val(PRIM_ABE, 1), iip = gs_val(PRIM_IIP, 1);
  struct Case {
    const char* name;
    State st;
  };
  const Case k_cases[] = {
      {"sprites: 32-bit texture, blend, alpha and depth test",
       {GS_PSMCT32, 0, GS_PSMZ16S, false, atest | z_geq, blend_as, true, false, false, GS_PSMCT32, 1, 0, 0, 0, false,
        tme | fst | abe}},
      {"4-bit texture, fixed blend, depth greater, no depth write",
       {GS_PSMCT32, 0, GS_PSMZ16S, true, atest | z_gt, blend_fix, true, false, false, GS_PSMT4, 1, 0, 0, 1, false,
        tme | fst | abe}},
      {"8-bit texture decal, no blend, 32-bit depth",
       {GS_PSMCT32, 0, GS_PSMZ32, false, z_geq, 0, true, false, true, GS_PSMT8, 0, 1, 1, 0, false, tme | fst}},
      {"Gouraud, depth greater or equal written",
       {GS_PSMCT32, 0, GS_PSMZ16S, false, z_geq, 0, true, false, false, GS_PSMCT32, 1, 0, 0, 0, false, iip}},
      {"Gouraud blended with a frame mask, depth always",
       {GS_PSMCT32, 0xFF00FF00u, GS_PSMZ16, false, z_always, blend_as, true, false, false, GS_PSMCT32, 1, 0, 0, 0,
        false, iip | abe}},
      {"Gouraud blended, 32-bit depth always, written",
       {GS_PSMCT32, 0, GS_PSMZ32, false, z_always, blend_as, true, false, false, GS_PSMCT32, 1, 0, 0, 0, false,
        iip | abe}},
      {"textured filtered STQ, depth tested, Gouraud",
       {GS_PSMCT32, 0, GS_PSMZ16S, false, z_geq, 0, true, false, false, GS_PSMCT32, 1, 0, 0, 0, true, tme | iip}},
      {"textured filtered UV, Gouraud, 16-bit depth greater written",
       {GS_PSMCT32, 0, GS_PSMZ16, false, z_gt, 0, true, false, false, GS_PSMCT32, 1, 0, 0, 0, true, tme | fst | iip}},
      {"textured filtered UV 4-bit, depth tested, clamped",
       {GS_PSMCT32, 0, GS_PSMZ32, false, z_geq, 0, true, false, false, GS_PSMT4, 1, 0, 1, 1, true, tme | fst | iip}},
      {"textured filtered UV Gouraud modulated without TCC, depth tested",
       {GS_PSMCT32, 0, GS_PSMZ16S, false, z_geq, 0, true, false, false, GS_PSMCT32, 0, 0, 0, 0, true, tme | fst | iip}},
      {"textured filtered STQ Gouraud modulated, fogged, depth tested",
       {GS_PSMCT32, 0, GS_PSMZ16S, false, z_geq, 0, true, false, false, GS_PSMCT32, 1, 0, 0, 0, true,
        tme | iip | gs_val(PRIM_FGE, 1)}},
      {"textured filtered STQ 8-bit, clamped across, repeating down, depth tested",
       {GS_PSMCT32, 0, GS_PSMZ16S, false, z_geq, 0, true, false, false, GS_PSMT8, 1, 0, 1, 0, true, tme | iip}},
      {"textured filtered UV, repeating across, clamped down, blend",
       {GS_PSMCT32, 0, GS_PSMZ16S, false, atest | z_geq, blend_as, true, false, false, GS_PSMCT32, 1, 0, 0, 1, true,
        tme | fst | abe}},
      {"textured nearest STQ, blend, repeat",
       {GS_PSMCT32, 0, GS_PSMZ16S, false, atest | z_geq, blend_as, true, false, false, GS_PSMCT32, 1, 0, 0, 0, false,
        tme | abe}},
      {"flat, blend, depth tested",
       {GS_PSMCT32, 0, GS_PSMZ16S, false, z_geq, blend_as, true, false, false, GS_PSMCT32, 1, 0, 0, 0, false, abe}},
      {"textured nearest UV 8-bit, Gouraud highlight without TCC, fixed blend, alpha test, 32-bit depth",
       {GS_PSMCT32, 0, GS_PSMZ32, false, atest | z_gt, blend_fix, true, false, true, GS_PSMT8, 0, 2, 1, 0, false,
        tme | fst | iip | abe}},
      {"textured filtered STQ Gouraud, FBA, 16-bit depth greater, not written",
       {GS_PSMCT32, 0, GS_PSMZ16, true, z_gt, 0, true, false, true, GS_PSMCT32, 1, 0, 0, 0, true, tme | iip}},
      {"textured filtered STQ 4-bit, highlight 2, no depth",
       {GS_PSMCT32, 0, GS_PSMZ16S, true, z_always, 0, true, false, false, GS_PSMT4, 1, 3, 0, 1, true, tme}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    for (u32 round = 0; round < 6; round++) {
      SCOPED_TRACE(round);
      std::vector<u8> general = draw_state(c.st, round, false, false);
      EXPECT_EQ(gs_test_first_difference(general, draw_state(c.st, round, true, false)), general.size()) << "SSE2";
      EXPECT_EQ(gs_test_first_difference(general, draw_state(c.st, round, true, true)), general.size()) << "AVX2";
    }
  }
}

} // namespace

namespace {

// The common states' alpha test is one compare against a window of passing
// alphas: every relation, with references at both ends of the range and
// inside it, on textured and flat triangles and sprites, blended or not,
// with a 16- or 32-bit depth buffer, must match the general stage.
TEST(GsVec, AlphaTestRelationsMatchGeneralStage) {
  struct Case {
    const char* name;
    u32 atst, aref;
  };
  static const Case k_cases[] = {
      {"never", GS_ATST_NEVER, 0x40},        {"less than 0", GS_ATST_LESS, 0},
      {"less", GS_ATST_LESS, 0x80},          {"less or equal 255", GS_ATST_LEQUAL, 0xFF},
      {"less or equal", GS_ATST_LEQUAL, 0x33}, {"equal 0", GS_ATST_EQUAL, 0},
      {"equal", GS_ATST_EQUAL, 0x80},        {"greater or equal 0", GS_ATST_GEQUAL, 0},
      {"greater or equal", GS_ATST_GEQUAL, 0x81}, {"greater than 255", GS_ATST_GREATER, 0xFF},
      {"greater 0", GS_ATST_GREATER, 0},     {"not equal 0", GS_ATST_NOTEQUAL, 0},
      {"not equal 255", GS_ATST_NOTEQUAL, 0xFF}, {"not equal", GS_ATST_NOTEQUAL, 0x7F},
  };
  auto run = [](const Case& c, u32 seed, bool fast, bool avx2) {
    const u64 blend_as = gs_val(ALPHA_B, 1) | gs_val(ALPHA_D, 1);
    u64 test = gs_val(TEST_ATE, 1) | gs_val(TEST_ATST, c.atst) | gs_val(TEST_AREF, c.aref) | gs_val(TEST_ZTE, 1) |
               gs_val(TEST_ZTST, GS_ZTST_GEQUAL);
    u64 attrs = gs_val(PRIM_TME, seed % 3 != 2) | gs_val(PRIM_FST, seed & 1) | gs_val(PRIM_IIP, 1) |
                gs_val(PRIM_ABE, (seed >> 1) & 1);
    State st = {GS_PSMCT32, 0, seed & 4 ? GS_PSMZ32 : GS_PSMZ16S, false, test, blend_as, true, false, false,
                GS_PSMCT32, 1, 0, GS_WM_REPEAT, GS_WM_CLAMP, (seed & 1) == 0, attrs};
    return draw_state(st, seed, fast, avx2);
  };
  expect_cases_match(k_cases, 6, run);
}

} // namespace

namespace {

// Flat rectangles sent as four-corner triangle fans (as the renderer's
// rectangles are) are drawn as one rectangle: in random states, corner
// orders, fractional corners and scissors, with a fan vertex after them
// (the queue they leave) and with the depth buffer in the frame's pages
// (drawn as the two triangles), local memory must match the general stage.
TEST(GsVec, RectangleFansMatchGeneralStage) {
  auto draw_rects = [](u32 seed, bool fast, u32 zbp) {
    Rng r{seed ^ 0xFA4u};
    State st = random_state(r);
    st.attrs &= ~(gs_val(PRIM_TME, 1) | gs_val(PRIM_IIP, 1));
    draw_state(st, seed, fast, true);
    host_gs_set_fast_path(fast);
    gs_reg_write(GS_ZBUF_1, gs_val(ZBUF_ZBP, zbp) | gs_val(ZBUF_PSM, st.zpsm & 0xF) | gs_val(ZBUF_ZMSK, st.zmsk));
    GifPacket p;
    for (int k = 0; k < 30; k++) {
      float x0 = r.unit() * 300, y0 = r.unit() * 200, w = 1 + r.unit() * 60, h = 1 + r.unit() * 40;
      if (k % 5 == 0) x0 = static_cast<float>(static_cast<int>(x0)), w = static_cast<float>(static_cast<int>(w));
      u32 z = r.below(1u << 16);
      p.tag(1, true, GIF_FLG_PACKED, 1, GS_RGBAQ);
      p.rgba(r.below(256), r.below(256), r.below(256), r.below(256));
      p.tag(4, true, GIF_FLG_PACKED, 1, GS_XYZ2, GS_PRIM_TRIFAN | st.attrs, true);
      bool down = r.below(2);
      const float c[4][2] = {{x0, y0}, {down ? x0 : x0 + w, down ? y0 + h : y0}, {x0 + w, y0 + h},
                             {down ? x0 + w : x0, down ? y0 : y0 + h}};
      for (const auto& v : c) p.xyz(fx(v[0]), fx(v[1]), z);
      if (k % 7 == 3) {
        // One more fan vertex: a triangle from the first and last corners.
        p.tag(1, true, GIF_FLG_PACKED, 1, GS_XYZ2);
        p.xyz(fx(x0 + w * 1.5f), fx(y0 + h * 0.5f), z);
      }
    }
    p.send();
    host_gs_set_fast_path(true);
    return gs_test_vram();
  };
  for (u32 round = 0; round < 20; round++) {
    SCOPED_TRACE(round);
    for (u32 zbp : {140u, 0u}) {
      std::vector<u8> general = draw_rects(round, false, zbp);
      EXPECT_EQ(gs_test_first_difference(general, draw_rects(round, true, zbp)), general.size()) << "depth at " << zbp;
    }
  }
}

} // namespace

namespace {

// Filtered textures keep their texels from primitive to primitive: every
// way of changing what a texture reads between two batches of triangles
// (writes into its pages by upload, drawing, filling or a local copy; a new
// palette or TEXA; another texture between) must leave local memory as the
// general stage does.
TEST(GsVec, TextureChangesBetweenPrimitivesMatchGeneralStage) {
  enum Change { UPLOAD, DRAW_INTO, FILL_INTO, COPY_INTO, CLUT, TEXA, OTHER_TEXTURE };
  struct Case {
    const char* name;
    Change change;
    u32 tpsm, wms;
  };
  static const Case k_cases[] = {
      {"an upload into the texture", UPLOAD, GS_PSMCT32, GS_WM_REPEAT},
      {"a Gouraud triangle drawn into it", DRAW_INTO, GS_PSMCT32, GS_WM_CLAMP},
      {"a flat sprite filled into it", FILL_INTO, GS_PSMT8, GS_WM_REPEAT},
      {"a local copy into it", COPY_INTO, GS_PSMT4, GS_WM_CLAMP},
      {"a new palette, 4-bit", CLUT, GS_PSMT4, GS_WM_REPEAT},
      {"a new palette, 8-bit", CLUT, GS_PSMT8, GS_WM_REPEAT},
      {"new TEXA, 16-bit", TEXA, GS_PSMCT16, GS_WM_REPEAT},
      {"another texture between", OTHER_TEXTURE, GS_PSMT8H, GS_WM_CLAMP},
  };
  auto run = [](const Case& c, u32 seed, bool fast, bool avx2) {
    const u64 z_geq = gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_GEQUAL);
    State st = {GS_PSMCT32, 0, GS_PSMZ16S, false, z_geq, 0, true, false, false, c.tpsm, 1, 0, c.wms, GS_WM_REPEAT,
                true, gs_val(PRIM_TME, 1) | gs_val(PRIM_IIP, 1) | gs_val(PRIM_FST, seed & 1)};
    draw_state_only(st, seed, fast, avx2);
    Rng r{seed * 77u + 5u};
    // Context 2 draws into the texture's pages.
    gs_reg_write(GS_FRAME_2, gs_val(FRAME_FBP, TEX_BLOCK / 32) | gs_val(FRAME_FBW, 2) | gs_val(FRAME_PSM, GS_PSMCT32));
    gs_reg_write(GS_ZBUF_2, gs_val(ZBUF_ZMSK, 1));
    gs_reg_write(GS_TEST_2, gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_ALWAYS));
    gs_reg_write(GS_SCISSOR_2, gs_val(SCISSOR_SCAX1, 127) | gs_val(SCISSOR_SCAY1, 63));
    gs_reg_write(GS_XYOFFSET_2, 0);
    const u64 ctxt2 = gs_val(PRIM_CTXT, 1);
    switch (c.change) {
    case UPLOAD: {
      std::vector<u8> bytes(16 * 16 * 4);
      for (u8& b : bytes) b = static_cast<u8>(r.next());
      gs_test_upload(GS_PSMCT32, TEX_BLOCK, 2, 8, 8, 16, 16, bytes);
      break;
    }
    case DRAW_INTO:
      gs_reg_write(GS_PRIM, GS_PRIM_TRI | gs_val(PRIM_IIP, 1) | ctxt2);
      for (int k = 0; k < 3; k++) {
        gs_reg_write(GS_RGBAQ, r.next());
        gs_reg_write(GS_XYZ2, fx(r.unit() * 128) | fx(r.unit() * 64) << 16);
      }
      break;
    case FILL_INTO: gs_test_sprite(ctxt2, 0, 0, 128, 64, r.next()); break;
    case COPY_INTO:
      gs_reg_write(GS_BITBLTBUF, gs_val(BITBLTBUF_SBP, 0) | gs_val(BITBLTBUF_SBW, 10) | gs_val(BITBLTBUF_DBP, TEX_BLOCK) |
                                     gs_val(BITBLTBUF_DBW, 2) | gs_val(BITBLTBUF_DPSM, GS_PSMCT32));
      gs_reg_write(GS_TRXPOS, gs_val(TRXPOS_SSAX, 40) | gs_val(TRXPOS_SSAY, 30) | gs_val(TRXPOS_DSAX, 4));
      gs_reg_write(GS_TRXREG, gs_val(TRXREG_RRW, 50) | gs_val(TRXREG_RRH, 20));
      gs_reg_write(GS_TRXDIR, 2);
      break;
    case CLUT: {
      std::vector<u8> bytes(16 * 16 * 4);
      for (u8& b : bytes) b = static_cast<u8>(r.next());
      gs_test_upload(GS_PSMCT32, CLUT_BLOCK, 1, 0, 0, 16, 16, bytes);
      gs_reg_write(GS_TEX0_1, texture_tex0(st, TEX_BLOCK));
      break;
    }
    case TEXA: gs_reg_write(GS_TEXA, gs_val(TEXA_TA0, r.below(256)) | gs_val(TEXA_TA1, r.below(256))); break;
    case OTHER_TEXTURE:
      gs_reg_write(GS_TEX0_1, texture_tex0(st, TEX_BLOCK + 128));
      send_primitives(r, st.attrs);
      gs_reg_write(GS_TEX0_1, texture_tex0(st, TEX_BLOCK));
      break;
    }
    send_primitives(r, st.attrs);
    host_gs_set_fast_path(true);
    host_gs_set_avx2(true);
    return gs_test_vram();
  };
  expect_cases_match(k_cases, 3, run);
}

} // namespace

namespace {

// Perspective coordinates at the edges of their range: Q tiny, huge, zero
// at a vertex, changing sign or denormal, S and T huge over a small Q or
// about the cut of their fixed-point words, in
// square and oblong textures, filtered and nearest, repeating and clamped,
// must match the general stage (the wide stages fold the texture's size
// into 1 / Q, which must round as the general stage's product does).
// (S, T and Q stay finite: a NaN coordinate is no case the stages share.)
TEST(GsVec, StqExtremesMatchGeneralStage) {
  struct Case {
    const char* name;
    float q[3], st;
  };
  static const Case k_cases[] = {
      {"tiny Q", {1e-30f, 2e-30f, 1e-29f}, 1.0f},
      {"huge Q", {1e30f, 3e29f, 1e31f}, 1.0f},
      {"Q zero at a vertex", {0.0f, 1.0f, 2.0f}, 1.0f},
      {"Q changing sign", {-1.0f, 0.5f, 2.0f}, 1.5f},
      {"denormal Q", {1e-40f, 1e-39f, 1e-38f}, 1.0f},
      {"huge S and T over a small Q", {1e-20f, 1e-20f, 2e-20f}, 1e30f},
      // (S / Q from -256 to 768 texels of 64: u and v about the cut at 2^30
      // in the lanes of one tile.)
      {"S and T over Q about the cut", {1.0f, 1.5f, 2.0f}, 1024.0f},
      {"NaN Q at a vertex", {std::numeric_limits<float>::quiet_NaN(), 1.0f, 2.0f}, 1.0f},
      {"infinite Q at a vertex", {std::numeric_limits<float>::infinity(), 1.0f, 2.0f}, 1.0f},
  };
  auto run = [](const Case& c, u32 seed, bool fast, bool avx2) {
    const u64 z_geq = gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_GEQUAL);
    State st = {GS_PSMCT32, 0,          GS_PSMZ16S,  false, z_geq, 0, true, false, false, GS_PSMCT32, 1, 0,
                seed & 2 ? GS_WM_CLAMP : GS_WM_REPEAT, GS_WM_REPEAT, (seed & 1) != 0, gs_val(PRIM_TME, 1) | gs_val(PRIM_IIP, 1)};
    draw_state_only(st, seed, fast, avx2);
    // An oblong texture in half the rounds: 64 by 32 texels.
    if (seed & 4) gs_reg_write(GS_TEX0_1, (texture_tex0(st, TEX_BLOCK) & ~gs_val(TEX0_TH, 15)) | gs_val(TEX0_TH, 5));
    Rng r{seed * 31u + 7u};
    GifPacket p;
    for (int t = 0; t < 6; t++) {
      float cx = 30 + r.unit() * 240, cy = 30 + r.unit() * 150, size = t < 3 ? 12.0f : 60.0f;
      p.tag(3, true, GIF_FLG_PACKED, 3, GS_ST | GS_RGBAQ << 4 | GS_XYZF2 << 8, GS_PRIM_TRI | st.attrs, true);
      for (int k = 0; k < 3; k++) {
        float q = c.q[(k + t) % 3];
        p.st((r.unit() - 0.25f) * c.st * q, (r.unit() - 0.25f) * c.st * q, q);
        p.rgba(r.below(256), r.below(256), r.below(256), r.below(256));
        u32 x = fx(cx + (r.unit() - 0.5f) * size), y = fx(cy + (r.unit() - 0.5f) * size);
        p.qword(x | static_cast<u64>(y) << 32, static_cast<u64>(r.below(1u << 24)) << 4);
      }
    }
    return sent_vram(p);
  };
  expect_cases_match(k_cases, 8, run);
}

} // namespace

namespace {

// Gouraud triangles with the steepest colour steps: slivers of the least
// area (one 256th of a pixel) and thin ones a pixel or less across, black
// at one vertex and white at the others, long or reaching far outside the
// frame, flat, textured by STQ or by UV, moved about in each round: the
// lanes around their pixels reach far outside 0 to 255, and local memory
// must match the general stage. (Vertices in sixteenths of a pixel.)
TEST(GsVec, GouraudExtremesMatchGeneralStage) {
  struct Case {
    const char* name;
    s32 v[3][2];
  };
  static const Case k_cases[] = {
      {"least area, short", {{0, 0}, {987, 610}, {1597, 987}}},
      {"least area, long", {{0, 0}, {2584, 1597}, {4181, 2584}}},
      {"least area, upright", {{0, 0}, {610, 987}, {987, 1597}}},
      {"half a pixel across", {{0, 0}, {4000, 1200}, {4000, 1208}}},
      {"a sixteenth across, along a row", {{0, 0}, {3000, 1}, {3000, 2}}},
      {"reaching far outside", {{0, 0}, {60000, 500}, {500, 60000}}},
      {"thin, reaching far outside", {{0, 0}, {60000, 3000}, {60000, 3016}}},
  };
  auto run = [](const Case& c, u32 seed, bool fast, bool avx2) {
    const u64 z_geq = gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_GEQUAL);
    u64 tex = seed % 3 == 0 ? 0 : gs_val(PRIM_TME, 1) | gs_val(PRIM_FST, seed % 3 == 2);
    State st = {GS_PSMCT32, 0, GS_PSMZ16S, false, z_geq, 0, true, false, false, GS_PSMCT32, 1, 0,
                GS_WM_REPEAT, GS_WM_REPEAT, (seed & 1) != 0, gs_val(PRIM_IIP, 1) | tex};
    draw_state_only(st, seed, fast, avx2);
    Rng r{seed * 17u + 3u};
    GifPacket p;
    for (int t = 0; t < 8; t++) {
      // (Moved by a random whole and fractional part within the frame, and
      // one vertex of each in turn the black one.)
      s32 ox = static_cast<s32>(r.below(250 * 16)), oy = static_cast<s32>(r.below(180 * 16));
      p.tag(3, true, GIF_FLG_PACKED, 4, GS_ST | GS_UV << 4 | GS_RGBAQ << 8 | GS_XYZF2 << 12, GS_PRIM_TRI | st.attrs,
            true);
      for (int k = 0; k < 3; k++) {
        float q = 0.5f + r.unit();
        p.st(r.unit() * q, r.unit() * q, q);
        p.uv(r.below(64 * 16), r.below(64 * 16));
        u32 w = k == t % 3 ? 0 : 255;
        p.rgba(w, 255 - w * (t & 1), w, w * (t >> 1 & 1));
        u32 x = static_cast<u32>(std::min(ox + c.v[k][0], 65535)), y = static_cast<u32>(std::min(oy + c.v[k][1], 65535));
        p.qword(x | static_cast<u64>(y) << 32, static_cast<u64>(r.below(1u << 16)) << 4);
      }
    }
    return sent_vram(p);
  };
  expect_cases_match(k_cases, 6, run);
}

} // namespace

namespace {

// Triangles whose texels a tile reads lie close together (the texture
// mapped about one texel a pixel, straight, mirrored, turned, magnified or
// a little minified) or apart (minified, or many texels a pixel: each
// lane's texels read on their own) across a texture's first and last rows
// and columns, repeating and clamped, filtered (the first eight rounds) and
// nearest: local memory must match the general stage.
TEST(GsVec, CloseTexelsMatchGeneralStage) {
  struct Case {
    const char* name;
    float m[2][2]; // texels a pixel across and down, of u and of v
  };
  static const Case k_cases[] = {
      {"one texel a pixel", {{1.0f, 0.0f}, {0.0f, 1.0f}}},
      {"mirrored across", {{-1.0f, 0.0f}, {0.0f, 1.0f}}},
      {"mirrored down", {{1.0f, 0.0f}, {0.0f, -1.0f}}},
      {"turned a quarter", {{0.0f, 1.0f}, {1.0f, 0.0f}}},
      {"magnified", {{0.4f, 0.1f}, {-0.05f, 0.45f}}},
      {"a little minified and sheared", {{1.6f, 0.3f}, {-0.2f, 1.3f}}},
      {"many texels a pixel, mirrored down", {{9.0f, 2.5f}, {1.5f, -7.0f}}},
      {"minified, no tile within a window", {{3.0f, 0.5f}, {-0.5f, 2.5f}}},
      // (Lanes far apart across, a row apart down: most tiles' texels in
      // bounds, read pair by pair.)
      {"minified across, straight down", {{4.5f, 0.0f}, {0.0f, 1.0f}}},
      // (A tile's lanes eight columns apart at most, and its rows one apart:
      // windows at the texture's last columns and rows.)
      {"over two texels a pixel across", {{2.2f, 0.05f}, {0.0f, 0.5f}}},
      {"over two texels a pixel across, a texel down", {{2.3f, 0.0f}, {0.05f, 1.0f}}},
  };
  auto run = [](const Case& c, u32 seed, bool fast, bool avx2) {
    const u64 z_geq = gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_GEQUAL);
    u32 wms = seed & 1 ? GS_WM_CLAMP : GS_WM_REPEAT, wmt = seed & 2 ? GS_WM_CLAMP : GS_WM_REPEAT;
    State st = {GS_PSMCT32, 0,   GS_PSMZ16S, false, z_geq, 0,    true, false, false, GS_PSMCT32, 1, 0, wms, wmt,
                seed < 8,   gs_val(PRIM_TME, 1) | gs_val(PRIM_FST, 1) | gs_val(PRIM_IIP, 1)};
    draw_state_only(st, seed, fast, avx2);
    Rng r{seed * 53u + 11u};
    GifPacket p;
    for (int t = 0; t < 16; t++) {
      // (Texel origins near the texture's edges: 64 by 64 texels.)
      float cx = 30 + r.unit() * 240, cy = 30 + r.unit() * 150, size = t < 8 ? 14.0f : 50.0f;
      float u0 = (t & 1 ? 60.0f : 4.0f) + r.unit() * 8, v0 = (t & 2 ? 60.0f : 4.0f) + r.unit() * 8;
      p.tag(3, true, GIF_FLG_PACKED, 3, GS_UV | GS_RGBAQ << 4 | GS_XYZF2 << 8, GS_PRIM_TRI | st.attrs, true);
      for (int k = 0; k < 3; k++) {
        float dx = (r.unit() - 0.5f) * size, dy = (r.unit() - 0.5f) * size;
        float u = u0 + c.m[0][0] * dx + c.m[0][1] * dy, v = v0 + c.m[1][0] * dx + c.m[1][1] * dy;
        p.uv(fx(u < 0 ? 0 : u), fx(v < 0 ? 0 : v));
        p.rgba(r.below(256), r.below(256), r.below(256), r.below(256));
        p.qword(fx(cx + dx) | static_cast<u64>(fx(cy + dy)) << 32, static_cast<u64>(r.below(1u << 24)) << 4);
      }
    }
    return sent_vram(p);
  };
  expect_cases_match(k_cases, 16, run);
}

} // namespace

namespace {

// The one-pass triangle stage keeps its constants from triangle to
// triangle while the drawing state holds: every kind of state it reads,
// changed between two batches of triangles (separate ones and strips of
// small ones in rows), must leave local memory as the general stage does.
TEST(GsVec, StateChangesBetweenTrianglesMatchGeneralStage) {
  struct Case {
    const char* name;
    u32 reg;
    u64 value;
  };
  const u64 z_geq = gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_GEQUAL);
  const State base = {GS_PSMCT32, 0, GS_PSMZ16S, false, z_geq, gs_val(ALPHA_B, 1) | gs_val(ALPHA_D, 1) | gs_val(ALPHA_C, 2),
                      true, false, false, GS_PSMCT32, 1, 0, GS_WM_REPEAT, GS_WM_REPEAT, true,
                      gs_val(PRIM_TME, 1) | gs_val(PRIM_IIP, 1) | gs_val(PRIM_FGE, 1)};
  const u64 tex0 = texture_tex0(base, TEX_BLOCK);
  const Case k_cases[] = {
      {"frame mask", GS_FRAME_1, gs_val(FRAME_FBW, 10) | gs_val(FRAME_FBMSK, 0x00FF00F0u)},
      {"frame moved", GS_FRAME_1, gs_val(FRAME_FBW, 10) | gs_val(FRAME_FBP, 70)},
      {"depth buffer moved", GS_ZBUF_1, gs_val(ZBUF_ZBP, 220) | gs_val(ZBUF_PSM, GS_PSMZ16S & 0xF)},
      // (Buffers whose rows run past the end of local memory and wrap to its start.)
      {"frame wrapping past the end", GS_FRAME_1, gs_val(FRAME_FBW, 10) | gs_val(FRAME_FBP, 500)},
      {"depth buffer wrapping past the end", GS_ZBUF_1, gs_val(ZBUF_ZBP, 505) | gs_val(ZBUF_PSM, GS_PSMZ16S & 0xF)},
      {"16-bit depth wrapping past the end", GS_ZBUF_1, gs_val(ZBUF_ZBP, 505) | gs_val(ZBUF_PSM, GS_PSMZ16 & 0xF)},
      // (A frame in a depth format: its blocks lie as a depth buffer's.)
      {"frame in a depth format", GS_FRAME_1, gs_val(FRAME_FBW, 10) | gs_val(FRAME_PSM, GS_PSMZ32)},
      {"frame in a depth format wrapping past the end", GS_FRAME_1,
       gs_val(FRAME_FBW, 10) | gs_val(FRAME_FBP, 500) | gs_val(FRAME_PSM, GS_PSMZ32)},
      {"depth writes off", GS_ZBUF_1, gs_val(ZBUF_ZBP, 140) | gs_val(ZBUF_PSM, GS_PSMZ16S & 0xF) | gs_val(ZBUF_ZMSK, 1)},
      {"depth test greater", GS_TEST_1, gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_GREATER)},
      {"depth test always", GS_TEST_1, gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_ALWAYS)},
      {"alpha test", GS_TEST_1, z_geq | gs_val(TEST_ATE, 1) | gs_val(TEST_ATST, GS_ATST_GREATER) | gs_val(TEST_AREF, 0x40)},
      {"blend factor", GS_ALPHA_1, gs_val(ALPHA_B, 1) | gs_val(ALPHA_D, 1) | gs_val(ALPHA_C, 2) | gs_val(ALPHA_FIX, 0x31)},
      {"FBA", GS_FBA_1, 1},
      {"fog colour", GS_FOGCOL, 0x3377CC},
      {"texture function", GS_TEX0_1, (tex0 & ~gs_val(TEX0_TFX, 3)) | gs_val(TEX0_TFX, GS_TFX_HIGHLIGHT)},
      {"texture alpha off", GS_TEX0_1, tex0 & ~gs_val(TEX0_TCC, 1)},
      {"texture size", GS_TEX0_1, (tex0 & ~gs_val(TEX0_TW, 15)) | gs_val(TEX0_TW, 5)},
      {"texture moved", GS_TEX0_1, (tex0 & ~gs_val(TEX0_TBP0, 0x3FFF)) | gs_val(TEX0_TBP0, TEX_BLOCK + 128)},
      {"clamped", GS_CLAMP_1, gs_val(CLAMP_WMS, GS_WM_CLAMP) | gs_val(CLAMP_WMT, GS_WM_CLAMP)},
      {"nearest", GS_TEX1_1, 0},
      {"scissor", GS_SCISSOR_1, gs_val(SCISSOR_SCAX0, 33) | gs_val(SCISSOR_SCAX1, 201) | gs_val(SCISSOR_SCAY0, 17) |
                                    gs_val(SCISSOR_SCAY1, 150)},
      {"offset", GS_XYOFFSET_1, gs_val(XYOFFSET_OFX, 16 * 9) | gs_val(XYOFFSET_OFY, 16 * 5)},
  };
  // A strip of small Gouraud triangles along a row of quads, then another
  // 64 rows below it (whose row pairs take the same entries of the stage's
  // kept addresses of row pairs).
  auto strip = [](Rng& r, u64 attrs) {
    float x0 = r.unit() * 40, y0 = r.unit() * 150, side = 3 + r.unit() * 10;
    for (float dy : {0.0f, 64.0f}) {
      GifPacket p;
      p.tag(24, true, GIF_FLG_PACKED, 3, GS_UV | GS_RGBAQ << 4 | GS_XYZF2 << 8, GS_PRIM_TRISTRIP | attrs, true);
      for (int k = 0; k < 24; k++) {
        float x = x0 + static_cast<float>(k / 2) * side, y = y0 + dy + static_cast<float>(k & 1) * side;
        p.uv(r.below(64 * 16), r.below(64 * 16));
        p.rgba(r.below(256), r.below(256), r.below(256), r.below(256));
        p.qword(fx(x) | static_cast<u64>(fx(y)) << 32,
                static_cast<u64>(r.below(1u << 16)) << 4 | static_cast<u64>(r.below(256)) << 36);
      }
      p.send();
    }
  };
  auto run = [&](const Case& c, u32 seed, bool fast, bool avx2) {
    State st = base;
    st.attrs |= gs_val(PRIM_FST, seed & 1) | gs_val(PRIM_ABE, (seed >> 1) & 1);
    draw_state_only(st, seed, fast, avx2);
    Rng r{seed * 53u + 11u};
    for (int i = 0; i < 2; i++) strip(r, st.attrs);
    gs_reg_write(c.reg, c.value);
    send_primitives(r, st.attrs);
    for (int i = 0; i < 2; i++) strip(r, st.attrs);
    host_gs_set_fast_path(true);
    host_gs_set_avx2(true);
    return gs_test_vram();
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    for (u32 round = 0; round < 4; round++) {
      SCOPED_TRACE(round);
      std::vector<u8> general = run(c, round, false, false);
      EXPECT_EQ(gs_test_first_difference(general, run(c, round, true, false)), general.size()) << "SSE2";
      EXPECT_EQ(gs_test_first_difference(general, run(c, round, true, true)), general.size()) << "AVX2";
    }
  }
}

} // namespace
