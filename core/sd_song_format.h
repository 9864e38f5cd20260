// The song audio file: a 2,048-byte header, then two-channel ADPCM in
// 16,384-byte blocks, each 8,192 bytes of channel 0 then 8,192 of channel
// 1 (512 ADPCM blocks, 14,336 samples a channel: 325.07938 ms at 44.1 kHz).
// Header words are u32, little-endian, counted from 0: word 1 is the audio
// size in bytes (whole 16,384-byte blocks), word 2 the base playback rate
// that the driver's rate command takes (4,096 plays the audio at 44.1 kHz).
// The content tools write this layout; the song loader and feed read it.
#pragma once

#include "platform/le.h" // le_get32
#include "platform/types.h"

constexpr u32 SD_SONG_HEADER_SIZE = 2048;
constexpr u32 SD_SONG_BLOCK = 16384;        // both channels
constexpr u32 SD_SONG_CHANNEL_BLOCK = 8192; // one channel's share of a block
constexpr u32 SD_SONG_BLOCK_SAMPLES = 14336;
constexpr u32 SD_SONG_RATE_44K = 4096;
constexpr u32 SD_SONG_SAMPLE_RATE = 44100;
constexpr int SD_SONG_WORD_SIZE = 1;
constexpr int SD_SONG_WORD_RATE = 2;

inline u32 sd_song_word(const u8* header, int word) { return le_get32(header + 4 * word); }

// File offset of byte p of channel c's ADPCM stream.
inline u32 sd_song_offset(u32 p, int c) {
  return SD_SONG_HEADER_SIZE + (p >> 13) * SD_SONG_BLOCK + (p & (SD_SONG_CHANNEL_BLOCK - 1)) +
         (c ? SD_SONG_CHANNEL_BLOCK : 0);
}
