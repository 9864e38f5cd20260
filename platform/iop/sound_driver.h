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

// Status block words.
enum {
  SD_STATUS_STATE = 0,   // bits below
  SD_STATUS_HALVES = 1,  // stream halves played since the song's start
  SD_STATUS_PENDING = 2, // the stream half the driver asks for: 0xF205, 0xF204, 0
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
// Voices sounding now, and output frames mixed since power-on.
int host_sd_voices_playing();
u64 host_sd_frames_mixed();
