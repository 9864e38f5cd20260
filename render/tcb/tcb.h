// The picture file of the system's textures (`tcb_picture`): a 64-byte
// header that starts with "TCB", the image as a GIF IMAGE tag followed by
// its pixels, then the CLUT as a GIF IMAGE tag followed by 32-bit colours in
// the order the GS reads them. The game's texture slots read it
// (render/tex.cpp) and the content tools write it (tools/pic); both use
// this one definition.
//
// Layout (little-endian):
//   0  16  "TCB", a zero byte, zeros
//  16   4  bytes of picture header, CLUT and image
//  20   4  CLUT bytes, its tag included
//  24   4  image bytes, its tag included
//  28   2  picture header size, 48
//  30   2  CLUT colours (16 or 256)
//  32   2  zero
//  34   2  pixel type: 1 16-bit, 2 24-bit, 3 32-bit colour, 4 4-bit, 5 8-bit indexed
//  36   2  width, 38 2 height
//  40  24  zeros
//  64      the image, then the CLUT
//
// Pixels are packed as the GS's host-to-local transfer takes them: rows top
// to bottom, 4-bit pixels two to a byte with the left one in the low half.
// A CLUT of 256 colours is a 16 by 16 transfer in which bits 3 and 4 of the
// colour number trade places; one of 16 colours is 8 by 2 in plain order.
#pragma once

#include "platform/types.h"

constexpr u32 TCB_HEADER_BYTES = 64;
constexpr u32 TCB_OFS_TOTAL = 16;
constexpr u32 TCB_OFS_CLUT_BYTES = 20;
constexpr u32 TCB_OFS_IMAGE_BYTES = 24;
constexpr u32 TCB_OFS_HEAD_SIZE = 28;
constexpr u32 TCB_OFS_COLORS = 30;
constexpr u32 TCB_OFS_TYPE = 34;
constexpr u32 TCB_OFS_W = 36;
constexpr u32 TCB_OFS_H = 38;
constexpr u16 TCB_HEAD_SIZE = 48;
constexpr u32 TCB_TAG_BYTES = 16;

enum TcbType : u32 {
  TCB_CT16 = 1,
  TCB_CT24 = 2,
  TCB_CT32 = 3,
  TCB_T4 = 4,
  TCB_T8 = 5,
};

// Largest side the GS textures take (TW, TH up to 10).
constexpr u32 TCB_MAX_SIDE = 1024;
// One GIF tag carries at most this many quadwords (NLOOP has 15 bits).
constexpr u32 TCB_MAX_PIXEL_QWORDS = 0x7FFF;

// What a pixel type means to the GS.
struct TcbFormat {
  u32 psm;      // GS pixel format
  u32 bits;     // bits per pixel in the transfer
  u32 per_word; // pixels per 32-bit word of local memory
  u32 page_h;   // page height in pixels
};

// False for a type outside 1..5.
bool tcb_format(u32 type, TcbFormat* format);
bool tcb_indexed(u32 type);

// Quadwords of pixels of an image (its tag not counted), rounded up.
u32 tcb_pixel_qwords(u32 type, u32 w, u32 h);
// Bytes of a whole picture file.
u32 tcb_file_bytes(u32 type, u32 w, u32 h, u32 colors);
// The place of colour i in the CLUT's transfer order (16 or 256 colours).
u32 tcb_clut_place(u32 i, u32 colors);
// The GIF IMAGE tag's first doubleword for n quadwords.
u64 tcb_image_tag(u32 qwords);

struct TcbInfo {
  u32 type;
  u32 w, h;
  u32 colors;      // 0 without a CLUT
  u32 image_bytes; // with the tag
  u32 clut_bytes;  // with the tag; 0 without a CLUT
};

enum TcbStatus {
  TCB_OK = 0,
  TCB_ERR_SHORT,     // the header or the data run past the bytes given
  TCB_ERR_TYPE,      // pixel type outside 1..5
  TCB_ERR_SIZE,      // width or height 0 or above 1024, or too many pixels for one tag
  TCB_ERR_IMAGE,     // image bytes or the image's tag do not match width and height
  TCB_ERR_CLUT,      // CLUT colours or bytes, or the CLUT's tag, do not match
};

// Reads and checks the picture at `p` (`len` bytes may be read): every tag
// must be an IMAGE tag whose length is exactly that of its pixels, and both
// parts must lie inside `len`. Direct-colour pictures ignore their CLUT.
TcbStatus tcb_read(const u8* p, u32 len, TcbInfo* info);
const char* tcb_status_name(TcbStatus status);

// Writes a picture: `pixels` packed as described above, `colors` (for the
// indexed types; 16 or 256 of them, 0xAABBGGRR with 0x80 as full alpha) in
// colour-number order. Returns the bytes written, or 0 when the parameters
// are not a picture or `cap` is too small.
u32 tcb_write(u8* out, u32 cap, u32 type, u32 w, u32 h, const u8* pixels, const u32* colors, u32 ncolors);
