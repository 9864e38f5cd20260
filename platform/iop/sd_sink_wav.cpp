// The WAV back end of the mix: 44.1 kHz, 16-bit, stereo PCM. The header's
// sizes are brought up to date about once a second and at the close, so a
// run that is stopped early still leaves a playable file.
#include "platform/iop/sd_sink.h"

#include <cstdio> // FILE

namespace {

constexpr u32 WAV_RATE = 44100;
constexpr u32 WAV_REFRESH_FRAMES = WAV_RATE;

struct WavSink {
  HostAudioSink sink;
  FILE* f;
  u64 frames;
  u64 since_refresh;
};

void put32(u8* p, u32 v) {
  for (int i = 0; i < 4; i++) p[i] = static_cast<u8>(v >> (8 * i));
}

void write_header(WavSink* w) {
  u64 data = w->frames * 4;
  if (data > 0xFFFFFFFFu - 36) data = 0xFFFFFFFFu - 36;
  u8 h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
              1,   0,   2,   0,   0, 0, 0, 0, 0,   0,   0,   0,   4,   0,   16,  0,   'd', 'a', 't', 'a'};
  put32(h + 4, static_cast<u32>(36 + data));
  put32(h + 24, WAV_RATE);
  put32(h + 28, WAV_RATE * 4);
  put32(h + 40, static_cast<u32>(data));
  long at = std::ftell(w->f);
  std::fseek(w->f, 0, SEEK_SET);
  std::fwrite(h, 1, sizeof h, w->f);
  std::fseek(w->f, at < 44 ? 44 : at, SEEK_SET);
}

void wav_write(void* ctx, const s16* frames, size_t count) {
  WavSink* w = static_cast<WavSink*>(ctx);
  u8 buf[4096];
  size_t done = 0;
  while (done < count) {
    size_t n = count - done < sizeof buf / 4 ? count - done : sizeof buf / 4;
    for (size_t i = 0; i < n * 2; i++) {
      u16 v = static_cast<u16>(frames[done * 2 + i]);
      buf[2 * i] = static_cast<u8>(v);
      buf[2 * i + 1] = static_cast<u8>(v >> 8);
    }
    std::fwrite(buf, 1, n * 4, w->f);
    done += n;
  }
  w->frames += count;
  w->since_refresh += count;
  if (w->since_refresh >= WAV_REFRESH_FRAMES) {
    w->since_refresh = 0;
    write_header(w);
    std::fflush(w->f);
  }
}

void wav_close(void* ctx) {
  WavSink* w = static_cast<WavSink*>(ctx);
  write_header(w);
  std::fclose(w->f);
  delete w;
}

} // namespace

HostAudioSink* host_audio_wav_open(const char* path, std::string* error) {
  FILE* f = std::fopen(path, "wb");
  if (!f) {
    if (error) *error = std::string("cannot write \"") + path + "\"";
    return nullptr;
  }
  WavSink* w = new WavSink{{wav_write, wav_close, nullptr}, f, 0, 0};
  w->sink.ctx = w;
  write_header(w);
  return &w->sink;
}

void host_audio_close(HostAudioSink* sink) {
  if (sink && sink->close) sink->close(sink->ctx);
}
