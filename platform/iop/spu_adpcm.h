// The sound processor's 4-bit ADPCM: 16-byte blocks of 28 samples, each
// predicted from the two samples before it.
//
// Block layout: byte 0 holds the shift (low nibble, 0-12) and the filter
// (high nibble, 0-4); byte 1 the flags; bytes 2-15 the 28 samples, two to a
// byte, the low nibble first. A sample is the nibble read as a signed 4-bit
// number times 4096 divided by 2 to the shift, plus the filter's prediction
// ((s1 k1 + s2 k2) >> 6, arithmetic shift), clamped to 16 bits; the history
// keeps the clamped values, as the hardware does.
//
// The sample step is inline so that the encoder in the tools and the
// decoders here run the one arithmetic. Out-of-range fields come from
// outside data and are read without fault: a filter above 4 predicts
// nothing; a shift of 13-15 divides further, truncating toward zero.
#pragma once

#include "platform/types.h"

constexpr int SPU_ADPCM_BLOCK_BYTES = 16;
constexpr int SPU_ADPCM_BLOCK_SAMPLES = 28;
constexpr int SPU_ADPCM_FILTERS = 5;
constexpr int SPU_ADPCM_MAX_SHIFT = 12;

// Flag bits of byte 1.
enum {
  SPU_ADPCM_END = 0x01,        // the sound ends after this block...
  SPU_ADPCM_REPEAT = 0x02,     // ...unless it repeats from the loop start
  SPU_ADPCM_LOOP_START = 0x04, // this block is the loop start
};

// Prediction filters in 1/64 units: {k1 for s1 (newest), k2 for s2}.
inline constexpr s32 spu_adpcm_filter[SPU_ADPCM_FILTERS][2] = {
    {0, 0}, {60, 0}, {115, -52}, {98, -55}, {122, -60}};

struct SpuAdpcmHistory {
  s32 s1; // the last sample
  s32 s2; // the one before
};

inline int spu_adpcm_shift(u8 head) { return head & 0x0F; }
inline int spu_adpcm_filter_of(u8 head) { return head >> 4; }

// The scaled residual of nibble `nib` (0-15) at `shift`.
inline s32 spu_adpcm_residual(int nib, int shift) {
  s32 n = nib >= 8 ? nib - 16 : nib;
  return (n * 4096) / (1 << shift); // exact for shifts 0-12
}

// The filter's prediction of the next sample from the history.
inline s32 spu_adpcm_predict(int filter, const SpuAdpcmHistory* h) {
  if (filter < 1 || filter >= SPU_ADPCM_FILTERS) return 0;
  return (h->s1 * spu_adpcm_filter[filter][0] + h->s2 * spu_adpcm_filter[filter][1]) >> 6;
}

// One sample: the residual plus the prediction, clamped; moves the history.
inline s32 spu_adpcm_step(s32 residual, int filter, SpuAdpcmHistory* h) {
  s32 v = spu_adpcm_predict(filter, h) + residual;
  if (v > 32767) v = 32767;
  if (v < -32768) v = -32768;
  h->s2 = h->s1;
  h->s1 = v;
  return v;
}

// Decodes one block into 28 samples, carrying the history.
void spu_adpcm_decode_block(const u8* block, SpuAdpcmHistory* h, s16* out);
// Decodes `blocks` consecutive blocks (flags are not followed).
void spu_adpcm_decode(const u8* data, size_t blocks, SpuAdpcmHistory* h, s16* out);
