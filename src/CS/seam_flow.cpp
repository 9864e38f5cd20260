// Stand-in for the scene machines and the modes until they are built. The
// game start and the top machine's tick do what the rest of the system
// relies on (the song table, the 2D pools, the frame counters, the text
// overlay), and at the first game start of a power-on the tick runs the
// opening's boot system-data mode, where the opening will run it; no other
// scene runs.
#include "src/CS/game_flow.h"

#include "core/busy.h"               // BUSY_SYSDATA
#include "core/sys_w.h"              // frame counters
#include "data/cmes.h"               // the message window
#include "data/mc_sysdata.h"         // the icon pack
#include "data/sysdata_mode.h"       // the boot system-data mode
#include "data/minfo.h"              // minfo_init
#include "render/prim.h"             // 2D pools, text overlay
#include "render/tex.h"              // tex_register
#include "src/AM/q840/play/game_w.h" // g_game_w.state

namespace {

// The opening's mode row of the boot system-data mode.
constexpr int OPENING_ROW_SYSDATA = 2;
// The texture slot the opening gives the window picture.
constexpr int OPENING_WINDOW_SLOT = 2;

struct BootCard {
  s32 state;      // 0 start, 1 loading the fonts, icons and window, 2 the mode, 3 done
  s32 font_step;
  s32 icon_started;
} g_boot;
// The mode runs once per power-on; run resets keep this.
bool g_boot_done;

void boot_card_step() {
  switch (g_boot.state) {
    case 0:
      if (g_boot_done) {
        g_boot.state = 3;
        return;
      }
      busy_set(busy_get() | BUSY_SYSDATA);
      g_boot.state = 1;
      return;
    case 1: {
      bool fonts = cmes_font_load_step(&g_boot.font_step) != 0;
      if (!g_boot.icon_started) {
        mc_icon_load_init();
        g_boot.icon_started = 1;
      }
      bool icons = mc_icon_load_step() != 0;
      if (!fonts || !icons || !cmes_window_load()) return;
      sload_set_icon_buffer();
      tex_register(CMES_WINDOW_ADDR, OPENING_WINDOW_SLOT);
      cmes_set_window_slot(OPENING_WINDOW_SLOT);
      pOpening->StepOpening = OPENING_ROW_SYSDATA;
      Init_SysDataMode();
      g_boot.state = 2;
      return;
    }
    case 2:
      Control_SysDataMode();
      sysdata_mode_view();
      Update_SysDataMode();
      if (pOpening->StepOpening != OPENING_ROW_SYSDATA) {
        busy_set(busy_get() & ~static_cast<u32>(BUSY_SYSDATA));
        g_boot_done = true;
        g_boot.state = 3;
      }
      return;
  }
}

} // namespace

void game_flow_power_on() { g_boot_done = false; }

void game_flow_init() {
  g_game_w.state = 0;
  minfo_init();
  pobj_init_all();
  prim_layer_init_all();
  debug_print_clear();
  g_boot = BootCard{};
}

void game_flow_step() {
  g_sys_w.s_counter++;
  g_sys_w.u_counter++;
  g_sys_w.v_counter++;
  boot_card_step();
  debug_print_flush();
}

void fe_bar_show() {}
void train_boot() {}
void movie_index_build() {}
void onimode_boot() {}
void EyeSystemCreate() {}
void EyeSystemFunc() {}
void EyeSystemReset() {}
