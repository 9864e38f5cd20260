// Glyphs, outlines, shadows and the sixteen palettes of the bitmap font
// sheets (see bmfont_draw.h).
#include "tools/bmfont/bmfont_draw.h"

#include <algorithm> // max, min
#include <cmath>     // floor, sqrt

namespace {

// Each output pixel averages SS * SS = 16 samples of the enlarged raster, so coverage comes in
// fine steps even before the raster's own grey levels count.
constexpr int SS = 4;    // supersampling of the glyph raster
// The margin keeps ink that falls left of the pen on the canvas, such as the part below the
// baseline that a positive slant pushes left.
constexpr int PEN_X = 8; // where the pen starts on a glyph canvas

// One palette: the fill's top and bottom colours, the outline and the
// shadow.
struct Scheme {
  u32 top, bottom, outline, shadow;
};

constexpr u32 rgb(u32 r, u32 g, u32 b) { return pic_rgba(r, g, b); }

// Set 0: text colours, palette 0 white. Set 1: the same hues with a hot
// highlight and a deeper base, for large digits.
const Scheme k_palette_sets[2][16] = {
    {
        {rgb(255, 255, 255), rgb(196, 206, 226), rgb(16, 20, 44), rgb(0, 0, 12)},
        {rgb(255, 246, 150), rgb(255, 176, 24), rgb(72, 32, 0), rgb(0, 0, 12)},
        {rgb(255, 170, 150), rgb(226, 36, 36), rgb(64, 0, 8), rgb(0, 0, 12)},
        {rgb(200, 255, 170), rgb(40, 196, 70), rgb(0, 52, 16), rgb(0, 0, 12)},
        {rgb(196, 240, 255), rgb(40, 140, 255), rgb(0, 28, 84), rgb(0, 0, 12)},
        {rgb(214, 214, 220), rgb(128, 128, 140), rgb(28, 28, 36), rgb(0, 0, 12)},
        {rgb(255, 214, 150), rgb(255, 120, 20), rgb(76, 24, 0), rgb(0, 0, 12)},
        {rgb(255, 190, 230), rgb(236, 70, 170), rgb(70, 0, 44), rgb(0, 0, 12)},
        {rgb(226, 196, 255), rgb(140, 80, 240), rgb(36, 0, 76), rgb(0, 0, 12)},
        {rgb(190, 255, 250), rgb(20, 200, 210), rgb(0, 50, 60), rgb(0, 0, 12)},
        {rgb(236, 255, 160), rgb(150, 220, 20), rgb(36, 56, 0), rgb(0, 0, 12)},
        {rgb(250, 236, 200), rgb(200, 150, 70), rgb(60, 36, 8), rgb(0, 0, 12)},
        {rgb(255, 160, 200), rgb(255, 40, 110), rgb(80, 0, 30), rgb(0, 0, 12)},
        {rgb(210, 236, 255), rgb(120, 170, 230), rgb(20, 40, 80), rgb(0, 0, 12)},
        {rgb(60, 60, 72), rgb(16, 16, 24), rgb(240, 240, 250), rgb(120, 120, 140)},
        {rgb(255, 220, 170), rgb(170, 96, 40), rgb(50, 20, 0), rgb(0, 0, 12)},
    },
    {
        {rgb(255, 255, 255), rgb(150, 176, 220), rgb(8, 12, 40), rgb(0, 0, 8)},
        {rgb(255, 255, 210), rgb(255, 140, 0), rgb(90, 24, 0), rgb(0, 0, 8)},
        {rgb(255, 220, 210), rgb(210, 0, 20), rgb(70, 0, 0), rgb(0, 0, 8)},
        {rgb(230, 255, 210), rgb(0, 170, 50), rgb(0, 50, 10), rgb(0, 0, 8)},
        {rgb(230, 250, 255), rgb(0, 110, 250), rgb(0, 20, 90), rgb(0, 0, 8)},
        {rgb(250, 250, 255), rgb(110, 110, 126), rgb(20, 20, 30), rgb(0, 0, 8)},
        {rgb(255, 236, 200), rgb(250, 90, 0), rgb(80, 20, 0), rgb(0, 0, 8)},
        {rgb(255, 226, 246), rgb(220, 30, 150), rgb(70, 0, 40), rgb(0, 0, 8)},
        {rgb(246, 230, 255), rgb(120, 40, 230), rgb(34, 0, 80), rgb(0, 0, 8)},
        {rgb(226, 255, 255), rgb(0, 180, 200), rgb(0, 44, 56), rgb(0, 0, 8)},
        {rgb(250, 255, 210), rgb(120, 200, 0), rgb(30, 50, 0), rgb(0, 0, 8)},
        {rgb(255, 250, 230), rgb(190, 130, 40), rgb(56, 30, 0), rgb(0, 0, 8)},
        {rgb(255, 210, 230), rgb(240, 20, 90), rgb(80, 0, 26), rgb(0, 0, 8)},
        {rgb(236, 246, 255), rgb(90, 150, 220), rgb(16, 36, 80), rgb(0, 0, 8)},
        {rgb(90, 90, 104), rgb(10, 10, 16), rgb(250, 250, 255), rgb(140, 140, 160)},
        {rgb(255, 236, 200), rgb(150, 80, 30), rgb(46, 18, 0), rgb(0, 0, 8)},
    },
};

// sheet_put_glyph writes these indices and sheet_indexed colours them, so both rely on the same
// layout. The last fill index is 8 + 8 - 1 = 15, the highest a sixteen-colour palette can hold.
constexpr int IDX_SHADOW = 1;   // 1-2
constexpr int IDX_OUTLINE = 3;  // 3-5
constexpr int IDX_MELT = 6;     // 6-7
constexpr int IDX_FILL = 8;     // 8-15
constexpr int FILL_STEPS = 8;

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Grey dilation by a disc: the outline's coverage.
std::vector<float> dilate(const std::vector<float>& a, int w, int h, int r) {
  // Without an outline the edge is the fill itself, so its partly covered pixels can still take
  // the outline indices in sheet_put_glyph.
  if (r <= 0) return a;
  std::vector<float> out(a.size(), 0.0f);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      float m = 0;
      for (int dy = -r - 1; dy <= r + 1; dy++)
        for (int dx = -r - 1; dx <= r + 1; dx++) {
          int sx = x + dx, sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
          float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
          // The weight fades out across the disc's rim. With r = 1 the pixel itself counts fully,
          // a straight neighbour 1.5 - 1 = 0.5 and a diagonal one about 0.09.
          float k = clamp01(r + 0.5f - d);
          // Taking the maximum rather than a sum keeps the result within 0..1, and never below the
          // pixel's own coverage.
          m = std::max(m, a[static_cast<size_t>(sy) * w + sx] * k);
        }
      out[static_cast<size_t>(y) * w + x] = m;
    }
  return out;
}

} // namespace

// The pixel font is copied texel by texel; a face is drawn large and then sampled backwards
// through stretch and slant. Both paths record the ink columns in canvas coordinates, from which
// sheet_put_glyph places the glyph.
GlyphCov glyph_render(const GlyphStyle& st, unsigned code, int cell_h) {
  GlyphCov g;
  g.h = cell_h;
  // Size 12 at stretch 0.9 in a 16-row cell gives 21 + 16 + 16 = 53 columns. The cell height is
  // added as room for the slant's sideways shift.
  g.w = static_cast<int>(st.size * 2 * st.stretch) + 2 * PEN_X + cell_h;
  g.a.assign(static_cast<size_t>(g.w) * g.h, 0.0f);
  if (st.pixel) {
    for (int y = 0; y < g.h && y < BMFONT_PIXEL_H; y++)
      for (int x = 0; x < BMFONT_PIXEL_W; x++)
        if (bmfont_pixel_set(code, y, x)) {
          g.a[static_cast<size_t>(y) * g.w + PEN_X + x] = 1.0f;
          // The first set texel replaces the empty range 0..-1; with min alone, ink_l would stay
          // at 0.
          if (g.ink_r < g.ink_l) g.ink_l = g.ink_r = PEN_X + x;
          g.ink_l = std::min(g.ink_l, PEN_X + x);
          g.ink_r = std::max(g.ink_r, PEN_X + x);
        }
    return g;
  }
  const int hw = g.w * SS, hh = g.h * SS;
  // Only the scale is applied here. The baseline is rounded to the nearest enlarged row, so 11.5
  // becomes row 46.
  std::vector<u8> hi = pic_glyph(st.face, st.size * SS, code, hw, hh, static_cast<int>(st.baseline * SS + 0.5f),
                                 false, PEN_X * SS);
  for (int y = 0; y < g.h; y++)
    for (int x = 0; x < g.w; x++) {
      int sum = 0;
      for (int j = 0; j < SS; j++)
        for (int i = 0; i < SS; i++) {
          float tx = x + (i + 0.5f) / SS, ty = y + (j + 0.5f) / SS;
          // This maps a target point back to its source. With slant 0.2, a point 10 pixels above
          // the baseline reads 2 pixels further left before the stretch is undone, which moves the
          // ink right; with stretch 1.3, 13 pixels from the pen reads 10.
          float sx = PEN_X + ((tx - PEN_X) - st.slant * (st.baseline - ty)) / st.stretch;
          // A plain cast would round a slightly negative position up to 0 and let it pass the
          // bounds test below.
          int hx = static_cast<int>(std::floor(sx * SS)), hy = static_cast<int>(std::floor(ty * SS));
          if (hx >= 0 && hy >= 0 && hx < hw && hy < hh) sum += hi[static_cast<size_t>(hy) * hw + hx];
        }
      float c = sum / (255.0f * SS * SS);
      g.a[static_cast<size_t>(y) * g.w + x] = c;
      // Fainter pixels keep their coverage but do not widen the ink range, which callers use to
      // size and centre glyphs.
      if (c > 0.04f) {
        if (g.ink_r < g.ink_l) g.ink_l = g.ink_r = x;
        g.ink_l = std::min(g.ink_l, x);
        g.ink_r = std::max(g.ink_r, x);
      }
    }
  return g;
}

SheetPix sheet_pix_new(int w, int h) {
  SheetPix s;
  s.w = w;
  s.h = h;
  s.index.assign(static_cast<size_t>(w) * h, 0);
  return s;
}

// Only the cell's own bounds clip the drawing, so the whole cell must lie inside the sheet.
void sheet_put_glyph(SheetPix* s, const GlyphStyle& st, const GlyphCov& g, int x, int y, int w, int h, int left) {
  if (g.ink_r < g.ink_l) return;
  // The glyph's coverage moved into a cell-sized buffer.
  std::vector<float> fill(static_cast<size_t>(w) * h, 0.0f);
  for (int j = 0; j < h && j < g.h; j++)
    for (int i = 0; i < w; i++) {
      // With ink_l 9 and left 1, cell column 1 reads canvas column 9. A negative left crops the
      // ink's left side.
      int gx = g.ink_l + i - left;
      if (gx >= 0 && gx < g.w) fill[static_cast<size_t>(j) * w + i] = g.a[static_cast<size_t>(j) * g.w + gx];
    }
  std::vector<float> edge = dilate(fill, w, h, st.outline);
  const float cap_top = st.baseline - 0.74f * st.size;
  // Small glyphs take their fill from less coverage, so thin strokes stay
  // whole instead of melting into the outline.
  const bool small = st.size <= 12;
  // Coverage 0.5 is solid fill at size 12, but at size 13 with an outline it becomes the upper
  // melt index, 7.
  const float fill_at = small ? 0.5f : 0.78f, melt_hi = small ? 0.32f : 0.47f, melt_lo = small ? 0.16f : 0.2f;
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++) {
      size_t k = static_cast<size_t>(j) * w + i;
      float f = fill[k], o = edge[k];
      float sh = 0;
      int si = i - st.shadow, sj = j - st.shadow;
      // The shadow is the outlined shape shifted, not the bare fill. It is tested last below, so
      // it shows only where nothing else covers the pixel.
      if (st.shadow > 0 && si >= 0 && sj >= 0) sh = edge[static_cast<size_t>(sj) * w + si];
      int idx = 0;
      if (f >= fill_at) {
        float t = (j + 0.5f - cap_top) / (st.baseline - cap_top);
        // For size 13 and baseline 11.5, cap_top is 1.88; row 6 gives t = 0.48, step 3 and index
        // 11. Rows above the capitals clamp to the first step.
        int step = static_cast<int>(clamp01(t) * FILL_STEPS);
        // At or below the baseline t can reach 1 and the step 8, which would run past the last
        // fill index.
        idx = IDX_FILL + std::min(step, FILL_STEPS - 1);
      } else if (f >= melt_hi && st.outline > 0) {
        idx = IDX_MELT + 1;
      } else if (f >= melt_lo && st.outline > 0) {
        idx = IDX_MELT;
      } else if (o >= 0.66f) {
        idx = IDX_OUTLINE + 2;
      } else if (o >= 0.4f) {
        idx = IDX_OUTLINE + 1;
      } else if (o >= 0.16f) {
        idx = IDX_OUTLINE;
      } else if (sh >= 0.5f) {
        idx = IDX_SHADOW + 1;
      } else if (sh >= 0.2f) {
        idx = IDX_SHADOW;
      }
      // Clear pixels are skipped, so they leave what the sheet already holds.
      if (idx) s->index[static_cast<size_t>(y + j) * s->w + x + i] = static_cast<u8>(idx);
    }
}

PicIndexed sheet_indexed(const SheetPix& s, int palettes) {
  PicIndexed p;
  p.w = s.w;
  p.h = s.h;
  p.index = s.index;
  // Entry 0 of each palette is not written again and keeps this zero.
  p.palette.assign(256, 0);
  for (int pal = 0; pal < 16; pal++) {
    const Scheme& c = k_palette_sets[palettes & 1][pal];
    // Palette 3, for example, begins at entry 48; the sheet's own indices stay below 16.
    u32* e = &p.palette[16 * static_cast<size_t>(pal)];
    e[IDX_SHADOW] = pic_fade(c.shadow, 130);
    e[IDX_SHADOW + 1] = pic_fade(c.shadow, 210);
    e[IDX_OUTLINE] = pic_fade(c.outline, 110);
    e[IDX_OUTLINE + 1] = pic_fade(c.outline, 190);
    e[IDX_OUTLINE + 2] = c.outline;
    // Melt indices carry no height, so they blend the outline with the middle of the gradient.
    u32 mid = pic_mix(c.top, c.bottom, 0.5f);
    e[IDX_MELT] = pic_mix(c.outline, mid, 0.35f);
    e[IDX_MELT + 1] = pic_mix(c.outline, mid, 0.7f);
    for (int k = 0; k < FILL_STEPS; k++) {
      // Dividing by 7 makes the last step exactly the bottom colour. The curve lags behind t: step
      // 4 has t = 0.57 but a mix of about 0.42.
      float t = k / static_cast<float>(FILL_STEPS - 1);
      // A light band just under the top, then the fall to the base colour.
      u32 col = pic_mix(c.top, c.bottom, t * t * 0.6f + t * 0.4f);
      if (k == 1) col = pic_mix(col, rgb(255, 255, 255), 0.35f);
      e[IDX_FILL + k] = col;
    }
  }
  return p;
}
