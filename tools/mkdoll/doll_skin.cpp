// A character's picture: 256 x 128 texels of flat toon colours. The top row
// holds the cells of the skin, the hair and the clothes (each wraps once
// around a body part, the front at three quarters across, and repeats down
// every band of rings); the bottom row the four faces (eyes open, eyes
// closed, a laugh and a wink), each 64 x 64, brows at the top and the chin
// at the bottom.
#include "tools/mkdoll/mkdoll.h"

#include <algorithm> // std::min

namespace {

const DollCell k_cells[CELL_COUNT] = {
    {0, 0, 32, 64},   {32, 0, 32, 64},  {64, 0, 48, 64},  {112, 0, 32, 64}, {144, 0, 48, 64},  {192, 0, 32, 64},
    {224, 0, 32, 64}, {0, 64, 64, 64},  {64, 64, 64, 64}, {128, 64, 64, 64}, {192, 64, 64, 64},
};

u32 shade(u32 c, float f) {
  auto ch = [&](u32 v) { return static_cast<u32>(std::min(255.0f, static_cast<float>(v) * f)); };
  return pic_rgba(ch(pic_r(c)), ch(pic_g(c)), ch(pic_b(c)));
}

void fill(Pic* p, const DollCell& c, u32 col) { pic_fill_rect(p, c.x, c.y, c.w, c.h, col); }

// x at a fraction of the way around a cell (0.75 is the front).
float at_u(const DollCell& c, float u) { return static_cast<float>(c.x) + u * static_cast<float>(c.w); }

void eye(Pic* p, float x, float y, float r, const DollCostume& c, int state) {
  u32 ink = pic_rgba(28, 20, 24);
  if (state == 1) { // closed: a curved lash line
    for (int i = -4; i <= 4; i++) {
      float t = static_cast<float>(i) / 4.0f;
      pic_line(p, x + t * r * 1.2f, y + 1.5f * (1 - t * t), x + (t + 0.25f) * r * 1.2f, y + 1.5f * (1 - (t + 0.25f) * (t + 0.25f)), 1.6f, ink);
    }
    return;
  }
  float ry = c.face_style == "sharp" ? r * 0.75f : r;
  for (int dy = -static_cast<int>(ry) - 1; dy <= static_cast<int>(ry) + 1; dy++)
    for (int dx = -static_cast<int>(r) - 1; dx <= static_cast<int>(r) + 1; dx++) {
      float e = (dx * dx) / (r * r) + (dy * dy) / (ry * ry);
      if (e <= 1.0f) pic_plot(p, static_cast<int>(x) + dx, static_cast<int>(y) + dy, pic_rgba(250, 250, 250));
    }
  pic_circle(p, x, y + 0.3f, ry * 0.72f, shade(c.accent, 0.55f));
  pic_circle(p, x, y + 0.3f, ry * 0.38f, ink);
  pic_circle(p, x - r * 0.3f, y - ry * 0.35f, 1.1f, pic_rgba(255, 255, 255));
  if (c.face_style == "soft") pic_line(p, x - r, y - ry, x + r, y - ry - 1, 1.4f, ink);
}

void face(Pic* p, const DollCell& cell, const DollCostume& c, int f) {
  fill(p, cell, c.skin);
  float x0 = static_cast<float>(cell.x), y0 = static_cast<float>(cell.y);
  u32 ink = pic_rgba(28, 20, 24), brow = shade(c.hair, 0.8f);
  float er = c.face_style == "round" ? 6.5f : 5.5f;
  float ey = y0 + 26, ex = 12.5f;
  // Brows: raised for the laugh, a frown for the wink.
  float lift = f == 2 ? -3.0f : 0.0f;
  pic_line(p, x0 + 32 - ex - 6, ey - 9 + lift, x0 + 32 - ex + 6, ey - 10 + lift + (f == 3 ? 2 : 0), 2.0f, brow);
  pic_line(p, x0 + 32 + ex - 6, ey - 10 + lift + (f == 3 ? 2 : 0), x0 + 32 + ex + 6, ey - 9 + lift, 2.0f, brow);
  eye(p, x0 + 32 - ex, ey, er, c, f == 1 ? 1 : 0);
  eye(p, x0 + 32 + ex, ey, er, c, f == 1 || f == 3 ? 1 : 0);
  // Nose and cheeks.
  pic_line(p, x0 + 32, ey + 8, x0 + 30, ey + 15, 1.3f, shade(c.skin, 0.78f));
  pic_circle(p, x0 + 32 - 19, ey + 13, 3.5f, pic_mix(c.skin, pic_rgba(240, 110, 120), 0.45f));
  pic_circle(p, x0 + 32 + 19, ey + 13, 3.5f, pic_mix(c.skin, pic_rgba(240, 110, 120), 0.45f));
  // The mouth.
  float my = y0 + 50;
  if (f == 2) {
    float xy[] = {x0 + 22, my - 3, x0 + 42, my - 3, x0 + 38, my + 5, x0 + 26, my + 5};
    pic_polygon(p, xy, 4, pic_rgba(150, 30, 50));
    pic_fill_rect(p, static_cast<int>(x0 + 24), static_cast<int>(my - 3), 16, 2, pic_rgba(255, 255, 255));
  } else if (f == 3) {
    pic_line(p, x0 + 25, my, x0 + 38, my - 3, 2.0f, ink);
  } else {
    for (int i = 0; i < 8; i++) {
      float t0 = static_cast<float>(i) / 8 - 0.5f, t1 = static_cast<float>(i + 1) / 8 - 0.5f;
      pic_line(p, x0 + 32 + 18 * t0, my + 4 * (0.25f - t0 * t0) * 4 - 4, x0 + 32 + 18 * t1, my + 4 * (0.25f - t1 * t1) * 4 - 4, 1.8f, ink);
    }
  }
}

} // namespace

DollCell doll_cell(int id) { return k_cells[id]; }

Pic doll_skin(const DollCostume& c) {
  Pic p = pic_new(256, 128, c.skin);
  const DollCell &skin = k_cells[CELL_SKIN], &hair = k_cells[CELL_HAIR], &top = k_cells[CELL_TOP],
                 &sleeve = k_cells[CELL_SLEEVE], &bottom = k_cells[CELL_BOTTOM], &shoes = k_cells[CELL_SHOES],
                 &accent = k_cells[CELL_ACCENT];
  fill(&p, skin, c.skin);
  // Hair: strands in two tones.
  fill(&p, hair, c.hair);
  for (int y = 0; y < hair.h; y++)
    for (int x = 0; x < hair.w; x++)
      if ((x + y / 16) % 4 == 1) pic_plot(&p, hair.x + x, hair.y + y, shade(c.hair, 1.35f));
  // The top: its style's marks at the front, a hem at the band's foot.
  fill(&p, top, c.top);
  float front = at_u(top, 0.75f);
  if (c.top_style == "jacket" || c.top_style == "hoodie") {
    pic_line(&p, front, static_cast<float>(top.y), front, static_cast<float>(top.y + top.h), 1.5f, shade(c.top, 0.55f));
    pic_fill_rect(&p, static_cast<int>(front) - 9, top.y + 38, 7, 10, shade(c.top, 0.8f));
    pic_fill_rect(&p, static_cast<int>(front) + 3, top.y + 38, 7, 10, shade(c.top, 0.8f));
  } else if (c.top_style == "vest") {
    for (int i = 0; i < 3; i++) pic_circle(&p, front, static_cast<float>(top.y + 12 + 18 * i), 1.8f, c.accent);
  } else {
    pic_fill_rect(&p, top.x, top.y + 22, top.w, 8, c.accent);
    pic_star(&p, front, static_cast<float>(top.y + 44), 6.0f, shade(c.accent, 1.1f));
  }
  pic_fill_rect(&p, top.x, top.y + top.h - 4, top.w, 4, shade(c.top, 0.75f));
  // Sleeves with a cuff.
  fill(&p, sleeve, c.top);
  pic_fill_rect(&p, sleeve.x, sleeve.y + sleeve.h - 8, sleeve.w, 8, c.accent);
  // The bottoms: woven texture and side seams.
  fill(&p, bottom, c.bottom);
  for (int y = 0; y < bottom.h; y += 3)
    pic_line(&p, static_cast<float>(bottom.x), static_cast<float>(bottom.y + y), static_cast<float>(bottom.x + bottom.w),
             static_cast<float>(bottom.y + y), 0.6f, shade(c.bottom, 1.12f));
  for (float u : {0.0f, 0.5f})
    pic_line(&p, at_u(bottom, u) + 1, static_cast<float>(bottom.y), at_u(bottom, u) + 1, static_cast<float>(bottom.y + bottom.h),
             1.5f, shade(c.bottom, 0.6f));
  // Shoes: laces at the front, a pale sole.
  fill(&p, shoes, c.shoes);
  pic_fill_rect(&p, shoes.x, shoes.y + shoes.h - 10, shoes.w, 10, pic_mix(c.shoes, pic_rgba(240, 240, 240), 0.6f));
  for (int i = 0; i < 4; i++)
    pic_line(&p, at_u(shoes, 0.68f), static_cast<float>(shoes.y + 8 + 9 * i), at_u(shoes, 0.82f),
             static_cast<float>(shoes.y + 12 + 9 * i), 1.5f, c.accent);
  // Accent: its colour with a fine diagonal weave.
  fill(&p, accent, c.accent);
  for (int y = 0; y < accent.h; y++)
    for (int x = 0; x < accent.w; x++)
      if ((x + 64 - y / 2) % 8 == 0) pic_plot(&p, accent.x + x, accent.y + y, shade(c.accent, 0.85f));
  for (int f = 0; f < 4; f++) face(&p, k_cells[CELL_FACE0 + f], c, f);
  return p;
}
