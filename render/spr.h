// The sprite registry: 349 sprite numbers bound to texture slots. Numbers
// 0-38 come from the resident sprite pack, 39-160 from the texture bank of
// the current mode, 161-348 are registered by the screens themselves. A
// picture is decompressed to a moving load address in the scene's bump
// area and registered in the next texture slot, stack fashion: reset and
// reload rebuild it from the bottom.
#pragma once

#include "platform/types.h"

// One entry per sprite number; member names are the system's own.
struct tex_bind {
  s16 id;           // texture slot, -1 when not bound
  s16 type;         // picture kind of the PS1-style primitives, -1 for the fixed entries
  s16 px, py;       // place in the PS1-style picture space (0 after spr_use)
  s16 pw, ph;       // picture size (filled by spr_use)
  s16 clut;         // CLUT mode of the PS1-style primitives
  u8 sub_x, sub_y;  // sub-position inside the picture
  const char* name;
  s16 state;        // 1 when loaded and bound
  s16 cx, cy;       // CLUT place in the PS1-style picture space
};

constexpr int SPR_ENTRIES = 349;
constexpr int SPR_RESIDENT = 39;   // 0-38: the resident sprite pack
constexpr int SPR_BANK_END = 161;  // 39-160: the texture bank
constexpr int SPR_FONT = 13;       // the resident pack's font picture
constexpr int SPR_BLACK = 17;      // loaded first by every reset
// A compressed picture whose length its caller does not know may reach
// the end of main memory.
constexpr u32 SPR_LEN_UNKNOWN = 0xFFFFFFFF;

// The file-name entries lang_path_fix walks.
struct lang_path_entry {
  s16 key;        // a negative key ends the list
  u8 pad[14];
  char path[32];
};
static_assert(sizeof(lang_path_entry) == 48);

// spr.cpp
void spr_table_init();
void spr_reset();
void spr_reset_load_set(u32 mask);
void spr_load_set(const u32* mask);
int spr_load(int n);
// Decompresses the caller's picture (`len` bytes of LZ-B) and registers it
// as sprite n: 1 when it was read, else 0.
int spr_register(u32 addr, int n, u32 len = SPR_LEN_UNKNOWN);
// Registers a picture that is already decompressed (at most `avail` bytes
// of it are read): the slot, or -1.
int spr_register_image(u32 addr, int n, u32 avail = SPR_LEN_UNKNOWN);
void spr_pop();
void spr_set_load_addr(u32 addr);
u32 spr_get_load_addr();
int spr_get_count();
// Decompresses sprite n to `buffer`; its length rounded up to 16, or 0.
u32 spr_image_size(u32 buffer, int n);
tex_bind* spr_use(int n);
tex_bind* spr_get(int n);
void font_tex_load();
void lang_path_fix();
void lang_path_fix_list(lang_path_entry* list);
void spr_make_patterns();
void spr_stub_nop();
int spr_query_true();
int spr_query_true2();
int spr_query_false();
