// The WAV back end of the mix: 44.1 kHz, 16-bit, stereo PCM. The header's
// sizes are brought up to date about once a second and at the close, so a
// run that is stopped early still leaves a playable file. A write that
// fails (a full disc) loses the sound for good: the sink says so once and
// ends the run with HOST_EXIT_OUTPUT_FAILED.
#include "platform/iop/sd_sink.h"

#include "platform/hostio/host_wav.h"    // host_wav_stream
#include "platform/kernel/host_kernel.h" // host_kernel_request_exit

#include <cstdio> // fprintf

namespace {

constexpr u32 WAV_RATE = 44100;
constexpr u32 WAV_REFRESH_FRAMES = WAV_RATE;

struct WavSink {
  HostAudioSink sink;
  HostWavStream* wav;
  std::string path;
  u64 since_refresh;
  bool reported;
};

// The first failed write: one line, and the run ends.
void lost(WavSink* w) {
  if (w->reported) return;
  w->reported = true;
  std::fprintf(stderr, "host: cannot write the sound to \"%s\"; the run ends\n", w->path.c_str());
  host_kernel_request_exit(HOST_EXIT_OUTPUT_FAILED);
}

void wav_write(void* ctx, const s16* frames, size_t count) {
  WavSink* w = static_cast<WavSink*>(ctx);
  bool ok = host_wav_stream_write(w->wav, frames, count);
  w->since_refresh += count;
  if (ok && w->since_refresh >= WAV_REFRESH_FRAMES) {
    w->since_refresh = 0;
    ok = host_wav_stream_sync(w->wav);
  }
  if (!ok) lost(w);
}

bool wav_close(void* ctx) {
  WavSink* w = static_cast<WavSink*>(ctx);
  bool ok = host_wav_stream_close(w->wav);
  if (!ok && !w->reported) {
    w->reported = true;
    std::fprintf(stderr, "host: cannot write the sound to \"%s\"\n", w->path.c_str());
  }
  ok = ok && !w->reported;
  delete w;
  return ok;
}

} // namespace

HostAudioSink* host_audio_wav_open(const char* path, std::string* error) {
  HostWavStream* wav = host_wav_stream_open(path, 2, WAV_RATE, error);
  if (!wav) return nullptr;
  WavSink* w = new WavSink{{wav_write, wav_close, nullptr}, wav, path, 0, false};
  w->sink.ctx = w;
  return &w->sink;
}

bool host_audio_close(HostAudioSink* sink) { return !sink || !sink->close || sink->close(sink->ctx); }
