// What the sound driver's files share: the voices and the mixer, the song
// stream, the request handlers and the driver's state.
//
// Files: sd_mixer.cpp (voices, interpolation, mixing to the sink),
// sd_stream.cpp (song playback from the two halves of the stream buffer in
// IOP memory), sd_request.cpp (one request code at a time), sd_driver.cpp
// (the RPC server, the bank, the status block, the clock).
#pragma once

#include "platform/iop/sd_bank.h"    // SdBankSound
#include "platform/iop/sd_sink.h"    // HostAudioSink
#include "platform/iop/spu_adpcm.h"  // decoder

constexpr u32 SD_OUTPUT_RATE = 44100;
constexpr int SD_VOICES = 48;
constexpr int SD_STREAM_VOICE = 0;     // voices 0 and 1 play the song stream
constexpr int SD_MUSIC_VOICE = 2;      // voices 2-5 the music track: two pairs, so
                                       // a new track starts while the old dies away
constexpr int SD_FIRST_FREE_VOICE = 6; // effects, voices and cues take the rest
constexpr u32 SD_PITCH_ONE = 4096;     // one source sample per output sample
constexpr s32 SD_UNITY = 32767;        // gains are Q15

// The stream buffer: two halves of one 16,384-byte block each, a block
// holding 8,192 bytes of channel 0 then 8,192 of channel 1.
constexpr u32 SD_STREAM_HALF_BYTES = 16384;
constexpr u32 SD_STREAM_CHANNEL_BYTES = 8192;
constexpr u32 SD_STREAM_BUF_BYTES = 2 * SD_STREAM_HALF_BYTES;
constexpr u32 SD_STREAM_HALF_BLOCKS = SD_STREAM_CHANNEL_BYTES / SPU_ADPCM_BLOCK_BYTES;
// Where the driver keeps it in IOP memory.
constexpr u32 SD_STREAM_BUF_ADDR = 0x001A0000;

enum SdGroup { SD_GROUP_EFFECT, SD_GROUP_VOICE, SD_GROUP_MUSIC, SD_GROUPS };
enum SdOutputMode { SD_OUT_STEREO, SD_OUT_MONO, SD_OUT_WIDE };

// --- sd_mixer.cpp
struct SdVoice {
  bool on;
  bool ring;          // reads the stream buffer instead of the bank
  u8 group;           // SdGroup
  u8 kind;            // the bank sound's kind (0 for the stream)
  u16 id;             // and id
  u32 serial;         // key-on order: the oldest is stolen first
  const u8* data;     // bank source: the ADPCM
  u32 blocks;
  u32 block;          // the next block to decode
  u32 loop_block;
  bool last;          // the decoded block is the sound's last
  bool done;          // nothing left to decode
  int channel;        // ring source: which channel
  u32 half, half_block; // and where in the buffer
  SpuAdpcmHistory hist;
  s16 dec[SPU_ADPCM_BLOCK_SAMPLES];
  int dec_pos;
  s32 tap[4];         // interpolation taps, oldest first
  u32 frac;           // position between tap 1 and tap 2, 1/4096
  u32 step;           // pitch
  s32 vol_l, vol_r;   // the sound's own gain with its pan
  s32 gain_l, gain_r; // what is applied now, ramping toward the target
  s32 env;            // key-on and key-off envelope
  s32 release_step;   // per frame while releasing
  bool releasing;
  bool once;          // ignores the sound's repeat: plays it through once
  u32 played;         // ring source: source samples played since the start
  u32 limit;          // and the song's length in samples (0 none)
};

void sd_mixer_reset();
void sd_mixer_set_sink(HostAudioSink* sink);
void sd_mixer_set_group(int group, s32 level);   // Q15
void sd_mixer_set_master(s32 level);             // Q15
void sd_mixer_set_output(SdOutputMode mode);
SdVoice* sd_voice(int v);
// A free voice from the shared range, stealing the oldest when none is.
int sd_voice_alloc();
// Starts sound `s` (whose data lies at `data`) on voice `v`: channel
// `channel` of it, at gain `vol` (Q15) and pan 0-255.
void sd_voice_start(int v, const SdBankSound& s, const u8* data, int channel, int group, s32 vol, int pan,
                    bool once = false);
// Starts a stream channel on voice `v` at the start of half 0.
void sd_voice_start_ring(int v, int channel, u32 step);
// A stream voice dies away once it has played `samples` samples (0: never).
void sd_voice_set_limit(int v, u32 samples);
// Lets voice `v` die away over `frames` output frames (5 ms when 0).
void sd_voice_release(int v, u32 frames = 0);
void sd_voice_set_gain(int v, s32 vol, int pan);
// The left and right gains of `vol` (Q15) at pan 0-255.
void sd_mixer_pan_gain(s32 vol, int pan, s32* l, s32* r);
// One output frame of `count` voices at full envelope whose gains have
// settled at vol[i] (left, right) in group groups[i], nothing else sounding.
void sd_mixer_steady_frame(int count, const s32* samples, const s32 (*vol)[2], const u8* groups, s16* out);
// Renders the mix up to output frame `target` (frames since power-on) and
// hands it to the sink.
void sd_mixer_render_to(u64 target);
u64 sd_mixer_frames();
int sd_mixer_active_voices();

// --- sd_stream.cpp
void sd_stream_reset();
void sd_stream_prepare();                 // 0xF206
void sd_stream_first_block();             // 0xF200
void sd_stream_block_done();              // 0xF203
void sd_stream_stop(u32 release_frames = 0); // 0x600, 0xF100, 0xF101
void sd_stream_set_level(int level, u32 sectors); // 0xF2
void sd_stream_set_rate(u32 rate);        // 0xF3
bool sd_stream_playing();
u32 sd_stream_pending();                  // 0xF205, 0xF204 or 0
void sd_stream_status(u32* words);        // words 1 and 4 to 7 of the status block
// From the mixer: a ring voice decoded block `block` of half `half`.
void sd_stream_block_decoded(int channel, u32 half, u32 block);
// From the mixer: stream voice 0 has played the song's last sample.
void sd_stream_song_played();
u8* sd_stream_block_ptr(int channel, u32 half, u32 block);

// --- sd_request.cpp
enum SdRequestResult {
  SD_REQ_REFUSED, // logged; the acknowledgement counter stays
  SD_REQ_DONE,    // carried out; the counter grows
  SD_REQ_QUERY,   // a query or a prefix: nothing to acknowledge
};
void sd_request_reset();
SdRequestResult sd_request_run(u32 code);
// A pan prefix never reaches into the next frame's list.
void sd_request_end_of_list();
// Starts a cue of the bank (the start-up cue, the system cues).
bool sd_cue_play(u16 id);

// --- sd_driver.cpp
// Frames of a fade or release at 44.1 kHz.
constexpr u32 SD_FADE_FRAMES = SD_OUTPUT_RATE / 2; // music fade-out (0xF101)
constexpr u32 SD_STOP_FRAMES = SD_OUTPUT_RATE / 50; // music stop (0xF100)
const SdBankSound* sd_bank_find(int kind, u16 id);
const u8* sd_bank_data(const SdBankSound& s);
// A line on the console (stderr) from the IOP.
void sd_log(const char* fmt, ...);
