// WAV writer (RIFF, PCM, 16-bit, two channels).
#include "tools/songs/wav.h"

#include <cstdio> // fopen, fwrite

// Builds a whole WAV file in memory and writes it in one go, and reads whole files back as bytes.
// The put helpers append the lowest byte first, as RIFF requires, whatever the machine's own byte
// order.
static void put32(std::vector<u8>* o, u32 v) {
  for (int i = 0; i < 4; i++) o->push_back(static_cast<u8>(v >> (8 * i)));
}
static void put16(std::vector<u8>* o, u16 v) {
  o->push_back(static_cast<u8>(v));
  o->push_back(static_cast<u8>(v >> 8));
}

bool wav_write(const char* path, const std::vector<s16>& left, const std::vector<s16>& right, int rate) {
  size_t n = left.size() < right.size() ? left.size() : right.size();
  u32 data = static_cast<u32>(n * 4);
  std::vector<u8> o;
  o.reserve(44 + data);
  o.insert(o.end(), {'R', 'I', 'F', 'F'});
  // Counts the bytes after this field: the 44-byte header less 8, plus the samples.
  put32(&o, 36 + data);
  o.insert(o.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(&o, 16);
  put16(&o, 1);
  put16(&o, 2);
  put32(&o, static_cast<u32>(rate));
  put32(&o, static_cast<u32>(rate) * 4);
  put16(&o, 4);
  put16(&o, 16);
  o.insert(o.end(), {'d', 'a', 't', 'a'});
  put32(&o, data);
  for (size_t i = 0; i < n; i++) {
    put16(&o, static_cast<u16>(left[i]));
    put16(&o, static_cast<u16>(right[i]));
  }
  FILE* f = fopen(path, "wb");
  if (!f) return false;
  bool ok = fwrite(o.data(), 1, o.size(), f) == o.size();
  // Closing comes first, so the file is closed even after a short write; a failed final flush also
  // counts as failure.
  return fclose(f) == 0 && ok;
}

bool file_read_all(const char* path, std::vector<u8>* out) {
  out->clear();
  FILE* f = fopen(path, "rb");
  if (!f) return false;
  u8 buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
  fclose(f);
  return true;
}
