// The attract loop's and the ranking screen's arithmetic as tables: the
// picture fade per frame, the music fade's volumes and its end, the logo
// mosaic's register values, the title slides, the ranking's slot order,
// page timing, row phases, figure formats; and the music fade counter run
// against the sound driver's current music.
#include "src/CS/attract.h"

#include "core/sound.h"      // bgm_current
#include "core/sys_w.h"      // s_counter
#include "render/draw_buf.h" // g_draw_w.cur_resolution

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The phase climbs 256 a frame to 4096 on frame 16, holds there, and climbs again from 16 frames
// before the end, reaching 8192 on the end frame. Brightness is a 32nd of the distance to the
// nearer end, at most 128: with end 300, frame 285 gives 4096 + 256 = 4352, and (8192 - 4352) / 32
// = 120. The rows with end 360 show that the second climb follows the end and not a fixed frame.
TEST(AttractFade, PhaseAndBrightnessPerFrame) {
  struct Case {
    int u, end, phase, bright;
  };
  static const Case k_cases[] = {
      {0, 300, 0, 0},        {1, 300, 256, 8},      {15, 300, 3840, 120}, {16, 300, 4096, 128},
      {200, 300, 4096, 128}, {284, 300, 4096, 128}, {285, 300, 4352, 120}, {299, 300, 7936, 8},
      {300, 300, 8192, 0},   {344, 360, 4096, 128}, {345, 360, 4352, 120}, {360, 360, 8192, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE("u " + std::to_string(c.u) + " end " + std::to_string(c.end));
    int p = attract_fade_phase(c.u, c.end);
    EXPECT_EQ(p, c.phase);
    EXPECT_EQ(attract_fade_bright(p), c.bright);
  }
}

// A positive counter fades out and a negative one fades in, with full volume at 254. The step is
// 254 * n / 30 cut to a whole number. Step 1 cuts 8.47 to 8, so the way in gives 8 and the way out
// 254 - 8 = 246. Past 30 either way the volume stays at its end value, which matters because the
// counter runs on to 43.
TEST(AttractMusicFade, VolumesRiseOrFallOverThirtySteps) {
  struct Case {
    int counter, volume;
  };
  static const Case k_cases[] = {{1, 246}, {15, 127}, {29, 9}, {30, 0}, {36, 0}, {-1, 8}, {-15, 127}, {-30, 254},
                                 {-42, 254}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.counter);
    EXPECT_EQ(bgm_fade_volume(c.counter), c.volume);
  }
}

TEST(AttractMusicFade, StartsOverMusicEndsAfter43StepsAndDropsForOtherMusic) {
  g_draw_w.cur_resolution = 0;
  bgm_stop();
  // The fade counter and the current music outlive a test, so both are cleared before the first
  // check. Otherwise a fade left over from earlier would hide that a start without music does
  // nothing.
  bgm_fade_reset();
  bgm_fade_start();
  EXPECT_EQ(bgm_fade_counter(), 0) << "no music: no fade";
  bgm_play(0x056E0006);
  bgm_fade_start();
  ASSERT_EQ(bgm_fade_counter(), 1);
  // A started fade stands at 1, so 42 steps bring it to 43, and the step after that returns it to
  // 0, which means no fade. Volume is already 0 from step 30, so the last steps run in silence.
  for (int i = 0; i < 42; i++) bgm_fade_step();
  EXPECT_EQ(bgm_fade_counter(), 43);
  bgm_fade_step();
  EXPECT_EQ(bgm_fade_counter(), 0);
  // At a reduced resolution the counter moves on odd frames only.
  g_draw_w.cur_resolution = 2;
  bgm_fade_start();
  g_sys_w.s_counter = 2;
  bgm_fade_step();
  EXPECT_EQ(bgm_fade_counter(), 1);
  g_sys_w.s_counter = 3;
  bgm_fade_step();
  EXPECT_EQ(bgm_fade_counter(), 2);
  // Other music starts: the fade is dropped.
  bgm_play(0x056E0015);
  // The frame counter is still 3, an odd frame on which the counter would otherwise go on to 3.
  // The 0 therefore comes from the change of music and not from a skipped frame.
  bgm_fade_step();
  EXPECT_EQ(bgm_fade_counter(), 0);
  // Both are globals that other tests read, so the resolution goes back to 0 and the music is
  // stopped.
  g_draw_w.cur_resolution = 0;
  bgm_stop();
}

// The mask and its step count are kept between calls, so the frames must be run in order after a
// reset. The mask is a ten-bit window of ones sliding over the two register fields: 32736 is 1023
// shifted up by five, and each halving moves it down one place until 1023 is left.
TEST(AttractLogo, MosaicHalvesToThePlainPictureAndDoublesBack) {
  attract_mosaic_reset();
  std::vector<u32> masks;
  std::vector<int> steps;
  for (int u = 331; u < 631; u++) {
    u32 before = attract_logo_mask();
    attract_logo_mosaic_step(u);
    // Only changes are recorded, so the two lists pin the order of the values and how many there
    // are, but not the exact frame of each change.
    if (attract_logo_mask() != before) {
      masks.push_back(attract_logo_mask());
      steps.push_back(attract_logo_steps());
    }
  }
  // Five halvings from 32736 (on 332 ... 348), the count held at 5 until the
  // fade-out's brightness is below 97, then five doublings: never past the
  // plain picture, never to 0.
  EXPECT_EQ(masks, (std::vector<u32>{16368, 8184, 4092, 2046, 1023, 2046, 4092, 8184, 16368, 32736}));
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 4, 3, 2, 1, 0}));
  struct Case {
    u32 mask;
    u64 clamp;
  };
  // MINU/MINV the low ten bits, MAXU/MAXV the bits above, region repeat on
  // both axes (WMS = WMT = 3).
  static const Case k_cases[] = {{32736, 0x7FE007FE0Full}, {1023, 0x3FF003FFFull}, {2046, 0x7FE007FEFull}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.mask);
    // Region repeat ANDs a texture coordinate with the MIN field and then ORs in the MAX field.
    // Mask 32736 splits into 992 and 31, so every coordinate in a block of 32 lands on the block's
    // last texel, which makes the mosaic. Mask 1023 splits into 1023 and 0 and changes nothing.
    u64 v = attract_mosaic_clamp(c.mask);
    EXPECT_EQ(v, c.clamp);
    EXPECT_EQ(v & 15, 15u);
    EXPECT_EQ((v >> 4) & 0x3FF, c.mask & 0x3FF);
    EXPECT_EQ((v >> 14) & 0x3FF, (c.mask >> 10) & 0x3FF);
    EXPECT_EQ((v >> 24) & 0x3FF, c.mask & 0x3FF);
    EXPECT_EQ((v >> 34) & 0x3FF, (c.mask >> 10) & 0x3FF);
  }
}

// Each picture moves in a straight line for 12 frames and then rests. Picture 50 runs from frame
// 12 to 24 and picture 49 from 24 to 36, so the second sets off on the frame the first arrives.
// Halfway, on frame 18, picture 50 has covered half of its 640 across and 160 down: 320 - 320 = 0
// and -305 + 80 = -225.
TEST(AttractTitle, PicturesSlideInAfterEachOther) {
  struct Case {
    int u, which, x, y;
  };
  static const Case k_cases[] = {
      {0, 50, 320, -305},  {12, 50, 320, -305}, {18, 50, 0, -225},   {24, 50, -320, -145}, {300, 50, -320, -145},
      {0, 49, -668, 236},  {24, 49, -668, 236}, {30, 49, -348, 116}, {36, 49, -28, -4},    {300, 49, -28, -4},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE("picture " + std::to_string(c.which) + " at " + std::to_string(c.u));
    int x = 0, y = 0;
    attract_title_slide(c.u, c.which, &x, &y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

// At level 128 a row loses 2 for each line it lies above -72 or below 94, and never goes under 0.
// Row -94 is 22 lines out: 128 - 44 = 84. The flag lifts the dimming at the upper edge only, since
// row 150 still falls to 128 - 112 = 16 with it set. Level 64 passes through unchanged.
TEST(AttractStrip, RowsDimAtTheBandsEdgesAtFullLevelOnly) {
  struct Case {
    int y, level;
    bool flag;
    int want;
  };
  static const Case k_cases[] = {
      {-94, 64, false, 64},  {-94, 128, false, 84}, {-94, 128, true, 128}, {-72, 128, false, 128},
      {-73, 128, false, 126}, {94, 128, false, 128}, {95, 128, false, 126}, {150, 128, true, 16},
      {300, 128, false, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE("y " + std::to_string(c.y) + " level " + std::to_string(c.level));
    EXPECT_EQ(attract_strip_row_level(c.y, c.level, c.flag), c.want);
  }
}

TEST(Ranking, SlotOrderAndPages) {
  std::vector<int> slots;
  for (int k = 0; k < 8; k++) slots.push_back(ranking_slot_of_list(k));
  // Lists 0..7 land in slots 2 6 3 7 0 4 1 5: the slots hold 4 6 0 2 5 7 1 3.
  EXPECT_EQ(slots, (std::vector<int>{2, 6, 3, 7, 0, 4, 1, 5}));
  struct Case {
    int t, slot;
  };
  // A page stands for 360 frames and the eight pages repeat after 2880. The slots are not visited
  // in number order but as 0 1 3 2 4 5 7 6.
  static const Case k_cases[] = {{0, 0},    {359, 0},  {360, 1},  {720, 3},  {1080, 2},
                                 {1440, 4}, {1800, 5}, {2160, 7}, {2879, 6}, {2880, 0}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(ranking_page_slot(c.t), c.slot);
  }
}

// Rows start 18 frames apart from the bottom up. From A to B a plate moves from 360 to -280 while
// it grows from nothing to 62 by 40, so on frame 36, halfway for row 4, it is at 40 and measures
// 31 by 20. It stands until C, moves right at full size until D, and shrinks away until E. A wide
// plate rests at -220 instead of -280, yet on frame 243 it is only 6 apart from the narrow one, so
// the two travel different distances.
TEST(Ranking, RowPlatesComeInStandAndAreSweptAway) {
  struct Case {
    int k, f;
    bool wide;
    RankingPlate want;
  };
  // Row 4 (bottom): A 18, B 54, C 234, D 252, E 270. Row 0: A 90, B 126.
  static const Case k_cases[] = {
      {4, 17, false, {false, 320, 62, 40}}, {4, 18, false, {true, 360, 0, 0}},   {4, 36, false, {true, 40, 31, 20}},
      {4, 54, false, {true, -280, 62, 40}}, {4, 233, false, {true, -280, 62, 40}}, {4, 243, false, {true, -120, 62, 40}},
      {4, 243, true, {true, -114, 62, 40}}, {4, 252, false, {true, 40, 62, 40}},   {4, 261, false, {true, -100, 31, 20}},
      {4, 270, false, {false, 320, 62, 40}}, {0, 89, false, {false, 320, 62, 40}}, {0, 126, true, {true, -220, 62, 40}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE("row " + std::to_string(c.k) + " at " + std::to_string(c.f) + (c.wide ? " wide" : ""));
    RankingPlate p = ranking_plate(c.k, c.f, c.wide);
    EXPECT_EQ(p.shown, c.want.shown);
    // Position and size count only for a plate that is shown. The 320, 62 and 40 in the hidden
    // rows are never compared.
    if (!p.shown) continue;
    EXPECT_EQ(p.x, c.want.x);
    EXPECT_EQ(p.w, c.want.w);
    EXPECT_EQ(p.h, c.want.h);
  }
}

// The title waits at 330 until frame 36 and rests at 112 from frame 54. The samples between fit a
// quarter cosine, 112 + 218 * cos(90 degrees * (f - 36) / 18), cut to a whole number: frame 45
// gives 112 + 154 = 266. It thus starts slowly and arrives at its fastest.
TEST(Ranking, TitleSlidesInAndFiguresKeepTheirWidths) {
  struct TitleCase {
    int f, x;
  };
  static const TitleCase k_titles[] = {{0, 330}, {35, 330}, {36, 330}, {45, 266}, {50, 186}, {54, 112}, {300, 112}};
  for (const TitleCase& c : k_titles) {
    SCOPED_TRACE(c.f);
    EXPECT_EQ(ranking_title_x(c.f), c.x);
  }
  struct FigureCase {
    u32 score;
    bool wide;
    const char* text;
  };
  // A wide figure keeps the last nine decimal digits, so 4294967295 loses its leading 4. A narrow
  // one keeps the low 14 bits and prints five digits: 16384 becomes 0, and 99999 - 6 * 16384 =
  // 1695 prints as 01695.
  static const FigureCase k_figures[] = {
      {0, true, "000000000"}, {123456789, true, "123456789"}, {4294967295u, true, "294967295"},
      {0, false, "00000"},    {16383, false, "16383"},        {16384, false, "00000"},
      {99999, false, "01695"},
  };
  for (const FigureCase& c : k_figures) {
    SCOPED_TRACE(c.text);
    char out[16];
    ranking_figure(c.score, c.wide, out, sizeof out);
    EXPECT_STREQ(out, c.text);
  }
}

} // namespace
