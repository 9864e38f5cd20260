// The training run's overlay with its bar lines and numbers, the result
// screen's backdrop, pop-up and hint strip, and the CHECK review: its
// animated backdrop, legend, pop-up, the practised bars' steps coloured by
// their timing, the bar lines and the hints.
#include "train/train.h"
#include "train/train_draw.h"
#include "train/train_labels.h"

#include "data/minfo.h"                 // music_info
#include "render/font.h"                // font_put_num, FONT_*
#include "render/gs_state.h"            // font_set_*
#include "src/AM/q840/disp/lane.h"      // lane_row_y
#include "src/AM/q840/play/game_w.h"    // g_game_w, sequence, note_status

#include <algorithm> // min, max, clamp

namespace {

constexpr u32 Z_RUN = 0x1000, Z_POPUP = 0xC000, Z_HINT = 0xD000, Z_REVIEW = 0x2000, Z_LEGEND = 0x3000;
constexpr u16 VERM_THREE_BEAT = 428;
constexpr int REVIEW_TOP = -120;
constexpr int POPUP_CY = 10;

int help_y(int level) { return 178 - 104 * std::clamp(level, 0, 16) / 16; }

// A bar number in the 16-dot number font, from x or right-aligned on it.
void bar_number(int n, f32 x, f32 y, s32 grey, u32 z, bool right) {
  font_set_rgba(static_cast<u32>(std::clamp(grey, 0, 255)), static_cast<u32>(std::clamp(grey, 0, 255)),
                static_cast<u32>(std::clamp(grey, 0, 255)), 128);
  font_set_z(static_cast<s32>(z));
  font_put_num(n, 0, FONT_COLOUR | FONT_Z | (right ? FONT_RIGHT : 0) | (3 << 4), x, y);
  font_state_reset();
}

void draw_arrows(const TrainArrow* arrows, int n, u32 z) {
  for (int i = 0; i < n; i++)
    if (arrows[i].body > 0)
      train_pic(TRAIN_PIC_FREEZE, arrows[i].x, static_cast<f32>(arrows[i].y + 16), 32,
                static_cast<f32>(arrows[i].body), 32 * (arrows[i].panel & 3), 0, 32, 224, z, 128, 128, arrows[i].row);
  for (int i = 0; i < n; i++)
    train_pic_at(TRAIN_PIC_ARROWS, arrows[i].x, arrows[i].y, 32 * (arrows[i].panel & 3), 0, 32, 32, z + 2, 128, 128,
                 arrows[i].row);
}

void hints(int x, int y) {
  train_pic_at(TRAIN_PIC_BUTTON, static_cast<f32>(x), static_cast<f32>(y), 0, 0, 24, 24, Z_HINT, 128, 128);
  train_pic_at(TRAIN_PIC_HINT, static_cast<f32>(x + 24), static_cast<f32>(y), 0, 0, 182, 24, Z_HINT, 128, 128);
}

} // namespace

int train_bar_line_y(int p, s32 beat_units) { return lane_row_y(p, beat_units); }

void train_run_draw(const TrainWork& w) {
  if (!train_screens_ready()) return;
  train_pic_at(TRAIN_PIC_RUN, -320, -224, 0, 0, 640, 448, Z_RUN, 128, 128);
  const music_info* m = train_song_record();
  int lower = m != nullptr && m->verm_num == VERM_THREE_BEAT ? 64 : 0;
  // The lines follow the first player's beat; a single run from the second
  // controller is the second player's.
  bool single = w.player == TRAIN_SINGLE;
  int lead = single && w.from_second_pad ? 1 : 0;
  s32 unit = train_bar_unit();
  s32 beat = g_game_w.player[lead].play_work.beat_counter;
  s32 first = beat >= 0 ? beat / unit : -((-beat + unit - 1) / unit);
  s32 wave = static_cast<s32>(32 * train_wave(w, 30));
  for (int k = 0; k < 3; k++) {
    s32 bar = first + k + 1; // bar b begins at unit * (b - 1)
    if (bar <= w.first_bar) continue;
    s32 d = unit * (bar - 1) - beat;
    for (int side = 0; side < 2; side++) {
      int p = single ? lead : side;
      if (single && side == 1) break;
      if (w.player == TRAIN_DOUBLE && side == 1) break;
      int y = train_bar_line_y(p, d) + lower;
      if (y < -240 || y > 229) continue;
      f32 cx = w.player == TRAIN_DOUBLE ? 0 : single ? (lead ? 176.0f : -176.0f) : (side ? 176.0f : -176.0f);
      f32 width = w.player == TRAIN_DOUBLE ? 512 : 256;
      train_fill(cx - width / 2, static_cast<f32>(y + 15), width, 2, Z_RUN + 1, 90, 220, 255, 100);
      // Beside the line on the side that stays on screen.
      if (cx < 0) bar_number(bar - w.first_bar, cx + width / 2 + 6, static_cast<f32>(y + 6), 128 + wave, Z_RUN + 2, false);
      else bar_number(bar - w.first_bar, cx - width / 2 - 6, static_cast<f32>(y + 6), 128 + wave, Z_RUN + 2, true);
    }
  }
}

void train_result_draw(TrainWork* w) {
  if (!train_screens_ready()) return;
  train_backdrop(*w, false, 2);
  int level = w->result_popup_level;
  train_popup_window(level, POPUP_CY, Z_POPUP);
  static const int k_rows[4] = {0, 1, 2, 3};
  train_popup_rows(*w, k_rows, 4, w->result_popup_cursor, level, Z_POPUP + 0x10);
  if (level > 0) train_help_draw(w, help_y(level));
  hints(-78, 178);
  train_dim_draw(*w);
}

int train_review_row(u32 timing, int view) {
  u32 level = timing & 0xFFFF, cls = timing >> 16;
  if (view == 0) return static_cast<int>(std::min<u32>(level, 5));
  if (cls == 3) return 5;
  if (level <= 1) return 1;
  return cls == 2 ? 4 : 3;
}

int train_review_arrows(const TrainWork& w, TrainArrow* out, int cap) {
  auto colour = [](const TrainWork& tw, const sequence& r) { return train_review_row(train_step_timing(r), tw.check_view); };
  // Steps more than 32 pixels outside -224..224 are skipped.
  auto keep = [](int y, int) { return y >= -224 - 32 && y <= 224 + 32; };
  return train_chart_arrows(w, w.check_bar, std::min<int>(w.check_bar + 3, w.bar_max), colour, keep, out, cap);
}

void train_check_draw(TrainWork* w) {
  if (!train_screens_ready()) return;
  train_backdrop(*w, true, 1);
  // The review panel behind the chart, the legend of the view and its tag.
  train_pic_at(TRAIN_PIC_REVIEW, -316, -170, 0, 0, 320, 312, Z_REVIEW - 0x100, 128, 128);
  if (w->check_view == 0) train_pic_at(TRAIN_PIC_LEGEND_LEVEL, 100, -170, 0, 0, 160, 144, Z_LEGEND, 128, 128);
  else train_pic_at(TRAIN_PIC_LEGEND_TIMING, 84, -170, 0, 0, 192, 152, Z_LEGEND, 128, 128);
  u8& view_glow = w->glow[1];
  view_glow = static_cast<u8>(std::min(view_glow + 1, 8));
  train_pic_at(TRAIN_PIC_VIEW, 124, 0, 0, 0, 112, 64, Z_LEGEND, 64 + 8 * view_glow, 128);
  int level = w->check_popup_level;
  train_popup_window(level, POPUP_CY, Z_POPUP);
  static const int k_rows[3] = {2, 4, 3};
  train_popup_rows(*w, k_rows, 3, w->check_popup_cursor, level, Z_POPUP + 0x10);
  if (level > 0) train_help_draw(w, help_y(level));
  static TrainArrow arrows[TRAIN_ARROWS_MAX];
  int n = train_review_arrows(*w, arrows, TRAIN_ARROWS_MAX);
  draw_arrows(arrows, n, Z_REVIEW);
  // The bar lines and numbers of the bars shown.
  s32 row_h = w->three_beat ? 96 : 128;
  s32 shift = w->bar_scroll * row_h / (w->fast_scroll ? 4 : 8);
  int x0 = train_zone_x(w->player, 0);
  int x1 = w->player == TRAIN_SINGLE ? x0 + 128 : w->player == TRAIN_DOUBLE ? x0 + 256 : train_zone_x(w->player, 1) + 128;
  for (int b = w->check_bar; b <= w->check_bar + 3 && b <= w->bar_max; b++) {
    int y = REVIEW_TOP + (b - w->check_bar) * row_h + shift;
    if (y < -224 || y > 224) continue;
    train_fill(static_cast<f32>(x0), static_cast<f32>(y + 15), static_cast<f32>(x1 - x0), 2, Z_REVIEW + 1, 255, 150,
               40, 110);
    bar_number(b - w->first_bar, static_cast<f32>(x1 + 6), static_cast<f32>(y + 6), 128, Z_REVIEW + 2, false);
  }
  train_pic_at(TRAIN_PIC_BUTTON, 0, 190, 0, 0, 24, 24, Z_HINT, 128, 128);
  train_pic_at(TRAIN_PIC_HINT, 24, 190, 0, 0, 182, 24, Z_HINT, 128, 128);
  train_pic_at(TRAIN_PIC_CAPTION, 144, 194, 0, 0, 56, 16, Z_HINT + 1, 128, 128);
  train_dim_draw(*w);
}
