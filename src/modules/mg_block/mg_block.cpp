// The block mini-game: pieces of four blocks fall into a well ten blocks
// wide; a full row clears. LEFT and RIGHT move the piece, UP (or TRIANGLE)
// turns it and DOWN drops it faster; the fall speeds up with the rows
// cleared. The high score is kept in the save data. It is played with the
// hands too: the game starts the camera and shows the live picture behind
// the well; a wave in the left or right zone moves the piece, one in the
// zone over the head turns it.
//
// Needs its data file (texts and title card), the save data's record, the
// system's random numbers and the camera.
#include "src/modules/common/mod_screen.h" // the module's screen and input
#include "src/modules/common/mod_camera.h"  // the camera and its hand zones
#include "src/modules/modules.h"            // OvlModuleDef, the definition made here
#include "src/modules/common/mod_game.h"    // the games' shared flow

#include "core/pad.h"      // arrows, TRIANGLE
#include "core/sys_w.h"    // g_sys_w.v_counter: the console's trace
#include "core/util.h"     // rand_next
#include "data/savedata.h" // SaveData.mg_block

#include <cstdio> // printf: the console's trace

namespace {

enum { T_TITLE, T_HOWTO, T_ROWS, T_START, T_OVER, T_HIGH, T_NEW_HIGH, T_RETURN, T_SCORE, T_LINES, T_NEXT };

constexpr int W = 10, H = 18;
constexpr f32 CELL = 16, WELL_X = -80, WELL_Y = -128;
constexpr int PIECES = 7;
// Each piece's four blocks in its first position (column, row).
constexpr s8 k_shape[PIECES][4][2] = {
    {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, // I
    {{1, 0}, {2, 0}, {1, 1}, {2, 1}}, // O
    {{0, 1}, {1, 1}, {2, 1}, {1, 0}}, // T
    {{0, 1}, {1, 1}, {1, 0}, {2, 0}}, // S
    {{0, 0}, {1, 0}, {1, 1}, {2, 1}}, // Z
    {{0, 0}, {0, 1}, {1, 1}, {2, 1}}, // J
    {{2, 0}, {0, 1}, {1, 1}, {2, 1}}, // L
};
constexpr ModColour k_colour[PIECES + 1] = {{0, 0, 0},      {80, 220, 240}, {250, 220, 60}, {190, 90, 240},
                                            {90, 220, 90},  {240, 80, 80},  {80, 110, 250}, {250, 150, 50}};
constexpr s32 k_line_points[5] = {0, 100, 300, 500, 800};

struct BlockWork {
  ModBase base;
  ModGame game;
  u8 well[H][W];   // 0 empty, else the piece + 1
  s32 piece, next; // 0-6
  s32 turn;        // 0-3
  s32 px, py;      // the piece's place
  s32 fall;        // frames to the next row down
  s32 score, lines;
  s32 hand_rest[MOD_ZONES]; // frames each hand zone rests after a wave
};
BlockWork* g_blk;

// Block i of the piece in turn r, as (column, row) from the piece's corner.
void block_at(int piece, int r, int i, int* x, int* y) {
  int bx = k_shape[piece][i][0], by = k_shape[piece][i][1];
  int span = piece == 0 ? 4 : 3; // the I piece turns in a 4 by 4 square
  for (int k = 0; k < (piece == 1 ? 0 : r); k++) {
    int t = bx;
    bx = span - 1 - by;
    by = t;
  }
  *x = bx;
  *y = by;
}

bool fits(const BlockWork& w, int piece, int r, int px, int py) {
  for (int i = 0; i < 4; i++) {
    int x, y;
    block_at(piece, r, i, &x, &y);
    x += px;
    y += py;
    if (x < 0 || x >= W || y >= H || (y >= 0 && w.well[y][x])) return false;
  }
  return true;
}

s32 fall_frames(const BlockWork& w) { return w.lines >= 34 ? 6 : 40 - w.lines; }

bool spawn(BlockWork& w) {
  w.piece = w.next;
  w.next = rand_next() % PIECES;
  w.turn = 0;
  w.px = 3;
  w.py = -1;
  w.fall = fall_frames(w);
  return fits(w, w.piece, w.turn, w.px, w.py);
}

void block_bind() { g_blk = static_cast<BlockWork*>(mod_work_bind(sizeof(BlockWork), "mg_block")); }

void block_init() {
  if (!g_blk) return;
  mod_base_init(&g_blk->base, OVL_ROW_MG_BLOCK, "mg_block");
  g_blk->game.state = MOD_GAME_READY;
  mod_camera_start();
}

// A hand's wave counts once, then the zone rests a moment, so one wave
// moves the piece one column (or turns it once).
constexpr s32 HAND_REST = 14;

bool hand(BlockWork& w, int zone) {
  if (w.hand_rest[zone] > 0) {
    w.hand_rest[zone]--;
    return false;
  }
  if (!mod_camera_zone(zone)) return false;
  w.hand_rest[zone] = HAND_REST;
  return true;
}

void block_start() {
  BlockWork& w = *g_blk;
  for (auto& row : w.well)
    for (u8& c : row) c = 0;
  w.score = w.lines = 0;
  w.next = rand_next() % PIECES;
  spawn(w);
}

// The piece comes to rest: its blocks join the well, full rows clear.
void settle(BlockWork& w) {
  for (int i = 0; i < 4; i++) {
    int x, y;
    block_at(w.piece, w.turn, i, &x, &y);
    if (w.py + y >= 0) w.well[w.py + y][w.px + x] = static_cast<u8>(w.piece + 1);
  }
  int cleared = 0;
  for (int y = H - 1; y >= 0; y--) {
    bool full = true;
    for (int x = 0; x < W; x++) full = full && w.well[y][x];
    if (!full) continue;
    for (int k = y; k > 0; k--)
      for (int x = 0; x < W; x++) w.well[k][x] = w.well[k - 1][x];
    for (int x = 0; x < W; x++) w.well[0][x] = 0;
    cleared++;
    y++; // the row that moved down is looked at again
  }
  w.lines += cleared;
  w.score += k_line_points[cleared];
  if (!spawn(w)) mod_game_over(&w.game, w.score, &SaveData.mg_block.hi_score);
}

void block_step() {
  BlockWork& w = *g_blk;
  u32 rep = mod_repeat(), trig = mod_trig();
  bool by_hand = false;
  // The pad's press, else a hand's wave in the zone.
  auto asked = [&](bool pad, int zone) {
    if (pad) return true;
    bool h = hand(w, zone);
    by_hand = by_hand || h;
    return h;
  };
  if (asked(rep & PAD_LEFT, MOD_ZONE_LEFT) && fits(w, w.piece, w.turn, w.px - 1, w.py)) w.px--;
  if (asked(rep & PAD_RIGHT, MOD_ZONE_RIGHT) && fits(w, w.piece, w.turn, w.px + 1, w.py)) w.px++;
  if (asked(trig & (PAD_UP | PAD_TRIANGLE), MOD_ZONE_TOP)) {
    int r = (w.turn + 1) % 4;
    for (int kick : {0, -1, 1, -2, 2})
      if (fits(w, w.piece, r, w.px + kick, w.py)) {
        w.turn = r;
        w.px += kick;
        break;
      }
  }
  // The console's trace of the hands' play: the piece's place after each
  // wave.
  if (by_hand)
    std::printf("mg_block: a hand moves the piece to column %d, turn %d at %u\n", static_cast<int>(w.px),
                static_cast<int>(w.turn), g_sys_w.v_counter);
  bool drop = (mod_held() & PAD_DOWN) != 0;
  if (--w.fall > 0 && !(drop && w.fall % 2 == 0)) return;
  w.fall = fall_frames(w);
  if (fits(w, w.piece, w.turn, w.px, w.py + 1)) {
    w.py++;
    if (drop) w.score++;
  } else {
    settle(w);
  }
}

void draw_cell(f32 x, f32 y, int piece) {
  ModColour c = k_colour[piece];
  mod_rect(x, y, CELL - 1, CELL - 1, MOD_Z_ART, c);
  mod_rect(x + 2, y + 2, CELL - 7, 3, MOD_Z_ART + 1,
           {static_cast<u8>(c.r / 2 + 127), static_cast<u8>(c.g / 2 + 127), static_cast<u8>(c.b / 2 + 127)});
}

void block_draw(const BlockWork& w) {
  mod_camera_backdrop({40, 50, 140}, {6, 6, 30});
  mod_camera_zones_draw(1u << MOD_ZONE_LEFT | 1u << MOD_ZONE_RIGHT | 1u << MOD_ZONE_TOP);
  // The title card would cover the top zone: while the hands play, the zone
  // shows instead, marked with the turn's arrow.
  if (mod_camera_running() && w.game.state == MOD_GAME_PLAY) {
    mod_arrow(0, -182, 28, 2, MOD_Z_CARD, {250, 230, 120});
  } else {
    mod_title(&w.base, -176);
  }
  mod_rect(WELL_X - 4, WELL_Y - 4, W * CELL + 8, H * CELL + 8, MOD_Z_PANEL, {160, 170, 220});
  mod_rect(WELL_X, WELL_Y, W * CELL, H * CELL, MOD_Z_PANEL + 1, {10, 12, 30});
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++)
      if (w.well[y][x]) draw_cell(WELL_X + CELL * x, WELL_Y + CELL * y, w.well[y][x]);
  if (w.game.state == MOD_GAME_PLAY)
    for (int i = 0; i < 4; i++) {
      int x, y;
      block_at(w.piece, w.turn, i, &x, &y);
      if (w.py + y >= 0) draw_cell(WELL_X + CELL * (w.px + x), WELL_Y + CELL * (w.py + y), w.piece + 1);
    }
  // The next piece and the scores sit below the hand zones at the sides.
  mod_panel(120, 50, 160, 90, {20, 24, 60}, 100);
  mod_text_at(200, 56, MOD_FONT_20, {200, 210, 255}, true, mod_text(&w.base, T_NEXT));
  if (w.game.state == MOD_GAME_PLAY)
    for (int i = 0; i < 4; i++) {
      int x, y;
      block_at(w.next, 0, i, &x, &y);
      draw_cell(168 + CELL * x, 86 + CELL * y, w.next + 1);
    }
  mod_printf(-290, 60, MOD_FONT_20, {255, 255, 255}, false, "%s %d", mod_text(&w.base, T_SCORE), w.score);
  mod_printf(-290, 90, MOD_FONT_20, {255, 255, 255}, false, "%s %d", mod_text(&w.base, T_LINES), w.lines);
  mod_printf(-290, 120, MOD_FONT_20, {255, 230, 150}, false, "%s %d", mod_text(&w.base, T_HIGH),
             SaveData.mg_block.hi_score);
  if (w.game.state == MOD_GAME_READY) {
    mod_panel(-300, 20, 600, 64, {20, 24, 70}, 110);
    mod_text_at(0, 26, MOD_FONT_20, {255, 255, 255}, true, mod_text(&w.base, T_HOWTO));
    mod_text_at(0, 54, MOD_FONT_20, {255, 230, 150}, true, mod_text(&w.base, T_ROWS));
    mod_guide(mod_text(&w.base, T_START));
  } else if (w.game.state == MOD_GAME_OVER) {
    mod_game_end_banner(&w.base, &w.game, 20, {70, 20, 40}, T_OVER, T_NEW_HIGH, T_RETURN);
  }
}

s32 block_main(s32) {
  if (!g_blk) return 1;
  BlockWork& w = *g_blk;
  w.base.frame++;
  if (mod_game_frame(&w.game, block_start, block_step)) return 1;
  block_draw(w);
  return 0;
}

void block_term() {
  mod_camera_end();
  if (g_blk) mod_base_term(&g_blk->base);
}

const OvlFn k_funcs[] = {block_init, reinterpret_cast<OvlFn>(block_main), block_term, block_bind};

} // namespace

extern const OvlModuleDef mod_mg_block = {"mg_block", k_funcs, 4, 3};
