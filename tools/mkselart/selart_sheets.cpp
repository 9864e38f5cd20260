// The music select's sheets, each at the size and with the cells its
// screen cuts from it. One look runs through them: deep indigo glass with
// cyan edges, gold lettering, and a colour per difficulty.
#include "tools/mkselart/selart.h"

#include "render/tcb/tcb.h" // picture types

#include <algorithm>
#include <cmath>

namespace {

// Draws the fixed sheets from constants alone, with no input from songs or files. Each sheet
// function starts from a transparent canvas, paints its cells from back to front at hand-set
// coordinates and returns it; selart_sheets at the end pairs the canvases with their sprite
// numbers and picture types. A cell's place and size are shared with the screen that cuts it out,
// so moving one here means changing that screen as well. The palette below and the darker and
// lighter helpers keep the sheets in one style.
const u32 INK = pic_rgba(255, 255, 255);
const u32 GOLD0 = pic_rgba(255, 248, 200), GOLD1 = pic_rgba(236, 160, 30);
const u32 CYAN0 = pic_rgba(210, 250, 255), CYAN1 = pic_rgba(40, 170, 235);
const u32 NAVY0 = pic_rgba(44, 52, 120), NAVY1 = pic_rgba(12, 14, 44);
const u32 EDGE = pic_rgba(110, 220, 255);

// Rows of the difficulty panel: BEGINNER, LIGHT, STANDARD, HEAVY, CHALLENGE.
const char* const k_diff_name[5] = {"BEGINNER", "LIGHT", "STANDARD", "HEAVY", "CHALLENGE"};
// Runs parallel to k_diff_name: diff_pieces reads both with the same row number, so they must keep
// the same order.
const u32 k_diff_colour[5] = {pic_rgba(90, 210, 255), pic_rgba(240, 230, 60), pic_rgba(255, 110, 60),
                              pic_rgba(80, 230, 110), pic_rgba(200, 110, 255)};

// Mixes towards black that has the colour's own alpha, so a translucent colour stays just as
// translucent. An f of 0 keeps the colour and 1 gives black; lighter does the same towards white.
u32 darker(u32 c, float f) { return pic_mix(c, pic_rgba(0, 0, 0, pic_a(c)), f); }
u32 lighter(u32 c, float f) { return pic_mix(c, pic_rgba(255, 255, 255, pic_a(c)), f); }

Pic letters() {
  Pic p = pic_new(624, 120, 0);
  for (int k = 0; k < 26; k++) {
    // Thirteen letters to a row in cells of 48 by 40, so N, with k 13, starts the second row at 0,
    // 40. The boxes are set in from the cell's edges to keep outlines out of the neighbouring
    // cell. Two rows end at 80, where the other pieces begin.
    int x = (k % 13) * 48, y = (k / 13) * 40;
    std::string s(1, static_cast<char>('A' + k));
    sel_text_box(&p, PIC_SANS_BOLD, s, x + 2, y + 1, 44, 38, 36, GOLD0, GOLD1, 2);
  }
  // The folder of titles that start with no letter.
  sel_text_box(&p, PIC_SANS_BOLD, "#", 2, 81, 40, 38, 36, GOLD0, GOLD1, 2);
  sel_text_box(&p, PIC_SANS_BOLD, "0-9 ETC.", 42, 88, 88, 26, 18, CYAN0, CYAN1, 1);
  // The folder plate: a folder with its tab, the letter's place left open.
  float x = 132, y = 80;
  // The tab comes before the body, whose top edge lies 5 pixels lower and covers the tab's lower
  // half.
  pic_round_rect(&p, x + 4, y + 1, 46, 10, 4, pic_rgba(230, 170, 40));
  sel_gloss(&p, x + 1, y + 6, 164, 29, 6, pic_rgba(250, 200, 70), pic_rgba(170, 100, 20), pic_rgba(255, 240, 180));
  pic_round_rect(&p, x + 50, y + 9, 64, 23, 5, pic_rgba(60, 30, 5, 150));
  sel_text_box(&p, PIC_SANS_BOLD, "FOLDER", x + 116, y + 12, 46, 18, 11, INK, pic_rgba(255, 230, 170), 1);
  for (int i = 0; i < 3; i++) pic_line(&p, x + 10, y + 16 + 5 * i, x + 40, y + 16 + 5 * i, 2, pic_rgba(120, 70, 10, 200));
  // Placing medals: gold, silver, bronze.
  const u32 medal[3][2] = {{pic_rgba(255, 240, 140), pic_rgba(210, 150, 20)},
                           {pic_rgba(250, 250, 255), pic_rgba(150, 160, 180)},
                           {pic_rgba(250, 190, 140), pic_rgba(160, 90, 40)}};
  for (int m = 0; m < 3; m++) {
    // The medals sit in cells 32 wide from x 298, with centres at 314, 346 and 378. The dark disc
    // leaves a thin rim, and the lighter disc is moved one pixel up and left so that the shade
    // shows at the lower right.
    float cx = 298 + 32 * m + 16, cy = 96;
    pic_circle(&p, cx, cy, 15, pic_rgba(20, 16, 10));
    pic_circle(&p, cx, cy, 13.5f, medal[m][1]);
    pic_circle(&p, cx - 1, cy - 1, 11, medal[m][0]);
    pic_ring(&p, cx, cy, 9, 1.2f, medal[m][1]);
    sel_text_box(&p, PIC_SANS_BOLD, std::to_string(m + 1), 298 + 32 * m + 6, 84, 20, 24, 18, INK, medal[m][1], 1);
  }
  return p;
}

// The size is used as given and not fitted, so the caller must choose one the width can hold. The
// text's baseline is 7 pixels above the bottom and the coloured rule starts 5 above it: at height
// 32 they are at 25 and 27.
Pic title_strip(int w, int h, const std::string& text, int size) {
  Pic p = pic_new(w, h, 0);
  pic_gradient(&p, 0, h - 5, w, 3, pic_rgba(40, 170, 235, 255), pic_rgba(200, 80, 220, 255), true);
  sel_text(&p, PIC_SANS_BOLD, size, 6, h - 7.0f, text, GOLD0, GOLD1, 2);
  return p;
}

Pic subtitle() {
  Pic p = pic_new(152, 16, 0);
  pic_round_rect(&p, 0, 0, 152, 16, 7, pic_rgba(16, 22, 60, 230));
  pic_round_frame(&p, 0.5f, 0.5f, 151, 15, 7, 1, EDGE);
  sel_text_box(&p, PIC_SANS_BOLD, "CHOOSE YOUR SONG", 4, 1, 144, 14, 11, CYAN0, INK, 0);
  return p;
}

Pic info_panel() {
  Pic p = pic_new(292, 151, 0);
  sel_gloss(&p, 1, 1, 290, 149, 12, NAVY0, NAVY1, EDGE);
  // The banner's window with a lit rim.
  pic_round_frame(&p, 12, 6, 264, 88, 6, 3, pic_rgba(255, 220, 120));
  // Cut after the panel and rim are drawn, which leaves a transparent hole of 256 by 80, the size
  // of a song banner. The read-out's plate has to come later, since it begins at row 81 and the
  // hole runs to row 89.
  sel_clear(&p, 16, 10, 256, 80);
  // The BPM read-out's plate over the banner's lower edge.
  pic_round_rect(&p, 93, 81, 104, 17, 6, pic_rgba(8, 10, 30, 235));
  pic_round_frame(&p, 93, 81, 104, 17, 6, 1.2f, EDGE);
  // The read-out's glass below it, dark and ruled.
  sel_clear(&p, 45, 96, 198, 49);
  // Faint lines on every fourth row, at 0.18 coverage, inside the area just cleared. The rows
  // between them stay transparent.
  for (int y = 98; y < 145; y += 4)
    for (int x = 46; x < 242; x++) pic_plot(&p, x, y, pic_rgba(90, 200, 255), 0.18f);
  for (int i = 0; i < 12; i++) {
    // A fixed row of bars standing on row 140. The sine only varies their heights between 6 and
    // 20: the first is 6, the third 19.
    int bh = 6 + static_cast<int>(14 * std::fabs(std::sin(i * 0.9f)));
    pic_fill_rect(&p, 200 + 3 * i, 140 - bh, 2, bh, pic_rgba(80, 220, 255, 110));
  }
  pic_round_frame(&p, 44, 95, 200, 51, 4, 1.5f, EDGE);
  sel_text_box(&p, PIC_SANS_BOLD, "SONG", 8, 112, 34, 14, 10, CYAN0, CYAN1, 0);
  sel_text_box(&p, PIC_SANS_BOLD, "DATA", 8, 124, 34, 14, 10, CYAN0, CYAN1, 0);
  return p;
}

Pic arrows() {
  Pic p = pic_new(208, 60, 0);
  for (int d = 0; d < 2; d++) {
    // The left cell has s = -1 and the right cell s = 1. The points below are written once and
    // multiplied by s, so the two arrows mirror each other about their centres at 52 and 156.
    float cx = 104 * d + 52, s = d == 0 ? -1.0f : 1.0f;
    for (int k = 0; k < 2; k++) {
      // Two chevrons 22 pixels apart. The second is drawn later and covers the tip of the first.
      // Each is a dark triangle with a smaller coloured one inside, which leaves a dark edge.
      float ox = cx + s * (k * 22 - 10);
      float pts[6] = {ox - s * 18, 6, ox + s * 14, 30, ox - s * 18, 54};
      pic_polygon(&p, pts, 3, pic_rgba(10, 12, 30, 230));
      float in[6] = {ox - s * 14, 12, ox + s * 8, 30, ox - s * 14, 48};
      pic_polygon(&p, in, 3, k ? pic_rgba(90, 220, 255) : pic_rgba(255, 200, 60));
    }
  }
  return p;
}

Pic diff_frame() {
  Pic p = pic_new(300, 248, 0);
  sel_gloss(&p, 1, 1, 298, 246, 14, pic_rgba(30, 36, 90, 235), pic_rgba(8, 10, 30, 235), EDGE);
  sel_gloss(&p, 70, 4, 160, 20, 8, pic_rgba(60, 80, 170), pic_rgba(20, 26, 80), EDGE);
  sel_text_box(&p, PIC_SANS_BOLD, "DIFFICULTY", 72, 5, 156, 18, 14, GOLD0, GOLD1, 1);
  // Very faint rules every 8 pixels. They reach slightly past the two uprights, which are drawn
  // after them.
  for (int y = 30; y < 240; y += 8) pic_line(&p, 62, y, 238, y, 1, pic_rgba(90, 150, 255, 26));
  pic_line(&p, 64, 28, 64, 240, 1.5f, pic_rgba(110, 220, 255, 90));
  pic_line(&p, 236, 28, 236, 240, 1.5f, pic_rgba(110, 220, 255, 90));
  return p;
}

Pic diff_pieces() {
  Pic p = pic_new(256, 210, 0);
  for (int r = 0; r < 5; r++) {
    // The five rows are 38 apart and fill the left 160 pixels down to 190. The foot marks lie
    // below them, and the cursors, grades, ring and stars use the 96 pixels to the right.
    float y = 38.0f * r;
    u32 c = k_diff_colour[r];
    sel_gloss(&p, 1, y + 1, 158, 36, 8, lighter(c, 0.15f), darker(c, 0.55f), lighter(c, 0.6f));
    // The foot track the marks light up.
    pic_round_rect(&p, 10, y + 3, 116, 10, 3, pic_rgba(10, 10, 20, 170));
    // Ten unlit places, 10 wide and 11 apart, run from x 12 to 121 inside the track's 10 to 126.
    for (int i = 0; i < 10; i++) pic_round_rect(&p, 12 + 11 * i, y + 5, 10, 6, 2, pic_rgba(60, 60, 80, 200));
    sel_text_box(&p, PIC_SANS_BOLD, k_diff_name[r], 6, static_cast<int>(y) + 13, 150, 23, 18, INK, lighter(c, 0.4f),
                 1);
    // This row's foot mark.
    float fx = 1 + 16 * r;
    pic_round_rect(&p, fx, 202, 14, 6, 2.5f, darker(c, 0.2f));
    pic_round_rect(&p, fx + 1, 202.5f, 12, 2.5f, 1.2f, lighter(c, 0.5f));
  }
  // Cursor frames: 1P points right at the rows, 2P left.
  const u32 pc[2] = {pic_rgba(255, 90, 90), pic_rgba(80, 170, 255)};
  for (int pl = 0; pl < 2; pl++) {
    // The two frames are mirrored within a cell 72 wide. The 1P body starts at the left and its
    // tip is at x + 70; the 2P tip is at x + 2 and its body starts at x + 22. In both, the
    // triangle's base meets the body's edge.
    float x = 160, y = 34.0f * pl;
    sel_gloss(&p, x + (pl ? 22 : 1), y + 3, 49, 28, 7, lighter(pc[pl], 0.2f), darker(pc[pl], 0.5f), INK);
    float tip = pl ? x + 2 : x + 70, base = pl ? x + 22 : x + 50;
    float tri[6] = {base, y + 6, tip, y + 17, base, y + 28};
    pic_polygon(&p, tri, 3, pc[pl]);
    sel_text_box(&p, PIC_SANS_BOLD, pl ? "2P" : "1P", static_cast<int>(x) + (pl ? 24 : 3), static_cast<int>(y) + 5, 45,
                 24, 20, INK, lighter(pc[pl], 0.5f), 1);
  }
  // Grades AAA to E, and no grade.
  const char* const grades[7] = {"AAA", "AA", "A", "B", "C", "D", "E"};
  for (int g = 0; g < 7; g++) {
    // Four grades to a row in cells of 24 by 20: E, the seventh, lands at 208, 142. The dash drawn
    // after the loop takes the eighth cell, at 232, 142.
    int x = 160 + 24 * (g % 4), y = 122 + 20 * (g / 4);
    u32 c0 = g < 3 ? GOLD0 : pic_rgba(240, 240, 255), c1 = g < 3 ? GOLD1 : pic_rgba(140, 150, 190);
    sel_text_box(&p, PIC_SANS_BOLD, grades[g], x, y, 24, 20, 16, c0, c1, 1);
  }
  sel_text_box(&p, PIC_SANS_BOLD, "-", 232, 142, 24, 20, 16, pic_rgba(200, 200, 220), pic_rgba(120, 120, 140), 1);
  // The full-combo ring and the star's three twinkles.
  pic_ring(&p, 171, 173, 10, 2.5f, pic_rgba(20, 14, 0));
  // The gold ring lies over a wider dark one, which shows on both sides as an outline.
  pic_ring(&p, 171, 173, 9.5f, 1.8f, pic_rgba(255, 210, 60));
  for (int k = 0; k < 3; k++) {
    // The twinkles have radii of 3.5, 4.7 and 5.9, each over a dark star 0.8 larger. Their centres
    // stay 12 pixels apart, so the three cells differ only in the star's size.
    float r = 3.5f + 1.2f * k;
    pic_star(&p, 188 + 12 * k, 168, r + 0.8f, pic_rgba(40, 30, 0));
    pic_star(&p, 188 + 12 * k, 168, r, pic_rgba(255, 240, 120));
  }
  return p;
}

Pic sort_labels() {
  Pic p = pic_new(140, 224, 0);
  const char* const names[4] = {"CATEGORY", "ABC ORDER", "POPULAR", "BPM ORDER"};
  const u32 tint[4] = {pic_rgba(255, 170, 60), pic_rgba(90, 220, 255), pic_rgba(255, 110, 170), pic_rgba(140, 255, 120)};
  for (int f = 0; f < 4; f++) {
    // Seven plates share a pitch of 32: the four sort names fill rows 0 to 127, and the option
    // plates continue from 128.
    float y = 32.0f * f;
    sel_gloss(&p, 1, y + 2, 138, 28, 12, lighter(tint[f], 0.1f), darker(tint[f], 0.6f), INK);
    sel_text_box(&p, PIC_SANS_BOLD, "SORT", 8, static_cast<int>(y) + 4, 34, 24, 10, INK, INK, 0);
    sel_text_box(&p, PIC_SANS_BOLD, names[f], 40, static_cast<int>(y) + 4, 96, 24, 15, INK, lighter(tint[f], 0.5f), 1);
  }
  // Blue comes first here, the reverse of the cursor colours in diff_pieces. The choice below
  // gives red to "1P OPTIONS" and blue to the other two, so a player's colour agrees on both
  // sheets.
  const u32 pc[2] = {pic_rgba(80, 170, 255), pic_rgba(255, 90, 90)};
  for (int k = 0; k < 3; k++) {
    float y = 128 + 32.0f * k;
    u32 c = k == 2 ? pc[1] : pc[0];
    sel_gloss(&p, 1, y + 3, 138, 26, 10, lighter(c, 0.1f), darker(c, 0.55f), INK);
    const char* t = k == 0 ? "2P OPTIONS" : k == 1 ? "OPTIONS ON" : "1P OPTIONS";
    sel_text_box(&p, PIC_SANS_BOLD, t, 6, static_cast<int>(y) + 4, 128, 24, 15, INK, lighter(c, 0.5f), 1);
  }
  return p;
}

Pic readout() {
  Pic p = pic_new(256, 200, 0);
  sel_text(&p, PIC_SANS_BOLD, 12, 21, 11, "BPM", GOLD0, GOLD1, 0, PIC_CENTRE);
  // Each digit is centred in a cell 13 wide, so it can be cut out by its value: 7 has its centre
  // at 97.5 in the cell from 91 to 104.
  for (int d = 0; d < 10; d++)
    sel_text(&p, PIC_SANS_BOLD, 13, 13 * d + 6.5f, 23.5f, std::to_string(d), INK, CYAN0, 0, PIC_CENTRE);
  const char* const stages[7] = {"1ST STAGE", "2ND STAGE", "3RD STAGE", "4TH STAGE", "5TH STAGE", "FINAL STAGE",
                                 "EXTRA STAGE"};
  for (int r = 0; r < 7; r++) {
    // One stage name per 22 rows from row 40, set against the right edge of a box 160 wide so that
    // names of different lengths end together. The last two rows have colours of their own and the
    // others are gold.
    int y = 40 + 22 * r;
    u32 c0 = r == 6 ? pic_rgba(255, 200, 220) : r == 5 ? pic_rgba(255, 230, 200) : GOLD0;
    u32 c1 = r == 6 ? pic_rgba(230, 40, 90) : r == 5 ? pic_rgba(240, 90, 30) : GOLD1;
    sel_text_box(&p, PIC_SANS_BOLD, stages[r], 0, y, 160, 22, 20, c0, c1, 2, PIC_RIGHT);
  }
  return p;
}

Pic join_sign() {
  Pic p = pic_new(72, 108, 0);
  for (int h = 0; h < 2; h++) {
    // Two cells of 54 rows with the same plate and text boxes, so changing from one to the other
    // alters only the words.
    float y = 54.0f * h;
    sel_gloss(&p, 2, y + 2, 68, 50, 9, pic_rgba(255, 120, 60), pic_rgba(150, 20, 60), INK);
    sel_text_box(&p, PIC_SANS_BOLD, h ? "JOIN" : "PRESS", 5, static_cast<int>(y) + 6, 62, 20, 16, INK, GOLD0, 1);
    sel_text_box(&p, PIC_SANS_BOLD, h ? "IN!" : "START", 5, static_cast<int>(y) + 26, 62, 20, 16, INK, GOLD0, 1);
  }
  return p;
}

Pic join_label() {
  Pic p = pic_new(72, 40, 0);
  const char* const t[2] = {"1P SIDE", "2P SIDE"};
  for (int i = 0; i < 2; i++) {
    pic_round_rect(&p, 1, 20.0f * i + 1, 70, 18, 8, pic_rgba(12, 14, 40, 220));
    sel_text_box(&p, PIC_SANS_BOLD, t[i], 3, 20 * i + 2, 66, 16, 12, i ? CYAN0 : pic_rgba(255, 200, 200),
                 i ? CYAN1 : pic_rgba(255, 90, 90), 0);
  }
  return p;
}

Pic calorie_marks() {
  Pic p = pic_new(72, 68, 0);
  for (int i = 0; i < 2; i++) {
    float y = 34.0f * i;
    // The plate takes only the lower part of each 34-row cell; the 20 rows above it stay
    // transparent.
    pic_round_rect(&p, 8, y + 20, 56, 13, 6, pic_rgba(40, 20, 10, 220));
    float flame[8] = {16, y + 31, 13, y + 25, 18, y + 21, 20, y + 31};
    pic_polygon(&p, flame, 4, pic_rgba(255, 150, 40));
    sel_text_box(&p, PIC_SANS_BOLD, "kcal", 22, static_cast<int>(y) + 20, 40, 13, 11, GOLD0, GOLD1, 0);
  }
  return p;
}

Pic edit_labels() {
  Pic p = pic_new(160, 48, 0);
  sel_gloss(&p, 1, 1, 158, 22, 8, pic_rgba(200, 200, 220), pic_rgba(70, 70, 100), INK);
  sel_text_box(&p, PIC_SANS_BOLD, "EDIT DATA", 4, 2, 152, 20, 15, INK, pic_rgba(200, 220, 255), 1);
  sel_gloss(&p, 1, 25, 158, 22, 8, pic_rgba(170, 180, 200), pic_rgba(60, 64, 90), INK);
  sel_text_box(&p, PIC_SANS_BOLD, "EDIT", 4, 26, 152, 20, 15, INK, pic_rgba(200, 220, 255), 1);
  return p;
}

Pic beginner_panel() {
  Pic p = pic_new(200, 64, 0);
  sel_gloss(&p, 1, 1, 198, 62, 14, pic_rgba(120, 230, 255), pic_rgba(20, 90, 170), INK);
  sel_text_box(&p, PIC_SANS_BOLD, "BEGINNER MODE", 8, 6, 184, 30, 22, INK, GOLD0, 2);
  sel_text_box(&p, PIC_SANS, "step with the arrows!", 8, 36, 184, 22, 14, INK, CYAN0, 1);
  return p;
}

// A special row of the wheel: a plate with its name, in frames whose
// lights run along it. The wheel shows the first `shown` pixels of a row,
// so the plate and its name stay within them.
void special_row(Pic* p, float y, int shown, int h, const std::string& name, u32 c, int f) {
  // The plate ends 2 pixels before `shown`, at 164 for a row that shows 166.
  sel_gloss(p, 1, y + 1, static_cast<float>(shown - 3), static_cast<float>(h - 3), 8, lighter(c, 0.2f),
            darker(c, 0.55f), INK);
  // The lights are 20 apart and their number follows from the width: 166 gives (166 - 8) / 20 = 7,
  // with centres from 10 to 130.
  int lights = (shown - 8) / 20;
  for (int i = 0; i < lights; i++) {
    // Every fourth light is lit, and each frame moves the pattern one place to the left: lights 0
    // and 4 in frame 0, light 3 in frame 1. Frame 4 would equal frame 0, so four frames make a
    // full loop.
    bool lit = (i + f) % 4 == 0;
    pic_circle(p, 10 + 20.0f * i, y + h - 6, 2.0f, lit ? pic_rgba(255, 250, 190) : pic_rgba(60, 40, 40, 200));
  }
  // The name's box is 11 shorter than the row, which keeps it above the lights.
  sel_text_box(p, PIC_SANS_BOLD, name, 8, static_cast<int>(y) + 2, shown - 16, h - 11, 22, INK, lighter(c, 0.6f), 2);
}

// Here h is the height of the whole sheet, while the pitch of 36 and the shown width of 166 are
// fixed. The sheet must therefore hold 36 rows per frame: four frames need 144. Columns beyond the
// plate stay transparent.
Pic special_rows(int w, int h, const std::string& name, u32 c, int frames) {
  Pic p = pic_new(w, h, 0);
  for (int f = 0; f < frames; f++) special_row(&p, 36.0f * f, 166, 36, name, c, f);
  return p;
}

// The roulette's wheel rows, and below them, from v 512, the strips the
// course screens show for a stage whose song the roulette chooses: 162 by
// 32, four frames 36 apart.
Pic roulette_rows() {
  const u32 c = pic_rgba(230, 60, 90);
  Pic p = special_rows(264, 848, "ROULETTE", c, 4);
  // The strips are 32 high but keep the pitch of 36, which leaves 4 clear rows between frames. The
  // last one starts at 620.
  for (int f = 0; f < 4; f++) special_row(&p, 512 + 36.0f * f, 162, 32, "ROULETTE", c, f);
  return p;
}

Pic special_banner(const std::string& word, const std::string& sub, u32 c, bool tile) {
  Pic p = pic_new(256, 80, 0);
  pic_gradient(&p, 0, 0, 256, 80, lighter(c, 0.1f), darker(c, 0.75f));
  // A pattern whose period divides the width, so the banner may scroll.
  for (int x = 0; x < 256; x += 32) {
    // Each slanted bar stays within its own 32-pixel step, from x to x + 28. None crosses the
    // right edge, and the pattern meets itself when the banner repeats.
    float pts[8] = {static_cast<float>(x), 80, static_cast<float>(x) + 16, 0, static_cast<float>(x) + 28, 0,
                    static_cast<float>(x) + 12, 80};
    pic_polygon(&p, pts, 4, pic_rgba(255, 255, 255, 28));
  }
  // A banner that repeats gets no frame, because its side strokes would show as a seam at each
  // join.
  if (!tile) pic_frame_rect(&p, 0, 0, 256, 80, 2, lighter(c, 0.6f));
  sel_text_box(&p, PIC_SANS_BOLD, word, 24, 8, 208, 44, 40, INK, lighter(c, 0.6f), 2);
  sel_text_box(&p, PIC_SANS_BOLD, sub, 24, 52, 208, 22, 15, lighter(c, 0.7f), INK, 1);
  return p;
}

Pic new_mark() {
  Pic p = pic_new(64, 16, 0);
  pic_round_rect(&p, 1, 1, 62, 14, 6, pic_rgba(60, 40, 0, 220));
  sel_text_box(&p, PIC_SANS_BOLD, "NEW!", 3, 1, 58, 14, 13, pic_rgba(255, 255, 200), pic_rgba(255, 200, 0), 0);
  return p;
}

} // namespace

// The numbers have gaps but must stay unique: mkselart names each file after its number, so a
// repeated one would overwrite the earlier sheet.
std::vector<SelSheet> selart_sheets() {
  std::vector<SelSheet> s;
  s.push_back({34, TCB_T4, new_mark()});
  s.push_back({60, TCB_T8, letters()});
  s.push_back({61, TCB_T4, title_strip(280, 32, "MUSIC SELECT", 26)});
  s.push_back({62, TCB_T4, subtitle()});
  s.push_back({63, TCB_T8, info_panel()});
  s.push_back({64, TCB_T4, arrows()});
  s.push_back({65, TCB_T8, diff_frame()});
  s.push_back({66, TCB_T8, diff_pieces()});
  s.push_back({67, TCB_T4, sort_labels()});
  s.push_back({68, TCB_T4, readout()});
  s.push_back({69, TCB_T4, join_sign()});
  s.push_back({70, TCB_T4, join_label()});
  s.push_back({73, TCB_T4, calorie_marks()});
  s.push_back({74, TCB_T4, edit_labels()});
  s.push_back({75, TCB_T8, beginner_panel()});
  s.push_back({104, TCB_T4, special_rows(262, 144, "RANDOM ? ? ?", pic_rgba(150, 80, 240), 4)});
  s.push_back({107, TCB_T4, roulette_rows()});
  s.push_back({113, TCB_T8, special_banner("FOLDER", "open it to see its songs", pic_rgba(240, 170, 40), false)});
  s.push_back({115, TCB_T8, special_banner("RANDOM", "a song chosen for you", pic_rgba(150, 80, 240), false)});
  s.push_back({118, TCB_T8, special_banner("ROULETTE", "spin the wheel of songs", pic_rgba(230, 60, 90), true)});
  return s;
}
