// Song audio files (layout in core/sd_song_format.h): encoding 44.1 kHz
// stereo into the file, and decoding a file back for the inspectors and
// the tests.
#pragma once

#include "platform/types.h"

#include <string> // error text
#include <vector> // bytes and samples

// The whole file: header and interleaved ADPCM blocks, the audio padded
// with silence to whole blocks.
std::vector<u8> song_audio_encode(const std::vector<s16>& left, const std::vector<s16>& right);

// Decodes a file of `size` bytes; false with a message when the header or
// the size do not match the layout.
bool song_audio_decode(const u8* file, size_t size, std::vector<s16>* left, std::vector<s16>* right,
                       u32* rate, std::string* err);
