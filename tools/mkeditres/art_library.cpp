// The library screens' sheets: the library sheet (band, buttons, folder
// arrows, frames, digits, tags, style icons), the menu labels, the name
// entry's glyph grid (plain, then highlighted 104 pixels lower) and the
// button guide's labels.
#include "tools/mkeditres/art.h"

#include "edit/edit_libcmd.h"    // edit_name_grid
#include "edit/edit_res_cells.h" // the library sheet's cells
#include "render/tcb/tcb.h"      // TCB_T4, TCB_T8

#include <string>

using namespace edart;

namespace {

void digit_cell(Pic* p, int x, int y, int w, int h, const std::string& s, u32 c) {
  int size = h - 2;
  pic_text_outlined(p, PIC_SANS_BOLD, size, x + w / 2.0f, y + h - 3.0f, s, c, INK, 1, PIC_CENTRE);
}

// A stretchable tag: rounded ends, a straight middle.
void tag(Pic* p, int x, int y, int w, int h, bool lit) {
  pic_round_rect(p, x + 0.5f, y + 0.5f, w - 1.0f, h - 1.0f, 5, lit ? pic_rgba(230, 160, 30, 240) : BAR);
  pic_round_frame(p, x + 0.5f, y + 0.5f, w - 1.0f, h - 1.0f, 5, 1.2f, lit ? GOLD : LIGHT);
}

EditPicture library_sheet() {
  using namespace edit_cells;
  Pic p = pic_new(512, 224, CLEAR);
  // The band: left cap, middle, right cap.
  pic_gradient(&p, BAND_U, BAND_V + 4, 48, BAND_H - 8, pic_rgba(20, 50, 140, 220), pic_rgba(6, 14, 44, 220));
  pic_fill_rect(&p, BAND_U, BAND_V + 4, 48, 2, pic_fade(LIGHT, 220));
  pic_fill_rect(&p, BAND_U, BAND_V + BAND_H - 6, 48, 2, pic_fade(LIGHT, 220));
  // Buttons: cursor, pulsing, plain, preview off, cursor on preview.
  const u32 k_fill[5] = {pic_rgba(230, 160, 30, 240), pic_rgba(60, 130, 230, 240), BAR, pic_rgba(30, 36, 60, 230),
                         pic_rgba(230, 160, 30, 240)};
  for (int k = 0; k < 5; k++) {
    float y = 40.0f + 25 * k;
    pic_round_rect(&p, LIB_BUTTON_U + 1.0f, y + 1, 166, 23, 10, k_fill[k]);
    pic_round_frame(&p, LIB_BUTTON_U + 1.0f, y + 1, 166, 23, 10, 1.5f, k == 0 || k == 4 ? GOLD : LIGHT);
  }
  for (int s = 0; s < 2; s++)
    for (int lit = 0; lit < 2; lit++) {
      float x = static_cast<float>(LIB_ARROW_U[s]), y = lit ? 40.0f : 90.0f;
      pic_round_rect(&p, x + 1, y + 1, 38, 23, 8, lit ? pic_rgba(230, 160, 30, 240) : BAR);
      pic_round_frame(&p, x + 1, y + 1, 38, 23, 8, 1.5f, lit ? GOLD : LIGHT);
      pic_arrow(&p, x + 11, y + 3, 18, s == 0 ? 0 : 3, WHITE, INK);
    }
  // The nine-part window frame and the cursor boxes of two colours.
  window(&p, LIB_FRAME_U + 0.5f, LIB_FRAME_V + 0.5f, 63, 63, 10, 2, pic_rgba(6, 16, 52, 230));
  for (int kind = 0; kind < 2; kind++)
    pic_round_frame(&p, LIB_CURSOR_U + 0.5f, LIB_CURSOR_V + 22.0f * kind + 0.5f, 31, 21, 4, 2.5f,
                    kind ? pic_rgba(90, 230, 255) : GOLD);
  // Digits: 12 x 16 at v 166, 16 x 20 slot digits at v 182, folder digits
  // at v 202 (cell k shows k + 1) with the slash after them.
  for (int d = 0; d < 10; d++) {
    digit_cell(&p, 12 * d, 166, 12, 16, std::to_string(d), WHITE);
    digit_cell(&p, 16 * d, 182, 16, 20, std::to_string(d), WHITE);
    digit_cell(&p, 16 * d, 202, 16, 20, std::to_string((d + 1) % 10), GOLD);
  }
  digit_cell(&p, LIB_SLASH_U, LIB_SLASH_V, 16, 20, "/", LIGHT);
  // The slot tags (plain at u 160, under the cursor at u 189) and the
  // grid's highlight cell.
  tag(&p, 160, 182, 29, 20, false);
  tag(&p, 189, 182, 29, 20, true);
  pic_round_rect(&p, 312, 182, 26, 26, 5, pic_rgba(230, 160, 30, 230));
  pic_round_frame(&p, 312, 182, 26, 26, 5, 1.5f, GOLD);
  // The style icons: single (v 40), double (60), versus (80), other (100).
  const char* const k_styles[4] = {"SINGLE", "DOUBLE", "VERSUS", "---"};
  const u32 k_rims[4] = {TIMING[0], TIMING[3], TIMING[1], LIGHT};
  for (int s = 0; s < 4; s++) {
    int y = 40 + 20 * s;
    pic_round_rect(&p, 249, y + 1.0f, 78, 18, 8, BAR);
    pic_round_frame(&p, 249, y + 1.0f, 78, 18, 8, 1.5f, k_rims[s]);
    words(&p, 288, static_cast<float>(y + 1), 68, 18, k_styles[s], PIC_CENTRE, WHITE, 13);
  }
  return direct(p, TCB_T8);
}

EditPicture menu_labels() {
  Pic p = pic_new(168, 286, CLEAR);
  const char* const k_labels[13] = {"SAVE",   "LOAD", "PREVIEW OFF", "PREVIEW ON", "ADD FOLDER", "DELETE FOLDER", "COPY",
                                    "RENAME", "MOVE", "DELETE",      "EXPORT",     "IMPORT",     "BACK"};
  for (int i = 0; i < 13; i++) words(&p, 84, 22.0f * i, 150, 22, k_labels[i], PIC_CENTRE, WHITE, 16);
  return direct(p, TCB_T4);
}

// 15: the 4 x 13 characters of the name grid in 26 x 26 cells, then the
// same highlighted.
EditPicture glyph_grid() {
  Pic p = pic_new(338, 208, CLEAR);
  for (int copy = 0; copy < 2; copy++)
    for (int r = 0; r < EDIT_NAME_ROWS; r++)
      for (int c = 0; c < EDIT_NAME_COLS; c++) {
        char ch = edit_name_grid[r][c];
        if (ch == ' ' || ch == 0) continue;
        int x = 26 * c, y = 104 * copy + 26 * r;
        pic_text_outlined(&p, PIC_SANS_BOLD, 19, x + 13.0f, y + 20.0f, std::string(1, ch), copy ? INK : WHITE,
                          copy ? GOLD : INK, 1, PIC_CENTRE);
      }
  return direct(p, TCB_T4);
}

// 21: the button guide's labels, 24 pixels a row, at their widths.
EditPicture guide_labels() {
  Pic p = pic_new(152, 288, CLEAR);
  static const int k_widths[12] = {82, 82, 43, 43, 116, 134, 152, 98, 80, 152, 136, 115};
  static const char* const k_words[12] = {"SELECT", "MOVE",      "OK",          "BACK",        "DECIDE",      "CANCEL",
                                          "FOLDER MENU", "DETAILS", "DELETE", "CHANGE FOLDER", "CHANGE PAGE", "HIDE MENU"};
  for (int i = 0; i < 12; i++) words(&p, 2, 24.0f * i, k_widths[i] - 4.0f, 24, k_words[i], PIC_LEFT, WHITE, 16);
  return direct(p, TCB_T4);
}

} // namespace

EditPicture art_library(int n) {
  switch (n) {
    case 13: return library_sheet();
    case 14: return menu_labels();
    case 15: return glyph_grid();
    default: return guide_labels();
  }
}
