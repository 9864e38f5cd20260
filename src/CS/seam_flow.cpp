// Stand-ins for the parts of the flow that later work builds: the attract
// loop and the opening, and the boot hooks of the other modes. The attract
// stand-in runs, at the first game start of a power-on, the opening's boot
// system-data mode (the memory-card question), as the opening will; then
// it shows the attract picture until a player presses START.
#include "src/CS/game_flow.h"
#include "src/CS/modes.h"
#include "src/CS/scene.h" // scene_ctx

#include "core/busy.h"               // BUSY_SYSDATA
#include "data/cmes.h"               // the message window
#include "data/mc_sysdata.h"         // the icon pack
#include "data/sysdata_mode.h"       // the boot system-data mode
#include "render/prim.h"             // sprite_set_full
#include "render/spr.h"              // spr_reset, spr_load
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

namespace {
constexpr int SPR_ATTRACT = 44;
constexpr int SCENE_ATTRACT_PICTURE = 31, SCENE_OPENING = 42;
} // namespace

void attract_flow_init(s32* ctx) {
  ctx[0] = 0;
  ctx[1] = 0;
  g_boot = BootCard{};
  spr_reset();
  spr_load(SPR_ATTRACT);
  g_game_w.state = g_boot_done ? SCENE_ATTRACT_PICTURE : SCENE_OPENING;
}

void attract_flow_step(s32*) {
  if (!g_boot_done) {
    g_game_w.state = SCENE_OPENING;
    boot_card_step();
    // The card question's window picture took the attract picture's place.
    if (g_boot_done) {
      spr_reset();
      spr_load(SPR_ATTRACT);
    }
    return;
  }
  g_game_w.state = SCENE_ATTRACT_PICTURE;
  sprite_set_full(0, 15, 128, spr_use(SPR_ATTRACT));
}

void attract_flow_term(s32*) {}

int attract_loop_get() {
  int s = g_game_w.state;
  return s >= 31 && s <= 46 ? scene_ctx()[4] : 0;
}

void train_boot() {}
void onimode_boot() {}
