// The fuzz entries' run in every build: an entry over its corpus, then over
// thousands of random inputs and corpus entries with a few bytes changed,
// cut or lengthened, so the sanitizers see each reader's edges without
// libFuzzer. The libFuzzer targets (FUZZ=ON) search far wider.
#pragma once

#include "platform/types.h"

#include <cstdint> // uint8_t
#include <random>  // the inputs
#include <vector>

typedef void (*FuzzEntry)(const uint8_t* data, size_t size);

// `rng` is shared by the caller's entries, so each entry sees inputs of
// its own.
inline void fuzz_run_inputs(FuzzEntry entry, const std::vector<std::vector<u8>>& corpus, std::mt19937* rng,
                            int rounds = 3000) {
  for (const std::vector<u8>& c : corpus) entry(c.data(), c.size());
  std::mt19937& r = *rng;
  for (int i = 0; i < rounds; i++) {
    std::vector<u8> b;
    if (i % 2 == 0) {
      b.resize(r() % 600);
      for (auto& x : b) x = static_cast<u8>(r());
    } else {
      b = corpus[r() % corpus.size()];
      int edits = 1 + static_cast<int>(r() % 4);
      for (int k = 0; k < edits && !b.empty(); k++) b[r() % b.size()] = static_cast<u8>(r());
      if (r() % 4 == 0 && !b.empty()) b.resize(r() % b.size());
      if (r() % 8 == 0) b.push_back(static_cast<u8>(r()));
    }
    entry(b.data(), b.size());
  }
}
