// Fuzz entries: each feeds arbitrary bytes through one reader of outside
// input with the capacities the game gives it. An entry must never read or
// write outside its buffers (the sanitizers watch) and stops the process
// when a result breaks the reader's promises. A fuzz library defines
// fuzz_entries(); the corpus test (fuzz_corpus_test.cpp) and the libFuzzer
// programs (fuzz_main.cpp) run them. cmake/fuzz.cmake builds both.
#pragma once

#include "platform/types.h"

#include <cstddef> // size_t
#include <cstdio>  // fprintf
#include <cstdlib> // abort
#include <vector>

typedef std::vector<u8> FuzzBytes;

// What the reader must make of a corpus input.
enum FuzzExpect {
  FUZZ_ANY,     // either way
  FUZZ_READ,    // a sound input: the reader takes it
  FUZZ_REFUSED, // a damaged input: the reader refuses it
};

struct FuzzCase {
  const char* name;
  FuzzBytes bytes;
  FuzzExpect expect;
};

struct FuzzEntry {
  const char* name;
  // True when the reader took the input as sound.
  bool (*run)(const u8* data, size_t size);
  // Valid seeds made by our own writers, and the inputs that once broke
  // the reader.
  std::vector<FuzzCase> (*corpus)();
  size_t max_len; // the longest input the fuzzer makes
  int rounds;     // random and mutated inputs of the corpus test
};

// The entries of the fuzz library linked in.
std::vector<FuzzEntry> fuzz_entries();

[[noreturn]] inline void fuzz_broken(const char* entry, const char* what) {
  std::fprintf(stderr, "fuzz %s: %s\n", entry, what);
  std::abort();
}

// Little-endian words for building seeds.
inline void fuzz_put32(FuzzBytes* b, size_t at, u32 v) {
  if (b->size() < at + 4) b->resize(at + 4);
  for (int i = 0; i < 4; i++) (*b)[at + i] = static_cast<u8>(v >> (8 * i));
}
