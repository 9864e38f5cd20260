// The "NOW LOADING" overlay: a bar that grows along the top of the screen
// while a long load is flagged, and the letters it lights as it passes.
#include "core/resident.h"

#include "core/sys_w.h" // read_flag, read_time, start_time

void now_loading_disp() {
  if (g_sys_w.read_flag == 0) {
    g_sys_w.read_time = 0;
    g_sys_w.start_time = 0;
    return;
  }
  g_sys_w.read_flag = 0;
  g_sys_w.read_time++;
  if (g_sys_w.read_time < g_sys_w.start_time) return;
}
