// The step machine of top-level task 3: the resident files (read once per
// power-on), the game start, then the game step every frame; and the
// game-work init of task 2.
#include "core/resident.h"

#include "core/boot.h"        // system_boot, game_step
#include "core/sound.h"       // SdRequest
#include "core/util.h"        // loading ring
#include "src/AM/q840/play/game_w.h"
#include "src/sys/sys_demo.h" // end-screen and break requests

namespace {

enum {
  RES_FIRST_FILE = 1,  // steps 1..10 read the resident files
  RES_GAME_START = 12,
  RES_GAME_RUN = 13,
  RES_BREAK = 15,
};

struct ResidentWork {
  s32 step;
  s32 return_step;
  s32 game_started; // kept over run resets
} g_res;

} // namespace

void resident_load_reset() {
  g_res.step = 0;
  loading_ring_reset();
}

void resident_load() {
  switch (g_res.step) {
    case 0:
      if (sysDemoGetEndScreenRequest() == 3) {
        SdRequest(0xF100);
        g_res.step = RES_BREAK;
      } else {
        g_res.step = RES_FIRST_FILE;
      }
      break;
    case RES_FIRST_FILE:
      // The resident files join here with the data pack.
      g_res.step = 11;
      break;
    case 11:
      g_res.step = RES_GAME_START;
      break;
    case RES_GAME_START:
      g_res.game_started = 1;
      system_boot();
      g_res.step = RES_GAME_RUN;
      sysDemoSetEndScreenRequest(1);
      break;
    case RES_GAME_RUN:
      game_step();
      break;
    case RES_BREAK:
    case 16:
    case 17:
      sysDemoSetMainLoopBreakRequest(1);
      break;
  }
  if (!g_res.game_started) loading_ring_draw();
}

void game_work_init() {
  resident_load_reset();
  g_game_w.rloadtex_num = 0;
  g_game_w.eyetoy_flag &= ~0x08;
}
