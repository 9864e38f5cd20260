// Song playback from the stream buffer: two halves in IOP memory that the
// main processor fills block by block on the driver's request.
//
// The protocol, one request code at a time: 0xF206 stops any song and
// empties the halves; the first block is sent to half 0 and 0xF200 starts
// playback there, and the driver asks at once for half 1 (status word 2 =
// 0xF204). 0xF203 reports that the asked-for block has landed. Each time
// playback leaves a half, the driver asks for that half again (0xF205 for
// half 0, 0xF204 for half 1). The song's size from the start position comes
// with the volume (0xF2: level << 16 | size in 2,048-byte sectors); once
// the last sample of that many bytes has been played, the song ends and the
// playing bit drops. The song sounds from its first block's first sample,
// sample for sample as its blocks decode. 0xF3 sets the rate: 4,096 plays
// the 44.1 kHz audio at its own speed (a song file's base rate is in these
// units). 0x600 stops the song.
//
// Needs: the mixer's ring voices, IOP memory. Leaves out: reading the disc
// (the main processor feeds every block).
#include "platform/iop/sd_internal.h"

#include "platform/iop/iop_mem.h"      // iop_ptr
#include "platform/iop/sound_driver.h" // host_sd_song_mix

namespace {

struct StreamWork {
  bool armed;      // halves emptied, waiting for the first block
  bool playing;    // the song sounds (status bit 0x40)
  bool full[2];    // a block has landed in the half since it was played
  u32 pending;     // the half asked for: SD_PENDING_HALF0, SD_PENDING_HALF1, or 0
  u32 rate;        // pitch step, 4,096 = 44.1 kHz
  int level;       // 0-127
  u32 sectors;     // song size from the start position
  u32 consumed;    // bytes of both channels played
  u32 halves;      // halves played since the start
  u32 blocks_in;   // blocks reported landed since the start
  u32 underruns;
} g_st;


s32 level_gain(int level) { return level * SD_UNITY / 127; }

// Samples of one channel in `sectors` sectors of both channels.
u32 song_samples(u32 sectors) {
  return sectors * 2048u / 2 / SPU_ADPCM_BLOCK_BYTES * SPU_ADPCM_BLOCK_SAMPLES;
}

void apply_limit() {
  for (int c = 0; c < 2; c++) sd_voice_set_limit(SD_STREAM_VOICE + c, song_samples(g_st.sectors));
}

void apply_level() {
  for (int c = 0; c < 2; c++) sd_voice_set_gain(SD_STREAM_VOICE + c, level_gain(g_st.level), c == 0 ? 0 : 255);
}

void end_song(u32 release_frames = 0) {
  sd_voice_release(SD_STREAM_VOICE, release_frames);
  sd_voice_release(SD_STREAM_VOICE + 1, release_frames);
  g_st.playing = false;
  g_st.armed = false;
  g_st.pending = 0;
}

} // namespace

void sd_stream_reset() {
  g_st = {};
  g_st.rate = SD_PITCH_ONE;
  g_st.level = 127;
}

void sd_stream_prepare() {
  end_song();
  g_st.armed = true;
  g_st.full[0] = g_st.full[1] = false;
  g_st.consumed = g_st.halves = g_st.blocks_in = g_st.underruns = 0;
}

void sd_stream_first_block() {
  if (!g_st.armed) sd_log("sd: stream start 0xF200 without 0xF206 before it; starting anyway\n");
  g_st.armed = false;
  g_st.full[0] = true;
  g_st.full[1] = false;
  g_st.playing = true;
  g_st.pending = SD_PENDING_HALF1;
  g_st.blocks_in++;
  apply_level();
  for (int c = 0; c < 2; c++) sd_voice_start_ring(SD_STREAM_VOICE + c, c, g_st.rate);
  apply_limit();
}

void sd_stream_block_done() {
  if (g_st.pending == SD_PENDING_HALF0) g_st.full[0] = true;
  if (g_st.pending == SD_PENDING_HALF1) g_st.full[1] = true;
  g_st.pending = 0;
  g_st.blocks_in++;
}

void sd_stream_stop(u32 release_frames) { end_song(release_frames); }

void sd_stream_set_level(int level, u32 sectors) {
  g_st.level = level > 127 ? 127 : level;
  g_st.sectors = sectors;
  apply_level();
  if (g_st.playing) apply_limit();
}

void sd_stream_set_rate(u32 rate) {
  g_st.rate = rate;
  if (g_st.playing)
    for (int c = 0; c < 2; c++) sd_voice(SD_STREAM_VOICE + c)->step = rate;
}

bool sd_stream_playing() { return g_st.playing; }
u32 sd_stream_pending() { return g_st.playing ? g_st.pending : 0; }

void sd_stream_status(u32* w) {
  w[1] = g_st.halves;
  w[4] = g_st.blocks_in;
  w[5] = g_st.consumed;
  w[6] = (static_cast<u32>(g_st.level) << 16) | (g_st.rate & 0xFFFF);
  w[7] = g_st.sectors;
}

u8* sd_stream_block_ptr(int channel, u32 half, u32 block) {
  return iop_ptr(SD_STREAM_BUF_ADDR + half * SD_STREAM_HALF_BYTES + channel * SD_STREAM_CHANNEL_BYTES +
                     block * SPU_ADPCM_BLOCK_BYTES,
                 SPU_ADPCM_BLOCK_BYTES);
}

void sd_stream_block_decoded(int channel, u32 half, u32 block) {
  if (channel != 0 || !g_st.playing) return;
  // The blocks read ahead past the song's end are not the song's.
  if (g_st.sectors && g_st.consumed >= g_st.sectors * 2048u) return;
  if (block == 0 && !g_st.full[half]) {
    g_st.underruns++;
    sd_log("sd: stream half %u played before its block arrived\n", half);
  }
  g_st.consumed += 2 * SPU_ADPCM_BLOCK_BYTES;
  if (block + 1 == SD_STREAM_HALF_BLOCKS) {
    g_st.full[half] = false;
    g_st.halves++;
    g_st.pending = half == 0 ? SD_PENDING_HALF0 : SD_PENDING_HALF1;
  }
}

void sd_stream_song_played() {
  if (!g_st.playing) return;
  g_st.playing = false;
  g_st.armed = false;
  g_st.pending = 0;
}

void host_sd_song_mix(const s16* ch0, const s16* ch1, size_t n, int level, s16* out) {
  s32 vol[2][2];
  const u8 groups[2] = {SD_GROUP_MUSIC, SD_GROUP_MUSIC};
  s32 gain = level_gain(level > 127 ? 127 : level);
  for (int c = 0; c < 2; c++) sd_mixer_pan_gain(gain, c == 0 ? 0 : 255, &vol[c][0], &vol[c][1]);
  for (size_t i = 0; i < n; i++) {
    const s32 s[2] = {ch0[i], ch1[i]};
    sd_mixer_steady_frame(2, s, vol, groups, out + 2 * i);
  }
}
