// The fuzz entry.
#include "tests/platform/hostio/wav_fuzz.h"

#include "platform/hostio/host_wav.h" // host_wav_parse, host_wav_bytes

#include <cstdio>  // fprintf
#include <cstdlib> // abort
#include <memory>  // the input, sized exactly

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

} // namespace

void fuzz_wav(const uint8_t* data, size_t size) {
  // A block of the input's own size, so a read past it is caught.
  std::unique_ptr<u8[]> in(new u8[size ? size : 1]);
  for (size_t i = 0; i < size; i++) in[i] = data[i];
  HostWav w;
  std::string error;
  if (!host_wav_parse(in.get(), size, &w, &error)) {
    if (error.empty()) broken("a refusal without a reason");
    return;
  }
  if (w.channels < 1 || w.channels > 2) broken("a channel count outside 1 and 2");
  if (w.rate == 0 || w.rate > HOST_WAV_MAX_RATE) broken("a rate outside the format");
  if (w.samples.size() % w.channels) broken("a part frame");
  if (2 * w.samples.size() > size) broken("more samples than the file holds");
  // What it read, written and read again, is the same sound.
  std::vector<u8> again = host_wav_bytes(w);
  HostWav w2;
  if (!host_wav_parse(again.data(), again.size(), &w2, &error)) broken("its own file does not read back");
  if (w2.channels != w.channels || w2.rate != w.rate || w2.samples != w.samples) broken("the sound changed");
}
