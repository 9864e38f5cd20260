// The training pack's pictures, drawn with the picture toolkit in one look:
// a practice studio of deep teal and indigo, cyan light lines and warm
// orange accents. The menu and review backdrop is drawn in sixteen palette
// bands of sixteen shades so that the game's palette animation ripples
// through it; the arrows and freeze bodies are drawn in shades only, their
// colour chosen by the palette row the game draws them with.
#include "tools/mktrain/mktrain.h"

#include "render/tcb/tcb.h"   // TCB_T4, TCB_T8, TCB_CT32
#include "train/train_labels.h" // the label atlas's words and cells

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// CLEAR is zero in all four channels, so a canvas begun with it is transparent wherever nothing is
// drawn. INK serves twice: as the outline of words and arrows, and as the dark end of the shades
// in arrow_palettes.
const u32 WHITE = pic_rgba(255, 255, 255), INK = pic_rgba(6, 14, 26), CLEAR = 0;
const u32 DEEP = pic_rgba(8, 24, 44), MID = pic_rgba(20, 70, 110), CYAN = pic_rgba(90, 220, 255);
const u32 ORANGE = pic_rgba(255, 150, 40), ORANGE_DARK = pic_rgba(160, 70, 10), PALE = pic_rgba(200, 240, 255);

// Codes the canvas in the given texel format and keeps the canvas itself as the view, so the
// preview shows the drawing as it was before coding, not what the coded file decodes to. The size
// and format chosen by a caller decide how large the file gets, and main stops the build when it
// outgrows its place in the pack.
TrainPicture direct(const Pic& p, u32 type) { return {pic_tcb_from(p, type), p}; }

// The view of an indexed picture through palette row `row` (256 colours).
Pic indexed_view(const PicIndexed& ix, int row) {
  // The ground is an opaque dark grey rather than CLEAR, to set off the entries that
  // arrow_palettes leaves transparent.
  Pic v = pic_new(ix.w, ix.h, pic_rgba(30, 30, 40));
  for (int y = 0; y < ix.h; y++)
    for (int x = 0; x < ix.w; x++) {
      size_t i = static_cast<size_t>(y) * ix.w + x;
      // The index picks one of sixteen colours within the row: row 2 with index 5 reads entry 37.
      // This holds for 4-bit indices only; backdrop's indices already contain their row, so it
      // looks its colours up directly.
      u32 c = ix.palette[static_cast<size_t>(row) * 16 + ix.index[i]];
      pic_plot(&v, x, y, c);
    }
  return v;
}

// A panel with a dark rim and a pale sheen on its upper part. The sheen is inset 3 pixels at each
// side and takes 42% of the height, 12.6 pixels on a panel 30 high, so w has to be well above 6.
void glossy(Pic* p, float x, float y, float w, float h, float r, u32 top, u32 bottom) {
  pic_panel(p, x, y, w, h, r, top, bottom, pic_rgba(4, 10, 20, 230));
  pic_round_rect(p, x + 3, y + 2, w - 6, h * 0.42f, r * 0.7f, pic_rgba(255, 255, 255, 46));
}

// y is the baseline of the text, not its top. x is the middle of the word by default and its left
// edge with PIC_LEFT. The outline adds 2 pixels around the letters, which callers must leave room
// for.
void label(Pic* p, int size, float x, float y, const std::string& s, u32 c = WHITE, PicAlign a = PIC_CENTRE) {
  pic_text_outlined(p, PIC_SANS_BOLD, size, x, y, s, c, INK, 2, a);
}

// Fine light lines across a picture, as on the studio's walls.
void light_lines(Pic* p, int step, u32 c) {
  // Each line climbs at 45 degrees from the bottom edge at k to the top edge at k + h. Starting at
  // -h covers the upper left corner too: a picture 192 by 180 with step 20 gets 19 lines, from k =
  // -180 to 180. The step must be positive or the loop does not advance.
  for (int k = -p->h; k < p->w; k += step) pic_line(p, static_cast<float>(k), static_cast<float>(p->h), static_cast<float>(k + p->h), 0, 1, c);
}

// 0: the backdrop in 16 bands of 16 shades; index = band * 16 + shade.
TrainPicture backdrop() {
  PicIndexed ix;
  ix.w = 640, ix.h = 448;
  ix.index.resize(static_cast<size_t>(ix.w) * ix.h);
  for (int y = 0; y < ix.h; y++)
    for (int x = 0; x < ix.w; x++) {
      // The two waves together shift a band by at most 32 pixels, a little more than the 28 pixels
      // a band is high.
      float wave = 22.0f * std::sin(x * 0.018f) + 10.0f * std::sin(x * 0.047f + y * 0.01f);
      // The x * 0.35 term tilts the bands, so they climb 224 pixels from the left edge to the
      // right.
      float t = (y + x * 0.35f + wave) / 28.0f;
      // Near the top the wave can make t negative, and further down it passes 16; the mask wraps
      // both into 0-15. For example t = -0.5 floors to -1 and gives band 15, and t = 17.25 gives
      // band 1.
      int band = static_cast<int>(std::floor(t)) & 15;
      // Subtracting the floor, not a truncated value, keeps the position within the band between 0
      // and 1 for negative t as well: -0.5 gives 0.5.
      float in = t - std::floor(t);
      float dx = (x - 320) / 320.0f, dy = (y - 224) / 224.0f;
      // The factor is 1 at the centre of the screen and falls to 0.1 in the top left corner, where
      // dx and dy are both -1.
      float vignette = 1.0f - 0.45f * (dx * dx + dy * dy);
      // Half a sine wave over the band makes its middle the brightest and its two edges 35% of
      // that, so neighbouring bands meet at the same shade.
      float shade = (0.35f + 0.65f * std::sin(in * 3.14159f)) * vignette;
      // The shade must stay within 0-15, because anything larger would spill into the next band's
      // palette row. At the screen's centre a band's edge gives 0.35 * 15 + 0.5, cut to 5, and its
      // middle gives 15.
      int s = std::clamp(static_cast<int>(shade * 15.0f + 0.5f), 0, 15);
      ix.index[static_cast<size_t>(y) * ix.w + x] = static_cast<u8>(band * 16 + s);
    }
  ix.palette.resize(256);
  for (int r = 0; r < 16; r++)
    for (int s = 0; s < 16; s++) {
      // The hue swings 40 degrees to either side of 190. Sixteen steps of 0.39 come to 6.24,
      // almost a full turn, so row 15 leads back to row 0 without a visible jump when the rows are
      // cycled.
      float hue = 190.0f + 40.0f * std::sin(r * 0.39f);
      // Shades run from dark to light, brightness 0.08 to 0.68, while saturation drops from 0.75
      // to 0.45.
      ix.palette[static_cast<size_t>(r) * 16 + s] = pic_hsv(hue, 0.75f - 0.02f * s, 0.08f + 0.04f * s);
    }
  Pic view = pic_new(640, 448);
  for (size_t i = 0; i < ix.index.size(); i++) view.px[i] = ix.palette[ix.index[i]];
  // The index uses all eight bits, four for the band and four for the shade, so this picture needs
  // the 8-bit format.
  return {pic_tcb_indexed(ix, TCB_T8), view};
}

// 1: the run overlay: the lanes stay clear; a header, a footer and the
// side rails frame them.
TrainPicture run_overlay() {
  Pic p = pic_new(640, 448, CLEAR);
  pic_gradient(&p, 0, 0, 640, 34, pic_rgba(8, 24, 44, 235), pic_rgba(8, 24, 44, 120));
  pic_fill_rect(&p, 0, 34, 640, 2, pic_fade(CYAN, 200));
  pic_gradient(&p, 0, 420, 640, 28, pic_rgba(8, 24, 44, 120), pic_rgba(8, 24, 44, 235));
  pic_fill_rect(&p, 0, 418, 640, 2, pic_fade(CYAN, 200));
  // The rails fill the height between the two cyan lines, from 36 to 418, and are 12 pixels wide,
  // which leaves x from 12 to 628 clear for the lanes.
  for (int side = 0; side < 2; side++) {
    int x = side == 0 ? 0 : 628;
    pic_gradient(&p, x, 36, 12, 382, pic_rgba(20, 70, 110, 200), pic_rgba(8, 24, 44, 200));
    for (int k = 0; k < 12; k++) pic_fill_rect(&p, x + 3, 50 + 30 * k, 6, 14, pic_fade(ORANGE, 180));
  }
  // The HUD's gauges and score panels take the corners and the top: the
  // one line of text keeps to the footer's middle.
  label(&p, 12, 320, 440, "HOLD START: MENU", PALE);
  return direct(p, TCB_T8);
}

TrainPicture hint_strip() {
  Pic p = pic_new(182, 24, CLEAR);
  pic_round_rect(&p, 0, 1, 182, 22, 11, pic_rgba(8, 24, 44, 200));
  pic_round_frame(&p, 0, 1, 182, 22, 11, 1.5f, pic_fade(CYAN, 220));
  // The text keeps to the strip's left part: the review's caption covers
  // its right end.
  label(&p, 13, 12, 17, "MENU", WHITE, PIC_LEFT);
  return direct(p, TCB_CT32);
}

// Shared by the judgement legend, k_timing_colours and rows 0-5 of arrow_palettes, so a change
// here recolours the legends and the arrows together. It has to stay above k_timing_colours, which
// copies entries from it during initialisation.
const u32 k_level_colours[6] = {pic_rgba(255, 250, 140), pic_rgba(255, 200, 60), pic_rgba(90, 230, 120),
                                pic_rgba(80, 170, 255), pic_rgba(200, 120, 255), pic_rgba(240, 60, 70)};
// The review draws exact, early, late and miss through the arrows' palette
// rows 1, 3, 4 and 5: the same colours as levels 1, 3, 4 and 5.
const u32 k_timing_colours[4] = {k_level_colours[1], k_level_colours[3], k_level_colours[4], k_level_colours[5]};

// words and colours are parallel arrays and must each hold n entries. The title takes the top 30
// pixels and the rows share h - 34: six rows in a height of 144 get 18.3 pixels each, just enough
// for the 16-pixel arrow.
TrainPicture legend(int w, int h, const char* title, const char* const* words, const u32* colours, int n) {
  Pic p = pic_new(w, h, CLEAR);
  glossy(&p, 1, 1, static_cast<float>(w - 2), static_cast<float>(h - 2), 10, MID, DEEP);
  label(&p, 14, w / 2.0f, 20, title, ORANGE);
  float row = (h - 34.0f) / n;
  for (int i = 0; i < n; i++) {
    float y = 30 + row * i;
    // Subtracting half the arrow's size centres it in its row; the word's baseline is 5 pixels
    // below the same middle line.
    pic_arrow(&p, 10, y + row / 2 - 8, 16, 2, colours[i], INK);
    label(&p, 13, 34, y + row / 2 + 5, words[i], WHITE, PIC_LEFT);
  }
  return direct(p, TCB_T8);
}

TrainPicture review_panel() {
  Pic p = pic_new(320, 312, CLEAR);
  glossy(&p, 2, 2, 316, 308, 14, pic_rgba(16, 50, 86, 235), pic_rgba(6, 18, 34, 235));
  // The lines at k = 0 and 4, heights 52 and 180, are drawn stronger than the others, dividing the
  // panel into groups of four.
  for (int k = 0; k < 8; k++) pic_line(&p, 16, 52.0f + 32 * k, 304, 52.0f + 32 * k, 1, pic_fade(CYAN, k % 4 == 0 ? 140 : 50));
  pic_fill_rect(&p, 16, 40, 288, 2, pic_fade(ORANGE, 220));
  label(&p, 18, 160, 30, "STEP BY STEP", WHITE);
  label(&p, 12, 160, 300, "EVERY ARROW, HOW YOU HIT IT", PALE);
  return direct(p, TCB_T8);
}

TrainPicture view_tag() {
  Pic p = pic_new(112, 64, CLEAR);
  glossy(&p, 2, 2, 108, 60, 10, ORANGE, ORANGE_DARK);
  label(&p, 14, 56, 26, "VIEW");
  label(&p, 11, 56, 48, "START SWITCHES", PALE);
  return direct(p, TCB_T8);
}

TrainPicture row_bar() {
  Pic p = pic_new(288, 32, CLEAR);
  glossy(&p, 1, 2, 286, 28, 12, pic_rgba(30, 100, 150), pic_rgba(10, 36, 66));
  pic_circle(&p, 16, 16, 5, pic_fade(ORANGE, 230));
  pic_circle(&p, 272, 16, 5, pic_fade(ORANGE, 230));
  return direct(p, TCB_T8);
}

// 8: the menu overlay: the chart preview's lane on the left stays clear;
// the header, the item list's glass and the help band frame the screen.
TrainPicture menu_overlay() {
  Pic p = pic_new(640, 448, CLEAR);
  pic_gradient(&p, 0, 0, 640, 40, pic_rgba(6, 18, 34, 240), pic_rgba(6, 18, 34, 150));
  pic_fill_rect(&p, 0, 40, 640, 2, pic_fade(CYAN, 220));
  glossy(&p, 20, 6, 150, 30, 10, ORANGE, ORANGE_DARK);
  label(&p, 18, 95, 28, "TRAINING");
  pic_round_rect(&p, 300, 52, 330, 322, 14, pic_rgba(6, 18, 34, 150));
  pic_round_frame(&p, 300, 52, 330, 322, 14, 2, pic_fade(CYAN, 180));
  // Only an outline here, unlike the filled glass on the right, because the preview lane has to
  // show through.
  pic_round_frame(&p, 8, 52, 284, 322, 14, 2, pic_fade(CYAN, 120));
  pic_gradient(&p, 0, 384, 640, 64, pic_rgba(6, 18, 34, 150), pic_rgba(6, 18, 34, 240));
  pic_fill_rect(&p, 0, 384, 640, 2, pic_fade(CYAN, 220));
  for (int k = 0; k < 5; k++) pic_circle(&p, 560.0f + 14 * k, 22, 4, pic_fade(k % 2 ? CYAN : ORANGE, 220));
  return direct(p, TCB_T8);
}

TrainPicture card_side_panel() {
  Pic p = pic_new(174, 448, CLEAR);
  pic_gradient(&p, 0, 0, 174, 448, pic_rgba(20, 70, 110, 235), pic_rgba(6, 18, 34, 235));
  light_lines(&p, 24, pic_fade(CYAN, 30));
  pic_fill_rect(&p, 170, 0, 4, 448, pic_fade(CYAN, 220));
  // A memory card with a chart sheet on it.
  pic_panel(&p, 47, 60, 80, 104, 8, pic_rgba(230, 236, 246), pic_rgba(170, 180, 200), INK);
  pic_fill_rect(&p, 57, 70, 60, 30, pic_rgba(40, 60, 90));
  // d % 3 is zero for the first and last arrow, so the outer two are orange and the inner two
  // cyan.
  for (int d = 0; d < 4; d++) pic_arrow(&p, 59.0f + 14 * d, 78, 12, d, d % 3 ? CYAN : ORANGE, INK);
  for (int k = 0; k < 5; k++) pic_fill_rect(&p, 60 + 11 * k, 150, 6, 10, pic_rgba(220, 180, 60));
  label(&p, 18, 87, 200, "EDIT", ORANGE);
  label(&p, 18, 87, 224, "LIBRARY", WHITE);
  label(&p, 11, 87, 260, "YOUR OWN CHARTS", PALE);
  label(&p, 11, 87, 276, "FROM THE CARD", PALE);
  return direct(p, TCB_T8);
}

TrainPicture item_frames() {
  Pic p = pic_new(256, 256, CLEAR);
  const u32 tops[6] = {pic_rgba(24, 70, 110), pic_rgba(40, 110, 160), pic_rgba(60, 60, 80),
                       ORANGE,                 pic_rgba(20, 90, 90),  pic_rgba(70, 40, 110)};
  const u32 bottoms[6] = {pic_rgba(8, 24, 44), pic_rgba(12, 40, 70), pic_rgba(24, 24, 32),
                          ORANGE_DARK,         pic_rgba(6, 34, 34),  pic_rgba(26, 12, 44)};
  for (int i = 0; i < 6; i++) {
    // Frames are 36 pixels high at a pitch of 42. The sixth starts at 212 and ends at 248, inside
    // the 256-pixel canvas, so a seventh would not fit.
    float y = 2.0f + 42 * i;
    glossy(&p, 2, y, 252, 36, 8, tops[i], bottoms[i]);
    // Frame 3 is the orange one, so its marker is white to stand out where the others use cyan.
    pic_fill_rect(&p, 10, static_cast<int>(y) + 8, 4, 20, pic_fade(i == 3 ? WHITE : CYAN, 220));
  }
  return direct(p, TCB_T8);
}

TrainPicture cursor_bar() {
  Pic p = pic_new(512, 80, CLEAR);
  // The glow is six stacked rectangles, each one pixel larger on every side and fainter, alpha 40
  // down to 10. The largest ends at y = 39, just short of the arrows that start at 42.
  for (int k = 0; k < 6; k++) pic_round_rect(&p, 6.0f - k, 6.0f - k, 500.0f + 2 * k, 28.0f + 2 * k, 14, pic_rgba(90, 220, 255, 40 - 6 * k));
  pic_round_rect(&p, 6, 6, 500, 28, 14, pic_rgba(90, 220, 255, 150));
  pic_round_rect(&p, 10, 8, 492, 10, 6, pic_rgba(255, 255, 255, 110));
  // The side arrows below the bar: left and right.
  for (int s = 0; s < 2; s++) {
    float x = s == 0 ? 16.0f : 464.0f;
    // Shapes 0 and 3 are the left and right arrows, the same pair train_picture passes to
    // side_arrow.
    pic_arrow(&p, x, 42, 32, s == 0 ? 0 : 3, ORANGE, INK);
  }
  return direct(p, TCB_T8);
}

// 12: the library list's pieces: cells (plain, used, under the cursor),
// the cursor frame, the folder buttons and small digits.
TrainPicture library_cells() {
  Pic p = pic_new(512, 252, CLEAR);
  const u32 fills[3] = {pic_rgba(20, 50, 80, 230), pic_rgba(30, 100, 150, 240), pic_rgba(255, 160, 60, 240)};
  for (int i = 0; i < 3; i++) {
    pic_round_rect(&p, 2, 2.0f + 24 * i, 188, 19, 5, fills[i]);
    pic_round_frame(&p, 2, 2.0f + 24 * i, 188, 19, 5, 1, pic_fade(PALE, 200));
    pic_fill_rect(&p, 6, 6 + 24 * i, 22, 11, pic_rgba(6, 18, 34, 200));
  }
  // The cursor frame is 6 pixels wider than the cells above it and has no fill, so a cell's
  // contents stay visible inside it.
  pic_round_frame(&p, 2, 76, 194, 19, 5, 3, ORANGE);
  const char* buttons[2] = {"< PREV", "NEXT >"};
  for (int b = 0; b < 2; b++) {
    glossy(&p, 210.0f + 150 * b, 2, 140, 30, 10, pic_rgba(30, 100, 150), pic_rgba(10, 36, 66));
    label(&p, 15, 280.0f + 150 * b, 23, buttons[b]);
  }
  for (int d = 0; d < 10; d++) {
    char s[2] = {static_cast<char>('0' + d), 0};
    pic_text_outlined(&p, PIC_MONO_BOLD, 13, 214.0f + 12 * d, 58, s, WHITE, INK, 2);
  }
  // The folder tabs.
  for (int t = 0; t < 5; t++) {
    // Five tabs at a pitch of 100 end at 496, within the 512-pixel width; the label's x is the
    // tab's left edge plus half of its 94 pixels.
    glossy(&p, 2.0f + 100 * t, 110, 94, 28, 8, pic_rgba(30, 100, 150), pic_rgba(10, 36, 66));
    label(&p, 14, 49.0f + 100 * t, 130, "FOLDER " + std::to_string(t + 1));
  }
  // The list frame.
  pic_round_rect(&p, 2, 146, 508, 104, 12, pic_rgba(6, 18, 34, 200));
  pic_round_frame(&p, 2, 146, 508, 104, 12, 2, pic_fade(CYAN, 220));
  light_lines(&p, 40, pic_fade(CYAN, 12));
  label(&p, 14, 256, 204, "PICK A CHART TO PRACTISE", PALE);
  return direct(p, TCB_T8);
}

TrainPicture title_plate() {
  Pic p = pic_new(256, 144, CLEAR);
  glossy(&p, 4, 20, 248, 104, 18, pic_rgba(30, 100, 150), DEEP);
  pic_ring(&p, 56, 72, 34, 5, ORANGE);
  pic_arrow(&p, 38, 54, 36, 2, CYAN, INK);
  label(&p, 26, 166, 70, "BAR", WHITE);
  label(&p, 26, 166, 100, "BY BAR", ORANGE);
  return direct(p, TCB_T8);
}

TrainPicture words_picture(const char* const* words, int n, int w, int h) {
  Pic p = pic_new(w, h, CLEAR);
  // Each word has a strip 32 pixels high with its baseline 25 pixels down, so h must be at least
  // 32 * n. The pop-up words use 5 strips in exactly 160 pixels.
  for (int i = 0; i < n; i++) label(&p, 22, w / 2.0f, 32.0f * i + 25, words[i], WHITE);
  return direct(p, TCB_T4);
}

// 15: the label atlas, every word of the label table in its cell.
TrainPicture label_atlas() {
  Pic p = pic_new(TRAIN_ATLAS_W, TRAIN_ATLAS_H, CLEAR);
  int cells = 0;
  // The last list of the label table is left out of the atlas.
  for (int l = 0; l < TRAIN_LABEL_LISTS - 1; l++)
    for (int i = 0; i < k_train_labels[l].count; i++) {
      int u = 0, v = 0, w = 0;
      // The cell comes from train_atlas_place instead of being worked out here. A word without a
      // cell ends the build, so it cannot go missing from the atlas unnoticed.
      if (!train_atlas_place(l, i, &u, &v, &w)) {
        std::fprintf(stderr, "mktrain: the atlas has no cell for %s\n", k_train_labels[l].s[i]);
        std::exit(1);
      }
      const std::string s = k_train_labels[l].s[i];
      if (l != TRAIN_LABEL_DIGITS && (u != 0 || v < TRAIN_ATLAS_DIGIT_V) && v + TRAIN_ATLAS_CELL_H > TRAIN_ATLAS_H) {
        std::fprintf(stderr, "mktrain: the atlas is too small for its words\n");
        std::exit(1);
      }
      // Long words are set smaller until they fit the cell, up to size 16. The 4 pixels taken off
      // the width leave 2 at each side for the outline.
      int size = pic_fit_size(PIC_SANS_BOLD, s, w - 4, 17, 16);
      pic_text_outlined(&p, PIC_SANS_BOLD, size, u + w / 2.0f, v + 16.0f, s, WHITE, INK, 2, PIC_CENTRE);
      cells++;
    }
  (void)cells;
  return direct(p, TCB_T4);
}

TrainPicture slide_panel() {
  // It slides into the header's right end, 40 pixels high.
  Pic p = pic_new(160, 40, CLEAR);
  glossy(&p, 2, 2, 156, 36, 10, ORANGE, ORANGE_DARK);
  label(&p, 15, 80, 19, "PRACTISE", WHITE);
  label(&p, 10, 80, 33, "PICK YOUR BARS", pic_rgba(255, 240, 200));
  return direct(p, TCB_T8);
}

TrainPicture card_strip() {
  Pic p = pic_new(32, 256, CLEAR);
  pic_gradient(&p, 4, 0, 24, 256, pic_rgba(255, 150, 40, 230), pic_rgba(160, 70, 10, 230));
  for (int k = 0; k < 8; k++) {
    // Eight triangles at a pitch of 30: the last spans 224 to 240, so all of them stay within the
    // 256-pixel strip.
    float y = 14.0f + 30 * k;
    float xy[6] = {10, y, 22, y + 8, 10, y + 16};
    pic_polygon(&p, xy, 3, pic_rgba(255, 255, 255, 200));
  }
  return direct(p, TCB_T8);
}

// 18-20: the pop-up window's pieces: its body, its corners and its edges.
TrainPicture window_body() {
  Pic p = pic_new(192, 180, CLEAR);
  glossy(&p, 2, 2, 188, 176, 16, pic_rgba(16, 50, 86, 240), pic_rgba(6, 18, 34, 240));
  pic_round_frame(&p, 6, 6, 180, 168, 12, 1.5f, pic_fade(CYAN, 160));
  light_lines(&p, 20, pic_fade(CYAN, 14));
  return direct(p, TCB_T8);
}

TrainPicture window_corners() {
  Pic p = pic_new(96, 112, CLEAR);
  for (int c = 0; c < 4; c++) {
    // The pieces sit two by two in cells of 48 by 56: c = 3 lands at (48, 56). Each cell holds a
    // complete small rounded frame, not a single corner.
    float x = (c % 2) * 48.0f, y = (c / 2) * 56.0f;
    pic_round_rect(&p, x + 4, y + 4, 40, 48, 12, pic_rgba(16, 50, 86, 240));
    pic_round_frame(&p, x + 4, y + 4, 40, 48, 12, 3, ORANGE);
    pic_circle(&p, x + 24, y + 28, 5, CYAN);
  }
  return direct(p, TCB_T8);
}

TrainPicture window_edges() {
  Pic p = pic_new(96, 64, CLEAR);
  // Three soft strips, each fading to nothing downwards, with 8 clear pixels between one and the
  // next.
  pic_gradient(&p, 0, 4, 96, 12, pic_fade(CYAN, 220), pic_fade(CYAN, 0));
  pic_gradient(&p, 0, 24, 96, 12, pic_fade(ORANGE, 220), pic_fade(ORANGE, 0));
  pic_gradient(&p, 0, 44, 96, 16, pic_rgba(255, 255, 255, 120), pic_rgba(255, 255, 255, 0));
  return direct(p, TCB_T8);
}

TrainPicture list_strips() {
  Pic p = pic_new(464, 160, CLEAR);
  for (int k = 0; k < 4; k++) {
    float y = 4.0f + 40 * k;
    pic_round_rect(&p, 2, y, 460, 32, 8, pic_rgba(16, 50, 86, 220));
    pic_gradient(&p, 6, static_cast<int>(y) + 2, 452, 10, pic_rgba(255, 255, 255, 50), pic_rgba(255, 255, 255, 0));
    pic_fill_rect(&p, 2, static_cast<int>(y) + 30, 460, 2, pic_fade(k % 2 ? ORANGE : CYAN, 200));
    for (int d = 0; d < 4; d++) pic_arrow(&p, 420.0f - 3, y + 8, 16, (k + d) % 4, pic_fade(PALE, 60), 0);
  }
  return direct(p, TCB_T8);
}

// Sixteen palette rows of sixteen shades: index 0 clear, 1 the outline,
// 2-15 the fill from dark to light.
std::vector<u32> arrow_palettes() {
  // Rows 0-5 are the review's judgement levels (the legend's colours); the
  // preview colours by beat place through rows 1-4; row 15 is the step zone.
  static const u32 k_hues[16] = {
      k_level_colours[0], k_level_colours[1], k_level_colours[2], k_level_colours[3],
      k_level_colours[4], k_level_colours[5], pic_rgba(200, 120, 255), pic_rgba(255, 150, 40),
      pic_rgba(90, 220, 255),  pic_rgba(255, 250, 140), pic_rgba(120, 255, 200), pic_rgba(255, 120, 200),
      pic_rgba(160, 160, 255), pic_rgba(255, 180, 120), pic_rgba(140, 200, 90),  pic_rgba(230, 230, 230),
  };
  std::vector<u32> pal(256);
  for (int r = 0; r < 16; r++) {
    // Entry 0 of each row stays transparent and entry 1 is the same dark outline in all rows, so
    // changing the row recolours only the fill.
    pal[static_cast<size_t>(r) * 16] = 0;
    pal[static_cast<size_t>(r) * 16 + 1] = pic_rgba(10, 10, 20);
    // Shade 2 is the hue mixed 60% towards INK and shade 15 the hue mixed 35% towards WHITE; the
    // 14 shades step evenly between them, (s - 2) / 13 going from 0 to 1.
    for (int s = 2; s < 16; s++) pal[static_cast<size_t>(r) * 16 + s] = pic_mix(pic_mix(k_hues[r], INK, 0.6f), pic_mix(k_hues[r], WHITE, 0.35f), (s - 2) / 13.0f);
  }
  return pal;
}

TrainPicture arrows() {
  // The sheet is drawn in greys because only brightness matters: pic_shade_indexed turns it into
  // shade indices, and the hue comes from the palette row.
  Pic g = pic_new(128, 32, CLEAR);
  for (int d = 0; d < 4; d++) {
    Pic cell = pic_new(32, 32, CLEAR);
    pic_arrow(&cell, 2, 2, 28, d, pic_rgba(200, 200, 200), pic_rgba(20, 20, 20));
    // A light ridge along the arrow's middle.
    Pic ridge = pic_new(32, 32, CLEAR);
    // The ridge is a second, brighter arrow half the size, centred in the cell: 9 + 14 + 9 makes
    // 32.
    pic_arrow(&ridge, 9, 9, 14, d, pic_rgba(255, 255, 255), pic_rgba(200, 200, 200));
    pic_blit(&cell, ridge, 0, 0);
    pic_blit(&g, cell, 32 * d, 0);
  }
  PicIndexed ix = pic_shade_indexed(g, arrow_palettes());
  // The preview stacks the sheet six times, through rows 0-5, the judgement levels. The file
  // itself holds the sheet once with all sixteen palette rows.
  Pic view = pic_new(128, 32 * 6);
  for (int r = 0; r < 6; r++) pic_blit(&view, indexed_view(ix, r), 0, 32 * r);
  return {pic_tcb_indexed(ix, TCB_T4), view};
}

TrainPicture freeze_bodies() {
  Pic g = pic_new(128, 224, CLEAR);
  for (int c = 0; c < 4; c++) {
    int x = 32 * c;
    // This dark shape spans 22 pixels from x + 5. The fill below covers x + 8 to x + 23, so 3
    // pixels of it remain on each side as the outline.
    pic_round_rect(&g, x + 5.0f, 0, 22, 224, 6, pic_rgba(20, 20, 20));
    for (int y = 0; y < 224; y++) {
      // The brightness ripples down the body about once in 31 rows; adding c shifts each column by
      // about 5 rows so that the four do not pulse in step.
      float t = 0.5f + 0.5f * std::sin(y * 0.2f + c);
      u32 v = static_cast<u32>(110 + 120 * t);
      for (int k = 8; k < 24; k++) {
        // Rounds the body: 1 at the middle column, falling to 0.11 at k = 8. The darkest fill is
        // then about 110 * 0.64 = 70, well clear of the outline's grey of 20.
        float edge = 1.0f - std::abs(k - 16) / 9.0f;
        u32 s = static_cast<u32>(v * (0.6f + 0.4f * edge));
        pic_plot(&g, x + k, y, pic_rgba(s, s, s));
      }
    }
  }
  PicIndexed ix = pic_shade_indexed(g, arrow_palettes());
  Pic view = pic_new(128 * 3, 224);
  // Shows palette rows 1-3 side by side; row 0 is left out of the preview.
  for (int r = 0; r < 3; r++) pic_blit(&view, indexed_view(ix, r + 1), 128 * r, 0);
  return {pic_tcb_indexed(ix, TCB_T4), view};
}

// The controller's buttons as small round icons.
TrainPicture button_icon(int kind) {
  Pic p = pic_new(24, 24, CLEAR);
  pic_circle(&p, 12, 12, 11, pic_rgba(20, 24, 34));
  pic_ring(&p, 12, 12, 11, 1.5f, pic_rgba(160, 170, 190));
  // kind is not the order of the pictures: train_picture asks for 1, 0, 2, 3 for pictures 24-27,
  // then 4 and 5 for the two worded buttons.
  switch (kind) {
    case 0: pic_ring(&p, 12, 12, 6, 2.2f, pic_rgba(255, 90, 90)); break;
    case 1:
      pic_line(&p, 7, 7, 17, 17, 2.4f, pic_rgba(110, 170, 255));
      pic_line(&p, 17, 7, 7, 17, 2.4f, pic_rgba(110, 170, 255));
      break;
    case 2: {
      float t[6] = {12, 5.5f, 18.5f, 17, 5.5f, 17};
      pic_polygon(&p, t, 3, pic_rgba(90, 220, 140));
      // A smaller triangle in the button's face colour covers the middle of the first, leaving
      // only its outline.
      float hole[6] = {12, 9, 15.5f, 15, 8.5f, 15};
      pic_polygon(&p, hole, 3, pic_rgba(20, 24, 34));
      break;
    }
    case 3:
      pic_frame_rect(&p, 7, 7, 10, 10, 2, pic_rgba(240, 130, 220));
      break;
    case 4: pic_text(&p, PIC_SANS_BOLD, 8, 12, 15, "START", WHITE, PIC_CENTRE); break;
    default: pic_text(&p, PIC_SANS_BOLD, 8, 12, 15, "SEL", WHITE, PIC_CENTRE); break;
  }
  return direct(p, TCB_T4);
}

TrainPicture side_arrow(int dir) {
  Pic p = pic_new(32, 32, CLEAR);
  pic_arrow(&p, 2, 2, 28, dir, ORANGE, INK);
  return direct(p, TCB_T4);
}

TrainPicture caption(const char* s) {
  Pic p = pic_new(56, 16, CLEAR);
  pic_round_rect(&p, 0, 0, 56, 16, 7, pic_rgba(8, 24, 44, 220));
  // The size is at most 12 and shrinks until the word fits 50 by 13 pixels, so a longer caption
  // gets smaller letters and stays on the plate.
  pic_text(&p, PIC_SANS_BOLD, pic_fit_size(PIC_SANS_BOLD, s, 50, 13, 12), 28, 12, s, PALE, PIC_CENTRE);
  return direct(p, TCB_T4);
}

TrainPicture check_title() {
  Pic p = pic_new(256, 160, CLEAR);
  glossy(&p, 6, 30, 244, 100, 20, ORANGE, ORANGE_DARK);
  label(&p, 40, 128, 94, "CHECK", WHITE);
  label(&p, 13, 128, 118, "YOUR TIMING, BAR BY BAR", pic_rgba(255, 240, 200));
  // One arrow for each timing verdict, in the order exact, early, late, miss. They end at y = 28,
  // just above the plate's top edge at 30.
  for (int d = 0; d < 4; d++) pic_arrow(&p, 72.0f + 28 * d, 4, 24, d, k_timing_colours[d], INK);
  return direct(p, TCB_T8);
}

TrainPicture font_picture(const std::vector<u8>& file) {
  Pic view;
  std::string error;
  // Decoding serves the preview and also proves that the file is a readable picture; a file that
  // fails ends the build here.
  if (!pic_tcb_decode(file.data(), static_cast<u32>(file.size()), 0, &view, &error)) {
    std::fprintf(stderr, "mktrain: the 20-dot font picture: %s\n", error.c_str());
    std::exit(1);
  }
  // The font goes into the pack byte for byte as it was read, not coded again from the decoded
  // view.
  return {file, view};
}

} // namespace

// The case numbers are the slots of train_picture_offsets, so swapping two cases puts pictures in
// each other's place in the pack. Picture 35 is reached through the default, which also answers
// any number out of range.
TrainPicture train_picture(int i, const std::vector<u8>& font20) {
  // The words pair up by position with k_level_colours, and those of k_timing with
  // k_timing_colours. Adding or reordering a word means changing the colours and the count passed
  // to legend as well.
  static const char* const k_levels[6] = {"SUPERB", "GREAT", "GOOD", "FAIR", "POOR", "MISS"};
  static const char* const k_timing[4] = {"EXACT", "EARLY", "LATE", "MISS"};
  static const char* const k_popup[5] = {"AGAIN", "CHECK", "MENU", "CANCEL", "BACK"};
  switch (i) {
    case 0: return backdrop();
    case 1: return run_overlay();
    case 2: return hint_strip();
    case 3: return legend(160, 144, "JUDGEMENT", k_levels, k_level_colours, 6);
    case 4: return legend(192, 152, "TIMING", k_timing, k_timing_colours, 4);
    case 5: return review_panel();
    case 6: return view_tag();
    case 7: return row_bar();
    case 8: return menu_overlay();
    case 9: return card_side_panel();
    case 10: return item_frames();
    case 11: return cursor_bar();
    case 12: return library_cells();
    case 13: return title_plate();
    case 14: return words_picture(k_popup, 5, 180, 160);
    case 15: return label_atlas();
    case 16: return slide_panel();
    case 17: return card_strip();
    case 18: return window_body();
    case 19: return window_corners();
    case 20: return window_edges();
    case 21: return list_strips();
    case 22: return arrows();
    case 23: return freeze_bodies();
    case 24: return button_icon(1);
    case 25: return button_icon(0);
    case 26: return button_icon(2);
    case 27: return button_icon(3);
    case 28: return side_arrow(0);
    case 29: return side_arrow(3);
    case 30: return button_icon(4);
    case 31: return button_icon(5);
    case 32: return caption("HOLD");
    case 33: return caption("SWITCH");
    case 34: return font_picture(font20);
    default: return check_title();
  }
}
