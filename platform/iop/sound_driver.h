// The IOP sound driver as the host sets it up: its SIF server (id 0x57),
// its clock and where its mix goes.
//
// The system binds the server and calls function 0xF010 once with its
// 256-byte start buffer (an empty string, the bank's disc path, the output
// channel count and the master volume); the driver reads the sound bank
// from the disc then, and again on every later call until it has it. Then
// once a frame function 0 with up to 64 request codes ended by a 0 word,
// answered with the 256-byte status block below.
#pragma once

#include "platform/iop/sd_sink.h" // HostAudioSink

constexpr u32 SD_SERVER_ID = 0x57;
constexpr u32 SD_FUNC_START = 0xF010;
constexpr u32 SD_FUNC_FRAME = 0;
constexpr int SD_BUFFER_BYTES = 256; // each of the two call buffers

// The request codes of the frame call's list, as both sides spell them.
// Forms with a field take it added (or or-ed) to the code: an id in the low
// 16 bits, a volume or parameter vv in bits 16-23.
enum SdCode : u32 {
  SD_CODE_NONE = 0,                // ends the list
  SD_CODE_EFFECT_LAST = 0x15A,     // 1..this: an effect of the bank by id
  SD_CODE_LEVEL_EFFECT = 0x01000000, // + n: the level n/31 of the effects,
  SD_CODE_LEVEL_VOICE = 0x02000000,  //   the voices
  SD_CODE_LEVEL_MUSIC = 0x03000000,  //   and the music
  SD_CODE_VOICE = 0x04000000,      // + (vv << 16) + id: announcer voice at volume vv (0-127)
  SD_CODE_MUSIC_LOOP = 0x05000000, // + (vv << 16) + id: music track, looping
  SD_CODE_MUSIC_ONCE = 0x06000000, // + (vv << 16) + id: music track, once through
  SD_CODE_PAN = 0x0D000000,        // + p (9 bits): the pan (1-255, 128 the centre, 0 the
                                   //   sound's own) of the effect or voice that follows
  SD_CODE_FLAG = 0x10000000,       // + id: stops effect id
  SD_CODE_SONG_STOP = 0x600,       // stops the song (and the stream's transfer state)
  SD_CODE_START = SD_FUNC_START,   // the driver start: a call of its own, never queued
  SD_CODE_OUT_STEREO = 0xF064,     // sound output by the option Sound 0, 1, 2
  SD_CODE_OUT_MONO = 0xF065,
  SD_CODE_OUT_WIDE = 0xF066,
  SD_CODE_STOP_MUSIC = 0xF100,     // stops the music track and the song
  SD_CODE_FADE_MUSIC = 0xF101,     // fades them out over half a second
  SD_CODE_CUE_SCREEN = 0xF105,     // cue: screen change (every texture-bank switch)
  SD_CODE_STOP_WITH_CUE = 0xF108,  // stops the music and the song with the stop cue
  SD_CODE_CUE_DECIDE = 0xF109,     // cue: selection made
  SD_CODE_SPEECH_STOP = 0xF140,    // silences the speech
  SD_CODE_STREAM_START = 0xF200,   // the first block has landed: play from half 0
  SD_CODE_ASK_PENDING = 0xF201,    // query: the half the driver asks for
  SD_CODE_BLOCK_DONE = 0xF203,     // the asked-for block has landed
  SD_CODE_STREAM_PREPARE = 0xF206, // stops any song and empties the halves
  SD_CODE_ASK_ACK = 0xF207,        // query: the acknowledgement counter
  SD_CODE_SONG_LEVEL = 0xF2000000, // + (level << 16) + sectors: the song's volume and size
  SD_CODE_SONG_RATE = 0xF3000000,  // + rate (24 bits): the song's playback rate
};

// Status codes: the words of the status block by the code the system asks
// them with (SD_STAT_STREAM + n is word 1 + n).
enum SdStatusCode : u32 {
  SD_STAT_STATE = 0xF040,   // word 0: the state bits below
  SD_STAT_STREAM = 0xF200,  // word 1
  SD_STAT_PENDING = 0xF201, // word 2: SD_PENDING_HALF0, SD_PENDING_HALF1 or 0
  SD_STAT_BUFFER = 0xF202,  // word 3: the stream buffer
  SD_STAT_ACK = 0xF207,     // word 8: the acknowledgement counter
};
// The half the driver asks for.
enum : u32 {
  SD_PENDING_HALF0 = 0xF205,
  SD_PENDING_HALF1 = 0xF204,
};

// Status block words.
enum {
  SD_STATUS_STATE = 0,   // bits below
  SD_STATUS_HALVES = 1,  // stream halves played since the song's start
  SD_STATUS_PENDING = 2, // the stream half the driver asks for: SD_PENDING_HALF0, SD_PENDING_HALF1, 0
  SD_STATUS_BUFFER = 3,  // the stream buffer's IOP address; 0 until the bank is in
  SD_STATUS_BLOCKS = 4,  // stream blocks landed since the song's start
  SD_STATUS_PLAYED = 5,  // stream bytes played (both channels)
  SD_STATUS_LEVEL = 6,   // stream level << 16 | rate
  SD_STATUS_SIZE = 7,    // the song's size in 2,048-byte sectors
  SD_STATUS_ACK = 8,     // grows with every command carried out
  SD_STATUS_WORDS = 9,
};
enum {
  SD_STATE_READY = 0x01,     // the bank is loaded
  SD_STATE_STREAMING = 0x08, // the stream waits for a block
  SD_STATE_PLAYING = 0x40,   // the song plays
};

// The module's start: a fresh driver and its server. The IOP's module
// loading calls it for "SDRDRV.IRX".
int sdrdrv_module_start();

// Registers the server and the clock; call before each host_kernel_run
// (the clock is needed for every run; the server serves runs that boot no
// IOP, and the boot's reboot replaces it).
void host_sd_install();
// Where the mix goes (null: nowhere; the driver runs the same).
void host_sd_set_sink(HostAudioSink* sink);
// Back to power-on: no bank, silence, counters at 0.
void host_sd_reset();
// What the mix makes of a song played alone at `level` (0-127) at the rate
// of its audio: n frames, left from channel 0 and right from channel 1
// (tests compare a captured mix with a song's decoded audio through it).
void host_sd_song_mix(const s16* ch0, const s16* ch1, size_t n, int level, s16* out);
// Host: `trace` is told every request code the driver receives (queries and
// the stream's block reports included), in the order it runs them; null
// for none.
using HostSdRequestTrace = void (*)(u32 code, void* ctx);
void host_sd_set_request_trace(HostSdRequestTrace trace, void* ctx);
// Voices sounding now, and output frames mixed since power-on.
int host_sd_voices_playing();
u64 host_sd_frames_mixed();
