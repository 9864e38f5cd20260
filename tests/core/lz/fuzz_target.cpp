// One libFuzzer target: FUZZ_ENTRY names the entry of lz_fuzz.h it runs.
#include "tests/core/lz/lz_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FUZZ_ENTRY(data, size);
  return 0;
}
