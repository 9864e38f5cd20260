// The records module: the forty high scores of the save data, ten to a
// page, and a page of the mini-games' bests.
//
// Needs its data file (texts and title card) and the save data.
#include "src/modules/common/mod_screen.h" // the module's screen and input
#include "src/modules/modules.h"            // OvlModuleDef, the definition made here

#include "core/pad.h"      // PAD_UP, PAD_DOWN
#include "data/savedata.h" // SaveData

namespace {

// Shows saved results one page at a time: the ranking pages first, then one page of mini-game
// bests. Binding obtains the work block that init, main and term share through g_rec, and each of
// them checks that pointer before using it. Each call of main moves the page from the repeated pad
// input, draws the whole screen anew from SaveData and returns 1 once the player decides or backs
// out. The save data is only read here.
enum { T_TITLE, T_GUIDE, T_HIGH_SCORES, T_MINI_GAMES, T_RUN, T_COCO, T_BLOCK, T_EAT, T_NONE };
constexpr int PER_PAGE = 10;
constexpr int RANK_PAGES = SAVE_RANKINGS / PER_PAGE;
// The one page past the rankings has index RANK_PAGES; main sends it to draw_mini_games.
constexpr int PAGES = RANK_PAGES + 1;

struct RecordsWork {
  ModBase base;
  s32 page;
};
RecordsWork* g_rec;

void records_bind() { g_rec = static_cast<RecordsWork*>(mod_work_bind(sizeof(RecordsWork), "records")); }

void records_init() {
  if (!g_rec) return;
  mod_base_init(&g_rec->base, OVL_ROW_RECORDS, "records");
  g_rec->page = 0;
}

void draw_rankings(const RecordsWork& w) {
  int first = w.page * PER_PAGE;
  mod_printf(0, -122, MOD_FONT_16, {255, 230, 150}, true, "%s %d-%d", mod_text(&w.base, T_HIGH_SCORES), first + 1,
             first + PER_PAGE);
  for (int i = 0; i < PER_PAGE; i++) {
    const G_RANKING_W_& r = SaveData.high_score[first + i];
    f32 y = -92 + 26.0f * i;
    // The fifth byte stays zero and ends the string. Bytes outside 32 to 126 become spaces, so a
    // zero inside the stored name does not cut it short.
    char name[5] = {};
    for (int c = 0; c < 4; c++) {
      u8 ch = static_cast<u8>(r.name[c]);
      name[c] = ch >= 32 && ch < 127 ? static_cast<char>(ch) : ' ';
    }
    ModColour ink = i % 2 ? ModColour{230, 230, 240} : ModColour{255, 255, 255};
    mod_printf(-220, y, MOD_FONT_16, ink, false, "%2d", first + i + 1);
    mod_text_at(-140, y, MOD_FONT_16, ink, false, name);
    if (r.score)
      mod_printf(170, y, MOD_FONT_16, ink, true, "%9llu", static_cast<unsigned long long>(r.score));
    else
      mod_text_at(170, y, MOD_FONT_16, ink, true, mod_text(&w.base, T_NONE));
  }
}

void draw_mini_games(const RecordsWork& w) {
  mod_text_at(0, -122, MOD_FONT_16, {255, 230, 150}, true, mod_text(&w.base, T_MINI_GAMES));
  // The run's time is kept in frames at the record's frame rate.
  const _tag_cMWMgRunRecord& rr = SaveData.mg_run.record;
  // Turns frames into hundredths of a second: 1830 frames at 60 give 3050, printed as 30.50. The
  // product is taken in 64 bits and capped before it is narrowed, and a rate of 0 counts as 60.
  s64 hs = rr.time > 0 ? static_cast<s64>(rr.time) * 100 / (rr.fps ? rr.fps : 60) : 0;
  s32 run = static_cast<s32>(hs > 999999 ? 999999 : hs);
  const s32 scores[3] = {SaveData.mg_coco.hi_score, SaveData.mg_block.hi_score, SaveData.mg_eat.hi_score};
  mod_text_at(-220, -70, MOD_FONT_20, {255, 255, 255}, false, mod_text(&w.base, T_RUN));
  if (run > 0)
    mod_printf(180, -70, MOD_FONT_16, {255, 255, 255}, true, "%d.%02d", run / 100, run % 100);
  else
    mod_text_at(180, -70, MOD_FONT_16, {255, 255, 255}, true, mod_text(&w.base, T_NONE));
  for (int i = 0; i < 3; i++) {
    f32 y = -24 + 46.0f * i;
    mod_text_at(-220, y, MOD_FONT_20, {255, 255, 255}, false, mod_text(&w.base, T_COCO + i));
    mod_printf(180, y, MOD_FONT_16, {255, 255, 255}, true, "%d", scores[i]);
  }
}

s32 records_main(s32) {
  if (!g_rec) return 1;
  RecordsWork& w = *g_rec;
  w.base.frame++;
  u32 rep = mod_repeat();
  if (rep & PAD_DOWN) w.page = (w.page + 1) % PAGES;
  // Adding PAGES - 1 steps back without going negative, so page 0 wraps to the mini-games page.
  if (rep & PAD_UP) w.page = (w.page + PAGES - 1) % PAGES;
  mod_backdrop({150, 110, 30}, {30, 16, 4});
  mod_title(&w.base, -176);
  mod_panel(-260, -134, 520, 300, {50, 30, 8}, 100);
  if (w.page < RANK_PAGES)
    draw_rankings(w);
  else
    draw_mini_games(w);
  mod_guide(mod_text(&w.base, T_GUIDE));
  return mod_decide() || mod_back() ? 1 : 0;
}

void records_term() {
  if (g_rec) mod_base_term(&g_rec->base);
}

const OvlFn k_funcs[] = {records_init, reinterpret_cast<OvlFn>(records_main), records_term, records_bind};

} // namespace

extern const OvlModuleDef mod_records = {"records", k_funcs, 4, 3};
