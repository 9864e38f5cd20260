// The LZ-A and LZ-B encoders of the content tools. Both find matches with
// hash chains. LZ-A chooses between a match here and one a byte later (lazy
// parsing), weighing each token by its size in bits; LZ-B finds the parse
// of fewest bits over the whole input (literals, raw runs, short and long
// copies). They never emit a copy of distance 0, and every stream they
// make decodes (core/lz/lz.h) to the exact input.
#pragma once

#include "platform/types.h"

#include <cstddef> // size_t
#include <vector>  // the encoded stream

struct LzEncodeOptions {
  int chain_depth = 64; // candidates tried per position (LZ-B: eight times as many)
  bool lazy = true;     // LZ-A looks one byte ahead before taking a match (LZ-B parses optimally)
};

std::vector<u8> lza_encode(const u8* data, size_t size, const LzEncodeOptions& options = {});
std::vector<u8> lzb_encode(const u8* data, size_t size, const LzEncodeOptions& options = {});

inline std::vector<u8> lza_encode(const std::vector<u8>& data, const LzEncodeOptions& options = {}) {
  return lza_encode(data.data(), data.size(), options);
}
inline std::vector<u8> lzb_encode(const std::vector<u8>& data, const LzEncodeOptions& options = {}) {
  return lzb_encode(data.data(), data.size(), options);
}

// Whole-stream decoding for the tools: grows the output until the stream
// fits. False (and `error` set to a message) for a corrupt stream.
bool lza_decode_all(const u8* src, size_t size, std::vector<u8>* out, const char** error);
bool lzb_decode_all(const u8* src, size_t size, std::vector<u8>* out, const char** error);
