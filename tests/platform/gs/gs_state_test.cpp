// The drawing state, the pages a primitive touched and the texel cache
// are kept from one primitive to the next. A run of small textured
// triangles with every kind of change between its batches (uploads into
// the texture, also halves of one transfer with no register written
// between, a new palette, another frame, fills and drawing into the pages
// read, another texture) must leave local memory as the same run does
// with every cache and note dropped before each triangle, and as the
// general stage does, in SSE2 and in AVX2.
#include "platform/gs/gs.h"
#include "tests/platform/gs/gs_packet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr u32 TEX_BLOCK = 9728;     // a 64 by 64 texture, 128 texels a row (page 304)
constexpr u32 CLUT_BLOCK = 9472;
constexpr u32 FRAME2_BLOCK = 9856;  // a second frame, 128 by 64, in the pages after the texture's
constexpr u32 TEX2_BLOCK = 10112;   // another texture
constexpr u32 ZBP_PAGE = 140;

using Rng = GsTestRng;

std::vector<u8> noise(Rng& r, size_t n) {
  std::vector<u8> b(n);
  for (u8& v : b) v = static_cast<u8>(r.next());
  return b;
}

u64 tex0(u32 psm, u32 bp, u32 cld, u32 size_log = 6, u32 tbw = 2) {
  return gs_val(TEX0_TBP0, bp) | gs_val(TEX0_TBW, tbw) | gs_val(TEX0_PSM, psm) | gs_val(TEX0_TW, size_log) |
         gs_val(TEX0_TH, size_log) | gs_val(TEX0_TCC, 1) | gs_val(TEX0_CBP, CLUT_BLOCK) | gs_val(TEX0_CLD, cld);
}

// Whether every cache and note is dropped before each triangle.
bool g_drop;

// Textured Gouraud triangles of a few pixels a side, as the dancers draw,
// through register writes (so that they may come in the middle of a
// transfer), over [x, x + 40) by [y, y + 40): across page edges; texel
// coordinates below `texels`.
void triangles(Rng& r, u64 attrs, float x, float y, u32 texels = 64) {
  gs_reg_write(GS_PRIM, GS_PRIM_TRI | gs_val(PRIM_IIP, 1) | gs_val(PRIM_TME, 1) | gs_val(PRIM_FST, 1) | attrs);
  for (int t = 0; t < 24; t++) {
    if (g_drop) host_gs_vram();
    float cx = x + r.unit() * 40, cy = y + r.unit() * 40;
    for (int k = 0; k < 3; k++) {
      gs_reg_write(GS_UV, r.below(texels * 16) | static_cast<u64>(r.below(texels * 16)) << 16);
      gs_reg_write(GS_RGBAQ, r.next() | 0x80000000u);
      u64 z = 1000000 + r.below(1000000);
      gs_reg_write(GS_XYZ2, fx(cx + (r.unit() - 0.5f) * 12) | fx(cy + (r.unit() - 0.5f) * 12) << 16 | z << 32);
    }
  }
}

// A strip of textured Gouraud triangles 8 pixels a side across the frame's
// width from row y: a row of triangles through every page column.
void strip(Rng& r, u64 attrs, float y) {
  gs_reg_write(GS_PRIM, GS_PRIM_TRISTRIP | gs_val(PRIM_IIP, 1) | gs_val(PRIM_TME, 1) | gs_val(PRIM_FST, 1) | attrs);
  for (int c = 0; c <= 80; c++)
    for (int k = 0; k < 2; k++) {
      if (g_drop) host_gs_vram();
      gs_reg_write(GS_UV, r.below(64 * 16) | static_cast<u64>(r.below(64 * 16)) << 16);
      gs_reg_write(GS_RGBAQ, r.next() | 0x80000000u);
      u64 z = 1000000 + r.below(1000000);
      gs_reg_write(GS_XYZ2, fx(static_cast<float>(c * 8)) | fx(y + static_cast<float>(k * 8)) << 16 | z << 32);
    }
}

// The transfer registers and IMAGE tag of an upload of `bytes`; its data
// follows through gs_gif_write.
void upload_start(u32 psm, u32 bp, u32 bw, u32 w, u32 h, u32 qwc) {
  gs_reg_write(GS_BITBLTBUF, gs_val(BITBLTBUF_DBP, bp) | gs_val(BITBLTBUF_DBW, bw) | gs_val(BITBLTBUF_DPSM, psm));
  gs_reg_write(GS_TRXPOS, 0);
  gs_reg_write(GS_TRXREG, gs_val(TRXREG_RRW, w) | gs_val(TRXREG_RRH, h));
  gs_reg_write(GS_TRXDIR, 0);
  GifPacket p;
  p.tag(qwc, true, GIF_FLG_IMAGE, 0, 0);
  p.send();
}

void setup(Rng& r) {
  u8* vram = host_gs_vram();
  for (u32 i = 0; i < 4u * 1024 * 1024; i++) vram[i] = static_cast<u8>(r.next());
  // A cleared depth buffer: the depth test passes the first triangles.
  std::memset(vram + ZBP_PAGE * 8192, 0, 70 * 8192);
  gs_reg_write(GS_FRAME_1, gs_val(FRAME_FBW, 10) | gs_val(FRAME_PSM, GS_PSMCT32));
  gs_reg_write(GS_ZBUF_1, gs_val(ZBUF_ZBP, ZBP_PAGE) | gs_val(ZBUF_PSM, GS_PSMZ32 & 0xF));
  gs_reg_write(GS_XYOFFSET_1, 0);
  gs_reg_write(GS_SCISSOR_1, gs_val(SCISSOR_SCAX1, 639) | gs_val(SCISSOR_SCAY1, 447));
  gs_reg_write(GS_TEST_1, gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_GEQUAL));
  gs_reg_write(GS_TEX1_1, gs_val(TEX1_MMAG, 1) | gs_val(TEX1_MMIN, 1));
  gs_reg_write(GS_TEXA, gs_val(TEXA_TA0, 0x40) | gs_val(TEXA_TA1, 0x80));
  // Context 2: flat fills of frame 1 and drawing into the texture's pages.
  gs_reg_write(GS_ZBUF_2, gs_val(ZBUF_ZMSK, 1));
  gs_reg_write(GS_TEST_2, gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_ALWAYS));
  gs_reg_write(GS_XYOFFSET_2, 0);
  gs_reg_write(GS_SCISSOR_2, gs_val(SCISSOR_SCAX1, 639) | gs_val(SCISSOR_SCAY1, 447));
  gs_test_upload(GS_PSMCT32, CLUT_BLOCK, 1, 0, 0, 16, 16, noise(r, 16 * 16 * 4));
  gs_test_upload(GS_PSMT4, TEX_BLOCK, 2, 0, 0, 64, 64, noise(r, 64 * 64 / 2));
  gs_reg_write(GS_TEX0_1, tex0(GS_PSMT4, TEX_BLOCK, 1));
}

constexpr u64 CTXT2 = gs_val(PRIM_CTXT, 1);

// A 32-bit frame at page `fbp`, `fbw` 64 pixels wide, for context 1 or 2.
void frame(u32 reg, u32 fbp, u32 fbw) {
  gs_reg_write(reg, gs_val(FRAME_FBP, fbp) | gs_val(FRAME_FBW, fbw) | gs_val(FRAME_PSM, GS_PSMCT32));
}
void frame2(u32 fbp, u32 fbw) { frame(GS_FRAME_2, fbp, fbw); }
// Context 1's frame: the second one, or the first.
void frame1_second() { frame(GS_FRAME_1, FRAME2_BLOCK / 32, 2); }
void frame1_first() { frame(GS_FRAME_1, 0, 10); }

// One step of the run.
typedef void (*Step)(Rng& r);
struct Case {
  const char* name;
  Step step;
};
const Case k_steps[] = {
    {"set-up", setup},
    {"triangles", [](Rng& r) { triangles(r, 0, 40, 10); }},
    {"half of an upload into the texture, triangles, the other half",
     [](Rng& r) {
       std::vector<u8> data = noise(r, 32 * 32 / 2);
       upload_start(GS_PSMT4, TEX_BLOCK, 2, 32, 32, 32);
       gs_gif_write(data.data(), 16);
       triangles(r, 0, 40, 10);
       gs_gif_write(data.data() + 256, 16);
     }},
    {"triangles after the upload", [](Rng& r) { triangles(r, 0, 40, 10); }},
    {"a fill over the triangles, triangles, the same fill",
     [](Rng& r) {
       frame2(0, 10);
       u32 c = r.next() & 0xFFFFFF;
       gs_test_sprite(CTXT2, 0, 0, 128, 64, c);
       triangles(r, 0, 40, 10);
       gs_test_sprite(CTXT2, 0, 0, 128, 64, c);
       triangles(r, 0, 40, 10);
     }},
    {"strips across a row of pages, a fill in one of their pages, strips again",
     [](Rng& r) {
       strip(r, 0, 20);
       strip(r, 0, 28);
       frame2(0, 10);
       gs_test_sprite(CTXT2, 256, 16, 320, 48, r.next() & 0xFFFFFF);
       strip(r, 0, 20);
       strip(r, 0, 36);
     }},
    {"a new palette",
     [](Rng& r) {
       gs_test_upload(GS_PSMCT32, CLUT_BLOCK, 1, 0, 0, 16, 16, noise(r, 16 * 16 * 4));
       gs_reg_write(GS_TEX0_1, tex0(GS_PSMT4, TEX_BLOCK, 1));
       triangles(r, 0, 40, 10);
     }},
    {"another frame and back",
     [](Rng& r) {
       frame1_second();
       triangles(r, 0, 10, 10);
       frame1_first();
       triangles(r, 0, 40, 10);
     }},
    {"drawing into the texture's pages, into the frame after them, and again",
     [](Rng& r) {
       frame2(TEX_BLOCK / 32, 2);
       gs_reg_write(GS_TEX0_2, tex0(GS_PSMT4, TEX2_BLOCK, 0));
       frame1_second();
       for (int i = 0; i < 2; i++) {
         triangles(r, CTXT2, 0, 0);
         triangles(r, 0, 10, 10);
       }
       frame1_first();
       triangles(r, 0, 40, 10);
     }},
    {"another texture and back",
     [](Rng& r) {
       gs_test_upload(GS_PSMCT32, TEX2_BLOCK, 2, 0, 0, 64, 64, noise(r, 64 * 64 * 4));
       gs_reg_write(GS_TEX0_1, tex0(GS_PSMCT32, TEX2_BLOCK, 0));
       triangles(r, 0, 40, 10);
       gs_reg_write(GS_TEX0_1, tex0(GS_PSMT4, TEX_BLOCK, 0));
       triangles(r, 0, 40, 10);
     }},
    {"uploads into one page of a texture of four, then another",
     [](Rng& r) {
       // 256 by 256 texels, 4-bit: two pages across, two down.
       gs_test_upload(GS_PSMT4, TEX_BLOCK, 4, 0, 0, 256, 256, noise(r, 256 * 256 / 2));
       gs_reg_write(GS_TEX0_1, tex0(GS_PSMT4, TEX_BLOCK, 0, 8, 4));
       triangles(r, 0, 40, 10, 256);
       gs_test_upload(GS_PSMT4, TEX_BLOCK, 4, 16, 8, 64, 32, noise(r, 64 * 32 / 2));
       triangles(r, 0, 40, 10, 256);
       gs_test_upload(GS_PSMT4, TEX_BLOCK, 4, 130, 140, 100, 20, noise(r, 100 * 20 / 2));
       triangles(r, 0, 40, 10, 256);
       gs_reg_write(GS_TEX0_1, tex0(GS_PSMT4, TEX_BLOCK, 0));
     }},
    {"drawing into one page of a texture of four, in turn with triangles that read it",
     [](Rng& r) {
       gs_test_upload(GS_PSMT4, TEX_BLOCK, 4, 0, 0, 256, 256, noise(r, 256 * 256 / 2));
       gs_reg_write(GS_TEX0_1, tex0(GS_PSMT4, TEX_BLOCK, 0, 8, 4));
       frame1_second();
       // Context 2 draws into the texture's last page only.
       frame2(TEX_BLOCK / 32, 2);
       gs_reg_write(GS_SCISSOR_2, gs_val(SCISSOR_SCAX0, 64) | gs_val(SCISSOR_SCAX1, 127) | gs_val(SCISSOR_SCAY0, 32) |
                                      gs_val(SCISSOR_SCAY1, 63));
       for (int i = 0; i < 3; i++) {
         triangles(r, 0, 10, 10, 256);
         triangles(r, CTXT2, 60, 28);
       }
       triangles(r, 0, 10, 10, 256);
       gs_reg_write(GS_SCISSOR_2, gs_val(SCISSOR_SCAX1, 639) | gs_val(SCISSOR_SCAY1, 447));
       frame1_first();
       gs_reg_write(GS_TEX0_1, tex0(GS_PSMT4, TEX_BLOCK, 0));
     }},
    {"an upload over the texture in one piece", [](Rng& r) {
       gs_test_upload(GS_PSMT4, TEX_BLOCK, 2, 0, 0, 64, 64, noise(r, 64 * 64 / 2));
       triangles(r, 0, 40, 10);
     }},
};

u64 hash(const std::vector<u8>& m) {
  u64 h = 1469598103934665603ull;
  for (u8 b : m) h = (h ^ b) * 1099511628211ull;
  return h;
}

// Local memory's hash after each step; `drop`: every cache and note
// dropped before each step and each triangle.
std::vector<u64> run(u32 seed, bool fast, bool drop, bool avx2 = true) {
  host_gs_reset();
  host_gs_set_fast_path(fast);
  host_gs_set_avx2(avx2);
  g_drop = drop;
  Rng r{seed};
  std::vector<u64> out;
  for (const Case& c : k_steps) {
    if (drop) host_gs_vram();
    c.step(r);
    out.push_back(hash(gs_test_vram()));
  }
  host_gs_set_fast_path(true);
  host_gs_set_avx2(true);
  return out;
}

TEST(GsState, KeptStateAndCachesMatchDroppedOnesAndGeneralStage) {
  for (u32 seed = 1; seed <= 2; seed++) {
    SCOPED_TRACE(seed);
    std::vector<u64> kept = run(seed, true, false), dropped = run(seed, true, true), general = run(seed, false, true);
    std::vector<u64> kept_sse2 = run(seed, true, false, false);
    for (size_t i = 0; i < std::size(k_steps); i++) {
      SCOPED_TRACE(k_steps[i].name);
      EXPECT_EQ(kept[i], dropped[i]);
      EXPECT_EQ(kept[i], general[i]);
      EXPECT_EQ(kept_sse2[i], general[i]) << "SSE2";
      if (i > 0) {
        EXPECT_NE(kept[i], kept[i - 1]) << "the step draws";
      }
    }
  }
}

} // namespace
