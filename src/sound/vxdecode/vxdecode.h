// The game's own decoder of the console's ADPCM blocks (16 bytes, 28
// samples), used by the spectrum analysis. Each channel keeps its own
// prediction history; setL or setR picks the one the next call uses.
//
// Needs: nothing but the platform's types. Leaves out: the sound driver's
// decoder, which clamps its history as the hardware does; this one keeps
// the unclamped values.
#pragma once

#include "platform/types.h"

#include <array> // the nibble tables

constexpr int VAG_BLOCK_BYTES = 16;
constexpr int VAG_BLOCK_SAMPLES = 28;

// Nibble extraction and the scaled nibble values by shift (rows 0..14).
extern const std::array<u8, 256> nLow;
extern const std::array<u8, 256> nHigh;
extern const u8 nL[16];
extern const s64 multbl[15][16];

// A channel's history: the two previous output values, s1 the newest.
struct VagHistory {
  s64 s2, s1;
};

void setL();
void setR();
// The current channel's history (for tests and tools).
VagHistory* vag_history();
// Decodes `count` blocks from `src` into 16-bit samples at `dst` and
// returns the bytes written (56 per decoded block; a block with a filter
// above 4 writes nothing).
int decodeVAG(const u8* src, s16* dst, int count);
