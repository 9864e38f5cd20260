// The demonstration play: its chart's records with and without freeze
// arrows, the panel feed, the curtain and bands, and whole runs in the
// attract and in the front end, with the screens above it replaced by
// recorders.
#include "src/AM/q840/play/demo.h"

#include "core/sys_w.h"                 // frame counters
#include "render/gs_pkt.h"              // gs_pkt_bind, gs_pkt_reset
#include "render/spr.h"                 // spr_table_init
#include "src/AM/q840/play/game_w.h"    // g_game_w
#include "src/AM/q840/play/play_seam.h" // play_seam_set
#include "tests/support/game_reset.h"   // test_game_reset

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Flash {
  int p, mask, kind;
  s64 clock;
};
struct Recorder {
  std::vector<Flash> flashes;
  int hits = 0;          // bursts of a hit row
  int press_at = -1;     // the frame player 1 presses decide
  int normal_anime = 0;  // frames the instructor was told to dance on
};
Recorder g_rec;

void on_flash(int p, int mask, int kind) {
  g_rec.flashes.push_back({p, mask, kind, static_cast<s64>(g_demo_play.clock)});
}
void on_burst_all(int p, int, int code) {
  if (p == 0 && code == 2) g_rec.hits++;
}
int on_decide(int p) { return p == 0 && g_sys_w.u_counter == g_rec.press_at; }
void on_normal(int) { g_rec.normal_anime++; }

class DemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_game_reset(0);
    PlaySeam s{};
    s.lane_flash_set = on_flash;
    s.judge_burst_push_all = on_burst_all;
    s.fe_decide_trg = on_decide;
    s.back_anime_set_normal_anime = on_normal;
    play_seam_set(s);
    g_rec = Recorder{};
    gs_pkt_bind();
    spr_table_init();
    for (int p = 0; p < 2; p++) {
      g_each_w& pl = g_game_w.player[p];
      pl.mode.seq_kind = 7;
      pl.mode.freeze = 1;
      pl.mode.edseq_id = -1;
    }
    g_game_w.player[0].mode.style = 1;
    g_game_w.state = DEMO_SCENE_ATTRACT;
  }
  void TearDown() override { play_seam_reset(); }

  // One frame as the scene machine runs it: the clocks, then the update.
  int frame() {
    g_sys_w.v_counter++, g_sys_w.s_counter++, g_sys_w.u_counter++;
    gs_pkt_reset();
    return demo_play_step();
  }
  sequence& rec(int i, int p = 0) { return g_game_w.player[p].sequence_buff[i]; }
  const note_status& row(int i, int p = 0) { return g_game_w.note_status_table[rec(i, p).kind]; }
};

TEST_F(DemoTest, ChartRecordsWithAndWithoutFreezes) {
  // Records: the start, UP 6, jump 9, UP 12 (freeze to 16), jump 19 (freeze
  // to 23), UP 26 (freeze to 30), LEFT 33, RIGHT 35, the end. Freeze rows
  // and empty rows make none; lengths in 1/256 beat.
  struct Case {
    const char* name;
    bool freeze;
  };
  static const Case k_cases[] = {{"freeze arrows on", true}, {"freeze arrows off", false}};
  static const int k_beats[9] = {0, 6, 9, 12, 19, 26, 33, 35, 35};
  static const int k_panels[9] = {0, 4, 9, 4, 9, 4, 1, 8, 0}; // bit per panel 0-3
  static const u32 k_length[9] = {0, 0, 0, 1024, 1024, 1024, 0, 0, 0};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    for (g_each_w& pl : g_game_w.player) pl.mode.freeze = c.freeze;
    ASSERT_EQ(demo_chart_build(), 9);
    EXPECT_EQ(rec(0).kind, SEQ_KIND_LEADING);
    EXPECT_EQ(rec(8).kind, SEQ_KIND_END);
    for (int i = 0; i < 9; i++) {
      SCOPED_TRACE(i);
      const sequence& r = rec(i);
      EXPECT_EQ(r.beat_count, k_beats[i] * 1024);
      EXPECT_EQ(r.music_count, k_beats[i] * 45);
      EXPECT_EQ(r.judge_count, SEQ_NOT_JUDGED);
      EXPECT_EQ(r.next_change, i < 8 ? i + 1 : 0);
      if (i == 0 || i == 8) continue;
      int mask = 0;
      for (int j = 0; j < 4; j++) {
        if (row(i).state[j] == 1) mask |= 1 << j;
        EXPECT_EQ(row(i).length[j], row(i).state[j] == 1 && c.freeze ? k_length[i] : 0u) << "panel " << j;
      }
      EXPECT_EQ(mask, k_panels[i]);
      EXPECT_EQ(r.hold_stat[0], c.freeze && k_length[i] ? 0 : SEQ_NO_HOLD);
      // Both players get the same chart.
      EXPECT_EQ(rec(i, 1).kind, r.kind);
    }
  }
}

TEST_F(DemoTest, PanelFeedReadsTheShiftedMaskAndGraceFrames) {
  // Entry i reads the low byte of mask >> i, so 0x40 presses entries 0-6;
  // entry 7, never pressed since the start, is held by the grace.
  demo_panel_feed(0x40);
  for (int i = 0; i < 8; i++) {
    EXPECT_NE(g_game_w.hc_work[i].cur_stat, 0) << i;
    EXPECT_EQ(g_game_w.hc_work[i].warning, i == 7 ? 1 : 0) << i;
  }
  // Let go: 16 frames of grace with the warning, then released.
  for (int f = 1; f <= 17; f++) {
    demo_panel_feed(0);
    const hc_panel& h = g_game_w.hc_work[2];
    SCOPED_TRACE(f);
    EXPECT_EQ(h.cur_stat, f < 16 ? 1 : 0);
    EXPECT_EQ(h.warning, f < 16 ? 1 : 0);
  }
  EXPECT_EQ(g_game_w.hc_work[2].old_stat, 0);
  for (int f = 0; f < 300; f++) demo_panel_feed(0);
  EXPECT_EQ(g_game_w.hc_work[0].release_ct, 200);
}

TEST_F(DemoTest, CurtainAndBandSizes) {
  struct Case {
    int strip, u, width;
  };
  static const Case k_cases[] = {
      // Opening: strips leave in the order 1, 12, 3, 10, ... (768 - 16u + 40 o).
      {0, 0, 768},   {0, 48, 520},  {0, 80, 8},    {1, 49, 24},    {1, 40, 168}, {13, 80, 8}, {12, 80, 0},
      {6, 64, 24},   {3, 2310, 0},
      // Closing from frame 2311, the middle strips last.
      {0, 2311, 96}, {7, 2340, 280}, {7, 2370, 760}, {6, 2368, 768}, {13, 2360, 768},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(::testing::Message() << "strip " << c.strip << " frame " << c.u);
    EXPECT_EQ(demo_curtain_width(c.strip, c.u), c.width);
  }
  struct Band {
    s32 beat;
    int title, prompt;
  };
  static const Band k_bands[] = {{0, 96, 0},    {2047, 96, 0},  {2176, 48, 0}, {2304, 0, 0},
                                 {2432, 0, 32}, {3000, 0, 64},  {4480, 0, 32}, {4608, 0, 0}};
  for (const Band& b : k_bands) {
    SCOPED_TRACE(b.beat);
    EXPECT_EQ(demo_title_band_h(b.beat), b.title);
    EXPECT_EQ(demo_prompt_band_h(b.beat), b.prompt);
  }
}

TEST_F(DemoTest, AttractRunPausesCaptionsFreezesAndGauge) {
  demo_play_init();
  EXPECT_EQ(g_game_w.player[0].cur_point, 500);
  std::vector<int> pauses;     // the length of each pause, in frames
  std::vector<int> captions;   // each caption kind as it comes on
  std::vector<int> gauge;      // the gauge after each change
  int paused = 0, last_kind = -1, done_at = -1;
  s32 last_gauge = 500;
  for (int f = 1; f <= DEMO_FRAMES + 10 && done_at < 0; f++) {
    u64 clock = g_demo_play.clock;
    if (frame()) done_at = g_sys_w.u_counter;
    if (g_demo_play.pause != 0) {
      if (paused == 0) {
        EXPECT_EQ(g_demo_play.clock, clock + 1) << "frame " << f; // the pause's first tick
      }
      paused++;
    } else if (paused != 0) {
      pauses.push_back(paused + 1);
      EXPECT_EQ(g_demo_play.clock, clock + 2) << "frame " << f; // its last tick and the frame's own
      paused = 0;
    }
    int kind = g_demo_play.caption_on ? g_demo_play.caption_kind : 0;
    if (kind != last_kind && kind != 0) captions.push_back(kind);
    last_kind = kind;
    if (g_game_w.player[0].cur_point != last_gauge) gauge.push_back(last_gauge = g_game_w.player[0].cur_point);
  }
  // The attract's result comes at frame 2370 at once.
  EXPECT_EQ(done_at, DEMO_FRAMES);
  EXPECT_EQ(pauses, (std::vector<int>{64, 192, 64, 192}));
  EXPECT_EQ(captions, (std::vector<int>{7, 1, 8, 2, 3, 4, 5, 6}));
  // Five rows hit, each once; the two held freezes won, the third lost;
  // the two steps after beat 30 missed once each.
  EXPECT_EQ(g_rec.hits, 5);
  EXPECT_EQ(gauge, (std::vector<int>{550, 600, 650, 770, 820, 940, 990, 810, 630, 450}));
  ASSERT_EQ(g_rec.flashes.size(), 6u); // both players
  std::vector<std::pair<int, int>> p1;
  for (const Flash& fl : g_rec.flashes)
    if (fl.p == 0) p1.push_back({fl.mask, fl.kind});
  EXPECT_EQ(p1, (std::vector<std::pair<int, int>>{{4, 2}, {9, 2}, {4, 3}}));
  EXPECT_EQ(rec(3).hold_length[2], 1024u);
  EXPECT_GT(rec(5).hold_length[2], 512u); // let go soon after beat 28
  EXPECT_LT(rec(5).hold_length[2], 640u);
  EXPECT_EQ(rec(6).judge_count, SEQ_MISSED);
  EXPECT_EQ(rec(7).judge_count, SEQ_MISSED);
  EXPECT_EQ(rec(8).judge_count, SEQ_NOT_JUDGED);
  EXPECT_GT(g_rec.normal_anime, 0);
  demo_play_finish();
}

TEST_F(DemoTest, PressSkipsOnlyInTheFrontEnd) {
  struct Case {
    const char* name;
    int scene, press_at;
    int u_after; // the scene clock the press frame leaves
    int done_at;
  };
  static const Case k_cases[] = {
      {"front end, press at 60 ignored", 3, 60, 60, DEMO_END_FRAME},
      {"front end, press at 61 skips", 3, 61, DEMO_SKIP_TO, DEMO_END_FRAME},
      {"front end, press at 2309 skips", 3, 2309, DEMO_SKIP_TO, DEMO_END_FRAME},
      {"attract, no press counts", DEMO_SCENE_ATTRACT, 61, 61, DEMO_FRAMES},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    g_game_w.state = static_cast<s16>(c.scene);
    g_rec.press_at = c.press_at;
    demo_play_init();
    int done_at = -1;
    while (done_at < 0 && g_sys_w.u_counter < 3000) {
      int before = g_sys_w.u_counter + 1;
      int r = frame();
      if (before == c.press_at) {
        EXPECT_EQ(g_sys_w.u_counter, c.u_after);
      }
      if (r) done_at = g_sys_w.u_counter;
    }
    EXPECT_EQ(done_at, c.done_at);
  }
}

} // namespace
