// Fill rate of the software GS on one core: full-screen textured,
// alpha-blended sprites (the system's 2D layers) and Gouraud triangles
// (the dancers), in megapixels per second, and the display step every
// frame ends with (field copy and clear), in milliseconds per frame.
#include "platform/gs/gs.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr u32 TEX_BLOCK = 9728;
constexpr u32 CLUT_BLOCK = 9472;

// The frame state the system draws with: 640 by 448 PSMCT32 at page 80, a
// PSMZ16S depth buffer at page 220 written and tested greater or equal,
// alpha test "greater than 0", (Cs - Cd) * As + Cd, offset (1728, 1824).
void frame_setup() {
  host_gs_reset();
  gs_reg_write(GS_FRAME_1, gs_val(FRAME_FBP, 80) | gs_val(FRAME_FBW, 10) | gs_val(FRAME_PSM, GS_PSMCT32));
  gs_reg_write(GS_ZBUF_1, gs_val(ZBUF_ZBP, 220) | gs_val(ZBUF_PSM, GS_PSMZ16S & 0xF));
  gs_reg_write(GS_XYOFFSET_1, gs_val(XYOFFSET_OFX, 1728 * 16) | gs_val(XYOFFSET_OFY, 1824 * 16));
  gs_reg_write(GS_SCISSOR_1, gs_val(SCISSOR_SCAX1, 639) | gs_val(SCISSOR_SCAY1, 447));
  gs_reg_write(GS_TEST_1, 0x5000D);
  gs_reg_write(GS_ALPHA_1, 0x44);
  gs_reg_write(GS_COLCLAMP, 1);
}

void texture_setup(u32 psm) {
  // 256 by 256 texels of a pattern with varied alpha.
  u32 tbw = 4;
  for (u32 y = 0; y < 256; y++)
    for (u32 x = 0; x < 256; x++) {
      u32 v = (x * 7 + y * 13) & 0xFF;
      u32 texel = psm == GS_PSMCT32 ? (v | (x << 8) | (y << 16) | ((v & 0x7F) + 1) << 24) : v & 0xF;
      host_gs_pixel_write(psm, TEX_BLOCK, tbw, x, y, texel);
    }
  for (u32 i = 0; i < 256; i++) host_gs_pixel_write(GS_PSMCT32, CLUT_BLOCK, 1, i & 15, i >> 4, i * 0x010203 | 0x40000000);
  u64 tex0 = gs_val(TEX0_TBP0, TEX_BLOCK) | gs_val(TEX0_TBW, tbw) | gs_val(TEX0_PSM, psm) | gs_val(TEX0_TW, 8) |
             gs_val(TEX0_TH, 8) | gs_val(TEX0_TCC, 1) | gs_val(TEX0_CBP, CLUT_BLOCK);
  if (psm == GS_PSMT4) {
    gs_reg_write(GS_TEX0_1, (tex0 & ~gs_val(TEX0_PSM, ~0ull)) | gs_val(TEX0_PSM, GS_PSMT8) | gs_val(TEX0_CLD, 1));
    tex0 |= gs_val(TEX0_CSA, 3);
  }
  gs_reg_write(GS_TEX0_1, tex0);
}

// One full-screen sprite: 640 by 448 pixels, 1:1 texels, repeating.
void sprite(u32 z) {
  gs_reg_write(GS_PRIM, GS_PRIM_SPRITE | gs_val(PRIM_TME, 1) | gs_val(PRIM_ABE, 1) | gs_val(PRIM_FST, 1));
  gs_reg_write(GS_RGBAQ, 0x80808080);
  gs_reg_write(GS_UV, 1 | 1 << 16);
  gs_reg_write(GS_XYZ2, (1728 * 16) | (1824 * 16) << 16 | static_cast<u64>(z) << 32);
  gs_reg_write(GS_UV, (640 * 16) | (448 * 16) << 16);
  gs_reg_write(GS_XYZ2, (2368 * 16) | (2272 * 16) << 16 | static_cast<u64>(z) << 32);
}

void BM_SpriteTexturedBlended(benchmark::State& state) {
  frame_setup();
  texture_setup(static_cast<u32>(state.range(0)));
  u32 z = 1;
  for (auto _ : state) {
    sprite(z++ & 0xFFFF);
    benchmark::ClobberMemory();
  }
  state.counters["Mpixel/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 640 * 448 / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpriteTexturedBlended)->Arg(GS_PSMCT32)->Arg(GS_PSMT4)->Unit(benchmark::kMillisecond);

void BM_GouraudTriangles(benchmark::State& state) {
  frame_setup();
  gs_reg_write(GS_TEST_1, 0x50000); // depth test greater or equal, no alpha test
  // The screen as a strip of 2 * n triangles with a different colour at
  // every vertex.
  int n = static_cast<int>(state.range(0));
  u32 z = 1;
  for (auto _ : state) {
    gs_reg_write(GS_PRIM, GS_PRIM_TRISTRIP | gs_val(PRIM_IIP, 1));
    for (int i = 0; i <= n; i++) {
      u32 x = 1728 * 16 + static_cast<u32>(i * 640 * 16 / n);
      for (u32 k = 0; k < 2; k++) {
        gs_reg_write(GS_RGBAQ, static_cast<u32>(i * 37 + k * 90) * 0x00010305u | 0x80000000u);
        gs_reg_write(GS_XYZ2, x | (1824 * 16 + k * 448 * 16) << 16 | static_cast<u64>(z) << 32);
      }
    }
    z = (z + 1) & 0xFFFF;
    benchmark::ClobberMemory();
  }
  state.counters["Mpixel/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 640 * 448 / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GouraudTriangles)->Arg(2)->Arg(64)->Unit(benchmark::kMillisecond);

// The display step of one frame as the renderer sends it: the field copy,
// a 640 by 224 sprite textured with the 640 by 448 drawing buffer (two rows
// per line, filtered or not) into the display buffer, then the clear of
// the drawing buffer's colour and depth with a full-screen flat sprite.
void BM_DisplayStep(benchmark::State& state) {
  frame_setup();
  for (u32 y = 0; y < 448; y++)
    for (u32 x = 0; x < 640; x++) host_gs_pixel_write(GS_PSMCT32, 80 * 32, 10, x, y, x * 0x01020305u ^ y * 0x0A0B0C0Du);
  const u64 frame_disp = gs_val(FRAME_FBP, 0) | gs_val(FRAME_FBW, 10) | gs_val(FRAME_PSM, GS_PSMCT32);
  const u64 frame_draw = gs_val(FRAME_FBP, 80) | gs_val(FRAME_FBW, 10) | gs_val(FRAME_PSM, GS_PSMCT32);
  const u64 z_always = gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_ALWAYS);
  bool filter = state.range(0) != 0;
  u32 field = 0;
  for (auto _ : state) {
    u32 s = field++ & 1;
    gs_reg_write(GS_FRAME_1, frame_disp);
    gs_reg_write(GS_TEXFLUSH, 0);
    gs_reg_write(GS_TEX0_1, gs_val(TEX0_TBP0, 80 * 32) | gs_val(TEX0_TBW, 10) | gs_val(TEX0_PSM, GS_PSMCT32) |
                                gs_val(TEX0_TW, 10) | gs_val(TEX0_TH, 9) | gs_val(TEX0_TCC, 1));
    gs_reg_write(GS_TEX1_1, gs_val(TEX1_MMAG, filter) | gs_val(TEX1_MMIN, filter));
    gs_reg_write(GS_CLAMP_1, gs_val(CLAMP_WMS, GS_WM_CLAMP) | gs_val(CLAMP_WMT, GS_WM_CLAMP));
    gs_reg_write(GS_TEST_1, z_always);
    gs_reg_write(GS_RGBAQ, 0x80808080);
    gs_reg_write(GS_PRIM, GS_PRIM_SPRITE | gs_val(PRIM_TME, 1) | gs_val(PRIM_FST, 1));
    gs_reg_write(GS_UV, (s * 16) << 16);
    gs_reg_write(GS_XYZ2, (1728 * 16) | (1824 * 16) << 16);
    gs_reg_write(GS_UV, (640 * 16) | ((s + 448) * 16) << 16);
    gs_reg_write(GS_XYZ2, (2368 * 16) | (2048 * 16) << 16);
    gs_reg_write(GS_FRAME_1, frame_draw);
    gs_reg_write(GS_TEST_1, z_always);
    gs_reg_write(GS_RGBAQ, 0x80102030);
    gs_reg_write(GS_PRIM, GS_PRIM_SPRITE);
    gs_reg_write(GS_XYZ2, (1728 * 16) | (1824 * 16) << 16);
    gs_reg_write(GS_XYZ2, (2368 * 16) | (2272 * 16) << 16);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DisplayStep)->ArgName("filter")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
