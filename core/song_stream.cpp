// Song loads and the ring's refill machine.
//
// A streamed song plays from a 2 MB ring of two 1 MB halves. The load
// clears the song's areas, reads the header and the first 2 MB from the
// start block on; while the song plays, each half is read again with the
// next megabyte once the feed has sent all of it. Behind the end of the
// audio the halves are cleared, so the driver plays silence. In course play
// the next song's header and first megabyte are read into the ring behind
// the current song, in whichever half comes free first (stream kind 1: the
// first half, 2: the second), and SdStreamRestart carries on from there.
//
// A memory song is read whole to its own area.
//
// Needs: the song reads (song_read.cpp), the disc reader, the chart pack's
// resident area and its decoder, the game record (the current song, the
// course mode, the next course song, player 1's chart).
#include "core/song_int.h"

#include "core/chart/chart.h"        // chart_chunk_find: the tempo map
#include "core/file.h"               // file_read, file_read_wait, file_read_set_mode
#include "core/filepack.h"           // ofs_pack_decode
#include "data/minfo.h"              // music_info
#include "platform/ee/ee.h"          // ee_ptr
#include "platform/le.h"             // le_get32
#include "src/AM/q840/play/game_w.h" // g_game_w

#include <algorithm> // min
#include <cmath>     // ceil
#include <cstdio>    // printf
#include <cstring>   // memset

namespace {

// The resident chart pack (RES_CHART_PACK_ADDR) is an offset pack of LZ-B
// charts by song index.
constexpr s32 BEAT_UNITS = 1024;
// The load's clear of the header and ring, and a refill's clear of a half,
// each in 121 frame steps.
constexpr u32 LOAD_CLEAR_BYTES = SD_SONG_AREA_END - SD_SONG_HEAD_ADDR;
constexpr u32 LOAD_CLEAR_PIECE = 17629;
constexpr u32 HALF_CLEAR_PIECE = 8738;
constexpr u32 LOAD_READ_OFFSET = SD_RING_BYTES + SD_SONG_HEADER_SIZE;   // file offset after the first load
constexpr u32 CHAIN_READ_OFFSET = SD_RING_HALF + SD_SONG_HEADER_SIZE;   // after a chained first megabyte

enum {
  START_HEADER = 121, // after the 121 clear steps
  START_HEADER_WAIT,
  START_AUDIO,
  START_AUDIO_WAIT,
};

SdSongWork& w() { return *sd_song_work(); }

u32 half_addr(int half) { return SD_RING_ADDR + (half ? SD_RING_HALF : 0); }

// The next course song's index, or -1.
int next_song() { return g_game_w.oni_next_mip ? g_game_w.oni_next_mip->dance_num - 1 : -1; }

// A half has been filled and nothing of the song is left to read: a course
// goes on with its next song in the other half, else the ring is cleared
// behind the end. `filled` is the half just filled (0 or 1); (a) of a
// filled second half, (b) of a filled first half.
void end_of_song(int filled) {
  if (g_game_w.oni_nonstop_mode != 0 && g_game_w.oni_next_mip) {
    w().stream_state = 14;
    w().stream_kind = filled == 0 ? 2 : 1;
  } else {
    w().stream_state = filled == 0 ? 17 : 16;
  }
  w().fill_step = 0;
}

// True when the feed has sent all of half `half`.
bool half_sent(int half) {
  u32 p = sd_feed_pos(&w());
  return half == 0 ? p >= SD_FIRST_HALF_SENT : p < SD_SECOND_HALF_SENT;
}

// A read of the ring's audio that the reader refuses for good (the song's
// file is gone or the read would not fit): the half would keep the audio
// it played before, so it is cleared, and the song `index` ends where the
// audio read so far ends. The refill machine is idle then.
void read_lost(int half, int index) {
  SdSongWork& s = w();
  std::printf("song %d: its audio from file byte %u cannot be read; the song ends there\n", index, s.file_pos);
  std::memset(ee_ptr(half_addr(half), SD_RING_HALF), 0, SD_RING_HALF);
  sd_song_end_at(s.file_pos - SD_SONG_HEADER_SIZE);
  s.stream_state = 9;
}

// Refill states of one half: 1..4 the first, 5..8 the second.
void refill_step(int half) {
  SdSongWork& s = w();
  int base = half == 0 ? 1 : 5;
  switch (s.stream_state - base) {
    case 0:
      if (!half_sent(half)) break;
      s.fill_step = 0;
      if (half == 1) {
        s.stream_state = base + 1;
      } else if (s.file_pos < s.file_end) {
        s.chunk = std::min(s.file_end - s.file_pos, SD_FULL_CHUNK);
        s.stream_state = base + 1;
      } else {
        end_of_song(1);
      }
      break;
    case 1:
      if (s.chunk == SD_FULL_CHUNK || sd_clear_step(half_addr(half), SD_RING_HALF, HALF_CLEAR_PIECE, &s.fill_step))
        s.stream_state = base + 2;
      break;
    case 2: {
      // The current song is the game's chosen one.
      int index = g_game_w.music - 1;
      int r = SdSongReadPart(half_addr(half), index, static_cast<s32>(s.chunk), static_cast<s32>(s.file_pos));
      if (r < 0) read_lost(half, index);
      if (r == 1) s.stream_state = base + 3;
      break;
    }
    case 3:
      if (SdSongReadDone() != 1) break;
      s.file_pos += s.chunk;
      if (s.file_pos < s.file_end) {
        s.chunk = std::min(s.file_end - s.file_pos, SD_FULL_CHUNK);
        s.stream_state = half == 0 ? 5 : 1;
      } else {
        end_of_song(half);
      }
      break;
  }
}

void chain_step() {
  SdSongWork& s = w();
  int half = s.stream_kind == 1 ? 0 : 1;
  switch (s.stream_state) {
    case 14: {
      int r = SdSongReadHeader(SD_SONG_HEAD_ADDR, next_song());
      // No next song on the disc: an empty header, which no start takes.
      if (r < 0) std::memset(ee_ptr(SD_SONG_HEAD_ADDR, SD_SONG_HEADER_SIZE), 0, SD_SONG_HEADER_SIZE);
      if (r != 0) s.stream_state = 15;
      break;
    }
    case 15:
      if (SdSongReadDone() == 1) s.stream_state = 10;
      break;
    case 10:
      if (half_sent(half)) s.stream_state = 11;
      break;
    case 11: s.stream_state = 12; break;
    case 12: {
      int r = SdSongReadPart(half_addr(half), next_song(), static_cast<s32>(SD_RING_HALF),
                             static_cast<s32>(SD_SONG_HEADER_SIZE));
      if (r < 0) {
        // The next song's start cannot be read: neither it nor the half
        // before it is kept, so its start plays nothing.
        std::printf("song %d: its first megabyte cannot be read; it will not start\n", next_song());
        std::memset(ee_ptr(half_addr(half), SD_RING_HALF), 0, SD_RING_HALF);
        std::memset(ee_ptr(SD_SONG_HEAD_ADDR, SD_SONG_HEADER_SIZE), 0, SD_SONG_HEADER_SIZE);
        s.stream_state = 9;
      }
      if (r == 1) s.stream_state = 13;
      break;
    }
    case 13:
      if (SdSongReadDone() == 1) s.stream_state = 9;
      break;
  }
}

// 16 and 17: once the feed has left the half, it is cleared; then idle.
void clear_behind_end(int half) {
  SdSongWork& s = w();
  if (s.fill_step == 0 && !half_sent(half)) return;
  if (sd_clear_step(half_addr(half), SD_RING_HALF, HALF_CLEAR_PIECE, &s.fill_step)) s.stream_state = 9;
}

// The start time of `beat` from song `index`'s chart, decoded to the header
// area (the load clears it afterwards); 0 when the chart cannot tell.
s32 chart_start_time(int index, s32 beat) {
  u32 cap = SD_SONG_AREA_END - SD_SONG_HEAD_ADDR;
  s32 n = ofs_pack_decode(ee_ptr(RES_CHART_PACK_ADDR, RES_CHART_PACK_BYTES), RES_CHART_PACK_BYTES, static_cast<u32>(index),
                          ee_ptr(SD_SONG_HEAD_ADDR, cap), cap);
  s32 t = 0;
  if (n < 0 || !SdChartBeatTime(ee_ptr(SD_SONG_HEAD_ADDR, cap), static_cast<u32>(n), beat, &t)) {
    std::printf("song %d: no tempo map for beat %d; the song starts from its beginning\n", index, beat);
    return 0;
  }
  return t < 0 ? 0 : t;
}

// The music count at `beat` in a chart of `n` records, between the records
// around it (or past the last two).
s32 seq_count_at(const sequence* q, int n, s32 beat) {
  int a = -1, b = -1;
  for (int i = 0; i < n; i++) {
    if (q[i].beat_count <= beat) {
      a = i;
    } else {
      b = i;
      break;
    }
  }
  if (b < 0) {
    b = a;
    a = b - 1;
    while (a >= 0 && q[a].beat_count == q[b].beat_count) a--;
  }
  if (a < 0) return q[b < 0 ? 0 : b].music_count;
  s64 db = static_cast<s64>(q[b].beat_count) - q[a].beat_count;
  if (db == 0) return q[a].music_count;
  return static_cast<s32>(q[a].music_count + (static_cast<s64>(beat) - q[a].beat_count) *
                                                 (q[b].music_count - q[a].music_count) / db);
}

// A load that cannot go on: no song is current any more.
SdLoad load_failed() {
  w().song = 0;
  w().load_step = 0;
  return SdLoad::Failed;
}

SdLoad mem_song_load(int index) {
  SdSongWork& s = w();
  if (s.load_step == 0) {
    const DiscFileEntry* e = sd_song_entry(index, false);
    if (!e) return load_failed();
    if (static_cast<u64>(disc_entry_length(*e)) * DISC_SECTOR_SIZE > SD_SONG_AREA_END - SD_MEM_SONG_ADDR) {
      std::printf("memory song %d does not fit its area\n", index);
      return load_failed();
    }
    if (file_read(e, SD_MEM_SONG_ADDR) != 1) return SdLoad::Busy;
    s.mem_file_bytes = disc_entry_length(*e) * DISC_SECTOR_SIZE;
    s.song = SD_MEM_SONG_ADDR;
    s.fade.mute = 0;
    s.load_step = 1;
  }
  if (file_read_wait() != 1) return SdLoad::Busy;
  s.load_step = 0;
  u32 size = 0;
  s32 rate = 0;
  if (!sd_song_header_check(SD_MEM_SONG_ADDR, s.mem_file_bytes, &size, &rate)) return load_failed();
  return SdLoad::Ready;
}

} // namespace

void SdStreamInit(int enable) {
  SdSongWork& s = w();
  file_read_set_mode(1);
  s.start_step = 0;
  s.stream_state = 1;
  s.stream_kind = 0;
  s.chunk = SD_FULL_CHUNK;
  s.load_step = 0;
  if (enable == 0) s.start_block_offset = 0;
  s.stream_enable = enable;
}

SdLoad SdSongLoad(int index, int streamed, int beat) {
  SdSongWork& s = w();
  if (!streamed) return mem_song_load(index);
  if (s.load_step == 0) {
    if (!sd_song_entry(index, true)) return load_failed();
    s.load_t = beat > 0 ? chart_start_time(index, beat) : 0;
    s.start_block_offset = static_cast<u32>(sd_block_of(s.load_t)) * SD_SONG_BLOCK;
    s.file_pos = s.start_block_offset + LOAD_READ_OFFSET;
    s.start_step = 0;
    s.load_step = 1;
  }
  SdLoad r = SdStreamStartLoad(SD_SONG_HEAD_ADDR, index, s.load_t);
  if (r == SdLoad::Busy) return r;
  if (r == SdLoad::Failed) return load_failed();
  s.load_step = 0;
  s.song = SD_SONG_HEAD_ADDR;
  s.fade.mute = 0;
  s.clock.play_frames = 0;
  s.clock.started = 0;
  return SdLoad::Ready;
}

SdLoad SdStreamStartLoad(u32 dst, int index, s32 t) {
  SdSongWork& s = w();
  u32 start = static_cast<u32>(sd_block_of(t < 0 ? 0 : t)) * SD_SONG_BLOCK;
  if (s.start_step < START_HEADER) {
    sd_clear_step(SD_SONG_HEAD_ADDR, LOAD_CLEAR_BYTES, LOAD_CLEAR_PIECE, &s.start_step);
    return SdLoad::Busy;
  }
  switch (s.start_step) {
    case START_HEADER: {
      int r = SdSongReadHeader(dst, index);
      if (r < 0) break;
      if (r == 1) s.start_step = START_HEADER_WAIT;
      return SdLoad::Busy;
    }
    case START_HEADER_WAIT: {
      if (SdSongReadDone() != 1) return SdLoad::Busy;
      u32 size = 0;
      s32 rate = 0;
      if (!sd_song_header_check(dst, s.head_file_bytes, &size, &rate)) break;
      if (start >= size) {
        std::printf("song %d: its start (byte %u) lies past its audio (%u bytes)\n", index, start, size);
        break;
      }
      s.start_step = START_AUDIO;
      return SdLoad::Busy;
    }
    case START_AUDIO: {
      int r = SdSongReadPart(SD_RING_ADDR, index, static_cast<s32>(SD_RING_BYTES),
                             static_cast<s32>(start + SD_SONG_HEADER_SIZE));
      if (r < 0) break;
      if (r == 1) s.start_step = START_AUDIO_WAIT;
      return SdLoad::Busy;
    }
    case START_AUDIO_WAIT:
      if (SdSongReadDone() != 1) return SdLoad::Busy;
      s.start_step = 0;
      return SdLoad::Ready;
  }
  s.start_step = 0;
  return SdLoad::Failed;
}

void SdStreamStep() {
  SdSongWork& s = w();
  if (!s.stream_enable) return;
  if (s.stream_state >= 1 && s.stream_state <= 4) {
    refill_step(0);
  } else if (s.stream_state >= 5 && s.stream_state <= 8) {
    refill_step(1);
  } else if (s.stream_state >= 10 && s.stream_state <= 15) {
    chain_step();
  } else if (s.stream_state == 16) {
    clear_behind_end(0);
  } else if (s.stream_state == 17) {
    clear_behind_end(1);
  }
}

void SdStreamRestart() {
  SdSongWork& s = w();
  if (s.stream_kind == 1) s.stream_state = 5;
  if (s.stream_kind == 2) s.stream_state = 1;
  s.load_step = 0;
  s.start_block_offset = 0;
  s.chunk = SD_FULL_CHUNK;
  s.file_pos = CHAIN_READ_OFFSET;
  s.stream_enable = 1;
}

// Every block of the song has gone to the driver: the bytes fed since the
// start reach the song's bytes from its start block on.
int SdStreamIsEnd() {
  const SdSongWork& s = w();
  return s.stream_state == 9 && s.blocks_fed * SD_SONG_BLOCK >= s.remain;
}

void SdSongSetEndFromChart() {
  SdSongWork& s = w();
  const sequence* q = g_game_w.player[0].sequence_buff;
  s.chart_end = 0;
  int finish = -1, n = 0;
  for (; n < SEQUENCE_MAX; n++) {
    if (q[n].kind == SEQ_KIND_FINISH && finish < 0) finish = n;
    if (q[n].kind == SEQ_KIND_END) {
      n++;
      break;
    }
  }
  if (finish < 0) return;
  s32 mc = seq_count_at(q, n, q[finish].beat_count + BEAT_UNITS);
  if (mc <= 0) return;
  double blocks = std::ceil(1000.0 * mc / 150.0 / SD_BLOCK_MS);
  s.chart_end = static_cast<u32>(blocks) * SD_SONG_BLOCK;
}

bool SdChartBeatTime(const u8* chart, u32 len, s32 beat, s32* t) {
  ChartChunk c;
  if (!chart_chunk_find(chart, len, CHART_CHUNK_TEMPO, &c)) return false;
  u32 count = c.count;
  if (c.param == 0 || count < 2 || c.entry_bytes < 4 * count) return false;
  const u8* times = c.entries;
  u32 i = 0;
  while (i + 2 < count && static_cast<s32>(chart_beat(c, i + 1)) <= beat) i++;
  double b0 = static_cast<s32>(chart_beat(c, i)), b1 = static_cast<s32>(chart_beat(c, i + 1));
  double t0 = le_get32(times + 4 * i), t1 = le_get32(times + 4 * (i + 1));
  if (b1 == b0) return false;
  double counts = (t0 + (beat - b0) * (t1 - t0) / (b1 - b0)) * 150.0 / c.param;
  *t = counts <= 0.0 ? 0 : counts >= 2147483647.0 ? 2147483647 : static_cast<s32>(counts);
  return true;
}
