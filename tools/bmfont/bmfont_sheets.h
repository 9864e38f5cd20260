// The bitmap font sheets of the number and text printers: which sheets
// there are, where each grid and proportional glyph lies in them, and the
// metrics tables measured from the proportional ones. bmfont writes what
// this draws; the tests compare the sheets with glyphs drawn alone.
//
// The grids follow the font rows that read them (render/bmfont_table.h):
// the fonts that share a sheet each have a region of their own, and fonts
// whose cells agree share one region. A sheet that breaks a layout rule
// (regions that overlap, a font reading outside its region's cells, a
// table losing a fixed entry) stops the tool with a line.
#pragma once

#include "render/bmfont_table.h" // bmfont_glyph, fonts
#include "tools/bmfont/bmfont_draw.h"

#include <vector>

struct BmfontSheet {
  int sprite; // the sprite registry id
  PicIndexed pic;
};

// Draws every sheet, grid sheets first, and measures the metrics tables.
std::vector<BmfontSheet> bmfont_sheets_build(bmfont_glyph metrics[BMFONT_TABLES][BMFONT_CHARS]);

// The cell of character c of grid font `font` as its sheet holds it, drawn
// with that character alone: indices of bmfont_grid_cell's w by h. All clear
// for a character the font has no glyph for (the absent first column).
SheetPix bmfont_grid_glyph(int font, unsigned c);
