// The clip encoder of the content tools: RGBA pictures to intra-coded IPU
// frames (the code tables of platform/ipu/ipu_vlc.h), frames to clip files
// (the layout of platform/ipu/ipu_clip.h), rate control to a byte budget,
// and the way back through the IPU stand-in's own decoder for the
// inspectors and the quality figures.
#pragma once

#include "platform/types.h"

#include <functional>
#include <string>
#include <vector>

// How a frame is coded: the flag byte's fields and the quantiser scale
// code (1-31) of every macroblock.
struct ClipCoding {
  u8 flags = 0x20; // CLIP_FLAG_*: non-linear quantiser scale by default
  int qsc = 8;
  bool field = false; // with CLIP_FLAG_DTD: code every macroblock with field DCT
};

// A picture of w × h pixels (multiples of 16), RGBA bytes row by row.
struct ClipPicture {
  int w = 0, h = 0;
  std::vector<u8> rgba;
};

// One frame's bytes: the flag byte, the macroblocks, zero bits (at least
// 32) to the next 16-byte boundary.
std::vector<u8> clip_encode_frame(const ClipPicture& p, const ClipCoding& c);
// Decodes a frame's bytes back to a picture as the game would; false when
// the frame does not decode to every macroblock.
bool clip_decode_frame(const u8* frame, size_t size, int w, int h, ClipPicture* out);
// Peak signal-to-noise ratio in dB of the colour channels (99 when equal).
double clip_psnr(const ClipPicture& a, const ClipPicture& b);

// The whole clip file of coded frames.
std::vector<u8> clip_file_build(int w, int h, const std::vector<std::vector<u8>>& frames);
// A clip file's pieces, checked against the file's own length (the tools'
// reading; the game checks with ipu_open).
struct ClipInfo {
  u32 stream = 0;
  int w = 0, h = 0;
  u32 frames = 0;
  std::vector<u32> offset; // frames + 1, from the stream's start
  std::vector<u32> command;
};
bool clip_file_parse(const std::vector<u8>& file, ClipInfo* out, std::string* error);

// Encodes pictures into a clip file of at most `budget` bytes: each frame
// gets the finest quantiser scale that keeps it within an equal share of
// the budget. False when even the coarsest does not fit. With `stats` each
// frame is decoded again for its quality figure.
struct ClipStats {
  double psnr_min = 0, psnr_mean = 0;
  size_t bytes = 0;
};
bool clip_encode_clip(const std::vector<ClipPicture>& pics, size_t budget, std::vector<u8>* file, ClipStats* stats);
// The same for n pictures made on demand by `picture` (called from
// `threads` threads at once, each frame once); the frames' bytes.
bool clip_encode_frames(int n, size_t budget, const std::function<ClipPicture(int)>& picture, int threads,
                        std::vector<std::vector<u8>>* frames, ClipStats* stats);
// Bytes of a clip file of n frames beyond its frames' own.
size_t clip_file_overhead(size_t n);
