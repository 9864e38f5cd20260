// The image library as the camera system calls it: picture records
// (sceImage), the library's memory pointer and its table of blocks, the
// camera frame decoder, the smoothing of the decoder's block borders, the
// grey and colour conversions and the picture copy.
//
// Pictures live in main memory (platform/ee): `data` is an arena address.
// Type 2 pictures hold one u16 per pixel (a luminance or chroma value
// 0..255), type 3 pictures one RGBA word per pixel (alpha 128 = opaque, as
// the GS reads it). Needs the camera library's frame layout; knows nothing
// of the camera system.
#pragma once

#include "platform/types.h"

enum {
  IMAGE_TYPE_16 = 2, // 16-bit pixels
  IMAGE_TYPE_32 = 3, // 32-bit RGBA pixels
};

struct sceImage {
  s32 width;
  s32 height;
  u32 pixels; // width x height
  u32 flags;
  u32 data; // main-memory address of the pixels (0: none)
  s32 type; // IMAGE_TYPE_16 or IMAGE_TYPE_32
};

// Bytes of a picture's pixels (0 for an unknown type).
u32 image_bytes(const sceImage& img);
// The pixels, checked against main memory; null when the picture has no
// data or its size is not sane.
u16* image_pixels16(const sceImage& img);
u32* image_pixels32(const sceImage& img);

// image_mem.cpp: the memory pointer and the block table. Blocks are taken
// downward from the pointer and never below `bottom`; they are given back
// all at once.
constexpr int IMAGE_BLOCKS = 64;
void image_mem_bind(u32 top, u32 bottom);
u32 image_mem_pointer();
// A zero-filled block of `bytes` (rounded up to 64) below the pointer: its
// address, or 0 when it would reach below the bottom or the table is full.
u32 image_block_alloc(u32 bytes);
int image_block_count();
void image_block_free_all();

// image_decode.cpp: the frame decoder. Checks the frame's header, sizes
// and CRC against `cap`, the bytes of the buffer the frame lies in; fills
// the 320 x 240 luminance picture and the two 160 x 120 chroma pictures
// (type 2). `work` is the decoder's work buffer (at least
// IMAGE_DECODE_WORK bytes). 0 when decoded; non-zero (nothing written)
// when the frame or a picture is refused.
constexpr u32 IMAGE_DECODE_WORK = 307264;
int image_decode_frame(const u8* frame, u32 cap, sceImage* lum, sceImage* cb, sceImage* cr, u8* work, u32 work_bytes);
// Softens the 8-pixel block borders of a type 2 picture.
void image_smooth_blocks(sceImage* img);

// image_conv.cpp: conversions and copies. image_convert_init prepares the
// colour tables (once is enough). image_grey fills a type 3 picture from a
// type 2 one: R = G = B = the value (to 0..255), alpha 128 with flag 1,
// else the value itself. image_colour fills it from luminance and
// half-size chroma in colour mode 0 (the camera's), 1 or 2; alpha 128; any
// other mode writes nothing. image_to_rgba is the grey (flag 1) or mode 0
// conversion. All return 1, or 0 when nothing was written.
void image_convert_init();
int image_grey(const sceImage& lum, sceImage* dst, int flag);
int image_colour(const sceImage& lum, const sceImage& cr, const sceImage& cb, sceImage* dst, int mode);
int image_to_rgba(const sceImage& lum, const sceImage& cb, const sceImage& cr, bool grey, sceImage* dst);
// Copies a picture onto one of the same size and type: 1, or 0 refused.
int image_copy(const sceImage& src, sceImage* dst);
// The saturated difference older - newer of two type 2 pictures into dst.
int image_sub_sat(const sceImage& older, const sceImage& newer, sceImage* dst);

// image_ops.cpp: the filters' operations on type 2 pictures (type 3 for the
// blend), 1 done, 0 refused (no pixels, sizes that differ, a bad shift).
// Pixels past an edge read as the nearest edge pixel; results saturate at
// 65535.
// The blurs work in place: 1-4-6-4-1 (5 x 5) or 1-2-1 (3 x 3) in both
// directions, shifted right by s (8 and 4 normalise). The forward walk
// puts each window's sum at its first pixel, the backward walk at its
// last, so a forward and a backward pass together leave the picture where
// it was.
int image_blur5_forward(sceImage* img, int s);
int image_blur5_backward(sceImage* img, int s);
int image_blur3_forward(sceImage* img, int s);
int image_blur3_backward(sceImage* img, int s);
// 128 - (right-hand neighbour - pixel), to 0..255.
int image_emboss(const sceImage& src, sceImage* dst);
// |4 x centre - left - right - up - down| / 8.
int image_laplacian(const sceImage& src, sceImage* dst);
// 255 where pixel / 2 <= (the sum of the four pixels two places away) / 8, else 0.
int image_edge(const sceImage& src, sceImage* dst);
int image_fill(sceImage* img, u16 value);
int image_and(const sceImage& a, const sceImage& b, sceImage* dst);
// Per byte of two RGBA pictures: (a + b x (2^n - 1)) >> n, n 0..8.
int image_blend(const sceImage& a, const sceImage& b, sceImage* dst, int n);
