// The song's start, the block feed that the per-frame flush runs before it
// sends the queue, the fades, mute and tempo ramps, and the song clock.
//
// The feed sends one 16,384-byte block by SIF DMA for each half the driver
// asks for (the pending status word names its first or its second half)
// and reports each landed block; the first block goes with the start, and
// the stream-start code sets the driver playing on it. The clock counts video
// frames from the first frame on which the driver reports the song playing,
// from the block-aligned start time.
//
// Needs: the request hub (queue, status words, the driver's buffer), SIF
// DMA, the course mode word of the game record, the spectrum decoder.
// Leaves out: the disc (song_stream.cpp refills the ring).
#include "core/song_int.h"

#include "platform/ee/ee.h"          // FlushCache, ee_ptr, ee_range_ok
#include "platform/sif/sif.h"        // sceSifSetDma, sceSifDmaStat
#include "src/AM/q840/play/game_w.h" // g_game_w.oni_nonstop_mode
#include "src/sound/fft/sd_fft.h"    // the spectrum analysis

#include <algorithm> // max, min
#include <cmath>     // ceilf
#include <cstdio>    // printf

namespace {

constexpr float LEVEL_MAX = 127.0f;
constexpr u32 RING_BLOCKS = SD_RING_BYTES / SD_SONG_BLOCK;

SdSongWork g_song;

bool dma_done(s32 id) { return id < 0 || sceSifDmaStat(static_cast<u32>(id)) < 0; }

// One block from main memory to the driver's buffer; the DMA id, or -1 when
// it could not be queued.
s32 send_block(u32 from, u32 to) {
  sceSifDmaData d = {from, to, SD_SONG_BLOCK, 0};
  u32 id = sceSifSetDma(&d, 1);
  return id ? static_cast<s32>(id & 0x7FFFFFFF) : -1;
}

void stop_transfer() {
  g_song.first_dma = g_song.streaming = g_song.ready = g_song.block_state = 0;
  g_song.first_pending = 0;
  g_song.dma_id = -1;
}

u32 rate_code(float rate) { return SD_CODE_SONG_RATE + (static_cast<u32>(static_cast<s32>(rate)) & 0x00FFFFFFu); }

void queue_level() {
  SdRequest(SD_CODE_SONG_LEVEL + (static_cast<u32>(static_cast<s32>(g_song.fade.level)) << 16) +
            ((g_song.remain / DISC_SECTOR_SIZE) & 0xFFFF));
}

float level_max() { return g_song.fade.mute ? 0.0f : LEVEL_MAX; }

// The first block; a DMA that cannot be queued now is tried again by the
// feed on the next frames, so the song still starts.
void send_first_block() {
  s32 id = send_block(g_song.next_addr, g_song.drv_buf);
  if (id < 0) {
    if (!g_song.first_pending) std::printf("DMA ERROR %d\n", id);
    g_song.first_pending = 1;
    return;
  }
  g_song.first_pending = 0;
  g_song.dma_id = id;
  g_song.blocks_sent = 1;
  g_song.blocks_fed = 1;
  g_song.first_dma = 1;
}

// Where the start block lies: block *k of the song, moved up to the ring's
// first loaded block when it lies before it. False when it lies past the
// song or past what the ring holds.
bool start_place(s32* k, u32* next) {
  u32 start = static_cast<u32>(*k) * SD_SONG_BLOCK;
  if (g_song.song != SD_SONG_HEAD_ADDR) {
    if (start >= g_song.size) return false;
    *next = g_song.song + SD_SONG_HEADER_SIZE + start;
    return true;
  }
  u32 loaded = g_song.start_block_offset;
  if (start < loaded) {
    start = loaded;
    *k = static_cast<s32>(loaded / SD_SONG_BLOCK);
  }
  if (start >= g_song.size || start - loaded >= SD_RING_BYTES) return false;
  *next = SD_RING_ADDR + (start - loaded);
  if (*k == 0 && g_game_w.oni_nonstop_mode != 0 && g_song.stream_kind == 2) *next = SD_RING_ADDR + SD_RING_HALF;
  return true;
}

// The spectrum decode's channel byte position `p` in memory, or 0 when it
// lies before the audio or past a memory song's audio; a ring song wraps.
u32 fft_addr(s64 p, int channel) {
  if (p < 0) return 0;
  u64 block = static_cast<u64>(p) / SD_SONG_CHANNEL_BLOCK;
  u32 base = SD_RING_ADDR;
  if (g_song.song == SD_SONG_HEAD_ADDR) {
    block %= RING_BLOCKS;
  } else {
    if (block >= g_song.size / SD_SONG_BLOCK) return 0;
    base = g_song.song + SD_SONG_HEADER_SIZE;
  }
  return base + static_cast<u32>(block) * SD_SONG_BLOCK + static_cast<u32>(p % SD_SONG_CHANNEL_BLOCK) +
         (channel ? SD_SONG_CHANNEL_BLOCK : 0);
}

void clock_step() {
  SdSongClockWork& c = g_song.clock;
  SdSongTempo& t = g_song.tempo;
  float ms;
  if (t.clock_mode == 0) {
    ms = c.base_ms + 1001.0f * static_cast<float>(c.frame_index) * t.factor / 60.0f;
  } else {
    s32 f = c.frame_index - t.ramp_start_frame;
    ms = c.start_ms + 1001.0f * static_cast<float>(f) * ((t.rate0 + t.rate1) / 2.0f) /
                          static_cast<float>(g_song.rate) / 60.0f;
    if (t.ramp_end_frame != t.ramp_start_frame) {
      float r = t.rate0 + static_cast<float>(f) * (t.rate1 - t.rate0) /
                              static_cast<float>(t.ramp_end_frame - t.ramp_start_frame);
      SdRequest(rate_code(r));
    }
    if (t.ramp_state == 2 && c.frame_index >= t.ramp_end_frame) {
      t.ramp_start_frame = t.ramp_end_frame;
      c.start_ms = ms;
      t.rate0 = t.rate1;
      t.ramp_state = 0;
    }
    if (t.ramp_state == 1) {
      t.ramp_state = 2;
      c.start_ms = ms;
      t.ramp_start_frame = c.frame_index;
      t.ramp_end_frame = c.frame_index + t.ramp_frames;
      t.rate0 = t.rate1;
      t.rate1 = t.ramp_rate;
    }
  }
  c.frame_index++;
  c.beat_clock = static_cast<s32>(150.0f * ms / 1000.0f);
}

void fade_step() {
  SdSongFade& f = g_song.fade;
  float max = level_max();
  if (f.fade_state == 1) {
    f.level += max / static_cast<float>(f.fade_frames);
    if (f.level >= max) {
      f.level = max;
      f.fade_state = 0;
    }
    queue_level();
  } else if (f.fade_state == 2) {
    f.level -= max / static_cast<float>(f.fade_frames);
    if (f.level <= 0.0f) {
      f.level = 0.0f;
      stop_transfer();
      f.fade_state = 0;
      SdRequest(SD_CODE_STREAM_PREPARE);
    }
    queue_level();
  }
}

} // namespace

SdSongWork* sd_song_work() { return &g_song; }

void sd_song_reset_all() { g_song = SdSongWork{}; }

void SdSongStart(s32 pos, s32 fade_frames, s32, float factor) {
  SdSongWork& w = g_song;
  w.clock = SdSongClockWork{};
  w.tempo = SdSongTempo{};
  w.tempo.factor = factor;
  w.channels = 2;
  // A streamed song's header was read with its file's length; any other
  // song is held to its area (its loader checked it against its file).
  u32 file_len = w.song == SD_SONG_HEAD_ADDR ? w.head_file_bytes : 0;
  if (w.song == 0 || !sd_song_header_check(w.song, file_len, &w.size, &w.rate)) {
    std::printf("SdSongStart: no song to start at 0x%08x\n", w.song);
    return;
  }
  w.drv_buf = SdGetIopAddr();
  if (w.drv_buf == 0) {
    std::printf("SdSongStart: the sound driver has not started\n");
    return;
  }
  s32 k = std::max(sd_block_of(pos), 0);
  u32 next = 0;
  if (!start_place(&k, &next)) {
    std::printf("SdSongStart: the start (block %d) lies past the song's audio; not started\n", k);
    return;
  }
  w.clock.started = 1;
  w.tempo.rate0 = w.tempo.rate1 = static_cast<float>(w.rate) * factor;
  w.clock.base_ms = w.clock.start_ms = SD_BLOCK_MS * static_cast<float>(k);

  if (fade_frames > 0) {
    w.fade.fade_state = 1;
    w.fade.fade_frames = fade_frames;
    w.fade.level = 0.0f;
  } else {
    w.fade.fade_state = 0;
    w.fade.level = level_max();
  }
  // Refills stop at the file offset of the audio's end, or in course play
  // of the chart's end; both counted from the file's start, header included.
  u32 end = w.size;
  if (g_game_w.oni_nonstop_mode != 0 && w.chart_end >= 1) end = std::min(w.chart_end, w.size);
  w.file_end = SD_SONG_HEADER_SIZE + sd_sector_round(end);

  w.remain = w.size - static_cast<u32>(k) * SD_SONG_BLOCK;
  SdRequest(rate_code(static_cast<float>(w.rate) * factor));
  queue_level();
  w.next_addr = next;
  if (SdGetFFTStart()) {
    u32 p = (next - (w.song == SD_SONG_HEAD_ADDR ? SD_RING_ADDR : w.song + SD_SONG_HEADER_SIZE)) / 2;
    // Early in the song this lies before the audio: those blocks decode as
    // silence.
    s64 c = static_cast<s64>(p) - SD_FFT_LEAD_BYTES;
    w.fft_cursor = (c + 15) & ~15ll;
  }
  FlushCache(0);
  stop_transfer();
  w.blocks_sent = w.blocks_fed = 0;
  SdRequest(SD_CODE_STREAM_PREPARE);
  send_first_block();
}

void SdStreamService() {
  SdSongWork& w = g_song;
  if (w.first_pending) send_first_block();
  if (w.first_dma && dma_done(w.dma_id)) {
    SdRequestReserved(SD_CODE_STREAM_START);
    w.first_dma = 0;
    w.dma_id = -1;
    w.streaming = w.blocks_fed * SD_SONG_BLOCK < w.remain;
  }
  if (w.streaming) {
    if (w.block_state == 0) {
      w.ready = 1;
    } else if (dma_done(w.dma_id)) {
      SdRequestReserved(SD_CODE_BLOCK_DONE);
      if (w.block_state == 2) stop_transfer();
      w.block_state = 0;
    }
  }
  if (!w.ready) return;
  u32 wants = SdGetStatus(SD_STAT_PENDING);
  if (wants != SD_PENDING_HALF0 && wants != SD_PENDING_HALF1) return;
  if (w.song == SD_SONG_HEAD_ADDR && sd_feed_pos(&w) >= SD_RING_END) {
    // The ring wraps; its audio goes on from the ring's start.
    w.blocks_sent = 0;
    w.next_addr = SD_RING_ADDR;
    if (w.stream_kind == 2 && w.stream_state < 10) w.stream_kind = 0;
  }
  s32 id = send_block(sd_feed_pos(&w), w.drv_buf + (wants == SD_PENDING_HALF1 ? SD_SONG_BLOCK : 0));
  if (id < 0) return; // asked again next frame
  w.dma_id = id;
  w.block_state = 1;
  w.blocks_sent++;
  w.blocks_fed++;
  if (w.blocks_fed * SD_SONG_BLOCK >= w.remain) w.block_state = 2;
  w.ready = 0;
}

void sd_song_end_at(u32 audio_bytes) {
  SdSongWork& w = g_song;
  u32 start = w.size - w.remain; // the started block
  u32 remain = audio_bytes > start ? audio_bytes - start : 0;
  if (remain >= w.remain) return;
  w.remain = remain;
  if (w.blocks_fed * SD_SONG_BLOCK >= remain) {
    // The block in flight, if any, is the last one now.
    if (w.block_state == 1) w.block_state = 2;
    if (w.block_state == 0) w.streaming = w.ready = 0;
  }
  queue_level();
}

void SdStreamTransferReset() {
  stop_transfer();
  g_song.blocks_sent = 0;
}

void SdFadeOut(s32 frames) {
  g_song.fade.fade_frames = std::max(1, frames);
  g_song.fade.fade_state = 2;
}

void SdSetMute(s32 flag) { g_song.fade.mute = flag; }

void SdSetSongInfo(u32 address) {
  g_song.song = address;
  g_song.fade.mute = 0;
}

void SdClockStart() { g_song.tempo.clock_mode = 1; }

int SdTempoRampStart(s32 frames, float f) {
  SdSongTempo& t = g_song.tempo;
  if (t.ramp_state != 0) return 0;
  t.ramp_frames = frames;
  t.ramp_rate = f * static_cast<float>(g_song.rate) * t.factor;
  t.ramp_state = 1;
  return 1;
}

s32 SdGetBeatClock() { return g_song.clock.beat_clock; }

int SdFadeIsActive(int n) {
  const SdSongClockWork& c = g_song.clock;
  if (n == 0) return c.started != 0;
  if (n == 1) return c.play_frames > 0;
  if (n == 2) return c.end_count > 0;
  return 0;
}

void SdFadeClear() {
  g_song.clock.play_frames = 0;
  g_song.clock.started = 0;
}

void SdSongClock() {
  SdSongClockWork& c = g_song.clock;
  bool playing = (SdGetStatus(SD_STAT_STATE) & SD_STATE_PLAYING) != 0;
  if (c.play_frames > 0 && !playing) c.end_count++;
  c.play_frames = playing ? c.play_frames + 1 : 0;
  if (c.play_frames > 0 || c.end_count > 0) clock_step();
  fade_step();
}

void SdFFTDecodeStep() {
  SdSongWork& w = g_song;
  if (!w.clock.started || w.clock.end_count > 0 || !SdGetFFTStart()) return;
  SdFFTDecodeBlocks(w.fft_cursor, [](s64 p, int c, void*) -> const u8* {
    u32 at = fft_addr(p, c);
    return at ? ee_ptr(at, 16) : nullptr;
  }, nullptr);
  u32 step = static_cast<u32>(std::ceil(static_cast<float>(SD_FFT_STEP_BYTES) * w.tempo.factor));
  w.fft_cursor += (step + 15) & ~15u;
  SdFFTCore();
}
