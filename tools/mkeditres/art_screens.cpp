// The edit screens' large pictures: the two full-screen grounds, the side
// panels, the help page's overlay, the information panel's labels, the four
// title bars, the library's title strips and the two lower panels.
#include "tools/mkeditres/art.h"

#include "render/tcb/tcb.h" // TCB_T8, TCB_CT32

#include <string>

using namespace edart;

namespace {

// 0 and 1: the grounds; 1, behind the sequence lanes, is darker with a soft
// glow down the lanes' middle.
EditPicture background(bool lanes) {
  Pic p = pic_new(640, 448);
  ground(&p, 0, 0, 640, 448, lanes ? 0.75f : 1.0f);
  if (lanes) {
    for (int x = 150; x < 490; x++) {
      float t = 1.0f - std::abs(x - 320) / 170.0f;
      pic_fill_rect(&p, x, 0, 1, 448, pic_rgba(60, 110, 220, static_cast<u32>(40 * t)));
    }
  } else {
    for (int r = 200; r > 0; r -= 8) pic_circle(&p, 320, 200, static_cast<float>(r) * 1.6f, pic_rgba(60, 110, 230, 5));
  }
  pic_fill_rect(&p, 0, 0, 640, 2, pic_fade(LIGHT, 120));
  pic_fill_rect(&p, 0, 446, 640, 2, pic_fade(LIGHT, 120));
  return direct(p, TCB_T8);
}

// A band down the left edge with a word stacked in it; the rest stays clear
// so the bars and lists behind show through.
Pic side_band(int w, int h, int band, const std::string& word, bool under_strip) {
  Pic p = pic_new(w, h, CLEAR);
  pic_gradient(&p, 0, 0, band, h, pic_rgba(20, 50, 130, 235), pic_rgba(6, 14, 50, 235), true);
  pic_fill_rect(&p, band, 0, 2, h, pic_fade(LIGHT, 230));
  pic_fill_rect(&p, band + 4, 0, 1, h, pic_fade(LIGHT, 90));
  // The library screens lay their title strip (picture 20) over rows 16 to
  // 272 of their side bands: there only the word shows, below the strip.
  float top = under_strip ? 296.0f : 150.0f;
  for (size_t i = 0; i < word.size(); i++) {
    std::string c(1, word[i]);
    pic_text_outlined(&p, PIC_SANS_BOLD, 18, band / 2.0f, top + 24 * static_cast<float>(i), c, pic_fade(PALE, 200),
                      INK, 1, PIC_CENTRE);
  }
  if (!under_strip)
    for (int k = 0; k < 4; k++) pic_arrow(&p, band / 2.0f - 9, 40.0f + 20 * k, 18, (k + 1) % 4, pic_fade(TIMING[k], 220), INK);
  return p;
}

// 5: the help page over the ground: a window behind the item list and a
// light rule under it.
EditPicture help_page() {
  Pic p = pic_new(640, 448, CLEAR);
  window(&p, 148, 92, 324, 166, 10, 2, pic_rgba(6, 16, 52, 150));
  pic_fill_rect(&p, 160, 94, 2, 160, pic_fade(LIGHT, 80));
  pic_fill_rect(&p, 40, 262, 560, 2, pic_fade(LIGHT, 140));
  return direct(p, TCB_T8);
}

// 12: the information panel's row labels (values are drawn beside them).
EditPicture info_labels() {
  Pic p = pic_new(198, 176, CLEAR);
  struct Row {
    int y, w;
    const char* text;
  };
  static const Row k_rows[] = {{0, 56, "SONG"},      {44, 150, "CHART NAME"}, {65, 150, "MEASURES"},
                               {87, 200, "STEPS 1P"}, {109, 200, "STEPS 2P"}, {131, 200, "FREEZE 1P"},
                               {153, 200, "FREEZE 2P"}};
  for (const Row& r : k_rows) {
    int w = std::min(r.w, 198) - 2;
    bar(&p, 1, static_cast<float>(r.y) + 1, static_cast<float>(w), 19);
    words(&p, 10, static_cast<float>(r.y) + 1, 120, 19, r.text, PIC_LEFT, WHITE, 13);
  }
  return direct(p, TCB_T8);
}

// 16-19: the title bars that slide in at the top left.
EditPicture title_bar(const char* word, const char* japanese) {
  Pic p = pic_new(280, 36, CLEAR);
  pic_round_rect(&p, 0, 2, 279, 32, 10, BAR);
  pic_gradient(&p, 0, 3, 270, 12, pic_rgba(120, 170, 255, 70), pic_rgba(120, 170, 255, 0));
  pic_round_frame(&p, 0, 2, 279, 32, 10, 1.5f, LIGHT);
  for (int k = 0; k < 4; k++) pic_arrow(&p, 10.0f + 16 * k, 11, 14, k, TIMING[k], INK);
  words(&p, 80, 3, 108, 30, word, PIC_LEFT, WHITE, 20);
  kana(&p, 272, 7, 76, 22, japanese, PIC_RIGHT);
  return direct(p, TCB_CT32);
}

// 20: the library screens' vertical title strips (u 0 and u 32).
EditPicture title_strips() {
  Pic p = pic_new(64, 256, CLEAR);
  const char* const k_words[2] = {"LIBRARY", "IMPORT"};
  for (int s = 0; s < 2; s++) {
    int x = 32 * s;
    pic_round_rect(&p, x + 2.0f, 2, 28, 252, 8, BAR);
    pic_round_frame(&p, x + 2.0f, 2, 28, 252, 8, 1.2f, LIGHT);
    std::string w = k_words[s];
    float top = 128.0f - 13.0f * w.size();
    for (size_t i = 0; i < w.size(); i++)
      pic_text_outlined(&p, PIC_SANS_BOLD, 17, x + 16.0f, top + 26 * static_cast<float>(i) + 20, std::string(1, w[i]),
                        WHITE, INK, 1, PIC_CENTRE);
  }
  return direct(p, TCB_T8);
}

// 22: the three-slice panel (16 top, 78 middle, 24 bottom), also the
// library's lower stripes.
EditPicture panel3() {
  Pic p = pic_new(640, 118, CLEAR);
  pic_gradient(&p, 0, 0, 640, 16, pic_rgba(40, 90, 200, 0), pic_rgba(10, 24, 70, 220));
  pic_fill_rect(&p, 0, 13, 640, 2, pic_fade(LIGHT, 230));
  pic_gradient(&p, 0, 16, 640, 78, pic_rgba(10, 24, 70, 220), pic_rgba(6, 14, 44, 230));
  pic_gradient(&p, 0, 94, 640, 24, pic_rgba(6, 14, 44, 230), pic_rgba(2, 6, 24, 245));
  pic_fill_rect(&p, 0, 96, 640, 1, pic_fade(LIGHT, 110));
  return direct(p, TCB_T8);
}

// 23: the help screen's lower panel: the text window and the guide's bar.
EditPicture help_lower() {
  Pic p = pic_new(640, 192, CLEAR);
  window(&p, 40, 8, 560, 140, 12, 2, pic_rgba(6, 16, 52, 210));
  pic_fill_rect(&p, 60, 34, 520, 1, pic_fade(LIGHT, 70));
  pic_round_rect(&p, 20, 152, 600, 34, 10, BAR);
  pic_round_frame(&p, 20, 152, 600, 34, 10, 1.2f, pic_fade(LIGHT, 160));
  return direct(p, TCB_T8);
}

} // namespace

EditPicture art_screen(int n) {
  switch (n) {
    case 0: return background(false);
    case 1: return background(true);
    case 2: return direct(side_band(320, 448, 34, "EDIT", false), TCB_T8);
    case 3: return direct(side_band(174, 448, 30, "FOLDER", true), TCB_T8);
    case 4: return direct(side_band(174, 448, 30, "CARD", true), TCB_T8);
    case 5: return help_page();
    case 12: return info_labels();
    case 16: return title_bar("EDIT MODE", "エディット");
    case 17: return title_bar("SAVE / LOAD", "セーブ・ロード");
    case 18: return title_bar("LIBRARY", "ライブラリ");
    case 19: return title_bar("HELP", "ヘルプ");
    case 20: return title_strips();
    case 22: return panel3();
    default: return help_lower();
  }
}
