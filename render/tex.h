// Texture slots and the VRAM allocator. Pictures stay in main memory; VRAM
// is a cache refilled every frame: a registered slot is given blocks by a
// bump allocator and uploaded on its first use in a frame, and stays
// resident until the next frame begin or until a later upload overwrites
// it. Six system textures (the fonts and two resident pictures) are sent
// again at every frame begin at the bottom of the texture area, in packet
// channel 2, after channels 0 and 1 have drawn.
#pragma once

#include "platform/types.h"

// A texture slot; member names are the system's own.
struct tex_slot {
  u32 addr;       // the registered picture (file or raw pixels)
  u32 pict_addr;  // the image data that is uploaded
  u32 clut_addr;  // the CLUT data that is uploaded, 0 without
  u64 regTex0;    // the GS TEX0 value
  u64 size;       // VRAM blocks of the image
  u64 flg;        // TEX_FLG_* bits
  f32 rw, rh;     // width and height rounded up to powers of two
  u16 pict_size;  // quadwords of image data sent
  u16 clut_size;  // quadwords of CLUT data sent
  u16 w, h;       // picture size in pixels
  u16 tbw;        // buffer width in 64-pixel units
  u16 tw, th;     // log2 of rw, rh
  u16 psm, cpsm;  // GS pixel formats of image and CLUT
  u16 colors;     // CLUT colours, 0 without
};

constexpr u64 TEX_FLG_REGISTERED = 0x01;
constexpr u64 TEX_FLG_RESIDENT = 0x02;
constexpr u64 TEX_FLG_CLUT = 0x04; // 4-bit and 8-bit pictures
constexpr u64 TEX_FLG_VRAM = 0x08; // placed in VRAM by its owner
constexpr u64 TEX_FLG_RAW = 0x10;  // raw pixels without their own GIF tag

// The slot table's ranges.
constexpr int TEX_SLOTS = 254;
constexpr int TEX_GENERAL = 240;   // 0-239: scenes, sprites, movie frames
constexpr int TEX_USER_BASE = 240; // 240-247: user slots 0-7
constexpr int TEX_USERS = 8;
constexpr int TEX_SYS_BASE = 248;  // 248-253: system slots 0-5
constexpr int TEX_SYS_SLOTS = 6;
constexpr int TEX_ALLOC_SLOTS = 248; // the allocator and the frame reset cover 0-247

// VRAM areas, in blocks of 256 bytes.
constexpr u32 VRAM_CLUT_AREA = 9472;   // 256 blocks, 4 per CLUT
constexpr u32 VRAM_CLUT_BLOCKS = 256;
constexpr u32 VRAM_IMAGE_AREA = 9728;  // up to block 16,383
constexpr u32 VRAM_END = 16384;
constexpr u32 VRAM_CLUT_SIZE = 4;

// Where a picture may end when its caller does not know: as far as main
// memory reaches.
constexpr u32 TEX_AVAIL_MEMORY = 0xFFFFFFFF;

// tex.cpp: registration. tex_register reads the picture file at `addr`
// (at most `avail` bytes of it) into `slot`; 1 when it was read, 0 when the
// slot number is out of range or the picture is refused (a line says why;
// the slot is then left free).
int tex_register(u32 addr, int slot, u32 avail = TEX_AVAIL_MEMORY);
// Raw pixels of user slot 240 + n (n 0-7); format 0 PSMCT32, 1 PSMCT24,
// 2 PSMCT16. 1 when registered, 0 when refused.
int tex_register_user(u32 addr, int n, int width, int height, int format);
// An image already in VRAM: {block, psm, CLUT block, cpsm, w, h, colors}.
int tex_register_vram(const u32* desc, int slot);
void tex_sys_init();
int tex_find_free();
int tex_find_free_user();
void tex_clear(int slot);
void tex_clear_all();
void tex_get(tex_slot* dst, int slot);
void tex_get_sys(tex_slot* dst, int n);
// The slot record itself, for the sibling modules and tests (null when out
// of range).
tex_slot* tex_slot_get(int slot);

// tex.cpp: use and selection. tex_use: -1 for an unregistered slot, else
// the blocks uploaded (0 when it was resident); the record is copied. The
// slot's TEX0 is written after every upload, current or not. tex_set_clut
// points a slot at another CLUT until its next upload, which puts its own
// CLUT back: make the slot resident first.
int tex_use(tex_slot* dst, int slot);
int tex_use_now(int slot);
int tex_use_user(tex_slot* dst, int n);
void tex_select(int slot);
void tex_select_on(int slot, int target);
int tex_select_palette(int slot, int target, int palette);
void tex_set_clut(u32 clut_block, int is256, int slot);
int tex_resident(int slot);
int tex_cur_slot();
int tex_cur_palette();
// No slot and no palette current (every frame begin).
void tex_cur_reset();
int tex_reupload(int slot, int target);
// Uploads the slot at the given blocks into the target's channel and
// writes its TEX0; the result is the slot's size.
int tex_upload(int slot, int target, u32 image_block, u32 clut_block);
void tex_frame_reset();
void tex_sys_resend();

// vram.cpp: the allocator.
struct vram_area {
  s32 free;  // blocks in the area
  s32 start; // first block
  s32 head;  // slot whose data lies at start, -1 for none
  s32 tail;  // the last slot of the chain, -1 for none
  s32 base;  // blocks kept back for other uses
  s32 remaining[TEX_ALLOC_SLOTS]; // blocks left after that slot's data
  s32 next[TEX_ALLOC_SLOTS];      // the slot allocated after it, -1 at the end
};

void vram_reset();
void vram_set_bases(int image_base, int clut_base);
u32 vram_image_start();
u32 vram_clut_start();
// Gives the slot its image blocks and, with a CLUT, its CLUT blocks.
void vram_alloc(int slot, u32* image_block, u32* clut_block);
void vram_evict_overlaps(int slot);
const vram_area* vram_image_area();
const vram_area* vram_clut_area();
