// Drawing a sprite's picture from its catalogue entry. A picture whose art
// is still to come shows what it holds: a backdrop in the picture's own
// colour with its sprite number and purpose, and every cell the screens
// cut from it as a framed, labelled panel (or its digits and words drawn
// large), so a screen that uses it already shows where each piece goes.
// Glyph sheets are drawn as real characters on a clear ground.
#include "tools/mksprites/sprite_art.h"

#include "render/tcb/tcb.h"          // picture types
#include "tools/mksprites/art_attract.h" // the attract loop's and the opening's pictures
#include "tools/mksprites/art_bk.h"     // the beginner play's pictures
#include "tools/mksprites/art_chara.h"  // the character select's pictures
#include "tools/mksprites/art_course.h" // the course screens' pictures
#include "tools/mksprites/art_demo.h" // the demonstration play's pictures
#include "tools/mksprites/art_hud.h" // the HUD and result pictures
#include "tools/mksprites/art_msel.h" // the wheel's edit-entry pictures

#include <algorithm> // min, max
#include <cmath>     // fmod

namespace {

// The pack name is hashed (times 31 plus each byte) into a starting angle of 0 to 359, and each
// sprite number turns it a further 47 degrees. Neighbouring numbers therefore get clearly
// different hues: with a start of 0, number 10 gives 470, wrapped to 110. The result depends on
// nothing else, so a sprite keeps its colours from run to run.
float hue_of(int id, const std::string& pack) {
  u32 h = 0;
  for (char c : pack) h = h * 31 + static_cast<u8>(c);
  return std::fmod(static_cast<float>(id) * 47.0f + static_cast<float>(h % 360), 360.0f);
}

const u32 k_ink = pic_rgba(255, 255, 255);
const u32 k_edge = pic_rgba(10, 12, 24, 230);

// Text fitted into a box and centred in it.
void boxed_text(Pic* p, const std::string& text, int x, int y, int w, int h, PicFace face, int max_size, u32 ink,
                int edge) {
  if (w < 6 || h < 6 || text.empty()) return;
  // The outline grows outwards from the letters, so its thickness is taken off both sides of the
  // box before fitting. Text that would come out below 7 is left out altogether.
  int size = pic_fit_size(face, text, w - 2 * edge - 2, h - 2 * edge, std::min(max_size, h));
  if (size < 7) return;
  // Capitals stand about 0.72 of the size, so the baseline sits half that height below the box's
  // middle. With y 0, h 40 and size 25 the capitals are 18 tall and run from 11 to the baseline at
  // 29.
  float base = y + (h + size * 0.72f) / 2.0f;
  if (edge > 0)
    pic_text_outlined(p, face, size, x + w / 2.0f, base, text, ink, k_edge, edge, PIC_CENTRE);
  else
    pic_text(p, face, size, x + w / 2.0f, base, text, ink, PIC_CENTRE);
}

// A shape named by a label "@name", centred in the cell.
bool shape(Pic* p, const std::string& name, int x, int y, int w, int h, float hue) {
  float s = static_cast<float>(std::min(w, h)) * 0.9f;
  float sx = x + (w - s) / 2.0f, sy = y + (h - s) / 2.0f;
  float cx = x + w / 2.0f, cy = y + h / 2.0f;
  u32 fill = pic_hsv(hue + 180, 0.55f, 1.0f), edge = pic_rgba(20, 20, 36);
  // The order matters: the position in this table is the direction code given to pic_arrow, 0
  // left, 1 down, 2 up, 3 right.
  static const char* const k_arrows[4] = {"@arrowL", "@arrowD", "@arrowU", "@arrowR"};
  for (int d = 0; d < 4; d++)
    if (name == k_arrows[d]) {
      pic_arrow(p, sx, sy, s, d, fill, edge);
      return true;
    }
  // The length test makes name[4] the one symbol letter. A letter other than O, X or T gets the
  // square.
  if (name.rfind("@btn", 0) == 0 && name.size() == 5) {
    // A round button with its symbol.
    float r = s / 2;
    pic_circle(p, cx, cy, r, pic_rgba(20, 22, 34));
    pic_circle(p, cx, cy, r - 1.5f, pic_rgba(64, 68, 88));
    float q = r * 0.5f, t = std::max(1.5f, r / 4.5f);
    switch (name[4]) {
    case 'O': pic_ring(p, cx, cy, q + t / 2, t, pic_rgba(255, 90, 80)); break;
    case 'X':
      pic_line(p, cx - q, cy - q, cx + q, cy + q, t, pic_rgba(120, 170, 255));
      pic_line(p, cx + q, cy - q, cx - q, cy + q, t, pic_rgba(120, 170, 255));
      break;
    case 'T':
      pic_line(p, cx, cy - q, cx + q, cy + q * 0.7f, t, pic_rgba(90, 220, 130));
      pic_line(p, cx + q, cy + q * 0.7f, cx - q, cy + q * 0.7f, t, pic_rgba(90, 220, 130));
      pic_line(p, cx - q, cy + q * 0.7f, cx, cy - q, t, pic_rgba(90, 220, 130));
      break;
    default: pic_round_frame(p, cx - q, cy - q, 2 * q, 2 * q, 1, t, pic_rgba(240, 130, 210)); break;
    }
    return true;
  }
  if (name == "@lr" || name == "@ud") {
    // Two arrows share the width, so each may take at most half of it. In a 60 by 40 cell a is 27:
    // the left arrow spans 2 to 29 and the right one 31 to 58, two pixels apart.
    float a = std::min(static_cast<float>(h), w / 2.0f) * 0.9f;
    float ay = y + (h - a) / 2.0f;
    bool lr = name == "@lr";
    pic_arrow(p, x + w / 2.0f - a - 1, ay, a, lr ? 0 : 2, fill, edge);
    pic_arrow(p, x + w / 2.0f + 1, ay, a, lr ? 3 : 1, fill, edge);
    return true;
  }
  if (name == "@star") {
    // The dark star goes down first and a smaller yellow one over it, which leaves the rim as the
    // outline.
    pic_star(p, cx, cy, s / 2, edge);
    pic_star(p, cx, cy, s / 2 - std::max(1.0f, s / 12), pic_rgba(255, 220, 60));
  } else if (name == "@ring") {
    pic_ring(p, cx, cy, s / 2, std::max(2.0f, s / 7), fill);
  } else if (name == "@circle") {
    pic_circle(p, cx, cy, s / 2, edge);
    pic_circle(p, cx, cy, s / 2 - std::max(1.0f, s / 12), fill);
  } else {
    // Nothing has been drawn for an unknown name. cell() ignores this result, so such a label
    // leaves just the panel or the bare ground.
    return false;
  }
  return true;
}

void backdrop(Pic* p, const SpriteDef& d, float hue) {
  pic_gradient(p, 0, 0, p->w, p->h, pic_hsv(hue, 0.55f, 0.42f), pic_hsv(hue + 25, 0.7f, 0.18f));
  // Fine diagonal stripes give the working pictures their texture.
  for (int y = 0; y < p->h; y++)
    for (int x = 0; x < p->w; x++)
      if (((x + y) / 6) % 4 == 0) pic_plot(p, x, y, pic_rgba(255, 255, 255), 0.06f);
  pic_frame_rect(p, 0, 0, p->w, p->h, 1, pic_hsv(hue, 0.3f, 0.9f));
  // The sprite number and purpose across the picture.
  std::string id = "#" + std::to_string(d.id);
  int big = std::min(p->h / 3, 64);
  // Without cells the number and purpose are the whole content and get a panel; with cells they
  // are only a faint mark, since the cells are drawn over them later.
  if (d.cells.empty()) {
    pic_panel(p, 3, 3, p->w - 6.0f, p->h - 6.0f, std::min(12.0f, p->h / 4.0f), pic_hsv(hue, 0.45f, 0.62f),
              pic_hsv(hue + 20, 0.6f, 0.34f), pic_hsv(hue, 0.25f, 0.95f));
    if (p->w > 4 * p->h) {
      // A strip: the number and the purpose on one line.
      int pad = p->h < 24 ? 1 : 3;
      boxed_text(p, id + "  " + d.purpose, 4, pad, p->w - 8, p->h - 2 * pad, PIC_SANS_BOLD, p->h, k_ink,
                 p->h < 24 ? 0 : 1);
    } else {
      // The number takes the upper half and the purpose the rest, with 4 pixels kept clear at top
      // and bottom. At height 100, th is 46: the number's box is 4 to 50, the purpose's 50 to 96.
      // In very low pictures the second box falls under 6 pixels and boxed_text skips it.
      int th = std::max(8, p->h / 2 - 4);
      boxed_text(p, id, 4, 4, p->w - 8, th, PIC_SANS_BOLD, big, k_ink, p->h > 40 ? 2 : 1);
      boxed_text(p, d.purpose, 4, 4 + th, p->w - 8, p->h - th - 8, PIC_SANS, std::max(28, std::min(44, p->h / 10)),
                 pic_rgba(230, 240, 255), 1);
    }
  } else {
    u32 mark = pic_rgba(255, 255, 255, 70);
    boxed_text(p, id + " " + d.purpose, 0, 0, p->w, p->h, PIC_SANS_BOLD, big, mark, 0);
  }
}

void cell(Pic* p, const SpriteCell& c, float hue) {
  float r = std::min(10.0f, std::min(c.w, c.h) / 5.0f);
  float x = c.x + 0.5f, y = c.y + 0.5f, w = c.w - 1.0f, h = c.h - 1.0f;
  bool is_shape = !c.label.empty() && c.label[0] == '@';
  switch (c.style) {
  case CELL_PANEL:
    pic_panel(p, x, y, w, h, r, pic_hsv(hue + 170, 0.4f, 0.8f), pic_hsv(hue + 190, 0.6f, 0.42f),
              pic_hsv(hue + 180, 0.2f, 1.0f));
    // shape() fills at its hue plus 180, so the extra 60 moves the symbol away from the panel's
    // own hues of 170 to 190.
    if (is_shape)
      shape(p, c.label, c.x + 2, c.y + 2, c.w - 4, c.h - 4, hue + 60);
    else
      boxed_text(p, c.label, c.x + 3, c.y + 2, c.w - 6, c.h - 4, PIC_SANS_BOLD, 40, k_ink, 1);
    break;
  case CELL_PLAIN:
    if (is_shape)
      shape(p, c.label, c.x, c.y, c.w, c.h, hue);
    else
      boxed_text(p, c.label, c.x, c.y, c.w, c.h, PIC_SANS_BOLD, 160, pic_hsv(hue + 40, 0.25f, 1.0f),
                 std::max(1, std::min(c.w, c.h) / 14));
    break;
  case CELL_LEFT: {
    // Placed by hand because boxed_text centres its text; the 4 taken off the width leaves 2
    // pixels at each side.
    int size = pic_fit_size(PIC_SANS_BOLD, c.label, c.w - 4, c.h - 2, c.h);
    pic_text_outlined(p, PIC_SANS_BOLD, size, c.x + 2.0f, c.y + (c.h + size * 0.72f) / 2.0f, c.label, k_ink, k_edge, 1);
    break;
  }
  case CELL_FRAME: {
    // At least 2, so the coloured frame, 1.5 thinner and drawn over the dark one, still has a
    // positive thickness.
    float t = std::max(2.0f, std::min(c.w, c.h) / 10.0f);
    pic_round_frame(p, x, y, w, h, r, t, pic_rgba(20, 20, 36));
    pic_round_frame(p, x + 1, y + 1, w - 2, h - 2, r, t - 1.5f, pic_hsv(hue + 180, 0.5f, 1.0f));
    // The label keeps to the top 18 rows so that the framed area stays open.
    boxed_text(p, c.label, c.x + 3, c.y + 2, c.w - 6, std::min(c.h - 4, 18), PIC_SANS_BOLD, 14, k_ink, 1);
    break;
  }
  }
}

void glyphs(Pic* p, const SpriteGlyphs& g) {
  std::vector<u32> codes;
  // Each byte becomes one code; the cast to u8 keeps bytes from 0x80 up from turning into huge
  // values. Without text, the range includes both first and last.
  if (!g.text.empty())
    for (char ch : g.text) codes.push_back(static_cast<u8>(ch));
  else
    for (int c = g.first; c <= g.last; c++) codes.push_back(static_cast<u32>(c));
  for (size_t i = 0; i < codes.size(); i++) {
    int k = static_cast<int>(i) + g.skip;
    // Sixteen cells to a line, running down or across. Position 18 is column 1, row 2 when
    // g.columns is set, otherwise column 2, row 1.
    int col = g.columns ? k / 16 : k % 16, row = g.columns ? k % 16 : k / 16;
    // Text laid across is a single row and does not wrap at sixteen.
    if (!g.text.empty() && !g.columns) col = k, row = 0;
    int x = g.x + col * g.cw, y = g.y + row * g.ch;
    // A space draws nothing but still uses up its cell, so later characters keep their places.
    if (codes[i] == ' ') continue;
    int size = std::max(6, g.ch * 15 / 16);
    // Wide characters shrink one by one until they fit, so sizes can differ within a sheet; 6 is
    // accepted without measuring.
    for (; size > 6; size--)
      if (pic_text_width(PIC_SANS_BOLD, size, pic_utf8(codes[i])) <= g.cw - 1) break;
    float base = y + g.ch * 0.78f;
    std::string glyph = pic_utf8(codes[i]);
    pic_text(p, PIC_SANS_BOLD, size, x + g.cw / 2.0f + 1, base + 1, glyph, pic_rgba(0, 0, 16, 160), PIC_CENTRE);
    pic_text(p, PIC_SANS_BOLD, size, x + g.cw / 2.0f, base, glyph, k_ink, PIC_CENTRE);
  }
}

// Hue rotation of a colour by `deg` degrees.
u32 rotate_hue(u32 c, float deg) {
  float r = pic_r(c) / 255.0f, g = pic_g(c) / 255.0f, b = pic_b(c) / 255.0f;
  float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn, h = 0;
  // Greys have no hue, and skipping them avoids dividing by zero.
  if (d > 0) {
    // More blue than green makes this negative: 255, 0, 128 gives about -30, meaning 330. pic_hsv
    // must therefore accept angles outside 0 to 360.
    if (mx == r) h = 60 * std::fmod((g - b) / d, 6.0f);
    else if (mx == g) h = 60 * ((b - r) / d + 2);
    else h = 60 * ((r - g) / d + 4);
  }
  return pic_hsv(h + deg, mx > 0 ? d / mx : 0, mx, pic_a(c));
}

// Sixteen palettes from one: hue turns, and last a white silhouette.
std::vector<u32> sixteen_palettes(const std::vector<u32>& base) {
  // Sixteen blocks of sixteen, colour i of palette p at 16 * p + i. Palette 0 is turned by 0
  // degrees, so it keeps the base colours, and the white one keeps each entry's alpha, which
  // preserves the shape. Entries missing from a short base stay 0.
  std::vector<u32> out(256, 0);
  for (int p = 0; p < 16; p++)
    for (size_t i = 0; i < base.size() && i < 16; i++)
      out[16 * p + i] = p == 15 ? pic_rgba(255, 255, 255, pic_a(base[i])) : rotate_hue(base[i], 22.5f * p);
  return out;
}

} // namespace

bool sprite_art_known(const std::string& name) {
  // Keep this list in step with the drawers sprite_canvas tries: a name none of them draws ends up
  // as the placeholder picture.
  return name == "black" || play_art_known(name) || sprite_finish_known(name) || hud_art_known(name) ||
         demo_art_known(name) || bk_art_known(name) || course_art_known(name) || attract_art_known(name) ||
         msel_art_known(name) || chara_art_known(name);
}

Pic sprite_canvas(const SpriteDef& d, const std::string& pack_name) {
  Pic p = pic_new(d.w, d.h, 0);
  if (d.art == "black") {
    pic_fill_rect(&p, 0, 0, d.w, d.h, pic_rgba(0, 0, 0));
    return p;
  }
  // Each drawer returns false for a sprite that is not its own, and the first to accept ends the
  // search.
  if (play_art_canvas(d, &p)) return p;
  if (PicIndexed q; play_art_indexed(d, &q)) {
    // Indexed art is flattened through the first sixteen colours, so the freeze sheet shows its
    // palette 0, the not yet stepped state.
    for (size_t i = 0; i < p.px.size(); i++) p.px[i] = q.palette[q.index[i]];
    return p;
  }
  if (hud_art_draw(d.art, &p) || demo_art_draw(d.art, &p) || bk_art_draw(d.art, &p)) return p;
  if (course_art_draw(d, &p)) return p;
  if (attract_art_draw(d, &p)) return p;
  if (msel_art_draw(d, &p)) return p;
  if (chara_art_draw(d, &p)) return p;
  float hue = hue_of(d.id, pack_name);
  if (sprite_finish_draw(d, &p, hue)) return p;
  // A sheet of glyphs alone gets no backdrop, even when d.clear is unset.
  bool sheet = !d.glyphs.empty() && d.cells.empty();
  if (!sheet && !d.clear) backdrop(&p, d, hue);
  for (const SpriteCell& c : d.cells) cell(&p, c, hue);
  for (const SpriteGlyphs& g : d.glyphs) glyphs(&p, g);
  return p;
}

std::vector<u8> sprite_picture(const SpriteDef& d, const std::string& pack_name) {
  // Tried before the canvas so that the drawn indices reach the file unchanged; flattening and
  // quantising would lose the meaning the game's palettes rely on.
  if (PicIndexed q; play_art_indexed(d, &q)) return pic_tcb_indexed(q, d.type);
  Pic p = sprite_canvas(d, pack_name);
  if (d.type == TCB_T4 && d.palettes) {
    PicIndexed q = pic_quantise(p, 16);
    // Quantising yields one palette of up to sixteen colours. The indices stay as they are and the
    // palette is swapped for sixteen variants, which works because every variant keeps the same
    // entry order.
    q.palette = sixteen_palettes(q.palette);
    return pic_tcb_indexed(q, TCB_T4);
  }
  return pic_tcb_from(p, d.type);
}
