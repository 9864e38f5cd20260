// Inside the IPU stand-in: the bit reader and the intra macroblock decoder
// that the registers and the host decode share.
#pragma once

#include "platform/types.h"

#include <vector>

// Bits of a byte run, first bit the top bit of the first byte. Bits past
// the end peek as 0; consuming past the end marks the reader empty.
struct IpuBits {
  const u8* data;
  u64 bytes;
  u64 pos; // next bit
  bool empty;
};

u32 ipu_bits_peek32(const IpuBits& b);
inline void ipu_bits_skip(IpuBits& b, u32 n) {
  b.pos += n;
  if (b.pos > b.bytes * 8) b.empty = true;
}
// The next n bits (0-32).
inline u32 ipu_bits_get(IpuBits& b, int n) {
  u32 v = n ? ipu_bits_peek32(b) >> (32 - n) : 0;
  b.pos += static_cast<u64>(n);
  if (b.pos > b.bytes * 8) b.empty = true;
  return v;
}

enum IpuIdecEnd {
  IPU_IDEC_START_CODE, // 23 zero bits where the next macroblock would start
  IPU_IDEC_BAD_CODE,   // no code matches, or a field is out of range
  IPU_IDEC_NO_DATA,    // the input ended inside a macroblock
  IPU_IDEC_FULL,       // max_mbs macroblocks were decoded
};

// Decodes macroblocks at b.pos with IPU_CTRL `ctrl` and IDEC fields `cmd`,
// appending each to `out` (1,024 bytes RGB32, or 512 RGB16), at most
// max_mbs of them. On a start code b.pos stays at its first bit.
IpuIdecEnd ipu_idec_run(IpuBits& b, u32 ctrl, u32 cmd, std::vector<u8>* out, u32 max_mbs);
