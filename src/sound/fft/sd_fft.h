// The spectrum analysis of the playing song: the work area the caller
// places in main memory, the start and new-spectrum flags, the Hann window
// and the transform of both channels' decoded samples into the magnitudes
// of bins 0..255; and the FFT routines it runs (complex transforms over
// interleaved real and imaginary floats, with an integer work of the
// bit-reversal table and a cosine/sine table).
//
// Needs: main memory, the block decoder. Leaves out: where the song audio
// lies (the song feed's decode step says) and the drawing.
#pragma once

#include "platform/types.h"

#include <cstddef> // offsetof

// Blocks of each channel decoded per frame, and the samples they give.
constexpr int SD_FFT_DECODE_BLOCKS = 19;
constexpr int SD_FFT_DECODE_SAMPLES = SD_FFT_DECODE_BLOCKS * 28;
constexpr int SD_FFT_POINTS = 512;
constexpr int SD_FFT_BINS = 256;
// The decode cursor (a channel byte position in the song audio) starts this
// far behind the stream and advances this far times the tempo rate a frame.
constexpr s64 SD_FFT_LEAD_BYTES = 7296;
constexpr u32 SD_FFT_STEP_BYTES = 400;

// The analysis work area, as it lies in main memory.
struct FftOpeWork {
  s32 sdwork[256];                    // the bit-reversal work: size, flag, table
  f32 window_table[SD_FFT_POINTS];    // the Hann window
  f32 sdtable[1024];                  // the cosine/sine table
  f32 buff_right[2 * SD_FFT_POINTS + 2]; // complex points, real and imaginary interleaved
  f32 buff_left[2 * SD_FFT_POINTS + 2];
  s16 pcmdata_right[SD_FFT_DECODE_SAMPLES];
  s16 pcmdata_left[SD_FFT_DECODE_SAMPLES];
  f32 fftdata_right[SD_FFT_BINS];     // magnitudes of bins 0..255
  f32 fftdata_left[SD_FFT_BINS];
};
static_assert(sizeof(FftOpeWork) == 19552);
static_assert(offsetof(FftOpeWork, window_table) == 1024);
static_assert(offsetof(FftOpeWork, sdtable) == 3072);
static_assert(offsetof(FftOpeWork, buff_right) == 7168);
static_assert(offsetof(FftOpeWork, buff_left) == 11272);
static_assert(offsetof(FftOpeWork, pcmdata_right) == 15376);
static_assert(offsetof(FftOpeWork, pcmdata_left) == 16440);
static_assert(offsetof(FftOpeWork, fftdata_right) == 17504);
static_assert(offsetof(FftOpeWork, fftdata_left) == 18528);

struct fft_work {
  FftOpeWork* fft_ope_work; // the work area, placed by SdFFTInit's caller
  s32 set_flg;              // 1: a new spectrum not yet displayed
  s32 use_flg;              // 1: the analysis is wanted
};
extern fft_work* p_fft_work;

// sd_fft.cpp
// Places the work area at main-memory address `addr`, fills the window,
// turns the analysis on and returns the area's size.
int SdFFTInit(u32 addr);
void SdSetFFTStart();
void SdSetFFTEnd();
int SdGetFFTStart();
void SdSetFFTSet(int value);
int SdGetFFTSet();
s16* SdGetDecodeWorkL();
s16* SdGetDecodeWorkR();
f32* SdGetFFTWorkL();
f32* SdGetFFTWorkR();
// Windows and transforms both channels' samples; sets the new-spectrum flag.
void SdFFTCore();
// The decode step's block walk: the 19 blocks of each channel from channel
// byte `cursor` into the sample buffers. `at` gives a block's 16 bytes, or
// null where there is no audio (before the song, past its end), which
// decodes as silence.
typedef const u8* (*SdFFTBlockAt)(s64 p, int channel, void* ctx);
void SdFFTDecodeBlocks(s64 cursor, SdFFTBlockAt at, void* ctx);

// sd_fft_pkg.cpp: n counts floats (n / 2 complex points); ip is the
// integer work, w the cosine/sine table.
void SdMakewt(int nw, s32* ip, f32* w);
void SdBitrv2(int n, s32* ip, f32* a);
void SdBitrv2conj(int n, s32* ip, f32* a);
void SdCft1st(int n, f32* a, const f32* w);
void SdCftmdl(int n, int l, f32* a, const f32* w);
void SdCftbsub(int n, f32* a, const f32* w);
