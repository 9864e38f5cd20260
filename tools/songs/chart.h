// Step charts as the song sources hold them, and the song source itself.
//
// A chart is a list of rows, each at a tick of the song (48 to a beat) with
// a bit per panel: panels 0-3 are left, down, up, right of the first pad,
// 4-7 the same of the second (double) or the second player's nibble (the
// pair chart). A panel's bit in `heads` starts a freeze arrow there; the
// freeze ends at the next row that has the panel's bit in `tails`.
#pragma once

#include "tools/songs/song.h"

#include <string> // error text
#include <vector> // rows

enum ChartStyle { CS_SINGLE, CS_DOUBLE, CS_PAIR, CS_STYLES };
enum ChartLevel { CL_BEGINNER, CL_BASIC, CL_DIFFICULT, CL_EXPERT, CL_CHALLENGE, CL_LEVELS };

struct ChartRow {
  s64 tick;
  u8 arrows; // panels stepped on (freeze heads included)
  u8 heads;  // panels whose arrow starts a freeze
  u8 tails;  // panels whose freeze ends here (no arrow)
};

struct Chart {
  int style = CS_SINGLE;
  int level = CL_BASIC;
  std::vector<ChartRow> rows; // ascending ticks, at most one row a tick
};

struct SongSource {
  SongHead head;
  std::vector<Chart> charts;
};

const char* chart_style_name(int style);
const char* chart_level_name(int level);
int chart_panels(int style); // 4 or 8

// The song's charts that every source carries, in this order.
struct ChartKey {
  int style, level;
};
extern const ChartKey k_chart_keys[];
extern const int k_chart_key_count;
const Chart* chart_find(const SongSource& s, int style, int level);

// Checks a chart against its song: rows inside [go, finish), ascending,
// every freeze closed on its own panel with no step on that panel between
// head and tail, no step on a panel where a freeze ends. Returns false with
// a message naming the first fault.
bool chart_check(const SongHead& h, const Chart& c, std::string* err);

// Reads a song source; false with "line N: ..." in err.
bool song_source_read(const char* path, SongSource* out, std::string* err);
bool song_source_parse(const std::string& text, SongSource* out, std::string* err);
// Writes the head and charts back in the same text form.
std::string song_source_format(const SongSource& s);
bool song_source_write(const char* path, const SongSource& s);
