// module_smoke: one mode module's screens as the program shows them. The
// system starts on the built disc, then the module of the row given runs
// in place of the top-level task, its controller fed by a pad script.
//
//   module_smoke ROW [--script FILE] [host options] [-- launcher values]
//
// Takes the host's options (--headless, --frames, --shot); when the module
// has run to its end the screen keeps its last frame's drawing away.
#include "tests/support/smoke_host.h" // the host side
#include "tests/src/modules/module_run.h"

#include "platform/kernel/host_kernel.h" // host_kernel_request_exit
#include "platform/pad/pad.h"            // pad scripts

#include <string>
#include <vector>

namespace {

int g_row;
HostPadScript* g_script;

void smoke_entry(void*) {
  if (!module_run_power_on()) host_kernel_request_exit(1);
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
  std::string script_path;
  cli_number(app, "ROW", g_row, "the module's row", 0, OVL_ROWS - 1)->required();
  app.add_option("--script", script_path, "the pad script that feeds port 1")->type_name("FILE");
  app.parse_complete_callback([&] {
    if (script_path.empty()) return;
    std::vector<std::string> errors;
    g_script = host_pad_script_load(script_path, &errors);
    std::string all;
    for (const std::string& e : errors) all += (all.empty() ? "" : "; ") + e;
    if (!all.empty()) throw CLI::ValidationError(all);
    host_pad_set_source(0, host_pad_script_source(g_script));
  });
  int status = smoke_host_main(app, argc, argv, smoke_entry);
  if (g_script) host_pad_script_free(g_script);
  return status;
}
