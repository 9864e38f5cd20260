// The play lanes' pictures: the arrow sheet's texels are the lane palette's
// indices in their places, the freeze sheet's tail repeats without a seam
// and its palettes show the hold states, the words fill their cells only.
#include "tools/mksprites/sprite_art.h"

#include "render/tcb/tcb.h" // picture types

#include <gtest/gtest.h>

#include <set>

namespace {

SpriteDef sheet(const char* art, int w, int h, u32 type) {
  SpriteDef d;
  d.id = 1;
  d.w = w, d.h = h;
  d.type = type;
  d.art = art;
  return d;
}

int at(const PicIndexed& q, int x, int y) { return q.index[static_cast<size_t>(y) * q.w + x]; }

TEST(PlayArt, ArrowCellsHoldOutlineLightsAndRampInTheirPlaces) {
  PicIndexed q;
  ASSERT_TRUE(play_art_indexed(sheet("lane_arrows", 256, 128, TCB_T4), &q));
  for (int row = 0; row < 2; row++)
    for (int k = 0; k < 4; k++) {
      SCOPED_TRACE(testing::Message() << "row " << row << " lane " << k);
      std::set<int> used;
      for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) used.insert(at(q, 64 * k + x, 64 * row + y));
      EXPECT_LE(*used.rbegin(), 13) << "14 and 15 are not written by the palette";
      for (int i : {0, 1, 2, 3, 4, 5, 13}) EXPECT_TRUE(used.count(i)) << "index " << i;
      // The corners are clear; the middle is the arrow's body.
      EXPECT_EQ(at(q, 64 * k, 64 * row), 0);
      EXPECT_EQ(at(q, 64 * k + 63, 64 * row + 63), 0);
      EXPECT_GE(at(q, 64 * k + 32, 64 * row + 31), 5);
    }
  // The ramp runs from the tail (low) to the tip (high): the up arrow's
  // tip is at its top.
  EXPECT_GT(at(q, 128 + 32, 10), at(q, 128 + 24, 58));
}

TEST(PlayArt, FreezeTailRepeatsWithoutASeamAndTheGlowIsOpaque) {
  PicIndexed q;
  ASSERT_TRUE(play_art_indexed(sheet("freeze_arrows", 256, 448, TCB_T4), &q));
  for (int x = 0; x < 256; x++) {
    SCOPED_TRACE(x);
    EXPECT_EQ(at(q, x, 128), at(q, x, 384)) << "the cap begins where the tail's first row would follow";
    for (int y = 64; y < 128; y++) ASSERT_NE(at(q, x, y), 0) << "the glow rows cover their whole cell";
  }
  EXPECT_EQ(at(q, 32, 447), 0) << "the cap ends rounded";
  EXPECT_NE(at(q, 32, 430), 0);
}

TEST(PlayArt, FreezePalettesMoveThroughTheHoldStates) {
  PicIndexed q;
  ASSERT_TRUE(play_art_indexed(sheet("freeze_arrows", 256, 448, TCB_T4), &q));
  ASSERT_EQ(q.palette.size(), 256u);
  auto colour = [&](int pal, int i) { return q.palette[16 * pal + i]; };
  std::set<u32> keys;
  for (int pal : {0, 4, 8, 12}) keys.insert(colour(pal, 5));
  EXPECT_EQ(keys.size(), 4u) << "not stepped, held, held by the grace, let go";
  EXPECT_EQ(colour(13, 5), colour(12, 5));
  EXPECT_EQ(colour(15, 5), pic_rgba(255, 255, 255)) << "the glow bands' white";
  for (int pal = 0; pal < 16; pal++) {
    EXPECT_EQ(pic_a(colour(pal, 0)), 0u) << pal;
    EXPECT_EQ(colour(pal, 14), pic_rgba(0, 0, 0)) << pal;
  }
}

TEST(PlayArt, WordsFillTheirCellsAndNothingElse) {
  SpriteDef d = sheet("judge_words", 256, 400, TCB_T8);
  d.cells = {{0, 0, 192, 28, "PERFECT", CELL_PLAIN}, {0, 90, 76, 28, "ALMOST", CELL_PLAIN},
             {224, 40, 22, 40, "1", CELL_PLAIN}};
  Pic p;
  ASSERT_TRUE(play_art_canvas(d, &p));
  auto opaque = [&](int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; y++)
      for (int x = x0; x < x0 + w; x++) n += pic_a(p.px[static_cast<size_t>(y) * p.w + x]) > 0;
    return n;
  };
  EXPECT_GT(opaque(0, 0, 192, 28), 192 * 28 / 4);
  EXPECT_GT(opaque(0, 90, 76, 28), 76 * 28 / 4) << "a long word is narrowed, not shrunk to nothing";
  EXPECT_GT(opaque(224, 40, 22, 38), 22 * 38 / 5);
  EXPECT_EQ(opaque(0, 28, 200, 62), 0) << "clear between the cells";
  EXPECT_EQ(opaque(224, 78, 22, 2), 0) << "a digit keeps to its 38 rows";
}

} // namespace
