// padtrace: runs the pad service over pad scripts on the virtual clock and
// prints, frame by frame, each port's status, kind, held, newly pressed and
// repeat words, the eight key-mapped words, and the buttons newly pressed.
//
//   padtrace [--frames N] [--pad2 SCRIPT] SCRIPT
//
// Runs the same controller manager and key mapping as the game, with the
// options' key configuration.
#include "host/cli.h"      // the command line
#include "host/pad_host.h" // host_pad_setup

#include "core/pad.h"                    // pad service
#include "platform/graph/graph.h"        // sceGsSyncV
#include "platform/kernel/host_kernel.h" // host_kernel_run, host_vblank_count

#include <algorithm> // max
#include <cstdio>    // printf
#include <string>
#include <vector>

namespace {

const char* const BUTTON_NAMES[16] = {"L2", "R2",  "L1",    "R1", "TRIANGLE", "CIRCLE", "CROSS", "SQUARE",
                                      "SELECT", "L3", "R3", "START", "UP", "RIGHT", "DOWN", "LEFT"};

long long g_frames;
PadWork g_work;

std::string pressed_names(int port, u32 trig) {
  std::string s;
  for (int b = 15; b >= 0; b--)
    if (trig & (1u << b)) s += " " + std::to_string(port + 1) + ":" + BUTTON_NAMES[b];
  return s;
}

void trace(void*) {
  pad_init(&g_work);
  std::printf("# field  st ty held trig rep  | st ty held trig rep  |"
              " s0h1 s0h2 s0t1 s0t2 s1h1 s1h2 s1t1 s1t2 | pressed\n");
  for (long long f = 0; f < g_frames; f++) {
    pad_update();
    pad_map_update();
    std::printf("%7llu", static_cast<unsigned long long>(host_vblank_count()));
    std::string pressed;
    for (int p = 0; p < 2; p++) {
      std::printf("  %2d %2d %04x %04x %04x |", pad_status(p), pad_type(p), pad_held(p), pad_trigger(p),
                  pad_repeat(p));
      pressed += pressed_names(p, pad_trigger(p));
    }
    for (int i = 0; i < 8; i++) std::printf(" %04x", pad_map_words[i]);
    std::printf(" |%s\n", pressed.c_str());
    sceGsSyncV(0);
  }
  pad_close();
  host_kernel_request_exit(0);
}

} // namespace

int main(int argc, char** argv) {
  HostPadPortSpec specs[2];
  specs[0].given = specs[1].given = true;
  g_frames = -1;
  CLI::App app{"Runs the game's pad service over pad scripts on the virtual clock and prints, frame by "
               "frame, each port's status, kind, held, newly pressed and repeat words, the eight key-mapped "
               "words and the buttons newly pressed.",
               "padtrace"};
  cli_setup(app);
  cli_number(app, "--frames", g_frames, "frames to trace (default: a second past the scripts' last field)", 0);
  app.add_option("--pad2", specs[1].script, "the pad script of port 2")->type_name("SCRIPT");
  app.add_option("SCRIPT", specs[0].script, "the pad script of port 1")->required();
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  std::string error;
  if (!host_pad_setup(specs, true, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    host_pad_shutdown();
    return 2;
  }
  if (g_frames < 0) {
    // Past the last field a script names, by a second.
    std::vector<std::string> ignored;
    u64 last = 0;
    for (const HostPadPortSpec& s : specs) {
      if (s.script.empty()) continue;
      HostPadScript* script = host_pad_script_load(s.script, &ignored);
      last = std::max(last, host_pad_script_last_field(script));
      host_pad_script_free(script);
    }
    g_frames = static_cast<long long>(last) + 60;
  }
  int status = host_kernel_run(HostKernelConfig{}, trace, nullptr);
  host_pad_shutdown();
  return status;
}
