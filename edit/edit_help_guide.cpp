// The help screen's button guide: the direction buttons with "select", the
// cross (the button the help pages leave on) with "back", blinking every
// 32 frames.
#include "edit/edit_menu.h"

#include "core/sys_w.h" // g_sys_w.v_counter
#include "edit/edit_work.h"
#include "render/gs_pkt.h"  // GS_FLG_SEMI, GS_TARGET_CH0
#include "render/gs_prim.h" // gs_sprite

namespace {

constexpr u32 Z_GUIDE = 4113;
constexpr f32 GUIDE_Y = 192;
constexpr int PICT_LABELS = 21;
constexpr int LABEL_H = 24;

// Draws picture n (w x h from (u, v)) at (x, y); false when not resident.
bool element(int n, f32 x, f32 y, f32 w, f32 h, f32 u, f32 v, u8 grey) {
  if (!edit_pict_select(n)) return false;
  gs_sprite_rec r{};
  r.x0 = gs_xy_screen(x), r.y0 = gs_xy_screen(y), r.z0 = Z_GUIDE;
  r.w = w, r.h = h, r.u = u, r.v = v;
  r.r0 = r.g0 = r.b0 = grey, r.a0 = 128;
  r.flg = GS_TARGET_CH0 | GS_FLG_SEMI;
  gs_sprite(&r);
  return true;
}

} // namespace

const s32 edit_guide_label_width[EDIT_GUIDE_LABELS] = {82, 82, 43, 43, 116, 134, 152, 98, 80, 152, 136, 115};

int edit_help_guide_layout(EditGuidePiece* out) {
  // Up/down and left/right with label 0 from -188; the cross with label 3
  // at 76.
  out[0] = {39, -188, 44, 24, 0};
  out[1] = {40, -144, 44, 24, 0};
  out[2] = {PICT_LABELS, -100, static_cast<f32>(edit_guide_label_width[0]), LABEL_H, 0};
  out[3] = {37, 76, 24, 24, 0};
  out[4] = {PICT_LABELS, 100, static_cast<f32>(edit_guide_label_width[3]), LABEL_H, 3 * LABEL_H};
  return 5;
}

void edit_help_guide_draw() {
  u8 grey = (g_sys_w.v_counter & 32) ? 128 : 64;
  EditGuidePiece p[EDIT_GUIDE_PIECES_MAX];
  int n = edit_help_guide_layout(p);
  for (int i = 0; i < n; i++) element(p[i].pict, p[i].x, GUIDE_Y, p[i].w, p[i].h, 0, p[i].v, grey);
}
