// module_smoke: one mode module's screens as the program shows them. The
// system starts on the built disc, then the module of the row given runs
// in place of the top-level task, its controller fed by a pad script.
//
//   module_smoke ROW [--script FILE] [--camera-game behind|frost|solo]
//                [host options] [-- launcher values]
//
// --camera-game sets the game record's camera bits the mini-game select
// would set before the camera games' module (row 8) runs.
// Takes the host's options (--headless, --frames, --shot, --camera); when the module
// has run to its end the screen keeps its last frame's drawing away.
#include "tests/support/smoke_host.h" // the host side
#include "tests/src/modules/module_run.h"

#include "platform/kernel/host_kernel.h" // host_kernel_request_exit
#include "src/AM/q840/play/game_w.h"     // the camera bits

namespace {

int g_row;
u8 g_camera_bits;

void smoke_entry(void*) {
  if (!module_run_power_on()) host_kernel_request_exit(1);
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
  CLI::App app{"Runs one mode module's screens as the program shows them, on the built disc.",
               "module_smoke"};
  cli_number(app, "ROW", g_row, "the module's row", 0, OVL_ROWS - 1)->required();
  smoke_host_script_option(app);
  cli_choice<u8>(app, "--camera-game", g_camera_bits, "the camera game the camera games' module plays",
                 {{"behind", 0x00}, {"frost", 0x02}, {"solo", 0x08}});
  return smoke_host_main(app, argc, argv, smoke_entry);
}
