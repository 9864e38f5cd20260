// The workout calendar: day numbers and their inverse, weekdays, the
// console clock's date with its retries, the daily history and the calorie
// means, and a stage merged into the records.
#include "data/diet.h"

#include "data/minfo.h"
#include "data/savedata.h"
#include "platform/cdvd/cdvd.h"      // host_cdvd_clock_set, host_cdvd_clock_fail
#include "src/AM/q840/play/game_w.h" // g_game_w

#include <gtest/gtest.h>

#include <cstring> // memset
#include <ctime>   // struct tm

TEST(DietCalendar, DayNumbers) {
  struct Case {
    s32 y, m, d, n;
    int weekday; // 0 Sunday
  };
  static const Case k_cases[] = {
      {1, 1, 1, 1, 1},          // a Monday in the proleptic calendar
      {1, 12, 31, 365, 1},
      {2, 1, 1, 366, 2},
      {4, 12, 31, 1461, 5},
      {100, 3, 1, 36219, 1},
      {1999, 12, 25, 730113, 6},
      {1999, 12, 26, 730114, 0},
      {2000, 1, 1, 730120, 6},
      {2000, 1, 2, 730121, 0},
      {2000, 2, 29, 730179, 2},
      {2004, 12, 31, 731946, 5},
      {2026, 12, 19, 739969, 6},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
    EXPECT_EQ(diet_day_number(c.y, c.m, c.d), c.n);
    EXPECT_EQ(diet_weekday(c.n), c.weekday);
    DietDate out{};
    diet_date_from_day(&out, c.n);
    EXPECT_EQ(out.year, c.y);
    EXPECT_EQ(out.month, c.m);
    EXPECT_EQ(out.day, c.d);
  }
  EXPECT_EQ(diet_day_number(2001, 2, 29), diet_day_number(2001, 3, 1));
}

TEST(DietCalendar, EveryDayRoundTrips) {
  // Every day of the first years and around the turn of the century, and
  // weekdays stepping by one.
  for (s32 n = 1; n < 3000; n++) {
    DietDate d{};
    diet_date_from_day(&d, n);
    ASSERT_EQ(diet_day_number(d.year, d.month, d.day), n) << n;
    ASSERT_EQ(diet_weekday(n + 1), (diet_weekday(n) + 1) % 7) << n;
  }
  for (s32 n = 729000; n < 732000; n++) {
    DietDate d{};
    diet_date_from_day(&d, n);
    ASSERT_EQ(diet_day_number(d.year, d.month, d.day), n) << n;
  }
}

namespace {

class DietTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::memset(&SaveData, 0, sizeof SaveData);
    std::memset(&g_game_w, 0, sizeof g_game_w);
    diet_reset_all();
    g_game_w.event_mode = 0;
    host_cdvd_reset();
  }
  void TearDown() override { host_cdvd_reset(); }
  // Steps the date reading until it is known; the frames it took.
  int read_today() {
    diet_today_reset();
    for (int f = 1; f < 1000; f++)
      if (diet_update_today()) return f;
    return -1;
  }
};

} // namespace

TEST_F(DietTest, TodayFromTheClock) {
  struct tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11; // December: the clock holds 0x12, which is twelve
  t.tm_mday = 19;
  ASSERT_TRUE(host_cdvd_clock_set(t));
  struct Case {
    int failures;
    s32 y, m, d;
  };
  static const Case k_cases[] = {{0, 2026, 12, 19}, {3, 2026, 12, 19}, {4, 2002, 1, 1}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.failures);
    host_cdvd_clock_fail(c.failures);
    EXPECT_GT(read_today(), 30 * (c.failures > 3 ? 3 : c.failures));
    EXPECT_EQ(diet_work.date, diet_day_number(c.y, c.m, c.d));
    host_cdvd_clock_fail(0);
  }
}

TEST_F(DietTest, HistoryInsertAndFull) {
  _tag_cDietHistory* h = diet_data[0].history;
  h[0].date = 10;
  h[1].date = 30;
  _tag_cDietHistory* e = diet_new_history(0, 20);
  EXPECT_EQ(e, &h[2]);
  e->date = 20;
  diet_sort_history(0);
  EXPECT_EQ(h[0].date, 10);
  EXPECT_EQ(h[1].date, 20);
  EXPECT_EQ(h[2].date, 30);
  EXPECT_EQ(diet_history_index(0, 20), 1);
  EXPECT_EQ(diet_history_index(0, 25), DIET_HISTORY_DAYS);
  EXPECT_EQ(diet_last_date(0), 30);
  EXPECT_EQ(diet_first_date(0), 10);

  // A full history makes room by dropping its oldest day.
  for (int i = 0; i < DIET_HISTORY_DAYS; i++) h[i] = _tag_cDietHistory{100 + i, 0, 0, 0, 0};
  e = diet_new_history(0, 5000);
  e->date = 5000;
  diet_sort_history(0);
  EXPECT_EQ(h[0].date, 101);
  EXPECT_EQ(h[DIET_HISTORY_DAYS - 2].date, 100 + DIET_HISTORY_DAYS - 1);
  EXPECT_EQ(h[DIET_HISTORY_DAYS - 1].date, 5000);
}

TEST_F(DietTest, RunningMeans) {
  diet_song_calorie_add(0, 3, 2, 100);
  diet_song_calorie_add(0, 3, 2, 200);
  EXPECT_EQ(SaveData.diet_calorie_record[0].song_calorie[3][1], 150u);
  EXPECT_EQ(SaveData.diet_calorie_record[0].song_play_count[3][1], 2u);
  // A mean times its count past 32 bits stays exact.
  _tag_cDietCalorieRecord& r = SaveData.diet_calorie_record[1];
  r.program_calorie[5] = 9000000;
  r.program_play_count[5] = 1000;
  diet_program_calorie_add(1, 5, 9000000);
  EXPECT_EQ(r.program_calorie[5], 9000000u);
  EXPECT_EQ(r.program_play_count[5], 1001u);
  // Programs 6 and 7 and rows past the table change nothing.
  _tag_cDietCalorieRecord before = r;
  diet_program_calorie_add(1, 6, 100);
  diet_program_calorie_add(1, 7, 100);
  diet_program_calorie_add(1, -1, 100);
  diet_song_calorie_add(1, SAVE_SONG_ROWS, 1, 100);
  EXPECT_EQ(std::memcmp(&before, &r, sizeof r), 0);
  EXPECT_EQ(diet_get_program_calorie(1, 6), 0u);
}

TEST_F(DietTest, StageIntoTheHistory) {
  SaveData.wk_save[0].calorie_check = 1;
  SaveData.wk_save[1].calorie_check = 1;
  g_game_w.player[0].mode.style = 1;
  g_game_w.player[1].mode.style = 2; // double play adds nothing
  g_game_w.player[0].cal = g_game_w.player[1].cal = 5000;
  g_game_w.player[0].old_cal = g_game_w.player[1].old_cal = 1000;
  g_game_w.diet_play_time = 7200;
  g_game_w.old_play_time = 0;
  g_game_w.music = 0; // no song row
  diet_work.date = 739604;
  diet_data[0].weight = 620;
  diet_count_stage(0);
  diet_record_stage();
  const _tag_cDietHistory* e = diet_find_history(0, 739604);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->weight, 620);
  EXPECT_EQ(e->calorie, 4000);
  EXPECT_EQ(e->play_time, 120);
  EXPECT_EQ(e->play_count, 1);
  EXPECT_EQ(diet_work.player[0].daily_data_index, 0);
  EXPECT_EQ(diet_find_history(1, 739604), nullptr);
}
