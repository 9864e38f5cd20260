// The picture of each field, the PNG shots and the run with or without a
// window.
//
// Needs: the GS's scan-out and kept picture, the PNG writer, the window back
// end (video_sdl.cpp), the kernel's exit request.
// Leaves out: audio and input devices; key events go to the handler the
// lead wires in.
#include "host/video.h"

#include "host/png.h" // host_png_write

#include "platform/gs/gs.h"              // host_gs_scanout, host_gs_picture, host_gs_set_pixels
#include "platform/iop/sd_sink.h"        // HOST_EXIT_OUTPUT_FAILED
#include "platform/kernel/host_kernel.h" // host_kernel_request_exit
#include "src/sys/sys_demo.h"            // DEMO_PLAYABLE_QUIT

#include <atomic>             // the run's end, seen by the window's loop
#include <chrono>             // the loop's wait
#include <condition_variable> // a new picture for the window
#include <cstdio>             // fprintf, snprintf
#include <cstring>            // memcpy
#include <filesystem>         // the shots folder
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr size_t PICTURE_BYTES = GS_PICTURE_W * GS_PICTURE_H * 4;

struct VideoWork {
  bool window;                       // a window is open
  std::vector<HostShot> shots;
  long long shot_lead;               // headless: pixels only this many fields before a shot (-1 always)
  unsigned long long shots_every;
  std::string shots_dir;
  HostKeyHandler keys;
  // Handed from the vertical blank to the window's loop.
  std::mutex m;
  std::condition_variable cv;
  std::vector<unsigned char> shown; // the last picture for the window
  unsigned long long seq;           // pictures handed over
  int aspect;
  std::atomic<bool> done;           // the kernel run has returned
};

VideoWork g_video;

bool shot_due(unsigned long long count) {
  for (const HostShot& s : g_video.shots)
    if (s.field == count) return true;
  return g_video.shots_every && count % g_video.shots_every == 0;
}

// A picture asked for that cannot be written ends the run with
// HOST_EXIT_OUTPUT_FAILED: the run's output is lost, so it must look neither
// like a success nor like one of the game's own exit reasons.
void write_shot(const std::string& path) {
  std::string error;
  if (host_png_write(path.c_str(), host_gs_picture(), GS_PICTURE_W, GS_PICTURE_H, &error)) return;
  std::fprintf(stderr, "host: shot not written: %s\n", error.c_str());
  host_kernel_request_exit(HOST_EXIT_OUTPUT_FAILED);
}

void write_shots(unsigned long long count) {
  for (const HostShot& s : g_video.shots)
    if (s.field == count) write_shot(s.path);
  if (g_video.shots_every && count % g_video.shots_every == 0) {
    char name[32];
    std::snprintf(name, sizeof name, "%06llu.png", count);
    write_shot((std::filesystem::path(g_video.shots_dir) / name).string());
  }
}

// With a shot lead, the GS draws only from `lead` fields before a shot up
// to the shot: what the screen shows then is what those fields drew.
void pixels_for(unsigned long long count) {
  if (g_video.window || g_video.shot_lead < 0) return;
  bool near = false;
  for (const HostShot& s : g_video.shots)
    near = near || (s.field >= count && s.field - count <= static_cast<unsigned long long>(g_video.shot_lead));
  host_gs_set_pixels(near);
}

} // namespace

bool host_video_open(const HostOptions& options, std::string* note) {
  g_video.window = false;
  g_video.shots = options.shots;
  g_video.shot_lead = options.headless ? options.shot_lead : -1;
  g_video.shots_every = options.shots_every;
  g_video.shots_dir = options.shots_dir;
  g_video.seq = 0;
  g_video.aspect = 0;
  g_video.done = false;
  pixels_for(0);
  if (g_video.shots_every) {
    // A folder that cannot be made shows at the first shot.
    std::error_code ec;
    std::filesystem::create_directories(g_video.shots_dir, ec);
  }
  if (options.headless) return true;
  std::string error;
  if (!host_window_open(options.fullscreen, &error)) {
    *note = "no window (" + error + "); running headless";
    return false;
  }
  g_video.window = true;
  g_video.shown.assign(PICTURE_BYTES, 0);
  return true;
}

bool host_video_windowed() { return g_video.window; }

void host_video_vblank(unsigned long long count, int aspect) {
  // The field that has just ended is the one before the field that starts
  // now; its lines hold what the display showed during it. Headless, only
  // the two fields before a shot are scanned out.
  pixels_for(count);
  bool now = shot_due(count);
  if (!g_video.window && !now && !shot_due(count + 1)) return;
  host_gs_scanout(host_field_odd() ^ 1);
  if (now) write_shots(count);
  if (!g_video.window) return;
  {
    std::lock_guard<std::mutex> lk(g_video.m);
    std::memcpy(g_video.shown.data(), host_gs_picture(), PICTURE_BYTES);
    g_video.seq++;
    if (aspect >= 0) g_video.aspect = aspect;
  }
  g_video.cv.notify_one();
}

int host_video_run(int (*run)(void* ctx), void* ctx) {
  if (!g_video.window) return run(ctx);
  int status = 0;
  std::thread kernel([&] {
    status = run(ctx);
    g_video.done = true;
    g_video.cv.notify_one();
  });
  std::vector<unsigned char> picture(PICTURE_BYTES, 0);
  unsigned long long seen = 0;
  int aspect = 0;
  bool open = true;
  while (!g_video.done) {
    if (open && !host_window_events(g_video.keys)) {
      // Closing the window is the player quitting.
      open = false;
      host_kernel_request_exit(DEMO_PLAYABLE_QUIT);
    }
    bool fresh = false;
    {
      std::unique_lock<std::mutex> lk(g_video.m);
      g_video.cv.wait_for(lk, std::chrono::milliseconds(8), [&] { return g_video.seq != seen || g_video.done; });
      if (g_video.seq != seen) {
        seen = g_video.seq;
        picture = g_video.shown;
        aspect = g_video.aspect;
        fresh = true;
      }
    }
    if (fresh && open) host_window_present(picture.data(), aspect);
  }
  kernel.join();
  return status;
}

void host_video_close() {
  if (g_video.window) host_window_close();
  g_video.window = false;
  if (g_video.shot_lead >= 0) host_gs_set_pixels(true);
}

void host_window_set_key_handler(HostKeyHandler fn) { g_video.keys = fn; }
