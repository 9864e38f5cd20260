// The 2D primitive layer: primitive records and their executor, the
// primitive objects (pools of records drawn at one priority layer), the
// primitive layers (ring lists of sprites), the sprite pool, and the bitmap
// number and text printers with the text overlay on object 9.
//
// Every record reaches the screen through prim_exec, which turns it into
// one draw record of the packet layer (gs_prim.h) at one of 16 priority
// layers: layer 0 is the front-most, 15 the back-most. Screen coordinates
// are signed 16-bit pixels with the origin at the screen centre. The
// objects, the layers and the sprite pool are double-buffered: every
// operation addresses the half that g_draw_w.buffer_id selects, except the
// clip-header switches, which write both halves.
#pragma once

#include "platform/types.h"

struct tex_bind; // a sprite registry entry

// Record codes.
enum {
  PRIM_NONE = 0,  // draws nothing
  PRIM_RECT = 1,  // rectangle
  PRIM_LINE = 2,  // one line
  PRIM_LINE2 = 3, // two joined lines
  PRIM_LINE3 = 4, // three joined lines
  PRIM_SPRT = 5,  // sprite
  PRIM_FT4 = 6,   // flat textured quad
  PRIM_GT4 = 7,   // Gouraud textured quad
};

constexpr int PRIM_LAYERS = 16;

// CLUT id n >= 1 points a texture at the 256-colour CLUT at this block
// + 4 (n - 1).
constexpr u32 PRIM_CLUT_BASE = 9440;

// One textured vertex; `word` is the CLUT id (vertex 0, read as u16), the
// page word (1), the palette (2) or the semi-transparency mode (3).
struct prim_tv {
  s16 x, y, u, v;
  s16 word;
};

// A Gouraud vertex: its colour (the low byte of each counts), then the
// textured vertex.
struct prim_gv {
  s16 r, g, b, spare;
  prim_tv t;
};

struct prim_rect_f {
  s16 x, y, w, h;
};

struct prim_lines_f {
  s16 xy[8]; // x0, y0, x1, y1, x2, y2, x3, y3
};

struct prim_sprt_f {
  s16 x, y, u, v;
  s16 clut; // CLUT id, read as u16
  s16 w, h;
  s16 pal; // low 4 bits: one of the texture's 16 palettes
  s16 abr; // semi-transparency mode
};

// Vertices 0 top left, 1 top right, 2 bottom left, 3 bottom right.
struct prim_ft4_f {
  prim_tv v[4];
};

struct prim_gt4_f {
  prim_tv v0;     // colour from the header
  prim_gv g[3];   // vertices 1 to 3
};

// A primitive record: the common header, then the fields of its code. The
// CLUT id lies at the same place for codes 5, 6 and 7.
struct prim_rec {
  u16 code;
  s16 tex; // texture slot, -1 none
  u8 r, g, b;
  u8 semi; // non-zero: semi-transparent
  union {
    prim_rect_f rect;
    prim_lines_f lines;
    prim_sprt_f sprt;
    prim_ft4_f ft4;
    prim_gt4_f gt4;
  };
};

// prim.cpp: the executor and the record setters.
void prim_exec(int layer, prim_rec* p);
void prim_z_reset();
void prim_set_rect(prim_rec* p);
void prim_set_sprt(prim_rec* p);
void prim_set_ft4(prim_rec* p);
void prim_set_gt4(prim_rec* p);
void prim_set_tex(prim_rec* p, int slot);
void prim_set_semitrans(prim_rec* p, int on);
void prim_spr_set_clut(prim_rec* p, int id);
void prim_ft4_set_clut(prim_rec* p, int id);
void prim_gt4_set_clut(prim_rec* p, int id);
void prim_spr_set_pal(prim_rec* p, int pal);
void prim_spr_set_abr(prim_rec* p, int mode);
void prim_ft4_set_pal(prim_rec* p, int pal);
void prim_ft4_set_abr(prim_rec* p, int mode);
void prim_ft4_set_tpage(prim_rec* p, int page);
void prim_gt4_set_pal(prim_rec* p, int pal);
void prim_gt4_set_abr(prim_rec* p, int mode);

// prim_obj.cpp: ten primitive objects of 256 records per bank.
constexpr int POBJ_OBJECTS = 10;
constexpr int POBJ_RECORDS = 256;
constexpr int POBJ_KIND_NONE = 0;   // not drawn
constexpr int POBJ_KIND_RAW = 15;   // records filled by the caller
constexpr int POBJ_KIND_RESET = 19; // puts the object back to kind 0

struct prim_obj {
  u32 header_on[2];       // first: the clip header is on; second: never set
  prim_rec header[2];     // handed to the drawing-area hooks; keep code 0
  prim_rec prims[POBJ_RECORDS];
  s16 count;              // records in use
  u8 kind;
  u8 mode;                // recorded by pobj_set_rect
  s8 blend;               // a mode >= 0 (on), or -1 - the last mode (off)
  s16 r, g, b, spare;     // last colour given to pobj_set_color
  s16 rx, ry, rw, rh;     // recorded by pobj_set_rect
  s16 clut_x, clut_y;     // last position given to pobj_set_clut
  s16 layer;              // prim_exec layer
};

void pobj_init_all();
prim_obj* pobj_get(int bank, int obj);
void pobj_set_kind(int obj, int kind);
int pobj_set_count(int obj, int n);
void pobj_set_layer(int obj, int layer);
void pobj_set_color(int obj, int r, int g, int b);
void pobj_set_blend(int obj, int b);
void pobj_set_clut(int obj, int x, int y);
void pobj_set_rect(int obj, int x, int y, int w, int h, int mode);
void pobj_enable_header(int obj, int x, int y, int w, int h);
void pobj_disp(int obj);
void pobj_prim_set_tex(int obj, int n, int slot);
void pobj_prim_set_rgb(int obj, int n, int r, int g, int b);
void pobj_prim_set_xywh(int obj, int n, int x, int y, int w, int h);
void pobj_prim_set_xy4(int obj, int n, const s32* x, const s32* y);
void pobj_prim_set_uvwh(int obj, int n, int u, int v, int w, int h, int clut, int semi);
void pobj_prim_set_pal(int obj, int n, int pal);
void pobj_prim_clear_pal(int obj, int n);
void pobj_prim_set_clut(int obj, int n, int id);
void pobj_prim_set_tpage1(int obj, int n);
// The CLUT id of a CLUT position; (0, 0) gives 0.
u16 pobj_clut_id(int x, int y);
// The blend rule of the objects and the layers: stores the blend that
// asking for b leaves, and returns true when the used records' semi-
// transparency switches (to *on).
bool prim_blend_step(s8* blend, int b, bool* on);

// prim_layer.cpp: six ring lists of 200 sprites per buffer, and the sprite
// pool of 256 records per buffer.
constexpr int PRIM_LAYER_LISTS = 6;
constexpr int PRIM_LAYER_ELEMS = 200;
constexpr int SPRITE_POOL_SLOTS = 256;

struct prim_layer_elem {
  u32 mode_word; // rewritten by the uvwh and blend setters, never read when drawing
  prim_rec rec;
};

struct prim_layer {
  u32 header_on;
  prim_rec head_start[2], head_end[2]; // per display buffer; keep code 0
  prim_layer_elem elem[PRIM_LAYER_ELEMS];
  s16 count; // elements in use
  s16 start; // ring start, 0..count
  u16 open;  // non-zero: drawn
  s8 blend;  // as the objects' blend
  s16 prio;  // prim_exec layer
};

void prim_layer_init_all();
prim_layer* prim_layer_get(int buffer, int layer);
void prim_layer_open(int layer, int flag);
int prim_layer_count(int layer, int c);
int prim_layer_start(int layer, int s);
void prim_layer_set_prio(int layer, int prio);
void prim_layer_set_tex(int layer, int n, int slot);
void prim_layer_set_xy(int layer, int n, int x, int y);
void prim_layer_set_rgb(int layer, int n, int r, int g, int b);
void prim_layer_set_pal(int layer, int n, int ignored, int pal);
void prim_layer_set_uvwh(int layer, int n, int u, int v, int w, int h, int clut, int semi);
void prim_layer_set_blend(int layer, int b);
void prim_layer_enable_header(int layer, int x, int y, int w, int h);
void prim_layer_disp(int layer);

// Fills pool record `slot` (256 and more use record 0) as a sprite of the
// registry entry, draws it at once and returns slot + 1. Mode -1 is opaque.
int sprite_set(int slot, int layer, int mode, int r, int g, int b, int x, int y, int w, int h,
               const tex_bind* entry, int u_ofs, int v_ofs, int tw, int th);
// Wrappers; a negative w or h takes the entry's pw or ph.
int sprite_set_full(int slot, int layer, int grey, const tex_bind* entry);
int sprite_set_grey(int slot, int layer, int grey, int x, int y, const tex_bind* entry, int u_ofs, int v_ofs,
                    int w, int h);
int sprite_set_rgb(int slot, int layer, int r, int g, int b, int x, int y, const tex_bind* entry, int u_ofs,
                   int v_ofs, int w, int h);
int sprite_set_abr(int slot, int layer, int mode, int r, int g, int b, int x, int y, const tex_bind* entry,
                   int u_ofs, int v_ofs, int w, int h);
prim_rec* sprite_pool_get(int slot);

// bmfont.cpp: the printers write one code-6 record per visible character
// into a primitive object, from `index` on, and return the index after the
// last record written. Flags: bits 0-3 font, 4-5 blend (0 opaque, 1-3
// modes 0-2), 7 proportional, 8-15 fixed pitch, 16-23 glyph height, 24-27
// palette, 32 double size (fixed pitch).
constexpr u64 BMFONT_PROP = 0x80;
constexpr u64 BMFONT_DOUBLE = 1ull << 32;

// A flags word from its fields.
constexpr u64 bmfont_flags(int font, int pitch, int height, int palette) {
  return static_cast<u64>(font & 15) | static_cast<u64>(pitch & 255) << 8 | static_cast<u64>(height & 255) << 16 |
         static_cast<u64>(palette & 15) << 24;
}

int bmfont_puts(int obj, int index, int x, int y, const char* s, u64 flags, int grey);
int bmfont_puts_std(int obj, int index, int x, int y, const char* s, u64 flags);
int bmfont_puts_prop(int obj, int index, int x, int y, const char* s, u64 flags, int grey);
int bmfont_puts_clip(int obj, int index, int x, int y, const char* s, u64 flags, int grey, int top, int bottom);
int bmfont_puts_scaled_clip(int obj, int index, int x, int y, int x_scale, int y_scale, const char* s, u64 flags,
                            int grey, int top, int bottom);
int bmfont_width(const char* s, u64 flags);

// The text overlay on object 9, drawn at layer 0 once per frame.
int debug_print(int x, int y, const char* s, u64 flags);
// The same for a fixed field that need not hold a terminator (a name read
// from the memory card): at most `size` characters are read.
int debug_print_field(int x, int y, const u8* field, int size, u64 flags);
void debug_print_flush();
void debug_print_clear();
int debug_print_count();
