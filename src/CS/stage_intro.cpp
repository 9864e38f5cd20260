// The stage announcement (front-end state 7): for 21 frames before the
// stage loads, the picture of the coming stage (first to fourth, final,
// extra, or the course kind) rises out of a widening line on a black
// screen, or in workout play the stage's ordinal grows in; the screen is
// then kept (not cleared) while the stage loads under it.
#include "src/CS/fe_flow.h"

#include "core/sys_w.h"              // s_counter
#include "data/minfo.h"              // music_info.special
#include "render/gs_state.h"         // gs_set_noclear_frames
#include "render/spr.h"              // spr_use
#include "src/AM/q840/play/game_w.h"
#include "src/CS/game_flow.h"        // fe_is_last_stage, fe_stages_left

#include <cstdio> // snprintf

namespace {

struct StageIntroWork {
  s32 enter_time;
  s32 pool_slot;
  s32 picture;
};

constexpr int k_pictures[8] = {152, 153, 154, 155, 156, 157, 159, 160};
constexpr int SPR_NUMERALS = 158;
constexpr int SHOW_FRAMES = 21;
constexpr int KEEP_FRAMES = 240;
constexpr int Z_BLACK = 49152, Z_PICTURE = 49153, Z_LINE = 49154; // layer 12
constexpr u32 SP_FINAL_SONG = 0x10;

StageIntroWork& work_of(void* w) { return *static_cast<StageIntroWork*>(w); }

int announcement_number() {
  const G_GAME_W_& g = g_game_w;
  bool final;
  if (g.event_mode == 0 && g.mip && (g.mip->special & SP_FINAL_SONG))
    final = fe_stages_left(g.style) < 3 || fe_is_last_stage();
  else
    final = fe_is_last_stage();
  int n = g.stage + 1;
  if (final) n = 5;
  if (g.extra_stage != 0) n = 6;
  if (g.oni_nonstop_mode == 1) n = 7;
  if (g.oni_nonstop_mode == 2) n = 8;
  return n;
}

int level_of(int time, int duration) {
  int d = duration - 1 < 1 ? 1 : duration - 1;
  int level = time * 4096 / d;
  return level < 0 ? 0 : level > 4096 ? 4096 : level;
}

void draw_normal(int picture, int level) {
  int inv = 4096 - level;
  const tex_bind* known = spr_get(picture);
  if (!picture || !known || known->state != 1) return;
  const tex_bind* e = spr_use(picture);
  int w = e->pw, h = e->ph;
  int x0 = (640 - w) / 2 - 320, y0 = (448 - h) / 2 - 224;
  int lw = level < 1024 ? level * 400 / 1024 : inv * 400 / 1024;
  lw = lw < 0 ? 0 : lw > 400 ? 400 : lw;
  fe_rect(x0 + w / 2 - lw / 2, y0 + h, lw, 2, Z_LINE, 255, 255, 255, 128);
  s64 hv = h - static_cast<s64>(h) * inv * inv / 3072 / 3072;
  if (hv < 0) hv = 0;
  if (hv > h) hv = h;
  if (hv > 0) {
    bool red = g_game_w.extra_stage == 1;
    fe_sprite(picture, x0, y0 + h - static_cast<int>(hv), 0, 0, w, static_cast<int>(hv), Z_PICTURE, 128, red ? 32 : 128,
              red ? 16 : 128);
  }
}

// Glyph d of the numeral sheet: its u and width.
void digit_cell(int d, int* u, int* w) {
  *u = d >= 2 ? 48 * d - 8 : 48 * d;
  *w = d == 1 ? 40 : 48;
}

void draw_ordinal(int level) {
  int inv = 4096 - level;
  int k = g_game_w.stage + 1;
  int sfx_u, sfx_w = 72;
  int m100 = k % 100, m10 = k % 10;
  if (m100 >= 11 && m100 <= 13)
    sfx_u = 232;
  else if (m10 == 1)
    sfx_u = 0;
  else if (m10 == 2)
    sfx_u = 72, sfx_w = 88;
  else if (m10 == 3)
    sfx_u = 160;
  else
    sfx_u = 232;
  int g = 80 - static_cast<int>(static_cast<s64>(inv) * inv * 80 / 3072 / 3072);
  g = g < 0 ? 0 : g > 80 ? 80 : g;
  int gh = g < 64 ? g : 64;
  char digits[8];
  std::snprintf(digits, sizeof digits, "%d", k % 10000);
  int total = sfx_w + 224;
  for (const char* c = digits; *c; c++) {
    int u, w;
    digit_cell(*c - '0', &u, &w);
    total += w;
  }
  if (gh <= 0) return;
  int x = -total / 2, y = 48 - g;
  for (const char* c = digits; *c; c++) {
    int u, w;
    digit_cell(*c - '0', &u, &w);
    fe_sprite(SPR_NUMERALS, x, y, u, 0, w, gh, Z_PICTURE);
    x += w;
  }
  fe_sprite(SPR_NUMERALS, x, y, sfx_u, 64, sfx_w, gh, Z_PICTURE);
  fe_sprite(SPR_NUMERALS, x + sfx_w + 16, y, 304, 64, 208, g, Z_PICTURE);
}

void stage_intro_disp(const StageIntroWork& w, int time, int duration) {
  int level = level_of(time, duration);
  if (g_game_w.diet_flg == 0)
    draw_normal(w.picture, level);
  else
    draw_ordinal(level);
  fe_rect(-320, -224, 640, 448, Z_BLACK, 0, 0, 0, 128);
}

} // namespace

int stage_intro_picture() {
  int n = announcement_number();
  // A ninth stage or later (event play) has no picture: nothing is read
  // past the table.
  return n >= 1 && n <= 8 ? k_pictures[n - 1] : 0;
}

void stage_intro_init(void* w) {
  StageIntroWork& s = work_of(w);
  s = StageIntroWork{};
  s.enter_time = static_cast<s32>(g_sys_w.s_counter);
  s.picture = stage_intro_picture();
}

int stage_intro_update(void* w) {
  StageIntroWork& s = work_of(w);
  s.pool_slot = 0;
  int t = static_cast<int>(g_sys_w.s_counter) - s.enter_time;
  if (t >= SHOW_FRAMES) return 4;
  if (t >= 0) {
    stage_intro_disp(s, t, SHOW_FRAMES - 1);
    gs_set_noclear_frames(KEEP_FRAMES);
  }
  return 0;
}

void stage_intro_finish(void*) {}
