// The edit menus' shared drawing pieces: the full-screen fade, the
// background dimmer, the title bar, the selection box, the two window frame
// styles and the three-slice panel. Each draws cuts of the edit resource
// pictures (tex_base + n) with the 2D primitives; a picture that is not
// resident draws nothing.
#include "edit/edit_menu.h"

#include "core/vsync.h"     // wave_get, frame_count_get
#include "edit/edit_mode.h"  // the edit states
#include "edit/edit_msg.h"   // edit_msg_draw
#include "edit/edit_res.h"   // edit_res_messages
#include "edit/edit_window.h"
#include "edit/edit_work.h"
#include "render/gs_state.h" // gs_scissor_rect, gs_scissor_full
#include "render/gs_pkt.h"  // GS_FLG_SEMI, GS_TARGET_CH0
#include "render/gs_prim.h" // gs_rect, gs_sprite, gs_sprite_scaled
#include "render/tex.h"     // tex_use, tex_select_on

#include <cmath>

namespace {

// Draws the pieces the edit menus are made of, then composes the top menu, new-data and help
// screens from them. A drawer first makes a picture current through edit_pict_select and then
// issues edit_cut calls, which sample whatever picture is current. Positions are screen units with
// the origin in the middle, so the visible area starts at (-320, -224). The screen drawers also
// step the heights, slides, alphas and flash counters kept in EditMenuWork, so calling one twice
// in a frame runs those animations twice as fast.
enum : int {
  PICT_BOX = 6,
  PICT_FRAME = 7,
  PICT_BOX_NEW = 10,
  PICT_PANEL = 22,
};
// The depths fall from the fade through the dimmer and the title bar to the selection box, whose
// arrows sit one step above its body.
constexpr u32 Z_FADE = 65535;
constexpr u32 Z_DIM = 8448;
constexpr u32 Z_TITLE = 8192;
constexpr u32 Z_BOX = 4104;
constexpr u32 Z_BOX_ARROW = 4105;

bool pict_on(int n) { return edit_pict_select(n); }

void black(u32 z, u8 alpha) {
  gs_rect_rec r = {gs_xy_screen(-320), gs_xy_screen(-224), z, 640, 448, 0, 0, 0, alpha, GS_FLG_SEMI};
  gs_rect(&r);
}

// A texel rectangle and the picture it is cut from; the picture is stored per piece because the
// new-data box takes its body and its arrows from different pictures.
struct Piece {
  s16 u, v, w, h;
  int pict;
};
// Left cap, middle, right cap, left arrow, right arrow: the top menu's,
// then the new-data set-up's.
constexpr Piece k_box[2][5] = {
    {{328, 24, 16, 32, PICT_BOX}, {344, 24, 1, 32, PICT_BOX}, {344, 24, 16, 32, PICT_BOX},
     {328, 0, 32, 24, PICT_BOX}, {360, 0, 32, 24, PICT_BOX}},
    {{240, 192, 6, 34, PICT_BOX_NEW}, {248, 192, 1, 34, PICT_BOX_NEW}, {250, 192, 6, 34, PICT_BOX_NEW},
     {328, 0, 32, 24, PICT_BOX}, {360, 0, 32, 24, PICT_BOX}},
};

} // namespace

// Stretches the w x h texels at (u, v) to dw x dh on the screen. The caller must have selected the
// picture beforehand, as nothing here checks which one is current.
void edit_cut(f32 x, f32 y, f32 dw, f32 dh, f32 u, f32 v, f32 w, f32 h, u32 z, u8 grey, u8 alpha, s32 palette) {
  // Frames and strips pass computed spans that can reach zero or below; dropping them here spares
  // each caller the test.
  if (dw <= 0 || dh <= 0) return;
  gs_sprite_scaled_rec r{};
  r.x0 = gs_xy_screen(x), r.y0 = gs_xy_screen(y), r.x1 = gs_xy_screen(x + dw), r.y1 = gs_xy_screen(y + dh);
  r.z0 = r.z1 = z;
  r.w = w, r.h = h, r.u = u, r.v = v;
  r.r0 = r.g0 = r.b0 = grey;
  r.a0 = alpha;
  // Only the low four bits of the palette are kept, placed in flag bits 4 to 7: palette 3 adds
  // 0x30.
  r.flg = GS_TARGET_CH0 | GS_FLG_SEMI | ((palette & 15) << 4);
  gs_sprite_scaled(&r);
}

// On false the previously selected picture stays current, so a caller that ignores the result
// would cut from the wrong picture.
bool edit_pict_select(int n) {
  int slot = static_cast<int>(edit_get_work()->tex_base) + n;
  tex_slot t{};
  if (tex_use(&t, slot) < 0) return false;
  tex_select_on(slot, GS_TARGET_CH0);
  return true;
}

void edit_fade_draw(u8 counter) {
  // The counter serves directly as alpha, where 128 is full coverage on the GS scale; zero skips
  // the rectangle.
  if (counter > 0) black(Z_FADE, counter);
}

void edit_dim_draw() {
  // Runs before the two alphas are read, so the gradient uses the values of this frame.
  edit_dim_update();
  const EditMenuWork& m = *edit_menu_work();
  u8 top = m.dim_alpha, bottom = static_cast<u8>(m.dim_lower);
  // Both ends must be zero to skip: with one end at zero there is still a gradient to draw.
  if (top == 0 && bottom == 0) return;
  // The screen is split along the diagonal from top right to bottom left. The two triangles must
  // give the shared corners the same alpha, or the diagonal would show.
  gs_tri_g_rec a = {gs_xy_screen(-320), gs_xy_screen(-224), gs_xy_screen(320), gs_xy_screen(-224), gs_xy_screen(-320), gs_xy_screen(224), Z_DIM, Z_DIM, Z_DIM,
                    0, 0, 0, top, 0, 0, 0, top, 0, 0, 0, bottom, GS_FLG_SEMI};
  gs_tri_g_rec b = {gs_xy_screen(320), gs_xy_screen(-224), gs_xy_screen(320), gs_xy_screen(224), gs_xy_screen(-320), gs_xy_screen(224), Z_DIM, Z_DIM, Z_DIM,
                    0, 0, 0, top, 0, 0, 0, bottom, 0, 0, 0, bottom, GS_FLG_SEMI};
  gs_tri_g(&a);
  gs_tri_g(&b);
}

void edit_title_bar_draw(u32 z, u8 grey, int picture) {
  // Called ahead of the residency test, so it runs even in frames where the picture cannot be
  // drawn.
  edit_title_bar_move();
  if (!pict_on(picture)) return;
  tex_slot t{};
  // pict_on returns only a yes or no, so the slot is looked up again for the picture's width and
  // height.
  tex_use(&t, static_cast<int>(edit_get_work()->tex_base) + picture);
  const EditTitleBar& b = edit_menu_work()->title;
  // The bar is drawn at its own size with its left edge at pos - 605: a pos of 285 puts it at
  // -320, the left screen edge.
  edit_cut(static_cast<f32>(b.pos - 605), -209, t.w, t.h, 0, 0, t.w, t.h, z, grey, 128);
}

// Draws the box around its centre (x, y). The width spans only the middle part; the caps lie
// outside it, and the arrows outside the caps.
void edit_select_box_draw(int new_data) {
  EditSelectBox& b = edit_menu_work()->box;
  const Piece* p = k_box[new_data ? 1 : 0];
  f32 half = static_cast<f32>(b.width) / 2, h = static_cast<f32>(b.height);
  f32 left = b.x - half, right = b.x + half, top = b.y - h / 2;
  u8 a = b.alpha;
  if (pict_on(p[0].pict)) {
    // The cap width follows the height to keep the cap's shape: a 16 x 32 cap drawn at height 16
    // becomes 8 wide.
    f32 cw = p[0].w * h / p[0].h;
    edit_cut(left - cw, top, cw, h, p[0].u, p[0].v, p[0].w, p[0].h, Z_BOX, 128, a);
    // The middle is a single texel column stretched over the whole width, so the box can take any
    // width.
    edit_cut(left, top, right - left, h, p[1].u, p[1].v, p[1].w, p[1].h, Z_BOX, 128, a);
    edit_cut(right, top, cw, h, p[2].u, p[2].v, p[2].w, p[2].h, Z_BOX, 128, a);
  }
  // The arrows come from PICT_BOX in both styles, while the new-data body has just selected
  // PICT_BOX_NEW, so the picture is selected again.
  if (!pict_on(PICT_BOX)) return;
  // The arrows bob outward and back over 33 frames.
  u32 f = frame_count_get() % 33;
  // Runs from -4 at f = 0 to 4 at f = 16, holds 4 at f = 17 and falls to -3.5 at f = 32, so the
  // wrap to 0 shows no jump.
  f32 bob = static_cast<f32>(f < 17 ? f : 33 - f) * 8.0f / 16.0f - 4.0f;
  // Mirroring swaps only the pictures of the two arrows; their places stay. Both cuts are 32 x 24,
  // so one ay serves either.
  bool mirror = (b.flags & EDIT_BOX_MIRROR) != 0;
  const Piece& la = p[mirror ? 4 : 3];
  const Piece& ra = p[mirror ? 3 : 4];
  f32 ay = b.y - la.h / 2.0f;
  edit_cut(left - 24 - la.w - bob, ay, la.w, la.h, la.u, la.v, la.w, la.h, Z_BOX_ARROW, 128, a);
  edit_cut(right + 24 + bob, ay, ra.w, ra.h, ra.u, ra.v, ra.w, ra.h, Z_BOX_ARROW, 128, a);
  // A flash is an extra arrow at a fixed distance, brightened with grey 255 and drawn at alpha 128
  // whatever the box's own alpha is.
  if (b.flags & EDIT_BOX_FLASH_LEFT)
    edit_cut(left - 34 - la.w, ay, la.w, la.h, la.u, la.v, la.w, la.h, Z_BOX_ARROW, 255, 128);
  if (b.flags & EDIT_BOX_FLASH_RIGHT) edit_cut(right + 34, ay, ra.w, ra.h, ra.u, ra.v, ra.w, ra.h, Z_BOX_ARROW, 255, 128);
  // Flash requests last for one drawn box; whoever wants a longer flash must set the flag again
  // each frame.
  b.flags &= ~(EDIT_BOX_FLASH_LEFT | EDIT_BOX_FLASH_RIGHT);
}

// Nine cuts: fixed 10 x 10 corners, edges stretched along one axis and a middle stretched along
// both. For a 100 x 50 rectangle the top edge is 80 long and the sides are 30.
bool edit_frame_plain(const EditRect& r, u32 z) {
  // Two corners need 20 units each way. False means the rectangle is too small; a picture that is
  // not resident still returns true.
  if (r.w < 20 || r.h < 20) return false;
  if (!pict_on(PICT_FRAME)) return true;
  f32 x = r.x, y = r.y, w = r.w, h = r.h;
  edit_cut(x, y, 10, 10, 320, 333, 10, 10, z, 128, 128);
  edit_cut(x + w - 10, y, 10, 10, 390, 333, 10, 10, z, 128, 128);
  edit_cut(x, y + h - 10, 10, 10, 320, 403, 10, 10, z, 128, 128);
  edit_cut(x + w - 10, y + h - 10, 10, 10, 390, 403, 10, 10, z, 128, 128);
  edit_cut(x + 10, y, w - 20, 10, 330, 333, 60, 10, z, 128, 128);
  edit_cut(x + 10, y + h - 10, w - 20, 10, 330, 403, 60, 10, z, 128, 128);
  edit_cut(x, y + 10, 10, h - 20, 320, 343, 10, 60, z, 128, 128);
  edit_cut(x + w - 10, y + 10, 10, h - 20, 390, 343, 10, 60, z, 128, 128);
  edit_cut(x + 10, y + 10, w - 20, h - 20, 328, 341, 65, 65, z, 128, 128);
  return true;
}

// Like edit_frame_plain but with a 29-unit top strip and a 7-unit bottom one, which keep their
// heights while the rows between them stretch. The minimum of 36 is their sum, and 15 is the left
// 8 plus the right 7.
bool edit_frame_title(const EditRect& r, u32 z) {
  if (r.h < 36 || r.w < 15) return false;
  if (!pict_on(PICT_FRAME)) return true;
  f32 x = r.x, y = r.y, w = r.w, h = r.h;
  edit_cut(x, y, 8, 29, 240, 216, 8, 29, z, 128, 128);
  edit_cut(x + 8, y, w - 15, 29, 248, 216, 64, 29, z, 128, 128);
  edit_cut(x + w - 7, y, 8, 29, 313, 216, 8, 29, z, 128, 128);
  edit_cut(x, y + 29, 8, h - 36, 240, 245, 8, 161, z, 128, 128);
  edit_cut(x + w - 7, y + 29, 7, h - 36, 313, 245, 7, 161, z, 128, 128);
  edit_cut(x + 8, y + 29, w - 15, h - 36, 248, 245, 64, 161, z, 128, 128);
  edit_cut(x, y + h - 7, 11, 7, 240, 406, 11, 7, z, 128, 128);
  // The bottom corners are 11 wide, so at a width of 22 or less this span is not positive and
  // edit_cut drops it.
  edit_cut(x + 11, y + h - 7, w - 22, 7, 251, 406, 58, 7, z, 128, 128);
  edit_cut(x + w - 11, y + h - 7, 11, 7, 309, 406, 11, 7, z, 128, 128);
  return true;
}

void edit_panel_draw(const EditRect& r, u32 z, u8 grey) {
  if (!pict_on(PICT_PANEL)) return;
  f32 x = r.x, y = r.y, w = r.w, h = r.h;
  // Up to the picture's own 118 rows the panel is one cut scaled to h; only taller panels are
  // sliced.
  if (h < 119) {
    edit_cut(x, y, w, h, 0, 0, 640, 118, z, grey, 128);
    return;
  }
  edit_cut(x, y, w, 16, 0, 0, 640, 16, z, grey, 128);
  // The top 16 and bottom 24 units keep their height and the 78 rows between take the rest: at h =
  // 200 they stretch to 160.
  edit_cut(x, y + 16, w, h - 40, 0, 16, 640, 78, z, grey, 128);
  edit_cut(x, y + h - 24, w, 24, 0, 94, 640, 24, z, grey, 128);
}

// --- the top menu, the new-data set-up and the help screen

namespace {

// PICT_STRIPS is the same picture as PICT_BOX_NEW, so the option strips and the new-data box body
// share picture 10.
enum : int {
  PICT_BACK0 = 0,
  PICT_BACK1 = 1,
  PICT_SIDE = 2,
  PICT_HELP_PAGE = 5,
  PICT_STRIPS = 10,
  PICT_LOWER = 23,
  PICT_HELP_TITLES = 28,
  PICT_HELP_LABELS0 = 29,
  PICT_HELP_HEAD = 32,
  PICT_HELP_BAR = 19,
  PICT_BANNER = 52,
};

// The cut of a whole picture at (x, y).
void whole(int n, f32 x, f32 y, f32 w, f32 h, u32 z, u8 grey) {
  // Selects its own picture, so a caller that goes on cutting from another one must select that
  // again.
  if (pict_on(n)) edit_cut(x, y, w, h, 0, 0, w, h, z, grey, 128);
}

// Moves by 6 a call and stays within 0 to 32; opening fully takes six calls: 6, 12, 18, 24, 30,
// 32.
void grow(s32& h, bool up) { h = up ? (h + 6 > 32 ? 32 : h + 6) : (h - 6 < 0 ? 0 : h - 6); }

// Moves by 80 a call and stops exactly on the target, so a slide from 640 to 0 takes eight calls.
void slide_to(f32& s, f32 target) {
  s = s < target ? (s + 80 > target ? target : s + 80) : (s - 80 < target ? target : s - 80);
}

// A 104 x 32 cut of the strips centred at (cx, cy), drawn at height h.
void option(f32 cx, f32 cy, f32 u, f32 v, s32 h, u8 grey) {
  if (h <= 0) return;
  // All 32 source rows are squeezed into h about a fixed centre, so a strip opens and closes from
  // its middle line. PICT_STRIPS must already be selected.
  edit_cut(cx - 52, cy - h / 2.0f, 104, static_cast<f32>(h), u, v, 104, 32, 4101, grey, 128);
}

using HelpLabel = EditHelpLabel;
constexpr int k_help_start[EDIT_HELP_CATEGORIES] = {0, 20, 27, 38, 82, 17, 57, 68, 78};
// Each title is a 24-row cut, and the titles are not stored in category order: category 1 is at
// 96, the fifth row.
constexpr f32 k_help_title_v[EDIT_HELP_CATEGORIES] = {0, 96, 120, 48, 192, 72, 24, 144, 168};

} // namespace

// Gives the picture, u, v and width of item i's label in category c; each label is 20 rows high.
// The index must be below the category's count, since the small tables are read without a bound
// check.
EditHelpLabel edit_help_label(int c, int i) {
  // The table's rows as the categories lay them out.
  switch (c) {
    case 0:
      if (i < 6) return {29, 0, 20.0f * i, 256};
      if (i < 8) return {31, 0, 20.0f * (i - 6), 368};
      {
        // Items 14 and 15 are stored in the opposite order, hence 300 before 280.
        static constexpr f32 v[9] = {160, 180, 200, 220, 240, 260, 300, 280, 320};
        return {29, 0, v[i - 8], 256};
      }
    case 1: return {29, 256, 80 + 20.0f * i, 256};
    case 2: {
      if (i < 8) return {29, 0, 340 + 20.0f * i, 256};
      static constexpr f32 v[3] = {0, 40, 60};
      return {29, 256, v[i - 8], 256};
    }
    case 3: return {30, 0, 20.0f * i, 256};
    case 4: {
      static constexpr HelpLabel k[5] = {{30, 0, 380, 256}, {31, 0, 40, 368}, {30, 0, 420, 256},
                                         {30, 0, 440, 256}, {30, 0, 480, 256}};
      return k[i];
    }
    case 5: return {30, 256, 340 + 20.0f * i, 256};
    case 6:
      if (i < 8) return {29, 256, 220 + 20.0f * i, 256};
      return {29, 256, 400 + 20.0f * (i - 8), 256};
    case 7: return i < 9 ? HelpLabel{30, 256, 40 + 20.0f * i, 256} : HelpLabel{30, 256, 220, 152};
    default: {
      static constexpr f32 v[4] = {240, 280, 300, 320};
      return {30, 256, v[i & 3], 256};
    }
  }
}

namespace {

void help_category_labels(int c, f32 dx, bool current) {
  EditMenuWork& m = *edit_menu_work();
  const EditRowWindow* win = edit_popup_window(5);
  // Item i sits on window row i + 1, so the second test keeps the row_x index inside the array.
  for (int i = 0; i < edit_help_counts[c] && i + 1 < EDIT_WINDOW_ROWS; i++) {
    HelpLabel l = edit_help_label(c, i);
    // Selected for every label, because one category can mix pictures: items 6 and 7 of category 0
    // come from picture 31, its others from 29.
    if (!pict_on(l.pict)) continue;
    f32 x = static_cast<f32>(win->row_x[i + 1]) - 640 - 138 + dx;
    f32 y = -122 + 23.0f * i - m.help_scroll;
    // The list shows in the page's upper 256 lines only: the sorted layers
    // the labels go through do not keep the clip, so rows below are left out.
    if (y >= 32 || y + 20 <= -224) continue;
    u8 grey = current && i == m.help_item[c] ? 128 : 48;
    edit_cut(x, y, static_cast<f32>(l.w), 20, l.u, l.v, static_cast<f32>(l.w), 20, 4100, grey, 128);
  }
}

} // namespace

void edit_background_draw(int kind) {
  // Kinds 1 and 3 share a picture, 3 at half brightness; every other kind gets PICT_BACK0.
  int n = kind == 1 || kind == 3 ? PICT_BACK1 : PICT_BACK0;
  whole(n, -320, -224, 640, 448, 4096, kind == 3 ? 64 : 128);
}

void edit_menu_items_draw() {
  EditWork& w = *edit_get_work();
  EditMenuWork& m = *edit_menu_work();
  s32 &type_h = m.type_h, &base_h = m.base_h, &choice_h = m.choice_h;
  f32 &slide1 = m.slide1, &slide2 = m.slide2;
  // Leaving here also skips the height and slide steps below, so the animations wait until the
  // strips are resident.
  if (!pict_on(PICT_STRIPS)) return;
  if (w.edit_state != EDIT_ST_NEW) {
    for (int i = 0; i < 6; i++) {
      const EditRowWindow* win = edit_popup_window(0);
      edit_cut(static_cast<f32>(win->row_x[i] - 768), static_cast<f32>(win->row_y[i]), 256, 32, 0, 32.0f * i, 256, 32,
          4101, 128, 128);
    }
    return;
  }
  const EditRowWindow* win = edit_popup_window(1);
  f32 r1x = static_cast<f32>(win->row_x[1]), r1y = static_cast<f32>(win->row_y[1]);
  f32 r2x = static_cast<f32>(win->row_x[2]), r2y = static_cast<f32>(win->row_y[2]);
  grow(type_h, true);
  for (int t = 0; t < 3; t++)
    option(r1x - 776 + 136 * t, r1y + 16, 0, 192 + 32.0f * t, type_h,
           w.new_step >= 2 && t == w.player_type ? 128 : 64);
  // The base list opens only at step 4 and the two-way choice closes then. Both use window row 2,
  // so one shrinks while the other grows in its place.
  grow(base_h, w.new_step == 4);
  // Five entries are set closer together. The row stays centred either way: five at 108 run from
  // -216 to 216 about the middle.
  f32 spacing = m.base_count == 5 ? 108 : 134;
  for (int i = 0; i < m.base_count; i++)
    option(r2x - 640 - (m.base_count - 1) * spacing / 2 + i * spacing, r2y + 16, 136, 192 + 32.0f * m.base_list[i],
           base_h, i == m.base_index ? 128 : 64);
  grow(choice_h, w.new_step != 4);
  bool choosing = w.new_step == 3 || w.new_step == 4;
  option(r2x - 708, r2y + 16, 0, 320, choice_h, choosing && w.base_choice == 0 ? 128 : 64);
  option(r2x - 572, r2y + 16, 0, 288, choice_h, choosing && w.base_choice == 1 ? 128 : 64);
  slide_to(slide1, w.new_step >= 2 ? 0 : 640);
  slide_to(slide2, w.new_step >= 4 ? 0 : 640);
  // Selecting PICT_BOX replaces the strips, so the two headings have to come after the last
  // option.
  if (pict_on(PICT_BOX)) {
    edit_cut(r1x - 476 - slide1, r1y - 13, 192, 16, 0, 128, 192, 16, 4098, 128, 128);
    edit_cut(r2x - 516 - slide2, r2y - 13, 192, 16, 0, 144, 192, 16, 4098, 128, 128);
  }
}

void edit_newdata_song_draw() {
  EditWork& w = *edit_get_work();
  EditMenuWork& m = *edit_menu_work();
  const EditRowWindow* win = edit_popup_window(1);
  f32 x0 = static_cast<f32>(win->row_x[0] - 804), y0 = static_cast<f32>(win->row_y[0]);
  // The arrows pulse only while the song is being chosen, at step 0; later steps hold them dim at
  // 64.
  u8 g = static_cast<u8>(w.new_step > 0 ? 64 : 128 + 64 * wave_get(0, 1));
  for (int side = 0; side < 2; side++) {
    bool lit = m.arrow_flash[side] > 0;
    u8 r = lit ? 160 : 48, gg = lit ? 255 : g, b = lit ? 0 : 32;
    // The right arrow mirrors the left within the 328-wide frame: both tips are 11 units in from
    // their edge.
    f32 tip = side == 0 ? x0 + 11 : x0 + 317, back = side == 0 ? x0 + 27 : x0 + 301;
    gs_tri_g_rec t = {gs_xy_screen(tip), gs_xy_screen(y0 + 82), gs_xy_screen(back), gs_xy_screen(y0 + 58), gs_xy_screen(back), gs_xy_screen(y0 + 106), 4101, 4101, 4101,
                      r, gg, b, 128, r, gg, b, 128, r, gg, b, 128, 0};
    gs_tri_g(&t);
    // Counted down after the colour is picked, so a value of n lights the arrow for n draws.
    if (m.arrow_flash[side] > 0) m.arrow_flash[side]--;
  }
  if (pict_on(PICT_BOX)) {
    edit_cut(x0, y0, 328, 112, 0, 0, 328, 112, 4100, 128, 128);
    edit_cut(x0 + 216, y0 - 13, 192, 16, 0, 112, 192, 16, 4100, 128, 128);
  }
  whole(PICT_BANNER, static_cast<f32>(win->row_x[0] - 768), y0 + 11, 256, 80, 4101, 128);
}

void edit_menu_screen_draw() {
  EditWork& w = *edit_get_work();
  edit_background_draw(0);
  edit_windows_draw();
  edit_menu_items_draw();
  edit_select_box_target();
  if (w.edit_state == EDIT_ST_NEW) edit_newdata_song_draw();
  whole(PICT_SIDE, -320, -224, 304, 448, 4103, 128);
  edit_panel_draw(EditRect{-320, 106, 640, 118}, 4104, 128);
  // Captions 0 onward belong to the top menu items, with a second set 6 further on for when the
  // card is not ready: item 2 then shows caption 8. The new-data steps start at 12.
  int caption = w.edit_state == EDIT_ST_NEW ? w.new_step + 12 : w.top_item + (w.card_not_ready ? 6 : 0);
  edit_msg_draw(caption, 12, edit_res_messages());
  edit_title_bar_step();
  edit_title_bar_draw(Z_TITLE, 128);
  // Eased even while the box is hidden; only the drawing depends on EDIT_BOX_SHOWN.
  edit_select_box_ease(30);
  if (edit_menu_work()->box.flags & EDIT_BOX_SHOWN) edit_select_box_draw(w.edit_state == EDIT_ST_NEW);
  edit_fade_draw(w.fade);
}

void edit_help_screen_draw() {
  EditWork& w = *edit_get_work();
  EditMenuWork& m = *edit_menu_work();
  edit_background_draw(2);
  edit_windows_draw(m.help_scroll);
  whole(PICT_HELP_PAGE, -320, -224, 640, 448, 4097, 128);
  // The page arrows' boxes.
  u8 g = static_cast<u8>(128 + 64 * wave_get(0, 1));
  for (int side = 0; side < 2; side++) {
    bool lit = m.help_arrow_flash[side] > 0;
    gs_rect_rec r = {gs_xy_screen(side == 0 ? -190.0f : 160.0f), gs_xy_screen(-170), 4102, 30, 26,
                     static_cast<u8>(lit ? 160 : 48), static_cast<u8>(lit ? 255 : g), static_cast<u8>(lit ? 0 : 32),
                     128, 0};
    gs_rect(&r);
    if (m.help_arrow_flash[side] > 0) m.help_arrow_flash[side]--;
  }
  whole(PICT_HELP_HEAD, -212, -176, 424, 48, 4104, 128);
  whole(PICT_LOWER, -320, 32, 640, 192, 4103, 128);
  // The title: the previous category's sliding out, the current one's in.
  int c = w.help_category % EDIT_HELP_CATEGORIES, p = m.help_prev_category % EDIT_HELP_CATEGORIES;
  // Closes on zero by 36 a frame from either side without crossing it: 100, 64, 28, 0.
  m.help_slide = m.help_slide > 0 ? (m.help_slide - 36 < 0 ? 0 : m.help_slide - 36)
                                  : (m.help_slide + 36 > 0 ? 0 : m.help_slide + 36);
  gs_rect_rec band = {gs_xy_screen(-158), gs_xy_screen(-170), 4105, 314, 28, 0, 0, 0, 128, 0};
  gs_rect(&band);
  gs_rect16 clip = {-156, -168, 312, 24};
  gs_scissor_rect(&clip, GS_TARGET_CH0);
  // The two titles cross-fade by 16 a frame, so a full change takes eight frames.
  m.help_alpha_new = m.help_alpha_new + 16 > 128 ? 128 : m.help_alpha_new + 16;
  m.help_alpha_prev = m.help_alpha_prev - 16 < 0 ? 0 : m.help_alpha_prev - 16;
  if (pict_on(PICT_HELP_TITLES)) {
    f32 s = static_cast<f32>(m.help_slide);
    // The old title stays 286 units from the new one, on the side the new one is moving towards,
    // so the pair travels together.
    if (m.help_alpha_prev > 0)
      edit_cut(s > 0 ? s - 446 : s + 126, -168, 320, 24, 0, k_help_title_v[p], 320, 24, 4112, 128,
          static_cast<u8>(m.help_alpha_prev));
    if (m.help_alpha_new > 0)
      edit_cut(s - 160, -168, 320, 24, 0, k_help_title_v[c], 320, 24, 4112, 128, static_cast<u8>(m.help_alpha_new));
  }
  // The scissor stays in force for later draws, so it is opened again after each clipped group.
  gs_scissor_full(GS_TARGET_CH0);
  // The item labels, clipped to the page's upper part.
  gs_rect16 list = {-320, -224, 640, 256};
  gs_scissor_rect(&list, GS_TARGET_CH0);
  f32 s = static_cast<f32>(m.help_slide);
  // The labels use the same 286 spacing as the titles. The old set is drawn until its title has
  // faded out.
  if (m.help_alpha_prev > 0) help_category_labels(p, s <= 0 ? 286 + s : s - 286, false);
  help_category_labels(c, s, true);
  gs_scissor_full(GS_TARGET_CH0);
  // Must come before the cursor is drawn, which reads help_cursor_ofs.
  edit_help_cursor_step();
  if (pict_on(PICT_HELP_HEAD))
    edit_cut(-154, m.help_cursor_ofs - 122, 16, 20, 0, 48, 16, 20, 4101, 128, 128);
  edit_help_text_draw();
  edit_help_guide_draw();
  edit_title_bar_step();
  edit_title_bar_draw(Z_TITLE, 128, PICT_HELP_BAR);
  edit_fade_draw(w.fade);
}
