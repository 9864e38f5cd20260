// Stand-in for the scene machines and the modes until they are built. The
// game start and the top machine's tick do what the rest of the system
// relies on (the song table, the 2D pools, the frame counters, the text
// overlay), but no scene runs.
#include "src/CS/game_flow.h"

#include "core/sys_w.h"              // frame counters
#include "data/minfo.h"              // minfo_init
#include "render/prim.h"             // 2D pools, text overlay
#include "src/AM/q840/play/game_w.h" // g_game_w.state

void game_flow_init() {
  g_game_w.state = 0;
  minfo_init();
  pobj_init_all();
  prim_layer_init_all();
  debug_print_clear();
}

void game_flow_step() {
  g_sys_w.s_counter++;
  g_sys_w.u_counter++;
  g_sys_w.v_counter++;
  debug_print_flush();
}

void fe_bar_show() {}
void train_boot() {}
void movie_index_build() {}
void onimode_boot() {}
void EyeSystemCreate() {}
void EyeSystemFunc() {}
void EyeSystemReset() {}
