// The eat mini-game: a caterpillar crawls across a meadow, steered with
// the arrows; every apple it eats makes it longer and a little faster, and
// the game ends when it runs into the fence or into itself. The high score
// is kept in the save data. In the two-player game (the dispatcher's
// start_pid 2) two caterpillars share the meadow, one per controller; one
// that runs into the fence, itself or the other is out, and the last one
// still eating wins.
//
// Needs its data file (texts and title card), the save data's record, the
// system's random numbers and the dispatcher's main work.
#include "src/modules/common/mod_screen.h" // the module's screen and input
#include "src/modules/modules.h"            // OvlModuleDef, the definition made here
#include "src/modules/common/mod_game.h"    // the games' shared flow

#include "core/pad.h"      // arrows, pad_trigger
#include "core/util.h"     // rand_next
#include "data/savedata.h" // SaveData.mg_eat
#include "src/CS/minigame/mg_main.h" // pMgMainWork: one caterpillar or two

namespace {

enum { T_TITLE, T_HOWTO, T_START, T_OVER, T_HIGH, T_NEW_HIGH, T_RETURN, T_SCORE, T_LENGTH, T_WINS_1, T_WINS_2,
       T_DRAW };

constexpr int GW = 24, GH = 13;
constexpr f32 CELL = 20, FIELD_X = -240, FIELD_Y = -124;
constexpr int MAX_LEN = GW * GH;
constexpr int START_LEN = 4;
constexpr s32 APPLE_POINTS = 10;
// Steps in the order left, down, up, right.
constexpr s8 k_dx[4] = {-1, 0, 0, 1};
constexpr s8 k_dy[4] = {0, 1, -1, 0};
constexpr u32 k_dir_bits[4] = {PAD_LEFT, PAD_DOWN, PAD_UP, PAD_RIGHT};

struct Worm {
  s32 len;
  s32 head; // ring index of the head in body
  u8 body[MAX_LEN][2];
  s32 dir, want; // the direction crawled and the one asked for
  s32 tick;      // frames to the next step
  s32 score;
  s32 munch; // frames the last bite still shows
  s32 alive;
};

struct EatWork {
  ModBase base;
  ModGame game;
  s32 worms; // 1 or 2
  Worm w[2];
  s32 apple_x, apple_y;
  s32 winner; // the two-player game's: 0, 1, or 2 for a draw
};
EatWork* g_eat;

const u8* segment(const Worm& w, int i) { return w.body[(w.head - i + MAX_LEN) % MAX_LEN]; }

// One of the first `count` segments, from the head, lies on (x, y).
bool on_body(const Worm& w, int x, int y, int count) {
  for (int i = 0; i < count; i++) {
    const u8* s = segment(w, i);
    if (s[0] == x && s[1] == y) return true;
  }
  return false;
}

bool on_any(const EatWork& e, int x, int y) {
  for (int k = 0; k < e.worms; k++)
    if (e.w[k].alive && on_body(e.w[k], x, y, e.w[k].len)) return true;
  return false;
}

void place_apple(EatWork& e) {
  for (int tries = 0; tries < 1000; tries++) {
    int x = rand_next() % GW, y = rand_next() % GH;
    if (!on_any(e, x, y)) {
      e.apple_x = x;
      e.apple_y = y;
      return;
    }
  }
}

s32 step_frames(const Worm& w) { return w.len > 40 ? 4 : 10 - w.len / 6; }

void eat_bind() { g_eat = static_cast<EatWork*>(mod_work_bind(sizeof(EatWork), "mg_eat")); }

void eat_init() {
  if (!g_eat) return;
  mod_base_init(&g_eat->base, OVL_ROW_MG_EAT, "mg_eat");
  g_eat->game.state = MOD_GAME_READY;
  g_eat->worms = pMgMainWork->start_pid == 2 ? 2 : 1;
}

// Caterpillar k starts on its row heading away from the other.
void worm_start(Worm& w, int k, int worms) {
  w.len = START_LEN;
  w.head = START_LEN - 1;
  int row = worms == 2 ? (k == 0 ? GH / 4 : GH - 1 - GH / 4) : GH / 2;
  for (int i = 0; i < START_LEN; i++) {
    w.body[i][0] = static_cast<u8>(k == 0 ? 4 + i : GW - 5 - i);
    w.body[i][1] = static_cast<u8>(row);
  }
  w.dir = w.want = k == 0 ? 3 : 0;
  w.score = w.munch = 0;
  w.tick = step_frames(w);
  w.alive = 1;
}

void eat_start() {
  EatWork& e = *g_eat;
  for (int k = 0; k < e.worms; k++) worm_start(e.w[k], k, e.worms);
  e.winner = -1;
  place_apple(e);
}

// Where caterpillar k's head goes this step, or false when it does not step.
bool worm_next(Worm& w, u32 trig, int* x, int* y) {
  for (int d = 0; d < 4; d++)
    if ((trig & k_dir_bits[d]) && d != 3 - w.dir) w.want = d; // never straight back
  if (w.munch > 0) w.munch--;
  if (--w.tick > 0) return false;
  w.tick = step_frames(w);
  w.dir = w.want;
  const u8* h = segment(w, 0);
  *x = h[0] + k_dx[w.dir], *y = h[1] + k_dy[w.dir];
  return true;
}

// The head at (x, y) hits the fence, its own body or the other caterpillar
// (whose tail moves on only if it steps this frame: counted whole).
bool worm_hits(const EatWork& e, int k, int x, int y, bool grow) {
  const Worm& w = e.w[k];
  if (x < 0 || x >= GW || y < 0 || y >= GH) return true;
  if (on_body(w, x, y, grow ? w.len : w.len - 1)) return true;
  return e.worms == 2 && e.w[1 - k].alive && on_body(e.w[1 - k], x, y, e.w[1 - k].len);
}

void worm_move(EatWork& e, Worm& w, int x, int y) {
  bool grow = x == e.apple_x && y == e.apple_y;
  w.head = (w.head + 1) % MAX_LEN;
  w.body[w.head][0] = static_cast<u8>(x);
  w.body[w.head][1] = static_cast<u8>(y);
  if (grow) {
    if (w.len < MAX_LEN) w.len++;
    w.score += APPLE_POINTS;
    w.munch = 12;
    place_apple(e);
  }
}

void eat_step() {
  EatWork& e = *g_eat;
  int nx[2], ny[2];
  bool steps[2] = {false, false}, out[2] = {false, false};
  for (int k = 0; k < e.worms; k++) {
    u32 trig = e.worms == 2 ? pad_trigger(k) : mod_trig();
    steps[k] = e.w[k].alive && worm_next(e.w[k], trig, &nx[k], &ny[k]);
    if (steps[k]) out[k] = worm_hits(e, k, nx[k], ny[k], nx[k] == e.apple_x && ny[k] == e.apple_y);
  }
  // Two heads on one cell: both are out.
  if (steps[0] && steps[1] && nx[0] == nx[1] && ny[0] == ny[1]) out[0] = out[1] = true;
  for (int k = 0; k < e.worms; k++) {
    if (out[k])
      e.w[k].alive = 0;
    else if (steps[k])
      worm_move(e, e.w[k], nx[k], ny[k]);
  }
  if (e.worms == 1) {
    if (!e.w[0].alive) mod_game_over(&e.game, e.w[0].score, &SaveData.mg_eat.hi_score);
    return;
  }
  if (e.w[0].alive && e.w[1].alive) return;
  e.winner = e.w[0].alive ? 0 : (e.w[1].alive ? 1 : 2);
  s32 best = e.w[0].score > e.w[1].score ? e.w[0].score : e.w[1].score;
  mod_game_over(&e.game, best, &SaveData.mg_eat.hi_score);
}

void worm_draw(const Worm& w, int k) {
  constexpr ModColour heads[2] = {{250, 220, 60}, {250, 140, 220}};
  constexpr ModColour bodies[2][2] = {{{90, 200, 230}, {70, 170, 220}}, {{200, 110, 230}, {170, 80, 210}}};
  for (int i = w.len - 1; i >= 0; i--) {
    const u8* s = segment(w, i);
    bool head = i == 0;
    ModColour c = head ? heads[k] : bodies[k][i % 2];
    if (!w.alive) c = {static_cast<u8>(c.r / 2), static_cast<u8>(c.g / 2), static_cast<u8>(c.b / 2)};
    mod_disc(FIELD_X + CELL * (s[0] + 0.5f), FIELD_Y + CELL * (s[1] + 0.5f), head && w.munch ? 11.0f : 9.0f,
             MOD_Z_ART + 2 + static_cast<u32>(w.len - i), c);
  }
}

void eat_draw(const EatWork& e) {
  mod_backdrop({150, 60, 40}, {30, 10, 8});
  mod_title(&e.base, -176);
  mod_rect(FIELD_X - 6, FIELD_Y - 6, GW * CELL + 12, GH * CELL + 12, MOD_Z_PANEL, {150, 100, 60});
  for (int y = 0; y < GH; y++)
    for (int x = 0; x < GW; x++)
      mod_rect(FIELD_X + CELL * x, FIELD_Y + CELL * y, CELL, CELL, MOD_Z_PANEL + 1,
               (x + y) % 2 ? ModColour{110, 180, 80} : ModColour{100, 170, 74});
  if (e.game.state != MOD_GAME_READY) {
    mod_disc(FIELD_X + CELL * (e.apple_x + 0.5f), FIELD_Y + CELL * (e.apple_y + 0.55f), 8, MOD_Z_ART, {230, 40, 40});
    mod_rect(FIELD_X + CELL * (e.apple_x + 0.5f) - 1, FIELD_Y + CELL * e.apple_y + 1, 3, 5, MOD_Z_ART + 1,
             {100, 60, 20});
    for (int k = 0; k < e.worms; k++) worm_draw(e.w[k], k);
  }
  if (e.worms == 2) {
    for (int k = 0; k < 2; k++)
      mod_printf(k == 0 ? -240.0f : -60.0f, 150, MOD_FONT_20, {255, 255, 255}, false, "%dP %s %d", k + 1,
                 mod_text(&e.base, T_SCORE), e.w[k].score);
  } else {
    mod_printf(-240, 150, MOD_FONT_20, {255, 255, 255}, false, "%s %d", mod_text(&e.base, T_SCORE), e.w[0].score);
    mod_printf(-40, 150, MOD_FONT_20, {255, 255, 255}, false, "%s %d", mod_text(&e.base, T_LENGTH),
               e.game.state == MOD_GAME_READY ? START_LEN : e.w[0].len);
  }
  mod_printf(130, 150, MOD_FONT_20, {255, 230, 150}, false, "%s %d", mod_text(&e.base, T_HIGH),
             SaveData.mg_eat.hi_score);
  if (e.game.state == MOD_GAME_READY) {
    mod_panel(-300, -20, 600, 40, {60, 20, 10}, 110);
    mod_text_at(0, -12, MOD_FONT_20, {255, 255, 255}, true, mod_text(&e.base, T_HOWTO));
    mod_guide(mod_text(&e.base, T_START));
  } else if (e.game.state == MOD_GAME_OVER) {
    int word = e.worms == 2 ? (e.winner == 2 ? T_DRAW : (e.winner == 1 ? T_WINS_2 : T_WINS_1)) : T_OVER;
    mod_game_end_banner(&e.base, &e.game, -20, {70, 20, 20}, word, T_NEW_HIGH, T_RETURN);
  }
}

s32 eat_main(s32) {
  if (!g_eat) return 1;
  EatWork& e = *g_eat;
  e.base.frame++;
  if (mod_game_frame(&e.game, eat_start, eat_step)) return 1;
  eat_draw(e);
  return 0;
}

void eat_term() {
  if (g_eat) mod_base_term(&g_eat->base);
}

const OvlFn k_funcs[] = {eat_init, reinterpret_cast<OvlFn>(eat_main), eat_term, eat_bind};

} // namespace

extern const OvlModuleDef mod_mg_eat = {"mg_eat", k_funcs, 4, 3};
