// The metrics of the three caller-texture fonts, built at compile time
// from their widths and shared by the text code and the tool that draws the
// pictures: characters 0-31 stand at x 0 (8 pixels wide in the 20-dot font,
// 6 in the others); from 32 on, x is the sum of the widths of the earlier
// characters of the same row of sixteen, except that in the 24-dot font
// characters 33-47 lie 6 pixels further right.
#pragma once

#include "platform/types.h"

// One character: its left edge x in the picture and its width w, which is
// also its advance.
struct csxx20_pos {
  s16 x, w;
};
struct cs_font_pos {
  s32 x, w;
};

constexpr int CSXX20_CELL_H = 20;
constexpr int CSXX24_CELL_H = 24;
constexpr int MNXX28_CELL_H = 28;
constexpr int CS_FONT_FIRST = 32;  // the first character of the picture
constexpr int CS_FONT_ROWS = 14;   // rows of sixteen characters, 32-255

// The picture row of character c: (c - 32) / 16, rounded toward zero.
constexpr s32 csxx20_row(u32 c) { return (static_cast<s32>(c) - CS_FONT_FIRST) / 16; }

namespace cs_font_detail {

typedef u8 WidthRows[CS_FONT_ROWS * 16];

// Widths of characters 32-255, sixteen to a row.
inline constexpr WidthRows k_w20 = {
    8, 6, 8, 11, 12, 15, 12, 5, 7, 6, 9, 10, 5, 7, 5, 12,
    11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 5, 5, 11, 10, 11, 9,
    13, 12, 11, 12, 12, 10, 9, 11, 12, 4, 9, 11, 10, 15, 13, 11,
    12, 12, 12, 12, 9, 12, 13, 18, 12, 12, 10, 7, 8, 7, 8, 10,
    5, 10, 10, 10, 10, 8, 7, 10, 10, 5, 5, 9, 5, 15, 11, 9,
    9, 9, 8, 9, 7, 10, 9, 12, 9, 9, 7, 7, 5, 8, 11, 8,
    8, 8, 6, 10, 8, 10, 8, 8, 9, 8, 8, 8, 8, 8, 8, 10,
    8, 5, 5, 8, 8, 5, 8, 9, 8, 16, 8, 8, 14, 8, 8, 11,
    8, 5, 9, 11, 8, 12, 8, 9, 8, 14, 8, 8, 8, 7, 14, 8,
    7, 8, 8, 8, 8, 9, 11, 5, 8, 8, 8, 9, 8, 8, 8, 10,
    12, 12, 12, 12, 12, 12, 17, 11, 10, 10, 10, 10, 6, 6, 7, 6,
    11, 13, 11, 11, 11, 11, 11, 9, 12, 12, 12, 12, 12, 12, 8, 9,
    10, 10, 10, 10, 10, 10, 15, 9, 10, 10, 10, 10, 6, 6, 7, 6,
    8, 9, 10, 10, 10, 10, 10, 11, 10, 10, 10, 10, 10, 8, 8, 8,
};
inline constexpr WidthRows k_w24 = {
    10, 8, 11, 16, 18, 21, 19, 9, 10, 10, 15, 15, 9, 12, 10, 17,
    16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 9, 9, 15, 15, 15, 16,
    19, 16, 15, 15, 17, 14, 13, 16, 17, 9, 14, 16, 14, 20, 17, 16,
    15, 16, 15, 15, 16, 15, 16, 23, 16, 15, 15, 10, 13, 10, 12, 16,
    8, 13, 13, 12, 13, 13, 10, 13, 13, 7, 8, 12, 7, 19, 13, 13,
    13, 13, 11, 12, 11, 12, 12, 17, 12, 12, 13, 10, 7, 10, 15, 0,
    8, 8, 8, 15, 8, 17, 8, 8, 14, 8, 8, 8, 8, 8, 8, 8,
    8, 9, 9, 12, 11, 9, 12, 13, 12, 22, 8, 8, 20, 8, 8, 15,
    8, 7, 13, 15, 8, 16, 8, 14, 10, 19, 12, 12, 8, 11, 19, 8,
    10, 8, 8, 8, 8, 13, 16, 9, 8, 8, 8, 12, 8, 8, 8, 13,
    16, 16, 16, 16, 16, 16, 22, 16, 14, 14, 14, 14, 8, 9, 10, 10,
    17, 15, 16, 16, 16, 16, 16, 13, 16, 15, 15, 15, 15, 15, 8, 13,
    12, 12, 12, 12, 12, 12, 19, 12, 13, 13, 13, 13, 9, 9, 9, 11,
    8, 13, 13, 13, 13, 13, 13, 15, 13, 13, 13, 13, 13, 13, 8, 13,
};
inline constexpr WidthRows k_w28 = {
    16, 10, 16, 21, 18, 27, 24, 11, 15, 15, 17, 21, 11, 18, 10, 15,
    18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 9, 9, 18, 17, 19, 16,
    23, 18, 18, 18, 19, 18, 15, 24, 20, 10, 14, 19, 15, 26, 19, 25,
    18, 24, 17, 18, 17, 17, 20, 26, 19, 17, 17, 12, 17, 12, 14, 18,
    9, 18, 18, 14, 18, 19, 12, 18, 16, 10, 12, 16, 10, 22, 16, 18,
    18, 20, 12, 16, 13, 16, 18, 22, 15, 16, 14, 12, 10, 12, 17, 16,
    16, 16, 9, 11, 26, 22, 16, 16, 19, 16, 16, 16, 16, 16, 16, 16,
    16, 9, 9, 13, 15, 9, 11, 14, 14, 29, 16, 16, 30, 16, 16, 18,
    16, 8, 15, 19, 16, 19, 16, 16, 13, 25, 14, 17, 16, 11, 25, 11,
    13, 16, 16, 16, 16, 16, 19, 10, 15, 16, 16, 16, 16, 16, 16, 16,
    18, 18, 18, 18, 18, 18, 27, 17, 17, 17, 17, 17, 11, 11, 14, 13,
    21, 19, 24, 24, 25, 25, 25, 23, 28, 18, 18, 18, 18, 18, 15, 20,
    18, 19, 19, 18, 19, 18, 28, 14, 19, 18, 19, 18, 11, 11, 14, 13,
    16, 16, 18, 19, 18, 19, 19, 25, 22, 17, 17, 17, 17, 16, 16, 13,
};

template <typename Pos> struct Table {
  Pos p[256];
};

template <typename Pos> constexpr Table<Pos> build(const WidthRows& w, int low_w, int shift_33_47) {
  Table<Pos> t = {};
  for (int c = 0; c < 256; c++) {
    int x = 0, width = low_w;
    if (c >= CS_FONT_FIRST) {
      int i = c - CS_FONT_FIRST;
      for (int k = i & ~15; k < i; k++) x += w[k];
      if (c > CS_FONT_FIRST && c < 48) x += shift_33_47;
      width = w[i];
    }
    t.p[c].x = static_cast<decltype(Pos::x)>(x);
    t.p[c].w = static_cast<decltype(Pos::w)>(width);
  }
  return t;
}

inline constexpr Table<csxx20_pos> k_20 = build<csxx20_pos>(k_w20, 8, 0);
inline constexpr Table<cs_font_pos> k_24 = build<cs_font_pos>(k_w24, 6, 6);
inline constexpr Table<cs_font_pos> k_28 = build<cs_font_pos>(k_w28, 6, 0);

} // namespace cs_font_detail

inline constexpr const csxx20_pos (&csxx20_pos_table)[256] = cs_font_detail::k_20.p;
inline constexpr const cs_font_pos (&csxx24_pos_table)[256] = cs_font_detail::k_24.p;
inline constexpr const cs_font_pos (&mnxx28_pos_table)[256] = cs_font_detail::k_28.p;
