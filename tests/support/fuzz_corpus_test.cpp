// Runs every entry of the linked fuzz library over its corpus, checking
// what the reader makes of each input, then over random inputs and the
// corpus mutated (bytes changed, cut, lengthened), so every build exercises
// the readers under its sanitizers. The libFuzzer programs search far wider.
#include "tests/support/fuzz.h"

#include <gtest/gtest.h>

#include <algorithm> // min
#include <random>

namespace {

FuzzBytes mutate(const FuzzBytes& seed, std::mt19937* rng, size_t max_len) {
  FuzzBytes b = seed;
  int edits = 1 + static_cast<int>((*rng)() % 4);
  for (int k = 0; k < edits && !b.empty(); k++) {
    size_t at = (*rng)() % b.size();
    switch ((*rng)() % 3) {
    case 0: b[at] = static_cast<u8>((*rng)()); break;
    case 1: b[at] ^= static_cast<u8>(1u << ((*rng)() % 8)); break;
    default: b[at] = static_cast<u8>(b[at] + 1); break;
    }
  }
  if ((*rng)() % 4 == 0 && !b.empty()) b.resize((*rng)() % b.size());
  if ((*rng)() % 8 == 0 && b.size() < max_len) b.push_back(static_cast<u8>((*rng)()));
  return b;
}

TEST(Fuzz, EntriesRunCleanOnTheirCorpusAndRandomInputs) {
  std::mt19937 rng(12345);
  for (const FuzzEntry& e : fuzz_entries()) {
    SCOPED_TRACE(e.name);
    std::vector<FuzzCase> corpus = e.corpus();
    ASSERT_FALSE(corpus.empty());
    for (const FuzzCase& c : corpus) {
      SCOPED_TRACE(c.name);
      ASSERT_LE(c.bytes.size(), e.max_len);
      bool read = e.run(c.bytes.data(), c.bytes.size());
      if (c.expect != FUZZ_ANY) {
        EXPECT_EQ(read, c.expect == FUZZ_READ);
      }
    }
    for (int i = 0; i < e.rounds; i++) {
      FuzzBytes b;
      if (i % 4 == 0) {
        b.resize(rng() % (std::min<size_t>(e.max_len, 1024) + 1));
        for (u8& x : b) x = static_cast<u8>(rng());
      } else {
        b = mutate(corpus[rng() % corpus.size()].bytes, &rng, e.max_len);
      }
      e.run(b.data(), b.size());
    }
  }
}

} // namespace
