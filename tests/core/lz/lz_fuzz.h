// Fuzz entries for the LZ decoders and the pack readers. Each takes any
// bytes, must never read or write outside its buffers (the sanitizers
// watch), and stops the process when a result breaks the format's promises.
// They run as libFuzzer targets (FUZZ=ON, clang) and, in every build, over a
// built-in corpus and random inputs (lz_fuzz_test.cpp).
#pragma once

#include <cstddef> // size_t
#include <cstdint> // uint8_t

// The first byte sizes the destination (x 64 bytes); the rest is a stream.
void fuzz_lza(const uint8_t* data, size_t size);
void fuzz_lzb(const uint8_t* data, size_t size);
// The bytes are a pack; every item is decoded into a destination of the size
// the pack's first byte gives (x 256 bytes).
void fuzz_ot_pack(const uint8_t* data, size_t size);
void fuzz_ofs_pack(const uint8_t* data, size_t size);
void fuzz_file_pack(const uint8_t* data, size_t size);
// The bytes are data: both encoders' streams must decode to them exactly.
void fuzz_round_trip(const uint8_t* data, size_t size);
