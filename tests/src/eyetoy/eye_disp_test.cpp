// The camera picture's display: the split display's tiles and its mends,
// the texture rectangle with the mosaic, the wipes' length and soft edges,
// and the two screens' cross-fade.
#include "tests/src/eyetoy/eye_fixture.h"

namespace {

TEST_F(EyeTest, SplitTilesAndTheirMends) {
  struct Case {
    const char* name;
    bool split;
    s32 num;
    int tiles;
  };
  static const Case k_cases[] = {
      {"no split", false, 3, 0},
      {"3 a side", true, 3, 3},
      {"0 would divide by zero: the window", true, 0, 0},
      {"below zero: the window", true, -4, 0},
      {"at most 16 a side", true, 1000, 16},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    EYETOYW->di_flg = c.split ? static_cast<u32>(EYE_DI_SPLIT) : 0u;
    EYETOYW->split_num = c.num;
    EXPECT_EQ(eye_split_tiles(EYETOYW), c.tiles);
  }
  _eRECT r;
  eye_tile_rect(3, 0, &r);
  EXPECT_FLOAT_EQ(r.x0, -320);
  EXPECT_FLOAT_EQ(r.y0, -240);
  eye_tile_rect(3, 8, &r); // the last of nine tiles of 213 x 160
  EXPECT_FLOAT_EQ(r.x0, 106);
  EXPECT_FLOAT_EQ(r.x1, 319);
  EXPECT_FLOAT_EQ(r.y0, 80);
  EXPECT_FLOAT_EQ(r.y1, 240);
}

TEST_F(EyeTest, TheTextureRectangleLeavesTheEdgeColumnsAndStretchesTheMosaic) {
  struct Case {
    s32 filter, count;
    f32 w, h;
  };
  static const Case k_cases[] = {{0, 0, 318, 240}, {11, 8, 40, 30}, {11, 1, 318, 240}, {12, 8, 318, 240}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.count);
    _DUAL_DISP_W s{};
    s.filter = c.filter;
    s.count_num = c.count;
    f32 w, h;
    eye_tex_rect(s, &w, &h);
    EXPECT_FLOAT_EQ(w, c.w);
    EXPECT_FLOAT_EQ(h, c.h);
  }
}

TEST_F(EyeTest, WipesRunTheirLengthWithASoftEdge) {
  camera("");
  ASSERT_EQ(EyeSystemInit(), 1);
  u32* disp = image_pixels32(EYETOYW->screen[0].disp);
  for (int i = 0; i < 320 * 240; i++) disp[i] = 0x80406080u;
  struct Case {
    const char* name;
    char type;
    s32 speed;
    int frames; // drawn before the frame that ends it
  };
  static const Case k_cases[] = {
      {"left to right at 10", 1, 10, 33}, {"circle at 1", 0, 1, 100}, {"from the bottom at 7", 4, 7, 36}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(EyeRefSetColorChangeAnime(c.speed, 0, 0, 0, c.type), 1);
    int drawn = 0;
    while (EYETOYW->di_flg & EYE_DI_WIPE) {
      EyeSystemDispColorAnimeWindow(EYETOYW);
      if (EYETOYW->di_flg & EYE_DI_WIPE) drawn++;
      ASSERT_LT(drawn, 400);
    }
    EXPECT_EQ(drawn, c.frames);
  }
  // A left wipe at range 50: cut away left of 40, soft from 40 to 50.
  EyeRefSetColorChangeAnime(50, 0, 0, 0, 1);
  EyeSystemDispColorAnimeWindow(EYETOYW); // range 0: nothing cut
  EYETOYW->colani_range = 50;
  EyeSystemDispColorAnimeWindow(EYETOYW);
  const u32* copy = image_pixels32(EYETOYW->tmprgba);
  struct Edge {
    int x;
    u32 alpha;
  };
  static const Edge k_edges[] = {{38, 0}, {40, 0}, {41, 0}, {44, 52}, {46, 77}, {49, 103}, {50, 128}, {300, 128}};
  for (const Edge& e : k_edges) {
    SCOPED_TRACE(e.x);
    EXPECT_EQ(copy[7 * 320 + e.x] >> 24, e.alpha);
    EXPECT_EQ(copy[7 * 320 + e.x] & 0xFFFFFF, 0x406080u); // the colour stays
  }
}

TEST_F(EyeTest, TwoScreensCrossFadeAtTheirStep) {
  camera("");
  EyeRefSetDefaultDualScreen(2);
  start_steady();
  EXPECT_NE(EYETOYW->screen[1].disp.data, 0u);
  EyeRefChangeDualScreen(0.5f); // to screen 1, 4 a frame
  std::vector<int> alpha;
  for (int i = 0; i < 34; i++) {
    frame();
    alpha.push_back(EYETOYW->dual_alpha);
  }
  EXPECT_EQ(alpha[0], 4);
  EXPECT_EQ(alpha[30], 124);
  EXPECT_EQ(alpha[31], 128); // 128 reached: the fade is over
  EXPECT_FALSE(EYETOYW->status & EYE_ST_DUAL);
  EyeRefChangeDualScreen(0); // back at once
  frame();
  EXPECT_EQ(EYETOYW->dual_alpha, 1);
  frame();
  EXPECT_EQ(EYETOYW->dual_alpha, 0);
  EXPECT_FALSE(EYETOYW->status & EYE_ST_DUAL);
}

} // namespace
