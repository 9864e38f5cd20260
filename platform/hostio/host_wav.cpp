// The WAV reader and writers (layout in host_wav.h).
#include "platform/hostio/host_wav.h"

#include "platform/hostio/host_file.h" // host_file_read, host_file_write
#include "platform/le.h"               // le_get, le_put

#include <cstring> // memcmp

namespace {

// Returning false here lets the parser set the reason and leave in one statement; a null `error`
// drops the reason.
bool fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// Bytes of the data chunk for `frames` frames, held where the RIFF size
// (36 more) still fits in 32 bits.
u32 data_bytes(u32 channels, u64 frames) {
  const u32 most = 0xFFFFFFFFu - 36;
  // Tested before the multiplication, so a huge count such as ~0 cannot wrap the 64-bit product to
  // a small size.
  if (frames > most) return most;
  u64 n = frames * 2 * channels;
  return n > most ? most : static_cast<u32>(n);
}

// The cast keeps the bit pattern, so -2 becomes 0xFFFE and is stored as FE FF.
void put_samples(u8* out, const s16* samples, size_t n) {
  for (size_t i = 0; i < n; i++) le_put16(out + 2 * i, static_cast<u16>(samples[i]));
}

} // namespace

// Walks the chunks, keeping the latest format, until the data chunk; `out` is not touched until
// that format has passed, so a refused file leaves it as it was.
bool host_wav_parse(const u8* data, size_t size, HostWav* out, std::string* error) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) || std::memcmp(data + 8, "WAVE", 4))
    return fail(error, "not a WAV file");
  u32 channels = 0, rate = 0, bits = 0;
  bool format = false;
  for (size_t at = 12; at + 8 <= size;) {
    const u8* id = data + at;
    u32 len = le_get32(data + at + 4);
    // The loop condition keeps `body` within `size`, so `room` cannot wrap.
    size_t body = at + 8, room = size - body;
    // Handled ahead of the length check below, because a data chunk may claim more than is there.
    if (!std::memcmp(id, "data", 4)) {
      if (!format || bits != 16 || channels < 1 || channels > 2 || rate == 0 || rate > HOST_WAV_MAX_RATE)
        return fail(error, "wants 16-bit mono or stereo PCM before its data");
      // Only whole frames count: with 10 bytes left in a stereo file, 10 / 4 gives 2 frames and
      // the last 2 bytes are dropped.
      size_t frames = (len < room ? len : room) / (2 * channels);
      out->rate = rate;
      out->channels = channels;
      out->samples.resize(frames * channels);
      for (size_t i = 0; i < out->samples.size(); i++)
        out->samples[i] = static_cast<s16>(le_get16(data + body + 2 * i));
      return true;
    }
    if (len > room) return fail(error, "a chunk runs past the file's end");
    // A format chunk under 16 bytes is skipped like an unknown one, so the data chunk after it is
    // refused.
    if (!std::memcmp(id, "fmt ", 4) && len >= 16) {
      if (le_get16(data + body) != 1) return fail(error, "not PCM");
      channels = le_get16(data + body + 2);
      rate = le_get32(data + body + 4);
      bits = le_get16(data + body + 14);
      format = true;
    }
    // Odd chunks carry a pad byte: a length of 5 moves on by 6. Where the last pad is absent, `at`
    // lands one past the end and the loop stops.
    at = body + len + (len & 1);
  }
  return fail(error, "no data chunk");
}

bool host_wav_read(const std::string& path, HostWav* out, std::string* error) {
  std::vector<u8> bytes;
  if (!host_file_read(path, &bytes)) {
    if (error) *error = "cannot read the file";
    return false;
  }
  return host_wav_parse(bytes.data(), bytes.size(), out, error);
}

// `out` must have room for HOST_WAV_HEADER_BYTES.
void host_wav_header(u8* out, u32 channels, u32 rate, u64 frames) {
  u32 data = data_bytes(channels, frames);
  std::memcpy(out, "RIFF", 4);
  le_put32(out + 4, 36 + data);
  std::memcpy(out + 8, "WAVEfmt ", 8);
  le_put32(out + 16, 16);
  le_put16(out + 20, 1);
  le_put16(out + 22, static_cast<u16>(channels));
  le_put32(out + 24, rate);
  // Bytes a second: 44100 stereo gives 176400.
  le_put32(out + 28, rate * 2 * channels);
  le_put16(out + 32, static_cast<u16>(2 * channels));
  le_put16(out + 34, 16);
  std::memcpy(out + 36, "data", 4);
  le_put32(out + 40, data);
}

std::vector<u8> host_wav_bytes(const HostWav& w) {
  std::vector<u8> out(HOST_WAV_HEADER_BYTES + 2 * w.samples.size());
  host_wav_header(out.data(), w.channels, w.rate, host_wav_frames(w));
  put_samples(out.data() + HOST_WAV_HEADER_BYTES, w.samples.data(), w.samples.size());
  return out;
}

bool host_wav_write(const std::string& path, const HostWav& w) { return host_file_write(path, host_wav_bytes(w)); }

bool host_wav_write_stereo(const std::string& path, const std::vector<s16>& left, const std::vector<s16>& right,
                           u32 rate) {
  HostWav w;
  w.rate = rate;
  w.channels = 2;
  // With 5 left and 3 right samples, 3 frames are written and the extra left ones are dropped.
  size_t n = left.size() < right.size() ? left.size() : right.size();
  w.samples.resize(2 * n);
  for (size_t i = 0; i < n; i++) {
    w.samples[2 * i] = left[i];
    w.samples[2 * i + 1] = right[i];
  }
  return host_wav_write(path, w);
}

// The caller owns the stream and must end it with host_wav_stream_close. A header that fails to
// write still returns a stream, with `failed` set.
HostWavStream* host_wav_stream_open(const std::string& path, u32 channels, u32 rate, std::string* error) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    if (error) *error = "cannot write \"" + path + "\"";
    return nullptr;
  }
  // A failing ftell marks output that cannot seek, such as a pipe.
  HostWavStream* s = new HostWavStream{f, channels, rate, 0, std::ftell(f) >= 0, false};
  if (s->seekable) {
    // Writes a header for 0 frames, which reserves its 44 bytes ahead of the first sample.
    host_wav_stream_sync(s);
  } else {
    u8 h[HOST_WAV_HEADER_BYTES];
    host_wav_header(h, channels, rate, ~0ull);
    s->failed = std::fwrite(h, 1, sizeof h, f) != sizeof h;
  }
  return s;
}

bool host_wav_stream_write(HostWavStream* s, const s16* samples, size_t frames) {
  u8 buf[4096];
  size_t n = frames * s->channels, done = 0;
  while (done < n && !s->failed) {
    // Goes out in pieces of up to 2048 samples: 5000 are written as 2048, 2048 and 904.
    size_t k = n - done < sizeof buf / 2 ? n - done : sizeof buf / 2;
    put_samples(buf, samples + done, k);
    if (std::fwrite(buf, 1, 2 * k, s->f) != 2 * k) s->failed = true;
    done += k;
  }
  s->frames += frames;
  return !s->failed;
}

bool host_wav_stream_sync(HostWavStream* s) {
  if (s->failed) return false;
  if (!s->seekable) {
    s->failed = std::fflush(s->f) != 0;
    return !s->failed;
  }
  u8 h[HOST_WAV_HEADER_BYTES];
  host_wav_header(h, s->channels, s->rate, s->frames);
  long at = std::ftell(s->f);
  // Rewrites the header at the start, then returns to where the samples stopped so the next write
  // appends. After 100 stereo frames that is byte 444; on the first call the position is 0, so 44
  // is used instead.
  if (at < 0 || std::fseek(s->f, 0, SEEK_SET) != 0 || std::fwrite(h, 1, sizeof h, s->f) != sizeof h ||
      std::fseek(s->f, at < static_cast<long>(sizeof h) ? static_cast<long>(sizeof h) : at, SEEK_SET) != 0 ||
      std::fflush(s->f) != 0)
    s->failed = true;
  return !s->failed;
}

bool host_wav_stream_close(HostWavStream* s) {
  bool ok = host_wav_stream_sync(s);
  // fclose comes first in the condition so the file is closed even when the sync failed.
  ok = std::fclose(s->f) == 0 && ok;
  delete s;
  return ok;
}
