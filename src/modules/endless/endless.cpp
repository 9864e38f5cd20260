// The endless module: its screen shows the best endless plays of the save
// data; while endless play runs, the play logic calls its entry points to
// keep the score of each judged row, to choose each stage's song and to
// close each stage, which files the play into the best three of its style.
//
// Needs its data file (texts and title card), the save data, the song
// table and the game record (the chosen song, the players' running
// scores and styles).
#include "src/modules/common/mod_screen.h" // the module's screen and input
#include "src/modules/modules.h"            // OvlModuleDef, the definition made here

#include "core/util.h"     // rand_next
#include "data/minfo.h"    // the song table
#include "data/savedata.h" // SaveData.EdsRecords, RequestAutoSave
#include "src/AM/q840/play/game_w.h"

namespace {

enum { T_TITLE, T_HOWTO, T_SINGLE, T_DOUBLE, T_STAGE, T_SCORE, T_COMBO, T_GUIDE, T_BEST, T_NONE };
constexpr int BEST = 3;
constexpr int STYLE_DOUBLE = 2;
// Points of a judged row by level (0 best, 5 and up miss), times the stage.
constexpr u32 k_points[6] = {15, 10, 5, 1, 0, 0};

struct EndlessWork {
  ModBase base;
  s32 stage;          // stages begun in this endless play
  u32 score[2];       // the players' endless scores
  s32 combo[2], max_combo[2];
  s16 last_music;     // the song of the stage before
  s32 filed_row;      // 1 + the row of the best plays this play holds, 0 none
};
EndlessWork* g_eds;

void endless_bind() { g_eds = static_cast<EndlessWork*>(mod_work_bind(sizeof(EndlessWork), "endless")); }

void endless_init() {
  if (!g_eds) return;
  mod_base_init(&g_eds->base, OVL_ROW_ENDLESS, "endless");
}

// The player the endless play is for: pad 2's when endless_flag bit 1 is set.
int endless_player() { return g_game_w.endless_flag & 0x02 ? 1 : 0; }

void endless_score_create(int player, int level) {
  if (!g_eds || player < 0 || player > 1) return;
  int l = level < 0 ? 5 : (level > 5 ? 5 : level);
  g_eds->score[player] += k_points[l] * static_cast<u32>(g_eds->stage > 0 ? g_eds->stage : 1);
  g_eds->combo[player] = l <= 2 ? g_eds->combo[player] + 1 : 0;
  if (g_eds->combo[player] > g_eds->max_combo[player]) g_eds->max_combo[player] = g_eds->combo[player];
  g_game_w.player[player].real_score = g_eds->score[player];
}

// The next stage: a song of the table that is open and is not the one
// just played.
void endless_before_stage() {
  if (!g_eds) return;
  music_info* pick[MINFO_TAB_COUNT];
  int n = 0;
  for (int row = 0; row < MINFO_TAB_COUNT; row++) {
    music_info* p = minfo_get(row);
    if (p && p->kind == MINFO_KIND_SONG && !minfo_is_hidden(p) && p->dance_num != g_eds->last_music) pick[n++] = p;
  }
  g_eds->stage++;
  if (n == 0) return;
  music_info* p = pick[rand_next() % n];
  g_game_w.mip = p;
  g_game_w.music = p->dance_num;
  g_eds->last_music = p->dance_num;
}

bool better(const _EDSS_DATA_W& a, const _EDSS_DATA_W& b) {
  return a.stage > b.stage || (a.stage == b.stage && a.score[0] > b.score[0]);
}

// The stage is over: the play so far goes into the best three of its
// style. A play already among them is moved up in its own row.
void endless_next_stage() {
  if (!g_eds) return;
  EndlessWork& w = *g_eds;
  int player = endless_player();
  bool dbl = g_game_w.player[player].mode.style == STYLE_DOUBLE;
  _EDSS_DATA_W* best = dbl ? SaveData.EdsRecords.reg[0].p_double : SaveData.EdsRecords.reg[0].p_single;
  _EDSS_DATA_W mine = {{w.score[player], 0}, w.max_combo[player], w.stage};
  int row = w.filed_row - 1;
  if (row < 0 || row >= BEST) {
    row = 0;
    while (row < BEST && !better(mine, best[row])) row++;
    if (row == BEST) return;
    for (int j = BEST - 1; j > row; j--) best[j] = best[j - 1];
  }
  best[row] = mine;
  for (; row > 0 && better(best[row], best[row - 1]); row--) {
    _EDSS_DATA_W t = best[row - 1];
    best[row - 1] = best[row];
    best[row] = t;
  }
  w.filed_row = row + 1;
  RequestAutoSave = 1;
}

void draw_best(const EndlessWork& w, const _EDSS_DATA_W* best, f32 y, int title) {
  mod_text_at(-260, y, MOD_FONT_16, {150, 230, 255}, false, mod_text(&w.base, title));
  for (int i = 0; i < BEST; i++) {
    f32 ry = y + 30 + 28.0f * i;
    if (best[i].stage == 0) {
      mod_text_at(-200, ry, MOD_FONT_20, {200, 210, 230}, false, mod_text(&w.base, T_NONE));
      continue;
    }
    mod_printf(-200, ry, MOD_FONT_20, {255, 255, 255}, false, "%d.  %s %d   %s %u   %s %d", i + 1,
               mod_text(&w.base, T_STAGE), best[i].stage, mod_text(&w.base, T_SCORE), best[i].score[0],
               mod_text(&w.base, T_COMBO), best[i].combo);
  }
}

s32 endless_main(s32) {
  if (!g_eds) return 1;
  EndlessWork& w = *g_eds;
  w.base.frame++;
  mod_backdrop({40, 120, 180}, {4, 16, 40});
  mod_title(&w.base, -176);
  mod_text_at(0, -128, MOD_FONT_20, {255, 255, 255}, true, mod_text(&w.base, T_HOWTO));
  mod_panel(-280, -100, 560, 260, {10, 40, 80}, 100);
  mod_text_at(0, -92, MOD_FONT_16, {255, 230, 140}, true, mod_text(&w.base, T_BEST));
  draw_best(w, SaveData.EdsRecords.reg[0].p_single, -60, T_SINGLE);
  draw_best(w, SaveData.EdsRecords.reg[0].p_double, 56, T_DOUBLE);
  mod_guide(mod_text(&w.base, T_GUIDE));
  return mod_decide() || mod_back() ? 1 : 0;
}

void endless_term() {
  if (g_eds) mod_base_term(&g_eds->base);
}

const OvlFn k_funcs[] = {endless_init, reinterpret_cast<OvlFn>(endless_main), endless_term,
                         reinterpret_cast<OvlFn>(endless_score_create), endless_before_stage, endless_next_stage,
                         endless_bind};

} // namespace

extern const OvlModuleDef mod_endless = {"endless", k_funcs, 7, 6};
