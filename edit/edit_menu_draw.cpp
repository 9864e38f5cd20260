// The edit menus' shared drawing pieces: the full-screen fade, the
// background dimmer, the title bar, the selection box, the two window frame
// styles and the three-slice panel. Each draws cuts of the edit resource
// pictures (tex_base + n) with the 2D primitives; a picture that is not
// resident draws nothing.
#include "edit/edit_menu.h"

#include "edit/edit_work.h"
#include "render/gs_pkt.h"  // GS_FLG_SEMI, GS_TARGET_CH0
#include "render/gs_prim.h" // gs_rect, gs_sprite, gs_sprite_scaled
#include "render/tex.h"     // tex_use, tex_select_on

#include <cmath>

namespace {

enum : int {
  PICT_BOX = 6,
  PICT_FRAME = 7,
  PICT_BOX_NEW = 10,
  PICT_TITLE = 16,
  PICT_PANEL = 22,
};
constexpr u32 Z_FADE = 65535;
constexpr u32 Z_DIM = 8448;
constexpr u32 Z_TITLE = 8192;
constexpr u32 Z_BOX = 4104;
constexpr u32 Z_BOX_ARROW = 4105;

gs_xy at(f32 v) {
  gs_xy x;
  x.fd = v;
  return x;
}

bool pict_on(int n) {
  int slot = static_cast<int>(edit_get_work()->tex_base) + n;
  tex_slot t{};
  if (tex_use(&t, slot) < 0) return false;
  tex_select_on(slot, GS_TARGET_CH0);
  return true;
}

// A cut (u, v, w x h) of the selected picture stretched over (x, y, dw x dh).
void cut(f32 x, f32 y, f32 dw, f32 dh, f32 u, f32 v, f32 w, f32 h, u32 z, u8 grey, u8 alpha) {
  if (dw <= 0 || dh <= 0) return;
  gs_sprite_scaled_rec r{};
  r.x0 = at(x), r.y0 = at(y), r.x1 = at(x + dw), r.y1 = at(y + dh);
  r.z0 = r.z1 = z;
  r.w = w, r.h = h, r.u = u, r.v = v;
  r.r0 = r.g0 = r.b0 = grey;
  r.a0 = alpha;
  r.flg = GS_TARGET_CH0 | GS_FLG_SEMI;
  gs_sprite_scaled(&r);
}

void black(u32 z, u8 alpha) {
  gs_rect_rec r = {at(-320), at(-224), z, 640, 448, 0, 0, 0, alpha, GS_FLG_SEMI};
  gs_rect(&r);
}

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

void edit_fade_draw(u8 counter) {
  if (counter > 0) black(Z_FADE, counter);
}

void edit_dim_draw() {
  edit_dim_update();
  const EditMenuWork& m = *edit_menu_work();
  u8 top = m.dim_alpha, bottom = static_cast<u8>(m.dim_lower);
  if (top == 0 && bottom == 0) return;
  gs_tri_g_rec a = {at(-320), at(-224), at(320), at(-224), at(-320), at(224), Z_DIM, Z_DIM, Z_DIM,
                    0, 0, 0, top, 0, 0, 0, top, 0, 0, 0, bottom, GS_FLG_SEMI};
  gs_tri_g_rec b = {at(320), at(-224), at(320), at(224), at(-320), at(224), Z_DIM, Z_DIM, Z_DIM,
                    0, 0, 0, top, 0, 0, 0, bottom, 0, 0, 0, bottom, GS_FLG_SEMI};
  gs_tri_g(&a);
  gs_tri_g(&b);
}

void edit_title_bar_draw(u32 z, u8 grey) {
  edit_title_bar_move();
  if (!pict_on(PICT_TITLE)) return;
  tex_slot t{};
  tex_use(&t, static_cast<int>(edit_get_work()->tex_base) + PICT_TITLE);
  const EditTitleBar& b = edit_menu_work()->title;
  cut(static_cast<f32>(b.pos - 605), -209, t.w, t.h, 0, 0, t.w, t.h, z, grey, 128);
}

void edit_select_box_draw(int new_data) {
  EditSelectBox& b = edit_menu_work()->box;
  const Piece* p = k_box[new_data ? 1 : 0];
  f32 half = static_cast<f32>(b.width) / 2, h = static_cast<f32>(b.height);
  f32 left = b.x - half, right = b.x + half, top = b.y - h / 2;
  u8 a = b.alpha;
  if (pict_on(p[0].pict)) {
    f32 cw = p[0].w * h / p[0].h;
    cut(left - cw, top, cw, h, p[0].u, p[0].v, p[0].w, p[0].h, Z_BOX, 128, a);
    cut(left, top, right - left, h, p[1].u, p[1].v, p[1].w, p[1].h, Z_BOX, 128, a);
    cut(right, top, cw, h, p[2].u, p[2].v, p[2].w, p[2].h, Z_BOX, 128, a);
  }
  if (!pict_on(PICT_BOX)) return;
  // The arrows bob outward and back over 33 frames.
  u32 f = edit_get_work()->frame_counter % 33;
  f32 bob = static_cast<f32>(f < 17 ? f : 33 - f) * 8.0f / 16.0f - 4.0f;
  bool mirror = (b.flags & EDIT_BOX_MIRROR) != 0;
  const Piece& la = p[mirror ? 4 : 3];
  const Piece& ra = p[mirror ? 3 : 4];
  f32 ay = b.y - la.h / 2.0f;
  cut(left - 24 - la.w - bob, ay, la.w, la.h, la.u, la.v, la.w, la.h, Z_BOX_ARROW, 128, a);
  cut(right + 24 + bob, ay, ra.w, ra.h, ra.u, ra.v, ra.w, ra.h, Z_BOX_ARROW, 128, a);
  if (b.flags & EDIT_BOX_FLASH_LEFT)
    cut(left - 34 - la.w, ay, la.w, la.h, la.u, la.v, la.w, la.h, Z_BOX_ARROW, 255, 128);
  if (b.flags & EDIT_BOX_FLASH_RIGHT) cut(right + 34, ay, ra.w, ra.h, ra.u, ra.v, ra.w, ra.h, Z_BOX_ARROW, 255, 128);
  b.flags &= ~(EDIT_BOX_FLASH_LEFT | EDIT_BOX_FLASH_RIGHT);
}

bool edit_frame_plain(const EditRect& r, u32 z) {
  if (r.w < 20 || r.h < 20) return false;
  if (!pict_on(PICT_FRAME)) return true;
  f32 x = r.x, y = r.y, w = r.w, h = r.h;
  cut(x, y, 10, 10, 320, 333, 10, 10, z, 128, 128);
  cut(x + w - 10, y, 10, 10, 390, 333, 10, 10, z, 128, 128);
  cut(x, y + h - 10, 10, 10, 320, 403, 10, 10, z, 128, 128);
  cut(x + w - 10, y + h - 10, 10, 10, 390, 403, 10, 10, z, 128, 128);
  cut(x + 10, y, w - 20, 10, 330, 333, 60, 10, z, 128, 128);
  cut(x + 10, y + h - 10, w - 20, 10, 330, 403, 60, 10, z, 128, 128);
  cut(x, y + 10, 10, h - 20, 320, 343, 10, 60, z, 128, 128);
  cut(x + w - 10, y + 10, 10, h - 20, 390, 343, 10, 60, z, 128, 128);
  cut(x + 10, y + 10, w - 20, h - 20, 328, 341, 65, 65, z, 128, 128);
  return true;
}

bool edit_frame_title(const EditRect& r, u32 z) {
  if (r.h < 36 || r.w < 15) return false;
  if (!pict_on(PICT_FRAME)) return true;
  f32 x = r.x, y = r.y, w = r.w, h = r.h;
  cut(x, y, 8, 29, 240, 216, 8, 29, z, 128, 128);
  cut(x + 8, y, w - 15, 29, 248, 216, 64, 29, z, 128, 128);
  cut(x + w - 7, y, 8, 29, 313, 216, 8, 29, z, 128, 128);
  cut(x, y + 29, 8, h - 36, 240, 245, 8, 161, z, 128, 128);
  cut(x + w - 7, y + 29, 7, h - 36, 313, 245, 7, 161, z, 128, 128);
  cut(x + 8, y + 29, w - 15, h - 36, 248, 245, 64, 161, z, 128, 128);
  cut(x, y + h - 7, 11, 7, 240, 406, 11, 7, z, 128, 128);
  cut(x + 11, y + h - 7, w - 22, 7, 251, 406, 58, 7, z, 128, 128);
  cut(x + w - 11, y + h - 7, 11, 7, 309, 406, 11, 7, z, 128, 128);
  return true;
}

void edit_panel_draw(const EditRect& r, u32 z, u8 grey) {
  if (!pict_on(PICT_PANEL)) return;
  f32 x = r.x, y = r.y, w = r.w, h = r.h;
  if (h < 119) {
    cut(x, y, w, h, 0, 0, 640, 118, z, grey, 128);
    return;
  }
  cut(x, y, w, 16, 0, 0, 640, 16, z, grey, 128);
  cut(x, y + 16, w, h - 40, 0, 16, 640, 78, z, grey, 128);
  cut(x, y + h - 24, w, 24, 0, 94, 640, 24, z, grey, 128);
}
