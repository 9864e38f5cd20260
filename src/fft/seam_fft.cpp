// Stand-in for the spectrum analysis until it is built: the start flag, the
// sample buffers and the block decoder work (each channel keeps its own
// prediction history); the transform does nothing, so no spectrum is made.
#include "src/fft/sd_fft.h"

#include "platform/iop/spu_adpcm.h" // spu_adpcm_decode_block

namespace {

struct FftStandIn {
  int use_flg;
  int channel;                                // 0 left, 1 right
  SpuAdpcmHistory hist[2];
  s16 pcm[2][SD_FFT_DECODE_SAMPLES];
} g_fft;

} // namespace

void SdSetFFTStart() { g_fft.use_flg = 1; }
void SdSetFFTEnd() { g_fft.use_flg = 0; }
int SdGetFFTStart() { return g_fft.use_flg; }
s16* SdGetDecodeWorkL() { return g_fft.pcm[0]; }
s16* SdGetDecodeWorkR() { return g_fft.pcm[1]; }
void setL() { g_fft.channel = 0; }
void setR() { g_fft.channel = 1; }

void decodeVAG(const u8* src, s16* dst, int count) {
  for (int i = 0; i < count; i++)
    spu_adpcm_decode_block(src + 16 * i, &g_fft.hist[g_fft.channel], dst + SPU_ADPCM_BLOCK_SAMPLES * i);
}

void SdFFTCore() {}
