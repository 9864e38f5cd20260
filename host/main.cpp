// The Linux program: reads the host options, sets up the platform and runs
// the console program's entry on the game's main thread.
#include "host/options.h"

#include "host/audio_sdl.h"              // host_audio_sdl_open
#include "core/main.h"                   // sys_main
#include "platform/cdvd/cdvd.h"          // host_cdvd_set_root
#include "platform/iop/sound_driver.h"   // host_sd_install, host_sd_set_sink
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

// The mix's destination by the options; null for none.
HostAudioSink* open_audio(std::string* error) {
  HostAudioMode mode = g_options.audio;
  if (mode == HOST_AUDIO_DEFAULT) mode = g_options.headless ? HOST_AUDIO_NONE : HOST_AUDIO_SDL;
  if (mode == HOST_AUDIO_WAV) return host_audio_wav_open(g_options.audio_file.c_str(), error);
  if (mode == HOST_AUDIO_SDL) return host_audio_sdl_open(error);
  return nullptr;
}

void game_entry(void* p) {
  GameArgs* a = static_cast<GameArgs*>(p);
  sys_main(static_cast<int>(a->words.size()), a->argv.data());
}

void on_vblank(u64 count, void*) {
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
  // No window back end yet: every run is headless.
  g_options.headless = true;
  std::srand(g_options.seed);

  GameArgs args;
  args.words = host_launcher_args(g_options.launcher_values);
  for (auto& w : args.words) args.argv.push_back(w.data());
  args.argv.push_back(nullptr);

  host_cdvd_set_root(g_options.disc.empty() ? VL_DEFAULT_DISC : g_options.disc);
  HostAudioSink* audio = open_audio(&error);
  if (!audio && !error.empty()) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 2;
  }
  host_sd_set_sink(audio);
  host_sd_install();

  HostKernelConfig config;
  config.clock = g_options.clock_given ? g_options.clock : (g_options.headless ? HOST_CLOCK_VIRTUAL : HOST_CLOCK_REAL);
  host_vblank_listen(on_vblank, nullptr);
  int status = host_kernel_run(config, game_entry, &args);
  host_sd_set_sink(nullptr);
  host_audio_close(audio);
  std::fflush(stdout);
  return status;
}
