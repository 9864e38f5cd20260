// The GIF: PACKED register formats, the Q latch, REGLIST, IMAGE data split
// over calls, and the tag bits it does not read.
#include "platform/gs/gs.h"
#include "tests/platform/gs/gs_packet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

u32 float_bits(float f) {
  u32 b;
  std::memcpy(&b, &f, 4);
  return b;
}

TEST(GsGif, PackedFormats) {
  struct Case {
    const char* name;
    u32 desc;
    u64 lo, hi;
    u32 reg;
    u64 want;
  };
  static const Case k_cases[] = {
      {"PRIM keeps 11 bits", GS_PRIM, 0xFFFF, 0, GS_PRIM, 0x7FF},
      {"UV takes 14 bits of each word", GS_UV, 0x0000123400005678ull, 0, GS_UV, 0x1234ull << 16 | 0x1678},
      {"XYZ3 through its own descriptor", GS_XYZ3, 0x0000002000000010ull, 0x77, GS_XYZ3, 0x77ull << 32 | 0x20 << 16 | 0x10},
      {"XYZF2 with ADC goes to XYZF3", GS_XYZF2, 0x0000002000000010ull, 1ull << 47 | 0x55ull << 36 | 0x123450,
       GS_XYZF3, 0x55ull << 56 | 0x12345ull << 32 | 0x20 << 16 | 0x10},
      {"FOG from the top word", GS_FOG, 0, 0xABull << 36, GS_FOG, 0xABull << 56},
      {"A+D writes any register", GIF_REG_AD, 0x123456789ull, GS_TEXA, GS_TEXA, 0x123456789ull},
      {"TEX0 descriptor", GS_TEX0_2, 0x4000, 0, GS_TEX0_2, 0x4000},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    host_gs_reset();
    // Draw nothing: the primitive type is the reserved one.
    gs_reg_write(GS_PRIM, 7);
    GifPacket p;
    p.tag(1, true, GIF_FLG_PACKED, 1, c.desc);
    p.qword(c.lo, c.hi);
    p.send();
    EXPECT_EQ(gs_reg_read(c.reg), c.want);
  }
}

TEST(GsGif, QFromStReachesRgbaqOnlyWithTheNextRgbaq) {
  host_gs_reset();
  GifPacket p;
  p.tag(1, true, GIF_FLG_PACKED, 3, GS_ST | GS_RGBAQ << 4 | GS_ST << 8);
  p.st(0.25f, 0.5f, 2.0f);
  p.rgba(1, 2, 3, 4);
  p.st(0, 0, 3.0f);
  p.send();
  EXPECT_EQ(gs_reg_read(GS_RGBAQ), static_cast<u64>(float_bits(2.0f)) << 32 | 0x04030201);
  EXPECT_EQ(gs_reg_read(GS_ST), static_cast<u64>(float_bits(0)) << 32 | float_bits(0));
}

TEST(GsGif, ReglistWritesTwoRegistersAQuadword) {
  host_gs_reset();
  GifPacket p;
  // Three registers twice: six 64-bit items in three quadwords; then an
  // odd count whose last high half is left unused.
  p.tag(2, false, GIF_FLG_REGLIST, 3, GS_RGBAQ | GS_UV << 4 | GS_FOG << 8);
  p.qword(0x11, 0x22);
  p.qword(0x33ull << 56, 0x44);
  p.qword(0x55, 0x66ull << 56);
  p.tag(1, true, GIF_FLG_REGLIST, 1, GS_UV);
  p.qword(0x77, 0xDEAD);
  p.tag(1, true, GIF_FLG_PACKED, 1, GIF_REG_AD);
  p.qword(0x88, GS_TEXA);
  p.send();
  EXPECT_EQ(gs_reg_read(GS_RGBAQ), 0x44u);
  EXPECT_EQ(gs_reg_read(GS_UV), 0x77u);
  EXPECT_EQ(gs_reg_read(GS_FOG), 0x66ull << 56);
  EXPECT_EQ(gs_reg_read(GS_TEXA), 0x88u);
}

TEST(GsGif, TagBitsTheSystemKeepsAreNotRead) {
  host_gs_reset();
  GifPacket p;
  p.tag(1, true, GIF_FLG_PACKED, 1, GIF_REG_AD);
  p.q[0] |= 0x1FFFFFull << 16; // bits 16-36
  p.qword(0x99, GS_TEXA);
  p.send();
  EXPECT_EQ(gs_reg_read(GS_TEXA), 0x99u);
}

TEST(GsGif, ImageDataMayArriveInPieces) {
  gs_test_setup();
  gs_reg_write(GS_BITBLTBUF, gs_val(BITBLTBUF_DBP, 64) | gs_val(BITBLTBUF_DBW, 1) | gs_val(BITBLTBUF_DPSM, GS_PSMCT24));
  gs_reg_write(GS_TRXPOS, 0);
  gs_reg_write(GS_TRXREG, gs_val(TRXREG_RRW, 16) | gs_val(TRXREG_RRH, 1));
  gs_reg_write(GS_TRXDIR, 0);
  // 16 pixels of 3 bytes: 48 bytes, three quadwords, sent one at a time so
  // pixels straddle the calls.
  std::vector<u8> bytes;
  for (u32 i = 0; i < 48; i++) bytes.push_back(static_cast<u8>(i));
  GifPacket p;
  p.tag(3, true, GIF_FLG_IMAGE, 0, 0);
  p.send();
  for (int q = 0; q < 3; q++) gs_gif_write(bytes.data() + 16 * q, 1);
  for (u32 i = 0; i < 16; i++) {
    u32 want = (3 * i) | (3 * i + 1) << 8 | (3 * i + 2) << 16;
    EXPECT_EQ(host_gs_pixel_read(GS_PSMCT24, 64, 1, i, 0), want) << i;
  }
  // The GIF is back at a tag: an A+D packet now takes effect.
  p.ad(GS_TEXA, 0x42);
  p.send();
  EXPECT_EQ(gs_reg_read(GS_TEXA), 0x42u);
}

// Textured Gouraud triangle strips in PACKED tags of the register lists
// vertices come in (some vertices with ADC), sent whole and cut in three
// (at every quadword, and two loops on), must draw the same: the GIF keeps
// its place in a tag between calls whatever loop it is in.
TEST(GsGif, VertexTagsMayArriveInPieces) {
  struct Case {
    const char* name;
    u32 nreg;
    u64 regs;
  };
  static const Case k_cases[] = {
      {"XYZ2", 1, GS_XYZ2},
      {"UV, XYZ2", 2, GS_UV | GS_XYZ2 << 4},
      {"UV, RGBAQ, XYZ2", 3, GS_UV | GS_RGBAQ << 4 | GS_XYZ2 << 8},
      {"ST, RGBAQ, XYZ2", 3, GS_ST | GS_RGBAQ << 4 | GS_XYZ2 << 8},
      {"RGBAQ, UV, XYZF2", 3, GS_RGBAQ | GS_UV << 4 | GS_XYZF2 << 8},
  };
  const u32 loops = 9;
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    GsTestRng r{c.nreg * 77 + static_cast<u32>(c.regs)};
    GifPacket p;
    u64 prim = GS_PRIM_TRISTRIP | gs_val(PRIM_IIP, 1) | gs_val(PRIM_TME, 1) | gs_val(PRIM_FST, (c.regs & 0xF) != GS_ST);
    p.tag(loops, true, GIF_FLG_PACKED, c.nreg, c.regs, prim, true);
    for (u32 l = 0; l < loops; l++)
      for (u32 k = 0; k < c.nreg; k++) {
        switch ((c.regs >> (4 * k)) & 0xF) {
        case GS_UV: p.uv(r.below(64 * 16), r.below(64 * 16)); break;
        case GS_ST: p.st(r.unit(), r.unit(), 1.0f); break;
        case GS_RGBAQ: p.rgba(r.below(256), r.below(256), r.below(256), 128); break;
        default: p.xyz(fx(40 + 12 * l + r.unit() * 8), fx(l % 2 ? 60 : 30), r.below(1u << 16), l == 5); break;
        }
      }
    // A 64 by 64 texture of noise, and a colour for the layouts without.
    auto setup = [] {
      gs_test_setup();
      gs_reg_write(GS_RGBAQ, 0x80808080u);
      gs_reg_write(GS_UV, 20 * 16 | 30 * 16 << 16);
      gs_reg_write(GS_TEX0_1, gs_val(TEX0_TBP0, 9728) | gs_val(TEX0_TBW, 1) | gs_val(TEX0_TW, 6) | gs_val(TEX0_TH, 6));
      GsTestRng t{7};
      for (u32 i = 0; i < 64 * 64 * 4; i++) host_gs_vram()[9728 * 256 + i] = static_cast<u8>(t.next());
    };
    const u8* q = reinterpret_cast<const u8*>(p.q.data());
    const u32 n = static_cast<u32>(p.q.size() / 2);
    // Cut at `cut`, and again two loops later where they fit.
    auto draw = [&](u32 cut) {
      setup();
      u32 cut2 = std::min(n, cut + 2 * c.nreg);
      if (cut > 0) gs_gif_write(q, cut);
      gs_gif_write(q + 16 * cut, cut2 - cut);
      gs_gif_write(q + 16 * cut2, n - cut2);
      return gs_test_vram();
    };
    std::vector<u8> whole = draw(0);
    setup();
    EXPECT_NE(gs_test_first_difference(whole, gs_test_vram()), whole.size()) << "the strip draws";
    for (u32 cut = 1; cut < n; cut++) {
      SCOPED_TRACE(cut);
      EXPECT_EQ(gs_test_first_difference(whole, draw(cut)), whole.size());
    }
  }
}

TEST(GsGif, PrmodeAttributesWhenPrmodecontSaysSo) {
  gs_test_setup();
  gs_reg_write(GS_ALPHA_1, gs_val(ALPHA_B, 2) | gs_val(ALPHA_C, 2) | gs_val(ALPHA_D, 1) | gs_val(ALPHA_FIX, 0x80));
  host_gs_pixel_write(GS_PSMCT32, 0, 10, 0, 0, 0x00000010);
  gs_reg_write(GS_PRMODECONT, 0);
  gs_reg_write(GS_PRMODE, gs_val(PRIM_ABE, 1));
  gs_test_sprite(0, 0, 0, 1, 1, 0x80000001); // PRIM without ABE: PRMODE's ABE blends
  EXPECT_EQ(gs_test_pixel(0, 0), 0x80000011u);
}

} // namespace
