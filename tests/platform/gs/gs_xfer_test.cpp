// Host-to-local transfers written block by block and row by row must leave
// local memory byte for byte as the pixel-at-a-time path does: every
// format, rectangles that cut blocks, offsets, buffer widths narrower than
// the rectangle, and data arriving in pieces that split rows and pixels.
#include "platform/gs/gs.h"
#include "tests/platform/gs/gs_packet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Upload {
  u32 psm, bp, bw, x, y, w, h;
};

u32 g_seed = 77;
u32 rnd() {
  g_seed = g_seed * 1103515245u + 12345u;
  return g_seed ^ (g_seed >> 15);
}

u32 bits_per_pixel(u32 psm) {
  switch (psm) {
  case GS_PSMCT32: case GS_PSMZ32: return 32;
  case GS_PSMCT24: case GS_PSMZ24: return 24;
  case GS_PSMCT16: case GS_PSMCT16S: case GS_PSMZ16: case GS_PSMZ16S: return 16;
  case GS_PSMT8: case GS_PSMT8H: return 8;
  default: return 4;
  }
}

// Local memory after the uploads, sent through the GIF in pieces of the
// given quadword counts (repeated), over memory filled with noise.
std::vector<u8> run(const std::vector<Upload>& ups, const std::vector<u32>& pieces, bool fast) {
  host_gs_reset();
  host_gs_set_fast_path(fast);
  g_seed = 5;
  u8* vram = host_gs_vram();
  for (u32 i = 0; i < 4u * 1024 * 1024; i += 4) {
    u32 r = rnd();
    std::memcpy(vram + i, &r, 4);
  }
  for (const Upload& u : ups) {
    gs_reg_write(GS_BITBLTBUF, gs_val(BITBLTBUF_DBP, u.bp) | gs_val(BITBLTBUF_DBW, u.bw) | gs_val(BITBLTBUF_DPSM, u.psm));
    gs_reg_write(GS_TRXPOS, gs_val(TRXPOS_DSAX, u.x) | gs_val(TRXPOS_DSAY, u.y));
    gs_reg_write(GS_TRXREG, gs_val(TRXREG_RRW, u.w) | gs_val(TRXREG_RRH, u.h));
    gs_reg_write(GS_TRXDIR, 0);
    u32 bytes = (u.w * u.h * bits_per_pixel(u.psm) + 7) / 8;
    std::vector<u8> data((bytes + 15) / 16 * 16);
    for (u8& b : data) b = static_cast<u8>(rnd());
    u32 qwc = static_cast<u32>(data.size() / 16);
    GifPacket p;
    p.tag(qwc, true, GIF_FLG_IMAGE, 0, 0);
    p.send();
    for (u32 at = 0, k = 0; at < qwc; k++) {
      u32 n = std::min(pieces[k % pieces.size()], qwc - at);
      gs_gif_write(data.data() + 16 * at, n);
      at += n;
    }
  }
  host_gs_set_fast_path(true);
  return gs_test_vram();
}

TEST(GsXfer, BlockAndRowWritesMatchPixelPath) {
  struct Case {
    const char* name;
    std::vector<Upload> ups;
    std::vector<u32> pieces;
  };
  const Case k_cases[] = {
      {"32-bit page-aligned, whole", {{GS_PSMCT32, 0, 4, 0, 0, 256, 64}}, {1u << 20}},
      {"32-bit ragged edges, odd pieces", {{GS_PSMCT32, 64, 4, 3, 5, 117, 29}}, {7, 1, 13}},
      {"24-bit ragged, pieces split pixels", {{GS_PSMCT24, 32, 2, 6, 9, 70, 20}}, {1, 5, 3}},
      {"16-bit and 16S", {{GS_PSMCT16, 0, 2, 16, 8, 96, 24}, {GS_PSMCT16S, 256, 2, 5, 3, 60, 17}}, {64}},
      {"depth formats", {{GS_PSMZ32, 0, 2, 0, 0, 64, 32}, {GS_PSMZ16S, 512, 2, 8, 8, 80, 40}, {GS_PSMZ24, 128, 1, 1, 2, 40, 30}}, {9}},
      {"8-bit aligned and not", {{GS_PSMT8, 0, 2, 0, 0, 128, 64}, {GS_PSMT8, 1024, 2, 7, 3, 99, 37}}, {1u << 20}},
      {"4-bit font sheet", {{GS_PSMT4, 2048, 4, 0, 0, 256, 128}}, {1u << 20}},
      {"4-bit ragged, odd pieces", {{GS_PSMT4, 128, 2, 10, 6, 86, 45}}, {3, 11}},
      {"4-bit odd width: bytes span rows", {{GS_PSMT4, 0, 2, 1, 1, 37, 9}}, {2}},
      {"4-bit whole blocks from an odd column, rows not from a block's top",
       {{GS_PSMT4, 96, 4, 33, 16, 130, 48}, {GS_PSMT4, 640, 1, 7, 5, 66, 40}}, {1u << 20}},
      {"4-bit blocks after a row begun in the previous piece", {{GS_PSMT4, 0, 2, 0, 0, 128, 64}}, {17, 200}},
      {"4-bit transfers ending inside a block row",
       {{GS_PSMT4, 2048, 4, 0, 0, 256, 135}, {GS_PSMT4, 0, 2, 32, 16, 64, 17}, {GS_PSMT4, 512, 2, 0, 32, 96, 18},
        {GS_PSMT4, 1024, 2, 3, 0, 70, 3}, {GS_PSMT4, 4096, 2, 0, 0, 32, 14}},
       {1u << 20}},
      {"4-bit glyphs side by side and below",
       {{GS_PSMT4, 9312, 4, 0, 0, 22, 22}, {GS_PSMT4, 9312, 4, 22, 0, 22, 22}, {GS_PSMT4, 9312, 4, 44, 22, 22, 22},
        {GS_PSMT4, 9952, 4, 0, 0, 180, 280}},
       {16}},
      {"4-bit last rows arriving in pieces", {{GS_PSMT4, 2048, 4, 0, 0, 256, 135}, {GS_PSMT4, 0, 2, 0, 0, 64, 23}}, {7, 100}},
      {"4-bit columns and rows wrap at 2048", {{GS_PSMT4, 0, 32, 2016, 2040, 64, 16}}, {1u << 20}},
      {"4-bit rows wrap at 2048", {{GS_PSMT4, 0, 2, 32, 2036, 96, 20}}, {1u << 20}},
      {"high formats share words", {{GS_PSMT8H, 0, 2, 0, 0, 64, 32}, {GS_PSMT4HL, 0, 2, 3, 4, 50, 20}, {GS_PSMT4HH, 0, 2, 8, 0, 64, 16}}, {5}},
      {"wider than its buffer: rows spill into the next pages", {{GS_PSMCT32, 0, 1, 0, 0, 200, 40}}, {1u << 20}},
      {"columns wrap at 2048", {{GS_PSMCT32, 0, 32, 2040, 0, 16, 8}}, {1u << 20}},
      {"past the end of memory", {{GS_PSMCT16, 16000, 4, 0, 60, 256, 80}}, {1u << 20}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    std::vector<u8> ref = run(c.ups, c.pieces, false);
    EXPECT_EQ(gs_test_first_difference(ref, run(c.ups, c.pieces, true)), ref.size());
  }
}

TEST(GsXfer, RandomUploadsMatchPixelPath) {
  static const u32 k_psm[] = {GS_PSMCT32, GS_PSMCT24, GS_PSMCT16, GS_PSMCT16S, GS_PSMT8, GS_PSMT4,
                              GS_PSMT8H,  GS_PSMT4HL, GS_PSMT4HH, GS_PSMZ32,   GS_PSMZ24, GS_PSMZ16S};
  for (int round = 0; round < 12; round++) {
    SCOPED_TRACE(round);
    g_seed = 1000 + static_cast<u32>(round);
    std::vector<Upload> ups;
    for (int k = 0; k < 4; k++) {
      u32 psm = k_psm[rnd() % (sizeof k_psm / sizeof k_psm[0])];
      ups.push_back({psm, rnd() % 16384, 1 + rnd() % 8, rnd() % 64, rnd() % 64, 1 + rnd() % 160, 1 + rnd() % 48});
    }
    std::vector<u32> pieces = {1 + rnd() % 40, 1 + rnd() % 3, 1u << 20};
    std::vector<u8> ref = run(ups, pieces, false);
    EXPECT_EQ(gs_test_first_difference(ref, run(ups, pieces, true)), ref.size());
  }
}

// An upload fed through HWREG arrives 8 bytes at a time: the rows and
// blocks path must read only those bytes (the sanitizer sees a read past
// them) and leave memory as the pixel path does, in each kind of format,
// one the GS does not know included (written as 32-bit).
TEST(GsXfer, UploadsThroughHwregReadOnlyTheirEightBytes) {
  struct Case {
    const char* name;
    u32 psm, bits, w, h;
  };
  static const Case k_cases[] = {
      {"32-bit, two pixels a word", GS_PSMCT32, 32, 2, 16},  {"24-bit, pixels split words", GS_PSMCT24, 24, 3, 8},
      {"16-bit", GS_PSMCT16, 16, 4, 16},                      {"8-bit, a row a word", GS_PSMT8, 8, 8, 32},
      {"4-bit, a row a word", GS_PSMT4, 4, 16, 32},           {"8-bit high", GS_PSMT8H, 8, 16, 16},
      {"4-bit high", GS_PSMT4HL, 4, 32, 16},                  {"unknown format", 0x3F, 32, 2, 16},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    std::vector<u8> got[2];
    for (int fast = 0; fast < 2; fast++) {
      host_gs_reset();
      host_gs_set_fast_path(fast != 0);
      gs_reg_write(GS_BITBLTBUF, gs_val(BITBLTBUF_DBP, 64) | gs_val(BITBLTBUF_DBW, 2) | gs_val(BITBLTBUF_DPSM, c.psm));
      gs_reg_write(GS_TRXPOS, 0);
      gs_reg_write(GS_TRXREG, gs_val(TRXREG_RRW, c.w) | gs_val(TRXREG_RRH, c.h));
      gs_reg_write(GS_TRXDIR, 0);
      g_seed = 9;
      for (u32 at = 0; at < (c.w * c.h * c.bits + 7) / 8; at += 8) gs_reg_write(GS_HWREG, u64{rnd()} << 32 | rnd());
      got[fast] = gs_test_vram();
    }
    host_gs_set_fast_path(true);
    EXPECT_EQ(gs_test_first_difference(got[0], got[1]), got[0].size());
  }
}

} // namespace

// A 4-bit texture sent again unchanged (as the system font sheets are every
// frame), then with a texel changed: what is drawn from it after each send
// is what the pixel path draws, and a clear after a 4-bit upload that
// changes cleared pages writes them again (an unchanged one leaves them).
TEST(GsXfer, TextureSentAgainUnchangedOrChangedDrawsItsData) {
  constexpr u32 TEX = 9728, CLUT = 9472;
  auto run = [](bool fast) {
    gs_test_setup();
    host_gs_set_fast_path(fast);
    g_seed = 9;
    std::vector<u8> clut(16 * 4), tex(64 * 32 / 2);
    for (u8& b : clut) b = static_cast<u8>(rnd() | 0x80);
    for (u8& b : tex) b = static_cast<u8>(rnd());
    gs_test_upload(GS_PSMCT32, CLUT, 1, 0, 0, 8, 2, clut);
    u64 tex0 = gs_val(TEX0_TBP0, TEX) | gs_val(TEX0_TBW, 1) | gs_val(TEX0_PSM, GS_PSMT4) | gs_val(TEX0_TW, 6) |
               gs_val(TEX0_TH, 5) | gs_val(TEX0_TCC, 1) | gs_val(TEX0_TFX, GS_TFX_DECAL) | gs_val(TEX0_CBP, CLUT) |
               gs_val(TEX0_CLD, 1);
    const u64 tex_prim = gs_val(PRIM_TME, 1) | gs_val(PRIM_FST, 1);
    for (u32 k = 0; k < 4; k++) {
      if (k == 2) tex[77] ^= 0x30;
      if (k == 3) tex[600] ^= 0x01;
      gs_test_upload(GS_PSMT4, TEX, 1, 0, 0, 64, 32, tex);
      gs_reg_write(GS_TEX0_1, tex0);
      gs_reg_write(GS_TEX1_1, gs_val(TEX1_MMAG, k & 1) | gs_val(TEX1_MMIN, k & 1));
      float x = 150.0f * static_cast<float>(k);
      gs_test_sprite(tex_prim, x, 0, x + 90, 45, 0x80808080, 0, 0, 0, 64 * 16, 32 * 16);
      gs_reg_write(GS_PRIM, GS_PRIM_TRI | tex_prim);
      const u32 tri[3][4] = {{0, 0, 0, 0}, {130, 10, 64, 0}, {20, 50, 0, 32}};
      for (const auto& v : tri) {
        gs_reg_write(GS_UV, v[2] * 16 | (v[3] * 16) << 16);
        gs_reg_write(GS_XYZ2, fx(x + static_cast<float>(v[0])) | fx(60.0f + static_cast<float>(v[1])) << 16);
      }
    }
    // The frame's page at (0, 128) cleared, a 4-bit upload into it, cleared again.
    std::vector<u8> same(128 * 16 / 2, 0x00), other(128 * 16 / 2, 0x5A);
    for (const std::vector<u8>* data : {&same, &other}) {
      gs_test_sprite(0, 0, 128, 640, 160, 0);
      gs_test_upload(GS_PSMT4, 4 * 10 * 32, 2, 0, 0, 128, 16, *data);
      gs_test_sprite(0, 0, 128, 640, 160, 0);
    }
    host_gs_set_fast_path(true);
    return gs_test_vram();
  };
  std::vector<u8> ref = run(false);
  EXPECT_EQ(gs_test_first_difference(ref, run(true)), ref.size());
}
