// Runs the system as the program does, on the disc the build made, up to
// the game start, and then one mode module in place of the top-level task,
// a frame at a time. Call on the game's main thread.
#pragma once

#include "core/busy.h"          // demo_run_check
#include "core/main.h"          // sys_init, run_reset, frame_begin, frame_end
#include "core/pad.h"           // pad_update, pad_map_update
#include "core/resident.h"      // resident_game_started
#include "core/sound.h"         // SdFlush, SdSongClock
#include "core/sys_w.h"         // g_sys_w
#include "core/task.h"          // task_run
#include "core/vsync.h"         // vsync_wait
#include "platform/cdvd/cdvd.h" // host_cdvd_set_root
#include "platform/ee/ee.h"     // host_ee_reset
#include "platform/iop/iop.h"   // host_iop_reset
#include "render/render.h"      // gs_pkt_flush
#include "src/modules/modules.h"
#include "src/eyetoy/eye_system.h" // EyeSystemFunc
#include "src/olmain/overlay.h" // Main_Overlay
#include "src/sys/sys_demo.h"   // sysDemoSet
#include "zvps2/cd/sdstr3.h"    // SdStr3EeReadUse

inline _tag_SYS_DEMO_WORK g_module_run_demo;
// Whether the frames' packets go to the GS: the pictures need it, the
// behaviour does not (and runs faster without).
inline bool g_module_run_draw = true;

// Everything but the mode module: the system's own frame.
inline void module_run_frame_begin() {
  pad_update();
  if (g_module_run_draw) {
    frame_begin();
  } else {
    // The frame begin without the display step.
    gs_pkt_reset();
    vram_reset();
    tex_frame_reset();
    tex_sys_resend();
    font_kanji_frame_reset();
  }
  pad_map_update();
}

inline void module_run_frame_end() {
  EyeSystemFunc();
  if (g_module_run_draw) gs_pkt_flush();
  SdFlush();
  SdSongClock();
  frame_end();
}

// Power-on to the game start; false when the game did not start in time.
inline bool module_run_power_on() {
  host_cdvd_set_root(VL_DISC_DIR);
  host_ee_reset();
  host_iop_reset();
  host_ovl_set_modules(mode_module_table, mode_module_count);
  SdStr3EeReadUse = 0;
  sd_request_reset_all();
  g_module_run_demo = {};
  g_module_run_demo.mode = 1;
  g_module_run_demo.why = DEMO_WHY_NONE;
  sysDemoSet(&g_module_run_demo);
  sys_init();
  run_reset();
  vsync_wait();
  g_sys_w.v_counter = 0;
  for (int f = 0; f < 2000; f++) {
    module_run_frame_begin();
    demo_run_check();
    task_run();
    module_run_frame_end();
    if (resident_game_started() && g_sys_w.v_counter > 0) return true;
  }
  return false;
}

// Binds loader slot 0 to module row `row`.
inline void module_run_enter(int row) { ovl_slot_bind(0, row, &tblOlData[row]); }

// One frame of the module; 1 once it has run to its end. The frame
// counters step as the game flow steps them around the mode it runs.
inline int module_run_frame() {
  module_run_frame_begin();
  g_sys_w.v_counter++;
  g_sys_w.s_counter++;
  g_sys_w.u_counter++;
  int done = Main_Overlay(0);
  module_run_frame_end();
  return done;
}
