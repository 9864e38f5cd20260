// The spectrum analysis: its flags, the work area's getters, the window and
// the per-frame transform of both channels.
#include "src/sound/fft/sd_fft.h"

#include "platform/ee/ee.h"              // ee_ptr
#include "src/sound/vxdecode/vxdecode.h" // setL, setR, decodeVAG

#include <xmmintrin.h> // SSE

#include <cmath>   // cosf
#include <cstdio>  // printf
#include <cstring> // memset

namespace {

fft_work g_fft;

// One channel: windowed samples in, magnitudes of bins 0..255 out.
void transform(FftOpeWork* w, const s16* pcm, f32* buff, f32* out) {
  for (int j = 0; j < SD_FFT_POINTS; j++) {
    buff[2 * j] = static_cast<f32>(pcm[j]) * w->window_table[j];
    buff[2 * j + 1] = 0.0f;
  }
  // The table is rebuilt every time, as the package does on its first call.
  SdMakewt(256, w->sdwork, w->sdtable);
  SdBitrv2conj(2 * SD_FFT_POINTS, w->sdwork + 2, buff);
  SdCftbsub(2 * SD_FFT_POINTS, buff, w->sdtable);
  // Four bins at a time: the same rounded products, sum and square root.
  for (int k = 0; k < SD_FFT_BINS; k += 4) {
    __m128 a = _mm_loadu_ps(buff + 2 * k), b = _mm_loadu_ps(buff + 2 * k + 4);
    __m128 re = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)), im = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
    _mm_storeu_ps(out + k, _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(re, re), _mm_mul_ps(im, im))));
  }
}

} // namespace

fft_work* p_fft_work = &g_fft;

int SdFFTInit(u32 addr) {
  std::memset(p_fft_work, 0, sizeof(fft_work));
  p_fft_work->fft_ope_work = reinterpret_cast<FftOpeWork*>(ee_ptr(addr, sizeof(FftOpeWork)));
  std::printf("set_fft_window\n");
  f32* win = p_fft_work->fft_ope_work->window_table;
  for (int j = 0; j < SD_FFT_POINTS; j++)
    win[j] = 0.5f - 0.5f * std::cos(6.283184f * static_cast<f32>(j) / 512.0f);
  p_fft_work->use_flg = 1;
  return static_cast<int>(sizeof(FftOpeWork));
}

void SdSetFFTStart() { p_fft_work->use_flg = 1; }
void SdSetFFTEnd() { p_fft_work->use_flg = 0; }
int SdGetFFTStart() { return p_fft_work->use_flg; }
void SdSetFFTSet(int value) { p_fft_work->set_flg = value; }
int SdGetFFTSet() { return p_fft_work->set_flg; }
s16* SdGetDecodeWorkL() { return p_fft_work->fft_ope_work->pcmdata_left; }
s16* SdGetDecodeWorkR() { return p_fft_work->fft_ope_work->pcmdata_right; }
f32* SdGetFFTWorkL() { return p_fft_work->fft_ope_work->fftdata_left; }
f32* SdGetFFTWorkR() { return p_fft_work->fft_ope_work->fftdata_right; }

void SdFFTCore() {
  FftOpeWork* w = p_fft_work->fft_ope_work;
  transform(w, w->pcmdata_left, w->buff_left, w->fftdata_left);
  transform(w, w->pcmdata_right, w->buff_right, w->fftdata_right);
  p_fft_work->set_flg = 1;
}

void SdFFTDecodeBlocks(s64 cursor, SdFFTBlockAt at, void* ctx) {
  s16* out[2] = {SdGetDecodeWorkL(), SdGetDecodeWorkR()};
  for (int b = 0; b < SD_FFT_DECODE_BLOCKS; b++, cursor += VAG_BLOCK_BYTES)
    for (int c = 0; c < 2; c++) {
      s16* dst = out[c] + VAG_BLOCK_SAMPLES * b;
      const u8* src = at(cursor, c, ctx);
      if (!src) {
        std::memset(dst, 0, VAG_BLOCK_SAMPLES * sizeof(s16));
        continue;
      }
      c == 0 ? setL() : setR();
      decodeVAG(src, dst, 1);
    }
}
