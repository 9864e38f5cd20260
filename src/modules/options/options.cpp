// The options module: seven of the game options, chosen with UP and DOWN
// and changed with LEFT and RIGHT. On the way out a changed option is
// pushed into the running system and the save data is marked for the
// auto-save.
//
// Needs its data file (texts and title card) and the save data.
#include "src/modules/common/mod_screen.h" // the module's screen and input
#include "src/modules/modules.h"            // OvlModuleDef, the definition made here

#include "core/pad.h"      // arrows
#include "data/savedata.h" // SaveData.Option, savedata_apply_options, RequestAutoSave

#include <cstdio>  // snprintf
#include <cstring> // memcmp

namespace {

enum {
  T_TITLE,
  T_GUIDE,
  T_ROW0, // seven row names
  T_OFF = 9,
  T_ON,
  T_NORMAL,
  T_RAINBOW,
  T_NOTE,
  T_LEVEL,
  T_STAGES,
  T_BRIGHTNESS,
};
constexpr int ROWS = 7;

struct OptionsWork {
  ModBase base;
  s32 row;
  _tag_cKMB8Option before; // the options on entry
};
OptionsWork* g_opt;

struct OptionRow {
  u8* (*field)();
  s32 min, max;
};
// The option each row changes and its range.
const OptionRow k_rows[ROWS] = {
    {[] { return &SaveData.Option.Level; }, 0, 7},
    {[] { return &SaveData.Option.MaxStage[1]; }, 0, 4},
    {[] { return &SaveData.Option.GameOver; }, 0, 1},
    {[] { return &SaveData.Option.AutoSave; }, 0, 1},
    {[] { return &SaveData.Option.Vibration; }, 0, 1},
    {[] { return &SaveData.Option.StepMarkColor; }, 0, 2},
    {[] { return &SaveData.Option.BgBright; }, 0, 15},
};

void options_bind() { g_opt = static_cast<OptionsWork*>(mod_work_bind(sizeof(OptionsWork), "options")); }

void options_init() {
  if (!g_opt) return;
  mod_base_init(&g_opt->base, OVL_ROW_OPTIONS, "options");
  g_opt->row = 0;
  g_opt->before = SaveData.Option;
}

// The value of row r as the screen shows it.
void value_text(const OptionsWork& w, int r, char* out, int cap) {
  int v = *k_rows[r].field();
  if (v > k_rows[r].max) v = k_rows[r].min; // a value the card brought from elsewhere
  const ModBase* b = &w.base;
  switch (r) {
    case 0: std::snprintf(out, cap, "%s %d", mod_text(b, T_LEVEL), v + 1); break;
    case 1: std::snprintf(out, cap, "%d %s", v + 1, mod_text(b, T_STAGES)); break;
    case 2:
    case 3:
    case 4: std::snprintf(out, cap, "%s", mod_text(b, v ? T_ON : T_OFF)); break;
    case 5: std::snprintf(out, cap, "%s", mod_text(b, T_NORMAL + v)); break;
    default: std::snprintf(out, cap, "%s %d", mod_text(b, T_BRIGHTNESS), v); break;
  }
}

void options_draw(const OptionsWork& w) {
  mod_backdrop({60, 70, 100}, {10, 12, 24});
  mod_title(&w.base, -176);
  for (int r = 0; r < ROWS; r++) {
    f32 y = -124 + 40.0f * r;
    bool cur = r == w.row;
    mod_panel(-270, y - 6, 540, 34, cur ? ModColour{90, 110, 200} : ModColour{30, 36, 70}, cur ? 110 : 80);
    mod_text_at(-250, y, MOD_FONT_20, {230, 235, 255}, false, mod_text(&w.base, T_ROW0 + r));
    char value[48];
    value_text(w, r, value, sizeof value);
    mod_text_at(140, y + 2, MOD_FONT_16, cur ? ModColour{255, 240, 120} : ModColour{255, 255, 255}, true, value);
    if (cur) {
      mod_arrow(20, y + 10, 18, 0, MOD_Z_ART, {255, 240, 120});
      mod_arrow(260, y + 10, 18, 3, MOD_Z_ART, {255, 240, 120});
    }
  }
  mod_guide(mod_text(&w.base, T_GUIDE));
}

s32 options_main(s32) {
  if (!g_opt) return 1;
  OptionsWork& w = *g_opt;
  w.base.frame++;
  u32 rep = mod_repeat();
  if (rep & PAD_DOWN) w.row = (w.row + 1) % ROWS;
  if (rep & PAD_UP) w.row = (w.row + ROWS - 1) % ROWS;
  const OptionRow& row = k_rows[w.row];
  u8* v = row.field();
  int span = row.max - row.min + 1;
  if (rep & PAD_RIGHT) *v = static_cast<u8>(row.min + (*v - row.min + 1) % span);
  if (rep & PAD_LEFT) *v = static_cast<u8>(row.min + (*v - row.min + span - 1) % span);
  options_draw(w);
  return mod_decide() || mod_back() ? 1 : 0;
}

void options_term() {
  if (!g_opt) return;
  if (std::memcmp(&g_opt->before, &SaveData.Option, sizeof SaveData.Option) != 0) {
    savedata_apply_options();
    RequestAutoSave = 1;
  }
  mod_base_term(&g_opt->base);
}

const OvlFn k_funcs[] = {options_init, reinterpret_cast<OvlFn>(options_main), options_term, options_bind};

} // namespace

extern const OvlModuleDef mod_options = {"options", k_funcs, 4, 3};
