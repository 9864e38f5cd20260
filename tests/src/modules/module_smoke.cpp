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

#include <cstdio>  // fprintf
#include <cstdlib> // atoi
#include <string>
#include <vector>

namespace {

int g_row;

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
  if (argc < 2 || std::atoi(argv[1]) < 0 || std::atoi(argv[1]) >= OVL_ROWS) {
    std::fprintf(stderr, "usage: module_smoke ROW(0-10) [--script FILE] [host options]\n");
    return 2;
  }
  g_row = std::atoi(argv[1]);
  std::vector<char*> rest = {argv[0]};
  HostPadScript* script = nullptr;
  for (int i = 2; i < argc; i++) {
    if (std::string(argv[i]) == "--script" && i + 1 < argc) {
      std::vector<std::string> errors;
      script = host_pad_script_load(argv[++i], &errors);
      for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
      if (!errors.empty()) return 2;
      host_pad_set_source(0, host_pad_script_source(script));
    } else {
      rest.push_back(argv[i]);
    }
  }
  int status = smoke_host_main(static_cast<int>(rest.size()), rest.data(), "module_smoke", smoke_entry);
  if (script) host_pad_script_free(script);
  return status;
}
