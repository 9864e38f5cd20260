// The sequence editor's step pictures: the icon bar (nine icons dimmed,
// lit and with their captions), the three arrow sets and the freeze heads
// and bodies. Arrows and freezes are drawn in shades only; the palette row
// the screen draws them with gives their timing colour (quarter red, eighth
// blue, sixteenth yellow, 12th green; row 6 the grey of the step zone).
#include "tools/mkeditres/art.h"

#include "edit/edit_res_cells.h" // FLASH_OUTLINE_V
#include "render/tcb/tcb.h"      // TCB_T4, TCB_T8

#include <algorithm>
#include <cmath>
#include <string>

using namespace edart;

namespace {

// Sixteen palette rows of sixteen shades: index 0 clear, 1 the outline,
// 2-15 the fill from dark to light.
std::vector<u32> step_palettes() {
  static const u32 k_hues[16] = {
      TIMING[0],               TIMING[1],               TIMING[2],               TIMING[3],
      pic_rgba(200, 110, 255), pic_rgba(255, 140, 40),  pic_rgba(190, 195, 210), pic_rgba(240, 240, 240),
      pic_rgba(90, 220, 255),  pic_rgba(255, 120, 200), pic_rgba(140, 255, 200), pic_rgba(255, 250, 140),
      pic_rgba(160, 160, 255), pic_rgba(255, 180, 120), pic_rgba(140, 200, 90),  pic_rgba(120, 130, 150),
  };
  std::vector<u32> pal(256);
  for (int r = 0; r < 16; r++) {
    pal[static_cast<size_t>(r) * 16] = 0;
    pal[static_cast<size_t>(r) * 16 + 1] = pic_rgba(6, 8, 20);
    for (int s = 2; s < 16; s++)
      pal[static_cast<size_t>(r) * 16 + s] =
          pic_mix(pic_mix(k_hues[r], INK, 0.55f), pic_mix(k_hues[r], WHITE, 0.45f), (s - 2) / 13.0f);
  }
  return pal;
}

// The view of rows of an indexed picture through palette rows 0-3 side by side.
EditPicture indexed(const Pic& grey) {
  PicIndexed ix = pic_shade_indexed(grey, step_palettes());
  Pic view = pic_new(ix.w * 4, ix.h, pic_rgba(20, 24, 40));
  for (int row = 0; row < 4; row++)
    for (int y = 0; y < ix.h; y++)
      for (int x = 0; x < ix.w; x++) {
        u8 k = ix.index[static_cast<size_t>(y) * ix.w + x];
        if (k) pic_plot(&view, row * ix.w + x, y, ix.palette[static_cast<size_t>(row) * 16 + k]);
      }
  return {pic_tcb_indexed(ix, TCB_T4), view};
}

// Panel order of the columns: left, down, up, right.
constexpr int k_dirs[4] = {0, 1, 2, 3};

void arrow_cell(Pic* g, int x, int y, int dir, int set) {
  Pic cell = pic_new(32, 32, CLEAR);
  switch (set) {
    case 0: { // shaded with a light ridge
      pic_arrow(&cell, 1, 1, 30, dir, pic_rgba(170, 170, 170), pic_rgba(10, 10, 10));
      Pic ridge = pic_new(32, 32, CLEAR);
      pic_arrow(&ridge, 8, 8, 16, dir, pic_rgba(250, 250, 250), pic_rgba(200, 200, 200));
      pic_blit(&cell, ridge, 0, 0);
      break;
    }
    case 1: { // a bright rim around a dark middle
      pic_arrow(&cell, 1, 1, 30, dir, pic_rgba(250, 250, 250), pic_rgba(10, 10, 10));
      Pic in = pic_new(32, 32, CLEAR);
      pic_arrow(&in, 7, 7, 18, dir, pic_rgba(70, 70, 70), pic_rgba(70, 70, 70));
      pic_blit(&cell, in, 0, 0);
      break;
    }
    case 2: pic_arrow(&cell, 1, 1, 30, dir, pic_rgba(215, 215, 215), pic_rgba(10, 10, 10)); break;
    default: { // the outline alone
      Pic full = pic_new(32, 32, CLEAR);
      pic_arrow(&full, 1, 1, 30, dir, pic_rgba(250, 250, 250), pic_rgba(250, 250, 250));
      Pic in = pic_new(32, 32, CLEAR);
      pic_arrow(&in, 5, 5, 22, dir, WHITE, WHITE);
      for (size_t i = 0; i < full.px.size(); i++)
        if (pic_a(in.px[i]) > 128) full.px[i] = CLEAR;
      cell = full;
      break;
    }
  }
  pic_blit(g, cell, x, y);
}

// 25: arrow sets 0, 1, 2 at v 0, 64, 128; their outlines below set 0.
EditPicture arrows() {
  Pic g = pic_new(128, 192, CLEAR);
  for (int c = 0; c < 4; c++) {
    arrow_cell(&g, 32 * c, 0, k_dirs[c], 0);
    arrow_cell(&g, 32 * c, edit_cells::FLASH_OUTLINE_V, k_dirs[c], 3);
    arrow_cell(&g, 32 * c, 64, k_dirs[c], 1);
    arrow_cell(&g, 32 * c, 96, k_dirs[c], 3);
    arrow_cell(&g, 32 * c, 128, k_dirs[c], 2);
    arrow_cell(&g, 32 * c, 160, k_dirs[c], 3);
  }
  return indexed(g);
}

// 26: freeze heads (v 0) and bodies: a band repeating every 24 rows from
// v 32 to 200 (the body's pieces start 120 rows apart, a whole number of
// bands, so they join without a seam) and the rounded tail end at 200-224.
EditPicture freezes() {
  Pic g = pic_new(128, 224, CLEAR);
  for (int c = 0; c < 4; c++) {
    int x = 32 * c;
    Pic head = pic_new(32, 32, CLEAR);
    pic_arrow(&head, 1, 1, 30, k_dirs[c], pic_rgba(235, 235, 235), pic_rgba(10, 10, 10));
    Pic in = pic_new(32, 32, CLEAR);
    pic_arrow(&in, 9, 9, 14, k_dirs[c], pic_rgba(120, 120, 120), pic_rgba(120, 120, 120));
    pic_blit(&head, in, 0, 0);
    pic_blit(&g, head, x, 0);
    for (int y = 32; y < 224; y++) {
      float t = 0.5f + 0.5f * std::cos((y % 24) * 6.2832f / 24.0f);
      int half = 11;
      if (y >= 206) half = static_cast<int>(std::sqrt(std::max(0.0f, 121.0f - (y - 206.0f) * (y - 206.0f) * 0.7f)));
      if (half <= 0) continue;
      for (int k = -half; k <= half; k++) {
        bool edge = std::abs(k) >= half - 1;
        float across = 1.0f - std::abs(k) / 13.0f;
        u32 v = edge ? 10 : static_cast<u32>(std::clamp(90.0f + 150.0f * across * (0.6f + 0.4f * t), 41.0f, 255.0f));
        pic_plot(&g, x + 16 + k, y, pic_rgba(v, v, v));
      }
    }
  }
  return indexed(g);
}

// The symbols of the nine icons (and the recording icon's second look).
void icon_symbol(Pic* p, float x, float y, int i, bool lit) {
  u32 ink = lit ? WHITE : pic_rgba(150, 170, 200);
  u32 hot = lit ? GOLD : pic_rgba(140, 130, 90);
  switch (i) {
    case 0: // new data: a sheet with a plus
      pic_round_rect(p, x + 8, y + 4, 20, 26, 3, ink);
      pic_line(p, x + 18, y + 10, x + 18, y + 24, 3, BLUE);
      pic_line(p, x + 11, y + 17, x + 25, y + 17, 3, BLUE);
      break;
    case 1: // save and load: a card with arrows up and down
      pic_round_rect(p, x + 6, y + 5, 22, 26, 3, ink);
      pic_fill_rect(p, static_cast<int>(x) + 9, static_cast<int>(y) + 8, 16, 6, NAVY);
      pic_arrow(p, x + 10, y + 16, 12, 1, hot, INK);
      break;
    case 2: // quick save: a lightning bolt over a card
      {
        pic_round_rect(p, x + 6, y + 8, 22, 22, 3, ink);
        const float bolt[12] = {x + 20, y + 2, x + 10, y + 20, x + 17, y + 20, x + 13, y + 34, x + 26, y + 14, x + 19, y + 14};
        pic_polygon(p, bolt, 6, hot);
        break;
      }
    case 3: // recording: the red dot
    case 9:
      pic_circle(p, x + 18, y + 18, 11, lit ? pic_rgba(255, 60, 60) : pic_rgba(150, 60, 60));
      pic_ring(p, x + 18, y + 18, 12, 1.5f, ink);
      if (i == 9) pic_line(p, x + 22, y + 6, x + 32, y + 30, 3, hot);
      break;
    case 4: // options: a gear
      for (int t = 0; t < 8; t++) {
        float a = t * 0.7854f;
        pic_line(p, x + 18, y + 18, x + 18 + 13 * std::cos(a), y + 18 + 13 * std::sin(a), 4, ink);
      }
      pic_circle(p, x + 18, y + 18, 9, ink);
      pic_circle(p, x + 18, y + 18, 4, NAVY);
      break;
    case 5: // library manager: three stacked folders
      for (int k = 0; k < 3; k++) pic_round_rect(p, x + 4 + 3 * k, y + 6 + 7 * k, 24, 14, 3, k == 2 ? hot : ink);
      break;
    case 6: // import: an arrow into a box
      pic_round_frame(p, x + 5, y + 14, 26, 18, 3, 2.5f, ink);
      pic_arrow(p, x + 9, y + 1, 18, 1, hot, INK);
      break;
    case 7: // help
      pic_circle(p, x + 18, y + 18, 13, ink);
      pic_text(p, PIC_SANS_BOLD, 20, x + 18, y + 26, "?", NAVY, PIC_CENTRE);
      break;
    default: // exit: a door with an arrow out
      pic_round_frame(p, x + 4, y + 4, 16, 28, 2, 2.5f, ink);
      pic_arrow(p, x + 14, y + 9, 18, 3, hot, INK);
      break;
  }
}

// 24: rows v 0..324 by 36 (row 4 the recording icon's second look); cells
// u 0 dimmed, u 56 lit, u 112 lit with the caption.
EditPicture icon_bar() {
  Pic p = pic_new(400, 360, CLEAR);
  static const int k_symbol[10] = {0, 1, 2, 3, 9, 4, 5, 6, 7, 8};
  static const int k_width[10] = {196, 269, 217, 197, 197, 170, 276, 283, 150, 122};
  static const char* const k_caption[10] = {"NEW DATA", "SAVE / LOAD",     "QUICK SAVE", "RECORDING", "RECORDING",
                                            "OPTIONS",  "LIBRARY MANAGER", "IMPORT",     "HELP",      "EXIT"};
  for (int r = 0; r < 10; r++) {
    float y = 36.0f * r;
    for (int lit = 0; lit < 2; lit++) {
      float x = 56.0f * lit;
      pic_round_rect(&p, x + 1, y + 1, 54, 34, 8, lit ? pic_rgba(30, 80, 190, 240) : pic_rgba(8, 18, 50, 220));
      pic_round_frame(&p, x + 1, y + 1, 54, 34, 8, 1.5f, lit ? PALE : pic_fade(LIGHT, 120));
      icon_symbol(&p, x + 9, y, k_symbol[r], lit != 0);
    }
    float w = static_cast<float>(std::min(k_width[r], 288));
    pic_round_rect(&p, 113, y + 1, w - 2, 34, 8, pic_rgba(30, 80, 190, 240));
    pic_round_frame(&p, 113, y + 1, w - 2, 34, 8, 1.5f, PALE);
    icon_symbol(&p, 121, y, k_symbol[r], true);
    words(&p, 170, y + 2, w - 66, 32, k_caption[r], PIC_LEFT, WHITE, 17);
  }
  return direct(p, TCB_T8);
}

} // namespace

EditPicture art_steps(int n) {
  switch (n) {
    case 24: return icon_bar();
    case 25: return arrows();
    default: return freezes();
  }
}
