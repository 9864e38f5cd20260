// The pre-select (front-end state 3), run before the music select: it
// fixes both players' default chart from the options, prepares the
// beginner form, starts afresh when the music select asked for it, and
// shows a short black screen while the music select's texture bank loads
// on the first stage.
#include "src/CS/fe_flow.h"

#include "core/mem_map.h"            // LOAD_AREA_ADDR
#include "core/resident.h"           // tex_bank_load
#include "core/sound.h"              // SdRequest
#include "core/sys_w.h"              // s_counter
#include "data/savedata.h"           // DefaultDifficulty, DollDisp
#include "platform/ee/ee.h"          // ee_ptr
#include "render/tex.h"              // tex_clear_all
#include "src/AM/q840/play/game_w.h"
#include "src/CS/fe_parts/fe_parts.h" // fe_wipe_draw
#include "src/CS/modes.h"            // minfo_banner_register_msel

#include <cstring> // memset

namespace {

// Laid over the caller's work area. pre_select_init fills it, and pre_select_update measures its
// wait from enter_time.
struct PreSelectWork {
  s32 enter_time;
  s32 spare;
  s32 prim_count;
};

constexpr u32 SD_CUE_NEXT = 0xF101;

PreSelectWork& work_of(void* w) { return *static_cast<PreSelectWork*>(w); }

bool alone(int p) { return g_game_w.player[p].select == 2 || g_game_w.player[p].select == 4; }
bool playing(int p) {
  u8 s = g_game_w.player[p].mode.style;
  return s != 0 && s != 7;
}

// Maps the saved option to a chart kind. Value 0 depends on g_game_w.style: 1 when the style is 2,
// otherwise 7. Value 1 and any value outside 0..4 fall to the default, 1.
u8 default_kind() {
  switch (SaveData.Option.DefaultDifficulty) {
  case 4: return 6;
  case 3: return 3;
  case 2: return 2;
  case 0: return g_game_w.style == 2 ? 1 : 7;
  default: return 1;
  }
}

// Leaves style and seq_kind alone, so the chart kind set by pre_select_init survives a fresh
// start.
void default_options(play_mode& m) {
  m.speed = 2, m.scroll = 0, m.seq_transfer = 1, m.soft = 0, m.hidden = 0, m.vivid = 1, m.anime = 0, m.dark = 0;
  m.thinout = 0, m.free = 0, m.boost = 0, m.freeze = 1;
}

void fresh_start() {
  G_GAME_W_& g = g_game_w;
  g.stage = 0, g.next_stage = 0, g.extra_stage = 0, g.extra_fix = 0, g.final_fix = 0;
  g.start_chip = g.extra_chip = g.use_chip = g.lost_chip = 0;
  g.roulette_stage = 0, g.roulette_total = 0, g.event_two_flag = 0, g.to_opt_select = 0;
  g.last_data_addr = ee_ptr(LOAD_AREA_ADDR, 1);
  for (int p = 0; p < 2; p++) {
    pre_select_reset_player(p);
    g_each_w& e = g.player[p];
    e.real_score = 0, e.game_time = 0, e.game_time_total = 0;
    play_w& w = e.play_work;
    w.cur_great_combo = w.cur_miss_combo = w.max_great_combo = w.max_miss_combo = 0;
    w.miss_start_count = w.cur_great_combo_total = w.max_great_combo_total = 0;
    default_options(e.mode);
  }
  g.nonstop_selopt_flag = 0;
  // Runs after the resets. Flag 1 gives mode 2 with course 16, flag 2 gives mode 1 with course 1.
  // Both replace the chart kind pre_select_init chose with 1 and clear the flag, so the restart
  // happens once.
  if (g.nononi_msel_flag == 1 || g.nononi_msel_flag == 2) {
    g.oni_nonstop_mode = g.nononi_msel_flag == 1 ? 2 : 1;
    g.oni_nonstop_course_id = g.nononi_msel_flag == 1 ? 16 : 1;
    g.player[0].mode.seq_kind = g.player[1].mode.seq_kind = 1;
    g.oni_order_step = 0;
    g.nononi_msel_flag = 0;
    g.temp_sqk[0] = g.player[0].mode.seq_kind;
    g.temp_sqk[1] = g.player[1].mode.seq_kind;
  }
}

} // namespace

// An index other than 0 or 1 is ignored, which keeps the writes inside the two-player array.
void pre_select_reset_player(int p) {
  if (p < 0 || p > 1) return;
  g_each_w& e = g_game_w.player[p];
  e.score = e.old_score = e.bonus = e.old_bonus = 0;
  e.max_score = e.old_max_score = e.max_bonus = e.old_max_bonus = 0;
  e.play_time = 0, e.play_stage = 0, e.cal = 0, e.old_cal = 0;
  e.total_notes_all = e.total_freez_all = 0, e.nonstop_dead_flag = 0;
  e.play_work.cur_p_counter = e.play_work.last_p_counter = 0;
  e.stage_evaluation = eval_w{};
  e.total_evaluation = eval_w{};
  for (play_his& h : e.his) h = play_his{-1, -1, 0, 0, 0, 0};
}

void pre_select_init(void* w) {
  G_GAME_W_& g = g_game_w;
  PreSelectWork& s = work_of(w);
  s = PreSelectWork{};
  s.enter_time = static_cast<s32>(g_sys_w.s_counter);
  s.spare = -1;
  if (g.mode_select_beginner) {
    g.style = 1;
    // Picks the player who keeps the beginner form: player 0 is tested first, then player 1, then
    // player 0 if either has a playing style. With nobody, m is -1 and neither player is changed.
    // If only player 1's select is 2 or 4, m is 1 and m ^ 1 clears player 0.
    int m = alone(0) ? 0 : alone(1) ? 1 : (playing(0) || playing(1)) ? 0 : -1;
    if (m >= 0) {
      g.player[m].mode.style = 1;
      g.player[m ^ 1].mode.style = 0;
      g.player[m ^ 1].select = 0;
    }
    g.music_group = 0, g.world = 0, g.music_select_mode = 1;
    g.player[0].character = g.player[1].character = 0;
    // No dancers in the beginner form.
    if (SaveData.Option.DollDisp == 1)
      for (u8& id : g.dancer_id) id = 26;
  }
  u8 kind = g.mode_select_beginner ? 7 : default_kind();
  g.player[0].mode.seq_kind = g.player[1].mode.seq_kind = kind;
  g.temp_sqk[0] = g.temp_sqk[1] = kind;
  // Either of the low two bits drops the course mode. Left nonzero, it would make
  // pre_select_update return 4 on its first call.
  if (g.quit_course_flag & 3) {
    g.oni_nonstop_mode = 0;
    tex_clear_all();
    g.last_data_addr = ee_ptr(LOAD_AREA_ADDR, 1);
  }
}

// Returns 1 while it must keep waiting and 4 when it is finished.
int pre_select_update(void* w) {
  G_GAME_W_& g = g_game_w;
  PreSelectWork& s = work_of(w);
  s.prim_count = 0;
  // Must precede the mode test below, since fresh_start can set oni_nonstop_mode and so end this
  // state in the same call.
  if (g.nononi_msel_flag != 0) fresh_start();
  if (g.oni_nonstop_mode != 0) return 4;
  int t = static_cast<int>(g_sys_w.s_counter) - s.enter_time;
  // Step 1 of 1 is the fade at its end, so the screen stays black throughout the wait.
  if (t >= 0) fe_wipe_draw(1, FE_WIPE_FADE, 0, 1, 1);
  if (t == 20) SdRequest(SD_CUE_NEXT);
  if (t < 21) return 1;
  // Later stages skip the bank load and the banner registration.
  if (g.total_stage != 0) return 4;
  // Polled on each call until it reports 1, so a slow load just lengthens the black screen.
  if (tex_bank_load(3) != 1) return 1;
  minfo_banner_register_msel();
  return 4;
}

// Nothing to release, as the record lives in the caller's work area.
void pre_select_finish(void*) {}
