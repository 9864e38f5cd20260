// The frame step: the count-in, the music counter's catch-up and its run on
// a stopped clock, the beat counter on long and slow segments, the release
// grace, the look-back for jumps, the computer player, the results, and the
// freezes held, let go and failing together.
#include "tests/src/AM/q840/play/play_fixture.h"

#include "core/pad.h"      // PAD_LEFT ...
#include "core/sys_w.h"    // u_counter
#include "core/chart/chart.h"

namespace {

// Plays frames through the fixture's step calls. The plain chart runs at 64 counts and 1,024 beat
// units a beat, so one count is 16 units; the numbers in the tests rest on that.
class PlayStep : public PlayTest {
 protected:
  // The plain chart with one LEFT arrow at beat 16 (music count 1,024).
  void stage_one_arrow() {
    ChartMaker m = ChartMaker::plain();
    m.steps().arrow(16 * BEAT, 0x1);
    stage(m);
  }
};

TEST_F(PlayStep, CountInStartsOnTheFirstBeginMark) {
  struct Case {
    u32 first_tempo_beat; // the begin mark at beat 0 lies this far before the tempo map
    bool begin;
    s32 want;
  };
  // 1,600 units before the tempo map are 100 counts, so the counter starts at -100. 1,568 units
  // are only 98 counts but start at -100 too, a whole number of the count-in's steps of 5. With no
  // lead or no begin mark it starts at -10.
  static const Case k_cases[] = {{1600, true, -100}, {1568, true, -100}, {0, true, -10}, {1600, false, -10}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "tempo from " << c.first_tempo_beat << (c.begin ? "" : ", no begin mark"));
    SetUp();
    ChartMaker m = ChartMaker::plain();
    m.tempo_beats = {c.first_tempo_beat, 200 * BEAT};
    // Keeps 16 units a count when the first tempo beat moves, so only the lead changes and not the
    // speed: (204,800 - 1,600) / 16 = 12,700 counts.
    m.tempo_times = {0, (200 * BEAT - c.first_tempo_beat) / 16};
    if (!c.begin) {
      // Beats and codes are parallel lists, so the mark's entry must leave both, or each later
      // code would pair with the wrong beat.
      m.event_beats.erase(m.event_beats.begin());
      m.event_codes.erase(m.event_codes.begin());
    }
    m.steps().arrow(16 * BEAT, 0x1);
    stage(m);
    EXPECT_EQ(w1().music_counter, c.want);
  }
  // From -100 the counter reaches 0 in 20 frames, then follows the clock.
  SetUp();
  ChartMaker m = ChartMaker::plain();
  m.tempo_beats = {1600, 200 * BEAT};
  m.tempo_times = {0, (200 * BEAT - 1600) / 16};
  stage(m);
  // 19 frames of 5 counts take -100 to -5, and the next one lands on 0.
  for (int f = 0; f < 19; f++) step(0);
  EXPECT_EQ(w1().music_counter, -5);
  step(0);
  EXPECT_EQ(w1().music_counter, 0);
  // The counter follows one count behind the clock, so a clock of 11 gives 10.
  step(11);
  EXPECT_EQ(w1().music_counter, 10);
}

TEST_F(PlayStep, CounterCatchesUpAndRunsOnAStoppedClock) {
  stage_one_arrow();
  w1().music_counter = 1000;
  // The counter aims at 1015, one behind the clock. A lag of 15 is taken in one frame; the loop
  // below uses 16, the first lag that is caught up by 7 a frame.
  step(1000 + 16);
  EXPECT_EQ(w1().music_counter, 1000 + 15) << "a small lag is taken at once";
  // Player 2's counter keeps up, so only player 1's moves by the catch-up.
  play_w& w2 = g_game_w.player[1].play_work;
  for (int f = 0; f < 120; f++) {
    // Read anew each frame, so the lag is 16 every time however far the counter has moved. That
    // keeps the catch-up going for the full 120 frames.
    s32 before = w1().music_counter;
    w2.music_counter = before + 16;
    step(before + 17);
    ASSERT_EQ(w1().music_counter, before + 7) << "frame " << f;
  }
  s32 before = w1().music_counter;
  w2.music_counter = before + 16;
  step(before + 17);
  EXPECT_EQ(w1().music_counter, before + 16) << "after 120 frames of catch-up it jumps";

  struct Case {
    s32 counter, u_counter;
    s16 state;
    s32 want;
  };
  static const Case k_cases[] = {
      {1500, 59, 4, 1500},  // frame 60 of the scene: the stopped clock is waited for
      {1500, 60, 4, 1505},  // frame 61 on: the song runs on
      {1000, 60, 4, 1000},  // not yet past 1,000
      {1500, 60, 8, 1503},  // scene codes 8 and 5 step by 3
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "counter " << c.counter << " frame " << c.u_counter + 1);
    // The clock stays at 0 in all these cases, so a counter that moves does so by its own run and
    // not by following the clock.
    w1().music_counter = c.counter;
    g_sys_w.u_counter = c.u_counter;
    g_game_w.state = c.state;
    step(0);
    EXPECT_EQ(w1().music_counter, c.want);
  }
}

TEST_F(PlayStep, BeatCounterOnLongAndSlowSegments) {
  struct Case {
    u32 span_beats, span_counts;
    s32 counter, want;
  };
  // The beat is span_beats * counter / span_counts, rounded down: 131,000 * 30,000 / 32,000 =
  // 122,812.5 gives 122,812. That product is 3,930,000,000, more than a signed 32-bit number
  // holds.
  static const Case k_cases[] = {
      {200 * BEAT, 12800, 6400, 102400},  // halved toward the judge's record
      {131000, 32000, 30000, 122812},     // the product passes 32 bits
      {131000, 32000, 31999, 130995},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "segment " << c.span_beats << " over " << c.span_counts);
    SetUp();
    ChartMaker m;
    // One tempo segment covers the whole chart, and the finish and end marks move with its length.
    m.tempo_beats = {0, c.span_beats};
    m.tempo_times = {0, c.span_counts};
    m.event(0, CHART_EV_BEGIN).event(4 * BEAT, CHART_EV_GO).event(c.span_beats, CHART_EV_FINISH);
    m.event(c.span_beats, CHART_EV_END);
    m.steps().arrow(8 * BEAT, 0x1);
    stage(m);
    // Two counts is a lag small enough to be taken at once, so the frame lands exactly on the
    // counter under test.
    w1().music_counter = c.counter - 2;
    step_at_mc(c.counter);
    EXPECT_EQ(w1().beat_counter, c.want);
  }
}

TEST_F(PlayStep, ReleaseGrace) {
  struct Case {
    int released_frames;
    bool shows_released;
  };
  // A release shows only from its 16th frame on; a gap of up to 15 frames counts as still held.
  static const Case k_cases[] = {{1, false}, {15, false}, {16, true}, {30, true}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << c.released_frames << " frames released");
    SetUp();
    stage_one_arrow();
    pads(0, PAD_LEFT, 0);
    for (int f = 0; f < 3; f++) hc_update();
    release_all();
    bool released = false;
    for (int f = 0; f < c.released_frames; f++) {
      hc_update();
      // Remembers a release seen in any frame, since the new press below sets cur_stat back to 1
      // before the check.
      released = released || g_game_w.hc_work[0].cur_stat == 0;
      EXPECT_EQ(g_game_w.hc_work[0].warning, g_game_w.hc_work[0].cur_stat);
    }
    pads(0, PAD_LEFT, 0);
    hc_update();
    EXPECT_EQ(released, c.shows_released);
    EXPECT_EQ(g_game_w.hc_work[0].cur_stat, 1);
    // The release count is back at 1 after the new press, also when the gap was 30 frames, so old
    // released frames do not eat into the next grace.
    EXPECT_EQ(g_game_w.hc_work[0].release_ct, 1);
  }
}

TEST_F(PlayStep, AJumpMayBeSteppedOverFiveFrames) {
  struct Case {
    int gap;
    u16 want;
  };
  // A press looks back over its own frame and the four before it. RIGHT (0x8) four frames after
  // LEFT (0x1) gives 0x9; after five, LEFT is too old and only 0x8 is left.
  static const Case k_cases[] = {{0, 0x9}, {1, 0x9}, {4, 0x9}, {5, 0x8}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "RIGHT " << c.gap << " frames after LEFT");
    SetUp();
    g_game_w.judge_invalid = 1;
    stage_one_arrow();
    // Far from the arrow at count 1,024, so the presses meet no row.
    w1().music_counter = 100;
    pads(0, PAD_LEFT, c.gap == 0 ? PAD_LEFT | PAD_RIGHT : PAD_LEFT);
    step_at_mc(101);
    for (int f = 1; f <= c.gap; f++) {
      // LEFT is up again before RIGHT goes down, so its bit can come only from the look-back and
      // not from a panel still held.
      release_all();
      if (f == c.gap) pads(0, 0, PAD_RIGHT);
      step_at_mc(101 + f);
      if (f < c.gap) {
        EXPECT_EQ(w1().input, 0) << "a frame without a press looks back at nothing";
      }
    }
    EXPECT_EQ(w1().input, c.want);
  }
}

TEST_F(PlayStep, ResultsOfTheFrame) {
  struct Case {
    const char* name;
    s32 counter;
    s16 gauge;
    int want;
  };
  // The finish mark is at beat 192, count 12,288, and the end at beat 200, count 12,800; both give
  // 2. An empty gauge gives -2 in mid-song.
  static const Case k_cases[] = {
      {"at or before the go mark", 64, 500, -1},
      {"playing", 500, 500, 0},
      {"failed with an empty gauge", 500, 0, -2},
      {"at the finish mark's count", 192 * 64, 500, 2},
      {"past the end", 200 * 64 + 1, 500, 2},
      {"past the training bar's end", 600, 500, 1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    stage_one_arrow();
    p1().cur_point = c.gauge;
    // The bar's end is in beat units: 500 * 16 is count 500, which the case's counter of 600 has
    // passed.
    if (c.want == 1) w1().bar_end = 500 * 16;
    w1().music_counter = c.counter - 2;
    EXPECT_EQ(step_at_mc(c.counter), c.want);
  }
  SetUp();
  p1().mode.style = 0;
  stage_one_arrow();
  // At clock 0 a song with a player would still be before its go mark and give -1, so the 2 comes
  // from the missing player.
  EXPECT_EQ(step(0), 2) << "with nobody playing";
}

TEST_F(PlayStep, ComputerPlayerNeverPressesAtCombo63) {
  ChartMaker m = ChartMaker::plain();
  ChartMaker::Steps& s = m.steps();
  // One arrow on each beat from 8 to 149, going round the four panels: 142 rows.
  for (u32 b = 8; b < 150; b++) s.arrow(b * BEAT, static_cast<u8>(0x1 << (b % 4)));
  struct Case {
    s32 combo;
    bool steps;
  };
  static const Case k_cases[] = {{0, true}, {63, false}, {200, false}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "combo " << c.combo);
    SetUp();
    // Hands player 1 to the computer, so the test presses no pads.
    p1().select = 0;
    stage(m);
    const eval_w& e = p1().stage_evaluation;
    for (s32 mc = 0; mc < 150 * 64; mc += 2) {
      // Written back before every frame, since the first miss would set the combo to 0 and the
      // computer would start pressing again.
      if (c.combo > 0) w1().cur_great_combo = w1().max_great_combo = c.combo;
      step_at_mc(mc);
    }
    int stepped = e.value_ct[0] + e.value_ct[1] + e.value_ct[2] + e.value_ct[3] + e.value_ct[4];
    // The bound is loose on purpose of the check: the computer need not hit every row. The next
    // line then requires each of the 142 rows to be judged once, stepped or missed.
    EXPECT_EQ(stepped > 50, c.steps) << stepped << " rows stepped";
    EXPECT_EQ(stepped + e.value_ct[5], 142);
  }
}

// A freeze of LEFT (and of DOWN in the jump case) from beat 16 to beat 18.
class PlayFreeze : public PlayTest {
 protected:
  void stage_freeze(u8 panels) {
    ChartMaker m = ChartMaker::plain();
    m.steps().arrow(16 * BEAT, panels).freeze(18 * BEAT, panels);
    stage(m);
    // Ends two counts before the arrow with nothing pressed, so the first frame of hold falls
    // exactly on the row and the step is judged level 0.
    w1().music_counter = plain_mc(16 * BEAT) - 4;
    step_at_mc(plain_mc(16 * BEAT) - 2);
  }
  // Steps at 2 counts a frame up to beat `to` with `held` down (pressed in the
  // first frame).
  void hold(u32 held, u32 to_beat) {
    // The panels count as pressed only in the first frame and as held after it. The loop starts
    // from the current counter, so calls can be chained to change the panels in mid-freeze.
    pads(0, held, held);
    for (s32 mc = w1().music_counter + 2; mc <= plain_mc(to_beat); mc += 2) {
      step_at_mc(mc);
      pads(0, held, 0);
    }
  }
};

TEST_F(PlayFreeze, HeldToTheEnd) {
  stage_freeze(0x1);
  // Runs a beat past the freeze's end at beat 18, so that its result is in before the checks.
  hold(PAD_LEFT, 19 * BEAT);
  const eval_w& e = p1().stage_evaluation;
  EXPECT_EQ(e.value_ct[0], 1);
  EXPECT_EQ(e.freez_value_ct[0], 1);
  EXPECT_EQ(e.freez_value_ct[1], 0);
  // Slot 3 is 1 here and in LetGoEarly alike, so it counts the freeze whichever way it ended.
  EXPECT_EQ(e.freez_value_ct[3], 1);
}

TEST_F(PlayFreeze, LetGoEarly) {
  stage_freeze(0x1);
  hold(PAD_LEFT, 16 * BEAT + 256);
  hold(0, 19 * BEAT);
  const eval_w& e = p1().stage_evaluation;
  EXPECT_EQ(e.freez_value_ct[0], 0);
  EXPECT_EQ(e.freez_value_ct[1], 1);
  EXPECT_EQ(e.freez_value_ct[3], 1);
  const sequence& r = rec(record_at(16 * BEAT));
  EXPECT_GT(r.hold_length[0], 0u);
  // The panel was held for 256 units of a freeze of 2,048. The bound of 512 leaves room for the
  // frames it takes to notice the release, yet stays far from the full length.
  EXPECT_LT(r.hold_length[0], 512u);
}

TEST_F(PlayFreeze, AJumpFailsTogether) {
  stage_freeze(0x3);
  hold(PAD_LEFT | PAD_DOWN, 16 * BEAT + 256);
  // Only DOWN is let go; LEFT stays down to the end and must still fail.
  hold(PAD_LEFT, 19 * BEAT);
  const eval_w& e = p1().stage_evaluation;
  EXPECT_EQ(e.freez_value_ct[0], 0);
  // One failure for the whole row, not one for each of its two panels.
  EXPECT_EQ(e.freez_value_ct[1], 1);
  const sequence& r = rec(record_at(16 * BEAT));
  EXPECT_EQ(r.hold_length[0], r.hold_length[1]) << "the held panel fails with the other";
}

} // namespace
