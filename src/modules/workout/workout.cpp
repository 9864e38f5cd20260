// The workout module: each player's burnt calories and plays from the save
// data's workout records, with a bar for each of the six programs.
//
// Needs its data file (texts and title card) and the save data.
#include "src/modules/common/mod_screen.h" // the module's screen and input
#include "src/modules/modules.h"            // OvlModuleDef, the definition made here

#include "core/pad.h"      // PAD_LEFT, PAD_RIGHT
#include "data/savedata.h" // SaveData.diet_calorie_record

namespace {

// Sums one player's calorie record and draws the totals above bars that grow into place. main
// counts the frames, switches between the two players on LEFT or RIGHT and hands the work block to
// workout_draw, which works the sums out again on each call through totals_of. Bind must have set
// g_wk before init, main or term can do anything; without it main returns 1 at once.
enum { T_TITLE, T_PLAYER, T_GUIDE, T_TOTAL, T_PLAYS, T_PROGRAM, T_NONE };
constexpr int PROGRAMS = 6;

struct WorkoutWork {
  ModBase base;
  s32 player;
  s32 grow; // frames the bars have grown since the page turned
};
WorkoutWork* g_wk;

struct Totals {
  u64 calories; // 1/1000 kcal
  u64 plays;
  u32 program[PROGRAMS];
};

// Calories and plays add up the programs and every song row with its five columns, in 64 bits. The
// program array holds the programs alone, so the bars need not add up to the total shown.
Totals totals_of(int player) {
  const _tag_cDietCalorieRecord& r = SaveData.diet_calorie_record[player];
  Totals t = {0, 0, {}};
  for (int p = 0; p < PROGRAMS; p++) {
    t.calories += r.program_calorie[p];
    t.plays += r.program_play_count[p];
    t.program[p] = r.program_calorie[p];
  }
  for (int s = 0; s < SAVE_SONG_ROWS; s++)
    for (int d = 0; d < 5; d++) {
      t.calories += r.song_calorie[s][d];
      t.plays += r.song_play_count[s][d];
    }
  return t;
}

void workout_bind() { g_wk = static_cast<WorkoutWork*>(mod_work_bind(sizeof(WorkoutWork), "workout")); }

void workout_init() {
  if (!g_wk) return;
  mod_base_init(&g_wk->base, OVL_ROW_WORKOUT, "workout");
  g_wk->player = 0;
  g_wk->grow = 0;
}

void workout_draw(const WorkoutWork& w) {
  mod_backdrop({150, 40, 70}, {30, 6, 20});
  mod_title(&w.base, -176);
  Totals t = totals_of(w.player);
  mod_panel(-290, -126, 580, 70, {80, 20, 40}, 96);
  mod_printf(-270, -116, MOD_FONT_16, {255, 200, 210}, false, "%s %d", mod_text(&w.base, T_PLAYER), w.player + 1);
  mod_printf(-270, -86, MOD_FONT_20, {255, 255, 255}, false, "%s %llu.%03llu kcal", mod_text(&w.base, T_TOTAL),
             static_cast<unsigned long long>(t.calories / 1000), static_cast<unsigned long long>(t.calories % 1000));
  mod_printf(120, -86, MOD_FONT_20, {255, 255, 255}, false, "%s %llu", mod_text(&w.base, T_PLAYS),
             static_cast<unsigned long long>(t.plays));
  mod_panel(-290, -40, 580, 200, {40, 10, 30}, 96);
  if (t.calories == 0) {
    mod_text_at(0, 50, MOD_FONT_20, {255, 220, 230}, true, mod_text(&w.base, T_NONE));
  } else {
    // Starting at 1 keeps the division below from dividing by zero when all the calories come from
    // songs.
    u32 top = 1;
    for (u32 c : t.program) top = c > top ? c : top;
    f32 rise = w.grow < 30 ? static_cast<f32>(w.grow) / 30.0f : 1.0f;
    for (int p = 0; p < PROGRAMS; p++) {
      // The largest program reaches 120 once 30 frames have passed. With a top of 300, a program
      // of 150 at frame 15 is 120 * 0.5 * 0.5 = 30 high.
      f32 h = 120.0f * static_cast<f32>(t.program[p]) / static_cast<f32>(top) * rise;
      f32 x = -240 + 90.0f * p;
      mod_rect(x, 120 - h, 50, h, MOD_Z_ART, {255, static_cast<u8>(90 + 25 * p), 110});
      mod_printf(x + 25, 128, MOD_FONT_16, {255, 255, 255}, true, "%d", p + 1);
    }
    mod_text_at(-270, -30, MOD_FONT_20, {255, 200, 210}, false, mod_text(&w.base, T_PROGRAM));
  }
  mod_guide(mod_text(&w.base, T_GUIDE));
}

s32 workout_main(s32) {
  if (!g_wk) return 1;
  WorkoutWork& w = *g_wk;
  w.base.frame++;
  w.grow++;
  if (mod_trig() & (PAD_LEFT | PAD_RIGHT)) {
    w.player ^= 1;
    // Cleared after the increment above, so the new player's first frame draws bars of no height.
    w.grow = 0;
  }
  workout_draw(w);
  return mod_decide() || mod_back() ? 1 : 0;
}

void workout_term() {
  if (g_wk) mod_base_term(&g_wk->base);
}

const OvlFn k_funcs[] = {workout_init, reinterpret_cast<OvlFn>(workout_main), workout_term, workout_bind};

} // namespace

extern const OvlModuleDef mod_workout = {"workout", k_funcs, 4, 3};
