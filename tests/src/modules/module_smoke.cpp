// module_smoke: one mode module's screens as the program shows them. The
// system starts on the built disc, then the module of the row given runs
// in place of the top-level task, its controller fed by a pad script.
//
//   module_smoke ROW [--script FILE] [--script2 FILE]
//                [--camera-game behind|frost|solo] [--perfect] [host options]
//                [-- launcher values]
//   module_smoke --minigame [--script FILE] [--script2 FILE] [host options]
//
// --camera-game sets the game record's camera bits the mini-game select
// would set before the camera games' module (row 8) runs. --perfect gives
// port 1 to the play tools' perfect auto-player while a stage is judged;
// the --script feeds it through the screens around the stages. --minigame runs
// the mini-game mode instead, entered as the mode menu enters it (the
// select data read ahead while its entry is highlighted), until the player
// leaves it; the console hears "module_smoke: mini-game mode left at N".
// Takes the host's options (--headless, --frames, --shot, --camera); when the module
// has run to its end the screen keeps its last frame's drawing away.
#include "tests/support/smoke_host.h" // the host side
#include "tests/src/modules/module_run.h"

#include "data/autosave.h"                 // autosave_snapshot, RequestAutoSave, DietSaveMode
#include "platform/kernel/host_kernel.h" // host_kernel_request_exit
#include "src/AM/q840/play/game_w.h"     // the camera bits
#include "src/CS/game_flow.h"            // usr_work
#include "src/CS/minigame/mg_main.h"     // MinigameInit, MinigameMain, MinigameEnd
#include "src/CS/minigame/mg_select.h"   // SetPreRead_MgSel
#include "tools/playsim/play_harness.h"  // play_auto_install: the perfect player

#include <cstdio> // printf

namespace {

int g_row = -1;
u8 g_camera_bits;
bool g_minigame;
bool g_perfect;

// Scene 57 as the game-mode machine enters it.
void minigame_enter() {
  SetPreRead_MgSel();
  g_sys_w.u_counter = 0;
  g_game_w.state = 57;
  usr_work[1] = 57;
  autosave_snapshot();
  MinigameInit();
  autosave_snapshot();
  RequestAutoSave = 0;
  DietSaveMode = -1;
}

// One field of the mode, its frame counters stepped as the game flow steps
// them; true once the player has left it.
bool minigame_frame() {
  module_run_frame_begin();
  g_sys_w.v_counter++;
  g_sys_w.s_counter++;
  g_sys_w.u_counter++;
  bool left = MinigameMain() != 0;
  module_run_frame_end();
  return left;
}

void minigame_entry() {
  minigame_enter();
  while (!minigame_frame()) {
  }
  MinigameEnd();
  std::printf("module_smoke: mini-game mode left at %u\n", g_sys_w.v_counter);
  for (;;) {
    module_run_frame_begin();
    module_run_frame_end();
  }
}

void smoke_entry(void*) {
  if (!module_run_power_on()) host_kernel_request_exit(1);
  if (g_perfect) {
    play_auto_set_outside(0, smoke_host_script_source(0));
    play_auto_install(false);
  }
  if (g_minigame) minigame_entry();
  g_game_w.eyetoy_flag = g_camera_bits;
  module_run_enter(g_row);
  for (bool done = false;;) {
    if (done) {
      module_run_frame_begin();
      module_run_frame_end();
    } else {
      done = module_run_frame() == 1;
    }
  }
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Runs one mode module's screens, or the mini-game mode, as the program shows them, on the built disc.",
               "module_smoke"};
  CLI::Option* row = cli_number(app, "ROW", g_row, "the module's row", 0, OVL_ROWS - 1);
  smoke_host_script_option(app);
  smoke_host_script_option(app, 1);
  cli_choice<u8>(app, "--camera-game", g_camera_bits, "the camera game the camera games' module plays",
                 {{"behind", 0x00}, {"frost", 0x02}, {"solo", 0x08}});
  CLI::Option* minigame =
      app.add_flag("--minigame", g_minigame, "run the mini-game mode as the mode menu enters it, not a module");
  minigame->excludes(row);
  app.add_flag("--perfect", g_perfect, "port 1 plays the stages perfectly, its script feeding the screens between");
  app.callback([&] {
    if (!g_minigame && g_row < 0) throw CLI::RequiredError("ROW or --minigame");
  });
  return smoke_host_main(app, argc, argv, smoke_entry);
}
