// The two LZ stream formats: the decoders, bounded by the source's length and
// the destination's capacity. The game (core/lzq.h, core/filepack.h) and the
// content tools (tools/lz) both decode through these.
//
// LZ-A: flag bits least-significant first from flag bytes read as they are
// needed (the first byte is a flag byte; a flag byte may fall between a
// token's bits and its data). 0 literal; 1 1 a b short copy, length
// 2a + b + 2, distance byte (0 = 256); 1 0 long copy or end: big-endian word
// W, 0 ends, distance W >> 4, length (W & 15) + 2, or the next byte + 1 when
// W & 15 is 0.
//
// LZ-B: groups of a control byte and up to eight items, bit 0 a literal,
// bit 1 a token t: 0x00-0x7F long copy (length (t >> 2) + 3, distance
// (t & 3) << 8 | next byte), 0x80-0xBF short copy (length ((t >> 4) & 3) + 2,
// distance (t & 15) + 1), 0xC0-0xFE raw run of (t & 0x3F) + 8 bytes, 0xFF end.
//
// Copies take one byte at a time from `distance` behind the output, so they
// may overlap their own output. A stream that would read past its source,
// write past the destination, copy from before the destination's start or
// use distance 0 is refused; nothing is written past the destination.
#pragma once

#include "platform/types.h"

enum LzStatus {
  LZ_OK = 0,
  LZ_ERR_SOURCE = 1,   // the stream runs past its source before its end code
  LZ_ERR_SPACE = 2,    // the output would not fit the destination
  LZ_ERR_DISTANCE = 3, // a copy of distance 0 or from before the output's start
};

struct LzDecoded {
  LzStatus status;
  u32 read;    // source bytes used (up to the failure)
  u32 written; // destination bytes written (up to the failure)
};

// LZ-A limits.
constexpr u32 LZA_SHORT_MIN = 2, LZA_SHORT_MAX = 5, LZA_SHORT_DIST_MAX = 256;
constexpr u32 LZA_LONG_MIN = 3, LZA_LONG_MAX = 17, LZA_LONG_DIST_MAX = 4095;
constexpr u32 LZA_EXT_MAX = 256;

// LZ-B limits.
constexpr u32 LZB_LONG_MIN = 3, LZB_LONG_MAX = 34, LZB_LONG_DIST_MAX = 1023;
constexpr u32 LZB_SHORT_MIN = 2, LZB_SHORT_MAX = 5, LZB_SHORT_DIST_MAX = 16;
constexpr u32 LZB_RUN_MIN = 8, LZB_RUN_MAX = 70;
constexpr u8 LZB_END = 0xFF;

LzDecoded lza_decode(const u8* src, u32 src_len, u8* dst, u32 dst_cap);

// `group_hook`, when given, is called after every complete group of eight
// items (the game's keep-alive call).
LzDecoded lzb_decode(const u8* src, u32 src_len, u8* dst, u32 dst_cap, void (*group_hook)());

// A short name of a status for messages.
const char* lz_status_name(LzStatus status);
