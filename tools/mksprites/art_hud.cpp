// The play HUD's and the result screens' pictures, drawn in full: the HUD
// sheet (gauge frames, bars, digit fonts, plates), the dancing and player
// tags, the difficulty labels, the option icons, the ready, go, cleared
// and failed pictures, the shutter tiles, the stage door, the extra-stage
// announcements, and the result screens' digits, labels, grade letters,
// frames, bands, glow, banners and full-combo marks. Every cell lies where
// the screens cut it (the catalogue lists them).
#include "tools/mksprites/art_hud.h"

#include <algorithm> // min, max
#include <cmath>     // sinf, cosf
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Paints each HUD and result picture at fixed pixel positions on the caller's canvas. hud_art_draw
// finds the painter by name in table() and runs it; the painter lays down panels and gradients
// first and lettering last. Lettering goes through cell_text or digit_row, which fit a size to the
// cell, and ends in fancy, which adds outline and gradient. The positions are a contract with
// whoever cuts the sheets, and the canvas must be at least as large as the layout, since some
// helpers write pixels directly. Apart from the name table, which is built once, no state is
// shared.
const u32 k_white = pic_rgba(255, 255, 255);
const u32 k_ink = pic_rgba(12, 14, 40);
const float k_pi = 3.14159265f;

// Text with a gradient fill from top to bottom and an outline of `edge`
// pixels, centred on cx with its baseline at `base`.
void fancy(Pic* p, PicFace face, int size, float cx, float base, const std::string& text, u32 top, u32 bottom,
           u32 edge_c, int edge, PicAlign align = PIC_CENTRE) {
  // The text is first drawn alone on a clear canvas of the same size. Its alpha then serves as a
  // coverage mask for both the outline and the fill, at unchanged coordinates.
  Pic m = pic_new(p->w, p->h, 0);
  pic_text(&m, face, size, cx, base, text, k_white, align);
  // The bounds start crossed, so text that leaves no ink keeps y1 below y0 and returns early.
  // Measuring inked rows also makes the gradient span the letters themselves, not the font size.
  int y0 = p->h, y1 = 0;
  for (int y = 0; y < m.h; y++)
    for (int x = 0; x < m.w; x++)
      if (pic_a(m.px[y * m.w + x])) y0 = std::min(y0, y), y1 = std::max(y1, y);
  if (y1 < y0) return;
  if (edge > 0) {
    for (int y = std::max(0, y0 - edge); y <= std::min(p->h - 1, y1 + edge); y++)
      for (int x = 0; x < p->w; x++) {
        // The outline takes the strongest coverage found within reach, which carries the letters'
        // soft edges outwards. Once a row of the search finds full coverage, the remaining rows
        // are skipped.
        u32 best = 0;
        for (int dy = -edge; dy <= edge && best < 255; dy++)
          for (int dx = -edge; dx <= edge; dx++) {
            // The reach is a disc, widened by `edge` to round it: with edge 1 the limit is 2 and
            // the diagonals count; with edge 2 the limit is 6, so (2,1) counts but (2,2) does not.
            if (dx * dx + dy * dy > edge * edge + edge) continue;
            int sx = x + dx, sy = y + dy;
            if (sx < 0 || sy < 0 || sx >= m.w || sy >= m.h) continue;
            best = std::max(best, pic_a(m.px[sy * m.w + sx]));
          }
        // The outline colour also goes under the letters. The fill that follows covers it, and its
        // half-covered edge pixels blend into the outline instead of the background.
        if (best) pic_plot(p, x, y, edge_c, best / 255.0f);
      }
  }
  for (int y = y0; y <= y1; y++) {
    // With ink on rows 10 to 30, row 20 gets an even mix. Text only one row high would divide by
    // zero, so it takes the top colour.
    u32 c = pic_mix(top, bottom, y1 > y0 ? static_cast<float>(y - y0) / (y1 - y0) : 0);
    for (int x = 0; x < m.w; x++) {
      u32 a = pic_a(m.px[y * m.w + x]);
      if (a) pic_plot(p, x, y, c, a / 255.0f);
    }
  }
}

// The largest size of a face whose text fits w by h.
int fit(PicFace face, const std::string& text, int w, int h) { return pic_fit_size(face, text, w, h, h); }

// Text fitted into a cell, centred, with a gradient and an outline.
void cell_text(Pic* p, int x, int y, int w, int h, const std::string& text, u32 top, u32 bottom, int edge = 2,
               PicFace face = PIC_SANS_BOLD, u32 edge_c = k_ink) {
  // Room is left for the outline on every side and one more pixel left and right: a cell of 56 by
  // 18 with edge 1 gives the letters 52 by 16.
  int size = fit(face, text, w - 2 * edge - 2, h - 2 * edge);
  // Centres letters taken as 0.72 of the size tall: a cell 24 high with size 20 puts the baseline
  // 19.2 below its top.
  float base = y + (h + size * 0.72f) / 2.0f;
  fancy(p, face, size, x + w / 2.0f, base, text, top, bottom, edge_c, edge);
}

// A digit row: `n` cells of w by h from (x, y), glyphs of `chars`.
void digit_row(Pic* p, int x, int y, int w, int h, const std::string& chars, u32 top, u32 bottom, int edge = 1,
               PicFace face = PIC_SANS_BOLD) {
  // A space draws nothing but still takes up its cell, so the glyphs after it keep their index
  // times w. Each glyph is fitted to its cell by itself.
  for (size_t i = 0; i < chars.size(); i++)
    if (chars[i] != ' ') cell_text(p, x + static_cast<int>(i) * w, y, w, h, std::string(1, chars[i]), top, bottom, edge, face);
}

// A metal strip: a vertical gradient with a bright top edge and a dark
// bottom edge.
void metal(Pic* p, int x, int y, int w, int h, u32 top, u32 bottom) {
  pic_gradient(p, x, y, w, h, top, bottom);
  pic_fill_rect(p, x, y, w, 1, pic_mix(top, k_white, 0.6f));
  pic_fill_rect(p, x, y + h - 1, w, 1, pic_mix(bottom, k_ink, 0.6f));
}

// --- 46: the play HUD sheet.
void gauge_frame(Pic* p, int x, int y, int w, int h, bool mirror, u32 accent) {
  // A slanted frame: dark body with a bright rim; the bar sits inside it.
  Pic f = pic_new(w, h, 0);
  // The slant is half the height. At 280 by 32 the top edge runs from 16 to 280 and the bottom
  // edge from 0 to 264.
  float s = h * 0.5f;
  const float outer[8] = {s, 0, static_cast<float>(w), 0, static_cast<float>(w) - s, static_cast<float>(h), 0,
                          static_cast<float>(h)};
  pic_polygon(&f, outer, 4, pic_rgba(230, 235, 255));
  const float inner[8] = {s + 2, 2, static_cast<float>(w) - 3, 2, static_cast<float>(w) - s - 2,
                          static_cast<float>(h) - 2, 3, static_cast<float>(h) - 2};
  // The body has to be down before the window is cut, because the cut sets pixels to clear
  // directly. It covers rows 5 to 20, and its left side follows the slant a pixel per row: column
  // 29 on row 5, column 14 on row 20. The right side is upright, ending at column 268 or 4 short
  // of the frame, whichever comes first.
  pic_polygon(&f, inner, 4, pic_rgba(24, 30, 64));
  // The window of the bar, clear so the bar shows through.
  for (int yy = 5; yy < 21 && yy < h - 3; yy++)
    for (int xx = 14 + (20 - yy) * 16 / 16; xx < 14 + 238 + 16 && xx < w - 4; xx++)
      if (xx > 12) f.px[yy * w + xx] = 0;
  // Six rows above the bottom, the accent stays below the window, which ends at row 20: row 26 in
  // a frame 32 high, row 22 in one 28 high.
  pic_fill_rect(&f, static_cast<int>(s) + 4, h - 6, w - static_cast<int>(2 * s) - 8, 2, accent);
  if (mirror) {
    // Mirroring needs a second image, as swapping in place would overwrite columns still to be
    // read. Column 0 takes column w - 1.
    Pic g = pic_new(w, h, 0);
    for (int yy = 0; yy < h; yy++)
      for (int xx = 0; xx < w; xx++) g.px[yy * w + xx] = f.px[yy * w + (w - 1 - xx)];
    f = g;
  }
  pic_blit(p, f, x, y);
}

void bar_texture(Pic* p, int x, int y, int w, int h, u32 a, u32 b, int stripe) {
  for (int xx = 0; xx < w; xx++) {
    // One full wave every `stripe` pixels. The callers' widths hold whole waves (540 / 60 = 9, 320
    // / 40 = 8, 160 / 40 = 4), so the two ends of a bar match.
    float t = 0.5f + 0.5f * std::sin(2 * k_pi * xx / stripe);
    u32 c = pic_mix(a, b, t);
    for (int yy = 0; yy < h; yy++) {
      // Brightest 35% of the way down, which rounds the bar. At 16 high the top row has shade 0.65
      // and the bottom row about 0.41.
      float shade = 1.0f - std::abs(yy - h * 0.35f) / h;
      u32 d = pic_mix(pic_rgba(10, 10, 30), c, 0.55f + 0.45f * shade);
      // Replaces the pixel outright with no blending or clipping, so the whole bar must lie inside
      // the canvas.
      p->px[(y + yy) * p->w + x + xx] = d;
    }
  }
}

void hud_sheet(Pic* p) {
  const u32 green = pic_rgba(40, 230, 150), red = pic_rgba(255, 90, 70);
  gauge_frame(p, 0, 0, 280, 32, false, green);
  gauge_frame(p, 280, 0, 280, 32, true, red);
  metal(p, 0, 32, 280, 16, pic_rgba(70, 90, 160), pic_rgba(20, 24, 60));
  metal(p, 280, 32, 280, 16, pic_rgba(70, 90, 160), pic_rgba(20, 24, 60));
  // One loop marks both metal strips, as they lie side by side over columns 0 to 559.
  for (int x = 8; x < 560; x += 20) pic_fill_rect(p, x, 38, 8, 3, pic_rgba(120, 150, 230));
  bar_texture(p, 0, 48, 540, 16, pic_rgba(40, 160, 255), pic_rgba(120, 240, 255), 60);
  bar_texture(p, 0, 64, 320, 16, pic_rgba(255, 200, 40), pic_rgba(255, 255, 200), 40);
  bar_texture(p, 320, 64, 160, 16, pic_rgba(255, 40, 40), pic_rgba(255, 150, 60), 40);
  // Stage labels, the extra-stage label, the count and stage digits.
  static const char* const k_stage[5] = {"1ST", "2ND", "3RD", "4TH", "FINAL"};
  for (int i = 0; i < 5; i++)
    cell_text(p, 90 + 56 * i, 80, 56, 18, k_stage[i], pic_rgba(255, 255, 255), pic_rgba(150, 210, 255), 1);
  cell_text(p, 90, 98, 76, 22, "EXTRA", pic_rgba(255, 240, 120), pic_rgba(255, 120, 40), 2);
  // Ten cells of 16 from 166 end at 326, just where the smaller digits begin; widening either row
  // would run into its neighbour.
  digit_row(p, 166, 98, 16, 18, "0123456789", k_white, pic_rgba(160, 220, 255));
  digit_row(p, 326, 98, 14, 14, "0123456789", k_white, pic_rgba(190, 230, 255));
  // Stage plates: life gauge, extra stage, course gauge.
  struct Plate {
    int x, w;
    u32 top, bottom;
  };
  // The plates touch: 0 + 116 = 116, 116 + 116 = 232, and 232 + 140 = 372, where the calorie
  // digits start.
  const Plate plates[3] = {{0, 116, pic_rgba(60, 80, 190), pic_rgba(16, 20, 70)},
                           {116, 116, pic_rgba(200, 60, 60), pic_rgba(60, 10, 20)},
                           {232, 140, pic_rgba(40, 140, 100), pic_rgba(10, 40, 30)}};
  for (const Plate& pl : plates) {
    const float poly[8] = {static_cast<float>(pl.x), 120, static_cast<float>(pl.x + pl.w), 120,
                           static_cast<float>(pl.x + pl.w - 10), 164, static_cast<float>(pl.x + 10), 164};
    pic_polygon(p, poly, 4, pic_rgba(220, 230, 255));
    // Holds just the gradient for rows 121 to 161, and its own origin is the sheet's point (x + 3,
    // 121); the copy below subtracts that offset.
    Pic in = pic_new(pl.w - 6, 41, 0);
    pic_gradient(&in, 0, 0, in.w, in.h, pl.top, pl.bottom);
    const float cut[8] = {static_cast<float>(pl.x + 3), 121, static_cast<float>(pl.x + pl.w - 3), 121,
                          static_cast<float>(pl.x + pl.w - 12), 162, static_cast<float>(pl.x + 12), 162};
    // A mask as large as the sheet lets the inner shape use sheet coordinates. Its alpha trims the
    // rectangular gradient to the slanted plate and leaves the bright outer shape showing as a
    // rim.
    Pic mask = pic_new(p->w, p->h, 0);
    pic_polygon(&mask, cut, 4, k_white);
    for (int y = 121; y < 162; y++)
      for (int x = pl.x + 3; x < pl.x + pl.w - 3; x++) {
        u32 a = pic_a(mask.px[y * p->w + x]);
        if (a) pic_plot(p, x, y, in.px[(y - 121) * in.w + (x - pl.x - 3)], a / 255.0f);
      }
    pic_fill_rect(p, pl.x + 14, 124, pl.w - 28, 1, pic_rgba(255, 255, 255, 140));
  }
  // Calorie digits, point, decimals and the kcal label.
  digit_row(p, 372, 120, 14, 14, "0123456789", pic_rgba(255, 255, 160), pic_rgba(255, 220, 60));
  // The ten calorie digits, 14 wide from 372, end at 512, where the point goes.
  cell_text(p, 512, 120, 14, 14, ".", pic_rgba(255, 255, 160), pic_rgba(255, 220, 60), 1);
  digit_row(p, 372, 134, 13, 14, "0123456789", pic_rgba(255, 255, 160), pic_rgba(255, 220, 60));
  cell_text(p, 372, 148, 42, 14, "kcal", pic_rgba(255, 255, 160), pic_rgba(255, 220, 60), 1);
  // The course gauges and their lower band.
  gauge_frame(p, 0, 164, 249, 28, false, green);
  // Two frames of 249 fill 498 columns, the width of the band below. At 28 high their slant is 14,
  // against 16 for the stage gauges.
  gauge_frame(p, 249, 164, 249, 28, true, red);
  metal(p, 0, 192, 498, 16, pic_rgba(60, 130, 110), pic_rgba(16, 40, 36));
  // The score panel, the large digits and their separator.
  pic_panel(p, 0.5f, 208.5f, 196, 31, 8, pic_rgba(50, 60, 140), pic_rgba(12, 14, 50), pic_rgba(200, 210, 255));
  // The colon is the eleventh glyph, so it lies at 198 + 10 * 18 = 378.
  digit_row(p, 198, 208, 18, 22, "0123456789:", k_white, pic_rgba(140, 200, 255), 2);
  // DEAD, DANGER, the small digits and their separator.
  cell_text(p, 0, 240, 144, 16, "DEAD", pic_rgba(170, 255, 170), pic_rgba(40, 200, 60), 1);
  cell_text(p, 144, 240, 112, 16, "DANGER", pic_rgba(255, 255, 140), pic_rgba(255, 150, 30), 1);
  digit_row(p, 260, 240, 16, 14, "0123456789:", k_white, pic_rgba(160, 220, 255));
}

// --- 47: dancing tags (four columns of 24 by 24, eight rows) and the player tags.
void dancer(Pic* p, float x, float y, float phase, u32 body, u32 edge) {
  float cx = x + 12, cy = y + 12;
  // One phase drives the whole pose. Both hands rise together as swing grows, while both feet
  // slide left: at a quarter turn swing is 0.9, the hands are about 3.9 above the shoulders and
  // the feet 1.8 to the left. Head and shoulders bob by up to 1.2, but the hips stay put, so the
  // trunk stretches.
  float swing = std::sin(phase) * 0.9f, bob = std::cos(phase) * 1.2f;
  pic_circle(p, cx, cy - 7 + bob, 3.2f, edge);
  pic_circle(p, cx, cy - 7 + bob, 2.4f, body);
  pic_line(p, cx, cy - 4 + bob, cx, cy + 3, 2.4f, body);
  pic_line(p, cx, cy - 2 + bob, cx - 6 * std::cos(swing), cy - 2 - 5 * std::sin(swing) + bob, 1.8f, body);
  pic_line(p, cx, cy - 2 + bob, cx + 6 * std::cos(-swing), cy - 2 + 5 * std::sin(-swing) + bob, 1.8f, body);
  pic_line(p, cx, cy + 3, cx - 4 - 2 * swing, cy + 10, 2.0f, body);
  pic_line(p, cx, cy + 3, cx + 4 - 2 * swing, cy + 10, 2.0f, body);
}

void player_tags(Pic* p) {
  const u32 p1 = pic_rgba(60, 240, 160), p2 = pic_rgba(255, 110, 90);
  const u32 full = pic_rgba(255, 230, 80), danger = pic_rgba(255, 60, 60), dead = pic_rgba(120, 120, 130);
  for (int row = 0; row < 8; row++)
    for (int col = 0; col < 4; col++) {
      int x = 24 * col, y = 24 * row;
      // Columns 0 and 1 are the two players. In columns 2 and 3 the row decides: 0 to 2 full, 3
      // dead, 4 to 6 danger, and 7 full again.
      u32 c = col == 0 ? p1 : col == 1 ? p2 : row < 3 ? full : row == 3 ? dead : row < 7 ? danger : full;
      pic_round_rect(p, x + 1.0f, y + 1.0f, 22, 22, 5, pic_rgba(16, 18, 44, 220));
      pic_round_frame(p, x + 1.0f, y + 1.0f, 22, 22, 5, 1.2f, pic_mix(c, k_white, 0.3f));
      // The player columns step an eighth of a turn per row, so eight rows make one loop. The
      // other columns step a third, so rows 0 to 2 and 4 to 6 each make a loop, and row 7 is a
      // whole turn, the same pose as row 0.
      float phase = col < 2 ? row * 2 * k_pi / 8 : (row % 4) * 2 * k_pi / 3;
      if (col >= 2 && row == 3) {
        // Down and out: the dancer lies on the floor.
        pic_circle(p, x + 6.0f, y + 17.0f, 2.6f, c);
        pic_line(p, x + 8.0f, y + 17.0f, x + 20.0f, y + 18.0f, 2.4f, c);
        continue;
      }
      dancer(p, static_cast<float>(x), static_cast<float>(y), phase, c, k_ink);
    }
  for (int q = 0; q < 2; q++) {
    int x = 36 * q;
    u32 c = q == 0 ? p1 : p2;
    // A badge around the dancing tag (which stands 6 in and 8 down), its
    // label on the lower edge.
    pic_round_rect(p, x + 0.5f, 192.5f, 35, 39, 7, k_ink);
    pic_round_rect(p, x + 1.5f, 193.5f, 33, 37, 6, pic_mix(c, k_ink, 0.35f));
    // The well is 26 square from (5, 199) within the badge, one pixel larger on each side than the
    // tag of 24 placed at (6, 200).
    pic_round_rect(p, x + 5.0f, 199.0f, 26, 26, 4, pic_rgba(10, 12, 30));
    // Edge 0 makes fancy skip the outline, which leaves all 8 rows to the letters.
    cell_text(p, x + 4, 193, 28, 8, q == 0 ? "1P" : "2P", k_white, k_white, 0);
    cell_text(p, x + 4, 223, 28, 9, q == 0 ? "1P" : "2P", k_white, pic_mix(c, k_white, 0.6f), 0);
  }
}

// --- 48: the difficulty labels.
void difficulty_labels(Pic* p) {
  static const char* const k_names[5] = {"BEGINNER", "LIGHT", "STANDARD", "HEAVY", "CHALLENGE"};
  const u32 k_col[5] = {pic_rgba(90, 220, 255), pic_rgba(255, 220, 60), pic_rgba(255, 120, 50), pic_rgba(60, 230, 110),
                        pic_rgba(200, 90, 255)};
  for (int r = 0; r < 20; r++) {
    // The row number encodes three things: r % 5 is the difficulty, the parity of r / 5 is the
    // side, and rows from 10 on are the wide form. Row 17 is STANDARD, for the right side, 142
    // wide, at y 272.
    int i = r % 5, y = 16 * r;
    bool reverse = r >= 10;
    int w = reverse ? 142 : 132;
    bool right = (r / 5) % 2 == 1;
    // Player 1's labels run from the left edge, player 2's end at the right.
    const float poly[8] = {right ? 8.0f : 0.0f, static_cast<float>(y + 1), right ? static_cast<float>(w)
                                                                                 : static_cast<float>(w - 8),
                           static_cast<float>(y + 1), static_cast<float>(w), static_cast<float>(y + 15), 0,
                           static_cast<float>(y + 15)};
    pic_polygon(p, poly, 4, pic_mix(k_col[i], k_ink, 0.55f));
    pic_fill_rect(p, 0, y + 1, w, 1, pic_mix(k_col[i], k_white, 0.4f));
    cell_text(p, right ? 14 : 6, y, w - 20, 16, k_names[i], k_white, pic_mix(k_col[i], k_white, 0.5f), 1);
  }
}

// --- 49: the option icons and the frame behind them.
void option_icons(Pic* p) {
  // `row` counts strips of 13 pixels; `u` and `w` are the icon's left edge and width in pixels.
  struct Icon {
    int row, u, w;
    const char* text;
    u32 c;
  };
  const u32 speed = pic_rgba(90, 200, 255), turn = pic_rgba(255, 170, 60), other = pic_rgba(150, 240, 120);
  // Left edges and widths are paired so that the icons share a centre: 0 + 43 / 2, 10 + 23 / 2 and
  // 3 + 37 / 2 all give 21.5, and the rest come to 21.5 or 22. Change one value and the other must
  // follow.
  const Icon icons[13] = {{0, 0, 43, "SLOW", speed},     {1, 2, 39, "x0.5", speed},     {2, 2, 39, "x1.5", speed},
                          {3, 10, 23, "x2", speed},      {4, 10, 23, "x3", speed},      {5, 10, 23, "x5", speed},
                          {6, 10, 23, "x8", speed},      {7, 2, 40, "MIRROR", turn},    {8, 0, 43, "LEFT", turn},
                          {9, 1, 41, "RIGHT", turn},     {10, 0, 44, "SHUFFLE", turn}, {11, 3, 37, "LITTLE", other},
                          {12, 0, 44, "VIVID", other}};
  for (const Icon& ic : icons) {
    int y = 13 * ic.row;
    pic_round_rect(p, ic.u + 0.5f, y + 0.5f, ic.w - 1.0f, 12, 3, pic_mix(ic.c, k_ink, 0.45f));
    pic_round_frame(p, ic.u + 0.5f, y + 0.5f, ic.w - 1.0f, 12, 3, 1, ic.c);
    cell_text(p, ic.u + 1, y, ic.w - 2, 13, ic.text, k_white, pic_mix(ic.c, k_white, 0.4f), 0);
  }
  // The row's frame: caps and a middle, player 1 then player 2.
  for (int q = 0; q < 2; q++) {
    // The frames begin where the thirteen icon strips end, 13 * 13 = 169, with the second one 15
    // below at 184.
    int y = 169 + 15 * q;
    pic_fill_rect(p, 0, y, 40, 15, pic_rgba(14, 16, 40, 200));
    pic_fill_rect(p, 0, y, 40, 1, pic_rgba(180, 200, 255));
    pic_fill_rect(p, 0, y + 14, 40, 1, pic_rgba(80, 90, 160));
    int cap = q == 0 ? 0 : 39;
    pic_fill_rect(p, cap, y, 1, 15, pic_rgba(180, 200, 255));
    int end = q == 0 ? 39 : 0;
    pic_fill_rect(p, end, y, 1, 15, pic_rgba(180, 200, 255));
  }
}

// --- 43: ready, go, cleared, failed.
void song_end(Pic* p) {
  // Soft bands behind the words.
  auto band = [&](int y, int h, u32 c) {
    for (int yy = 0; yy < h; yy++) {
      // Half a sine wave fades the band at top and bottom. Sampling at half pixels keeps the two
      // halves symmetrical.
      float a = std::sin(k_pi * (yy + 0.5f) / h);
      for (int x = 0; x < 510; x++) {
        // Fades over 80 columns at either end: column 40 is at half strength, and the middle
        // reaches the full 0.45.
        float e = std::min(1.0f, std::min(x, 509 - x) / 80.0f);
        pic_plot(p, x, y + yy, c, 0.45f * a * e);
      }
    }
  };
  band(14, 48, pic_rgba(20, 60, 160));
  fancy(p, PIC_SANS_BOLD, 64, 255, 62, "READY", pic_rgba(255, 255, 200), pic_rgba(255, 170, 30), k_ink, 4);
  band(90, 48, pic_rgba(160, 30, 30));
  fancy(p, PIC_SANS_BOLD, 72, 255, 142, "GO!", pic_rgba(255, 240, 160), pic_rgba(255, 60, 30), k_ink, 4);
  // This band is 86 high, against 48 for READY and GO!, because it lies behind two lines of words.
  band(172, 86, pic_rgba(20, 110, 170));
  fancy(p, PIC_SANS_BOLD, 34, 255, 198, "STAGE", pic_rgba(220, 255, 255), pic_rgba(120, 210, 255), k_ink, 3);
  fancy(p, PIC_SANS_BOLD, 70, 255, 262, "CLEARED", pic_rgba(255, 255, 255), pic_rgba(80, 220, 255), k_ink, 4);
  band(296, 86, pic_rgba(70, 20, 90));
  fancy(p, PIC_SANS_BOLD, 84, 255, 372, "FAILED", pic_rgba(230, 220, 255), pic_rgba(150, 60, 200), k_ink, 4);
}

// --- 18: the shutter's edge tiles, three rows of two. The strips are
// black behind their edge; a tile is a dark slat with a lit lip at either
// end (the filler covers the inner one).
void shutter_tiles(Pic* p) {
  const u32 lips[3] = {pic_rgba(150, 200, 255), pic_rgba(255, 190, 120), pic_rgba(170, 255, 210)};
  for (int r = 0; r < 3; r++)
    for (int t = 0; t < 2; t++) {
      int x = 128 * t, y = 32 * r;
      pic_gradient(p, x, y, 128, 32, pic_rgba(34, 38, 62), pic_rgba(4, 4, 10));
      pic_fill_rect(p, x, y, 128, 1, pic_rgba(90, 100, 140));
      pic_fill_rect(p, x, y + 31, 128, 1, pic_rgba(0, 0, 0));
      for (int k = 0; k < 2; k++) {
        int lx = k == 0 ? x : x + 122;
        pic_gradient(p, lx, y + 1, 6, 30, pic_mix(lips[r], k_white, 0.5f), pic_mix(lips[r], k_ink, 0.5f));
        pic_fill_rect(p, k == 0 ? lx + 6 : lx - 2, y + 1, 2, 30, pic_rgba(0, 0, 0));
      }
    }
}

// --- 51: the stage door, two halves.
void stage_door(Pic* p) {
  for (int h = 0; h < 2; h++) {
    int x0 = 320 * h;
    pic_gradient(p, x0, 0, 320, 448, pic_rgba(70, 76, 110), pic_rgba(22, 24, 40));
    for (int k = 0; k < 3; k++) {
      // Panels start at 40, 170 and 300. Each is 110 high, which leaves gaps of 20 and ends the
      // last at 410 of 448.
      float y = 40.0f + 130.0f * k;
      pic_panel(p, x0 + 30.0f, y, 260, 110, 10, pic_rgba(96, 104, 150), pic_rgba(36, 40, 66), pic_rgba(170, 180, 220));
      for (int s = 0; s < 4; s++) pic_fill_rect(p, x0 + 50, static_cast<int>(y) + 22 + 20 * s, 220, 3, pic_rgba(20, 22, 40));
    }
    // The seam edge and the rivets.
    int edge = h == 0 ? 312 : 320;
    // The left half carries its gold edge on its last 8 columns and the right half on its first 8,
    // so side by side they form one seam 16 wide around column 320.
    pic_gradient(p, edge, 0, 8, 448, pic_rgba(230, 200, 90), pic_rgba(120, 90, 30), true);
    for (int y = 20; y < 448; y += 40) {
      pic_circle(p, x0 + 14.0f, static_cast<float>(y), 4, pic_rgba(200, 205, 225));
      pic_circle(p, x0 + 306.0f, static_cast<float>(y), 4, pic_rgba(200, 205, 225));
    }
  }
}

// --- 42: the closing picture and the extra-stage announcements.
void closing_picture(Pic* p) {
  pic_gradient(p, 0, 0, 640, 240, pic_rgba(10, 14, 50), pic_rgba(60, 20, 90));
  for (int i = 0; i < 90; i++) {
    // The scatter comes from multiplying and wrapping, not from random numbers, so each build
    // draws the same sky. Star 4 lands at 692 % 640 = 52 and 388 % 236 = 152.
    float x = static_cast<float>((i * 173) % 640), y = static_cast<float>((i * 97) % 236);
    pic_star(p, x, y, 1.5f + (i % 3), pic_rgba(255, 255, 220, 200));
  }
  cell_text(p, 40, 60, 560, 84, "THANK YOU", pic_rgba(255, 255, 255), pic_rgba(255, 180, 240), 4);
  cell_text(p, 40, 150, 560, 72, "FOR PLAYING", pic_rgba(255, 255, 255), pic_rgba(255, 180, 240), 4);
  pic_gradient(p, 0, 240, 640, 208, pic_rgba(30, 8, 30), pic_rgba(6, 4, 10));
  // Both announcements are centred on column 255, like the words in song_end, while the thanks
  // above are centred on 320.
  fancy(p, PIC_SANS_BOLD, 54, 255, 296, "EXTRA STAGE", pic_rgba(255, 250, 190), pic_rgba(255, 90, 40), k_ink, 4);
  fancy(p, PIC_SANS_BOLD, 46, 255, 368, "ONE MORE EXTRA STAGE", pic_rgba(255, 220, 255), pic_rgba(230, 40, 120),
        k_ink, 4);
}

// --- 139-148: the result screens.
void ring_frames(Pic* p) {
  for (int q = 0; q < 2; q++) {
    // Cells are 160 square, so the centres are at columns 80 and 240 and at rows 80, 240 and 400.
    // The plate, track and bezel of a player share a column and can be laid over one another.
    float cx = 160.0f * q + 80;
    u32 c = q == 0 ? pic_rgba(60, 230, 160) : pic_rgba(255, 110, 90);
    // Row 0: a plate; row 1: the track behind the fill; row 2: the bezel over it.
    pic_panel(p, cx - 76, 4, 152, 152, 20, pic_mix(c, k_ink, 0.3f), pic_mix(c, k_ink, 0.8f), c);
    pic_circle(p, cx, 240, 72, pic_rgba(14, 16, 40, 230));
    pic_ring(p, cx, 240, 56, 22, pic_rgba(40, 44, 80));
    pic_ring(p, cx, 400, 70, 4, pic_mix(c, k_white, 0.4f));
    pic_ring(p, cx, 400, 42, 3, pic_mix(c, k_white, 0.2f));
    for (int k = 0; k < 12; k++) {
      // Twelve ticks 30 degrees apart, each running from radius 62 out to 70.
      float a = 2 * k_pi * k / 12;
      pic_line(p, cx + 62 * std::cos(a), 400 + 62 * std::sin(a), cx + 70 * std::cos(a), 400 + 70 * std::sin(a), 2,
               k_white);
    }
  }
}

void result_digits(Pic* p) {
  digit_row(p, 0, 0, 20, 24, "0123456789", k_white, pic_rgba(120, 200, 255), 2);
  cell_text(p, 200, 0, 8, 24, ":", k_white, pic_rgba(120, 200, 255), 1);
  digit_row(p, 0, 24, 16, 16, "0123456789", k_white, pic_rgba(150, 220, 255), 1);
  // The leading space keeps cell 0 empty, so digit d lies in cell d + 1: 7 starts at 8 * 38 = 304.
  // The larger row below follows the same rule at 37 per cell, which puts 7 at 296.
  digit_row(p, 0, 40, 38, 28, " 0123456789", pic_rgba(255, 255, 200), pic_rgba(255, 180, 40), 2);
  digit_row(p, 0, 68, 37, 52, " 0123456789", pic_rgba(255, 255, 220), pic_rgba(255, 150, 40), 3);
  for (int q = 0; q < 2; q++) {
    float cx = 66.0f + 160 * q;
    for (int r = 0; r < 22; r++) {
      float t = r / 21.0f;
      // Radii 44 to 65 are one pixel apart and the rings 1.2 wide, so they overlap into a solid
      // fill. The colour runs from yellow inside to orange outside.
      pic_ring(p, cx, 186, 44 + r, 1.2f, pic_mix(pic_rgba(255, 230, 90), pic_rgba(255, 90, 40), t));
    }
  }
}

void result_labels(Pic* p) {
  static const char* const k_rows[9] = {"SUPERB", "PERFECT", "GREAT", "GOOD", "ALMOST", "MISS", "OK", "MAX COMBO",
                                        "SCORE"};
  // Nine rows of 24 end at 216, clear of the NEW RECORD panel at 232; the labels drawn next start
  // at column 128, just past this column.
  for (int i = 0; i < 9; i++)
    cell_text(p, 0, 24 * i, 128, 24, k_rows[i], k_white, pic_rgba(170, 210, 255), 2);
  cell_text(p, 128, 0, 160, 28, "SCORE", pic_rgba(255, 250, 200), pic_rgba(255, 190, 60), 2);
  cell_text(p, 128, 28, 160, 28, "TOTAL SCORE", pic_rgba(255, 250, 200), pic_rgba(255, 190, 60), 2);
  cell_text(p, 128, 56, 96, 20, "1P", pic_rgba(200, 255, 220), pic_rgba(60, 230, 160), 2);
  cell_text(p, 128, 76, 96, 20, "2P", pic_rgba(255, 220, 210), pic_rgba(255, 110, 90), 2);
  cell_text(p, 128, 102, 80, 16, "BONUS", pic_rgba(255, 255, 170), pic_rgba(255, 150, 40), 1);
  pic_gradient(p, 128, 122, 232, 4, pic_rgba(90, 140, 255), pic_rgba(30, 50, 140));
  cell_text(p, 128, 200, 76, 32, "STAGE", pic_rgba(255, 255, 220), pic_rgba(255, 180, 40), 2);
  pic_panel(p, 0.5f, 232.5f, 83, 23, 6, pic_rgba(255, 90, 90), pic_rgba(150, 20, 40), pic_rgba(255, 230, 200));
  cell_text(p, 2, 232, 80, 24, "NEW RECORD", k_white, pic_rgba(255, 230, 160), 1);
}

void total_title(Pic* p) {
  pic_panel(p, 2, 2, 252, 76, 14, pic_rgba(70, 90, 210), pic_rgba(18, 20, 70), pic_rgba(210, 220, 255));
  cell_text(p, 8, 6, 240, 68, "TOTAL RESULT", pic_rgba(255, 255, 220), pic_rgba(255, 180, 60), 3);
}

void grade_letters(Pic* p) {
  static const char* const k_grades[8] = {"AAA", "AA", "A", "B", "C", "D", "E", ""};
  const u32 tops[8] = {pic_rgba(255, 255, 210), pic_rgba(255, 250, 200), pic_rgba(255, 240, 190), pic_rgba(210, 240, 255),
                       pic_rgba(200, 255, 210), pic_rgba(230, 220, 255), pic_rgba(220, 220, 230), 0};
  const u32 bottoms[8] = {pic_rgba(255, 170, 20), pic_rgba(255, 140, 30), pic_rgba(250, 110, 40), pic_rgba(60, 150, 255),
                          pic_rgba(50, 200, 90), pic_rgba(150, 90, 220), pic_rgba(110, 110, 130), 0};
  // Stops before the eighth entry, whose empty text and zero colours only fill up the arrays.
  for (int g = 0; g < 7; g++) {
    // Four cells of 160 by 144 to a row: E, index 6, starts at (320, 144).
    int x = 160 * (g % 4), y = 144 * (g / 4);
    std::string s = k_grades[g];
    // Fitting to 148 by 132 leaves 6 pixels on each side of the cell, enough for the outline of 5.
    // The baseline then lies 0.36 of the size below the middle, half the assumed letter height.
    int size = fit(PIC_SERIF_BOLD, s, 148, 132);
    fancy(p, PIC_SERIF_BOLD, size, x + 80.0f, y + 72 + size * 0.36f, s, tops[g], bottoms[g], k_ink, 5);
  }
  // The eighth cell: a sash for the failed mark's glow.
  pic_ring(p, 160 * 3 + 80.0f, 144 + 72.0f, 50, 6, pic_rgba(120, 120, 140, 160));
}

void table_frame(Pic* p) {
  pic_gradient(p, 0, 0, 256, 254, pic_rgba(24, 30, 80, 210), pic_rgba(8, 10, 30, 210));
  // Each side rail is 7 wide with a darker core of 3, which leaves 2 bright pixels on either side.
  // The rails start at 0 and 247, and the top and bottom bars fill the 240 columns between them.
  pic_fill_rect(p, 0, 0, 7, 254, pic_rgba(150, 170, 255));
  pic_fill_rect(p, 2, 0, 3, 254, pic_rgba(60, 80, 190));
  pic_fill_rect(p, 247, 0, 7, 254, pic_rgba(150, 170, 255));
  pic_fill_rect(p, 249, 0, 3, 254, pic_rgba(60, 80, 190));
  pic_fill_rect(p, 7, 0, 240, 2, pic_rgba(150, 170, 255));
  pic_fill_rect(p, 7, 252, 240, 2, pic_rgba(150, 170, 255));
}

void header_band(Pic* p) {
  pic_gradient(p, 0, 0, 640, 158, pic_rgba(30, 40, 120, 230), pic_rgba(6, 8, 30, 160));
  for (int k = 0; k < 8; k++) {
    float x = 80.0f * k + 20;
    // Each stripe leans 70 pixels to the left on its way down. The first reaches column -50 at the
    // bottom, so the drawing relies on pic_polygon to clip.
    const float poly[8] = {x, 0, x + 30, 0, x - 40, 158, x - 70, 158};
    pic_polygon(p, poly, 4, pic_rgba(255, 255, 255, 18));
  }
  pic_fill_rect(p, 0, 150, 640, 3, pic_rgba(120, 170, 255));
  pic_fill_rect(p, 0, 154, 640, 1, pic_rgba(255, 255, 255, 160));
}

void winner_glow(Pic* p) {
  for (int y = 0; y < 176; y++)
    for (int x = 0; x < 170; x++) {
      // Scaling by half the width and half the height turns the glow into an ellipse that touches
      // the sides; beyond it the strength is 0 and the corners stay as they were.
      float dx = (x - 85) / 85.0f, dy = (y - 88) / 88.0f;
      float d = std::sqrt(dx * dx + dy * dy);
      float a = std::max(0.0f, 1 - d);
      // Rays from the centre.
      float ang = std::atan2(dy, dx);
      // Twelve rays around the centre, swinging between 0.2 and 1.
      float ray = 0.6f + 0.4f * std::cos(ang * 12);
      // The falloff is squared: halfway out a ray has 0.5 * 0.5 * 0.9 = 0.225 and the gap between
      // rays 0.045, against 0.9 at the centre.
      pic_plot(p, x, y, pic_rgba(255, 220, 120), a * a * ray * 0.9f);
    }
  pic_panel(p, 0.5f, 176.5f, 169, 23, 10, pic_rgba(255, 220, 120), pic_rgba(160, 90, 20), pic_rgba(255, 250, 220));
  // Stars at 25, 55, 85, 115 and 145, centred on column 85 like the glow above.
  for (int k = 0; k < 5; k++) pic_star(p, 25.0f + 30 * k, 188, 6, pic_rgba(255, 255, 240));
}

void extra_banner(Pic* p) {
  for (int r = 0; r < 2; r++) {
    int y = 48 * r;
    pic_panel(p, 1, y + 2.0f, 318, 44, 12, r ? pic_rgba(220, 60, 150) : pic_rgba(240, 120, 40),
              r ? pic_rgba(80, 10, 60) : pic_rgba(110, 30, 10), pic_rgba(255, 240, 210));
    // Both texts get the same cell, and the fitting shrinks the longer one if it needs to.
    cell_text(p, 8, y + 4, 304, 40, r ? "ONE MORE EXTRA STAGE" : "EXTRA STAGE", k_white, pic_rgba(255, 240, 150), 2);
  }
}

void fc_marks(Pic* p) {
  for (int k = 0; k < 3; k++) {
    pic_star(p, 24 * k + 12.0f, 12, 11, k_ink);
    // Each step to the right is paler: the stars are mixed 0, 0.3 and 0.6 towards white, and the
    // discs below 0, 0.35 and 0.7 towards cream.
    pic_star(p, 24 * k + 12.0f, 12, 9, pic_mix(pic_rgba(255, 230, 60), k_white, 0.3f * k));
    float cx = 36 * k + 18.0f, cy = 42;
    pic_circle(p, cx, cy, 17, k_ink);
    pic_circle(p, cx, cy, 15, pic_mix(pic_rgba(255, 170, 30), pic_rgba(255, 250, 180), 0.35f * k));
    pic_star(p, cx, cy, 12 - k, pic_rgba(255, 255, 230, 150));
    cell_text(p, 36 * k + 4, 30, 28, 24, "FC", k_white, pic_rgba(255, 120, 40), 1);
  }
}

const std::map<std::string, std::function<void(Pic*)>>& table() {
  // Built on the first call and then kept. Both functions below read it, so a name is known
  // exactly when it can be drawn; a new picture needs one entry here.
  static const std::map<std::string, std::function<void(Pic*)>> t = {
      {"hud_sheet", hud_sheet},         {"player_tags", player_tags},     {"difficulty_labels", difficulty_labels},
      {"option_icons", option_icons},   {"song_end", song_end},           {"shutter_tiles", shutter_tiles},
      {"stage_door", stage_door},       {"closing_picture", closing_picture}, {"ring_frames", ring_frames},
      {"result_digits", result_digits}, {"result_labels", result_labels}, {"total_title", total_title},
      {"grade_letters", grade_letters}, {"table_frame", table_frame},     {"header_band", header_band},
      {"winner_glow", winner_glow},     {"extra_banner", extra_banner},   {"fc_marks", fc_marks},
  };
  return t;
}

} // namespace

bool hud_art_known(const std::string& name) { return table().count(name) != 0; }

// The name must match exactly; an unknown one returns false before anything is drawn.
bool hud_art_draw(const std::string& name, Pic* p) {
  auto it = table().find(name);
  if (it == table().end()) return false;
  it->second(p);
  return true;
}
