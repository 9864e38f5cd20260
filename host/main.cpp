// The Linux program: reads the host options, sets up the platform (disc,
// IOP modules, controllers, sound, video) and runs the console program's
// entry on the game's main thread.
#include "host/audio_sdl.h" // sound sinks
#include "host/options.h"
#include "host/pad_host.h"  // controller sources
#include "host/video.h"     // window, shots

#include "core/main.h"                   // sys_main
#include "platform/cdvd/cdvd.h"          // host_cdvd_set_root, host_cdvd_clock_set
#include "platform/gs/gs.h"              // host_gs_set_threads
#include "platform/iop/sound_driver.h"   // host_sd_install, host_sd_set_sink
#include "platform/mc/mc.h"               // host_mc_set_folder
#include "platform/kernel/host_kernel.h" // host_kernel_run
#include "platform/launcher/launcher.h"  // launcher argument list
#include "platform/modules/modules.h"    // host_ovl_set_modules
#include "src/modules/modules.h"         // the mode modules of the program
#include "src/sys/sys_demo.h"            // sysDemoSetEndScreenRequest, sysDemoGetAspect

#include <cstdio>     // fprintf, setvbuf
#include <cstdlib>    // srand
#include <filesystem> // the disc folder check
#include <string>
#include <thread>     // hardware_concurrency
#include <vector>

namespace {

struct GameArgs {
  std::vector<std::string> words;
  std::vector<char*> argv;
};

HostOptions g_options;

HostAudioSink* open_audio(std::string* error) {
  HostAudioMode mode = g_options.audio;
  if (mode == HOST_AUDIO_WAV) return host_audio_wav_open(g_options.audio_file.c_str(), error);
  if (mode == HOST_AUDIO_SDL) return host_audio_sdl_open(error);
  if (mode == HOST_AUDIO_DEFAULT && !g_options.headless) {
    // A window plays its sound on the device when there is one; without
    // one the game still runs, silently.
    HostAudioSink* sink = host_audio_sdl_open(error);
    if (!sink) std::fprintf(stderr, "host: no sound device (%s); running without sound\n", error->c_str());
    error->clear();
    return sink;
  }
  return nullptr;
}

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
  for (const HostPadKeyBind& bind : g_options.keys) host_pad_key_apply(bind);
  if (!g_options.joy_buttons.empty() && !host_pad_joy_buttons(g_options.joy_buttons, &error)) {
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
  if (!host_pad_setup(g_options.pads, g_options.headless, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    host_pad_shutdown();
    host_video_close();
    return 2;
  }
  host_window_set_key_handler(host_pad_key_event);
  unsigned cores = std::thread::hardware_concurrency();
  host_gs_set_threads(g_options.gs_threads ? g_options.gs_threads
                                           : g_options.headless ? 1 : static_cast<int>(cores ? cores : 1));
  std::srand(g_options.seed);
  if (g_options.date_given) host_cdvd_clock_set(g_options.date);

  std::string disc = g_options.disc.empty() ? VL_DEFAULT_DISC_DIR : g_options.disc;
  std::error_code ec;
  if (!std::filesystem::is_directory(disc, ec))
    std::fprintf(stderr, "host: no disc folder at %s; the game waits for the disc\n", disc.c_str());
  host_cdvd_set_root(disc);
  for (int port = 0; port < MC_PORTS; port++)
    host_mc_set_folder(port, g_options.card_given[port] ? g_options.cards[port] : host_mc_default_folder(port));
  host_ovl_set_modules(mode_module_table, mode_module_count);

  GameArgs args;
  args.words = host_launcher_args(g_options.launcher_values);
  for (auto& w : args.words) args.argv.push_back(w.data());
  args.argv.push_back(nullptr);

  HostAudioSink* audio = open_audio(&error);
  if (!audio && !error.empty()) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    host_pad_shutdown();
    host_video_close();
    return 2;
  }
  host_sd_set_sink(audio);
  host_sd_install();

  KernelRun run;
  run.config.clock =
      g_options.clock_given ? g_options.clock : (g_options.headless ? HOST_CLOCK_VIRTUAL : HOST_CLOCK_REAL);
  run.args = &args;
  host_vblank_listen(on_vblank, nullptr);
  int status = host_video_run(kernel_run, &run);
  host_video_close();
  host_pad_shutdown();
  host_sd_set_sink(nullptr);
  host_audio_close(audio);
  std::fflush(stdout);
  return status;
}
