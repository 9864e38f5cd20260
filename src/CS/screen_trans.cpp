// The screen transitions of the game flow over a frozen picture: the quit
// wipe (game-mode state 13), 128 black bands whose 32 alphas rise by 4 a
// frame, one strip after another, for 64 frames; and the tile dissolve,
// 70 random 8 by 8 black squares a frame that gather until the screen is
// covered, which the mode modules may call.
#include "src/CS/modes.h"

#include "core/mem_map.h"            // the bump area
#include "render/gs_pkt.h"           // gs_ztest_set, GS_FLG_SEMI
#include "render/gs_prim.h"          // gs_rect
#include "render/gs_state.h"         // gs_set_noclear_frames
#include "src/AM/q840/play/game_w.h" // last_data_addr

#include <cstdio>  // printf
#include <cstdlib> // rand
#include <cstring> // memset

namespace {

constexpr int WIPE_FRAMES = 64;
constexpr int STRIPS = 32;
constexpr int CELLS_X = 80, CELLS_Y = 56, CELLS = CELLS_X * CELLS_Y;
constexpr int CELLS_PER_FRAME = 70;
constexpr int DISSOLVE_FRAMES = 64;
constexpr int CELL_FLAGS_OFFSET = 44000;
constexpr int ZTEST_ALWAYS = 1;

struct QuitWipe {
  s32 n;
  u8 alpha[STRIPS];
} g_wipe;

struct Dissolve {
  u8* flags;
  s32 remaining;
  s32 frame;
} g_dissolve;

void black(f32 x, f32 y, f32 w, f32 h, u32 z, int alpha) {
  gs_rect_rec r = {};
  r.x0.fd = x, r.y0.fd = y, r.z0 = z, r.w = w, r.h = h;
  r.a0 = static_cast<u8>(alpha);
  r.flg = GS_FLG_SEMI;
  gs_rect(&r);
}

} // namespace

void quit_wipe_init() {
  g_wipe = QuitWipe{};
  gs_set_noclear_frames(WIPE_FRAMES);
}

int quit_wipe_step() {
  g_wipe.n++;
  for (int k = 0; k < STRIPS; k++)
    if (g_wipe.n >= k) g_wipe.alpha[k] = static_cast<u8>(g_wipe.alpha[k] + 4 > 128 ? 128 : g_wipe.alpha[k] + 4);
  gs_ztest_set(ZTEST_ALWAYS);
  for (int i = 0; i < 4 * STRIPS; i++) {
    int k = i % STRIPS, a = g_wipe.alpha[k];
    switch (i / STRIPS) {
    case 0: black(-320, static_cast<f32>(-224 + 7 * k), 640, 7, 65535, a); break;
    case 1: black(static_cast<f32>(310 - 10 * k), -224, 10, 448, 65535, a); break;
    case 2: black(-320, static_cast<f32>(217 - 7 * k), 640, 7, 65535, a); break;
    default: black(static_cast<f32>(-320 + 10 * k), -224, 10, 448, 65535, a); break;
    }
  }
  gs_ztest_reset();
  if (g_wipe.n < WIPE_FRAMES) return 0;
  gs_set_noclear_frames(0);
  return 1;
}

int quit_wipe_strip_alpha(int k) { return k >= 0 && k < STRIPS ? g_wipe.alpha[k] : 0; }

void tile_dissolve_init() {
  g_dissolve.flags = g_game_w.last_data_addr + CELL_FLAGS_OFFSET;
  std::memset(g_dissolve.flags, 0, CELLS);
  g_dissolve.remaining = CELLS;
  g_dissolve.frame = 0;
  gs_set_noclear_frames(DISSOLVE_FRAMES + 1);
}

int tile_dissolve_step() {
  gs_ztest_set(ZTEST_ALWAYS);
  for (int n = 0; n < CELLS_PER_FRAME && g_dissolve.remaining > 0; n++) {
    int k = std::rand() % g_dissolve.remaining;
    int i = 0;
    for (;; i++)
      if (!g_dissolve.flags[i] && k-- == 0) break;
    g_dissolve.flags[i] = 1;
    g_dissolve.remaining--;
    black(static_cast<f32>(i % CELLS_X * 8 - 320), static_cast<f32>(i / CELLS_X * 8 - 224), 8, 8, 65535, 128);
  }
  gs_ztest_reset();
  if (g_dissolve.frame < DISSOLVE_FRAMES) {
    g_dissolve.frame++;
    return 0;
  }
  gs_set_noclear_frames(0);
  std::printf("FADE_END\n");
  return 1;
}
