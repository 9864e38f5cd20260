// What mkeditres's art files share: the 52 pictures of the edit screens,
// each drawn for its role in one look (deep blue grounds, light frames,
// white words on dark bars, step arrows coloured by their timing), and the
// small drawing helpers of that look.
#pragma once

#include "tools/pic/pic.h"

#include "platform/types.h"

#include <string>
#include <vector>

struct EditPicture {
  std::vector<u8> tcb; // the picture file
  Pic view;            // what it shows, for the previews
};

// Picture n (0-51) of the edit resource file; `font20` is the 20-dot font
// picture file that picture 34 carries.
EditPicture edit_picture(int n, const std::vector<u8>& font20);

namespace edart {

// The look's colours.
constexpr u32 CLEAR = 0;
constexpr u32 WHITE = pic_rgba(255, 255, 255);
constexpr u32 INK = pic_rgba(4, 10, 30);
constexpr u32 DEEP = pic_rgba(8, 20, 64);
constexpr u32 NAVY = pic_rgba(16, 40, 110);
constexpr u32 BLUE = pic_rgba(40, 90, 180);
constexpr u32 LIGHT = pic_rgba(170, 215, 255);
constexpr u32 PALE = pic_rgba(220, 238, 255);
constexpr u32 BAR = pic_rgba(6, 14, 40, 225);
constexpr u32 GOLD = pic_rgba(255, 210, 80);
// The timing colours of the step arrows: quarter, eighth, sixteenth, 12th.
constexpr u32 TIMING[4] = {pic_rgba(240, 50, 50), pic_rgba(50, 100, 255), pic_rgba(255, 225, 40),
                           pic_rgba(40, 220, 70)};

EditPicture direct(const Pic& p, u32 type);
// A dark bar with rounded ends and a light rim, the ground of every word.
void bar(Pic* p, float x, float y, float w, float h, u32 rim = LIGHT);
// White words fitted into w by h with their centre (or left edge) at x.
void words(Pic* p, float x, float y, float w, float h, const std::string& s, PicAlign align = PIC_CENTRE,
           u32 c = WHITE, int max_size = 18);
// Words on a bar filling the cell.
void word_bar(Pic* p, int x, int y, int w, int h, const std::string& s, u32 rim = LIGHT);
// Japanese words (UTF-8) in the Gothic face.
void kana(Pic* p, float x, float y, float w, float h, const std::string& s, PicAlign align = PIC_CENTRE,
          u32 c = PALE);
// The deep blue ground with fine light diagonals and faint arrow shapes.
void ground(Pic* p, int x, int y, int w, int h, float bright);
// A light frame of `thick` pixels around a translucent deep blue inside.
void window(Pic* p, float x, float y, float w, float h, float r, float thick, u32 inside);

} // namespace edart

// The art files, by group of sheets.
EditPicture art_screen(int n);  // art_screens.cpp: 0-5, 12, 16-20, 22, 23
EditPicture art_sheet(int n);   // art_sheets.cpp: 6-11
EditPicture art_library(int n); // art_library.cpp: 13-15, 21
EditPicture art_steps(int n);   // art_steps.cpp: 24-26
EditPicture art_help(int n);    // art_help.cpp: 27-33, 35-51
