// What the challenge screens share: the challenge block of the save data
// with its defaults and the unlock rules, the record totals, subject
// queries, the hand-over of a subject to the game state, movement counters,
// the yes/no cursor and the mode's background music, and the two answers
// the play screen asks of the mode about its lanes.
//
// The block comes from the memory card: every field is clamped to its
// range where it is read (states 0..3, appear 0..2, the help counter 0..51,
// the points at most 99,999).
#include "src/CS/challenge/chal.h"

#include "core/sound.h"    // SdRequest
#include "data/minfo.h"    // minfo_get_by_dance
#include "data/savedata.h" // SaveData.challenge, savedata_chal_default

#include <algorithm> // clamp, min
#include <cstdint>   // INT32_MIN
#include <cstring>   // memset

namespace {

constexpr s32 BONUS_MAX = 99999;
constexpr int HELP_MAX = 51;
constexpr s32 COUNT_CAP = 999999, TIME_CAP = 359999;
constexpr u32 SE_CURSOR = 100;
constexpr s32 BGM_DELAY = 24;

ChalSaveData& save() { return SaveData.challenge; }

} // namespace

void chal_set_default_savedata() { savedata_chal_default(); }

int chal_get_subject_state(int i) { return std::min<int>(save().subject[i].state, 3); }
void chal_set_subject_state(int i, int s) { save().subject[i].state = static_cast<u8>(s); }
int chal_get_subject_perfect_clear(int i) { return save().subject[i].perfect; }
void chal_set_subject_perfect_clear(int i) { save().subject[i].perfect = 1; }

int chal_get_appear() { return std::min<int>(save().appear, 2); }
int chal_get_help_count() { return std::clamp<int>(save().help_count, 0, HELP_MAX); }
s32 chal_get_bonus_count() { return std::min(save().bonus_count, BONUS_MAX); }

s32 chal_add_bonus_count(s32 n) {
  s64 sum = static_cast<s64>(chal_get_bonus_count()) + n;
  sum = std::clamp<s64>(sum, INT32_MIN, BONUS_MAX);
  save().bonus_count = static_cast<s32>(sum);
  return save().bonus_count;
}

s32 chal_get_unlock_point(int side) { return side != 0 ? 15 : 10; }

int chal_is_unlock_mode() {
  if (g_game_w.player[0].mode.style == 5) return 0;
  int side = chal_get_appear() >= 2 ? 1 : 0;
  if (chal_get_work()->is_unlock_unable[side]) return 0;
  if (chal_get_help_count() >= HELP_MAX) return 1;
  return chal_get_bonus_count() >= chal_get_unlock_point(side) ? 1 : 0;
}

void chal_set_default_ura_subject_state() {}

void chal_calc_total_record() {
  s64 sum[4] = {0, 0, 0, 0};
  for (int i = 0; i < CHAL_SUBJECTS; i++) {
    const ChalSubjectRecord& r = save().subject[i];
    sum[0] += r.first_clear_count;
    sum[1] += r.first_clear_time;
    sum[2] += r.play_count;
    sum[3] += r.play_time;
  }
  s32* out = chal_get_work()->total_record;
  for (int k = 0; k < 4; k++) out[k] = static_cast<s32>(std::min<s64>(sum[k], k % 2 ? TIME_CAP : COUNT_CAP));
}

const ChalJudgeItem* chal_is_assigned_subject(s32 kind) {
  for (const ChalJudgeItem* it = chal_data_get_subject_dat(chal_get_work()->cur_subject); it->kind != CHAL_KIND_END;
       it++)
    if (it->kind == kind) return it;
  return nullptr;
}

int chal_is_life_mode() { return chal_get_work()->life_mode; }
int chal_get_arrow_pos_pattern() { return chal_get_work()->arrow_pos_pattern; }
int chal_get_step_mark_color() { return chal_get_work()->step_mark_color; }

music_info* chal_get_minfo_subject_id(int i) { return minfo_get_by_dance(chal_data_get_music_num(i) + 1); }
music_info* chal_get_minfo_music_num(int n) { return minfo_get_by_dance(n + 1); }

void chal_func_set_g_game_w() {
  ChalWork* w = chal_get_work();
  g_game_w.mip = chal_get_minfo_music_num(w->music_num);
  if (g_game_w.mip != nullptr) g_game_w.music = g_game_w.mip->dance_num;
  for (g_each_w& pl : g_game_w.player) {
    u8 style = pl.mode.style;
    pl.mode = w->play_mode;
    pl.mode.style = style;
  }
}

void chal_func_init_g_game_w_first() {
  g_game_w.failed = 0;
  g_game_w.stage = 0;
  g_game_w.next_stage = 0;
  g_game_w.extra_stage = 0;
  g_game_w.extra_fix = 0;
  g_game_w.final_fix = 0;
  g_game_w.diet_flg = 0;
  g_game_w.endless_flag = 0;
  g_game_w.beginner_mode = 0;
  g_game_w.event_mode = 0;
  g_game_w.level = 2;
  g_game_w.meter_kind = 1;
  for (g_each_w& pl : g_game_w.player) pl.play_time = pl.game_time = pl.game_time_total = 0;
}

void chal_func_init_obj_in_out(ChalWork* work, s32 v) {
  work->syscnt0 = work->syscnt;
  work->in_out = v;
}

u32 chal_func_get_obj_count(ChalWork* work) { return work->syscnt - work->syscnt0; }
int chal_func_wait_syscnt(ChalWork* work, u32 n) { return chal_func_get_obj_count(work) > n ? 1 : 0; }
int chal_is_result_end() { return chal_get_work()->in_out == 1 ? 1 : 0; }

int chal_select_yesno() {
  ChalWork* w = chal_get_work();
  if (w->pad_w.dx != 0) {
    s8 v = w->pad_w.dx < 1 ? 1 : 0;
    if (v != w->sel_yesno) SdRequest(SE_CURSOR);
    w->sel_yesno = v;
    return 0;
  }
  if (w->pad_w.decide) return 1;
  if (w->pad_w.cancel) {
    w->sel_yesno = 0;
    return 1;
  }
  return 0;
}

void chal_bgm_set(u32 track) { chal_get_work()->reserve_track = track; }

// A change is sent at once after a quiet spell, else once the delay has
// counted down; the delay only counts while a change is pending.
void chal_bgm_call() {
  ChalWork* w = chal_get_work();
  if (w->reserve_track == w->cur_track) return;
  if (w->track_delay_time < 1) {
    w->cur_track = w->reserve_track;
    SdRequest(w->cur_track);
    w->track_delay_time = BGM_DELAY;
  } else {
    w->track_delay_time--;
  }
}

void chal_bgm_init() {
  ChalWork* w = chal_get_work();
  w->cur_track = w->reserve_track = 0;
  w->track_delay_time = 0;
}
