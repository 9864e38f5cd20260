// Stand-in for the scene machines and the modes until they are built: the
// top machine's tick keeps the frame counters, and no scene runs.
#include "src/CS/game_flow.h"

#include "core/sys_w.h" // frame counters

u32 usr_work[3];

void game_flow_init() {}

void game_flow_step() {
  g_sys_w.s_counter++;
  g_sys_w.u_counter++;
  g_sys_w.v_counter++;
}

void fe_bar_show() {}
void train_boot() {}
void movie_index_build() {}
void onimode_boot() {}
void EyeSystemCreate() {}
void EyeSystemFunc() {}
void EyeSystemReset() {}
