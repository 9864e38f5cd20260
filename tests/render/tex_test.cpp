// Texture slots and the VRAM allocator: the sizes a picture registers with,
// the pictures refused, placement, wrap and eviction of images and CLUTs,
// the palette selection's writes, the raw images' transfer length, the
// system textures' places, and an upload carried through to the GS.
#include "render/gs_pkt.h"
#include "render/tcb/tcb.h"
#include "render/tex.h"

#include "platform/ee/ee.h"
#include "platform/gs/gs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr u32 PICT_ADDR = 0x00400000;

// A picture of the given type in main memory: pixel i has value i mod the
// colours (indexed) or i as a colour; colour n is 0x80000000 | n * 0x010101.
u32 put_picture(u32 addr, u32 type, u32 w, u32 h, u32 colors = 256) {
  TcbFormat f;
  tcb_format(type, &f);
  std::vector<u8> px((static_cast<size_t>(w) * h * f.bits + 7) / 8);
  for (size_t i = 0; i < px.size(); i++) px[i] = static_cast<u8>(i * 7 + 3);
  std::vector<u32> clut(colors);
  for (u32 n = 0; n < colors; n++) clut[n] = 0x80000000u | n * 0x010101u;
  u32 size = tcb_file_bytes(type, w, h, tcb_indexed(type) ? colors : 0);
  u32 n = tcb_write(ee_ptr(addr, size), size, type, w, h, px.data(), clut.data(), tcb_indexed(type) ? colors : 0);
  EXPECT_EQ(n, size);
  return size;
}

class TexTest : public ::testing::Test {
protected:
  void SetUp() override {
    host_ee_reset();
    host_gs_reset();
    gs_pkt_bind();
    tex_clear_all();
    vram_reset();
  }
  // A registered slot of `size` blocks, optionally with a CLUT, whose
  // upload sends one quadword.
  static void fake_slot(int slot, u64 size, bool clut = false) {
    tex_slot* t = tex_slot_get(slot);
    *t = tex_slot{};
    t->flg = TEX_FLG_REGISTERED | (clut ? TEX_FLG_CLUT : 0);
    t->size = size;
    t->w = t->h = 8;
    t->psm = clut ? GS_PSMT8 : GS_PSMCT32;
    t->colors = clut ? 256 : 0;
    t->pict_addr = PICT_ADDR;
    t->pict_size = 1;
    t->clut_addr = PICT_ADDR;
    t->clut_size = 1;
  }
  static u32 tbp(int slot) { return gs_get(tex_slot_get(slot)->regTex0, TEX0_TBP0); }
  static u32 cbp(int slot) { return gs_get(tex_slot_get(slot)->regTex0, TEX0_CBP); }
  static u32 written(int channel) {
    gs_pkt_chan* c = gs_pkt_chan_get(channel);
    return c->offset + c->pending;
  }
};

TEST_F(TexTest, RegisterSizesAPictureForVram) {
  struct Case {
    const char* name;
    u32 type, w, h;
    u16 tbw, tw, th;
    f32 rw;
    u64 size;
  };
  static const Case k_cases[] = {
      {"4-bit 64 by 128: width made even", TCB_T4, 64, 128, 2, 6, 7, 64, 32},
      {"4-bit 70 wide", TCB_T4, 70, 16, 2, 7, 4, 128, 32},
      {"8-bit 640 by 448", TCB_T8, 640, 448, 10, 10, 9, 1024, 1120},
      {"32-bit 70 by 70", TCB_CT32, 70, 70, 2, 7, 7, 128, 192},
      {"24-bit 64 by 33: pages of 32 rows", TCB_CT24, 64, 33, 1, 6, 6, 64, 64},
      {"16-bit 100 by 50: pages of 64 rows", TCB_CT16, 100, 50, 2, 7, 6, 128, 64},
      {"8-bit 1 by 1", TCB_T8, 1, 1, 2, 0, 0, 1, 32},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    u32 len = put_picture(PICT_ADDR, c.type, c.w, c.h);
    ASSERT_EQ(tex_register(PICT_ADDR, 3, len), 1);
    const tex_slot* t = tex_slot_get(3);
    EXPECT_EQ(t->tbw, c.tbw);
    EXPECT_EQ(t->tw, c.tw);
    EXPECT_EQ(t->th, c.th);
    EXPECT_EQ(t->rw, c.rw);
    EXPECT_EQ(t->size, c.size);
    EXPECT_EQ(t->w, c.w);
    EXPECT_EQ(t->pict_addr, PICT_ADDR + 64);
    EXPECT_EQ((t->flg & TEX_FLG_CLUT) != 0, tcb_indexed(c.type));
    EXPECT_EQ(t->pict_size * 16u, 16 + tcb_pixel_qwords(c.type, c.w, c.h) * 16);
  }
}

TEST_F(TexTest, DamagedPicturesAreRefusedAndLeaveTheSlotFree) {
  struct Case {
    const char* name;
    u32 offset; // byte changed (0: none)
    u8 value;
    u32 avail;  // 0: the whole picture
  };
  // A 4-bit 16 by 16 picture with 16 colours: image 16 + 128 bytes, CLUT 16 + 64.
  static const Case k_cases[] = {
      {"pixel type 0", TCB_OFS_TYPE, 0, 0},
      {"pixel type 6", TCB_OFS_TYPE, 6, 0},
      {"width 0", TCB_OFS_W, 0, 0},
      {"image bytes one quadword short", TCB_OFS_IMAGE_BYTES, 128, 0},
      {"image tag's loop count changed", 64, 9, 0},
      {"image tag not in IMAGE mode", 64 + 7, 0, 0},
      {"CLUT of 17 colours", TCB_OFS_COLORS, 17, 0},
      {"CLUT tag's loop count changed", 64 + 144, 5, 0},
      {"the item ends inside the CLUT", 0, 0, 64 + 144 + 40},
      {"the item ends inside the header", 0, 0, 40},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    u32 len = put_picture(PICT_ADDR, TCB_T4, 16, 16, 16);
    if (c.offset) *ee_ptr(PICT_ADDR + c.offset, 1) = c.value;
    EXPECT_EQ(tex_register(PICT_ADDR, 5, c.avail ? c.avail : len), 0);
    EXPECT_EQ(tex_slot_get(5)->flg, 0u);
    EXPECT_EQ(tex_find_free(), 0);
  }
  u32 len = put_picture(PICT_ADDR, TCB_T4, 16, 16, 16);
  EXPECT_EQ(tex_register(PICT_ADDR, 5, len), 1);
  EXPECT_EQ(tex_register(PICT_ADDR, 254, len), 0);
}

TEST_F(TexTest, ASlotIsUploadedOncePerFrameAtTheStartOfTheArea) {
  fake_slot(0, 100);
  fake_slot(1, 50);
  EXPECT_EQ(tex_use(nullptr, 2), -1);
  EXPECT_EQ(tex_use(nullptr, 0), 100);
  EXPECT_EQ(tex_use(nullptr, 1), 50);
  EXPECT_EQ(tex_use(nullptr, 0), 0);
  EXPECT_EQ(tbp(0), VRAM_IMAGE_AREA);
  EXPECT_EQ(tbp(1), VRAM_IMAGE_AREA + 100);
  vram_reset();
  tex_frame_reset();
  EXPECT_EQ(tex_use(nullptr, 1), 50);
  EXPECT_EQ(tbp(1), VRAM_IMAGE_AREA);
}

TEST_F(TexTest, APictureThatDoesNotFitWrapsAndEvictsWhatItCovers) {
  fake_slot(0, 4000);
  fake_slot(1, 3000);
  EXPECT_EQ(tex_use(nullptr, 0), 4000);
  EXPECT_EQ(tex_use(nullptr, 1), 3000);
  EXPECT_EQ(tbp(1), VRAM_IMAGE_AREA);
  EXPECT_FALSE(tex_resident(0));
  EXPECT_EQ(tex_use(nullptr, 0), 4000);
  EXPECT_EQ(tbp(0), VRAM_IMAGE_AREA);
  EXPECT_FALSE(tex_resident(1));
  // With the image area raised by its base, the area starts higher.
  vram_set_bases(656, -1);
  vram_reset();
  tex_frame_reset();
  EXPECT_EQ(tex_use(nullptr, 1), 3000);
  EXPECT_EQ(tex_use(nullptr, 0), 4000);
  EXPECT_EQ(tbp(0), VRAM_IMAGE_AREA + 656);
}

TEST_F(TexTest, AClutWrapEvictsEverySlotWhoseBlocksAreHandedOutAgain) {
  // The CLUT area holds 64 CLUTs; the 65th wraps onto the first slot's
  // blocks, the 66th onto the second's.
  for (int s = 0; s < 66; s++) fake_slot(s, 1, true);
  for (int s = 0; s < 64; s++) tex_use(nullptr, s);
  EXPECT_EQ(cbp(63), VRAM_CLUT_AREA + 63 * 4);
  for (int s = 0; s < 64; s++) EXPECT_TRUE(tex_resident(s)) << s;
  tex_use(nullptr, 64);
  EXPECT_EQ(cbp(64), VRAM_CLUT_AREA);
  EXPECT_FALSE(tex_resident(0));
  EXPECT_TRUE(tex_resident(1));
  tex_use(nullptr, 65);
  EXPECT_EQ(cbp(65), VRAM_CLUT_AREA + 4);
  EXPECT_FALSE(tex_resident(1));
  EXPECT_TRUE(tex_resident(2));
  // The first slot's next use takes the next free CLUT blocks.
  tex_use(nullptr, 0);
  EXPECT_EQ(cbp(0), VRAM_CLUT_AREA + 8);
  EXPECT_FALSE(tex_resident(2));
}

TEST_F(TexTest, PaletteSelectionWritesOnlyWhatChanged) {
  u32 len = put_picture(PICT_ADDR, TCB_T4, 16, 16, 256);
  ASSERT_EQ(tex_register(PICT_ADDR, 0, len), 1);
  u32 len16 = put_picture(PICT_ADDR + 0x1000, TCB_T4, 16, 16, 16);
  ASSERT_EQ(tex_register(PICT_ADDR + 0x1000, 1, len16), 1);
  tex_use(nullptr, 0);
  u32 before = written(0);
  EXPECT_EQ(tex_select_palette(0, 0, 3), 1);
  EXPECT_EQ(written(0) - before, 4u); // two TEX0_1 writes of two quadwords
  EXPECT_EQ(tex_cur_palette(), 3);
  before = written(0);
  EXPECT_EQ(tex_select_palette(0, 0, 3), 0);
  EXPECT_EQ(tex_select_palette(1, 0, 5), 0);
  EXPECT_EQ(written(0), before);
  // The first write loads all 256 colours as an 8-bit CLUT, the second uses
  // palette 3.
  const gs_qword* q = reinterpret_cast<const gs_qword*>(ee_ptr(gs_pkt_chan_get(0)->base, 16 * written(0)));
  u64 load = q[before - 3].lo, use = q[before - 1].lo;
  EXPECT_EQ(gs_get(load, TEX0_PSM), GS_PSMT8);
  EXPECT_EQ(gs_get(load, TEX0_CLD), 1u);
  EXPECT_EQ(gs_get(use, TEX0_PSM), GS_PSMT4);
  EXPECT_EQ(gs_get(use, TEX0_CSA), 3u);
  EXPECT_EQ(gs_get(use, TEX0_CLD), 0u);
}

TEST_F(TexTest, RawImagesSendExactlyTheirPixels) {
  struct Case {
    const char* name;
    int w, h, format;
    u16 qwords;
    u32 psm;
  };
  static const Case k_cases[] = {
      {"32-bit", 10, 10, 0, 25, GS_PSMCT32},
      {"24-bit at three bytes a pixel", 10, 10, 1, 19, GS_PSMCT24},
      {"16-bit", 10, 10, 2, 13, GS_PSMCT16},
      {"24-bit camera picture", 320, 240, 1, 14400, GS_PSMCT24},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(tex_register_user(PICT_ADDR, 2, c.w, c.h, c.format), 1);
    const tex_slot* t = tex_slot_get(TEX_USER_BASE + 2);
    EXPECT_EQ(t->pict_size, c.qwords);
    EXPECT_EQ(t->psm, c.psm);
    EXPECT_EQ(t->flg, TEX_FLG_REGISTERED | TEX_FLG_RAW);
  }
  EXPECT_EQ(tex_register_user(PICT_ADDR, -1, 8, 8, 0), 0);
  EXPECT_EQ(tex_find_free_user(), 0);
}

TEST_F(TexTest, SystemTexturesOccupyTheFirstBlocksOfBothAreas) {
  tex_sys_init();
  u32 len = put_picture(PICT_ADDR, TCB_T4, 32, 32, 256);
  ASSERT_EQ(tex_register(PICT_ADDR, TEX_SYS_BASE + 4, len), 1);
  vram_set_bases(100, 8);
  vram_reset();
  tex_sys_resend();
  u32 b = VRAM_IMAGE_AREA + 100, c = VRAM_CLUT_AREA + 8;
  for (int n = 0; n < 5; n++) {
    SCOPED_TRACE(n);
    int slot = TEX_SYS_BASE + n;
    EXPECT_TRUE(tex_resident(slot));
    EXPECT_EQ(tbp(slot), b);
    EXPECT_EQ(cbp(slot), c);
    b += static_cast<u32>(tex_slot_get(slot)->size);
    c += 4;
  }
  EXPECT_EQ(tex_slot_get(TEX_SYS_BASE + 0)->size, 32u);
  EXPECT_FALSE(tex_resident(TEX_SYS_BASE + 5));
  EXPECT_GT(written(2), 0u);
  EXPECT_EQ(written(0), 0u);
}

TEST_F(TexTest, AnUploadPutsPixelsAndColoursWhereTheGsReadsThem) {
  u32 len = put_picture(PICT_ADDR, TCB_T4, 70, 9, 256);
  ASSERT_EQ(tex_register(PICT_ADDR, 7, len), 1);
  ASSERT_EQ(tex_use(nullptr, 7), 32);
  gs_pkt_flush();
  const u8* px = ee_ptr(PICT_ADDR + 80, 16);
  u32 tb = tbp(7), cb = cbp(7);
  for (u32 i : {0u, 1u, 2u, 69u, 70u, 629u}) {
    SCOPED_TRACE(i);
    u32 v = (px[i / 2] >> (4 * (i & 1))) & 15;
    EXPECT_EQ(host_gs_pixel_read(GS_PSMT4, tb, 2, i % 70, i / 70), v);
  }
  // Colour n of the CLUT is found at the GS's CSM1 place of an 8-bit CLUT.
  for (u32 n : {0u, 7u, 8u, 16u, 24u, 255u}) {
    SCOPED_TRACE(n);
    u32 p = tcb_clut_place(n, 256);
    EXPECT_EQ(host_gs_pixel_read(GS_PSMCT32, cb, 1, p % 16, p / 16), 0x80000000u | n * 0x010101u);
  }
}

} // namespace
