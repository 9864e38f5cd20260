// The coconut mini-game: coconuts fall from the palms and the player moves
// a basket under them for thirty seconds. A golden coconut is worth three;
// the high score is kept in the save data.
//
// It is played with the hands: the game starts the camera, shows the
// live picture behind the palms, and a hand waving in the left or right
// zone moves the basket; the controller's LEFT and RIGHT move it too.
//
// Needs its data file (texts and title card), the save data's record, the
// system's random numbers (so a game with the same presses plays the
// same) and the camera.
#include "src/modules/common/mod_screen.h" // the module's screen and input
#include "src/modules/modules.h"            // OvlModuleDef, the definition made here
#include "src/modules/common/mod_game.h"    // the games' shared flow
#include "src/modules/common/mod_camera.h"  // the camera and its hand zones

#include "core/pad.h"      // PAD_LEFT, PAD_RIGHT
#include "core/sys_w.h"    // g_sys_w.v_counter: the console's trace
#include "core/util.h"     // rand_next
#include "data/savedata.h" // SaveData.mg_coco

#include <cstdio> // printf: the console's trace

namespace {

enum { T_TITLE, T_HOWTO, T_GOLDEN, T_START, T_TIME_UP, T_HIGH, T_NEW_HIGH, T_RETURN, T_SCORE, T_TIME };

constexpr int NUTS = 12;
constexpr s32 GAME_FRAMES = 30 * 60;
constexpr f32 BASKET_Y = 120, BASKET_W = 72, BASKET_SPEED = 7, FLOOR_Y = 150;
constexpr f32 FIELD_L = -290, FIELD_R = 290;

struct Nut {
  f32 x, y, vy;
  s32 live;
  s32 golden;
};

struct CocoWork {
  ModBase base;
  ModGame game;
  s32 score;
  f32 basket_x;
  Nut nut[NUTS];
  s32 next_drop; // frames to the next coconut
  s32 splash;    // frames the last catch still sparkles
};
CocoWork* g_coco;

void coco_bind() { g_coco = static_cast<CocoWork*>(mod_work_bind(sizeof(CocoWork), "mg_coco")); }

void coco_init() {
  if (!g_coco) return;
  mod_base_init(&g_coco->base, OVL_ROW_MG_COCO, "mg_coco");
  g_coco->game.state = MOD_GAME_READY;
  mod_camera_start();
}

void coco_start() {
  CocoWork& w = *g_coco;
  w.score = w.splash = 0;
  w.basket_x = 0;
  w.next_drop = 20;
  for (Nut& n : w.nut) n.live = 0;
}

void coco_step() {
  CocoWork& w = *g_coco;
  u32 held = mod_held();
  bool hand_left = mod_camera_zone(MOD_ZONE_LEFT), hand_right = mod_camera_zone(MOD_ZONE_RIGHT);
  bool left = (held & PAD_LEFT) || hand_left;
  bool right = (held & PAD_RIGHT) || hand_right;
  f32 was = w.basket_x;
  if (left && !right) w.basket_x -= BASKET_SPEED;
  if (right && !left) w.basket_x += BASKET_SPEED;
  if (w.basket_x < FIELD_L + BASKET_W / 2) w.basket_x = FIELD_L + BASKET_W / 2;
  if (w.basket_x > FIELD_R - BASKET_W / 2) w.basket_x = FIELD_R - BASKET_W / 2;
  // The console's trace of the hands' play: where each move a hand makes
  // leaves the basket.
  if ((hand_left || hand_right) && w.basket_x != was)
    std::printf("mg_coco: a hand moves the basket to %d at %u\n", static_cast<int>(w.basket_x), g_sys_w.v_counter);
  // Coconuts come faster as the time runs out.
  if (--w.next_drop <= 0) {
    for (Nut& n : w.nut)
      if (!n.live) {
        n = {FIELD_L + 20 + static_cast<f32>(rand_next() % 540), -110, 1.0f + static_cast<f32>(rand_next() % 3), 1,
             rand_next() % 8 == 0};
        break;
      }
    w.next_drop = 40 - w.game.timer * 26 / GAME_FRAMES + rand_next() % 12;
  }
  for (Nut& n : w.nut) {
    if (!n.live) continue;
    n.vy += 0.12f;
    n.y += n.vy;
    bool over_basket = n.x > w.basket_x - BASKET_W / 2 - 6 && n.x < w.basket_x + BASKET_W / 2 + 6;
    if (n.y >= BASKET_Y - 8 && n.y < BASKET_Y + 10 && over_basket) {
      n.live = 0;
      w.score += n.golden ? 3 : 1;
      w.splash = 20;
    } else if (n.y > FLOOR_Y) {
      n.live = 0;
    }
  }
  if (w.splash > 0) w.splash--;
  if (w.game.timer >= GAME_FRAMES) mod_game_over(&w.game, w.score, &SaveData.mg_coco.hi_score);
}

// A palm whose crown hangs below the score bar, so that the scores read on
// the bar's own colour.
void draw_palm(f32 x) {
  constexpr f32 CROWN_Y = -74;
  mod_rect(x - 8, CROWN_Y, 16, FLOOR_Y - CROWN_Y, MOD_Z_PANEL, {130, 90, 50});
  for (int i = 0; i < 5; i++)
    mod_disc(x - 60 + 30.0f * i, CROWN_Y + (i % 2) * 10.0f, 26, MOD_Z_PANEL + 1, {40, 150, 70});
}

void coco_draw(const CocoWork& w) {
  mod_camera_backdrop({110, 200, 250}, {250, 220, 160});
  mod_camera_zones_draw(1u << MOD_ZONE_LEFT | 1u << MOD_ZONE_RIGHT);
  mod_title(&w.base, -180);
  draw_palm(-250);
  draw_palm(250);
  mod_rect(-320, FLOOR_Y, 640, 40, MOD_Z_PANEL, {230, 200, 130});
  for (const Nut& n : w.nut)
    if (n.live) mod_disc(n.x, n.y, 11, MOD_Z_ART, n.golden ? ModColour{255, 210, 50} : ModColour{120, 70, 30});
  // The basket: a woven bowl with a rim.
  ModColour weave = w.splash ? ModColour{250, 230, 120} : ModColour{190, 140, 70};
  mod_rect(w.basket_x - BASKET_W / 2, BASKET_Y, BASKET_W, 22, MOD_Z_ART + 1, weave);
  mod_rect(w.basket_x - BASKET_W / 2 - 4, BASKET_Y - 4, BASKET_W + 8, 6, MOD_Z_ART + 2, {150, 100, 40});
  mod_panel(-300, -138, 600, 32, {20, 60, 50}, 90);
  s32 left = w.game.state == MOD_GAME_PLAY ? (GAME_FRAMES - w.game.timer + 59) / 60
                                           : (w.game.state == MOD_GAME_READY ? GAME_FRAMES / 60 : 0);
  mod_printf(-280, -132, MOD_FONT_20, {255, 255, 255}, false, "%s %d", mod_text(&w.base, T_SCORE), w.score);
  mod_printf(-40, -132, MOD_FONT_20, {255, 255, 255}, false, "%s %d", mod_text(&w.base, T_TIME), left);
  mod_printf(150, -132, MOD_FONT_20, {255, 230, 150}, false, "%s %d", mod_text(&w.base, T_HIGH),
             SaveData.mg_coco.hi_score);
  if (w.game.state == MOD_GAME_READY) {
    mod_panel(-300, -70, 600, 64, {20, 60, 50}, 100);
    mod_text_at(0, -64, MOD_FONT_20, {255, 255, 255}, true, mod_text(&w.base, T_HOWTO));
    mod_text_at(0, -36, MOD_FONT_20, {255, 230, 120}, true, mod_text(&w.base, T_GOLDEN));
    mod_guide(mod_text(&w.base, T_START));
  } else if (w.game.state == MOD_GAME_OVER) {
    mod_game_end_banner(&w.base, &w.game, -70, {20, 60, 50}, T_TIME_UP, T_NEW_HIGH, T_RETURN);
  }
}

s32 coco_main(s32) {
  if (!g_coco) return 1;
  CocoWork& w = *g_coco;
  w.base.frame++;
  if (mod_game_frame(&w.game, coco_start, coco_step)) return 1;
  coco_draw(w);
  return 0;
}

void coco_term() {
  mod_camera_end();
  if (g_coco) mod_base_term(&g_coco->base);
}

const OvlFn k_funcs[] = {coco_init, reinterpret_cast<OvlFn>(coco_main), coco_term, coco_bind};

} // namespace

extern const OvlModuleDef mod_mg_coco = {"mg_coco", k_funcs, 4, 3};
