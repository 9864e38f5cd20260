// WAV files of 16-bit PCM, mono or stereo: the one reader and writer of the
// host side and the tools (the sound output's WAV back end, the song and
// sound-bank tools, speech from espeak-ng, the tests).
//
// Layout written (little-endian): "RIFF", u32 36 + data bytes, "WAVE",
// "fmt ", u32 16, u16 1 (PCM), u16 channels, u32 rate, u32 bytes a second,
// u16 bytes a frame, u16 16 (bits), "data", u32 data bytes, then the frames,
// each channel's sample in turn.
//
// The reader takes any chunk order with "fmt " before "data", skips other
// chunks (padded to even lengths), and checks every chunk against the
// file's length. A data chunk that claims more bytes than follow it (a WAV
// written to a pipe, whose writer could not go back to fill in its sizes)
// ends at the end of the file.
#pragma once

#include "platform/types.h"

#include <cstdio> // FILE
#include <string> // paths, errors
#include <vector> // samples

constexpr u32 HOST_WAV_HEADER_BYTES = 44;
constexpr u32 HOST_WAV_MAX_RATE = 96000;

struct HostWav {
  u32 rate = 44100;
  u32 channels = 2;         // 1 or 2
  std::vector<s16> samples; // frames, each channel's sample in turn
};

inline size_t host_wav_frames(const HostWav& w) { return w.channels ? w.samples.size() / w.channels : 0; }

// False with a reason when the bytes are not a WAV of 16-bit mono or stereo
// PCM at 1 to HOST_WAV_MAX_RATE frames a second.
bool host_wav_parse(const u8* data, size_t size, HostWav* out, std::string* error);
bool host_wav_read(const std::string& path, HostWav* out, std::string* error);

// The 44-byte header of `frames` frames (sizes past 4 GiB are held at the
// largest the format can say).
void host_wav_header(u8* out, u32 channels, u32 rate, u64 frames);
// The whole file.
std::vector<u8> host_wav_bytes(const HostWav& w);
bool host_wav_write(const std::string& path, const HostWav& w);
// Two channels of equal length (the shorter one sets it) as a stereo file.
bool host_wav_write_stereo(const std::string& path, const std::vector<s16>& left, const std::vector<s16>& right,
                           u32 rate);

// A WAV file written as it goes, for output whose length is not known at
// the start. Its header is brought up to date by host_wav_stream_sync and
// at the close; a pipe, which cannot go back, gets the largest sizes once.
// Every call returns false once any write has failed, so a full disc is
// noticed at the next call.
struct HostWavStream {
  FILE* f;
  u32 channels, rate;
  u64 frames;
  bool seekable;
  bool failed;
};

// Null with a reason when the file cannot be created.
HostWavStream* host_wav_stream_open(const std::string& path, u32 channels, u32 rate, std::string* error);
bool host_wav_stream_write(HostWavStream* s, const s16* samples, size_t frames);
// Writes the header's sizes and flushes what was written.
bool host_wav_stream_sync(HostWavStream* s);
// Syncs, closes and frees the stream.
bool host_wav_stream_close(HostWavStream* s);
