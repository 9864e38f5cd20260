// The SDL audio back end. The clock is the master: the mixer hands over
// what the video fields say has played, and the device is fed from that.
// Between them sits a small ring: the device's own buffer is 512 frames
// (11.6 ms) and the ring holds about one field more, so a field's frames
// arriving in one piece never leave the device dry. The device's crystal
// never quite matches the video clock, so the ring is read a little faster
// when it fills and a little slower when it drains (at most 1%, a pitch
// change too small to hear), which keeps it near one field. Should it
// still run dry the sound fades out and back in rather than clicking, and
// frames beyond two fields are dropped: the sound stays with the picture.
// The sound libraries under SDL write their own complaints to stderr while
// a device is looked for; those are kept quiet, and a device that cannot be
// opened is reported once, by the caller, with SDL's reason.
#include "host/audio_sdl.h"

#include <SDL.h> // SDL_OpenAudioDevice

#include <fcntl.h>  // open /dev/null
#include <unistd.h> // dup, dup2

#include <cstdio>  // fflush
#include <cstring> // memcpy, memset
#include <mutex>   // the ring between the game's clock and SDL's thread
#include <vector>

namespace {

constexpr int SDL_RATE = 44100;
constexpr int SDL_DEVICE_FRAMES = 512;
constexpr size_t RING_FRAMES = 8192;
constexpr size_t FIELD_FRAMES = 736;
constexpr size_t START_FRAMES = FIELD_FRAMES;      // the device starts once this much waits
constexpr size_t MAX_FRAMES = 2 * FIELD_FRAMES;    // beyond this the oldest frames go

constexpr double MAX_SKEW = 0.01;
constexpr int FADE_FRAMES = 64;

struct SdlSink {
  HostAudioSink sink;
  SDL_AudioDeviceID dev;
  std::mutex m;
  std::vector<s16> ring; // stereo frames
  size_t read, fill;     // in frames
  double frac;           // read position between ring frames read and read + 1
  bool started;
  int gain;              // 0..FADE_FRAMES: fades at a dry ring
  s16 last[2];
};

void ring_drop(SdlSink* s, size_t n) {
  s->read = (s->read + n) % RING_FRAMES;
  s->fill -= n;
}

void sdl_write(void* ctx, const s16* frames, size_t count) {
  SdlSink* s = static_cast<SdlSink*>(ctx);
  std::lock_guard<std::mutex> lock(s->m);
  for (size_t i = 0; i < count; i++) {
    if (s->fill == RING_FRAMES) ring_drop(s, 1);
    size_t at = (s->read + s->fill) % RING_FRAMES;
    s->ring[2 * at] = frames[2 * i];
    s->ring[2 * at + 1] = frames[2 * i + 1];
    s->fill++;
  }
  if (s->fill > MAX_FRAMES) ring_drop(s, s->fill - START_FRAMES);
  if (s->fill >= START_FRAMES) s->started = true;
}

void sdl_callback(void* ctx, Uint8* stream, int len) {
  SdlSink* s = static_cast<SdlSink*>(ctx);
  s16* out = reinterpret_cast<s16*>(stream);
  size_t want = static_cast<size_t>(len) / 4;
  std::lock_guard<std::mutex> lock(s->m);
  if (!s->started) {
    std::memset(out, 0, want * 4);
    return;
  }
  double skew = (static_cast<double>(s->fill) - START_FRAMES) / START_FRAMES * MAX_SKEW;
  double step = 1.0 + (skew > MAX_SKEW ? MAX_SKEW : skew < -MAX_SKEW ? -MAX_SKEW : skew);
  for (size_t i = 0; i < want; i++) {
    bool have = s->fill >= 2;
    if (have) {
      size_t a = s->read, b = (s->read + 1) % RING_FRAMES;
      for (int c = 0; c < 2; c++)
        s->last[c] = static_cast<s16>(s->ring[2 * a + c] + (s->ring[2 * b + c] - s->ring[2 * a + c]) * s->frac);
      s->frac += step;
      while (s->frac >= 1.0 && s->fill >= 2) {
        s->frac -= 1.0;
        ring_drop(s, 1);
      }
      if (s->gain < FADE_FRAMES) s->gain++;
    } else if (s->gain > 0) {
      s->gain--;
    }
    for (int c = 0; c < 2; c++) out[2 * i + c] = static_cast<s16>(s->last[c] * s->gain / FADE_FRAMES);
  }
}

// While it lives, what the process writes to stderr goes nowhere.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

bool sdl_close(void* ctx) {
  SdlSink* s = static_cast<SdlSink*>(ctx);
  SDL_CloseAudioDevice(s->dev);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  delete s;
  return true;
}

} // namespace

HostAudioSink* host_audio_sdl_open(std::string* error) {
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  SdlSink* s = new SdlSink{{sdl_write, sdl_close, nullptr}, 0, {}, std::vector<s16>(2 * RING_FRAMES), 0, 0, 0.0, false, 0, {0, 0}};
  s->sink.ctx = s;
  SDL_AudioSpec want{}, have{};
  want.freq = SDL_RATE;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = SDL_DEVICE_FRAMES;
  want.callback = sdl_callback;
  want.userdata = s;
  s->dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (s->dev == 0) {
    if (error) *error = std::string("SDL audio: ") + SDL_GetError();
    delete s;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(s->dev, 0);
  return &s->sink;
}
