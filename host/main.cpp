// The Linux program: reads the host options, sets up the platform and runs
// the console program's entry on the game's main thread.
#include "host/options.h"
#include "host/video.h" // window, shots

#include "core/main.h"                   // sys_main
#include "platform/kernel/host_kernel.h" // host_kernel_run
#include "platform/launcher/launcher.h"  // launcher argument list
#include "src/sys/sys_demo.h"            // sysDemoSetEndScreenRequest

#include <cstdio>  // fprintf, setvbuf
#include <cstdlib> // srand
#include <string>
#include <vector>

namespace {

struct GameArgs {
  std::vector<std::string> words;
  std::vector<char*> argv;
};

HostOptions g_options;

void game_entry(void* p) {
  GameArgs* a = static_cast<GameArgs*>(p);
  sys_main(static_cast<int>(a->words.size()), a->argv.data());
}

struct KernelRun {
  HostKernelConfig config;
  GameArgs* args;
};

int kernel_run(void* p) {
  KernelRun* r = static_cast<KernelRun*>(p);
  return host_kernel_run(r->config, game_entry, r->args);
}

void on_vblank(u64 count, void*) {
  host_video_vblank(count, pdemo ? sysDemoGetAspect() : -1);
  if (g_options.end_run_at >= 0 && count == static_cast<u64>(g_options.end_run_at) && pdemo)
    sysDemoSetEndScreenRequest(2);
  if (g_options.frames >= 0 && count >= static_cast<u64>(g_options.frames)) {
    std::fflush(stdout);
    std::fprintf(stderr, "host: stopped after %llu fields\n", static_cast<unsigned long long>(count));
    host_kernel_request_exit(0);
  }
}

} // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::string error;
  if (!host_parse_options(argc, argv, &g_options, &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 2;
  }
  if (g_options.help) {
    host_print_help(argv[0]);
    return 0;
  }
  std::string note;
  if (!host_video_open(g_options, &note)) {
    std::fprintf(stderr, "host: %s\n", note.c_str());
    g_options.headless = true;
  }
  std::srand(g_options.seed);

  GameArgs args;
  args.words = host_launcher_args(g_options.launcher_values);
  for (auto& w : args.words) args.argv.push_back(w.data());
  args.argv.push_back(nullptr);

  KernelRun run;
  run.config.clock =
      g_options.clock_given ? g_options.clock : (g_options.headless ? HOST_CLOCK_VIRTUAL : HOST_CLOCK_REAL);
  run.args = &args;
  host_vblank_listen(on_vblank, nullptr);
  int status = host_video_run(kernel_run, &run);
  host_video_close();
  std::fflush(stdout);
  return status;
}
