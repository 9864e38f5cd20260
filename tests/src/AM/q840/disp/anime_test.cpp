// The instructor screen: the driver's animation choices from hand-made
// charts (a step, the same step again, the held pose, a held freeze, a
// chord, a side without the beginner chart), the marker's frames and
// levels, and the glow's corners on the mat.
#include "src/AM/q840/disp/anime.h"

#include "src/AM/q840/play/game_w.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct Row {
  int beat;
  int mask;
  int freeze_beats; // on every panel of the row
};

// Player 1 plays the beginner chart `rows` in the play state.
void chart(const std::vector<Row>& rows) {
  g_game_w.state = 4;
  for (int p = 0; p < 2; p++) {
    g_each_w& pl = g_game_w.player[p];
    pl.mode.style = p == 0 ? 1 : 0;
    pl.mode.seq_kind = 7;
    pl.mode.edseq_id = -1;
    pl.sequence_buff[0] = sequence{};
    pl.sequence_buff[0].kind = SEQ_KIND_LEADING;
  }
  sequence* seq = g_game_w.player[0].sequence_buff;
  int i = 1;
  for (const Row& r : rows) {
    seq[i] = sequence{};
    seq[i].beat_count = r.beat * 1024;
    seq[i].kind = static_cast<s16>(i - 1);
    note_status& ns = g_game_w.note_status_table[i - 1];
    ns = note_status{};
    for (int j = 0; j < 8; j++)
      if (r.mask >> j & 1) {
        ns.state[j] = 1;
        ns.length[j] = static_cast<u32>(r.freeze_beats * 256);
      }
    i++;
  }
  seq[i] = sequence{};
  seq[i].kind = SEQ_KIND_END;
  play_anime_init();
  back_anime_init();
}

struct Shown {
  int beat_units;
  int anime, frame;
  bool glow;
  int markers;
};

void drive(const std::vector<Shown>& frames) {
  for (const Shown& s : frames) {
    SCOPED_TRACE(s.beat_units);
    g_game_w.player[0].play_work.beat_counter = s.beat_units;
    play_anime_step();
    EXPECT_EQ(static_cast<int>(back_anime_w.db[0].begin_block), s.anime);
    EXPECT_EQ(back_anime_w.db[0].req_anime, s.frame);
    EXPECT_EQ(frz_eff_w.onoff != 0, s.glow);
    EXPECT_EQ(static_cast<int>(marker_anime_w.flash_bit[0]), s.markers);
  }
}

TEST(AnimeDriver, StepsRepeatsHoldsAndFreezesFollowTheChart) {
  // Left on beat 8: animation 1 across beat 7, the left marker; then the
  // held pose.
  chart({{8, 1, 0}});
  drive({{6 * 1024, 0, 0, false, 0}, {7 * 1024, 1, 0, false, 1}, {7 * 1024 + 512, 1, 20, false, 1},
         {8 * 1024, 2, 0, false, 0}});
  // The same step on two beats: the second is the repeated step.
  chart({{8, 1, 0}, {9, 1, 0}});
  drive({{7 * 1024, 1, 0, false, 1}, {8 * 1024 + 256, 3, 10, false, 0}});
  // Down with a two-beat freeze: the pose holds on frame 0 with the glow.
  chart({{8, 2, 2}});
  drive({{7 * 1024, 4, 0, false, 2}, {8 * 1024 + 512, 5, 0, true, 0}, {9 * 1024 + 100, 5, 0, true, 0}});
  // A chord of three panels keeps the idle animation; left and right jump.
  chart({{8, 7, 0}, {9, 9, 0}});
  drive({{7 * 1024 + 512, 0, 20, false, 0}, {8 * 1024, 13, 0, false, 9}});
  // In play a side without the beginner chart is not animated.
  chart({{8, 1, 0}});
  g_game_w.player[0].mode.seq_kind = 2;
  drive({{7 * 1024, 0, -1, false, 0}});
  EXPECT_FALSE(anime_side_shown(0));
}

TEST(AnimeMarkers, FramesLevelsAndCellsRunOverTheBeat) {
  struct Case {
    int ct;
    int sprite, u, v, level;
    bool additive;
  };
  static const Case k_cases[] = {
      {0, 52, 0, 0, 100, false},   {7, 53, 256, 0, 100, false},  {19, 55, 256, 0, 100, false},
      {20, 55, 0, 160, 128, true}, {35, 57, 256, 320, 32, true}, {39, 58, 256, 160, 6, true},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.ct);
    marker_frame f = marker_anime_frame(c.ct, 100);
    EXPECT_EQ(f.sprite, c.sprite);
    EXPECT_EQ(f.u, c.u);
    EXPECT_EQ(f.v, c.v);
    EXPECT_EQ(f.level, c.level);
    EXPECT_EQ(f.additive, c.additive);
  }
  struct Phase {
    int phase, ct;
  };
  for (Phase p : {Phase{0, 0}, Phase{2048, 20}, Phase{4095, 39}}) {
    marker_anime_set_ct(1, p.phase);
    EXPECT_EQ(marker_anime_w.ct[1], p.ct);
  }
}

TEST(AnimeGlow, CornersLieFlatOnTheirPanels) {
  struct Case {
    int panel;
    float x, y, scale;
  };
  static const Case k_cases[] = {{0, -212, 52, 1.05f}, {1, -132, 132, 1.1f}, {6, 118, -14, 1.0f}};
  const float tilt = std::cos(0.6108651f);
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.panel);
    float xy[8];
    freeze_eff_corners(64, 32, c.panel, xy);
    float hw = 32 * c.scale, hh = 16 * c.scale * tilt;
    const float want[8] = {c.x - hw, c.y - hh, c.x + hw, c.y - hh, c.x - hw, c.y + hh, c.x + hw, c.y + hh};
    for (int i = 0; i < 8; i++) EXPECT_NEAR(xy[i], want[i], 0.01f) << i;
  }
}

} // namespace
