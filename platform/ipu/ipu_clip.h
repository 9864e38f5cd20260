// The byte layout of a movie clip file and of the IPU stream inside it, one
// definition for the game's decoder (which reads and checks it) and the
// tools (which write it). Little-endian.
//
//   clip file
//     0       u32   offset from the file's start to the IPU stream (16-aligned)
//     4       12    not read
//     16      8 × (frames + 1)  frame table: u32 offset of the frame from the
//                   stream's start (16-aligned, ascending), u32 IPU command
//                   word (a BCLR) issued before the frame is fed; the last
//                   entry marks the end of the last frame
//   IPU stream
//     0       8     not read
//     8       u16   width in pixels (a multiple of 16)
//     10      u16   height in pixels (a multiple of 16)
//     12      u32   frame count
//     16      the frames
//   frame
//     one flag byte (IPU_CTRL's coding fields >> 16, bit 2 the DTD flag),
//     the macroblocks of the picture for IDEC, then zero bits: at least 32,
//     up to the next 16-byte boundary. Each frame is fed with the 32 bytes
//     after its end, which must still lie in the clip's room.
#pragma once

#include "platform/types.h"

constexpr u32 CLIP_STREAM_OFFSET = 0;
constexpr u32 CLIP_FRAME_TABLE = 16;
constexpr u32 CLIP_FRAME_ENTRY = 8;
constexpr u32 CLIP_ALIGN = 16;
constexpr u32 CLIP_FEED_PAST = 32; // bytes fed past each frame's end

constexpr u32 IPU_STREAM_HEADER = 16;
constexpr u32 IPU_STREAM_WIDTH = 8;
constexpr u32 IPU_STREAM_HEIGHT = 10;
constexpr u32 IPU_STREAM_FRAMES = 12;

// Flag byte bits.
constexpr u8 CLIP_FLAG_IDP_MASK = 0x03; // intra DC precision
constexpr u8 CLIP_FLAG_DTD = 0x04;      // macroblocks carry dct_type
constexpr u8 CLIP_FLAG_AS = 0x08;       // alternate scan
constexpr u8 CLIP_FLAG_IVF = 0x10;      // intra VLC format 1
constexpr u8 CLIP_FLAG_QST = 0x20;      // non-linear quantiser scale
constexpr u8 CLIP_FLAG_MP1 = 0x80;      // MPEG-1 stream

// The largest picture a clip may hold.
constexpr u32 CLIP_MAX_WIDTH = 640;
constexpr u32 CLIP_MAX_HEIGHT = 448;

// A picture's decoded size: macroblocks of 16 × 16 RGB32 pixels.
constexpr u32 CLIP_MB_BYTES = 1024;
constexpr u32 clip_mbs(u32 w, u32 h) { return (w / 16) * (h / 16); }
