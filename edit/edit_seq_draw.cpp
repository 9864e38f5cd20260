// The sequence-edit screen's drawing: the lanes with their arrows, freeze
// bodies, triplet bands, beat lines, measure numbers and area marks, in the
// editing view around the cursor or the recording view around the song
// position; the step zone, the player selector, the position bar, the
// icon bar with its growing captions, the borders, labels and step counts;
// the recording overlays (pulsing step zone, judgement words, flashes);
// the pop-ups and the song title. Each piece is a cut of an edit resource
// picture (tex_base + n); a picture that is not resident draws nothing.
#include "edit/edit_seq.h"

#include "core/vsync.h"      // wave_get
#include "data/minfo.h"      // music_info
#include "edit/edit.h"       // the chart's nibbles, edit_song_title
#include "edit/edit_centre.h" // the centre windows' geometry and labels
#include "edit/edit_menu.h"  // the frames, the background, the fade cover
#include "edit/edit_mode.h"  // EDIT_ST_EXIT
#include "edit/edit_msg.h"   // edit_msg_draw, edit_yesno_draw
#include "edit/edit_res.h"   // edit_res_messages
#include "edit/edit_res_cells.h" // the cells of picture 7 the layout leaves open
#include "render/font.h"     // font_puts, font_printf
#include "render/gs_pkt.h"   // GS_FLG_SEMI, GS_TARGET_CH0
#include "render/gs_prim.h"  // gs_rect, gs_sprite_scaled
#include "render/gs_state.h" // font_set_z
#include "src/CS/cs_font/cs_font.h" // CSXX20Puts

#include <algorithm> // min, max
#include <cmath>     // fabs
#include <cstdio>    // snprintf
#include <cstdlib>   // abs
#include <cstring>   // strchr, strlen

// Paints the sequence editor from the shared edit work record and moves its small animations on
// while painting, so the entry points that step a counter expect one call per frame.
// edit_seq_screen_draw paints the base screen; the recording overlay, the flashes, the menus and
// the pop-ups are separate entry points. Two functions turn a row into a height: edit_seq_row_y
// measures from the cursor, edit_rec_row_y from the song position, and rec_view chooses between
// them for lines, arrows and freeze bodies. Pieces select their picture before they cut from it,
// and the Z constants set their depth.
s32 edit_icon_widths[EDIT_SEQ_ICON_COUNT] = {54, 54, 54, 54, 54, 54, 54, 54, 54};
const s32 edit_icon_caption_widths[EDIT_SEQ_ICON_COUNT] = {196, 269, 217, 197, 170, 276, 283, 150, 122};

namespace {

EditWork& W() { return *edit_get_work(); }

enum : int {
  PICT_SHEET = 7,
  PICT_ICONS = 24,
  PICT_ARROWS = 25,
  PICT_FONT20 = 34,
};
// Larger values lie in front. Pieces use small offsets around these bases, from Z_LANES - 4 for
// the borders to Z_LANES + 2 for the step zone, so the gaps between the bases must stay wide
// enough to keep the groups apart.
constexpr u32 Z_LANES = 4112;
constexpr u32 Z_ARROWS = 4116;
constexpr u32 Z_OVERLAY = 4120;
constexpr u32 Z_PANELS = 4124;
constexpr u32 Z_POPUP = 4160;
constexpr int VERM_WALTZ = 428;
// Panel (editor bit order) to lane column, left to right: left, down, up, right.
constexpr int k_column[4] = {0, 3, 2, 1};
// The step from 108 to 180 leaves room for a second picture of icon 3 at 144, which icon_bar_draw
// chooses by the recording type.
constexpr int k_icon_v[EDIT_SEQ_ICON_COUNT] = {0, 36, 72, 108, 180, 216, 252, 288, 324};

// Animation values.
s32 g_band_alpha = 32, g_band_dir = 2;
// One alpha per step unit, the last for 12th mode. The first starts full; anim_step fades between
// them.
s32 g_unit_alpha[4] = {128, 0, 0, 0};

// The size check matters to callers that clamp: an area wholly below the screen ends with equal
// top and bottom in area_draw, and its empty band is dropped here.
void box(f32 x, f32 y, f32 w, f32 h, u8 r, u8 g, u8 b, u8 a, u32 z) {
  if (w <= 0 || h <= 0) return;
  gs_rect_rec rc = {gs_xy_screen(x), gs_xy_screen(y), z, w, h, r, g, b, a, GS_FLG_SEMI};
  gs_rect(&rc);
}

int d() { return W().double_view ? 1 : 0; }
// Left edge of a side's lanes. In single view the groups start at -170 and 32, with a gap between
// them; in double view they start at -138 and 0, so they meet at the centre.
int lane_base(int side) { return side == 0 ? 32 * d() - 170 : 32 - 32 * d(); }
int measure_rows() { return edit_song_verm(W().song_slot) == VERM_WALTZ ? 12 : 16; }
// Palette 0 for quarters, 1 for the eighth between them, 2 for the remaining sixteenths and 3 for
// triplet notes: rows 4, 6 and 7 give 0, 1 and 2.
int row_palette(int row, bool twelfth) { return twelfth ? 3 : row % 4 == 0 ? 0 : row % 4 == 2 ? 1 : 2; }
bool rec_view() { return W().seq_state == EDIT_SEQ_REC_START || W().seq_state == EDIT_SEQ_REC; }
// In these two recording types the judgement maps affect the picture: hit arrows vanish, dropped
// freezes are cut and judgement words appear.
bool judging() { return W().rec_type == 3 || W().rec_type == 4; }
int sides_shown() { return W().style == 0 ? 1 : 2; }

// The quantize slide of a row on its side.
int quant_shift(int row, int side) {
  const EditWork& w = W();
  // A quant_side of 2 moves both sides. A delay of 0 means no slide is running, so rows stay where
  // the chart has them.
  if (w.quant_delay == 0 || (w.quant_side != 2 && w.quant_side != side)) return 0;
  int i = row - w.win_first;
  // The move table is indexed from the first visible row, not from row 0 of the chart.
  if (i < 0 || i >= EDIT_QUANT_MOVES || edit_quant_moves[i].speed == 0) return 0;
  int per_row = 8 + w.width_anim / 2;
  // The shift grows as the delay falls: nothing at 8, seven eighths of the way at 1. A row moving
  // down by 2 at 16 pixels per row stands 2 * 16 * 4 / 8 = 16 pixels lower at delay 4.
  return (edit_quant_moves[i].dest - row) * per_row * (8 - w.quant_delay) / 8;
}

// The y of row `row` of `side` in the view on show (-1000 when it is a
// triplet marker, never drawn).
int view_y(int row, int side, s32 pos, int* palette) {
  int t = edit_triplet_pos(row, side);
  *palette = row_palette(row, t >= 2);
  // Callers depend on this value: arrows_draw drops it as above the screen, and freezes_draw tests
  // for it by number.
  if (t == 1) return -1000;
  const EditWork& w = W();
  if (rec_view()) {
    // Triplet notes are placed in thirds of a quarter, counted from the quarter's first row rather
    // than from the row that stores them. At width 1, t = 3 lies 32 / 3 = 10 pixels below the
    // quarter.
    if (t >= 2) return edit_rec_row_y(row & ~3, pos) + (t - 2) * 32 * w.width / 3;
    return edit_rec_row_y(row, pos);
  }
  if (t >= 2) {
    int kq = (row & ~3) - w.cursor;
    // The 11 and 10 split a third into its share at rest and its share from widening. With
    // width_anim 0 a quarter is 32 pixels and the third 11; with 16 it is 64 pixels and the third
    // 11 + 10 = 21.
    int y = -120 + 8 * kq + 11 * (t - 2) + ((8 * kq + 10 * (t - 2)) * w.width_anim) / 16 + w.scroll_ofs;
    // Makes up for the rounding at the wider settings: at width_anim 32 a quarter is 96 pixels,
    // and 11 + 20 + 1 gives the exact third of 32.
    if (w.width >= 3) y += t - 2;
    return y + quant_shift(row, side);
  }
  return edit_seq_row_y(row) + quant_shift(row, side);
}

// The rows walked: the visible window, or in the recording view the
// measures around the song position.
void walked_rows(s32 pos, int* first, int* last) {
  const EditWork& w = W();
  if (!rec_view()) {
    *first = w.win_first;
    *last = w.win_last;
    return;
  }
  // A block of 16 rows is 4096 units, 256 per row. The walk runs from one block behind the song to
  // four ahead, within the chart: position 10000 is in block 2, giving rows 16 to 96 before the
  // limits apply.
  int m = pos / 4096;
  *first = std::max<int>(w.first_step, (m - 1) * 16);
  *last = std::min<int>(w.measures * 16 + 4, (m + 4) * 16);
}

void beat_line(int y, int kind) {
  for (int s = 0; s < 2; s++) {
    int x0 = lane_base(s) + 1;
    int width = s == 0 && d() ? 138 : 137;
    switch (kind) {
      case 0:
        for (int k = -1; k <= 1; k++) box(x0, y + k, width, 1, 240, 32, 32, 128, Z_LANES + 1);
        break;
      case 1: box(x0, y, width, 1, 112, 112, 112, 128, Z_LANES + 1); break;
      default:
        if (!edit_pict_select(PICT_SHEET)) return;
        {
          // Indexed directly by kind. Kinds 0 and 1 are drawn as boxes above, so their entries
          // just hold the places of 2, 3 and 4.
          static const f32 k_u[5] = {0, 0, 10, 0, 0}, k_v[5] = {0, 0, 448, 464, 456};
          edit_cut(x0 + 1, y - 4, 134, 8, k_u[kind], k_v[kind], 134, 8, Z_LANES, 128, 128);
        }
        break;
    }
  }
}

// A text in the 20-dot font of picture 34.
void text20(f32 x, f32 y, const char* s, u32 z, bool centre) {
  CSXX20Puts(static_cast<s16>(x), static_cast<s16>(y), s, 128, static_cast<s32>(z), 0, 128,
      static_cast<s32>(W().tex_base) + PICT_FONT20, CS_FONT_SEMI | (centre ? CS_FONT_CENTRE : 0));
}

void measure_number(int y, int row) {
  const EditWork& w = W();
  // Extra lead-in measures are taken off the number, and anything below zero prints as 00. With 16
  // rows and no extra lead-in, row 32 prints 03; with one extra measure, row 0 prints 00.
  int n = row / measure_rows() + 1 - w.extra_lead_in;
  char text[8];
  std::snprintf(text, sizeof text, n < 100 ? "%02d" : "%03d", n < 0 ? 0 : n);
  if (d()) {
    text20(-164, static_cast<f32>(y - 9), text, Z_OVERLAY, true);
    text20(164, static_cast<f32>(y - 9), text, Z_OVERLAY, true);
  } else {
    text20(0, static_cast<f32>(y - 9), text, Z_OVERLAY, true);
  }
}

// Lines, measure numbers and triplet bands of the rows walked.
void lines_draw(s32 pos) {
  const EditWork& w = W();
  int first, last;
  walked_rows(pos, &first, &last);
  int mrows = measure_rows();
  // Pixels per row in the editing view, the same spacing edit_seq_row_y uses: 8 at rest and 16 at
  // width_anim 16.
  int per_row = 8 + (8 * w.width_anim) / 16;
  for (int r = std::max(first, 0); r <= last && r < EDIT_ROWS; r++) {
    int y = rec_view() ? edit_rec_row_y(r, pos) : edit_seq_row_y(r);
    // The limits lie well above the screen's top edge at -224, because a quarter above the edge
    // can still have third lines and a triplet band that reach into view.
    if (y < (rec_view() ? -304 : -368)) continue;
    // Heights grow with the row number, so no later row can come back into view and the walk can
    // stop.
    if (y >= 241) break;
    int kind = edit_beat_line_kind(r, w.width_anim, w.twelfth_mode != 0, mrows);
    if (kind >= 0) beat_line(y, kind);
    if (kind == 0) measure_number(y, r);
    // Third lines and triplet bands belong to a whole quarter, so the other three rows of it are
    // finished here.
    if (r % 4 != 0) continue;
    if (w.twelfth_mode && w.width_anim > 0) {
      int quarter = rec_view() ? 32 * w.width : 4 * per_row;
      beat_line(y + quarter / 3, 4);
      beat_line(y + 2 * quarter / 3, 4);
    }
    for (int s = 0; s < 2; s++)
      if (edit_triplet_pos(r, s) == 1)
        box(lane_base(s) + 1, y + 1, d() ? 138 : 136, 2 * w.width_anim + 31, 48, 239, 48, 32, Z_LANES);
  }
}

void arrow(int side, int panel, int y, int palette, u8 alpha) {
  // The column picks both the lane on screen and the cell in the picture, so the two cannot
  // disagree. Panel bit 1 goes to column 3, the right arrow.
  int col = k_column[panel & 3];
  edit_cut(lane_base(side) + 1 + 34 * col, y, 32, 32, 32 * col, W().arrow_type * 64, 32, 32, Z_ARROWS, 128, alpha,
      palette);
}

// Arrows from the last walked row upward.
void arrows_draw(s32 pos) {
  const EditWork& w = W();
  if (!edit_pict_select(PICT_ARROWS)) return;
  int first, last;
  walked_rows(pos, &first, &last);
  const u8* judged = edit_get_undo_buf()->rec_judge_map;
  // The clamp to EDIT_ROWS - 1 keeps the index inside the chart arrays, since walked_rows may
  // return a last row beyond them.
  for (int r = std::min(last, EDIT_ROWS - 1); r >= std::max(first, 0); r--)
    for (int s = 0; s < 2; s++) {
      u32 nib = edit_step_nibble(r, s);
      if (nib == 0) continue;
      int pal;
      int y = view_y(r, s, pos, &pal);
      if (y < -272 || y >= 241) continue;
      if (rec_view() && judging()) {
        // In style 1 each side has its own nibble of the judge map; in the other styles both sides
        // read the low one. A value of 0x21 in style 1 means level 1 on side 0 and level 2 on side
        // 1.
        int level = (judged[r] >> (w.style == 1 ? 4 * s : 0)) & 0x0F;
        // Arrows judged at the two best levels disappear; those with other levels stay and scroll
        // on.
        if (level == 1 || level == 2) continue;
      }
      for (int p = 0; p < 4; p++)
        if (nib & (1u << p)) arrow(s, p, y, pal, 128);
    }
}

// Freeze bodies: each run from its head (or the first walked row) to its end.
void freezes_draw(s32 pos) {
  const EditWork& w = W();
  int first, last;
  if (rec_view()) walked_rows(pos, &first, &last);
  else first = w.draw_win[0], last = w.draw_win[1];
  first = std::max(first - 1, 0);
  last = std::min(last - 1, EDIT_ROWS - 1);
  int song_end = std::min<int>(w.measures * 16, EDIT_ROWS);
  const u8* held = edit_get_undo_buf()->rec_hold_map;
  for (int s = 0; s < 2; s++)
    for (int p = 0; p < 4; p++) {
      // One byte holds a row of both sides: the low nibble is side 0 and the high nibble side 1,
      // in panel bit order.
      u32 m = (1u << p) << (4 * s);
      for (int r = first; r <= last; r++) {
        if (!(edit_freeze_seq[r] & m)) continue;
        bool head = (edit_step_seq[r] & m) != 0;
        // A body without its step bit began earlier. It is drawn just from the first walked row,
        // where its true head lies above the window; on later rows it is part of a run already
        // handled.
        if (!head && r != first) continue;
        // The run extends while the freeze bit continues without a new step bit, so two freezes
        // back to back on one panel stay two bodies.
        int end = r;
        while (end + 1 < song_end && (edit_freeze_seq[end + 1] & m) && !(edit_step_seq[end + 1] & m)) end++;
        int pal;
        int y0 = view_y(r, s, pos, &pal);
        if (y0 == -1000) continue;
        int y1 = rec_view() ? edit_rec_row_y(end, pos) : edit_seq_row_y(end);
        // In the recording view the body's colour follows the plain row position, replacing the
        // triplet palette that view_y may have set.
        if (rec_view()) pal = r % 4 == 0 ? 0 : r % 4 == 2 ? 1 : 2;
        if (rec_view() && judging()) {
          // During a judged run, a body with less than 8 pixels between its two ends is left out.
          if (y1 - y0 < 8) continue;
          // A freeze let go is cut at the first row the hold map lost it.
          for (int x = r + 1; x <= end; x++)
            if (x * 256 < pos && !(held[x] & m)) {
              // Only rows the song has passed are tested, since the hold map says nothing yet
              // about later ones. At position 2700 row 10 (2560) is tested and row 11 (2816) is
              // not.
              y1 = edit_rec_row_y(x, pos);
              break;
            }
        }
        if (y0 < 241) edit_freeze_arrow_draw(s, p, static_cast<f32>(y0), static_cast<f32>(y1), pal);
        // Jumps to the run's end so that its inner rows are not walked again.
        r = end;
      }
    }
}

void area_draw() {
  const EditWork& w = W();
  // Row 0 stands for "not set", so it cannot be shown as an area mark.
  if (w.area_start == 0 || rec_view()) return;
  f32 wave = std::fabs(24.0f * wave_get(0, 1));
  auto pointer = [&](int row, int side, int dy) {
    int y = edit_seq_row_y(row) + dy;
    if (w.rec_fade != 0 || !edit_pict_select(PICT_SHEET)) return;
    using edit_cells::AREA_MARK_V;
    if (side == 0) edit_cut(32 * d() - 204 - wave, y, 40, 34, 240, AREA_MARK_V, 40, 34, Z_OVERLAY, 128, 128);
    else edit_cut(172 - 32 * d() + wave, y, 40, 34, 280, AREA_MARK_V, 40, 34, Z_OVERLAY, 128, 128);
  };
  pointer(w.area_start, w.area_start_side, 0);
  if (w.area_end == 0) return;
  // The end mark sits 32 pixels lower, one arrow height, so that it points at the bottom of the
  // last row.
  pointer(w.area_end, w.area_end_side, 32);
  int top = edit_seq_row_y(w.area_start), bottom = edit_seq_row_y(w.area_end) + 32;
  bool above = top < -224, below = bottom > 224;
  if (above && below && !(w.cursor >= w.area_start && w.cursor <= w.area_end)) return;
  top = std::clamp(top, -224, 224);
  bottom = bottom < -224 ? 224 : std::min(bottom, 224);
  for (int s = 0; s < 2; s++)
    if (w.area_start_side == s || w.area_end_side == s)
      box(lane_base(s) + 1, top, 136, bottom - top, 64, 128, 128, 64, Z_LANES);
}

void step_zone_draw() {
  const EditWork& w = W();
  if (!edit_pict_select(PICT_ARROWS)) return;
  for (int s = 0; s < sides_shown(); s++)
    for (int k = 0; k < 4; k++) {
      if (rec_view()) {
        u8 c = 128, a = 128;
        // Pulses once per quarter of 1024 units, brightest on the beat. The division gives steps 0
        // to 10, so the value falls from 191 to 31; at position 1500 the remainder 476 gives step
        // 4 and a value of 127.
        if (w.play_pos != 0) c = a = static_cast<u8>(191 - 16 * ((w.play_pos % 1024) / 100));
        edit_cut(lane_base(s) + 2 + 34 * k, -120, 32, 32, 32 * k, 0, 32, 32, Z_LANES + 2, c, a, 6);
      } else {
        // While editing, the zone is one arrow height above the recording view's, and it dims when
        // a song position is set.
        edit_cut(lane_base(s) + 2 + 34 * k, -152, 32, 32, 32 * k, 0, 32, 32, Z_LANES + 2, 128, w.play_pos != 0 ? 64 : 112, 6);
      }
    }
}

void player_select_draw() {
  const EditWork& w = W();
  if (w.seq_state != EDIT_SEQ_EDIT && w.seq_state != EDIT_SEQ_REC_START) return;
  int side = w.work_side;
  if (d()) {
    // Work side 2 lights both halves equally; otherwise the chosen half is at 96 and the other at
    // 32.
    u8 a0 = w.work_side == 2 ? 64 : side == 0 ? 96 : 32, a1 = w.work_side == 2 ? 64 : side == 1 ? 96 : 32;
    box(-137, -119, 137, 30, 96, 96, 96, a0, Z_LANES - 1);
    box(0, -119, 137, 30, 96, 96, 96, a1, Z_LANES - 1);
  } else {
    box(lane_base(side) + 1, -120, 134, 31, 128, 128, 128, 64, Z_LANES - 1);
  }
  if (!edit_pict_select(PICT_SHEET)) return;
  int xl = d() ? -182 : side == 0 ? -214 : -12, xr = d() ? 142 : side == 0 ? -28 : 174;
  edit_cut(xl, -120, 40, 32, 240, 144, 40, 32, Z_OVERLAY, 128, 128);
  edit_cut(xr, -120, 40, 32, 280, 144, 40, 32, Z_OVERLAY, 128, 128);
  static const u8 k_rgb[4][3] = {{255, 32, 32}, {32, 32, 255}, {255, 239, 32}, {32, 255, 32}};
  for (int i = 0; i < 4; i++) {
    // The four colours are stacked on the same spot with their own alphas, so a change of unit
    // shows as a crossfade.
    u8 a = static_cast<u8>(g_unit_alpha[i]);
    box(xl + 10, -118, 20, 28, k_rgb[i][0], k_rgb[i][1], k_rgb[i][2], a, Z_OVERLAY + 1);
    box(xr + 10, -118, 20, 28, k_rgb[i][0], k_rgb[i][1], k_rgb[i][2], a, Z_OVERLAY + 1);
  }
}

void pos_bar_draw() {
  const EditWork& w = W();
  if (!edit_pict_select(PICT_SHEET)) return;
  using namespace edit_cells;
  edit_cut(242, -190, 48, 342, POS_TRACK_U, POS_TRACK_V, 48, 342, Z_PANELS, 128, 128);
  int p = edit_pos_bar_y();
  edit_cut(248, p - 6, 40, 6, POS_MARKER_U, POS_MARKER_V, 24, 6, Z_PANELS + 1, 128, 128);
  int span = w.measures * 16 - 16;
  // A chart of one measure or less has no length to scale by; leaving here avoids a division by
  // zero in mark.
  if (span <= 0) return;
  auto mark = [&](int row, int side) {
    // The bar leaves out the first 16 rows and spreads the rest over 284 pixels, as edit_pos_bar_y
    // does; the two must keep the same scale. With 11 measures the span is 160, so row 96 gives
    // 284 * 80 / 160 = 142.
    int a = 284 * (row - 16) / span;
    edit_cut(248, a - 160, 40, 6, POS_MARKER_U, POS_MARKER_V, 24, 6, Z_PANELS + 1, 128, 96);
    edit_cut(side == 1 ? 288 : 239, a - 165, 9, 17, POS_TAG_U[side == 1], POS_TAG_V, 9, 17, Z_PANELS + 1, 128, 128);
    return a;
  };
  if (w.area_start != 0) {
    int a = mark(w.area_start, w.area_start_side);
    if (w.area_end != 0) {
      int b = mark(w.area_end, w.area_end_side);
      box(248, a - 154, 40, b - a, 128, 128, 16, static_cast<u8>(g_band_alpha), Z_PANELS);
    }
  }
}

void icon_bar_draw() {
  const EditWork& w = W();
  if (!edit_pict_select(PICT_SHEET)) return;
  edit_cut(-304, -192, 66, 352, 120, 0, 66, 352, Z_PANELS, 128, 128);
  if (!edit_pict_select(PICT_ICONS)) return;
  bool rec = w.seq_state == EDIT_SEQ_REC;
  for (int i = 0; i < EDIT_SEQ_ICON_COUNT; i++) {
    int v = k_icon_v[i];
    if (i == 3 && (w.rec_type == 1 || w.rec_type == 2)) v = 144;
    // During a recording icon 3 stays lit whatever the cursor says; otherwise an icon is lit just
    // in the icon sub-state.
    bool lit = rec ? i == 3 : w.seq_state == EDIT_SEQ_ICONS && w.icon == i;
    if (rec && i == 3) v = (w.rec_type == 1 || w.rec_type == 2) ? 144 : 108;
    int width = edit_icon_widths[i];
    // A lit icon has two cells: the plain one at u 56, and from u 112 the one with its caption.
    // The cut is as wide as the icon, so growing uncovers the caption instead of stretching it.
    f32 u = lit ? (width > 54 ? 112 : 56) : 0;
    edit_cut(-298, -188 + 38 * i, static_cast<f32>(width), 36, u, v, static_cast<f32>(width), 36, Z_PANELS + 1,
        lit ? 128 : 80, 128);
  }
}

void borders_draw() {
  if (!edit_pict_select(PICT_SHEET)) return;
  using namespace edit_cells;
  edit_cut(-320, -224, 128, 448, BORDER_U, BORDER_V, BORDER_W, BORDER_H, Z_LANES - 4, 128, 128);
  // The right border is the left one mirrored: its texels run backward.
  gs_sprite_scaled_rec r{};
  // Naming the right edge first is what flips the picture, so x0 and x1 must not be put in
  // ascending order.
  r.x0 = gs_xy_screen(320), r.y0 = gs_xy_screen(-224), r.x1 = gs_xy_screen(192), r.y1 = gs_xy_screen(224);
  r.z0 = r.z1 = Z_LANES - 4;
  r.w = BORDER_W, r.h = BORDER_H, r.u = BORDER_U, r.v = BORDER_V;
  r.r0 = r.g0 = r.b0 = 128;
  r.a0 = 128;
  r.flg = GS_TARGET_CH0 | GS_FLG_SEMI;
  gs_sprite_scaled(&r);
}

// The light dividers on both edges of each lane group.
void lanes_draw() {
  // The first two are the outer edges and the last two the inner ones. In double view the groups
  // touch at the centre, so the loop stops after the outer pair.
  int xs[4] = {lane_base(0), 170 - 32 * d(), -32, 32};
  for (int i = 0; i < (d() ? 2 : 4); i++) {
    box(xs[i] - 4, -240, 4, 480, 208, 208, 208, 128, Z_LANES - 2);
    box(xs[i], -240, 4, 480, 208, 208, 208, 128, Z_LANES - 2);
  }
}

void labels_and_counts_draw() {
  const EditWork& w = W();
  if (!edit_pict_select(PICT_SHEET)) return;
  int u0 = w.style == 2 ? 304 : 240;
  edit_cut(-206, 44, 32, 144, u0, 0, 32, 144, Z_PANELS, 128, 128);
  edit_cut(174, 44, 32, 144, u0 + 32, 0, 32, 144, Z_PANELS, 128, 128);
  edit_cut(-311, 170, 80, 40, 120, 352, 80, 40, Z_PANELS, 128, 128);
  edit_cut(229, 170, 80, 40, 120, 352, 80, 40, Z_PANELS, 128, 128);
  auto digits = [](int n, char* out) {
    // Four digits is the room there is: a count above 9999 shows 9999, and 57 shows as 0057.
    unsigned v = static_cast<unsigned>(std::clamp(n, 0, 9999));
    std::snprintf(out, 16, "%01u%01u%01u%01u", v / 1000, v / 100 % 10, v / 10 % 10, v % 10);
  };
  char text[16];
  digits(w.step_count[0], text);
  text20(-271, 180, text, Z_PANELS + 1, false);
  if (w.style == 1) {
    digits(w.step_count[1], text);
    text20(267, 180, text, Z_PANELS + 1, false);
  } else {
    text20(269, 179, "----", Z_PANELS + 1, false);
  }
}

void judge_words_draw() {
  EditWork& w = W();
  if (!judging() || !edit_pict_select(PICT_SHEET)) return;
  for (int s = 0; s < (w.style == 1 ? 2 : 1); s++) {
    if (w.judge_age[s] >= 60) continue;
    int level = w.rec_level[s];
    if (level >= 1) {
      // The words are 15 lines apart in the picture. Levels 1 to 4 take v 0 to 45, and level 6, a
      // hit outside every window, takes 60 because level 5 has no word of its own.
      int v = level <= 4 ? 15 * (level - 1) : 15 * (level - 2);
      f32 scale = w.judge_age[s] < 8 ? (8 - w.judge_age[s]) / 8.0f : 1.0f;
      // Style 2 shows one word at the screen's centre; the other styles centre it over the side's
      // lanes.
      f32 cx = w.style == 2 ? 0 : lane_base(s) + 71;
      edit_cut(cx - 49 * scale, -88 - 7.5f * scale, 98 * scale, 15 * scale, 368, static_cast<f32>(v), 98, 15, Z_OVERLAY,
          128, 128);
    }
    // The age advances here even when the side has no level to show. A second call in the same
    // frame would shorten the 60 frames a word stays up.
    w.judge_age[s]++;
  }
}

void anim_step() {
  const EditWork& w = W();
  g_band_alpha += g_band_dir;
  // The band's alpha swings between 32 and 128 in steps of 2, which takes 48 calls each way.
  if (g_band_alpha >= 128) g_band_alpha = 128, g_band_dir = -2;
  if (g_band_alpha <= 32) g_band_alpha = 32, g_band_dir = 2;
  // Units above 2 share the third colour, and 12th mode overrides the unit with the fourth. At 8
  // per call, a full change of colour takes 16 calls.
  int current = w.twelfth_mode ? 3 : std::min<int>(w.unit, 2);
  for (int i = 0; i < 4; i++)
    g_unit_alpha[i] = i == current ? std::min(128, g_unit_alpha[i] + 8) : std::max(0, g_unit_alpha[i] - 8);
  edit_icon_widths_step();
}

// A pop-up's frame and its message, with the yes/no widget when asked.
void popup(EditRect r, int group, int yesno_choice) {
  edit_frame_plain(r, Z_POPUP);
  const EditWork& w = W();
  // The message within the group comes from popup_kind, which must be set before the pop-up is
  // drawn. A negative yesno_choice leaves out the yes/no widget.
  edit_msg_draw(w.popup_kind, group, edit_res_messages());
  if (yesno_choice >= 0) edit_yesno_draw(edit_res_messages(), 0, 136, Z_POPUP + 1, yesno_choice);
  // Drawing drives this timer, so it counts frames on show.
  W().caption_timer += 1;
}

} // namespace

int edit_seq_row_y(int row) {
  const EditWork& w = W();
  int k = row - w.cursor;
  // The cursor's row rests at -120, with scroll_ofs carrying the movement between rows. Spacing is
  // 8 pixels plus half of width_anim: four rows below the cursor at width_anim 16 is -120 + 32 +
  // 32 = -56.
  return -120 + 8 * k + (8 * k * w.width_anim) / 16 + w.scroll_ofs;
}

int edit_rec_row_y(int row, s32 pos) {
  s32 at = row * 256;
  // A quarter of 1024 units covers 32 * width pixels. The product is taken in 64 bits because a
  // long song's distance times the scale could overflow 32. At width 2 and position 1024, row 0
  // has e = 64 and lies at -184.
  int e = static_cast<int>((static_cast<s64>(pos - at) * 32 * W().width) / 1024);
  return pos > at ? -120 - e : -119 - e;
}

int edit_beat_line_kind(int row, int width_anim, bool twelfth, int measure_rows) {
  // The measure test comes first because a measure's first row is also a quarter; in the other
  // order it would get the grey line. With 12 rows to a measure, row 12 gives 0 and row 16 gives
  // 1.
  if (measure_rows > 0 && row % measure_rows == 0) return 0;
  if (row % 4 == 0) return 1;
  if (twelfth) return -1;
  // Finer lines appear as the rows spread: eighths as soon as width_anim leaves 0, sixteenths from
  // 17.
  if (row % 4 == 2) return width_anim > 0 ? 2 : -1;
  return width_anim >= 17 ? 3 : -1;
}

int edit_pos_bar_y() {
  const EditWork& w = W();
  // During a run the marker follows the song position; in the start sub-state it still follows the
  // cursor. Both branches leave out the first measure and run from -154 to 130.
  if (w.recording && w.seq_state != EDIT_SEQ_REC_START) {
    s32 span = w.measures * 4096 - 4096;
    return span > 0 ? static_cast<int>(284LL * (w.play_pos - 4096) / span) - 154 : -154;
  }
  int span = w.measures * 16 - 16;
  int width = w.width > 0 ? w.width : 1;
  // The scroll offset, turned back into rows, is taken off the cursor so that the marker glides
  // with the scroll. With 11 measures, cursor 96 and no offset, the result is 142 - 154 = -12.
  return span > 0 ? 284 * (w.cursor - 16 - w.scroll_ofs / width / 8) / span - 154 : -154;
}

void edit_icon_widths_step() {
  const EditWork& w = W();
  for (int i = 0; i < EDIT_SEQ_ICON_COUNT; i++) {
    // The step is a twelfth of the full width, so wide captions open faster in pixels. Icon 0 adds
    // 16 per call and goes from 54 to 196 in nine calls, the last one cut short by the limit.
    s32 full = edit_icon_caption_widths[i], step = full / 12;
    // Just the chosen icon of the icon sub-state grows, and not once the editor is leaving. Any
    // other icon shrinks back to 54, so two icons can be moving at once.
    bool grow = w.captions && w.seq_state == EDIT_SEQ_ICONS && w.icon == i && w.next_state != EDIT_ST_EXIT;
    s32& v = edit_icon_widths[i];
    v = grow ? std::min(full, v + step) : std::max(54, v - step);
  }
}

void edit_seq_screen_draw() {
  EditWork& w = W();
  anim_step();
  edit_background_draw(1);
  borders_draw();
  // The sequence area shows only while the narrowing has not hidden it.
  if (w.narrow_anim == 0) {
    lanes_draw();
    s32 pos = w.play_pos;
    lines_draw(pos);
    freezes_draw(pos);
    arrows_draw(pos);
    area_draw();
    // In the recording view the zone comes from edit_rec_overlay_draw instead; drawing it here as
    // well would blend it twice.
    if (!rec_view()) step_zone_draw();
    player_select_draw();
    pos_bar_draw();
    labels_and_counts_draw();
  }
  icon_bar_draw();
  if (w.seq_state == EDIT_SEQ_ICONS && w.info_panel) edit_song_title_draw(-170, -200);
  // Last, so that the fade covers everything drawn above. Overlays and pop-ups called after this
  // function are not under it.
  edit_fade_draw(w.fade);
}

void edit_rec_overlay_draw() {
  step_zone_draw();
  judge_words_draw();
}

void edit_rec_flash_draw() {
  const EditWork& w = W();
  if (!edit_pict_select(PICT_ARROWS)) return;
  for (int i = 0; i < 8; i++) {
    int f = w.panel_flash[i];
    if (f == 0) continue;
    // A lower count draws the flash larger and fainter: 15 gives size 32 and alpha 128, 1 gives
    // size 88 and alpha 16.
    int j = 15 - f;
    // The flashes are indexed by lane column, not by panel bit, so k_column is not applied here.
    int side = i / 4, col = i % 4;
    if (side >= sides_shown() && w.style != 2) continue;
    f32 size = 32.0f + 4 * j;
    // The outline grows by 4 pixels per step and moves back by 2 on each axis, which keeps it
    // centred on its step zone arrow.
    f32 x = lane_base(side) + 34 * col - (4 * j - 4) / 2.0f, y = -120 - 2.0f * j;
    gs_sprite_scaled_rec r{};
    r.x0 = gs_xy_screen(x), r.y0 = gs_xy_screen(y), r.x1 = gs_xy_screen(x + size), r.y1 = gs_xy_screen(y + size);
    r.z0 = r.z1 = Z_OVERLAY + 2;
    r.w = 32, r.h = 32, r.u = 32.0f * col, r.v = edit_cells::FLASH_OUTLINE_V;
    bool green = w.good_judge == 1;
    r.r0 = green ? 5 : 120, r.g0 = green ? 112 : 120, r.b0 = green ? 12 : 4;
    r.a0 = static_cast<u8>(std::max(0, 128 - 8 * j));
    r.flg = GS_TARGET_CH0 | GS_FLG_SEMI;
    gs_sprite_scaled(&r);
  }
}

int edit_song_title_lines(const char* title, char lines[2][16]) {
  if (title == nullptr || *title == 0) return 0;
  const char* paren = std::strchr(title, '(');
  // A bracket at the very start does not split the title, as the first line would be empty. "SONG
  // (MIX)" becomes "SONG " and "(MIX)"; the bracket opens the second line.
  int n = paren != nullptr && paren != title ? 2 : 1;
  const char* parts[2] = {title, paren};
  int lens[2] = {n == 2 ? static_cast<int>(paren - title) : static_cast<int>(std::strlen(title)),
                 n == 2 ? static_cast<int>(std::strlen(paren)) : 0};
  for (int i = 0; i < n; i++) {
    int len = lens[i];
    // From 14 characters on, 12 are kept and two dots added, so "ABCDEFGHIJKLMNOP" becomes
    // "ABCDEFGHIJKL..". With the closing zero that is 15 bytes, within the 16 of a line.
    if (len >= 14) {
      std::memcpy(lines[i], parts[i], 12);
      lines[i][12] = lines[i][13] = '.';
      len = 14;
    } else {
      std::memcpy(lines[i], parts[i], static_cast<size_t>(len));
    }
    lines[i][len] = 0;
  }
  return n;
}

void edit_song_title_draw(f32 x, f32 y) {
  char lines[2][16];
  int n = edit_song_title_lines(edit_song_title(W().song_slot), lines);
  for (int i = 0; i < n; i++) text20(x, y + 20.0f * i, lines[i], Z_PANELS + 2, false);
}

void edit_quick_save_prompt_draw() {
  const EditWork& w = W();
  popup({-300, -68, 600, 256}, 14, w.answer);
  // Eight blanks mean that no name is entered, and then the field is not shown. The name is
  // handled as exactly 8 bytes, without relying on a closing zero.
  if (w.save_step == 1 && std::memcmp(w.name, "        ", 8) != 0) {
    char field[12] = "[        ]";
    std::memcpy(field + 1, w.name, 8);
    font_set_z(Z_POPUP + 1);
    font_puts(field, FONT_PROP << 4 | FONT_Z | FONT_CENTRE, 0, 0);
  }
}

void edit_question_draw() { popup({-240, -50, 480, 220}, 15, W().answer); }

void edit_message_draw() {
  const EditWork& w = W();
  // In these two save steps the frame stays up without text, and the caption timer does not
  // advance.
  if (w.seq_state == EDIT_SEQ_QUICK_SAVE && (w.save_step == 2 || w.save_step == 3)) {
    edit_frame_plain({-300, -52, 600, 256}, Z_POPUP);
    return;
  }
  popup({-300, -52, 600, 256}, 14, -1);
}

void edit_message2_draw() { popup({-300, -68, 600, 256}, 15, -1); }

void edit_seq_menu_draw(int kind) {
  const EditWork& w = W();
  // One pulse is shared by the menus and steps on each call, so the highlight keeps its rhythm
  // when one menu gives way to another.
  static EditPulse pulse;
  edit_pulse_step(&pulse);
  EditCentreKind ck = EDIT_CW_SEQ;
  int counter = w.menu_slide[0];
  switch (kind) {
    case EDIT_SEQ_OPTIONS: ck = EDIT_CW_OPTIONS; break;
    case EDIT_SEQ_AREA: ck = EDIT_CW_AREA; break;
    // The mirror and quantize windows use the second slide counter and the nearer depth, so they
    // can open over a first-level menu without disturbing its slide.
    case EDIT_SEQ_MIRROR: ck = EDIT_CW_MIRROR, counter = w.menu_slide[1]; break;
    case EDIT_SEQ_QUANT: ck = EDIT_CW_QUANT, counter = w.menu_slide[1]; break;
    case EDIT_SEQ_REC_SETTINGS: ck = EDIT_CW_REC; break;
    default: break;
  }
  EditCentreGeom g = edit_centre_geom(ck, counter);
  bool b = ck == EDIT_CW_MIRROR || ck == EDIT_CW_QUANT;
  u32 z = b ? 4160 : 4144;
  EditRect r{static_cast<s16>(g.cx - g.w / 2), static_cast<s16>(g.cy - g.h / 2), static_cast<s16>(g.w),
             static_cast<s16>(g.h)};
  bool titled = ck == EDIT_CW_REC || ck == EDIT_CW_SEQ || ck == EDIT_CW_OPTIONS;
  if (titled) edit_frame_title(r, z);
  else edit_frame_plain(r, z);
  if (titled && edit_pict_select(PICT_SHEET)) {
    f32 tv = ck == EDIT_CW_REC ? 216 : ck == EDIT_CW_SEQ ? 236 : 256;
    edit_cut(r.x + 8, r.y + 6, 176, 20, 320, tv, 176, 20, z + 1, 128, 128);
  }
  // Until the geometry allows rows, just the frame and any title are drawn.
  if (!g.rows) return;
  f32 left = 20 - g.w / 2 + g.cx;
  auto label = [&](int row, int group, int item, f32 x, f32 y, bool chosen, bool dim, bool value) {
    // The order decides: a dimmed item stays at 64 even under the cursor, a chosen one pulses, and
    // an unchosen value is fainter than its caption. The pulse is capped at 255 because the cast
    // to u8 would wrap it.
    u8 a = dim ? 64 : chosen ? static_cast<u8>(std::min(pulse.value, 255)) : value ? 80 : 128;
    edit_label_draw(item, group, x, y, b ? 4161 : 4145, a);
    (void)row;
  };
  switch (ck) {
    case EDIT_CW_SEQ: {
      f32 vx = 342 - g.w / 2 + g.cx;
      int values[6] = {w.style_choice, std::max(0, w.width - 1), w.twelfth_mode, w.freeze_input, w.double_view,
                       w.arrow_type};
      static const int k_groups[6] = {7, 8, 13, 13, 9, 10};
      for (int i = 0; i < 6; i++) {
        // 12th mode and freeze input shut each other out, so whichever is on dims the other's row.
        bool dim = (i == 2 && w.freeze_input) || (i == 3 && w.twelfth_mode);
        f32 y = 33.0f + 20 * i;
        label(i, 0, i, left, y, w.seq_menu_row == i, dim, false);
        label(i, k_groups[i], values[i], vx, y, w.seq_menu_row == i, dim, w.seq_menu_row != i);
      }
      break;
    }
    case EDIT_CW_OPTIONS: {
      f32 vx = 342 - g.w / 2 + g.cx;
      int values[4] = {w.auto_advance, w.bgm, w.captions, w.info_panel};
      static const int k_groups[4] = {12, 13, 13, 13};
      for (int i = 0; i < 4; i++) {
        f32 y = 51.0f + 20 * i;
        label(i, 2, i, left, y, w.options_row == i, false, false);
        label(i, k_groups[i], values[i], vx, y, w.options_row == i, false, w.options_row != i);
      }
      break;
    }
    case EDIT_CW_REC: {
      f32 vx = 376 - g.w / 2 + g.cx;
      static const f32 k_y[4] = {51, 71, 91, 111};
      int values[3] = {w.rec_type, w.repeat, w.rec_se};
      static const int k_groups[3] = {11, 13, 13};
      for (int i = 0; i < 4; i++) {
        // The brightness row counts for recording type 4 alone and is dimmed for the others.
        bool dim = i == 3 && w.rec_type != 4;
        f32 y = k_y[i];
        label(i, 1, i, left, y, w.rec_row == i, dim, false);
        if (i < 3) {
          label(i, k_groups[i], values[i], vx, y, w.rec_row == i, dim, w.rec_row != i);
          continue;
        }
        f32 xs[3];
        int digits[3];
        // The brightness has no label of its own; each digit is a separate label from group 14,
        // and the helper gives the digits, their places and their count.
        int n = edit_bright_digits(w.bg_bright, vx, xs, digits);
        for (int k = 0; k < n; k++) label(i, 14, digits[k], xs[k], y, w.rec_row == i, dim, w.rec_row != i);
      }
      break;
    }
    case EDIT_CW_AREA:
      for (int i = 0; i < 7; i++) {
        // Without an area end, items 1 and 3 are the ones left bright.
        bool dim = w.area_end == 0 && i != 1 && i != 3;
        if (i == 6 && w.style == 2 && w.area_start_side == w.area_end_side) dim = true;
        label(i, 4, i, g.cx, -110 + 20 * i, w.area_menu_row == i, dim, false);
      }
      break;
    case EDIT_CW_MIRROR:
      for (int i = 0; i < 3; i++) label(i, 5, i, 58, -20 + 20 * i, w.mirror_row == i, false, false);
      break;
    // Of the kinds chosen above, the quantize window is the one that arrives here.
    default:
      for (int i = 0; i < 4; i++) label(i, 6, i, 88, -8 + 20 * i, w.quant_choice == i, false, false);
      break;
  }
}
