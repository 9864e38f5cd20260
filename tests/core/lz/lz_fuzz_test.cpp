// Runs every fuzz entry over a small built-in corpus, then over thousands
// of random and mutated inputs, so every build exercises them under its
// sanitizers. The libFuzzer targets (FUZZ=ON) search far wider.
#include "tests/core/lz/lz_fuzz.h"

#include "core/lz/pack.h"              // layouts
#include "tests/support/fuzz_inputs.h" // fuzz_run_inputs
#include "tools/lz/lz_encode.h"        // seeds
#include "tools/lz/pack_write.h"       // seeds

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

typedef std::vector<u8> Bytes;

Bytes sample(size_t n) {
  std::string s;
  while (s.size() < n) s += "step arrow freeze " + std::to_string(s.size() % 97) + " ";
  s.resize(n);
  return Bytes(s.begin(), s.end());
}

Bytes with_cap(u8 cap, const Bytes& stream) {
  Bytes b(stream.size() + 1, cap);
  std::copy(stream.begin(), stream.end(), b.begin() + 1);
  return b;
}

PackItems seed_items() { return PackItems{sample(40), sample(300), Bytes(70, 7), Bytes{}}; }

// A pack whose first byte gives the decoders 256 x its value of room.
Bytes roomy(Bytes pack) {
  if (!pack.empty()) pack[0] = static_cast<u8>(pack[0] | 0x20);
  return pack;
}

struct Entry {
  const char* name;
  void (*run)(const uint8_t*, size_t);
  std::vector<Bytes> corpus;
};

std::vector<Entry> entries() {
  Bytes text = sample(2000);
  return {
      {"lza", fuzz_lza,
       {with_cap(64, lza_encode(text)), with_cap(1, {0x02, 0x41, 0x00, 0x00}), with_cap(0, {0x01, 0x00, 0x00}),
        with_cap(8, {0x0A, 'q', 0x00, 0x10, 0xFF, 0x00, 0x00})}},
      {"lzb", fuzz_lzb,
       {with_cap(64, lzb_encode(text)), with_cap(1, {0x02, 0x41, 0xFF}), with_cap(0, {0x01, 0xFF}),
        with_cap(2, {0x06, 'k', 0x80, 0xFF})}},
      {"offset-table pack", fuzz_ot_pack, {roomy(ot_pack_write(seed_items())), Bytes{1, 0, 0, 0}}},
      {"offset pack", fuzz_ofs_pack, {roomy(ofs_pack_write(seed_items())), Bytes{4, 0, 0, 0}}},
      {"file pack", fuzz_file_pack, {roomy(file_pack_write(seed_items())), Bytes(8, 0)}},
      {"round trip", fuzz_round_trip, {text, Bytes(5000, 0), Bytes{1}, Bytes{}}},
  };
}

TEST(LzFuzz, EntriesRunCleanOnCorpusAndRandomInputs) {
  std::mt19937 rng(12345);
  for (const Entry& e : entries()) {
    SCOPED_TRACE(e.name);
    fuzz_run_inputs(e.run, e.corpus, &rng);
  }
}

} // namespace
