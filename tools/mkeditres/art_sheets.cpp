// The edit screens' cell sheets: the frame and selection-box sheet, the
// editor sheet (window frames, titles, lane lines, marks, panels), the name
// frame and its buttons, the library's banner frame, the menu strips and
// the label sheet. Every cell sits where the screens cut it.
#include "tools/mkeditres/art.h"

#include "edit/edit_res_cells.h" // the cells the screens cut from sheet 7
#include "render/tcb/tcb.h"      // TCB_T4, TCB_T8

#include <string>

using namespace edart;

namespace {

// A frame around a clear window (banners show through it).
void banner_frame(Pic* p, int x, int y, int w, int h, int wx, int wy) {
  pic_round_rect(p, x + 1.0f, y + 1.0f, w - 2.0f, h - 2.0f, 10, pic_rgba(10, 26, 80, 235));
  pic_round_frame(p, x + 1.0f, y + 1.0f, w - 2.0f, h - 2.0f, 10, 2, LIGHT);
  for (int yy = wy; yy < wy + 80; yy++)
    for (int xx = wx; xx < wx + 256; xx++) p->px[static_cast<size_t>(yy) * p->w + xx] = CLEAR;
  pic_frame_rect(p, wx - 2, wy - 2, 260, 84, 2, PALE);
}

// A box of w by h at (x, y) whose straight middle column can be stretched.
void box_cell(Pic* p, int x, int y, int w, int h, float r) {
  pic_round_rect(p, x + 0.5f, y + 0.5f, w - 1.0f, h - 1.0f, r, pic_rgba(255, 220, 90, 70));
  pic_round_frame(p, x + 0.5f, y + 0.5f, w - 1.0f, h - 1.0f, r, 2.5f, GOLD);
}

// 6: the banner frame, the song strip and the two headings, the selection
// box's caps and arrows.
EditPicture frame_sheet() {
  Pic p = pic_new(512, 160, CLEAR);
  banner_frame(&p, 0, 0, 328, 112, 36, 11);
  // The headings: their words from the left, as they stand at the screen's edge.
  const char* const k_heads[3] = {"SONG", "PLAYER TYPE", "BASE CHART"};
  for (int i = 0; i < 3; i++) {
    bar(&p, 0.5f, 112.5f + 16 * i, 191, 15);
    words(&p, 12, 112.0f + 16 * i, 120, 16, k_heads[i], PIC_LEFT, WHITE, 13);
  }
  box_cell(&p, 328, 24, 32, 32, 9);
  const float left[6] = {331, 12, 355, 2, 355, 22}, right[6] = {389, 12, 365, 2, 365, 22};
  pic_polygon(&p, left, 3, GOLD);
  pic_polygon(&p, right, 3, GOLD);
  return direct(p, TCB_T8);
}

// A dashed strip of lane line, `dash` on and `gap` off.
void dashes(Pic* p, int x, int y, int w, int h, int dash, int gap, u32 c) {
  for (int k = 0; k < w; k += dash + gap) pic_fill_rect(p, x + k, y, std::min(dash, w - k), h, c);
}

// 7: the editor sheet.
EditPicture editor_sheet() {
  using namespace edit_cells;
  Pic p = pic_new(512, 512, CLEAR);
  // The side border (mirrored on the right): a panel with a light inner rim.
  pic_gradient(&p, BORDER_U, BORDER_V, BORDER_W, BORDER_H, pic_rgba(8, 20, 64, 240), pic_rgba(24, 56, 150, 240), true);
  pic_fill_rect(&p, BORDER_U + BORDER_W - 4, BORDER_V, 2, BORDER_H, pic_fade(LIGHT, 230));
  for (int k = 0; k < 12; k++)
    pic_arrow(&p, BORDER_U + 40.0f, BORDER_V + 20.0f + 36 * k, 28, k % 4, pic_rgba(120, 170, 255, 40), 0);
  // The icon bar's panel and the step-count panels.
  window(&p, 120.5f, 0.5f, 65, 351, 10, 1.5f, pic_rgba(6, 16, 52, 220));
  for (int s = 0; s < 1; s++) {
    window(&p, 120.5f, 352.5f, 79, 39, 8, 1.5f, pic_rgba(6, 16, 52, 230));
    words(&p, 124, 353, 30, 14, "STEP", PIC_LEFT, LIGHT, 9);
  }
  // The player labels, 32 by 144: 1P and 2P, then the double chart's pads.
  const char* const k_players[4][2] = {{"1", "P"}, {"2", "P"}, {"L", "PAD"}, {"R", "PAD"}};
  for (int i = 0; i < 4; i++) {
    float x = PLAYER_LABEL_U + 32.0f * i;
    pic_round_rect(&p, x + 2, PLAYER_LABEL_V + 2.0f, 28, 140, 8, BAR);
    pic_round_frame(&p, x + 2, PLAYER_LABEL_V + 2.0f, 28, 140, 8, 1.2f, i % 2 ? TIMING[1] : TIMING[0]);
    pic_text_outlined(&p, PIC_SANS_BOLD, 20, x + 16, PLAYER_LABEL_V + 64.0f, k_players[i][0], WHITE, INK, 1, PIC_CENTRE);
    pic_text_outlined(&p, PIC_SANS_BOLD, 14, x + 16, PLAYER_LABEL_V + 86.0f, k_players[i][1], WHITE, INK, 1, PIC_CENTRE);
  }
  // The player selector's markers (v 144) and the area marks.
  for (int s = 0; s < 2; s++) {
    float x = 240.0f + 40 * s;
    pic_round_rect(&p, x + 4, 146, 32, 28, 6, BAR);
    pic_round_frame(&p, x + 4, 146, 32, 28, 6, 1.5f, LIGHT);
    pic_arrow(&p, x + 10, AREA_MARK_V + 4.0f, 26, s == 0 ? 3 : 0, pic_rgba(120, 240, 240), INK);
  }
  // The judgement words.
  const char* const k_judge[5] = {"PERFECT", "GREAT", "GOOD", "ALMOST", "MISS"};
  const u32 k_judge_colour[5] = {pic_rgba(255, 250, 150), GOLD, pic_rgba(120, 240, 120), pic_rgba(120, 180, 255),
                                 pic_rgba(255, 90, 90)};
  for (int i = 0; i < 5; i++) words(&p, 368 + 49.0f, 15.0f * i, 96, 15, k_judge[i], PIC_CENTRE, k_judge_colour[i], 15);
  // The position bar's track, marker and tags.
  window(&p, POS_TRACK_U + 12.5f, POS_TRACK_V + 0.5f, 23, 341, 10, 1.5f, pic_rgba(6, 16, 52, 220));
  for (int k = 0; k <= 10; k++) pic_fill_rect(&p, POS_TRACK_U + 6, POS_TRACK_V + 10 + 32 * k, 36, 1, pic_fade(LIGHT, 120));
  pic_fill_rect(&p, POS_MARKER_U, POS_MARKER_V, 24, 6, GOLD);
  pic_fill_rect(&p, POS_TAG_U[0], POS_TAG_V, 9, 17, pic_rgba(240, 80, 80));
  pic_fill_rect(&p, POS_TAG_U[1], POS_TAG_V, 9, 17, pic_rgba(80, 140, 255));
  // The titled frame (240, 216)-(320, 413) and the centre windows' titles.
  window(&p, 240.5f, 216.5f, 79, 196, 8, 1.5f, pic_rgba(6, 16, 52, 225));
  pic_fill_rect(&p, 242, 218, 76, 26, pic_rgba(20, 50, 140, 230));
  pic_fill_rect(&p, 242, 243, 76, 1, LIGHT);
  const char* const k_titles[4] = {"RECORDING SETTINGS", "SEQUENCE MENU", "OPTIONS", "INFORMATION"};
  for (int i = 0; i < 4; i++) words(&p, 322, 216.0f + 20 * i, 170, 20, k_titles[i], PIC_LEFT, WHITE, 15);
  // The plain frame (320, 333)-(400, 413): a rim in the outer 6 pixels.
  window(&p, 320.5f, 333.5f, 79, 79, 6, 2, pic_rgba(8, 22, 66, 225));
  pic_fill_rect(&p, 326, 339, 68, 68, pic_rgba(8, 22, 66, 225));
  // The lane lines: eighths (10, 448), 12th thirds (0, 456), sixteenths (0, 464).
  dashes(&p, 10, 451, 134, 2, 6, 4, pic_rgba(110, 150, 255, 220));
  dashes(&p, 0, 459, 144, 2, 8, 4, pic_rgba(60, 220, 90, 220));
  dashes(&p, 0, 467, 144, 2, 3, 3, pic_rgba(255, 225, 60, 200));
  return direct(p, TCB_T8);
}

// 8: the name frame, the name entry's three buttons and the caret.
EditPicture name_sheet() {
  Pic p = pic_new(320, 160, CLEAR);
  window(&p, 1, 1, 286, 54, 10, 2, pic_rgba(6, 16, 52, 225));
  bar(&p, 8, 17, 100, 22);
  words(&p, 58, 17, 90, 22, "NAME", PIC_CENTRE, WHITE, 14);
  const char* const k_buttons[3] = {"RESET", "CANCEL", "END"};
  for (int b = 0; b < 3; b++)
    for (int lit = 0; lit < 2; lit++) {
      int x = lit ? 0 : 104, y = 56 + 32 * b;
      pic_round_rect(&p, x + 2.0f, y + 1.0f, 100, 26, 8, lit ? pic_rgba(230, 160, 30, 240) : BAR);
      pic_round_frame(&p, x + 2.0f, y + 1.0f, 100, 26, 8, 1.5f, lit ? GOLD : LIGHT);
      words(&p, x + 52.0f, y + 1.0f, 88, 26, k_buttons[b], PIC_CENTRE, WHITE, 15);
    }
  const float caret[6] = {225.5f, 57, 208, 66, 243, 66};
  pic_polygon(&p, caret, 3, GOLD);
  return direct(p, TCB_T8);
}

// 10: the top menu's strips, the new-data set-up's option cuts and the
// new-data selection box's caps.
EditPicture menu_strips() {
  Pic p = pic_new(256, 352, CLEAR);
  const char* const k_items[6][2] = {{"NEW DATA", "新規作成"}, {"SAVE / LOAD", "セーブ・ロード"},
                                     {"LIBRARY MANAGER", "ライブラリ管理"}, {"IMPORT", "インポート"},
                                     {"HELP", "ヘルプ"}, {"EXIT", "終了"}};
  for (int i = 0; i < 6; i++) {
    int y = 32 * i;
    pic_round_rect(&p, 8, y + 3.0f, 240, 26, 12, pic_rgba(6, 14, 40, 200));
    pic_round_frame(&p, 8, y + 3.0f, 240, 26, 12, 1.2f, pic_fade(LIGHT, 200));
    words(&p, 20, y + 3.0f, 130, 26, k_items[i][0], PIC_LEFT, WHITE, 17);
    kana(&p, 238, y + 6.0f, 90, 20, k_items[i][1], PIC_RIGHT);
  }
  auto option = [&](int x, int y, const char* s) { word_bar(&p, x, y + 2, 104, 28, s); };
  option(0, 192, "SINGLE");
  option(0, 224, "VERSUS");
  option(0, 256, "DOUBLE");
  option(0, 288, "FROM SONG");
  option(0, 320, "EMPTY");
  const char* const k_base[5] = {"BEGINNER", "BASIC", "DIFFICULT", "EXPERT", "CHALLENGE"};
  for (int v = 0; v < 5; v++) option(136, 192 + 32 * v, k_base[v]);
  box_cell(&p, 240, 192, 16, 34, 4);
  return direct(p, TCB_T8);
}

// 11: the label sheet: 150 by 20 names and values, 14 by 20 digits.
EditPicture label_sheet() {
  Pic p = pic_new(464, 380, CLEAR);
  struct Label {
    int u, v;
    const char* text;
    bool centred;
  };
  static const Label k_labels[] = {
      {300, 60, "PLAYER TYPE", false}, {0, 0, "WIDTH", false}, {0, 20, "12TH NOTES", false},
      {0, 40, "FREEZE INPUT", false}, {0, 60, "AREA DISPLAY", false}, {0, 80, "ARROW TYPE", false},
      {150, 40, "RECORDING TYPE", false}, {150, 160, "REPEAT", false}, {150, 200, "SOUND EFFECTS", false},
      {150, 220, "BRIGHTNESS", false}, {150, 240, "CURSOR AFTER INPUT", false}, {150, 300, "BGM", false},
      {150, 320, "ICON CAPTIONS", false}, {150, 340, "INFO PANEL", false}, {0, 100, "COPY", true},
      {0, 120, "PASTE", true}, {0, 140, "CUT", true}, {0, 160, "UNDO", true}, {0, 180, "DELETE", true},
      {0, 200, "MIRROR", true}, {0, 280, "QUANTIZE", true}, {0, 220, "ALL", false}, {0, 240, "UP / DOWN", false},
      {0, 260, "LEFT / RIGHT", false}, {0, 300, "QUARTERS", false}, {0, 320, "EIGHTHS", false},
      {0, 340, "12THS", false}, {0, 360, "DELETE OFF-BEAT", false}, {300, 140, "SINGLE", true},
      {300, 160, "VERSUS", true}, {300, 180, "DOUBLE", true}, {150, 20, "OFF", true}, {300, 200, "x2", true},
      {300, 360, "x3", true}, {300, 220, "x4", true}, {300, 0, "NORMAL", true}, {300, 20, "DOUBLE LAYOUT", true},
      {300, 300, "STANDARD", true}, {300, 240, "OUTLINE", true}, {300, 260, "SOLID", true},
      {150, 60, "NO INPUT", true}, {150, 80, "OVERWRITE", true}, {150, 100, "KEEP INPUT", true},
      {150, 120, "JUDGE AS SHOWN", true}, {150, 140, "JUDGE GAME SIZE", true}, {150, 260, "KEEP", true},
      {150, 280, "ADVANCE", true}, {150, 0, "ON", true},
  };
  for (const Label& l : k_labels) {
    // The mirror and quantize rows sit in the small second window, which
    // leaves them some 75 pixels: their text is fitted to that.
    bool small_window = l.u == 0 && l.v >= 220 && l.v <= 360 && l.v != 280;
    if (l.centred) words(&p, l.u + 75.0f, static_cast<float>(l.v), 140, 20, l.text, PIC_CENTRE, WHITE, 15);
    else words(&p, l.u + 4.0f, static_cast<float>(l.v), small_window ? 72 : 142, 20, l.text, PIC_LEFT, WHITE, 15);
  }
  for (int d = 0; d < 10; d++)
    pic_text_outlined(&p, PIC_SANS_BOLD, 17, 457, 140.0f + 20 * d + 16, std::to_string(d), WHITE, INK, 1, PIC_CENTRE);
  return direct(p, TCB_T4);
}

} // namespace

EditPicture art_sheet(int n) {
  switch (n) {
    case 6: return frame_sheet();
    case 7: return editor_sheet();
    case 8: return name_sheet();
    case 9: {
      Pic p = pic_new(288, 112, CLEAR);
      banner_frame(&p, 0, 0, 288, 112, 16, 10);
      return direct(p, TCB_T8);
    }
    case 10: return menu_strips();
    default: return label_sheet();
  }
}
