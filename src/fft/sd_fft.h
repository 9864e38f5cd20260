// The spectrum analysis of the playing song as the song audio's decode step
// reaches it: the start flag, the two sample buffers, the block decoder with
// its channel choice, and the transform.
#pragma once

#include "platform/types.h"

// Blocks of each channel decoded per frame, and the samples they give.
constexpr int SD_FFT_DECODE_BLOCKS = 19;
constexpr int SD_FFT_DECODE_SAMPLES = SD_FFT_DECODE_BLOCKS * 28;

void SdSetFFTStart();
void SdSetFFTEnd();
int SdGetFFTStart(); // 1 while the spectrum display runs
s16* SdGetDecodeWorkL();
s16* SdGetDecodeWorkR();
// The channel whose prediction history the next decodeVAG call carries.
void setL();
void setR();
// Decodes `count` 16-byte ADPCM blocks to 28 samples each.
void decodeVAG(const u8* src, s16* dst, int count);
// Transforms the decoded samples of both channels.
void SdFFTCore();
