// The help screen's pictures (the category titles, the item labels on two
// sheets and a wide one, the title plate with the item cursor) and the
// controller's button icons of the guides and help pages.
#include "tools/mkeditres/art.h"

#include "render/tcb/tcb.h" // TCB_T4, TCB_T8, TCB_CT32

#include <string>

using namespace edart;

namespace {

// 28: the nine category titles, 320 x 24 a row, in the order of their rows.
EditPicture help_titles() {
  // The height is nine rows of 24. A title's place in k_rows sets its y, so reordering the table
  // moves the titles on the sheet.
  Pic p = pic_new(320, 216, CLEAR);
  static const char* const k_rows[9][2] = {
      {"CONTROLS", "操作方法"},         {"OPTIONS", "オプション"},       {"AREA MENU", "エリアメニュー"},
      {"SAVE & LOAD", "セーブ・ロード"}, {"SEQUENCE MENU", "シーケンス"},  {"RECORDING", "レコーディング"},
      {"LIBRARY MANAGER", "ライブラリ管理"}, {"IMPORT", "インポート"}, {"NEW DATA", "新規作成"}};
  for (int r = 0; r < 9; r++) {
    float y = 24.0f * r;
    // The English may fill x 8 to 188 and the Japanese, set from its right edge, 192 to 312, so
    // the two fields stay 4 pixels apart however long the words are.
    words(&p, 8, y, 180, 24, k_rows[r][0], PIC_LEFT, WHITE, 19);
    kana(&p, 312, y + 2, 120, 20, k_rows[r][1], PIC_RIGHT);
  }
  return direct(p, TCB_T4);
}

// pict is the number of the picture that holds the label, u and v the cell's top left corner there
// and w its width. The height is not stored: every cell is 20 high, so v goes in steps of 20.
struct ItemLabel {
  int pict;
  int u, v, w;
  const char* text;
};

// The help item labels by their cells (the help screen's table of rows).
const ItemLabel k_items[] = {
    // Controls.
    {29, 0, 0, 256, "RIGHT ARROW / DECIDE  \xE2\x97\x8B"}, {29, 0, 20, 256, "DOWN ARROW / CANCEL  \xC3\x97"},
    {29, 0, 40, 256, "UP ARROW  \xE2\x96\xB3"}, {29, 0, 60, 256, "LEFT ARROW  \xE2\x96\xA1"},
    {29, 0, 80, 256, "RECORDING  START"}, {29, 0, 100, 256, "SEQUENCE MENU  SELECT"},
    {31, 0, 0, 368, "SCROLL  UP / DOWN"}, {31, 0, 20, 368, "MENU, 1P / 2P AREA, VALUE  LEFT / RIGHT"},
    {29, 0, 160, 256, "CURSOR UNIT  L1"}, {29, 0, 180, 256, "AREA MARK  L2"}, {29, 0, 200, 256, "NOT USED  L3"},
    {29, 0, 220, 256, "FAST SCROLL  R1"}, {29, 0, 240, 256, "AREA MENU  R2"}, {29, 0, 260, 256, "NOT USED  R3"},
    {29, 0, 300, 256, "FAST SCROLL  LEFT STICK"}, {29, 0, 280, 256, "DISPLAY WIDTH  RIGHT STICK"},
    {29, 0, 320, 256, "STICKS ON  ANALOG"},
    // Sequence menu.
    {29, 256, 80, 256, "SEQUENCE MENU"}, {29, 256, 100, 256, "PLAYER TYPE"}, {29, 256, 120, 256, "DISPLAY WIDTH"},
    {29, 256, 140, 256, "12TH NOTES"}, {29, 256, 160, 256, "FREEZE INPUT"}, {29, 256, 180, 256, "AREA DISPLAY"},
    {29, 256, 200, 256, "ARROW TYPE"},
    // Recording.
    {29, 0, 340, 256, "RECORDING"}, {29, 0, 360, 256, "RECORDING SETTINGS"}, {29, 0, 380, 256, "TYPE"},
    {29, 0, 400, 256, "NO INPUT"}, {29, 0, 420, 256, "JUDGE AS SHOWN"}, {29, 0, 440, 256, "JUDGE AT GAME SIZE"},
    {29, 0, 460, 256, "OVERWRITE"}, {29, 0, 480, 256, "KEEP INPUT"}, {29, 256, 0, 256, "REPEAT"},
    {29, 256, 40, 256, "SOUND EFFECTS"}, {29, 256, 60, 256, "BACKGROUND BRIGHTNESS"},
    // Area menu.
    {30, 0, 0, 256, "AREA MENU"}, {30, 0, 20, 256, "AREA"}, {30, 0, 40, 256, "AREA MARK"}, {30, 0, 60, 256, "COPY"},
    {30, 0, 80, 256, "CUT"}, {30, 0, 100, 256, "DELETE"}, {30, 0, 120, 256, "PASTE"}, {30, 0, 140, 256, "UNDO"},
    {30, 0, 160, 256, "MIRROR"}, {30, 0, 180, 256, "UP AND DOWN"}, {30, 0, 200, 256, "LEFT AND RIGHT"},
    {30, 0, 220, 256, "ALL"}, {30, 0, 240, 256, "QUANTIZE"}, {30, 0, 260, 256, "QUARTERS"},
    {30, 0, 280, 256, "EIGHTHS"}, {30, 0, 300, 256, "12THS"}, {30, 0, 320, 256, "DELETE OFF-BEAT ARROWS"},
    {30, 0, 340, 256, "CURSOR"}, {30, 0, 360, 256, "CLIPBOARD"},
    // New data.
    {30, 0, 380, 256, "NEW DATA"}, {31, 0, 40, 368, "EDIT LIBRARY ON THE MEMORY CARD"},
    {30, 0, 420, 256, "BASE CHART"}, {30, 0, 440, 256, "FOLDERS AND CHARTS"}, {30, 0, 480, 256, "QUICK SAVE"},
    // Save and load.
    {30, 256, 340, 256, "SAVE / LOAD MENU"}, {30, 256, 360, 256, "SAVE"}, {30, 256, 380, 256, "LOAD"},
    // Options.
    {29, 256, 220, 256, "OPTIONS"}, {29, 256, 240, 256, "CURSOR AFTER INPUT"}, {29, 256, 260, 256, "KEEP"},
    {29, 256, 280, 256, "ADVANCE"}, {29, 256, 300, 256, "BGM"}, {29, 256, 320, 256, "ICON CAPTIONS"},
    {29, 256, 340, 256, "INFORMATION PANEL"}, {29, 256, 360, 256, "SONG TITLE"}, {29, 256, 400, 256, "MEASURES"},
    {29, 256, 420, 256, "STEP COUNT"}, {29, 256, 440, 256, "CHART NAME"},
    // Library manager.
    {30, 256, 40, 256, "LIBRARY MANAGER"}, {30, 256, 60, 256, "COPY"}, {30, 256, 80, 256, "RENAME"},
    {30, 256, 100, 256, "REORDER"}, {30, 256, 120, 256, "DELETE"}, {30, 256, 140, 256, "SAVE"},
    {30, 256, 160, 256, "EXPORT"}, {30, 256, 180, 256, "HIDE THE MENU"}, {30, 256, 200, 256, "ADD A FOLDER"},
    {30, 256, 220, 152, "DELETE FOLDER"},
    // Import.
    {30, 256, 240, 256, "IMPORT SCREEN"}, {30, 256, 280, 256, "IMPORT"}, {30, 256, 300, 256, "DETAILS ON"},
    {30, 256, 320, 256, "DETAILS OFF"},
};

// Each sheet is sized to its outermost cells: columns at 0 and 256, each 256 wide, make 512, and a
// last row at 480 makes 500. A new row in k_items is drawn without a change here as long as it
// fits. Cells without an entry, such as u 256, v 20 of picture 29, stay clear.
EditPicture help_labels(int pict) {
  Pic p = pict == 31 ? pic_new(368, 60, CLEAR) : pic_new(512, 500, CLEAR);
  for (const ItemLabel& l : k_items) {
    if (l.pict != pict) continue;
    // The bar keeps one pixel clear on each side of its cell. The row at v 20 covers 21 to 39 and
    // the next starts at 41, so neighbouring bars do not touch.
    pic_round_rect(&p, l.u + 1.0f, l.v + 1.0f, l.w - 2.0f, 18, 6, BAR);
    pic_fill_rect(&p, l.u + 4, l.v + 3, 3, 14, GOLD);
    // The text starts right of the gold tick, which ends at u + 7, and its field stops 6 pixels
    // before the cell's end. A 256 cell gives the words 238 pixels, the 152 one only 134.
    words(&p, l.u + 12.0f, static_cast<float>(l.v) + 1, l.w - 18.0f, 18, l.text, PIC_LEFT, WHITE, 14);
  }
  return direct(p, TCB_T4);
}

// 32: the help title plate (424 x 48) and the item cursor (16 x 20 at v 48).
EditPicture help_head() {
  // The 68 rows are the plate's 48 and below them the 20 of the cursor's cell.
  Pic p = pic_new(424, 68, CLEAR);
  pic_round_rect(&p, 2, 2, 420, 44, 14, pic_rgba(10, 26, 80, 230));
  pic_round_frame(&p, 2, 2, 420, 44, 14, 2, LIGHT);
  // The page arrows: clear windows over the screen's pulsing boxes (x -190
  // to -160 and 160 to 190, y -170 to -144), with a white arrow in each.
  for (int side = 0; side < 2; side++) {
    // The plate's middle, x 212, is the screen's x 0: -190 + 212 = 22 and 160 + 212 = 372. If the
    // pulsing boxes move, these numbers and the rows 6 to 32 have to follow.
    int x0 = side ? 372 : 22;
    // Assigning the pixels replaces the plate's colour with alpha 0, which lets the box behind
    // show through. It has to come after the plate is filled and before the frame and the arrow,
    // which would otherwise be covered or wiped out.
    for (int y = 6; y < 32; y++)
      for (int x = x0; x < x0 + 30; x++) p.px[static_cast<size_t>(y) * p.w + x] = CLEAR;
    pic_round_frame(&p, x0 - 1.0f, 5, 32, 28, 5, 1.5f, LIGHT);
    // The right arrow mirrors the left one about the plate's middle: 424 - 28 = 396 and 424 - 46 =
    // 378. A change to one needs the same change to the other.
    const float left[6] = {28, 19, 46, 10, 46, 28}, right[6] = {396, 19, 378, 10, 378, 28};
    pic_polygon(&p, side ? right : left, 3, WHITE);
  }
  // The points are in sheet coordinates, so the cell's 48 rows are already added in. The triangle
  // points right and keeps 2 pixels free above and below.
  const float cursor[6] = {2, 50, 15, 58, 2, 66};
  pic_polygon(&p, cursor, 3, GOLD);
  return direct(p, TCB_T8);
}

// The controller's buttons.
void round_button(Pic* p, float cx, float cy, float r) {
  // face_button cuts its triangle's hole with this same fill colour, so change both together.
  pic_circle(p, cx, cy, r, pic_rgba(24, 28, 44));
  pic_ring(p, cx, cy, r, 1.5f, pic_rgba(180, 190, 210));
}

// Every symbol is centred on 12, 12, the middle of the round button. Kinds 0 to 3 are pictures 35
// to 38, and any kind above 2 gives the square.
EditPicture face_button(int kind) {
  Pic p = pic_new(24, 24, CLEAR);
  round_button(&p, 12, 12, 11);
  switch (kind) {
    case 0: { // triangle
      const float t[6] = {12, 5, 18.5f, 16.5f, 5.5f, 16.5f};
      pic_polygon(&p, t, 3, pic_rgba(80, 220, 150));
      // A smaller triangle in the button's own ground colour turns the solid one into an outline
      // about 2 pixels thick; at the base it is 16.5 - 14.7 = 1.8.
      const float hole[6] = {12, 9, 15.2f, 14.7f, 8.8f, 14.7f};
      pic_polygon(&p, hole, 3, pic_rgba(24, 28, 44));
      break;
    }
    case 1: pic_ring(&p, 12, 12, 6, 2.2f, pic_rgba(255, 90, 90)); break; // circle
    case 2:                                                             // cross
      pic_line(&p, 7.5f, 7.5f, 16.5f, 16.5f, 2.4f, pic_rgba(110, 170, 255));
      pic_line(&p, 16.5f, 7.5f, 7.5f, 16.5f, 2.4f, pic_rgba(110, 170, 255));
      break;
    // From 7 to 17 both ways, so the middle is 12 like that of the other symbols.
    default: pic_frame_rect(&p, 7, 7, 10, 10, 2, pic_rgba(240, 130, 220)); break; // square
  }
  return direct(p, TCB_CT32);
}

// The direction pad's arrows: 0 up and down, 1 left and right, 2 all four.
EditPicture pad_button(int kind) {
  // The cross fits a square icon; the pairs need 44 for two arrows of 18 side by side with 4
  // pixels left at each end.
  int w = kind == 2 ? 24 : 44;
  Pic p = pic_new(w, 24, CLEAR);
  if (kind == 2) {
    // Two bars of 8 by 22 cross at 12, 12. They share one opaque colour, so the overlap does not
    // show.
    pic_round_rect(&p, 8, 1, 8, 22, 2, pic_rgba(190, 200, 220));
    pic_round_rect(&p, 1, 8, 22, 8, 2, pic_rgba(190, 200, 220));
    pic_circle(&p, 12, 12, 2.5f, pic_rgba(60, 70, 90));
  } else {
    pic_round_rect(&p, 1, 1, 42, 22, 8, pic_rgba(24, 28, 44));
    pic_round_frame(&p, 1, 1, 42, 22, 8, 1.2f, pic_rgba(180, 190, 210));
    // The arrows meet at x 22, the middle of the icon. In pic_arrow's numbering 2 and 1 are the up
    // and down pair, 0 and 3 the left and right pair.
    pic_arrow(&p, 4, 3, 18, kind == 0 ? 2 : 0, WHITE, INK);
    pic_arrow(&p, 22, 3, 18, kind == 0 ? 1 : 3, WHITE, INK);
  }
  return direct(p, TCB_CT32);
}

// A flat button with its name: select, start, the shoulder buttons.
EditPicture name_button(int w, int h, const char* name) {
  Pic p = pic_new(w, h, CLEAR);
  // The half-pixel inset leaves a box 15 high for an h of 16. The radius is then 7, just under
  // half of that, which gives nearly half-round ends. The frame below repeats the same numbers to
  // follow the edge.
  pic_round_rect(&p, 0.5f, 0.5f, w - 1.0f, h - 1.0f, h / 2.0f - 1, pic_rgba(24, 28, 44));
  pic_round_frame(&p, 0.5f, 0.5f, w - 1.0f, h - 1.0f, h / 2.0f - 1, 1.2f, pic_rgba(180, 190, 210));
  // Four pixels stay free at each end: a 24-wide button leaves 16 for its name, a 46-wide one 38.
  // The limit of 12 keeps short names from filling the height.
  words(&p, w / 2.0f, 0, w - 8.0f, static_cast<float>(h), name, PIC_CENTRE, WHITE, 12);
  return direct(p, TCB_CT32);
}

// A stick, pushed by the arrows beside it.
EditPicture stick_button(const char* name) {
  Pic p = pic_new(24, 24, CLEAR);
  pic_circle(&p, 12, 12, 11, pic_rgba(40, 44, 60));
  pic_circle(&p, 12, 12, 7, pic_rgba(120, 130, 150));
  pic_ring(&p, 12, 12, 11, 1.5f, pic_rgba(180, 190, 210));
  // The name is a single letter, so its size is fixed at 9 and not fitted. Baseline 15 centres it
  // by the rule words uses: 12 + 9 * 0.72 / 2 is about 15.2.
  pic_text_outlined(&p, PIC_SANS_BOLD, 9, 12, 15, name, WHITE, INK, 1, PIC_CENTRE);
  return direct(p, TCB_CT32);
}

} // namespace

// The numbers are places in the edit resource file, so a case cannot be renumbered on its own. 34
// has no case because edit_picture answers it first, and 51 is reached through the default.
EditPicture art_help(int n) {
  switch (n) {
    case 27: return pad_button(2);
    case 28: return help_titles();
    case 29:
    case 30:
    // The number is passed on because help_labels uses it both to choose the sheet's size and to
    // pick its rows from k_items.
    case 31: return help_labels(n);
    case 32: return help_head();
    case 33: return name_button(56, 16, "ANALOG");
    case 35: return face_button(0);
    case 36: return face_button(1);
    case 37: return face_button(2);
    case 38: return face_button(3);
    case 39: return pad_button(0);
    case 40: return pad_button(1);
    // One icon stands for a pair of buttons here, and two spaces keep their names apart within the
    // 38 pixels left for text.
    case 41: return name_button(46, 16, "L2  R2");
    case 42: return stick_button("L");
    case 43: return name_button(56, 16, "SELECT");
    case 44: return name_button(56, 16, "START");
    case 45: return name_button(24, 16, "L1");
    case 46: return name_button(24, 16, "R1");
    case 47: return name_button(24, 16, "L2");
    case 48: return name_button(24, 16, "R2");
    case 49: return name_button(46, 16, "L1  R1");
    case 50: return stick_button("R");
    default: return name_button(46, 16, "L3  R3");
  }
}
