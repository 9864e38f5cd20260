// The sequence screen's information panel: a titled window that grows from
// the screen's middle while the icon menu has the focus and the option is
// on, with the song's title, the chart's name, its measures and the step
// and freeze counts of both players.
#include "edit/edit_centre.h"

#include "edit/edit.h"       // edit_song_title, edit_song_verm
#include "edit/edit_menu.h"  // edit_frame_title, EditRect
#include "edit/edit_mode.h"  // EDIT_ST_EXIT
#include "edit/edit_work.h"
#include "render/font.h"        // font_puts
#include "render/gs_pkt.h"      // GS_FLG_SEMI, GS_TARGET_CH0
#include "render/gs_prim.h"     // gs_sprite
#include "src/CS/cs_font/cs_font.h" // CSXX20Puts

#include <cstdio>
#include <cstring>
#include <string>

namespace {

enum : int {
  PICT_FRAME = 7,
  PICT_INFO = 12,
  PICT_NUMBERS = 34,
};
constexpr u32 Z_PANEL = 4135;
constexpr u8 SEQ_ICON_MENU = 0;

// Kept between frames; the panel's draw moves it by one step a call, so opening fully takes eight
// frames.
int g_size = 0; // 0 hidden .. 8 full

void sprite(int pict, f32 x, f32 y, f32 w, f32 h, f32 u, f32 v, u32 z) {
  if (!edit_pict_select(pict)) return;
  gs_sprite_rec r{};
  r.x0 = gs_xy_screen(x), r.y0 = gs_xy_screen(y), r.z0 = z;
  r.w = w, r.h = h, r.u = u, r.v = v;
  r.r0 = r.g0 = r.b0 = 128, r.a0 = 128;
  r.flg = GS_TARGET_CH0 | GS_FLG_SEMI;
  gs_sprite(&r);
}

void numbers(f32 x, f32 y, const char* s) {
  CSXX20Puts(static_cast<s16>(x), static_cast<s16>(y), s, 128, static_cast<s32>(Z_PANEL + 1), 0, 128,
             static_cast<s32>(edit_get_work()->tex_base) + PICT_NUMBERS, 0);
}

} // namespace

int edit_info_panel_size() { return g_size; }
void edit_info_panel_reset() { g_size = 0; }

// At size 8 the panel is 372 x 260 with its corner at (-186, -43). Contents first show at size 7
// (height 227.5), since size 6 gives only 195.
EditInfoGeom edit_info_panel_geom(int size) {
  EditInfoGeom g;
  g.w = 46.5f * static_cast<f32>(size);
  g.h = 32.5f * static_cast<f32>(size);
  g.x = -g.w / 2;
  g.y = 87 - g.h / 2;
  g.contents = g.h >= 200;
  return g;
}

// Splits the title before its first bracket, and a title that begins with one stays on a single
// line. A null title gives two empty lines.
void edit_song_title_lines(const char* title, std::string* first, std::string* second) {
  std::string t = title ? title : "";
  size_t paren = t.find('(');
  if (paren != std::string::npos && paren > 0) {
    *first = t.substr(0, paren);
    *second = t.substr(paren);
  } else {
    *first = t;
    second->clear();
  }
  // Length is counted in bytes: 13 are kept whole, while 14 or more become the first 12 and two
  // dots, so no line exceeds 14.
  for (std::string* line : {first, second})
    if (line->size() >= 14) *line = line->substr(0, 12) + "..";
}

void edit_info_panel_draw() {
  const EditWork& w = *edit_get_work();
  bool shown = w.seq_state == SEQ_ICON_MENU && w.info_panel && w.next_state != EDIT_ST_EXIT;
  // The step moves before the song is checked, so the panel keeps growing or shrinking even while
  // there is nothing to draw.
  g_size = shown ? (g_size < 8 ? g_size + 1 : 8) : (g_size > 0 ? g_size - 1 : 0);
  if (g_size == 0 || edit_song_verm(w.song_slot) < 0) return;
  EditInfoGeom g = edit_info_panel_geom(g_size);
  // Contents are placed from this truncated corner, not from the exact geometry, so they stay
  // aligned with the frame.
  EditRect r{static_cast<s16>(g.x), static_cast<s16>(g.y), static_cast<s16>(g.w), static_cast<s16>(g.h)};
  edit_frame_title(r, Z_PANEL);
  if (!g.contents) return;
  f32 x = r.x, y = r.y;
  sprite(PICT_FRAME, x + 8, y + 6, 176, 20, 320, 276, Z_PANEL + 1);
  sprite(PICT_INFO, x + 16, y + 46, 198, 176, 0, 0, Z_PANEL + 1);
  std::string first, second;
  edit_song_title_lines(edit_song_title(w.song_slot), &first, &second);
  if (second.empty()) numbers(x + 76, y + 47, first.c_str());
  else {
    numbers(x + 76, y + 47, first.c_str());
    numbers(x + 76, y + 67, second.c_str());
  }
  // The chart name may fill all 8 bytes without a zero, so it is copied into 9 and ended here. An
  // empty name or one of eight blanks is not drawn.
  char name[9];
  std::memcpy(name, w.name, 8);
  name[8] = 0;
  if (std::strspn(name, " ") < 8 && name[0]) font_puts(name, 0, x + 186, y + 92);
  char text[8];
  // At least two digits, three from 100 on: 7 shows as 07 and 120 as 120.
  std::snprintf(text, sizeof text, w.measures < 100 ? "%02d" : "%03d", w.measures);
  numbers(x + 186, y + 113, text);
  // Both players' steps come first, then both players' freezes, matching four rows 22 pixels
  // apart. Counts are padded to three digits, so 42 shows as 042, and four are used from 1000.
  const s16 counts[4] = {w.step_count[0], w.step_count[1], w.freeze_count[0], w.freeze_count[1]};
  for (int i = 0; i < 4; i++) {
    std::snprintf(text, sizeof text, counts[i] < 1000 ? "%03d" : "%04d", counts[i]);
    numbers(x + 236, y + 135 + 22.0f * i, text);
  }
}
