// Runs the WAV reader's fuzz entry over a small corpus, then over
// thousands of random and mutated inputs, so every build exercises it under
// its sanitizers. The libFuzzer target (FUZZ=ON) searches far wider.
#include "tests/platform/hostio/wav_fuzz.h"

#include "platform/hostio/host_wav.h" // seeds
#include "platform/le.h"              // le_put32

#include <gtest/gtest.h>

#include <random>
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
  std::vector<Bytes> seeds = corpus();
  for (const Bytes& c : seeds) fuzz_wav(c.data(), c.size());
  std::mt19937 rng(4242);
  for (int i = 0; i < 6000; i++) {
    Bytes b;
    if (i % 3 == 0) {
      b.resize(rng() % 200);
      for (auto& x : b) x = static_cast<u8>(rng());
    } else {
      // A seed with a few bytes changed (most often in the header), cut or lengthened.
      b = seeds[rng() % 4];
      int edits = 1 + static_cast<int>(rng() % 4);
      for (int k = 0; k < edits; k++) b[rng() % (rng() % 2 ? 48 : b.size())] = static_cast<u8>(rng());
      if (rng() % 4 == 0) b.resize(rng() % b.size());
      if (rng() % 8 == 0) b.push_back(static_cast<u8>(rng()));
    }
    fuzz_wav(b.data(), b.size());
  }
}

} // namespace
