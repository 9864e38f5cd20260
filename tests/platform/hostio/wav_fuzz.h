// The fuzz entry of the WAV reader. It takes any bytes, must never read
// outside them (the sanitizers watch), and stops the process when a result
// breaks the reader's promises. It runs as a libFuzzer target (FUZZ=ON,
// clang) and, in every build, over a small corpus and random inputs
// (wav_fuzz_test.cpp).
#pragma once

#include <cstddef> // size_t
#include <cstdint> // uint8_t

void fuzz_wav(const uint8_t* data, size_t size);
