// The music select's rules as tables: the hold repeat, the difficulty
// search for missing charts, the roulette's kinds and slowing intervals,
// the random entry's chart check, the late join's partner, and the wheel's
// row positions, lights, collapse width, palette and BPM swing.
#include "tests/select/msel_fixture.h"

#include "core/sys_w.h" // g_sys_w

namespace {

// The press itself is not a repeat, so counts 1 to 29 answer no. The first yes comes at 30 and the
// next ones 6 apart; 54 would be the fifth, past the end of this loop.
TEST(MselHold, HoldingADirectionStepsAtOnceThenEverySixFramesFromThirty) {
  std::vector<int> repeats;
  for (int count = 1; count <= 50; count++)
    if (msel_hold_repeats(count)) repeats.push_back(count);
  EXPECT_EQ(repeats, (std::vector<int>{30, 36, 42, 48}));
}

// A song with single charts by nibble: index 0 light .. 4 beginner.
u32 charts(int light, int standard, int heavy, int challenge, int beginner) {
  // Nothing is masked, so a value above 15 would spill into the next chart's nibble. For example,
  // charts(2, 4, 6, 8, 1) packs to 0x18642.
  return static_cast<u32>(light | standard << 4 | heavy << 8 | challenge << 12 | beginner << 16);
}

TEST_F(MselList, TheShownKindIsTheNearestChartTheSongHas) {
  struct Case {
    const char* name;
    u32 single;
    u32 special;
    // Kinds are not the nibble indices: 1 is LIGHT, 2 STANDARD, 3 HEAVY, 6 CHALLENGE, 7 BEGINNER
    // and 8 edit. Direction -1 is UP and 1 is DOWN.
    int wanted, direction, want;
  };
  const Case k_cases[] = {
      {"the wanted chart is there", charts(2, 4, 6, 8, 1), 0, 2, -1, 2},
      {"no STANDARD: LIGHT first by the default row", charts(2, 0, 6, 0, 1), 0, 2, -1, 1},
      {"no STANDARD nor LIGHT: BEGINNER", charts(0, 0, 6, 0, 1), 0, 2, -1, 7},
      {"only HEAVY", charts(0, 0, 6, 0, 0), 0, 2, -1, 3},
      {"DOWN from HEAVY passes CHALLENGE for edit", charts(2, 4, 6, 8, 1), 0, 6, 1, 8},
      {"CHALLENGE wanted shows HEAVY", charts(2, 4, 6, 8, 1), 0, 6, -1, 3},
      {"edit stays edit", charts(2, 4, 6, 8, 1), 0, 8, -1, 8},
      {"no chart at all: edit", charts(0, 0, 0, 0, 0), 0, 2, -1, 8},
      {"the random entry shows the wanted kind", charts(0, 0, 0, 0, 0), 0x2, 7, -1, 7},
      {"the random entry shows CHALLENGE as HEAVY", charts(0, 0, 0, 0, 0), 0x2, 6, -1, 3},
  };
  music_info* p = minfo_get_by_dance(1);
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    p->difficulty[0] = c.single;
    p->special = c.special;
    EXPECT_EQ(msel_pick_kind(p, 0, c.wanted, c.direction), c.want);
  }
  // Without a song there are no charts to search, and the wanted kind comes back as it is.
  EXPECT_EQ(msel_pick_kind(nullptr, 0, 2, -1), 2);
  // The record still holds the last case's random entry, which would show the wanted 3; getting 1
  // proves that the course rule wins.
  g_game_w.oni_nonstop_mode = 1;
  EXPECT_EQ(msel_pick_kind(p, 0, 3, -1), 1); // courses play LIGHT
}

TEST_F(MselList, UpAndDownStepThroughTheKindsWithoutWrapping) {
  struct Case {
    const char* name;
    u32 single;
    bool dbl;
    int shown, dir, want; // 0: nothing changes
  };
  const Case k_cases[] = {
      {"UP on BEGINNER", charts(2, 4, 6, 8, 1), false, 7, -1, 0},
      {"DOWN on edit", charts(2, 4, 6, 8, 1), false, 8, 1, 0},
      {"DOWN from HEAVY passes CHALLENGE", charts(2, 4, 6, 8, 1), false, 3, 1, 8},
      {"DOWN from LIGHT", charts(2, 4, 6, 8, 1), false, 1, 1, 2},
      {"UP from STANDARD", charts(2, 4, 6, 8, 1), false, 2, -1, 1},
      {"UP from LIGHT without a beginner chart", charts(2, 4, 6, 8, 0), false, 1, -1, 0},
      {"UP from LIGHT in a double game", charts(2, 4, 6, 8, 1), true, 1, -1, 0},
      {"DOWN from LIGHT skips a missing STANDARD", charts(2, 0, 6, 8, 1), false, 1, 1, 3},
  };
  music_info* p = minfo_get_by_dance(1);
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // Both chart words get the same charts, so the 0 for UP in a double game comes from the style
    // and not from a missing beginner chart.
    p->difficulty[0] = p->difficulty[1] = c.single;
    g_game_w.player[0].mode.style = c.dbl ? 2 : 1;
    EXPECT_EQ(msel_kind_candidate(p, c.dbl, c.shown, c.shown, c.dir), c.want);
  }
}

TEST(MselRoulette, TheKindComesFromTheEntryTimeAndTheStage) {
  struct Case {
    u32 enter_time;
    int stage, want;
  };
  // Not every song is unlocked in a cleared save data.
  minfo_init();
  // This test has no fixture to clear the save data, so what an earlier test left there could
  // change the expected kinds.
  std::memset(&SaveData, 0, sizeof SaveData);
  // 199 and 200 at stage 0, and 203 and 204 at stage 6, stand on either side of a change of kind.
  const Case k_cases[] = {
      {5, 0, 2}, {12, 0, 1}, {15, 0, 0}, {199, 0, 0}, {200, 0, 3}, {203, 6, 3}, {204, 6, 2}, {3, 7, 3},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.enter_time);
    EXPECT_EQ(msel_roulette_kind(c.enter_time, c.stage), c.want);
  }
}

TEST_F(MselList, TheRouletteSlowsThroughItsIntervalsAndStops) {
  use_songs({{1, 0, 150}, {2, 0, 150}, {3, 0, 150}});
  g_game_w.music_select_mode = 1;
  msel_work& w = *work_;
  msel_build_list(&w);
  // Set only after the build, so the list was built with the state still 0 and no candidates
  // inserted.
  w.roulette_state = MSEL_RL_SLOW;
  w.roulette_interval = 2;
  w.roulette_speed = 2;
  w.roulette_kind = 0;
  // Starts with the first interval, because the loop records only changes.
  std::vector<int> intervals{w.roulette_interval};
  // The limit of 2000 turns a roulette that never stops into a failed check instead of a hang.
  for (int f = 0; f < 2000 && w.roulette_state == MSEL_RL_SLOW; f++) {
    g_sys_w.s_counter = static_cast<u32>(f);
    int step = msel_roulette_spin(&w);
    if (w.roulette_interval != intervals.back()) intervals.push_back(w.roulette_interval);
    if (step) msel_wheel_step(&w, step);
    w.wheel_pos = w.wheel_target; // settled at once
  }
  EXPECT_EQ(intervals, (std::vector<int>{2, 3, 5, 7, 10, 14, 19, 26, 35, 46, 61}));
  EXPECT_EQ(w.roulette_state, MSEL_RL_STOPPING);
  // Stopping takes two calls: the loop ends at STOPPING, and one more spin with the wheel at rest
  // reaches STOPPED.
  msel_roulette_spin(&w);
  EXPECT_EQ(w.roulette_state, MSEL_RL_STOPPED);
}

TEST_F(MselList, TheRandomEntryDrawsASongEveryPlayerCanPlay) {
  // Only song 2 has a beginner chart, and no LIGHT one: a beginner player
  // must get it (checking the LIGHT chart would turn it down).
  use_songs({{1, 0, 150}, {2, 0, 150}, {3, 0, 150}});
  // Every song before the random entry is rewritten, not just the three selectable ones, so no
  // other record brings a beginner chart of its own.
  for (int n = 1; n < MSEL_RANDOM_SONG; n++)
    if (music_info* p = minfo_get_by_dance(n)) p->difficulty[0] = n == 2 ? charts(0, 5, 7, 9, 1) : charts(3, 5, 7, 9, 0);
  g_game_w.player[0].mode.style = 1;
  g_game_w.player[0].mode.seq_kind = 7;
  // One draw could land on song 2 by luck, so it is repeated, starting from the random entry each
  // time.
  for (int round = 0; round < 20; round++) {
    SCOPED_TRACE(round);
    g_game_w.mip = minfo_get_by_dance(MSEL_RANDOM_SONG);
    msel_random_resolve();
    EXPECT_EQ(g_game_w.music, 2);
    EXPECT_EQ(g_game_w.select_randaom_flag, 1);
  }
}

TEST_F(MselList, ALateJoinGivesEveryDancerAPartner) {
  struct Case {
    int dancer;
    bool partner_open;
    int want0, want1;
  };
  const Case k_cases[] = {
      {0, true, 0, 14},   // the table's partner
      {3, false, 3, 29},  // partner locked, a low dancer: substitute 29
      {15, false, 15, 28},
      {25, true, 25, 28}, // past the table: the substitute
      {29, true, 29, 28},
      {26, true, 26, 26}, // no dancer: nothing changes
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.dancer);
    // The join writes the style and the dancers, which would otherwise carry over into the next
    // case.
    std::memset(&g_game_w, 0, sizeof g_game_w);
    std::memset(&SaveData, 0, sizeof SaveData);
    msel_work w{};
    g_game_w.style = 1;
    g_game_w.player[0].select = 2;
    g_game_w.player[0].mode.style = 1;
    g_game_w.dancer_id[0] = static_cast<u8>(c.dancer);
    // 26 stands for no dancer, so the second side starts empty and the join has to fill it.
    g_game_w.dancer_id[1] = 26;
    // Despite the field's name, a set bit opens a dancer: with all bits set dancer 0 gets partner
    // 14, while cleared data leaves dancer 3 with the substitute.
    if (c.partner_open) SaveData.HideDoll[0] = 0xFFFFFFFF;
    msel_late_join(&w);
    EXPECT_EQ(g_game_w.style, 5);
    EXPECT_EQ(g_game_w.player[1].mode.style, 5);
    EXPECT_EQ(g_game_w.dancer_id[0], c.want0);
    EXPECT_EQ(g_game_w.dancer_id[1], c.want1);
  }
}

TEST(MselWheel, RowsStandOnTheRingAndLightAroundTheCursor) {
  struct Case {
    int r;
    int x, y;
    int light;
  };
  // Row 6 is the cursor. Rows at equal distance from it share their y and mirror about x = -79:
  // rows 4 and 8 stand at -320 and 162, which add up to -158.
  const Case k_cases[] = {
      {6, -79, -92, 128}, {5, -296, -22, 128}, {4, -320, 36, 128}, {3, -322, 96, 120}, {2, -293, 156, 96},
      {7, 138, -22, 128}, {8, 162, 36, 128},  {9, 164, 96, 120},  {10, 135, 156, 96}, {0, 0, 0, 50},
  };
  msel_work w{};
  w.sweep_len = 44;
  w.sweep_count = 44;
  // This value means nothing is decided yet, so the lights in the table are the undimmed ones.
  w.decide_time = 0xFFFFFFFF;
  w.list_count = 20;
  const s32 sx[13] = {}, sy[13] = {};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.r);
    int x, y;
    msel_wheel_row_pos(&w, c.r, sx, sy, 0, 0, 0, &x, &y);
    // Row 0 is in the table for its light only; its zero coordinates are not expected values.
    if (c.r != 0) {
      EXPECT_EQ(x, c.x);
      EXPECT_EQ(y, c.y);
    }
    EXPECT_EQ(msel_wheel_row_light(&w, c.r), c.light);
  }
  // A decision halves every row's light but the cursor's.
  w.decide_time = 5;
  EXPECT_EQ(msel_wheel_row_light(&w, 5), 64);
  EXPECT_EQ(msel_wheel_row_light(&w, 6), 128);
}

TEST(MselWheel, TheSortCollapseNarrowsThePlatesAndOpensThemAgain) {
  struct Case {
    int count, want;
  };
  // Closing gives -13 x (count - 1) and opening -13 x (33 - count), both held at -162. Count 13
  // gives -156, 14 would give -169 and is held, and 28 gives -13 x 5 = -65. Count 0 stays at 0
  // instead of turning positive.
  const Case k_cases[] = {{0, 0}, {1, 0}, {2, -13}, {10, -117}, {13, -156}, {14, -162}, {16, -162},
                          {17, -162}, {21, -156}, {28, -65}, {32, -13}};
  msel_work w{};
  w.sweep_collapse = 1;
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.count);
    w.sweep_count = c.count;
    EXPECT_EQ(msel_collapse_width(&w), c.want);
  }
  // The count is still 32, which gave -13 a moment ago, so the 0 comes from the flag alone.
  w.sweep_collapse = 0;
  EXPECT_EQ(msel_collapse_width(&w), 0);
}

TEST(MselWheel, ThePaletteRampsLieInTheCLUTsOrder) {
  struct Case {
    int k, i, index;
    u32 colour;
  };
  // Level of step 15 is 249 >> 3 = 31; ramp 0's weights 32, 32, 4.
  const Case k_cases[] = {
      {0, 0, 0, 0x00000000},          // black is transparent
      {0, 15, 23, 0x8018f8f8},        // (31, 31, 3) << 3
      {1, 8, 24, 0x80208020},         // level 16: (4, 16, 4)
      {2, 15, 55, 0x80f8b858},        // (11, 23, 31 clamped)
      {12, 3, 6 * 8 + 6 * 24 + 3, 0x80181800},
      {5, 7, 3 * 8 + 2 * 24 + 7, 0x80080868},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << c.k << "/" << c.i);
    // Two ramps share 32 entries, with their halves interleaved in blocks of 8: the index is 32 x
    // (k / 2) + 8 x (k mod 2) + 16 x (i / 8) + i mod 8. Ramp 2, step 15 gives 32 + 0 + 16 + 7 =
    // 55.
    EXPECT_EQ(msel_palette_index(c.k, c.i), c.index);
    // Red is the low byte and the top byte is 0x80 except for black: (11, 23, 31) shifted left by
    // 3 is 0x58, 0xb8, 0xf8, packed as 0x80f8b858.
    EXPECT_EQ(msel_palette_entry(c.k, c.i), c.colour);
  }
}

TEST(MselInfo, TheBpmSwingsAcrossTheTempoRangeAndRestsOnASingleTempo) {
  // Both start outside the tempo range, so the first value replaces them.
  int lo = 999, hi = 0;
  for (u32 s = 0; s < 480; s++) {
    int v = msel_bpm_value(180, 90, s);
    lo = std::min(lo, v), hi = std::max(hi, v);
    EXPECT_EQ(msel_bpm_value(150, 150, s), 150);
  }
  // Exact ends show that the swing reaches both tempos within 480 counts and never overshoots
  // them.
  EXPECT_EQ(lo, 90);
  EXPECT_EQ(hi, 180);
}

} // namespace
