// The sprite compiler's catalogue records and the drawing of each picture
// (sprite_art.cpp): its cells framed and labelled over a backdrop that
// names its sprite number and purpose, or a glyph sheet, or one of the
// named pictures drawn in full.
#pragma once

#include "tools/pic/pic.h" // Pic, PicIndexed

#include <string>
#include <vector>

enum CellStyle {
  CELL_PANEL, // a rounded panel with its label
  CELL_PLAIN, // the label alone, large, outlined (digits, words)
  CELL_FRAME, // a frame with a clear inside (cursors, borders)
  CELL_LEFT,  // the label alone, from the cell's left edge (captions of any width)
};

struct SpriteCell {
  int x, y, w, h;
  std::string label; // "@name" draws a shape: arrowL arrowD arrowU arrowR star ring circle
  CellStyle style;
};

// Characters drawn into a sheet: `first` to `last` in cells of cw by ch
// from (x, y), sixteen to a column (columns) or to a row.
struct SpriteGlyphs {
  int x, y, cw, ch;
  int first, last;
  bool columns;
  int skip; // characters left out at the start of the layout (a sheet that begins at the digits)
  std::string text; // when set, the characters drawn one after the other
};

struct SpriteDef {
  int id = -1;
  int w = 0, h = 0;
  u32 type = 0;
  bool palettes = false;      // a 4-bit picture with 256 colours: sixteen palettes
  bool clear = false;         // no backdrop: the cells stand on a clear ground
  std::string purpose;
  std::string art;            // a named picture drawn in full
  std::vector<SpriteCell> cells;
  std::vector<SpriteGlyphs> glyphs;
  int line = 0;               // in the catalogue
};

// Draws the picture and returns it as an indexed or direct picture file.
std::vector<u8> sprite_picture(const SpriteDef& def, const std::string& pack_name);
// The canvas alone (for previews and tests).
Pic sprite_canvas(const SpriteDef& def, const std::string& pack_name);
bool sprite_art_known(const std::string& name);

// play_art.cpp: the play lanes' pictures drawn in full. The indexed ones
// (arrow and freeze sheets) carry texel indices the game's palettes read.
bool play_art_known(const std::string& name);
bool play_art_indexed(const SpriteDef& def, PicIndexed* out);
bool play_art_canvas(const SpriteDef& def, Pic* out);
