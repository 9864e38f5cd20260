// The fuzz entry of the block decoder: arbitrary bytes as blocks.
#pragma once

#include <cstddef>
#include <cstdint>

// Byte 0: bit 0 the channel; the rest whole 16-byte blocks, decoded in one
// call into a destination of exactly their samples.
void fuzz_vag(const uint8_t* data, size_t size);
