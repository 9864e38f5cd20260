// 16-bit stereo WAV files for listening to songs and previews.
#pragma once

#include "platform/types.h"

#include <vector> // samples

// Writes interleaved-on-disk stereo from two channels; false when the file
// cannot be written.
bool wav_write(const char* path, const std::vector<s16>& left, const std::vector<s16>& right, int rate);
