// The eat mini-game: a caterpillar crawls across a meadow, steered with
// the arrows; every apple it eats makes it longer and a little faster, and
// the game ends when it runs into the fence or into itself. The high score
// is kept in the save data.
//
// Needs its data file (texts and title card), the save data's record and
// the system's random numbers.
#include "src/modules/common/mod_screen.h" // the module's screen and input
#include "src/modules/modules.h"            // OvlModuleDef, the definition made here
#include "src/modules/common/mod_game.h"    // the games' shared flow

#include "core/pad.h"      // arrows
#include "core/util.h"     // rand_next
#include "data/savedata.h" // SaveData.mg_eat

namespace {

enum { T_TITLE, T_HOWTO, T_START, T_OVER, T_HIGH, T_NEW_HIGH, T_RETURN, T_SCORE, T_LENGTH };

constexpr int GW = 24, GH = 13;
constexpr f32 CELL = 20, FIELD_X = -240, FIELD_Y = -124;
constexpr int MAX_LEN = GW * GH;
constexpr int START_LEN = 4;
constexpr s32 APPLE_POINTS = 10;
// Steps in the order left, down, up, right.
constexpr s8 k_dx[4] = {-1, 0, 0, 1};
constexpr s8 k_dy[4] = {0, 1, -1, 0};
constexpr u32 k_dir_bits[4] = {PAD_LEFT, PAD_DOWN, PAD_UP, PAD_RIGHT};

struct EatWork {
  ModBase base;
  ModGame game;
  s32 len;
  s32 head;           // ring index of the head in body
  u8 body[MAX_LEN][2];
  s32 dir, want;      // the direction crawled and the one asked for
  s32 apple_x, apple_y;
  s32 tick;           // frames to the next step
  s32 score;
  s32 munch;          // frames the last bite still shows
};
EatWork* g_eat;

const u8* segment(const EatWork& w, int i) { return w.body[(w.head - i + MAX_LEN) % MAX_LEN]; }

// One of the first `count` segments, from the head, lies on (x, y).
bool on_body(const EatWork& w, int x, int y, int count) {
  for (int i = 0; i < count; i++) {
    const u8* s = segment(w, i);
    if (s[0] == x && s[1] == y) return true;
  }
  return false;
}

void place_apple(EatWork& w) {
  for (int tries = 0; tries < 1000; tries++) {
    int x = rand_next() % GW, y = rand_next() % GH;
    if (!on_body(w, x, y, w.len)) {
      w.apple_x = x;
      w.apple_y = y;
      return;
    }
  }
}

s32 step_frames(const EatWork& w) { return w.len > 40 ? 4 : 10 - w.len / 6; }

void eat_bind() { g_eat = static_cast<EatWork*>(mod_work_bind(sizeof(EatWork), "mg_eat")); }

void eat_init() {
  if (!g_eat) return;
  mod_base_init(&g_eat->base, OVL_ROW_MG_EAT, "mg_eat");
  g_eat->game.state = MOD_GAME_READY;
}

void eat_start() {
  EatWork& w = *g_eat;
  w.len = START_LEN;
  w.head = START_LEN - 1;
  for (int i = 0; i < START_LEN; i++) {
    w.body[i][0] = static_cast<u8>(4 + i);
    w.body[i][1] = GH / 2;
  }
  w.dir = w.want = 3;
  w.score = w.munch = 0;
  w.tick = step_frames(w);
  place_apple(w);
}

void eat_step() {
  EatWork& w = *g_eat;
  u32 trig = mod_trig();
  for (int d = 0; d < 4; d++)
    if ((trig & k_dir_bits[d]) && d != 3 - w.dir) w.want = d; // never straight back
  if (w.munch > 0) w.munch--;
  if (--w.tick > 0) return;
  w.tick = step_frames(w);
  w.dir = w.want;
  const u8* h = segment(w, 0);
  int x = h[0] + k_dx[w.dir], y = h[1] + k_dy[w.dir];
  bool grow = x == w.apple_x && y == w.apple_y;
  // The tail moves on as the head does, unless the caterpillar grows: the
  // head may take the tail's place then.
  if (x < 0 || x >= GW || y < 0 || y >= GH || on_body(w, x, y, grow ? w.len : w.len - 1)) {
    mod_game_over(&w.game, w.score, &SaveData.mg_eat.hi_score);
    return;
  }
  w.head = (w.head + 1) % MAX_LEN;
  w.body[w.head][0] = static_cast<u8>(x);
  w.body[w.head][1] = static_cast<u8>(y);
  if (grow) {
    if (w.len < MAX_LEN) w.len++;
    w.score += APPLE_POINTS;
    w.munch = 12;
    place_apple(w);
  }
}

void eat_draw(const EatWork& w) {
  mod_backdrop({150, 60, 40}, {30, 10, 8});
  mod_title(&w.base, -176);
  mod_rect(FIELD_X - 6, FIELD_Y - 6, GW * CELL + 12, GH * CELL + 12, MOD_Z_PANEL, {150, 100, 60});
  for (int y = 0; y < GH; y++)
    for (int x = 0; x < GW; x++)
      mod_rect(FIELD_X + CELL * x, FIELD_Y + CELL * y, CELL, CELL, MOD_Z_PANEL + 1,
               (x + y) % 2 ? ModColour{110, 180, 80} : ModColour{100, 170, 74});
  if (w.game.state != MOD_GAME_READY) {
    mod_disc(FIELD_X + CELL * (w.apple_x + 0.5f), FIELD_Y + CELL * (w.apple_y + 0.55f), 8, MOD_Z_ART, {230, 40, 40});
    mod_rect(FIELD_X + CELL * (w.apple_x + 0.5f) - 1, FIELD_Y + CELL * w.apple_y + 1, 3, 5, MOD_Z_ART + 1,
             {100, 60, 20});
    for (int i = w.len - 1; i >= 0; i--) {
      const u8* s = segment(w, i);
      bool head = i == 0;
      ModColour c = head ? ModColour{250, 220, 60} : (i % 2 ? ModColour{90, 200, 230} : ModColour{70, 170, 220});
      mod_disc(FIELD_X + CELL * (s[0] + 0.5f), FIELD_Y + CELL * (s[1] + 0.5f), head && w.munch ? 11.0f : 9.0f,
               MOD_Z_ART + 2 + static_cast<u32>(w.len - i), c);
    }
  }
  mod_printf(-240, 150, MOD_FONT_20, {255, 255, 255}, false, "%s %d", mod_text(&w.base, T_SCORE), w.score);
  mod_printf(-40, 150, MOD_FONT_20, {255, 255, 255}, false, "%s %d", mod_text(&w.base, T_LENGTH),
             w.game.state == MOD_GAME_READY ? START_LEN : w.len);
  mod_printf(130, 150, MOD_FONT_20, {255, 230, 150}, false, "%s %d", mod_text(&w.base, T_HIGH),
             SaveData.mg_eat.hi_score);
  if (w.game.state == MOD_GAME_READY) {
    mod_panel(-300, -20, 600, 40, {60, 20, 10}, 110);
    mod_text_at(0, -12, MOD_FONT_20, {255, 255, 255}, true, mod_text(&w.base, T_HOWTO));
    mod_guide(mod_text(&w.base, T_START));
  } else if (w.game.state == MOD_GAME_OVER) {
    mod_game_end_banner(&w.base, &w.game, -20, {70, 20, 20}, T_OVER, T_NEW_HIGH, T_RETURN);
  }
}

s32 eat_main(s32) {
  if (!g_eat) return 1;
  EatWork& w = *g_eat;
  w.base.frame++;
  if (mod_game_frame(&w.game, eat_start, eat_step)) return 1;
  eat_draw(w);
  return 0;
}

void eat_term() {
  if (g_eat) mod_base_term(&g_eat->base);
}

const OvlFn k_funcs[] = {eat_init, reinterpret_cast<OvlFn>(eat_main), eat_term, eat_bind};

} // namespace

extern const OvlModuleDef mod_mg_eat = {"mg_eat", k_funcs, 4, 3};
