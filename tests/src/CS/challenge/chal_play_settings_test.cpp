// The start of challenge play taken from the subject: gauge, strictness,
// lives and lead-in with their defaults and the versus games' own, and
// where the song starts.
#include "src/CS/challenge/chal_sys.h"
#include "tests/src/CS/challenge/chal_test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(ChalPlaySettings, DefaultsItemsAndVersus) {
  static const ChalJudgeItem k_none[] = {{CHAL_KIND_END}};
  static const ChalJudgeItem k_set[] = {{37, 800}, {41, 7}, {42, 2048}, {CHAL_KIND_END}};
  static const ChalJudgeItem k_high[] = {{37, 1500}, {CHAL_KIND_END}};
  static const ChalJudgeItem k_low[] = {{37, -3}, {CHAL_KIND_END}};
  struct Case {
    const char* name;
    const ChalJudgeItem* list;
    s8 start_life;
    u8 style;
    s32 vs_type;
    s32 gauge, strictness;
    u8 life_mode;
    s32 lives, lead_in;
  };
  const Case k_cases[] = {
      {"defaults", k_none, -1, 1, 0, 500, 20, 0, 0, 0},
      {"the subject's items", k_set, -1, 1, 0, 800, 7, 0, 0, 2048},
      {"gauge clamped high", k_high, -1, 1, 0, 1000, 20, 0, 0, 0},
      {"gauge clamped low", k_low, -1, 1, 0, 0, 20, 0, 0, 0},
      {"three lives", k_none, 3, 1, 0, 500, 20, 1, 3, 0},
      {"life mode without lives", k_none, 0, 1, 0, 500, 20, 1, 0, 0},
      {"a versus game", k_none, -1, 5, 1, 500, 20, 0, 0, 4096},
      {"a versus race", k_none, -1, 5, 2, 250, 20, 0, 0, 4096},
      {"a race's items win", k_set, -1, 5, 2, 800, 7, 0, 0, 2048},
      {"a subject for two", k_none, -1, 5, 0, 500, 20, 0, 0, 0},
      {"race type outside versus style", k_none, -1, 1, 2, 500, 20, 0, 0, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    chal_fixture_reset();
    chal_fixture_subject(c.list);
    ChalSubjectData* row = chal_data_get_phed(CHAL_VS_ROW);
    s8 saved = row->start_life;
    row->start_life = c.start_life;
    g_game_w.player[0].mode.style = c.style;
    chal_get_work()->vs_subj.type = c.vs_type;
    ChalPlaySettings s = chal_play_settings(chal_get_work());
    row->start_life = saved;
    EXPECT_EQ(s.gauge, c.gauge);
    EXPECT_EQ(s.strictness, c.strictness);
    EXPECT_EQ(s.life_mode, c.life_mode);
    EXPECT_EQ(s.lives, c.lives);
    EXPECT_EQ(s.lead_in, c.lead_in);
  }
}

// Play starts two bars plus the lead-in before the window, never before
// the chart's begin mark, on a music count rounded down to a multiple of
// five after taking four off.
TEST(ChalPlayStart, BeatAndRoundedCount) {
  struct Beat {
    s32 window, begin, lead_in, start;
  };
  static const Beat k_beats[] = {
      {40960, 0, 0, 32768},      {40960, 0, 4096, 28672}, {40960, 36000, 0, 36000},
      {8192, 2048, 0, 2048},     {12288, 4096, 0, 4096},  {4096, -1024, 4096, -1024},
  };
  for (const Beat& b : k_beats) {
    SCOPED_TRACE(b.window);
    EXPECT_EQ(chal_play_start_beat(b.window, b.begin, b.lead_in), b.start);
  }
  struct Count {
    s32 m, start;
  };
  static const Count k_counts[] = {
      {0, 0}, {3, 0}, {4, 0}, {8, 0}, {9, 5}, {13, 5}, {14, 10}, {1004, 1000}, {1003, 995}, {-1, -5}, {-6, -10},
  };
  for (const Count& c : k_counts) {
    SCOPED_TRACE(c.m);
    EXPECT_EQ(chal_play_start_count(c.m), c.start);
  }
}

} // namespace
