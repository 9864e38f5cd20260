// Fonts and text: system-font text drawn from the six system textures into
// packet channel 2 (font.cpp), and Shift-JIS text whose glyphs are copied
// from a decompressed glyph bank into a glyph area of VRAM string by string
// and drawn through the sorted layers (font_kanji.cpp). The caller-texture
// fonts are src/CS/cs_font/cs_font.h; the glyph bank's layout is
// render/font_bank.h.
#pragma once

#include "platform/gs/gs.h" // TEX0 fields
#include "platform/types.h"

// Text flags of font_puts and font_put_kanji.
constexpr s32 FONT_PALETTE = 0x000F;   // bits 0-3: palette of the 4-bit picture or the kanji CLUT
constexpr s32 FONT_SELECT = 0x00F0;    // bits 4-7: system font (font_puts) or glyph size (font_put_kanji)
constexpr s32 FONT_COLOUR = 0x0100;    // colour from font_state, else 128, 128, 128
constexpr s32 FONT_Z = 0x0200;         // priority from font_state, else 65,535
constexpr s32 FONT_CENTRE = 0x0400;    // centre on x
constexpr s32 FONT_SCALE = 0x0800;     // scale from font_state, else 1.0
constexpr s32 FONT_ALPHA = 0x1000;     // alpha from font_state, else 128
constexpr s32 FONT_TIGHT = 0x2000;     // narrower spaces (font_puts only)
constexpr s32 FONT_RIGHT = 0x4000;     // right-align on x

// System font f is system texture slot 248 + f; font 4 is proportional
// (csxx20_pos_table) and font 5 holds the three symbols.
constexpr int FONT_SYS_COUNT = 6;
constexpr int FONT_PROP = 4;
constexpr int FONT_SYMBOLS = 5;
struct font_cell {
  s32 w, h;
};
extern const font_cell font_cell_table[FONT_SYS_COUNT];

// VRAM of the Shift-JIS text: the kanji CLUT (256 colours) and the glyph
// area, 256 pixels wide, 4-bit, up to eight rows of one cell.
constexpr u32 FONT_KANJI_CBP = 9280;
constexpr u32 FONT_KANJI_TBP = 9312;
constexpr int FONT_KANJI_AREA_W = 256;
constexpr int FONT_KANJI_ROWS = 8;
// The TEX0 of the glyph area: 4-bit, 256 by 256, texture alpha, the kanji
// CLUT.
constexpr u64 FONT_KANJI_TEX0 = gs_val(TEX0_TBP0, FONT_KANJI_TBP) | gs_val(TEX0_TBW, FONT_KANJI_AREA_W / 64) |
                                gs_val(TEX0_PSM, GS_PSMT4) | gs_val(TEX0_TW, 8) | gs_val(TEX0_TH, 8) |
                                gs_val(TEX0_TCC, 1) | gs_val(TEX0_CBP, FONT_KANJI_CBP) | gs_val(TEX0_CLD, 1);
// TEX0 that loads the whole kanji CLUT: read as 8-bit, so all 256 colours.
constexpr u64 FONT_KANJI_CLUT_LOAD = gs_val(TEX0_PSM, GS_PSMT8) | gs_val(TEX0_CBP, FONT_KANJI_CBP) | gs_val(TEX0_CLD, 1);
// Bytes of work buffer one string's upload list takes: its head and end,
// and one upload per glyph (22-pixel, 26-pixel glyphs).
constexpr u32 FONT_LIST_FIXED = 160;
constexpr u32 FONT_LIST_GLYPH22 = 352;
constexpr u32 FONT_LIST_GLYPH26 = 448;

// Resident files the text code reads in place: glyph bank 0 (LZ-A) and the
// kanji palette file, whose first 512 bytes are the CLUT's first 128 colours.
constexpr u32 FONT_BANK0_ADDR = 0x72C000;
constexpr u32 FONT_BANK0_PACKED = 479 * 2048;
constexpr u32 FONT_PALETTE_ADDR = 0x84C000;
constexpr u32 FONT_PALETTE_BYTES = 512;
constexpr u32 FONT_PALETTE_FILE = 2048;

// The colour, alpha, priority and scale a text call takes from its flags
// and font_state.
struct font_style {
  u32 r, g, b, a;
  u32 z;
  f32 sx, sy;
};
font_style font_style_of(s32 flags);
// One glyph rectangle as a textured, blended triangle strip with ST
// coordinates (FONT_STRIP_QWC quadwords); tag_bits go into its GIF tag.
constexpr u32 FONT_STRIP_QWC = 10;
void font_put_strip(int target, const font_style& st, u64 tag_bits, f32 s0, f32 t0, f32 s1, f32 t1, f32 x0, f32 y0,
                    f32 x1, f32 y1);

// font.cpp: system-font text.
void font_puts(const char* s, s32 flags, f32 x, f32 y);
// Formats into a 128-byte buffer (vsnprintf: longer text is cut) and draws
// it with font_puts.
void font_printf(s32 flags, f32 x, f32 y, const char* format, ...) __attribute__((format(printf, 4, 5)));
// A decimal number: digits 0 draws as many digits as the value has (none
// for 0); otherwise exactly that many, zero-padded, higher digits dropped.
// A negative value gets a minus sign one cell to the left.
void font_put_num(s32 value, s32 digits, s32 flags, f32 x, f32 y);
// Symbol n (0-2) of system slot 5, 11 by 22 pixels, into packet channel 2.
void font_put_symbol(int n, s32 flags, f32 x, f32 y);
// The font texture slot that font_tex_load records; nothing draws with it.
void font_tex_slot_reset();
void font_tex_slot_set(int slot);
int font_tex_slot();

// font_kanji.cpp: Shift-JIS text.
// Run reset: Shift-JIS text off, the TEX0 template set.
void font_init();
// Gives the Shift-JIS path its work buffer (an address in main memory, 0 to
// turn the path off), the length n of its index table and the buffer's
// size in bytes. A string whose list would not fit draws nothing.
void font_kanji_set_work(u32 buffer, int n, u32 size);
// Every frame begin: the lists start again behind the index table.
void font_kanji_frame_reset();
// The upload list of the frame's string n (0 when there is none).
u32 font_kanji_list(int n);
// Draws a string of single-byte and double-byte Shift-JIS characters;
// returns its width in pixels, unscaled (0 when nothing is drawn).
int font_put_kanji(const char* s, s32 flags, f32 x, f32 y);
// The JIS X 0208 code of a two-byte Shift_JIS code.
u16 sjis_to_jis(u16 code);
// Queues the LZ-A decompression of glyph bank 0 into `buffer`
// (FONT_BANK0_BYTES there) and remembers it as the bank's buffer; 0 when
// the queue refused it, else 1. Bank 1 queues the kanji palette file into
// its buffer instead; other banks are refused.
int font_load_bank(int bank, u8* buffer);
// 1 when the whole decompression queue has finished.
int font_bank_done();
void font_bank_release(int bank);
void font_bank_bind(int bank);
