// The layout of a Shift-JIS glyph bank, shared by the text code that reads
// glyphs from a decompressed bank and the tool that builds bank 0.
//
// A glyph number names a JIS X 0208 cell, (row - 0x21) x 94 + (column -
// 0x21), or a single-byte character, c + 0x208D. Bank 0 holds 22 by 22
// glyphs of 4-bit pixels (two to a byte, the left pixel in the low half,
// rows top to bottom), 242 bytes each: glyph number g lies at index g - 1,
// numbers from 0x208F on are first moved down four rows (so the single-byte
// characters fill rows 0x75 to 0x78, which JIS leaves empty), and numbers of
// 0 or less take the space. Banks with 26-pixel glyphs keep glyph g at
// index g.
#pragma once

#include "platform/types.h"

constexpr int FONT_CELL22 = 22;
constexpr int FONT_CELL26 = 26;
constexpr u32 FONT_GLYPH22_BYTES = FONT_CELL22 * FONT_CELL22 / 2;
constexpr u32 FONT_GLYPH26_BYTES = FONT_CELL26 * FONT_CELL26 / 2;
constexpr int FONT_JIS_SIDE = 94;
constexpr u32 FONT_BANK0_BYTES = 2138320;
constexpr u32 FONT_BANK26_BYTES = FONT_JIS_SIDE * FONT_JIS_SIDE * FONT_GLYPH26_BYTES;

constexpr s32 FONT_SINGLE_BASE = 0x208D;  // glyph number of single-byte character 0
constexpr s32 FONT_SINGLE_SYMBOL = 0x20AD; // the codes drawn as symbols show the space
constexpr s32 FONT_HIGH_FIRST = 0x208F;   // from here glyph numbers move down four rows
constexpr s32 FONT_HIGH_SHIFT = 0x178;
constexpr s32 FONT_BANK0_SPACE = 7988;    // index of the space

// Single-byte Shift-JIS characters: ASCII and the half-width katakana.
constexpr bool font_is_single(u32 c) { return c < 0x80 || (c >= 0xA0 && c < 0xE0); }
// The bytes drawn as the three symbols of system slot 5.
constexpr bool font_is_symbol(u32 c) { return c >= 0xB1 && c <= 0xB3; }

constexpr s32 font_single_glyph(u32 c) {
  return font_is_symbol(c) ? FONT_SINGLE_SYMBOL : static_cast<s32>(c) + FONT_SINGLE_BASE;
}
constexpr s32 font_jis_glyph(u32 jis) {
  return static_cast<s32>((jis >> 8) & 0xFF) * FONT_JIS_SIDE + static_cast<s32>(jis & 0xFF) - 0x21 * (FONT_JIS_SIDE + 1);
}
// Index of glyph number g in bank 0.
constexpr s32 font_bank0_index(s32 g) {
  if (g >= FONT_HIGH_FIRST) g -= FONT_HIGH_SHIFT;
  return g <= 0 ? FONT_BANK0_SPACE : g - 1;
}
