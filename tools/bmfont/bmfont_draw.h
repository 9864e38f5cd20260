// The drawing of the bitmap font sheets: glyphs rasterised through the
// picture toolkit at four times their size and brought down with a
// horizontal stretch and a slant, then given an outline and a drop shadow
// and turned into the sheets' sixteen colour indices.
//
// Every sheet is a 4-bit picture with a 256-colour CLUT: sixteen palettes
// of one layout, so a text's palette picks its colours. Index 0 is clear,
// 1-2 the drop shadow, 3-5 the outline (rising coverage), 6-7 the fill
// melting into the outline, 8-15 the fill from its top to its baseline.
#pragma once

#include "tools/pic/pic.h" // PicFace, PicIndexed

#include <vector>

// How the glyphs of one sheet look.
struct GlyphStyle {
  PicFace face;
  int size;       // pixel size of the face
  float baseline; // from the cell's top
  float stretch;  // horizontal scale
  float slant;    // x shift per pixel above the baseline
  int outline;    // outline radius in pixels
  int shadow;     // drop-shadow offset right and down
  int palettes;   // the colour set (k_palette_sets)
  bool pixel = false; // the 5 by 7 pixel font instead of the face (size, stretch and slant only shade it)
};

// A glyph's coverage (0..1) on a canvas of w by h whose pen starts at x 8,
// and the columns its ink covers.
struct GlyphCov {
  int w = 0, h = 0;
  std::vector<float> a;
  int ink_l = 0, ink_r = -1; // ink_r < ink_l: no ink
};

GlyphCov glyph_render(const GlyphStyle& st, unsigned code, int cell_h);

// bmfont_pixel.cpp: whether texel (col, row) of the pixel font's glyph for
// `code` is set (rows from the top of a 7-row cell).
constexpr int BMFONT_PIXEL_W = 5;
constexpr int BMFONT_PIXEL_H = 7;
bool bmfont_pixel_set(unsigned code, int row, int col);

// A sheet of indices being drawn.
struct SheetPix {
  int w = 0, h = 0;
  std::vector<u8> index;
};

SheetPix sheet_pix_new(int w, int h);
// Puts a glyph into the cell (x, y, w, h) with its ink's left column at
// cell column `left`: fill, outline and shadow, clipped to the cell.
void sheet_put_glyph(SheetPix* s, const GlyphStyle& st, const GlyphCov& g, int x, int y, int w, int h, int left);
// The picture with the palettes of the style's colour set.
PicIndexed sheet_indexed(const SheetPix& s, int palettes);
