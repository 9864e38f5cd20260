// The game start (once per run, when the resident files are in place), the
// per-frame game step, and the power-on boot of the counters and game work.
#include "core/boot.h"

#include "core/hooks.h"  // the empty hooks between the steps
#include "core/main/seams.h" // the play machine's upward table
#include "core/resident.h" // res_loaded_clear_all
#include "core/sys_w.h"
#include "core/vsync.h"  // frame counter
#include "render/render.h" // draw_buffer_swap, draw_env_boot, prim_z_reset
#include "src/AM/q840/play/game_w.h"
#include "src/CS/game_flow.h" // game flow, boot hooks of other modes

// The 18,940-byte block the game start hands its data hook; nothing reads it.
constexpr int BOOT_BLOB_SIZE = 18940;

void system_boot() {
  io_enable_prepare_nop();
  io_enable_nop(0);
  g_game_w.state = 0;
  g_sys_w.vpf = 1;
  g_sys_w.v_counter = 0;
  g_sys_w.s_counter = 0;
  g_sys_w.u_counter = 0;
  gfx_reset_zero();
  fe_bar_show();
  if (drive_error_cb_set_zero(0, boot_error_cb) == -1) boot_error_disp_nop("CDROM INITIALIZE ERROR", 0, -1, -1, -1);
  g_game_w.lesson_flag = 0;
  g_game_w.oni_nonstop_mode = 0;
  g_game_w.oni_order_step = 0;
  g_game_w.beginner_mode = 0;
  g_game_w.eyetoy_catchy_flag = 1;
  g_game_w.eyetoy_movie_flag = 1;
  boot_hook_zero(0, 0);
  clip_hw_init_zero(0);
  train_boot();
  clip_hw_reset_nop(0);
  movie_index_build();
  boot_blob_hook_zero(nullptr, BOOT_BLOB_SIZE);
  gfx_boot_hook_nop();
  watchdog_kick_nop();
  draw_env_boot();
  gfx_set_disp_area_zero();
  game_seams_install();
  game_flow_init();
  io_enable_nop(1);
}

void game_step() {
  game_step_pre_a_nop();
  game_step_pre_b_nop();
  game_step_pre_c_nop();
  game_flow_step();
  frame_service_a_nop();
  frame_service_b_nop();
  watchdog_kick_nop();
  draw_buffer_swap();
  game_step_post_nop();
  prim_z_reset();
}

void game_work_boot() {
  g_game_w.demoloop_ct = 0;
  g_game_w.menu_num = 0;
  g_game_w.caution_flg = 1;
  g_game_w.lib_loaded = 0;
  onimode_boot();
}

void sys_counters_boot() {
  frame_count_clear();
  res_loaded_clear_all();
  game_work_boot();
}
