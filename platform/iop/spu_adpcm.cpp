// Block decoding of the sound processor's ADPCM (the sample step is inline
// in the header, shared with the encoder).
#include "platform/iop/spu_adpcm.h"

void spu_adpcm_decode_block(const u8* block, SpuAdpcmHistory* h, s16* out) {
  int shift = spu_adpcm_shift(block[0]);
  int filter = spu_adpcm_filter_of(block[0]);
  for (int i = 0; i < SPU_ADPCM_BLOCK_SAMPLES; i++) {
    u8 b = block[2 + i / 2];
    int nib = (i & 1) ? b >> 4 : b & 0x0F;
    out[i] = static_cast<s16>(spu_adpcm_step(spu_adpcm_residual(nib, shift), filter, h));
  }
}

void spu_adpcm_decode(const u8* data, size_t blocks, SpuAdpcmHistory* h, s16* out) {
  for (size_t b = 0; b < blocks; b++)
    spu_adpcm_decode_block(data + b * SPU_ADPCM_BLOCK_BYTES, h, out + b * SPU_ADPCM_BLOCK_SAMPLES);
}
