// The SDL audio back end. The clock is the master: the mixer hands over
// what the video fields say has played, and the device is fed that. The
// device's own buffer is 512 frames (11.6 ms); what waits in the queue
// beyond about 20 ms (a device that runs slow, or a virtual clock running
// ahead of the wall) is dropped from the front, and a device that runs
// dry plays silence until the next field's frames arrive.
#include "host/audio_sdl.h"

#include <SDL.h> // SDL_OpenAudioDevice, SDL_QueueAudio

namespace {

constexpr int SDL_RATE = 44100;
constexpr int SDL_DEVICE_FRAMES = 512;
constexpr u32 SDL_MAX_QUEUED_BYTES = 882 * 4; // 20 ms of stereo 16-bit

struct SdlSink {
  HostAudioSink sink;
  SDL_AudioDeviceID dev;
};

void sdl_write(void* ctx, const s16* frames, size_t count) {
  SdlSink* s = static_cast<SdlSink*>(ctx);
  u32 bytes = static_cast<u32>(count * 4);
  if (SDL_GetQueuedAudioSize(s->dev) + bytes > SDL_MAX_QUEUED_BYTES + bytes) SDL_ClearQueuedAudio(s->dev);
  SDL_QueueAudio(s->dev, frames, bytes);
}

void sdl_close(void* ctx) {
  SdlSink* s = static_cast<SdlSink*>(ctx);
  SDL_CloseAudioDevice(s->dev);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  delete s;
}

} // namespace

HostAudioSink* host_audio_sdl_open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = SDL_RATE;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = SDL_DEVICE_FRAMES;
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (dev == 0) {
    if (error) *error = std::string("SDL audio: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SdlSink* s = new SdlSink{{sdl_write, sdl_close, nullptr}, dev};
  s->sink.ctx = s;
  SDL_PauseAudioDevice(dev, 0);
  return &s->sink;
}
