// The shared host of the smoke scenes (smoke_host.h).
#include "tests/support/smoke_host.h"

#include "host/camera_host.h" // the camera source
#include "host/options.h" // host_options_add
#include "host/video.h"

#include "platform/kernel/host_kernel.h" // host_kernel_run
#include "platform/pad/pad.h"            // pad scripts

#include <cstdio>  // fprintf
#include <cstdlib> // atoi
#include <string>
#include <vector>

namespace {

// Takes a smoke scene from its command line to an exit status. smoke_host_main fills g_host before
// it starts the video loop, because kernel_run and on_vblank ignore their context pointers and
// read the entry, options and aspect from there. Pad scripts load earlier, in the parse callback,
// so a bad one is raised as a command line error before the video opens.
struct SmokeHost {
  HostOptions options;
  int aspect;
  void (*entry)(void*);
};
SmokeHost g_host;
std::string g_script_path[2];
HostPadScript* g_script[2];

int kernel_run(void*) {
  const HostOptions& o = g_host.options;
  HostKernelConfig config;
  // A clock given on the command line wins; otherwise headless runs take virtual time and windowed
  // runs real time.
  config.clock = o.clock_given ? o.clock : (o.headless ? HOST_CLOCK_VIRTUAL : HOST_CLOCK_REAL);
  return host_kernel_run(config, g_host.entry, nullptr);
}

void on_vblank(u64 count, void*) {
  host_video_vblank(count, g_host.aspect);
  // A negative limit never ends the run; a limit of 3 requests exit at the first vblank whose
  // count is 3 or more.
  if (g_host.options.frames >= 0 && count >= static_cast<u64>(g_host.options.frames)) host_kernel_request_exit(0);
}

} // namespace

int smoke_host_main(CLI::App& app, int argc, char** argv, void (*entry)(void*), bool launcher) {
  g_host.entry = entry;
  cli_setup(app);
  host_options_add(app, &g_host.options, launcher);
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  const HostOptions& o = g_host.options;
  if (o.launcher_values.size() > 1) g_host.aspect = std::atoi(o.launcher_values[1].c_str());
  std::string error;
  if (!host_video_open(o, &error)) {
    std::fprintf(stderr, "%s: %s\n", app.get_name().c_str(), error.c_str());
    // A failed open is not fatal: the run goes on headless, and kernel_run, reading these same
    // options later, then defaults to the virtual clock.
    g_host.options.headless = true;
  }
  // Headless runs see no camera unless --camera names one.
  if (!host_camera_setup(o.camera.empty() ? "none" : o.camera, o.camera_record, true, &error)) {
    std::fprintf(stderr, "%s: %s\n", app.get_name().c_str(), error.c_str());
    host_video_close();
    return 2;
  }
  host_vblank_listen(on_vblank, nullptr);
  // A limit of 0 skips the kernel run, so the scene's entry is never called.
  int status = o.frames == 0 ? 0 : host_video_run(kernel_run, nullptr);
  host_camera_shutdown();
  host_video_close();
  return status;
}

void smoke_host_script_option(CLI::App& app, int port) {
  std::string name = port == 0 ? "--script" : "--script" + std::to_string(port + 1);
  app.add_option(name, g_script_path[port], "the pad script that feeds port " + std::to_string(port + 1))
      ->type_name("FILE");
  // One callback for both ports: the app keeps only the last one given.
  app.parse_complete_callback([] {
    for (int p = 0; p < 2; p++) {
      // A port that already holds a script keeps it, even if the callback runs again.
      if (g_script_path[p].empty() || g_script[p]) continue;
      std::vector<std::string> errors;
      g_script[p] = host_pad_script_load(g_script_path[p], &errors);
      std::string all;
      for (const std::string& e : errors) all += (all.empty() ? "" : "; ") + e;
      if (!all.empty()) throw CLI::ValidationError(all);
      host_pad_set_source(p, host_pad_script_source(g_script[p]));
    }
  });
}

const HostPadSource* smoke_host_script_source(int port) {
  return (port == 0 || port == 1) && g_script[port] ? host_pad_script_source(g_script[port]) : nullptr;
}
