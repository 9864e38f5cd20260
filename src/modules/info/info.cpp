// The information module: the system's notices, a page at a time, over
// the figures the save data keeps (songs played, boots, notices released).
//
// Needs its data file (texts and title card) and the save data. Leaves out
// the release of notices itself, which the main program does.
#include "src/modules/common/mod_screen.h" // the module's screen and input
#include "src/modules/modules.h"            // OvlModuleDef, the definition made here

#include "core/pad.h"      // PAD_LEFT, PAD_RIGHT
#include "data/savedata.h" // SaveData

namespace {

enum {
  T_TITLE,
  T_GUIDE,
  T_SONGS,
  T_BOOTS,
  T_NOTICES,
  T_FIRST_PAGE, // each page: a heading and two lines
};
constexpr int PAGE_TEXTS = 3;
constexpr int PAGES = 4;

struct InfoWork {
  ModBase base;
  s32 page;
  s32 slide; // frames since the page turned
};
InfoWork* g_info;

void info_bind() { g_info = static_cast<InfoWork*>(mod_work_bind(sizeof(InfoWork), "info")); }

void info_init() {
  if (!g_info) return;
  mod_base_init(&g_info->base, OVL_ROW_INFO, "info");
  g_info->page = 0;
  g_info->slide = 0;
}

void info_draw(const InfoWork& w) {
  mod_backdrop({24, 44, 110}, {6, 10, 40});
  mod_title(&w.base, -172);
  mod_panel(-280, -118, 560, 74, {20, 40, 110}, 90);
  const char* labels[3] = {mod_text(&w.base, T_SONGS), mod_text(&w.base, T_BOOTS), mod_text(&w.base, T_NOTICES)};
  const u32 values[3] = {SaveData.nMusic, SaveData.nBoot, static_cast<u32>(SaveData.InfoData.unum)};
  for (int i = 0; i < 3; i++) {
    f32 x = -186.0f + 186.0f * static_cast<f32>(i);
    mod_text_at(x, -106, MOD_FONT_20, {170, 200, 255}, true, labels[i]);
    mod_printf(x, -80, MOD_FONT_16, {255, 255, 255}, true, "%u", values[i]);
  }
  // The page slides in from the right as it turns.
  f32 dx = w.slide < 12 ? static_cast<f32>(12 - w.slide) * 24.0f : 0.0f;
  int first = T_FIRST_PAGE + w.page * PAGE_TEXTS;
  mod_panel(-280 + dx, -28, 560, 164, {16, 24, 70}, 100);
  mod_text_at(0 + dx, -10, MOD_FONT_16, {255, 220, 120}, true, mod_text(&w.base, first));
  mod_text_at(-262 + dx, 40, MOD_FONT_20, {235, 240, 255}, false, mod_text(&w.base, first + 1));
  mod_text_at(-262 + dx, 76, MOD_FONT_20, {235, 240, 255}, false, mod_text(&w.base, first + 2));
  for (int p = 0; p < PAGES; p++)
    mod_disc(-36.0f + 24.0f * static_cast<f32>(p), 158, p == w.page ? 7.0f : 4.0f, MOD_Z_ART,
             p == w.page ? ModColour{255, 220, 120} : ModColour{120, 130, 170});
  mod_guide(mod_text(&w.base, T_GUIDE));
}

s32 info_main(s32) {
  if (!g_info) return 1;
  InfoWork& w = *g_info;
  w.base.frame++;
  w.slide++;
  u32 rep = mod_repeat();
  if (rep & PAD_RIGHT) {
    w.page = (w.page + 1) % PAGES;
    w.slide = 0;
  } else if (rep & PAD_LEFT) {
    w.page = (w.page + PAGES - 1) % PAGES;
    w.slide = 0;
  }
  info_draw(w);
  return mod_decide() || mod_back() ? 1 : 0;
}

void info_term() {
  if (g_info) mod_base_term(&g_info->base);
}

const OvlFn k_funcs[] = {info_init, reinterpret_cast<OvlFn>(info_main), info_term, info_bind};

} // namespace

extern const OvlModuleDef mod_info = {"info", k_funcs, 4, 3};
