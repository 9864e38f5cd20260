// The Linux program: reads the host options, sets up the platform (disc,
// IOP modules, controllers, sound, video) and runs the console program's
// entry on the game's main thread.
#include "host/audio_sdl.h" // sound sinks
#include "host/camera_host.h" // the camera source
#include "host/cli.h"       // cli_parse, cli_refuse
#include "host/options.h"
#include "host/pad_host.h"  // controller sources
#include "host/video.h"     // window, shots

#include "core/main.h"                   // sys_main
#include "platform/cdvd/cdvd.h"          // host_cdvd_set_root, host_cdvd_find, host_cdvd_clock_set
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

constexpr const char* PROGRAM = "vorlante";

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

bool g_end_asked;

void on_vblank(u64 count, void*) {
  host_video_vblank(count, pdemo ? sysDemoGetAspect() : -1);
  // Once, at the first vertical blank of field N or later: field 0 has none
  // before it, and the game's first end-of-run check comes after it anyway.
  if (g_options.end_run_at >= 0 && count >= static_cast<u64>(g_options.end_run_at) && pdemo && !g_end_asked) {
    sysDemoSetEndScreenRequest(2);
    g_end_asked = true;
  }
  if (g_options.frames >= 0 && count >= static_cast<u64>(g_options.frames)) {
    std::fflush(stdout);
    std::fprintf(stderr, "host: stopped after %llu fields\n", static_cast<unsigned long long>(count));
    host_kernel_request_exit(0);
  }
}

// The disc folder holds the data pack: without it the game would wait for
// the disc for ever. Leaves the folder set as the disc.
bool disc_ready(const std::string& disc, std::string* why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(disc, ec)) {
    *why = "no disc folder at " + disc;
    return false;
  }
  if (fs::is_empty(disc, ec)) {
    *why = "the disc folder " + disc + " is empty";
    return false;
  }
  host_cdvd_set_root(disc);
  if (host_cdvd_find(VL_DISC_PACK).empty()) {
    *why = "the disc folder " + disc + " has no data pack (" VL_DISC_PACK ")";
    return false;
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  CLI::App app{"The dance game on the platform stand-ins: a window with sound, keyboard and gamepads, or a "
               "headless run that writes pictures on request.",
               PROGRAM};
  cli_setup(app);
  host_options_add(app, &g_options);
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  for (const HostPadKeyBind& bind : g_options.keys) host_pad_key_apply(bind);
  std::string error;
  if (!g_options.joy_buttons.empty() && !host_pad_joy_buttons(g_options.joy_buttons, &error))
    return cli_refuse(app, error);
  std::string disc = g_options.disc.empty() ? VL_DEFAULT_DISC_DIR : g_options.disc;
  if (!disc_ready(disc, &error)) {
    // A folder given is a wrong value; the built disc missing is the build's.
    std::fprintf(stderr, "%s: %s\n", PROGRAM, error.c_str());
    return g_options.disc.empty() ? 1 : 2;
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
  if (!host_camera_setup(g_options.camera, g_options.camera_record, g_options.headless, &error)) {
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
  for (int port = 0; port < MC_PORTS; port++)
    host_mc_set_folder(port, g_options.card_given[port] ? g_options.cards[port] : host_mc_default_folder(port));
  host_ovl_set_modules(mode_module_table, mode_module_count);

  GameArgs args;
  args.words = host_launcher_args(g_options.launcher_values);
  for (auto& w : args.words) args.argv.push_back(w.data());
  args.argv.push_back(nullptr);

  HostAudioSink* audio = open_audio(&error);
  if (!audio && !error.empty()) {
    std::fprintf(stderr, "%s: %s\n", PROGRAM, error.c_str());
    host_pad_shutdown();
    host_camera_shutdown();
    host_video_close();
    return 1;
  }
  int status = 0;
  if (g_options.frames == 0) {
    // Everything the run needs is there; no field runs.
    std::fprintf(stderr, "host: stopped after 0 fields\n");
  } else {
    host_sd_set_sink(audio);
    host_sd_install();
    KernelRun run;
    run.config.clock =
        g_options.clock_given ? g_options.clock : (g_options.headless ? HOST_CLOCK_VIRTUAL : HOST_CLOCK_REAL);
    run.args = &args;
    host_vblank_listen(on_vblank, nullptr);
    status = host_video_run(kernel_run, &run);
  }
  host_video_close();
  host_pad_shutdown();
  host_camera_shutdown();
  host_sd_set_sink(nullptr);
  if (!host_audio_close(audio)) status = HOST_EXIT_OUTPUT_FAILED;
  std::fflush(stdout);
  return status;
}
