// The libFuzzer target of the WAV reader.
#include "tests/platform/hostio/wav_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_wav(data, size);
  return 0;
}
