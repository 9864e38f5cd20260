// The compiled chart: one item of the resident chart pack after LZ
// decoding, a chain of chunks. The game reads it (the song clock's tempo
// map, the step-chart set-up) and the content tools write it
// (tools/songs/chart_bin.cpp); both use this one definition.
//
// A chunk (little-endian):
//   0   4  size: bytes from this chunk's start to the next; a size word of
//          0 ends the chain
//   4   2  type: 1 tempo map, 2 events, 3 step chart, 5 background events
//   6   2  param, by type
//   8   4  count: entries
//  12      u32 beat[count], in beat units (1,024 a beat), ascending
//  12 + 4 x count  the entries:
//   type 1  u32 time of each beat, in 1/param seconds (param 150: the
//           game's music counts); the first type-1 chunk is the one used
//   type 2  {u8 group, u8 code} each; group 2 codes 1 begin, 2 go,
//           3 finish, 4 END, 5 edit origin; the first type-2 chunk is used
//   type 3  param = difficulty << 8 | class << 4 | panels; a byte each,
//           bit n = an arrow on panel n, 0 = a freeze marker; a zero byte
//           when the count is odd; then a u16 freeze word per marker in
//           entry order (high byte 1, low byte the panels whose last arrow
//           before the marker is the freeze head); the chunk whose param
//           matches is used
//   type 5  background events, read by the play screen
// The writer pads every chunk to four bytes.
#pragma once

#include "platform/types.h"

#include <vector> // the writer's output

constexpr u32 CHART_OFS_SIZE = 0;
constexpr u32 CHART_OFS_TYPE = 4;
constexpr u32 CHART_OFS_PARAM = 6;
constexpr u32 CHART_OFS_COUNT = 8;
constexpr u32 CHART_OFS_BEATS = 12;
constexpr u32 CHART_CHUNK_HEAD = 12;

enum ChartChunkType : u32 {
  CHART_CHUNK_TEMPO = 1,
  CHART_CHUNK_EVENTS = 2,
  CHART_CHUNK_STEPS = 3,
  CHART_CHUNK_BK = 5,
};

// Event entries: the group of the marks and its codes.
enum {
  CHART_EV_GROUP = 2,
  CHART_EV_BEGIN = 1,
  CHART_EV_GO = 2,
  CHART_EV_FINISH = 3,
  CHART_EV_END = 4,
  CHART_EV_ORIGIN = 5,
};

// The tempo map's time base in the game's own unit (music counts, 1/150 s).
constexpr u16 CHART_TIME_BASE = 150;
// High byte of a freeze word.
constexpr u16 CHART_FREEZE_WORD = 0x100;

// A step chunk's param.
inline u16 chart_steps_param(u32 difficulty, u32 cls, u32 panels) {
  return static_cast<u16>(difficulty << 8 | cls << 4 | panels);
}

// One chunk as read: its header, and where its beats and entries lie.
struct ChartChunk {
  u32 size, type, param, count;
  const u8* beats;   // count u32 beats
  const u8* entries; // entry_bytes bytes, up to the chunk's end
  u32 entry_bytes;
};

enum ChartRead {
  CHART_READ_CHUNK, // a chunk, checked
  CHART_READ_END,   // the end word
  CHART_ERR_NO_END, // the chain runs past its bytes without the end word
  CHART_ERR_SIZE,   // a size below the header or past the chain's bytes
  CHART_ERR_COUNT,  // more beats than the chunk holds
};

// Reads the chunk at byte `at` of a chain of `len` bytes, checking its size
// and its count of beats against the chain. The next chunk is at
// at + out->size.
ChartRead chart_chunk_read(const u8* chain, u32 len, u32 at, ChartChunk* out);
const char* chart_read_name(ChartRead r);
// The first chunk of `type` in the chain; false when the chain ends or is
// damaged before one.
bool chart_chunk_find(const u8* chain, u32 len, u32 type, ChartChunk* out);
// Beat i of a chunk.
u32 chart_beat(const ChartChunk& c, u32 i);

// The writer: appends a chunk (header, beats, entry bytes, padding to four
// bytes), and the end word.
void chart_chunk_append(std::vector<u8>* out, u16 type, u16 param, const std::vector<u32>& beats,
                        const std::vector<u8>& entries);
void chart_end_append(std::vector<u8>* out);
