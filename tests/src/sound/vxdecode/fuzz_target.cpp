// The block decoder's libFuzzer target.
#include "tests/src/sound/vxdecode/vxdecode_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_vag(data, size);
  return 0;
}
