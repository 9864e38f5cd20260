// What the song audio's files share: the one work record SdSongWork (its
// home is song_feed.cpp), the checks of a song header, and the helpers that
// turn song time into blocks and clear areas a piece a frame.
//
// Files: song_feed.cpp (start, block feed, fades, tempo, clock),
// song_stream.cpp (loads, the ring's refill machine), song_read.cpp (the
// song tables and the reads of song files).
#pragma once

#include "core/sd_song_format.h" // SD_SONG_BLOCK, header words
#include "core/song.h"           // areas, tables
#include "platform/types.h"

// One block lasts 14,336 samples at 44.1 kHz.
constexpr float SD_BLOCK_MS = 325.07938f;
constexpr u32 SD_FULL_CHUNK = SD_RING_HALF; // the largest refill read
// Refill marks of the feed position: past the second block of the second
// half (the first half has been sent), and back before the first half's last
// block (the second half has been sent).
constexpr u32 SD_FIRST_HALF_SENT = 0x1E00001;
constexpr u32 SD_SECOND_HALF_SENT = 0x1DF8000;

struct SdSongClockWork {
  s32 frame_index;
  float base_ms;     // the block-aligned start time
  float start_ms;    // where the running rate began
  s32 beat_clock;    // the song position in 1/150 s
  s32 started;
  s32 play_frames;   // frames in a row with the driver's playing bit
  s32 end_count;     // times the playing bit has dropped
};

struct SdSongTempo {
  float factor;      // tempo factor of the start
  float rate0, rate1;
  s32 ramp_start_frame, ramp_end_frame, ramp_frames;
  float ramp_rate;
  s32 ramp_state;    // 0 idle, 1 requested, 2 running
  s32 clock_mode;    // 1: ramps take effect
};

struct SdSongFade {
  s32 fade_state;    // 0 none, 1 in, 2 out
  s32 fade_frames;
  float level;       // 0..127
  s32 mute;
};

struct SdSongWork {
  u32 song;              // the current song's header (SD_SONG_HEAD_ADDR or a memory song)
  s32 channels = 2;
  u32 drv_buf;           // the driver's stream buffer in IOP memory
  u32 next_addr;         // the next block goes from here (+ blocks_sent blocks)
  u32 blocks_sent;       // blocks since next_addr (or since the ring wrapped)
  u32 remain;            // audio bytes from the start block to the song's end
  s32 first_dma;         // the first block is in flight
  s32 streaming;         // the feed is active
  s32 ready;             // a block request of the driver may be answered
  s32 block_state;       // 0 none pending, 1 a block in flight, 2 the last block in flight
  s32 dma_id = -1;       // the block in flight, -1 none
  u32 start_block_offset; // audio offset (whole blocks) at which the ring's load began
  u32 file_end;          // file offset at which the refills stop
  u32 chart_end;         // streaming end taken from the chart in course play (audio bytes)
  s32 stream_state;      // refill step 1..17
  s32 stream_kind;       // 0; 1 or 2: the next course song waits in the first or second half
  s32 stream_enable;
  u32 file_pos;          // the next file offset to read
  u32 chunk;             // bytes to read into a half
  SdSongClockWork clock;
  SdSongTempo tempo;
  SdSongFade fade;
  // Kept beside the words above.
  u32 blocks_fed;        // blocks sent since the start; the wrap does not reset it
  s32 first_pending;     // the first block could not be queued yet
  u32 size;              // the started song's audio size
  s32 rate;              // and its base rate
  u32 head_file_bytes;   // length of the file whose header lies at SD_SONG_HEAD_ADDR (0 unknown)
  u32 mem_file_bytes;    // length of the file read to the memory-song area (0 unknown)
  s32 load_step;         // SdSongLoad
  s32 load_t;            // its start time (1/150 s)
  s32 start_step;        // SdStreamStartLoad
  s32 fill_step;         // the refill machine's clearing of a half
  s32 prep_step;         // SdSongBufPrepStep
  u32 prep_from;         // and where its clear begins
  s64 fft_cursor;        // the spectrum decode's channel byte position (negative: before the audio)
};

SdSongWork* sd_song_work();

// The most blocks a song's size can hold (its sectors fit 16 bits).
constexpr s32 SD_BLOCKS_MAX = 0xFFFF * 2048 / SD_SONG_BLOCK;
// The block holding the song time `t` (1/150 s): floor(1000 t / 150 / block
// ms), at most SD_BLOCKS_MAX.
s32 sd_block_of(s32 t);
// Bytes rounded up to whole sectors.
constexpr u32 sd_sector_round(u32 n) { return (n + 2047u) & ~2047u; }

// A song header at `song`: its audio size and base rate when both can be
// used (the rate is a 24-bit driver value above 0; the audio fits the file
// of `file_bytes` when known, a memory song fits its area, and the size in
// sectors fits the driver's 16-bit count); false with a line otherwise.
bool sd_song_header_check(u32 song, u32 file_bytes, u32* size, s32* rate);

// Clears [addr, addr + bytes) in pieces of `piece` bytes, one piece per
// call from *step on; true once the last piece is cleared.
bool sd_clear_step(u32 addr, u32 bytes, u32 piece, s32* step);

// The started song's audio ends after its first `audio_bytes` bytes (from
// its start, not from the started block): the feed stops there, and the
// driver is told the shorter size. Nothing changes when the song is that
// short already.
void sd_song_end_at(u32 audio_bytes);

// The feed position: where the next block will be sent from.
inline u32 sd_feed_pos(const SdSongWork* w) { return w->next_addr + w->blocks_sent * SD_SONG_BLOCK; }

// The song table entry, or null (with a line: not on the disc).
const DiscFileEntry* sd_song_entry(int index, bool streamed);
