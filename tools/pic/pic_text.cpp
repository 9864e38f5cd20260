// Text on the canvas through FreeType with the DejaVu fonts of the
// fonts-dejavu-core package and the Japanese Gothic of fonts-vlgothic
// (their folders are found at configure time).
#include "tools/pic/pic.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>  // fprintf
#include <cstdlib> // exit

namespace {

// Where a face's font file lies, and the package to name when it cannot be opened.
struct FaceFile {
  const char* dir;
  const char* file;
  const char* package;
};
// Indexed by PicFace, so the order must follow that enumeration.
const FaceFile k_files[PIC_FACES] = {
    {PIC_FONT_DIR, "DejaVuSans.ttf", "fonts-dejavu-core"},
    {PIC_FONT_DIR, "DejaVuSans-Bold.ttf", "fonts-dejavu-core"},
    {PIC_FONT_DIR, "DejaVuSansMono.ttf", "fonts-dejavu-core"},
    {PIC_FONT_DIR, "DejaVuSansMono-Bold.ttf", "fonts-dejavu-core"},
    {PIC_FONT_DIR, "DejaVuSerif-Bold.ttf", "fonts-dejavu-core"},
    {PIC_GOTHIC_DIR, "VL-Gothic-Regular.ttf", "fonts-vlgothic"},
};

// The library and the faces opened so far, null until first used and then kept for later calls.
struct TextWork {
  FT_Library lib = nullptr;
  FT_Face face[PIC_FACES] = {};
};
TextWork g_text;

// Opens the library and the face on first use and ends the program if either fails, so callers get
// a usable face. Faces are shared, so each call sets the size again and clears the transform
// pic_glyph may have left; a later call for the same face changes the size for earlier holders
// too.
FT_Face face_at(PicFace f, int size) {
  if (!g_text.lib && FT_Init_FreeType(&g_text.lib)) {
    std::fprintf(stderr, "pic: FreeType does not start\n");
    std::exit(1);
  }
  if (!g_text.face[f]) {
    std::string path = std::string(k_files[f].dir) + "/" + k_files[f].file;
    if (FT_New_Face(g_text.lib, path.c_str(), 0, &g_text.face[f])) {
      std::fprintf(stderr, "pic: cannot open the font %s (package %s)\n", path.c_str(), k_files[f].package);
      std::exit(1);
    }
  }
  FT_Set_Pixel_Sizes(g_text.face[f], 0, static_cast<FT_UInt>(size));
  FT_Set_Transform(g_text.face[f], nullptr, nullptr);
  return g_text.face[f];
}

// The next code point of UTF-8 text.
u32 next_code(const std::string& s, size_t* i) {
  u8 c = static_cast<u8>(s[(*i)++]);
  // The lead byte tells how many bytes follow, and the mask keeps its payload bits. E3 81 82 has
  // two more: 3, then 0xC1, then 0x3042.
  int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  u32 code = more ? c & (0x3F >> more) : c;
  while (more-- > 0 && *i < s.size()) code = code << 6 | (static_cast<u8>(s[(*i)++]) & 0x3F);
  return code;
}

// Pen advance of the text at the face's current size.
int advance_of(FT_Face face, const std::string& text) {
  long pen = 0;
  for (size_t i = 0; i < text.size();) {
    // next_code has already moved i on, so skipping a character that does not load still makes
    // progress.
    if (FT_Load_Char(face, next_code(text, &i), FT_LOAD_DEFAULT)) continue;
    pen += face->glyph->advance.x;
  }
  // Advances are in 1/64 pixel; the sum is rounded up, so 65 counts as 2 pixels.
  return static_cast<int>((pen + 63) >> 6);
}

void draw_bitmap(Pic* p, const FT_Bitmap& bm, int left, int top, u32 c) {
  for (unsigned y = 0; y < bm.rows; y++)
    for (unsigned x = 0; x < bm.width; x++) {
      // Rows are pitch bytes apart, which can differ from the width; the signed cast keeps a
      // negative pitch working.
      const u8* row = bm.buffer + static_cast<long>(y) * bm.pitch;
      // Monochrome bitmaps hold eight pixels a byte, the leftmost in the highest bit; the others
      // hold one coverage byte per pixel.
      float cov = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) : row[x] / 255.0f;
      if (cov > 0) pic_plot(p, left + static_cast<int>(x), top + static_cast<int>(y), c, cov);
    }
}

} // namespace

// The inverse of next_code for codes of up to three bytes: 0x3042 gives E3 81 82.
std::string pic_utf8(u32 code) {
  std::string s;
  if (code < 0x80) {
    s += static_cast<char>(code);
  } else if (code < 0x800) {
    s += static_cast<char>(0xC0 | code >> 6);
    s += static_cast<char>(0x80 | (code & 63));
  } else {
    s += static_cast<char>(0xE0 | code >> 12);
    s += static_cast<char>(0x80 | ((code >> 6) & 63));
    s += static_cast<char>(0x80 | (code & 63));
  }
  return s;
}

int pic_text_width(PicFace face, int size, const std::string& text) { return advance_of(face_at(face, size), text); }

// y is the baseline, and x is the left edge, centre or right edge of the text depending on align.
// Returns the width, as pic_text_width would.
int pic_text(Pic* p, PicFace face, int size, float x, float y, const std::string& text, u32 c, PicAlign align) {
  FT_Face f = face_at(face, size);
  int width = advance_of(f, text);
  long pen = static_cast<long>((x - (align == PIC_CENTRE ? width / 2.0f : align == PIC_RIGHT ? width : 0)) * 64);
  int base = static_cast<int>(y + 0.5f);
  for (size_t i = 0; i < text.size();) {
    if (FT_Load_Char(f, next_code(text, &i), FT_LOAD_RENDER)) continue;
    FT_GlyphSlot g = f->glyph;
    // The pen keeps its 1/64 pixel fraction across glyphs and is rounded only for placing each
    // one, so rounding errors do not add up.
    draw_bitmap(p, g->bitmap, static_cast<int>((pen + 32) >> 6) + g->bitmap_left, base - g->bitmap_top, c);
    pen += g->advance.x;
  }
  return width;
}

int pic_text_outlined(Pic* p, PicFace face, int size, float x, float y, const std::string& text, u32 c,
                      u32 edge_colour, int edge, PicAlign align) {
  // Draws the text in the edge colour at each offset within a rough disc. The + 1 fills out the
  // corners: edge 1 takes all 8 neighbours, and edge 2 takes (2, 1) but not (2, 2).
  for (int dy = -edge; dy <= edge; dy++)
    for (int dx = -edge; dx <= edge; dx++)
      if ((dx || dy) && dx * dx + dy * dy <= edge * edge + 1)
        pic_text(p, face, size, x + dx, y + dy, text, edge_colour, align);
  // The text itself comes last, to lie over the edge copies. The width returned leaves out the
  // edge.
  return pic_text(p, face, size, x, y, text, c, align);
}

// Renders one glyph into a w by h coverage map, a byte per pixel, row by row. A character that
// does not load gives an all-zero map.
std::vector<u8> pic_glyph(PicFace face, int size, u32 code, int w, int h, int baseline, bool crisp, int x_off,
                          float x_scale) {
  std::vector<u8> cov(static_cast<size_t>(w) * h, 0);
  FT_Face f = face_at(face, size);
  if (x_scale != 1.0f) {
    // A 16.16 fixed-point matrix that stretches only horizontally. It must be set after face_at,
    // which clears the transform.
    FT_Matrix m = {static_cast<FT_Fixed>(x_scale * 65536.0f), 0, 0, 0x10000};
    FT_Set_Transform(f, &m, nullptr);
  }
  FT_Int32 flags = FT_LOAD_RENDER | (crisp ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
  if (FT_Load_Char(f, code, flags)) return cov;
  const FT_GlyphSlot g = f->glyph;
  const FT_Bitmap& bm = g->bitmap;
  // A negative x_off centres the bitmap by its own width: 9 pixels in a 16-wide cell start at 3.
  int left = x_off >= 0 ? x_off + g->bitmap_left : (w - static_cast<int>(bm.width)) / 2;
  int top = baseline - g->bitmap_top;
  for (unsigned y = 0; y < bm.rows; y++)
    for (unsigned x = 0; x < bm.width; x++) {
      int px = left + static_cast<int>(x), py = top + static_cast<int>(y);
      // Parts of the glyph outside the cell are cut off.
      if (px < 0 || py < 0 || px >= w || py >= h) continue;
      const u8* row = bm.buffer + static_cast<long>(y) * bm.pitch;
      u8 v = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0) : row[x];
      cov[static_cast<size_t>(py) * w + px] = v;
    }
  return cov;
}

// Tries sizes downwards from max_size and takes the first that fits both ways. 6 is the floor,
// returned even when the text does not fit.
int pic_fit_size(PicFace face, const std::string& text, int w, int h, int max_size) {
  for (int size = max_size; size > 6; size--) {
    FT_Face f = face_at(face, size);
    // The descender is negative below the baseline, so the difference is the full line height, in
    // 1/64 pixel.
    int height = static_cast<int>((f->size->metrics.ascender - f->size->metrics.descender) >> 6);
    if (advance_of(f, text) <= w && height <= h) return size;
  }
  return 6;
}
