// The lane palette at its documented values: the step zone's grey and its
// beat flash, the lights that fill within a beat, the ramp's dimming before
// the go mark, the note colours, the silhouettes, and the once-a-frame
// guard.
#include "tests/src/AM/q840/disp/lane_support.h"

#include "core/util.h"       // isin
#include "render/gs_pkt.h"   // gs_pkt_chan_get

#include <cstring>

namespace {

const u32* table() { return static_cast<const u32*>(g_draw_w.li_buff[0]); }
u32 colour(int n, int j) { return table()[32 * (n / 2) + 8 * (n % 2) + j + (j >= 8 ? 8 : 0)]; }
constexpr u32 rgb(u32 r, u32 g, u32 b, u32 a = 0x80) { return r | g << 8 | b << 16 | a << 24; }

void build(s32 pos) {
  g_draw_w.li_rect[0].y = 1024; // a new frame
  lane_palette_build(pos);
}

TEST_F(LaneTest, StepZoneFlashesInTheFirstQuarterOfEachBeat) {
  struct Case {
    s32 pos;
    u32 edge, low, high; // colours 1, 5 and 13
  };
  static const Case k_cases[] = {
      {0, 224, 168, 232}, {255, 224, 168, 232}, {256, 224, 72, 136}, {1023, 224, 72, 136}, {-10, 32, 104, 168},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.pos);
    build(c.pos);
    EXPECT_EQ(colour(4, 1), rgb(c.edge, c.edge, c.edge));
    EXPECT_EQ(colour(4, 5), rgb(c.low, c.low, c.low));
    EXPECT_EQ(colour(4, 13), rgb(c.high, c.high, c.high));
    EXPECT_EQ(colour(4, 3), rgb(8, 8, 8, 0)) << "the lights' places are clear";
  }
}

TEST_F(LaneTest, LightsFillUpWithinEachBeat) {
  struct Case {
    s32 pos;
    int lit;
  };
  static const Case k_cases[] = {{0, 3}, {256, 0}, {512, 1}, {768, 2}, {1024 + 300, 0}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.pos);
    build(c.pos);
    for (int n = 0; n < 4; n++)
      for (int i = 0; i < 3; i++) {
        u32 v = i < c.lit ? 248 : 80;
        EXPECT_EQ(colour(n, 2 + i), rgb(v, v, v)) << "palette " << n << " light " << i;
      }
    EXPECT_EQ(colour(0, 0), 0u);
    EXPECT_EQ(colour(0, 1), rgb(8, 8, 8));
  }
}

// The ramp colour j of palette n by its rule.
u32 ramp(int n, int j, s32 pos, bool dim) {
  u32 out[3];
  const int phase[3] = {1000 + 750 * n, 2000 + 800 * n, 3000 + 850 * n};
  for (int c = 0; c < 3; c++) {
    s32 t = pos - 1024 * (j - 5) / 9 + phase[c];
    s32 w = t & 4095;
    if (t < 0 && w) w -= 4096;
    s32 l = (isin(w) + 5900) >> 8;
    if (dim) l = (l * (pos < -2048 ? 2048 : pos + 4096)) >> 12;
    l = (l * (20 + 2 * (j - 5))) >> 5;
    out[c] = static_cast<u32>(8 * ((l >= 31 ? 30 : l) + 1));
  }
  return rgb(out[0], out[1], out[2]);
}

TEST_F(LaneTest, RampStartsAtHalfLevelAndBrightensTowardsTheGoMark) {
  struct Case {
    s16 state;
    s32 pos;
    bool dim;
  };
  static const Case k_cases[] = {{4, -3000, true}, {4, -1024, true}, {4, 0, false}, {4, 1500, false},
                                 {7, -3000, false}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " at " << c.pos);
    g_game_w.state = c.state;
    build(c.pos);
    for (int n = 0; n < 4; n++)
      for (int j = 5; j <= 13; j++) EXPECT_EQ(colour(n, j), ramp(n, j, c.pos, c.dim)) << n << " " << j;
  }
  // Far before the go mark a level is about half of the undimmed one
  // (colour 5, the darkest of the ramp, is never capped).
  g_game_w.state = 4;
  build(-3000);
  int dim = static_cast<int>(colour(0, 5) & 0xFF) / 8 - 1;
  g_game_w.state = 7;
  build(-3000);
  int full = static_cast<int>(colour(0, 5) & 0xFF) / 8 - 1;
  EXPECT_NEAR(2 * dim, full, 2);
}

TEST_F(LaneTest, NoteColoursAreRedYellowBlueGreen) {
  g_game_w.step_mark_color = 1;
  build(0);
  // Lit lights in each palette's colour.
  EXPECT_EQ(colour(0, 2), rgb(248, 128, 128));
  EXPECT_EQ(colour(1, 2), rgb(248, 248, 128));
  EXPECT_EQ(colour(2, 2), rgb(128, 128, 248));
  EXPECT_EQ(colour(3, 2), rgb(128, 248, 128));
  // At P 0 the ramp's colour 5 is palest (sine 0).
  EXPECT_EQ(colour(0, 5), rgb(248, 192, 192));
  EXPECT_EQ(colour(1, 5), rgb(120, 120, 40));
  EXPECT_EQ(colour(2, 5), rgb(192, 192, 248));
  EXPECT_EQ(colour(3, 5), rgb(192, 248, 192));
  build(256);
  EXPECT_EQ(colour(0, 2), rgb(8, 8, 8, 0)) << "an unlit light is clear";
}

TEST_F(LaneTest, SilhouettesAreWrittenBeforeTheGoMarkOnly) {
  build(-5);
  EXPECT_EQ(colour(5, 1), rgb(112, 88, 160));
  EXPECT_EQ(colour(5, 13), rgb(248, 248, 248));
  EXPECT_EQ(colour(6, 1), rgb(144, 144, 144));
  EXPECT_EQ(colour(6, 7), rgb(240, 240, 240));
  EXPECT_EQ(g_draw_w.li_rect[0].w, 112);
  std::memset(g_draw_w.li_buff[0], 0, 1024);
  build(5);
  EXPECT_EQ(colour(5, 1), 0u);
  EXPECT_EQ(g_draw_w.li_rect[0].w, 80);
}

TEST_F(LaneTest, ASecondBuildInOneFrameChangesAndSendsNothing) {
  build(0);
  u32 before[256];
  std::memcpy(before, g_draw_w.li_buff[0], sizeof before);
  const gs_pkt_chan* ch = gs_pkt_chan_get(0);
  u32 tags = ch->count, pending = ch->pending;
  lane_palette_build(300);
  EXPECT_EQ(std::memcmp(before, g_draw_w.li_buff[0], sizeof before), 0);
  EXPECT_EQ(ch->count, tags);
  EXPECT_EQ(ch->pending, pending);
}

} // namespace
