// The content tools' ADPCM encoder: 16-bit PCM to the sound processor's
// 16-byte blocks of 28 samples.
//
// Each block's filter and shift are chosen closed loop: every candidate is
// run through the decoder's own sample step (platform/iop/spu_adpcm.h) from
// the history the decoder will have, and the one with the least squared
// error wins. A candidate whose unclamped value would leave 16 bits is never
// chosen, so decoders that clamp and decoders that wrap agree on our data.
#pragma once

#include "platform/iop/spu_adpcm.h" // block sizes, flags, SpuAdpcmHistory

#include <vector> // encoded sounds

// Bytes that `samples` samples take once padded to whole blocks (at least one).
size_t adpcm_encoded_size(size_t samples);

// Encodes one block of 28 samples from history `h` (updated to the decoded
// end) with flag byte `flags`; `filter_only` >= 0 restricts the choice to
// that filter.
void adpcm_encode_block(const s16* pcm, SpuAdpcmHistory* h, u8 flags, u8* out, int filter_only = -1);

// Encodes `blocks` whole blocks with no flags, carrying `h` (continuous
// data such as a song channel, which may be encoded in pieces).
void adpcm_encode_blocks(const s16* pcm, size_t blocks, SpuAdpcmHistory* h, u8* out);

// Encodes a whole sound, zero-padded to whole blocks. A one-shot sound ends
// with the end flag on its last block; a looping sound starts its loop at
// the first block (encoded without prediction, so the jump back from the
// end decodes exactly as the first play) and repeats from its last.
std::vector<u8> adpcm_encode(const s16* pcm, size_t n, bool loop);

// Signal-to-noise ratio in decibels of `dec` against `ref` (a tool figure).
double adpcm_snr_db(const s16* ref, const s16* dec, size_t n);
