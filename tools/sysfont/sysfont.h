// What the parts of sysfont share: the sixteen text palettes of every
// system font picture and of the kanji CLUT, the pixel layout of a glyph
// with its drop shadow, and the file and preview helpers.
//
// Every font picture is 4-bit: index 0 is clear, 1-3 a soft drop shadow one
// pixel right and down, 4-15 the glyph's coverage; palette p (a text's
// flags' low four bits) holds these sixteen shades in its colour.
#pragma once

#include "tools/pic/pic.h" // Pic, PicIndexed

#include "platform/types.h"

#include <string>
#include <vector>

// The 256 colours: palette p at 16 p.
std::vector<u32> sysfont_palettes();

// A sheet being built: glyph and shadow coverage (0-255) per pixel.
struct Sheet {
  int w, h;
  std::vector<u8> glyph;
  std::vector<u8> shadow;
};
Sheet sheet_new(int w, int h);
// A glyph's coverage in a cell of cw by ch, centred in its first cw - 1
// columns so that the last is left to its shadow.
std::vector<u8> sheet_glyph(PicFace face, int size, u32 code, int cw, int ch, int baseline, bool crisp,
                            float x_scale = 1.0f);
// Puts a cell's glyph coverage (cw by ch) at (x, y), with its shadow one
// pixel right and down, clipped to the cell.
void sheet_put_cell(Sheet* s, int x, int y, int cw, int ch, const std::vector<u8>& cov);
// The picture's indices: coverage in `levels` steps (2-12) over indices
// 4-15, shadow in `shadows` steps (1-3) over indices 1-3.
PicIndexed sheet_indexed(const Sheet& s, int levels = 12, int shadows = 3);

// Writes only when the bytes differ, so nothing rebuilds for nothing.
bool sysfont_write(const std::string& path, const std::vector<u8>& data);
// A view of an indexed picture on a dark checker, palette `palette`,
// scaled by `scale`.
bool sysfont_preview(const std::string& path, const PicIndexed& p, int palette, int scale);

// sysfont_kanji.cpp: glyph bank 0 (decompressed) and the kanji palette
// file; a PNG view of the bank's glyphs from `first` on, 64 a row.
std::vector<u8> kanji_bank0();
std::vector<u8> kanji_palette_file();
bool kanji_preview(const std::string& path, const std::vector<u8>& bank, int first, int count);
