// Speed of the software GS on one core (unless a benchmark says threads):
// fill rates of sprites (the system's 2D layers) and triangles (the
// dancers) per primitive kind and state in megapixels per second, uploads
// in megatexels per second per format, the display step every frame ends
// with (field copy and clear) in milliseconds, flat rectangles as the
// renderer sends them, and the boot frame (the system font sheets sent
// again, then the display step) replayed.
// Each fill benchmark runs with the wide stages in AVX2 (where the
// processor has it) and in SSE2 (its argument sse2:1, labelled sse2).
#include "platform/gs/gs.h"

#include <benchmark/benchmark.h>

#include <cstring> // memcpy, memset
#include <vector>  // packets, upload data, pictures

namespace {

constexpr u32 TEX_BLOCK = 9728;
constexpr u32 CLUT_BLOCK = 9472;

// Every benchmark starts from the power-on state on the stages chosen at
// start-up: a benchmark run before it may have asked for SSE2.
void power_on() {
  host_gs_reset();
  host_gs_set_avx2(true);
}

// The frame state the system draws with: 640 by 448 PSMCT32 at page 80, a
// PSMZ16S depth buffer at page 220 written and tested greater or equal,
// alpha test "greater than 0", (Cs - Cd) * As + Cd, offset (1728, 1824).
void frame_setup() {
  power_on();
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

// The benchmark's argument `arg` (sse2) at 1 keeps the wide stages in SSE2.
void simd(benchmark::State& state, int arg) {
  bool avx2 = host_gs_set_avx2(state.range(arg) == 0);
  state.SetLabel(avx2 ? "avx2" : "sse2");
}

void BM_SpriteTexturedBlended(benchmark::State& state) {
  frame_setup();
  simd(state, 1);
  texture_setup(static_cast<u32>(state.range(0)));
  if (state.range(2) != 0) gs_reg_write(GS_TEX1_1, gs_val(TEX1_MMAG, 1) | gs_val(TEX1_MMIN, 1));
  u32 z = 1;
  for (auto _ : state) {
    sprite(z++ & 0xFFFF);
    benchmark::ClobberMemory();
  }
  state.counters["Mpixel/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 640 * 448 / 1e6, benchmark::Counter::kIsRate);
}
// The third argument 1 filters the texels (a scaled layer).
BENCHMARK(BM_SpriteTexturedBlended)
    ->ArgNames({"psm", "sse2", "filter"})
    ->ArgsProduct({{GS_PSMCT32, GS_PSMT4}, {0, 1}, {0}})
    ->Args({GS_PSMCT32, 0, 1})
    ->Unit(benchmark::kMillisecond);

void BM_GouraudTriangles(benchmark::State& state) {
  frame_setup();
  simd(state, 1);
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
BENCHMARK(BM_GouraudTriangles)
    ->ArgNames({"tris", "sse2"})
    ->ArgsProduct({{2, 64}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A mesh of textured triangles of dancer size: a grid of quads split into
// two triangles each, quad side `side` pixels (triangles of side^2 / 2
// pixels), depth tested greater or equal and written, with perspective
// (STQ) or affine (UV) coordinates, a 32-bit or 4-bit texture, filtered.
// The grid covers w by h pixels from the frame's corner, at depths from z
// (greater with x); pixels drawn returned. Without `tme` the same mesh is
// Gouraud-shaded alone (the triangles' cost apart from their texels).
s64 depth_triangles(s32 side, bool stq, s32 w, s32 h, u32 z, bool tme = true) {
  s32 cols = w / side, rows = h / side;
  for (s32 r = 0; r < rows; r++) {
    gs_reg_write(GS_PRIM, GS_PRIM_TRISTRIP | gs_val(PRIM_TME, tme) | gs_val(PRIM_FST, !stq) | gs_val(PRIM_IIP, 1));
    for (s32 c = 0; c <= cols; c++)
      for (s32 k = 0; k < 2; k++) {
        s32 x = c * side, y = (r + k) * side;
        float q = 1.0f + 0.002f * static_cast<float>(x + y);
        float s = static_cast<float>(x % 256) / 256.0f * q, t = static_cast<float>(y % 256) / 256.0f * q;
        u32 bs, bt, bq;
        std::memcpy(&bs, &s, 4), std::memcpy(&bt, &t, 4), std::memcpy(&bq, &q, 4);
        gs_reg_write(GS_ST, bs | static_cast<u64>(bt) << 32);
        gs_reg_write(GS_UV, static_cast<u32>(x % 256) * 16 | static_cast<u32>(y % 256) * 16 << 16);
        gs_reg_write(GS_RGBAQ, (0x80808080u ^ static_cast<u32>(c * 8 + k * 16)) | static_cast<u64>(bq) << 32);
        gs_reg_write(GS_XYZ2, static_cast<u32>(1728 + x) * 16 | static_cast<u32>(1824 + y) * 16 << 16 |
                                  static_cast<u64>(z + static_cast<u32>(x)) << 32);
      }
  }
  return static_cast<s64>(cols) * side * rows * side;
}
// The state of depth_triangles: texture psm (32-bit or 4-bit), filtered,
// depth tested greater or equal.
void depth_triangles_setup(benchmark::State& state, u32 psm, int simd_arg) {
  frame_setup();
  texture_setup(psm == GS_PSMT4 ? GS_PSMT4 : GS_PSMCT32);
  simd(state, simd_arg);
  gs_reg_write(GS_TEST_1, 0x50000);
  gs_reg_write(GS_TEX1_1, gs_val(TEX1_MMAG, 1) | gs_val(TEX1_MMIN, 1));
}

// The mesh `times` over its w by h corner an iteration, each time at depths
// one greater (so that every pixel passes): its fill rate.
void depth_triangles_run(benchmark::State& state, s32 side, bool stq, s32 w, s32 h, u32 times, bool tme = true) {
  u32 z = 1;
  s64 pixels = 0;
  for (auto _ : state) {
    pixels = 0;
    for (u32 i = 0; i < times; i++) pixels += depth_triangles(side, stq, w, h, z + i, tme);
    z = (z + times) & 0x7FFF;
    benchmark::ClobberMemory();
  }
  state.counters["Mpixel/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(pixels) / 1e6, benchmark::Counter::kIsRate);
}

// The mesh over the whole frame.
void BM_TexturedDepthTriangles(benchmark::State& state) {
  depth_triangles_setup(state, static_cast<u32>(state.range(1)), 3);
  depth_triangles_run(state, static_cast<s32>(state.range(0)), state.range(2) != 0, 640, 448, 1);
}
BENCHMARK(BM_TexturedDepthTriangles)
    ->ArgNames({"side", "psm", "stq", "sse2"})
    ->ArgsProduct({{8, 20}, {GS_PSMCT32, GS_PSMT4}, {0, 1}, {0}})
    ->Args({20, GS_PSMCT32, 1, 1})
    ->Unit(benchmark::kMillisecond);

// The same mesh a frame's worth of times over its 160 by 112 corner, whose
// frame and depth words (70 KB and 35 KB) stay in a core's second-level
// cache: the fill rate without the time the frame's lines take to come
// from memory and go back, beside BM_TexturedDepthTriangles' with it.
void BM_TexturedDepthTrianglesCached(benchmark::State& state) {
  depth_triangles_setup(state, GS_PSMCT32, 2);
  depth_triangles_run(state, static_cast<s32>(state.range(0)), state.range(1) != 0, 160, 112, 16);
}
BENCHMARK(BM_TexturedDepthTrianglesCached)
    ->ArgNames({"side", "stq", "sse2"})
    ->ArgsProduct({{8, 20}, {0, 1}, {0}})
    ->Unit(benchmark::kMillisecond);

// The same mesh over the whole frame untextured: what a triangle of the
// mesh costs before its texels (set-up, edges, rows, colours, depth).
void BM_GouraudDepthTriangles(benchmark::State& state) {
  depth_triangles_setup(state, GS_PSMCT32, 1);
  depth_triangles_run(state, static_cast<s32>(state.range(0)), false, 640, 448, 1, false);
}
BENCHMARK(BM_GouraudDepthTriangles)
    ->ArgNames({"side", "sse2"})
    ->ArgsProduct({{8, 20}, {0}})
    ->Unit(benchmark::kMillisecond);

// Flat triangles: the screen as a strip, as BM_GouraudTriangles, one colour.
void BM_FlatTriangles(benchmark::State& state) {
  frame_setup();
  simd(state, 1);
  gs_reg_write(GS_TEST_1, 0x50000);
  int n = static_cast<int>(state.range(0));
  u32 z = 1;
  for (auto _ : state) {
    gs_reg_write(GS_PRIM, GS_PRIM_TRISTRIP | gs_val(PRIM_ABE, 1));
    gs_reg_write(GS_RGBAQ, 0x40306090u);
    for (int i = 0; i <= n; i++) {
      u32 x = 1728 * 16 + static_cast<u32>(i * 640 * 16 / n);
      for (u32 k = 0; k < 2; k++) gs_reg_write(GS_XYZ2, x | (1824 * 16 + k * 448 * 16) << 16 | static_cast<u64>(z) << 32);
    }
    z = (z + 1) & 0xFFFF;
    benchmark::ClobberMemory();
  }
  state.counters["Mpixel/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 640 * 448 / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FlatTriangles)->ArgNames({"tris", "sse2"})->ArgsProduct({{2, 64}, {0, 1}})->Unit(benchmark::kMillisecond);

// Flat rectangles as the renderer sends them (the spectrum's bars): 1,600
// rectangles of 4 by 12 pixels a frame, each its colour and a four-corner
// triangle fan, blended, through the GIF; with the argument 1 the same
// corners as a list of two triangles (drawn as triangles). Rectangles per
// second in the counter.
void BM_FlatRects(benchmark::State& state) {
  frame_setup();
  gs_reg_write(GS_TEST_1, 0);
  bool tris = state.range(0) != 0;
  std::vector<u64> q;
  auto qword = [&q](u64 lo, u64 hi) { q.push_back(lo), q.push_back(hi); };
  for (u32 i = 0; i < 1600; i++) {
    u32 x = 1728 * 16 + (i % 80) * 8 * 16, y = 1824 * 16 + (i / 80) * 16 * 16, w = 4 * 16, h = 12 * 16;
    qword(gs_val(GIFTAG_NLOOP, 1) | gs_val(GIFTAG_EOP, 1), GS_RGBAQ);
    qword(i & 0xFF, 0x80ull << 32 | 0x40);
    u32 prim = (tris ? GS_PRIM_TRI : GS_PRIM_TRIFAN) | gs_val(PRIM_ABE, 1);
    qword(gs_val(GIFTAG_NLOOP, tris ? 6 : 4) | gs_val(GIFTAG_EOP, 1) | gs_val(GIFTAG_PRE, 1) | gs_val(GIFTAG_PRIM, prim) |
              gs_val(GIFTAG_NREG, 1),
          GS_XYZ2);
    const u32 fan[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < (tris ? 6 : 4); k++) {
      const u32* c = fan[tris ? order[k] : k];
      qword(c[0] | static_cast<u64>(c[1]) << 32, 1);
    }
  }
  for (auto _ : state) {
    gs_gif_write(reinterpret_cast<const u8*>(q.data()), static_cast<u32>(q.size() / 2));
    benchmark::ClobberMemory();
  }
  state.counters["rects/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1600, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FlatRects)->ArgName("triangles")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Host-to-local uploads of a 256 by 128 rectangle through the GIF's IMAGE
// mode, per destination format; with the second argument 1 one texel at a
// time (the reference path).
void BM_Upload(benchmark::State& state) {
  power_on();
  u32 psm = static_cast<u32>(state.range(0));
  bool slow = state.range(1) != 0;
  u32 bits = psm == GS_PSMCT32 ? 32 : psm == GS_PSMCT24 ? 24 : psm == GS_PSMCT16 ? 16
             : (psm == GS_PSMT8 || psm == GS_PSMT8H) ? 8 : 4;
  const u32 w = 256, h = 128;
  std::vector<u8> data(16 + w * h * bits / 8);
  for (size_t i = 0; i < data.size(); i++) data[i] = static_cast<u8>(i * 131 + (i >> 7));
  u64 tag = gs_val(GIFTAG_NLOOP, (data.size() - 16) / 16) | gs_val(GIFTAG_EOP, 1) | gs_val(GIFTAG_FLG, GIF_FLG_IMAGE);
  std::memcpy(data.data(), &tag, 8);
  std::memset(data.data() + 8, 0, 8);
  host_gs_set_fast_path(!slow);
  for (auto _ : state) {
    gs_reg_write(GS_BITBLTBUF, gs_val(BITBLTBUF_DBP, 4096) | gs_val(BITBLTBUF_DBW, 4) | gs_val(BITBLTBUF_DPSM, psm));
    gs_reg_write(GS_TRXPOS, 0);
    gs_reg_write(GS_TRXREG, gs_val(TRXREG_RRW, w) | gs_val(TRXREG_RRH, h));
    gs_reg_write(GS_TRXDIR, 0);
    gs_gif_write(data.data(), static_cast<u32>(data.size() / 16));
    benchmark::ClobberMemory();
  }
  host_gs_set_fast_path(true);
  state.counters["Mtexel/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * w * h / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Upload)
    ->ArgNames({"psm", "per_texel"})
    ->ArgsProduct({{GS_PSMCT32, GS_PSMCT24, GS_PSMCT16, GS_PSMT8, GS_PSMT4, GS_PSMT8H, GS_PSMT4HL, GS_PSMT4HH}, {0}})
    ->Args({GS_PSMT4, 1})
    ->Args({GS_PSMCT32, 1});

// The display step of one frame as the renderer sends it: the field copy,
// a 640 by 224 sprite textured with the 640 by 448 drawing buffer (two rows
// per line, filtered or not) into the display buffer, then the clear of
// the drawing buffer's colour and depth with a full-screen flat sprite.
// The clear leaves out the pages nothing drew on since the last one; with
// `drawn` a point is drawn into every page of the frame first, so the
// whole clear is written.
void display_step(bool filter, u32 field);

void draw_on_every_page() {
  gs_reg_write(GS_PRIM, GS_PRIM_POINT);
  gs_reg_write(GS_RGBAQ, 0x80FFFFFF);
  for (u32 y = 0; y < 448; y += 32)
    for (u32 x = 0; x < 640; x += 64) gs_reg_write(GS_XYZ2, (1728 + x) * 16 | ((1824 + y) * 16) << 16);
}

void BM_DisplayStep(benchmark::State& state) {
  frame_setup();
  host_gs_set_threads(static_cast<int>(state.range(1)));
  for (u32 y = 0; y < 448; y++)
    for (u32 x = 0; x < 640; x++) host_gs_pixel_write(GS_PSMCT32, 80 * 32, 10, x, y, x * 0x01020305u ^ y * 0x0A0B0C0Du);
  bool filter = state.range(0) != 0;
  u32 field = 0;
  bool drawn = state.range(2) != 0;
  for (auto _ : state) {
    if (drawn) draw_on_every_page();
    display_step(filter, field++ & 1);
    benchmark::ClobberMemory();
  }
  host_gs_set_threads(1);
}

void display_step(bool filter, u32 s) {
  const u64 frame_disp = gs_val(FRAME_FBP, 0) | gs_val(FRAME_FBW, 10) | gs_val(FRAME_PSM, GS_PSMCT32);
  const u64 frame_draw = gs_val(FRAME_FBP, 80) | gs_val(FRAME_FBW, 10) | gs_val(FRAME_PSM, GS_PSMCT32);
  const u64 z_always = gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_ALWAYS);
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
}
BENCHMARK(BM_DisplayStep)
    ->ArgNames({"filter", "threads", "drawn"})
    ->ArgsProduct({{0, 1}, {1}, {0, 1}})
    ->Args({1, 4, 1})
    ->Unit(benchmark::kMillisecond);

// The boot frame replayed: the four 4-bit system font sheets sent
// again (about 138,000 texels, as every frame does), then the filtered
// display step. Frames per second in the counter.
void BM_BootFrame(benchmark::State& state) {
  frame_setup();
  const u32 w = 256, h = 135;
  std::vector<u8> data(16 + w * h / 2);
  for (size_t i = 0; i < data.size(); i++) data[i] = static_cast<u8>(i * 37 + (i >> 9));
  u64 tag = gs_val(GIFTAG_NLOOP, (data.size() - 16) / 16) | gs_val(GIFTAG_EOP, 1) | gs_val(GIFTAG_FLG, GIF_FLG_IMAGE);
  std::memcpy(data.data(), &tag, 8);
  std::memset(data.data() + 8, 0, 8);
  u32 field = 0;
  for (auto _ : state) {
    for (u32 sheet = 0; sheet < 4; sheet++) {
      gs_reg_write(GS_BITBLTBUF, gs_val(BITBLTBUF_DBP, 12288 + sheet * 256) | gs_val(BITBLTBUF_DBW, 4) |
                                     gs_val(BITBLTBUF_DPSM, GS_PSMT4));
      gs_reg_write(GS_TRXPOS, 0);
      gs_reg_write(GS_TRXREG, gs_val(TRXREG_RRW, w) | gs_val(TRXREG_RRH, h));
      gs_reg_write(GS_TRXDIR, 0);
      gs_gif_write(data.data(), static_cast<u32>(data.size() / 16));
    }
    display_step(true, field++ & 1);
    benchmark::ClobberMemory();
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BootFrame)->Unit(benchmark::kMillisecond);

// The host's picture read out of the display buffer through the read
// circuits: one field of lines (as a window shows each field) or the whole
// 448-line picture (as a kept picture is read), circuit 1 alone or merged
// over circuit 2 with a fixed alpha; `plain` reads each pixel the plain way
// (the fast path off).
void BM_Scanout(benchmark::State& state) {
  power_on();
  for (u32 y = 0; y < 448; y++)
    for (u32 x = 0; x < 640; x++) host_gs_pixel_write(GS_PSMCT32, 0, 10, x, y, x * 0x01020305u ^ y * 0x0A0B0C0Du);
  bool merged = state.range(1) != 0;
  auto display = gs_val(DISPLAY_DX, 636) | gs_val(DISPLAY_DY, 50) | gs_val(DISPLAY_MAGH, 3) |
                 gs_val(DISPLAY_DW, 2559) | gs_val(DISPLAY_DH, 447);
  gs_priv_write(GS_SMODE2, gs_val(SMODE2_INT, 1) | gs_val(SMODE2_FFMD, 1));
  gs_priv_write(GS_PMODE, gs_val(PMODE_EN1, 1) | gs_val(PMODE_EN2, merged) | gs_val(PMODE_MMOD, 1) |
                              gs_val(PMODE_ALP, merged ? 96 : 255));
  gs_priv_write(GS_DISPFB1, gs_val(DISPFB_FBW, 10));
  gs_priv_write(GS_DISPFB2, gs_val(DISPFB_FBW, 10) | gs_val(DISPFB_DBY, 224));
  gs_priv_write(GS_DISPLAY1, display);
  gs_priv_write(GS_DISPLAY2, display);
  std::vector<u8> picture(GS_PICTURE_W * GS_PICTURE_H * 4);
  int field = 0;
  host_gs_set_fast_path(state.range(2) == 0);
  for (auto _ : state) {
    if (state.range(0)) host_gs_display_read(picture.data());
    else host_gs_scanout(field ^= 1);
    benchmark::ClobberMemory();
  }
  host_gs_set_fast_path(true);
}
BENCHMARK(BM_Scanout)
    ->ArgNames({"whole", "merged", "plain"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The display step of a frame drawn on in one band of pages only (a
// picture on black, as the opening's screens are): a point into each page
// of one page row, then the filtered display step. The field copy's rows
// whose texels hold one word are fills that leave out the display pages
// already holding it.
void BM_DisplayStepBand(benchmark::State& state) {
  frame_setup();
  u32 field = 0;
  for (auto _ : state) {
    gs_reg_write(GS_PRIM, GS_PRIM_POINT);
    gs_reg_write(GS_RGBAQ, 0x80FFFFFF);
    for (u32 x = 0; x < 640; x += 64) gs_reg_write(GS_XYZ2, (1728 + x) * 16 | ((1824 + 200) * 16) << 16);
    display_step(true, field++ & 1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DisplayStepBand)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
