// Little-endian byte access: every stored layout (the disc's files, the
// sound bank, pictures, charts, module images, WAV files) is little-endian,
// and these are the one set of readers and writers the game, the platform
// and the tools use for it. They work byte by byte, so they need no
// alignment and give the same bytes on any host.
#pragma once

#include "platform/types.h"

#include <vector> // le_append

inline u16 le_get16(const u8* p) { return static_cast<u16>(p[0] | p[1] << 8); }
inline u32 le_get32(const u8* p) {
  return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
         static_cast<u32>(p[3]) << 24;
}
inline u64 le_get64(const u8* p) { return le_get32(p) | static_cast<u64>(le_get32(p + 4)) << 32; }

inline void le_put16(u8* p, u16 v) {
  p[0] = static_cast<u8>(v);
  p[1] = static_cast<u8>(v >> 8);
}
inline void le_put32(u8* p, u32 v) {
  le_put16(p, static_cast<u16>(v));
  le_put16(p + 2, static_cast<u16>(v >> 16));
}
inline void le_put64(u8* p, u64 v) {
  le_put32(p, static_cast<u32>(v));
  le_put32(p + 4, static_cast<u32>(v >> 32));
}

// Appends a value to a growing file image.
inline void le_append16(std::vector<u8>* out, u16 v) {
  out->push_back(static_cast<u8>(v));
  out->push_back(static_cast<u8>(v >> 8));
}
inline void le_append32(std::vector<u8>* out, u32 v) {
  le_append16(out, static_cast<u16>(v));
  le_append16(out, static_cast<u16>(v >> 16));
}
