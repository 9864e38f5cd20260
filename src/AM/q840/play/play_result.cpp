// The result state of the play machine (6): the records, unlocks and
// information releases merged at its enter, the result screens and the
// way on after them; and what the song end asks of the results: the groove
// bonus, the extra-stage rule and set-up, and the course check code.
//
// Needs the play core's score and grade, the song table's ratings and
// radar, the save data's records and unlock rules, the information checks,
// the score check code, the course work and the result screens through
// play_seam.h.
#include "src/AM/q840/play/play.h"
#include "src/AM/q840/play/play_flow_int.h"
#include "src/AM/q840/play/play_seam.h"
#include "src/AM/q840/play/onimode.h" // onimode_get_irid

#include "core/hooks.h"       // scene_sync_hook_nop
#include "core/mem_map.h"     // SD_SONG_HEAD_ADDR
#include "core/sound.h"       // SdRequest
#include "core/sys_w.h"       // g_sys_w.u_counter
#include "core/util.h"        // draw_cancel
#include "data/info.h"        // info_check_after_stage
#include "data/minfo.h"       // minfo_get_foot, minfo_get_radar, sprset_result_load, minfo_banner_register
#include "data/record.h"      // savedata_update_song_record, savedata_update_course_record
#include "data/savedata.h"    // SaveData.Option
#include "data/score_check.h" // score_check_code
#include "data/unlock.h"      // unlock_rule_check, unlock_by_play_count
#include "render/draw_buf.h"  // g_draw_w
#include "src/CS/game_flow.h" // usr_work

#include <algorithm> // clamp, min

namespace {

constexpr u32 EDIT_STAGE_MAX = 50000000;
constexpr u32 FOOT_SCORE = 10000000;
constexpr u32 CATEGORY_CAP = 10000000;
constexpr u32 CATEGORY_CAP_VOLTAGE = 20000000;
// Extra stages a game may earn: the first and the second.
constexpr int EXTRA_STAGES = 2;
constexpr int EXTRA_FOOT_MIN = 8;

// The song table's difficulty column of a chart kind, -1 for none.
int chart_column(int seq_kind) {
  switch (seq_kind) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 6: return 3;
    case 7: return 4;
    default: return -1;
  }
}

bool any_double_style() { return g_game_w.player[0].mode.style == 2 || g_game_w.player[1].mode.style == 2; }

int percent(s64 num, s64 den) {
  if (den == 0) return 0;
  return static_cast<int>(std::clamp<s64>(num / den, 0, 100));
}

// The groove percentage of category k from the stage's counts.
int category_percent(int k, const g_each_w& pl) {
  const eval_w& e = pl.stage_evaluation;
  switch (k) {
    case 0: return percent(100ll * e.max_combo_ct, pl.total_notes + pl.total_jump);
    case 1: return percent(100ll * (e.value_ct[0] + e.value_ct[1]), pl.total_notes);
    case 2: return percent(100ll * e.jump_ct, pl.total_jump);
    case 3: return std::clamp(play_calc_dance_points(&e, pl.total_notes, pl.total_freez), 0, 100);
    default: return percent(100ll * e.freez_value_ct[0], pl.total_freez);
  }
}

} // namespace

int play_calc_groov_bonus(int p) {
  g_each_w& pl = g_game_w.player[p];
  eval_w& e = pl.stage_evaluation;
  for (int i = 0; i < 6; i++) e.groov_bonus[i] = e.groov_bonus_max[i] = 0;
  if (!flow_active(p)) return 0;
  u32 stage_max = 0;
  u32 earned_sum = 0, avail_sum = 0;
  if (pl.mode.edseq_id != -1) {
    stage_max = EDIT_STAGE_MAX;
  } else {
    int dbl = any_double_style() ? 1 : 0;
    int col = chart_column(pl.mode.seq_kind);
    const music_info* mip = g_game_w.mip;
    if (col >= 0) stage_max = static_cast<u32>(minfo_get_foot(mip, dbl, col) / 10) * FOOT_SCORE;
    if (col >= 0 && col <= 3) {
      for (int k = 0; k < 5; k++) {
        int lo = minfo_radar_min(k);
        int r = minfo_get_radar(mip, dbl, col, k) - lo;
        int span = minfo_radar_max(k) - lo;
        if (span < 1) span = 0;
        r = std::max(0, std::min(r, span));
        u32 cap = k == 1 ? CATEGORY_CAP_VOLTAGE : CATEGORY_CAP;
        u32 avail;
        if (span == 0)
          avail = 0;
        else if (r == span)
          avail = cap;
        else
          avail = (static_cast<u32>(r) * (cap * 128u / static_cast<u32>(span)) + 64u) / 128u;
        u32 earned = (avail * static_cast<u32>(category_percent(k, pl))) / 100u;
        earned = std::min(earned, avail);
        e.groov_bonus[k] = static_cast<s32>(earned);
        e.groov_bonus_max[k] = static_cast<s32>(avail);
        earned_sum += earned;
        avail_sum += avail;
      }
    }
  }
  e.groov_bonus[5] = static_cast<s32>(earned_sum);
  e.groov_bonus_max[5] = static_cast<s32>(avail_sum);
  pl.max_bonus += avail_sum;
  pl.max_score += stage_max;
  return 1;
}

int play_check_extra_stage() {
  G_GAME_W_& g = g_game_w;
  // A game earns at most its two extra stages; after the second comes the
  // special ending.
  if (flow_event() || play_stages_left() > 0 || g.failed || flow_course() || g.extra_stage >= EXTRA_STAGES) return 0;
  int count = 0;
  for (int p = 0; p < 2; p++) {
    if (!flow_active(p)) continue;
    const g_each_w& pl = g.player[p];
    if (pl.mode.edseq_id != -1) continue;
    const eval_w& e = pl.stage_evaluation;
    int n = pl.total_notes + pl.total_freez;
    int s = play_calc_score(&e, n);
    int b = play_calc_bonus(&e, n, 1, p);
    int level = play_get_dance_level(&e, n, p, s + b);
    if (level != 1 && level != 2) continue;
    if (pl.mode.seq_kind != 3 && pl.mode.seq_kind != 6) continue;
    int foot = minfo_get_foot(g.mip, pl.mode.style == 2 ? 1 : 0, chart_column(pl.mode.seq_kind)) / 10;
    if (foot < EXTRA_FOOT_MIN) continue;
    count++;
  }
  return count > 0 ? 1 : 0;
}

void play_extra_stage_setup() {
  bool second = g_game_w.extra_stage == 2;
  for (g_each_w& pl : g_game_w.player) {
    play_mode& m = pl.mode;
    m.seq_kind = second ? 6 : 3;
    m.speed = second ? 6 : 3;
    m.scroll = 1;
    m.seq_transfer = 1;
    m.soft = m.hidden = m.anime = m.dark = m.thinout = m.free = m.boost = 0;
    m.vivid = 1;
    m.freeze = 1;
  }
}

int play_course_record_id(int p) {
  const G_GAME_W_& g = g_game_w;
  if (!flow_active(p) || !flow_course() || g.next_stage >= 0 || flow_event()) return 0;
  const g_each_w& pl = g.player[p];
  if (g.oni_nonstop_mode == 2 && (pl.play_work.dead || pl.nonstop_dead_flag)) return 0;
  int id = onimode_get_irid(g.oni_nonstop_course_id, g.oni_nonstop_difficulty);
  return id >= 1 && id <= 64 ? id : 0;
}

void play_course_check_code() {
  for (g_each_w& pl : g_game_w.player) pl.decode_key1 = pl.decode_key2 = pl.decode_key3 = 0;
  if (!flow_course()) return;
  for (int p = 0; p < 2; p++) {
    int id = play_course_record_id(p);
    if (id < 1 || id > 64) continue;
    g_each_w& pl = g_game_w.player[p];
    pl.total_category = id;
    u32 flag = (pl.mode.style == 2 ? 1u : 0u) | (pl.used_unfair_command > 0 ? 2u : 0u) |
               ((static_cast<u32>(id - 1) & 63u) << 2);
    score_check_code(static_cast<u32>(pl.total_evaluation.score), 0xFFFFu | flag << 16, &pl.decode_key1,
                     &pl.decode_key2, &pl.decode_key3);
  }
}

void play_result_init(s32* ctx, int) {
  G_GAME_W_& g = g_game_w;
  g_sys_w.u_counter = 0;
  g.state = 6;
  g.last_data_addr = play_load_area();
  draw_cancel();
  g.event_result_exit_flag = 0;
  if (flow_course()) {
    minfo_banner_register();
  } else {
    sprset_result_load();
    // The stream area is free once the song is over.
    minfo_banner_register_at(SD_SONG_HEAD_ADDR);
  }
  bool quiet_stop = flow_event() && !flow_course() && !g.lesson_flag && !flow_endless() && !flow_workout() &&
                    g.force_exit_flg;
  SdRequest(quiet_stop ? SD_CODE_STOP_WITH_CUE : SD_CODE_STOP_MUSIC);
  usr_work[2] = 0;
  g_draw_w.req_resolution = 2;
  if (flow_course())
    savedata_update_course_record();
  else
    savedata_update_song_record();
  unlock_rule_check(0);
  unlock_by_play_count();
  info_check_after_stage();
  play_seam().result_init(play_ctx_work(ctx));
}

int play_result_step(s32* ctx) {
  G_GAME_W_& g = g_game_w;
  if (flow_event() || SaveData.Option.TimeLimit == 0) g_sys_w.u_counter--;
  const PlaySeam& seam = play_seam();
  int r = g.oni_nonstop_mode == 1 ? seam.course_result_disp(play_ctx_work(ctx)) : seam.result_disp(play_ctx_work(ctx));
  if (r != 4) {
    play_check_quit_hold();
    return PLAY_ST_RESULT;
  }
  if (flow_event() && g.event_result_exit_flag == 1) {
    if (g.party_mode_flag == 1) {
      g.mode_quit_flg = 1;
      return PLAY_ST_RESULT;
    }
    if (!flow_course()) return PLAY_ST_END_PICTURE;
    g.rload_next_step = PLAY_ST_GAME_END;
    return PLAY_ST_RELOAD;
  }
  if (g.next_stage >= 0) {
    g.stage = g.next_stage;
    return PLAY_ST_FRONT_END;
  }
  if ((g.lost_chip != 0 || flow_event()) && g.extra_fix == 0 && !flow_course()) return PLAY_ST_END_PICTURE;
  if (flow_course()) {
    g.rload_next_step = PLAY_ST_GAME_END;
    return PLAY_ST_RELOAD;
  }
  g.rload_next_step = g.extra_fix >= 2 ? PLAY_ST_SPECIAL_ENDING : PLAY_ST_GAME_END;
  return PLAY_ST_RELOAD;
}

void play_result_finish(s32*, int) {
  SdRequest(SD_CODE_STOP_MUSIC);
  play_seam().result_reset_combo();
  scene_sync_hook_nop();
}
