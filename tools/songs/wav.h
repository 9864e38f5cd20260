// 16-bit stereo WAV files for listening to songs and previews, and the
// whole-file read the song tools share.
#pragma once

#include "platform/types.h"

#include <vector> // samples

// Writes interleaved-on-disk stereo from two channels; false when the file
// cannot be written.
bool wav_write(const char* path, const std::vector<s16>& left, const std::vector<s16>& right, int rate);

// Reads a whole file; false when it cannot be opened.
bool file_read_all(const char* path, std::vector<u8>* out);
