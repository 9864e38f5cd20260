// The compiled chart: the chunk chain of one chart-pack item, as the play
// logic reads it after LZ decoding (little-endian):
//
//   u32 size (bytes to the next chunk; 0 ends the chain), u16 type,
//   u16 param, u32 count, u32 beat[count] (1,024 units a beat, ascending),
//   then the entries:
//   type 1 tempo map: param = time base (150, music counts); u32 time each
//   type 2 events: {u8 group, u8 code}; group 2 codes 1 begin, 2 go,
//          3 finish, 4 END, 5 edit origin
//   type 3 step chart: param = difficulty << 8 | class << 4 | panels; a
//          byte each, bit n = an arrow on panel n, 0 = a freeze marker; a
//          zero byte when the count is odd; then a u16 freeze word per
//          marker (0x100 | the panels whose last arrow is the freeze head)
//
// Chunks are padded to four bytes. The writer builds the chain from a song
// source; the reader checks every size and count against the item's length.
#pragma once

#include "tools/songs/chart.h"

#include <vector> // bytes

enum { CHUNK_TEMPO = 1, CHUNK_EVENTS = 2, CHUNK_STEPS = 3, CHUNK_BK = 5 };
enum { EV_GROUP = 2, EV_BEGIN = 1, EV_GO = 2, EV_FINISH = 3, EV_END = 4, EV_ORIGIN = 5 };
constexpr u16 CHART_TIME_BASE = 150;
constexpr u16 CHART_FREEZE_WORD = 0x100;

// The chart key of a style and level: the step chunk's param.
u16 chart_key_param(int style, int level);

// The chunk chain of a song's chart-pack item.
std::vector<u8> chart_compile(const SongSource& s);

// A parsed item, for the inspectors and the tests.
struct ParsedEvent {
  u32 beat;
  u8 group, code;
};
struct ParsedStep {
  u32 beat;
  u8 arrows;     // 0 for a freeze marker
  u16 freeze;    // the marker's word
};
struct ParsedChart {
  u16 param;
  std::vector<ParsedStep> steps;
};
struct ParsedItem {
  u16 time_base;
  std::vector<u32> tempo_beat, tempo_time;
  std::vector<ParsedEvent> events;
  std::vector<ParsedChart> charts;
};

// False with a message when the data is not a well-formed chain (sizes,
// counts, ascending beats, markers matched by freeze words, tempo map and
// event chunk present).
bool chart_parse(const u8* data, size_t size, ParsedItem* out, std::string* err);
