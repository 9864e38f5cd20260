// Judgement words, freeze result words, the combo count's layout, the
// bursts' lifetimes and the lane intro level.
#include "tests/src/AM/q840/disp/lane_support.h"

#include "core/sys_w.h"  // g_sys_w
#include "render/prim.h" // pobj_get

#include <vector>

namespace {

// One drawn rectangle: its top left corner, its size, and the texture position of that corner.
struct Quad {
  int x, y, w, h, u, v;
};
// Reads back the first n records of an object. Width comes from vertices 0 and 1 and height from 0
// and 2, so the records must be upright rectangles, and n must not pass what the draw call
// reported.
std::vector<Quad> quads(int obj, int n) {
  std::vector<Quad> out;
  for (int i = 0; i < n; i++) {
    const prim_tv* v = pobj_get(0, obj)->prims[i].ft4.v;
    out.push_back({v[0].x, v[0].y, v[1].x - v[0].x, v[2].y - v[0].y, v[0].u, v[0].v});
  }
  return out;
}

TEST_F(LaneTest, ComboDigitsEndAtTheCentreLineAndScaleByRange) {
  struct Case {
    const char* name;
    s32 combo;
    s16 ct;
    u32 scroll;
    std::vector<int> digits; // left to right
    // base is the bottom edge shared by the digits and the word, so a larger digit grows upwards.
    // The pop at count 36 enlarges both by 4/3: at 1.5 a digit is 33 by 57 and becomes 44 by 76,
    // and the word goes from 100 to 133 wide.
    int dw, dh, base;        // digit size, baseline
    int ww, wh;              // the word COMBO
  };
  const Case k_cases[] = {
      {"3 shows nothing", 3, 0, 0, {}, 0, 0, 0, 0, 0},
      {"4", 4, 0, 0, {4}, 22, 38, 44, 100, 26},
      {"50 swells", 50, 0, 0, {5, 0}, 26, 45, 44, 100, 26},
      {"150 at 1.5 with the pop", 150, 36, 0, {1, 5, 0}, 44, 76, 44, 133, 34},
      {"1,000 at 1.25", 1000, 0, 0, {1, 0, 0, 0}, 27, 47, 44, 100, 26},
      {"10,000 at 1.0", 10000, 0, 0, {1, 0, 0, 0, 0}, 22, 38, 44, 100, 26},
      {"100,000 shows 99,999", 100000, 0, 0, {9, 9, 9, 9, 9}, 22, 38, 44, 100, 26},
      {"reverse", 4, 0, 1, {4}, 22, 38, -20, 100, 26},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    lane_world_reset();
    play_w& w = g_game_w.player[0].play_work;
    w.cur_great_combo = c.combo;
    w.message_ct = c.ct;
    g_game_w.player[0].mode.scroll = c.scroll;
    pobj_set_kind(LANE_OBJ_ZONE, POBJ_KIND_RAW);
    int n = lane_combo_disp(LANE_OBJ_ZONE, 0, 0);
    if (c.digits.empty()) {
      EXPECT_EQ(n, 0);
      continue;
    }
    // One rectangle per digit and one for the word. A wrong count stops the test here, before
    // records that were not written are read.
    ASSERT_EQ(n, static_cast<int>(c.digits.size()) + 1);
    std::vector<Quad> q = quads(LANE_OBJ_ZONE, n);
    // The middle of four lanes of 64 that begin at -304: -304 + 128.
    const int centre = -176;
    for (size_t i = 0; i < c.digits.size(); i++) {
      SCOPED_TRACE(i);
      // For 150 with digits 44 wide the left edges are -308, -264 and -220, so the last digit ends
      // exactly at -176 however many digits there are.
      EXPECT_EQ(q[i].x, centre - c.dw * static_cast<int>(c.digits.size() - i));
      EXPECT_EQ(q[i].y, c.base - c.dh);
      EXPECT_EQ(q[i].w, c.dw);
      EXPECT_EQ(q[i].h, c.dh);
      EXPECT_EQ(q[i].u, COMBO_DIGIT_U);
      // The digits are stacked in the texture at steps of 40, so a 5 is taken from v = 200.
      EXPECT_EQ(q[i].v, 40 * c.digits[i]);
    }
    const Quad& word = q.back();
    EXPECT_EQ(word.x, centre + 4);
    EXPECT_EQ(word.w, c.ww);
    EXPECT_EQ(word.h, c.wh);
    EXPECT_EQ(word.y, c.base - c.wh);
    EXPECT_EQ(word.v, 240);
  }
}

TEST_F(LaneTest, JudgementWordsPopShakeAndSink) {
  struct Case {
    const char* name;
    s16 id, ct;
    // The x and y values are written as the word's centre minus half its size, so a pop grows it
    // evenly about the centre. The texture rows are 30 apart, starting with id 2 at v = 0, which
    // puts id 6 at 120.
    int x, y, w, h, v, grey;
  };
  static const Case k_cases[] = {
      {"level 1 popping", 2, 36, -176 - 104, -50 - 20, 208, 40, 0, 192},
      {"level 1 settled", 2, 30, -176 - 96, -50 - 14, 192, 28, 0, 128},
      {"level 2 popping", 3, 36, -176 - 74, -50 - 18, 148, 36, 30, 128},
      {"level 4 shaking", 5, 20, -176 + 3 - 38, -64, 76, 28, 90, 128},
      {"miss at its start", 6, 36, -176 - 53, -64, 106, 28, 120, 128},
      {"miss at its end: 26 lower", 6, 5, -176 - 53, -64 + 26, 106, 28, 120, 128},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    lane_world_reset();
    play_w& w = g_game_w.player[0].play_work;
    w.message_id = c.id;
    // The count runs down, so 36 is the start of a word and 5 its last frame.
    w.message_ct = c.ct;
    pobj_set_kind(LANE_OBJ_WORD, POBJ_KIND_RAW);
    ASSERT_EQ(lane_judge_disp(LANE_OBJ_WORD, 0, 0), 1);
    Quad q = quads(LANE_OBJ_WORD, 1)[0];
    EXPECT_EQ(q.x, c.x);
    EXPECT_EQ(q.y, c.y);
    EXPECT_EQ(q.w, c.w);
    EXPECT_EQ(q.h, c.h);
    EXPECT_EQ(q.v, c.v);
    EXPECT_EQ(pobj_get(0, LANE_OBJ_WORD)->prims[0].r, c.grey);
  }
  // The miss of the last case is still set, so only the count changes. Counts 36 down to 5 are the
  // 32 frames shown, and 4 is the first without a word.
  g_game_w.player[0].play_work.message_ct = 4;
  EXPECT_EQ(lane_judge_disp(LANE_OBJ_WORD, 0, 0), 0) << "the word stays 32 frames";
}

TEST_F(LaneTest, BurstsLastTheirFramesAndGrow) {
  struct Case {
    const char* name;
    int code;
    u32 age;
    bool shown;
    // At its last frame a normal burst has grown by 27 and a large one by 44, and both have faded
    // to black. Age 0 is drawn as well, so they last 13 and 10 frames.
    int side; // 64 + growth
    int r, g, b;
  };
  static const Case k_cases[] = {
      {"white at its start", 1, 0, true, 64, 242, 242, 242},
      {"yellow at its start", 2, 0, true, 64, 242, 242, 60},
      {"normal, last frame", 1, 12, true, 91, 0, 0, 0},
      {"normal, after it", 1, 13, false, 0, 0, 0, 0},
      {"large, last frame", 0x10003, 9, true, 108, 0, 0, 0},
      {"large, after it", 0x10003, 10, false, 0, 0, 0, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    lane_world_reset();
    int r = lane_chart_row(0, 1024, 0x1);
    judge_burst_push_all(0, r, c.code);
    // The age is the distance between the counter now and at the push, so moving the counter
    // stands for the frames in between.
    g_sys_w.s_counter += c.age;
    pobj_set_kind(LANE_OBJ_BURST, POBJ_KIND_RAW);
    int n = lane_burst_disp(LANE_OBJ_BURST, 0, 0);
    ASSERT_EQ(n, c.shown ? 1 : 0);
    if (!c.shown) continue;
    Quad q = quads(LANE_OBJ_BURST, 1)[0];
    EXPECT_EQ(q.w, c.side);
    // The burst grows about the middle of its lane: at 91 wide it has gained 27, so its left edge
    // moves 13 to the left, from -304 to -317.
    EXPECT_EQ(q.x, -304 - (c.side - 64) / 2);
    const prim_rec& p = pobj_get(0, LANE_OBJ_BURST)->prims[0];
    EXPECT_EQ(p.r, c.r);
    EXPECT_EQ(p.g, c.g);
    EXPECT_EQ(p.b, c.b);
    EXPECT_EQ(p.ft4.v[3].word, 1) << "additive";
  }
}

TEST_F(LaneTest, TheEleventhBurstOverwritesTheOldest) {
  int r = lane_chart_row(0, 1024, 0x1);
  for (int i = 0; i < 10; i++) judge_burst_push_all(0, r, 1);
  EXPECT_EQ(lane_burst_disp(LANE_OBJ_BURST, 0, 0), 10);
  // The mask is 0, so this burst draws nothing itself. The count falling from 10 to 9 shows that
  // it took over a place that was in use instead of being dropped.
  judge_burst_push(0, r, 1, 0); // a burst on no panel takes a place
  EXPECT_EQ(lane_burst_disp(LANE_OBJ_BURST, 0, 0), 9);
}

TEST_F(LaneTest, FreezeWordsTakeTwoSlotsAndAThirdIsLost) {
  lane_flash_set(0, 0x1, 2);
  lane_flash_set(0, 0x8, 3);
  // Both slots are taken by now, so this one must leave the two earlier words as they are.
  lane_flash_set(0, 0x2, 3);
  pobj_set_kind(LANE_OBJ_WORD, POBJ_KIND_RAW);
  ASSERT_EQ(lane_flash_disp(LANE_OBJ_WORD, 0, 0), 2);
  std::vector<Quad> q = quads(LANE_OBJ_WORD, 2);
  // OK over lane 0, popping; NG over lane 3.
  EXPECT_EQ(q[0].x, -304 - 8);
  EXPECT_EQ(q[0].w, 102);
  EXPECT_EQ(q[0].v, 150);
  EXPECT_EQ(q[1].x, -304 + 192);
  EXPECT_EQ(q[1].v, 180);
  EXPECT_EQ(q[1].y, -82 - 14);
  // After 36 frames both are gone and the slots are free again.
  g_sys_w.s_counter += 36;
  EXPECT_EQ(lane_flash_disp(LANE_OBJ_WORD, 0, 0), 0);
  // The counter stands still between the two draws that follow, so it is the draw that uses up a
  // word of kind 1, not the passing of time.
  lane_flash_set(0, 0x1, 1);
  EXPECT_EQ(lane_flash_disp(LANE_OBJ_WORD, 0, 0), 1);
  EXPECT_EQ(lane_flash_disp(LANE_OBJ_WORD, 0, 0), 0) << "kind 1 shows for one frame";
}

// A beat is 1024 counts. The level rises by 1024 a beat from five beats before the first arrow and
// is full at 4096 one beat before it: at three beats, two have passed, which gives 2048.
TEST_F(LaneTest, IntroLevelRampsOverTheBeatsBeforeTheFirstArrow) {
  struct Case {
    const char* name;
    s16 state;
    s32 first, beat;
    s32 level;
  };
  static const Case k_cases[] = {
      {"outside play", 6, 8192, 0, 4096},
      {"five beats before", 4, 8192, 8192 - 5120, 0},
      {"three beats before", 4, 8192, 8192 - 3072, 2048},
      {"one beat before", 4, 8192, 8192 - 1024, 4096},
      {"first arrow far away", 2, 90000, 60000, 120},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    lane_world_reset();
    g_game_w.state = c.state;
    lane_chart_row(0, c.first, 1);
    // Player 2's row lies far later, so the first arrow is the one of player 1.
    lane_chart_row(1, c.first + 100000, 1);
    g_game_w.player[0].play_work.beat_counter = c.beat;
    EXPECT_EQ(lane_intro_level(), c.level);
  }
}

} // namespace
