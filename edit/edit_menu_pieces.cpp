// The sequence view's freeze arrows (a head and a body cut from the freeze
// picture in 128-row pieces) with the dragged freeze's preview, and the four
// sprite-descriptor drawers the edit screens share.
#include "edit/edit_menu.h"

#include "edit/edit_work.h"
#include "render/gs_pkt.h"  // GS_FLG_SEMI, GS_FLG_PALETTE, GS_TARGET_CH0
#include "render/gs_prim.h" // gs_sprite, gs_tri_g, gs_quad_ft

#include <cmath> // abs

namespace {

// Draws freeze arrows as a 32 x 32 head over a body built from unscaled cuts, and turns quad and
// sprite descriptors into GS primitives. edit_freeze_pieces only works out the body's cuts;
// edit_freeze_body_draw draws them, for placed freezes and for the one being dragged alike. Heads
// and bodies are cut from the current picture, so each group selects its own first. Head and tail
// are screen heights that grow downward, with the head the smaller of the two.
enum : int {
  PICT_ARROWS = 25,
  PICT_FREEZE = 26,
};
// The head lies one step above the body, which starts at the head's middle and would otherwise
// cover its lower half.
constexpr u32 Z_OVERLAY = 4113, Z_BODY = 4113, Z_HEAD = 4114;
constexpr f32 JUDGE_LINE = -120;
constexpr u8 SEQ_RECORDING = 9;
// Column of each edit panel bit (left, right, up, down): the lanes show
// left, down, up, right.
constexpr int k_column[4] = {0, 3, 2, 1};

void piece(f32 x, f32 y, f32 h, f32 u, f32 v, u32 z, int palette) {
  // A body whose length is a multiple of 128 has an empty first piece, which is dropped here.
  if (h <= 0) return;
  gs_sprite_rec r{};
  r.x0 = gs_xy_screen(x), r.y0 = gs_xy_screen(y), r.z0 = z;
  r.w = 32, r.h = h, r.u = u, r.v = v;
  r.r0 = r.g0 = r.b0 = 128, r.a0 = 128;
  r.flg = GS_TARGET_CH0 | GS_FLG_SEMI | ((palette & 15) << 4);
  gs_sprite(&r);
}

} // namespace

// Double view moves the left side 32 units right and the right side 32 left, so the two sets of
// lanes meet. Lanes are 34 apart: in single view, side 0 and panel 1 (column 3) give -170 + 1 +
// 102 = -67.
f32 edit_freeze_column_x(int side, int panel) {
  int d = edit_get_work()->double_view ? 1 : 0;
  int base = side == 0 ? 32 * d - 170 : 32 - 32 * d;
  return static_cast<f32>(base + 1 + 34 * k_column[panel & 3]);
}

// Fills out, which needs room for EDIT_FREEZE_PIECES_MAX entries, and returns the count. The body
// runs from head + 16 to tail + 32. With a length of 300 the pieces start at head + 16 (44 high),
// head + 60 (128) and head + 172 (160), the last ending at head + 332.
int edit_freeze_pieces(f32 head, f32 tail, EditFreezePiece* out) {
  int n = 0;
  int len = static_cast<int>(tail - head);
  if (len < 161) {
    // One cut is enough here, and it always ends at row 224, so the tail's end stays whole and the
    // upper rows are cut away: length 100 takes 116 rows from row 108.
    out[n++] = {head + 16, static_cast<f32>(len + 16), static_cast<f32>(208 - len)};
    return n;
  }
  out[n++] = {head + 16, static_cast<f32>((len - 128) % 128), static_cast<f32>(192 - len % 128)};
  int middles = (len - 128) / 128;
  // Middles are laid from the tail upward, and the bound keeps one slot free for the tail piece.
  for (int k = 0; k < middles && n < EDIT_FREEZE_PIECES_MAX - 1; k++) {
    f32 y = tail - static_cast<f32>((k + 2) * 128) + 16;
    if (y < 256) out[n++] = {y, 128, 72};
  }
  // Pieces starting at 256 or lower lie below the visible area, which ends at 224, and are left
  // out.
  if (tail - 128 < 256) out[n++] = {tail - 128, 160, 64};
  return n;
}

void edit_freeze_body_draw(f32 x, int col, f32 head, f32 tail, int palette) {
  if (!edit_pict_select(PICT_FREEZE)) return;
  EditFreezePiece pieces[EDIT_FREEZE_PIECES_MAX];
  int n = edit_freeze_pieces(head, tail, pieces);
  for (int i = 0; i < n; i++)
    piece(x, pieces[i].y, pieces[i].h, static_cast<f32>(32 * col), pieces[i].v, Z_BODY, palette);
}

void edit_freeze_arrow_draw(int side, int panel, f32 head, f32 tail, int palette) {
  const EditWork& w = *edit_get_work();
  int col = k_column[panel & 3];
  f32 x = edit_freeze_column_x(side, panel);
  f32 u = static_cast<f32>(32 * col);
  // A held freeze of a judged run keeps its head on the judge line.
  bool judged = w.rec_type == 3 || w.rec_type == 4;
  // Each side has four hit bits: side 1, panel 2 is bit 6. The head snaps only within 11 units per
  // step of width, 22 at width 2; from then on the body shrinks as the tail nears the line.
  if (judged && (w.hit_bits >> ((panel & 3) + 4 * (side & 1)) & 1) && std::abs(head - JUDGE_LINE) <= 11.0f * w.width)
    head = JUDGE_LINE;
  if (w.seq_state == SEQ_RECORDING && (w.arrow_type == 1 || w.arrow_type == 2) && edit_pict_select(PICT_ARROWS))
    piece(x, head, 32, u, 128, Z_OVERLAY, palette);
  edit_freeze_body_draw(x, col, head, tail, palette);
  // Selected again because PICT_ARROWS may still be current when the freeze picture is not
  // resident.
  if (edit_pict_select(PICT_FREEZE)) piece(x, head, 32, u, 0, Z_HEAD, palette);
}

void edit_freeze_preview_draw(int cursor, int panel) {
  const EditWork& w = *edit_get_work();
  // The row height follows the animated zoom: 8 units at width_anim 0, 16 at 16 and 32 at 48.
  f32 row = 8.0f + w.width_anim / 2.0f;
  f32 cur_y = JUDGE_LINE + w.scroll_ofs;
  // With the cursor 8 rows past the drag's start and 16 units a row, the start lies 128 units
  // above the cursor.
  f32 start_y = cur_y - static_cast<f32>(cursor - w.drag_start) * row;
  // The drag may run either way, so the ends are sorted to put the head on top.
  f32 head = start_y < cur_y ? start_y : cur_y, tail = start_y < cur_y ? cur_y : start_y;
  int side = w.work_side == 1 ? 1 : 0;
  int col = k_column[panel & 3];
  f32 x = edit_freeze_column_x(side, panel);
  edit_freeze_body_draw(x, col, head, tail, 0);
  // The head is skipped when it is more than 250 units from the judge line.
  if (std::abs(head - JUDGE_LINE) <= 250 && edit_pict_select(PICT_FREEZE))
    piece(x, head, 32, static_cast<f32>(32 * col), 0, Z_HEAD, 0);
}

// An upright rectangle with a colour at each corner. Both triangles repeat the colours of the top
// right and bottom left corners, which keeps the blend continuous across the diagonal.
void edit_desc_quad2(const EditDescQuad2* d) {
  f32 x0 = d->x, y0 = d->y, x1 = d->x + d->w, y1 = d->y + d->h;
  const u8(*c)[4] = d->colour; // top left, top right, bottom left, bottom right
  gs_tri_g_rec a = {gs_xy_screen(x0), gs_xy_screen(y0), gs_xy_screen(x1), gs_xy_screen(y0), gs_xy_screen(x0),
                    gs_xy_screen(y1), d->z, d->z, d->z, c[0][0], c[0][1], c[0][2], c[0][3], c[1][0], c[1][1], c[1][2],
                    c[1][3], c[2][0], c[2][1], c[2][2], c[2][3], d->flags | GS_FLG_SEMI};
  gs_tri_g_rec b = {gs_xy_screen(x1), gs_xy_screen(y0), gs_xy_screen(x1), gs_xy_screen(y1), gs_xy_screen(x0),
                    gs_xy_screen(y1), d->z, d->z, d->z, c[1][0], c[1][1], c[1][2], c[1][3], c[3][0], c[3][1], c[3][2],
                    c[3][3], c[2][0], c[2][1], c[2][2], c[2][3], d->flags | GS_FLG_SEMI};
  gs_tri_g(&a);
  gs_tri_g(&b);
}

// As edit_desc_quad2, but with free corners. They go row by row, not around the outline; another
// order would fold the shape.
void edit_desc_quad4(const EditDescQuad4* d) {
  const f32(*p)[2] = d->corner; // top left, top right, bottom left, bottom right
  const u8(*c)[4] = d->colour;
  gs_tri_g_rec a = {gs_xy_screen(p[0][0]), gs_xy_screen(p[0][1]), gs_xy_screen(p[1][0]), gs_xy_screen(p[1][1]),
                    gs_xy_screen(p[2][0]), gs_xy_screen(p[2][1]), d->z, d->z, d->z, c[0][0], c[0][1], c[0][2],
                    c[0][3], c[1][0], c[1][1], c[1][2], c[1][3], c[2][0], c[2][1], c[2][2], c[2][3],
                    d->flags | GS_FLG_SEMI};
  gs_tri_g_rec b = {gs_xy_screen(p[1][0]), gs_xy_screen(p[1][1]), gs_xy_screen(p[3][0]), gs_xy_screen(p[3][1]),
                    gs_xy_screen(p[2][0]), gs_xy_screen(p[2][1]), d->z, d->z, d->z, c[1][0], c[1][1], c[1][2],
                    c[1][3], c[3][0], c[3][1], c[3][2], c[3][3], c[2][0], c[2][1], c[2][2], c[2][3],
                    d->flags | GS_FLG_SEMI};
  gs_tri_g(&a);
  gs_tri_g(&b);
}

void edit_desc_quad_tex(const EditDescQuadTex* d) {
  if (!edit_pict_select(d->picture)) return;
  gs_quad_ft_rec q{};
  // These pointer tables let one loop fill the record's separately named corner fields.
  gs_xy* xy[4][2] = {{&q.x0, &q.y0}, {&q.x1, &q.y1}, {&q.x2, &q.y2}, {&q.x3, &q.y3}};
  f32* st[4][3] = {{&q.s0, &q.t0, &q.q0}, {&q.s1, &q.t1, &q.q1}, {&q.s2, &q.t2, &q.q2}, {&q.s3, &q.t3, &q.q3}};
  for (int i = 0; i < 4; i++) {
    *xy[i][0] = gs_xy_screen(d->corner[i][0]);
    *xy[i][1] = gs_xy_screen(d->corner[i][1]);
    *st[i][0] = d->uv[i][0], *st[i][1] = d->uv[i][1], *st[i][2] = 1.0f;
  }
  // One depth and one colour serve all four corners; only position and texture coordinates vary.
  q.z0 = q.z1 = q.z2 = q.z3 = d->z;
  q.r0 = d->colour[0], q.g0 = d->colour[1], q.b0 = d->colour[2], q.a0 = d->colour[3];
  q.flg = GS_TARGET_CH0 | GS_FLG_SEMI | d->flags;
  gs_quad_ft(&q);
}

// Draws the cut at its own size, since w and h are both the screen size and the texel size.
void edit_desc_sprite(const EditDescSprite* d) {
  if (!edit_pict_select(d->picture)) return;
  gs_sprite_rec r{};
  r.x0 = gs_xy_screen(d->x), r.y0 = gs_xy_screen(d->y), r.z0 = d->z;
  r.w = d->w, r.h = d->h, r.u = d->u, r.v = d->v;
  r.r0 = d->colour[0], r.g0 = d->colour[1], r.b0 = d->colour[2], r.a0 = d->colour[3];
  r.flg = GS_TARGET_CH0 | GS_FLG_SEMI | d->flags;
  gs_sprite(&r);
}
