// The system save data and its shadow, the option defaults, the power-on
// defaults, the push of the options into the running system, the language
// code; the challenge block's defaults come from the challenge mode.
//
// Needs the song table (which rows have charts and which are hidden), the
// course table, the dancer, workout and information defaults, the sound
// requests and the display settings. Loading and saving the record on the
// card, and comparing it with the shadow, live in the card scenes.
#include "data/savedata.h"

#include "core/sound.h"   // SdRequest
#include "core/vsync.h"   // sec_to_frames
#include "data/cmes.h"    // cmes_set_language
#include "data/diet.h"    // diet_set_default
#include "data/info.h"    // info_release
#include "data/minfo.h"   // minfo_get, minfo_is_hidden, minfo_has_chart
#include "render/render.h" // gs_set_disp_x, gs_set_disp_y, gs_set_field_mode
#include "src/AM/q840/doll/doll.h" // ps2dancerInitHide

#include <cstring> // memcpy, memset

_tag_cKMB8SaveData SaveData;
_tag_cKMB8SaveData SaveDataShadow;

// clang-format off
const _tag_cKMB8Option OptionDefault = {
  .Sound = 0, .Voice = 2, .Timing = 0, .pad_sound = {0},
  .EditKey = {0, 1, 2, 3, 0, 1, 2, 3, 8, 8, 8, 8,
              4, 5, 6, 7, 4, 5, 6, 7, 8, 8, 8, 8},
  .KeyConfig = {0, 0, 1, 1},
  .DModeSet = 0, .Vibration = 0, .DPlay = 0, .pad_cont = {0},
  .AutoSave = 0, .FolderLoad = 0, .pad_mc = {0, 0},
  .Level = 3, .MaxStage = {2, 1, 3},
  .GameOver = 1, .TimeLimit = 0, .EventMode = 0, .DefaultDifficulty = 0, .pad_game = {0},
  .BgEffect = 0, .BgBright = 11, .DangerDisplay = 0, .StepMarkColor = 0,
  .screen_x = 0, .screen_y = 0, .FlickerFree = 1, .pad_graphic = {0},
  .DietMeasure = 0, .DietDisplay = 1, .DietTime = 1, .DietPlayDefault = 0, .DietWeightUnit = 0,
  .pad_diet = {0},
  .Language = 0, .pad_lang = {0},
  .DollDisp = 1, .DollChara = {27, 27, 27}, .DollGuestNum = 0, .DollSelect = 1, .pad = {0, 0},
};
// clang-format on

namespace {

const _KMBCommonHeader k_header_template = {1, 2, 2, 20, 1, 0, 19, {0, 0}};
const _eyetoy_option k_eyetoy_default = {2, 0, 0, 96};

constexpr u64 k_rank_score_top = 46940160;  // entries 0-19
constexpr u64 k_rank_score_rest = 573000;   // entries 20-39

// The course ids whose rows the three saved orders of each kind replace.
constexpr int k_order_first_id[3] = {13, 28, 34};

struct SaveWork {
  s32 sys_language;
} g_save;

oni_course* order_block(int kind) {
  switch (kind) {
    case 0: return SaveData.oni_order;
    case 1: return SaveData.nonstop_order;
    default: return SaveData.dietprogram_order;
  }
}

// A course order from a card indexes its stage slots by these counts.
bool order_fits(const oni_course& c) {
  return c.course_allnum <= ONI_STAGE_MAX && c.stage <= ONI_STAGE_MAX;
}

void default_song_record(_tag_cKMB8Record1& r, const music_info* p) {
  r.LinkNum = (p == nullptr || minfo_is_hidden(p) != 0) ? SAVE_LINK_NONE : 0;
  if (p == nullptr) return;
  for (int s = 0; s < SAVE_SLOTS; s++)
    if (minfo_get_foot(p, s / 5, s % 5) == 0) r.Level[s] = SAVE_LEVEL_NO_CHART;
}

void default_solo_record(_tag_cKMB8Record1& r, const music_info* p) {
  if (p == nullptr) {
    r.LinkNum = SAVE_LINK_NONE;
    return;
  }
  r.LinkNum = 0;
  for (int s = 0; s < 5; s++) r.Level[s] = minfo_has_chart(p, 0, s) ? 0 : SAVE_LEVEL_NO_CHART;
  r.Level[5] = 0;
  for (int s = 6; s < SAVE_SLOTS; s++) r.Level[s] = SAVE_LEVEL_NO_CHART;
}

} // namespace

void savedata_chal_default() {
  ChalSaveData& c = SaveData.challenge;
  std::memset(&c, 0, sizeof c);
  c.bonus_count = -20;
  for (int i = 0; i < 5; i++) c.subject[i].state = 1;
}

void savedata_set_default() {
  _tag_cKMB8SaveData& d = SaveData;
  std::memset(&d, 0, sizeof d);
  d.CommonHeader = k_header_template;
  d.Option = OptionDefault;
  d.eyetoy_option = k_eyetoy_default;

  for (int r = 0; r < SAVE_SONG_ROWS; r++) default_song_record(d.MRecord[r], minfo_get(r));
  for (int r = 0; r < SAVE_SONG_ROWS; r++) default_solo_record(d.mg_solo_MRecord[r], minfo_get(r));

  info_release(0);
  d.InfoData.Information[0] &= static_cast<u8>(~2u);

  savedata_chal_default();
  diet_set_default(0);
  diet_set_default(1);

  for (int kind = 0; kind < 3; kind++)
    for (int i = 0; i < 3; i++) {
      const oni_course* c = onimode_get_course_list(k_order_first_id[kind] + i);
      if (c != nullptr) order_block(kind)[i] = *c;
    }

  ps2dancerInitHide();

  d.mg_run.record.fps = static_cast<u8>(sec_to_frames(1));
  d.mg_run.record.time = d.mg_run.record.fps * 600;

  for (int i = 0; i < SAVE_RANKINGS; i++) {
    std::memcpy(d.high_score[i].name, "KMB ", 4);
    d.high_score[i].score = i < 20 ? k_rank_score_top : k_rank_score_rest;
  }

  d.popular.cur_c = 0;
  d.popular.last_c = 0;

  savedata_apply_options();
}

void savedata_apply_options() {
  const _tag_cKMB8Option& o = SaveData.Option;
  SdRequestOutputMode(o.Sound);

  gs_set_disp_x(o.screen_x);
  gs_set_disp_y(o.screen_y);
  gs_set_field_mode(o.FlickerFree == 1 ? 1 : 0);

  for (int kind = 0; kind < 3; kind++)
    for (int i = 0; i < 3; i++) {
      const oni_course& saved = order_block(kind)[i];
      oni_course* row = onimode_get_course_list(k_order_first_id[kind] + i);
      if (row != nullptr && order_fits(saved)) *row = saved;
    }
}

CourseMisses savedata_course_misses(u32 judged3, u32 judged4, u32 missed, u32 freeze_ng, bool force_exit) {
  u64 misses = static_cast<u64>(judged3) + judged4 + missed;
  CourseMisses r;
  r.full_combo = misses == 0 && !force_exit ? 1 : 0;
  misses += freeze_ng;
  r.stored = static_cast<u8>(misses > 255 ? 255 : misses);
  return r;
}

void sys_set_language(int language) {
  g_save.sys_language = language;
  cmes_set_language(language);
}

int sys_get_language() { return g_save.sys_language; }

// The option block as a card stored it: each getter keeps a field that
// serves as an index or a count inside the range its users index by.
namespace {

int clamp_to(int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); }

} // namespace

int opt_edit_key(int player, int button) {
  if (player < 0 || player > 1 || button < 0 || button > 11) return 8;
  int v = SaveData.Option.EditKey[player * 12 + button];
  return (v >= 0 && v <= 8) ? v : 8;
}

int opt_key_layout_lr() { return clamp_to(SaveData.Option.KeyConfig[0], 7); }
int opt_key_layout_dir() { return clamp_to(SaveData.Option.KeyConfig[1], 5); }
int opt_level() { return clamp_to(SaveData.Option.Level, 7); }

int opt_max_stage(int i) {
  if (i < 0 || i > 2) return 0;
  return clamp_to(SaveData.Option.MaxStage[i], 4);
}

int opt_doll_chara(int slot) {
  if (slot < 0 || slot > 2) return 27;
  return clamp_to(SaveData.Option.DollChara[slot], 29);
}

int opt_step_mark_color() {
  int v = SaveData.Option.StepMarkColor;
  return v <= 2 ? v : 0;
}

int opt_bg_effect() {
  int v = SaveData.Option.BgEffect;
  return v <= 3 ? v : 0;
}

int opt_bg_bright() { return clamp_to(SaveData.Option.BgBright, 15); }
