// Runs the WAV reader's fuzz entry over a small corpus, then over
// thousands of random and mutated inputs.
#include "tests/platform/hostio/wav_fuzz.h"

#include "platform/hostio/host_wav.h"  // seeds
#include "platform/le.h"               // le_put32
#include "tests/support/fuzz_inputs.h" // fuzz_run_inputs

#include <gtest/gtest.h>

#include <vector>

namespace {

typedef std::vector<u8> Bytes;

std::vector<Bytes> corpus() {
  HostWav stereo{44100, 2, {1, -1, 300, -300, 32767, -32768}};
  HostWav mono{22050, 1, {5, 6, 7}};
  Bytes streamed = host_wav_bytes(mono);
  le_put32(streamed.data() + 40, 0x7FFFF000);
  Bytes listed = host_wav_bytes(stereo);
  const u8 list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  listed.insert(listed.begin() + 36, list, list + sizeof list);
  return {host_wav_bytes(stereo), host_wav_bytes(mono), streamed, listed, Bytes{'R', 'I', 'F', 'F'}, Bytes{}};
}

TEST(WavFuzz, EntryRunsCleanOnCorpusAndRandomInputs) {
  std::mt19937 rng(4242);
  fuzz_run_inputs(fuzz_wav, corpus(), &rng, 6000);
}

} // namespace
