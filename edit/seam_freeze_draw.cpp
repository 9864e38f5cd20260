// Stand-ins for the freeze arrow drawers of the edit widgets, which the
// sequence-edit screen calls: a head and one stretched body per arrow,
// from the freeze picture (tex_base + 26). The widgets' own drawers, with
// the body pieces and the judged-hold pinning, take their place.
#include "edit/edit_work.h"
#include "render/gs_pkt.h"  // GS_FLG_SEMI, GS_TARGET_CH0
#include "render/gs_prim.h" // gs_sprite_scaled
#include "render/tex.h"     // tex_use, tex_select_on

#include <cstdlib> // abs

namespace {

constexpr int PICT_FREEZE = 26;
constexpr int k_column[4] = {0, 3, 2, 1};

void piece(f32 x, f32 y, f32 h, f32 u, f32 v, f32 th, u32 z, int palette) {
  if (h <= 0) return;
  gs_sprite_scaled_rec r{};
  r.x0 = gs_xy_screen(x), r.y0 = gs_xy_screen(y), r.x1 = gs_xy_screen(x + 32), r.y1 = gs_xy_screen(y + h);
  r.z0 = r.z1 = z;
  r.w = 32, r.h = th, r.u = u, r.v = v;
  r.r0 = r.g0 = r.b0 = 128;
  r.a0 = 128;
  r.flg = GS_TARGET_CH0 | GS_FLG_SEMI | ((palette & 15) << 4);
  gs_sprite_scaled(&r);
}

} // namespace

void edit_freeze_arrow_draw(int side, int panel, int head_y, int tail_y, int palette) {
  const EditWork& w = *edit_get_work();
  int slot = static_cast<int>(w.tex_base) + PICT_FREEZE;
  tex_slot t{};
  if (tex_use(&t, slot) < 0) return;
  tex_select_on(slot, GS_TARGET_CH0);
  int d = w.double_view ? 1 : 0;
  int col = k_column[panel & 3];
  f32 x = static_cast<f32>((side == 0 ? 32 * d - 170 : 32 - 32 * d) + 1 + 34 * col);
  // The body from the head's middle to the tail row's end.
  piece(x, static_cast<f32>(head_y + 16), static_cast<f32>(tail_y - head_y + 16), 32.0f * col, 72, 128, 4113, palette);
  gs_sprite_scaled_rec r{};
  r.x0 = gs_xy_screen(x), r.y0 = gs_xy_screen(static_cast<f32>(head_y));
  r.x1 = gs_xy_screen(x + 32), r.y1 = gs_xy_screen(static_cast<f32>(head_y + 32));
  r.z0 = r.z1 = 4114;
  r.w = 32, r.h = 32, r.u = 32.0f * col, r.v = 0;
  r.r0 = r.g0 = r.b0 = 128;
  r.a0 = 128;
  r.flg = GS_TARGET_CH0 | GS_FLG_SEMI | ((palette & 15) << 4);
  gs_sprite_scaled(&r);
}

void edit_freeze_preview_draw(int cursor, int panel) {
  const EditWork& w = *edit_get_work();
  int per_row = 8 + w.width_anim / 2;
  int start_y = -120 - (cursor - w.drag_start) * per_row + w.scroll_ofs;
  int head = start_y < -120 ? start_y : -120, tail = start_y < -120 ? -120 : start_y;
  if (std::abs(head + 120) > 250) return;
  edit_freeze_arrow_draw(w.work_side, panel, head, tail, 0);
}
