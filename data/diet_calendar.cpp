// The workout calendar and records: day numbers and weekdays, today's date
// from the console clock, each player's daily history, and the calorie
// means of songs and workout programs in the system save data.
//
// Needs the console clock (sceCdReadClock, in BCD, and its conversion to
// local time), the frame pacing's rate, the players' records and the song
// table.
#include "data/diet.h"

#include "core/vsync.h"              // vsync_get_rate
#include "data/minfo.h"              // minfo_index_of_dance
#include "data/savedata.h"           // wk_save, diet_calorie_record
#include "platform/cdvd/cdvd.h"      // sceCdReadClock
#include "platform/scf/scf.h"        // sceScfGetLocalTimefromRTC
#include "src/AM/q840/play/game_w.h" // g_game_w

#include <algorithm> // min
#include <cstring>   // memset, memmove

namespace {

constexpr s32 k_month_days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr s32 CALORIE_MAX = 9999999;
constexpr s32 PLAY_COUNT_MAX = 999999;
constexpr s32 PLAY_TIME_MAX = 86400;
constexpr u32 MEAN_LIMIT = 10000000;
constexpr u32 MEAN_COUNT_MAX = 0xFFFFFF00u;
constexpr int PROGRAMS = 6;
constexpr int CLOCK_TRIES = 4;
constexpr u8 CLOCK_FAILED = 15;
constexpr int WORKOUT_PROGRAM_FIRST_COURSE = 29;

bool leap(s32 y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
s32 year_days(s32 y) { return leap(y) ? 366 : 365; }
s32 month_days(s32 y, int m) { return m == 2 && leap(y) ? 29 : k_month_days[m - 1]; }

// Each nibble is one decimal digit: 0x25 gives 25.
int bcd(u8 v) { return (v >> 4) * 10 + (v & 0xF); }

struct ClockWork {
  s32 frames;
  sceCdCLOCK rtc;
  DietDate* out;
  s32 retries;
  s32 state;
  s32 flag;
} g_clock;

DietDate g_today;

// An index other than 1 selects the first record, so the array is not overrun.
_tag_cDietData& rec(int p) { return diet_data[p == 1 ? 1 : 0]; }

// Caps the top only. Callers add in 64 bits, so the sum cannot overflow before it is compared.
s32 held(s64 v, s32 max) { return static_cast<s32>(v > max ? max : v); }

// The mean of a cell and its count after value v.
void mean_add(u32* mean, u32* count, u32 v) {
  if (v > static_cast<u32>(CALORIE_MAX)) v = CALORIE_MAX;
  u32 n = *count;
  // Once the count reaches its limit the mean is frozen, which also keeps n + 1 from wrapping to
  // 0.
  if (n + 1 == 0 || n >= MEAN_COUNT_MAX) return;
  // The old mean is weighted by its count: mean 100 over 3 plays and a new 200 give (200 + 300) /
  // 4 = 125. The product needs 64 bits, and the division drops the fraction.
  u64 m = (static_cast<u64>(v) + static_cast<u64>(*mean) * n) / (static_cast<u64>(n) + 1);
  if (m < MEAN_LIMIT) {
    *mean = static_cast<u32>(m);
    *count = n + 1;
  }
}

int calorie_kind(int seq_kind) {
  switch (seq_kind) {
    case 2: return 1;
    case 3: return 2;
    case 6: return 3;
    case 7: return 4;
    // Kinds not listed share cell 0.
    default: return 0;
  }
}

} // namespace

s32 diet_day_number(s32 y, s32 m, s32 d) {
  // Keeps the month within the table of month lengths.
  if (m < 1 || m > 12) m = m < 1 ? 1 : 12;
  // 29 February of a common year counts as 1 March.
  if (!leap(y) && m == 2 && d == 29) {
    m = 3;
    d = 1;
  }
  // Leap years before y: for 2000 that is 499 - 19 + 4 = 484, so 1 January 2000 is day 484 * 366 +
  // 1515 * 365 + 1 = 730120.
  s32 l = (y - 1) / 4 - (y - 1) / 100 + (y - 1) / 400;
  s32 days = l * 366 + (y - 1 - l) * 365;
  for (int i = 1; i < m; i++) days += k_month_days[i - 1];
  days += d;
  // The table gives February 28 days, so dates from March on add the leap day here.
  if (m >= 3 && leap(y)) days++;
  return days;
}

void diet_date_from_day(DietDate* out, s32 n) {
  if (n < 1) n = 1;
  // The year guess never passes the date's own year; below day 366 it is
  // year 1.
  s32 y = std::max<s32>(1, n / 366);
  // r is the day counted from 1 January of y, starting at 1. For n = 730120 the guess is 1994 and
  // r is 2192; the loop takes off six years and ends at 2000 with r = 1.
  s32 r = n + 1 - diet_day_number(y, 1, 1);
  while (r > year_days(y)) {
    r -= year_days(y);
    y++;
  }
  int m = 1;
  while (m < 12 && r > month_days(y, m)) {
    r -= month_days(y, m);
    m++;
  }
  out->year = y;
  out->month = m;
  out->day = r;
}

int diet_weekday(s32 n) {
  // Day 730120, 1 January 2000, was a Saturday, hence the 6; the next day gives 7 % 7 = 0, Sunday.
  s32 w = (n - diet_day_number(2000, 1, 1) + 6) % 7;
  // For days before 2000 the remainder can be negative, so it is moved back into 0 to 6.
  return w < 0 ? w + 7 : w;
}

void diet_clock_init(DietDate* out) {
  g_clock = ClockWork{};
  g_clock.out = out;
}

int diet_clock_step() {
  int result = 0;
  // Half the frames when the pacing runs at other than every vertical blank.
  s32 wait = vsync_work() == nullptr || vsync_get_rate() == 1 ? 30 : 15;
  switch (g_clock.state) {
    case 0:
      // A failed read returns to state 0, so each retry waits the full time again. The retry count
      // is not cleared here; only diet_clock_init does that.
      g_clock.state = 1;
      g_clock.frames = 0;
      g_clock.flag = 0;
      [[fallthrough]];
    case 1:
      if (g_clock.frames >= wait) g_clock.state = 2;
      break;
    case 2:
      if (sceCdReadClock(&g_clock.rtc) == 1 && g_clock.rtc.stat == 0) {
        g_clock.state = 3;
      } else if (++g_clock.retries < CLOCK_TRIES) {
        g_clock.state = 0;
      } else {
        // Marks the clock as unread, so that state 3 writes the fixed date instead of converting.
        g_clock.rtc.stat = CLOCK_FAILED;
        g_clock.state = 3;
      }
      break;
    case 3:
      if (g_clock.out != nullptr) {
        if (g_clock.rtc.stat != 0) {
          *g_clock.out = DietDate{2002, 1, 1};
        } else {
          // The conversion works on the record in place and must come before the BCD fields are
          // read.
          sceScfGetLocalTimefromRTC(&g_clock.rtc);
          g_clock.out->year = 2000 + bcd(g_clock.rtc.year);
          g_clock.out->month = bcd(g_clock.rtc.month);
          g_clock.out->day = bcd(g_clock.rtc.day);
        }
      }
      result = 1;
      break;
  }
  g_clock.frames++;
  return result;
}

int diet_update_today() {
  switch (diet_work.step) {
    case 0:
      g_today = DietDate{};
      diet_work.step = 1;
      return 0;
    case 1:
      diet_clock_init(&g_today);
      diet_work.step = 2;
      // The clock's first step runs in the same call that sets it up.
      [[fallthrough]];
    case 2:
      if (diet_clock_step() != 1) return 0;
      diet_work.date = diet_day_number(g_today.year, g_today.month, g_today.day);
      diet_work.step = 3;
      return 1;
    case 3: return 1;
    default: return 0;
  }
}

// Clears the step only: diet_work.date keeps its old value until the next read finishes.
void diet_today_reset() { diet_work.step = 0; }

// A binary search, so it needs the entries in date order. Empty entries carry a date later than
// real ones and so sort to the end without a special case.
int diet_history_index(int p, s32 date) {
  const _tag_cDietHistory* h = rec(p).history;
  int lo = 0, hi = DIET_HISTORY_DAYS - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    if (h[mid].date == date) return mid;
    if (date < h[mid].date)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return DIET_HISTORY_DAYS;
}

_tag_cDietHistory* diet_find_history(int p, s32 date) {
  int i = diet_history_index(p, date);
  return i < DIET_HISTORY_DAYS ? &rec(p).history[i] : nullptr;
}

// The entry returned may still carry the empty date. The caller must fill in its date and then
// sort, as diet_record_stage does, or the searches will miss it.
_tag_cDietHistory* diet_new_history(int p, s32 date) {
  _tag_cDietHistory* h = rec(p).history;
  for (int i = 0; i < DIET_HISTORY_DAYS; i++)
    if (h[i].date == date || h[i].date == DIET_HISTORY_EMPTY) return &h[i];
  // A full history drops its oldest day: the newest days stay.
  std::memmove(&h[0], &h[1], sizeof h[0] * (DIET_HISTORY_DAYS - 1));
  _tag_cDietHistory& last = h[DIET_HISTORY_DAYS - 1];
  last = _tag_cDietHistory{};
  last.date = DIET_HISTORY_EMPTY;
  return &last;
}

// An insertion sort: with a single new entry out of place, only that entry moves. It moves whole
// entries, so pointers into the history taken earlier may then refer to another day.
void diet_sort_history(int p) {
  _tag_cDietHistory* h = rec(p).history;
  for (int i = 1; i < DIET_HISTORY_DAYS; i++)
    for (int j = i; j > 0 && h[j - 1].date > h[j].date; j--) std::swap(h[j - 1], h[j]);
}

// With no days recorded this gives the empty marker, whereas diet_last_date gives 0.
s32 diet_first_date(int p) { return rec(p).history[0].date; }

s32 diet_last_date(int p) {
  const _tag_cDietHistory* h = rec(p).history;
  s32 last = 0;
  for (int i = 0; i < DIET_HISTORY_DAYS && h[i].date != DIET_HISTORY_EMPTY; i++) last = h[i].date;
  return last;
}

void diet_song_calorie_add(int p, int row, int seq_kind, u32 calories) {
  // Out-of-range players and rows are dropped without touching the save data.
  if (p < 0 || p > 1 || row < 0 || row >= SAVE_SONG_ROWS) return;
  _tag_cDietCalorieRecord& r = SaveData.diet_calorie_record[p];
  int k = calorie_kind(seq_kind);
  mean_add(&r.song_calorie[row][k], &r.song_play_count[row][k], calories);
}

void diet_program_calorie_add(int p, int program, u32 calories) {
  if (p < 0 || p > 1 || program < 0 || program >= PROGRAMS) return;
  _tag_cDietCalorieRecord& r = SaveData.diet_calorie_record[p];
  mean_add(&r.program_calorie[program], &r.program_play_count[program], calories);
}

u32 diet_get_program_calorie(int p, int program) {
  if (p < 0 || p > 1 || program < 0 || program >= PROGRAMS) return 0;
  return SaveData.diet_calorie_record[p].program_calorie[program];
}

void diet_count_stage(int p) {
  if (p >= 0 && p <= 1) diet_work.player[p].music_play_count++;
}

void diet_record_stage() {
  s32 today = diet_work.date;
  for (int p = 0; p < 2; p++) {
    const g_each_w& pl = g_game_w.player[p];
    int style = pl.mode.style;
    // A player skipped here keeps the stage count gathered by diet_count_stage.
    if (!SaveData.wk_save[p].calorie_check || style == 7 || style == 0 || style == 2) continue;
    _tag_cDietData& d = rec(p);
    if (diet_find_history(p, today) == nullptr) {
      _tag_cDietHistory* e = diet_new_history(p, today);
      e->date = today;
      e->weight = d.weight;
      diet_sort_history(p);
    }
    // Looked up again because the sort may have moved the new entry.
    _tag_cDietHistory* e = diet_find_history(p, today);
    if (e == nullptr) continue;
    // Written at every stage, so the day keeps the latest weight.
    e->weight = d.weight;
    DietPlayerWork& w = diet_work.player[p];
    // The play since the stage's mark: frames of counted play, calories.
    s32 time = (g_game_w.diet_play_time - g_game_w.old_play_time) / 60;
    s32 cal = static_cast<s32>(pl.cal - pl.old_cal);
    w.play_time_per_music = time;
    w.calorie_per_music = cal;
    // A forced exit leaves the song and program means alone, but its time and calories still count
    // towards the day.
    if (!g_game_w.force_exit_flg) {
      // Course 29 becomes program 0 and course 34 program 5; others fall outside the range and are
      // ignored.
      if (g_game_w.diet_flg > 0 && g_game_w.oni_nonstop_mode == 2)
        diet_program_calorie_add(p, g_game_w.oni_nonstop_course_id - WORKOUT_PROGRAM_FIRST_COURSE,
                                 static_cast<u32>(cal));
      else
        diet_song_calorie_add(p, minfo_index_of_dance(g_game_w.music), pl.mode.seq_kind, static_cast<u32>(cal));
    }
    w.calorie = held(static_cast<s64>(w.calorie) + cal, CALORIE_MAX);
    w.play_time = held(static_cast<s64>(w.play_time) + time, PLAY_TIME_MAX);
    w.calorie_norm += cal;
    w.play_time_norm += time;
    e->calorie = held(static_cast<s64>(e->calorie) + cal, CALORIE_MAX);
    e->play_time = held(static_cast<s64>(e->play_time) + time, PLAY_TIME_MAX);
    e->play_count = held(static_cast<s64>(e->play_count) + w.music_play_count, PLAY_COUNT_MAX);
    // The stages are now in the day's count; without this the next call would add them again.
    w.music_play_count = 0;
    w.daily_data_index = diet_history_index(p, today);
  }
}

void diet_reset_all() {
  g_game_w.event_mode = 1;
  // This also returns the date step to 0, so diet_update_today reads the clock again.
  std::memset(&diet_work, 0, sizeof diet_work);
  diet_set_default(0);
  diet_set_default(1);
}

int is_diet_course_play() { return g_game_w.diet_flg > 0 && g_game_w.oni_nonstop_mode == 2; }

// A course of 2 or more falls back to 0, not to the nearest valid value.
void diet_course_clamp() {
  for (_tag_cDietData& d : diet_data)
    if (d.course >= 2) d.course = 0;
}
