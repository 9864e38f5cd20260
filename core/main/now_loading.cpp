// The "NOW LOADING" overlay: a bar that grows along the screen while a long
// load is flagged, and the letters of the caption that light up as the bar
// passes them and fade as it grows on.
//
// Whoever loads sets g_sys_w.read_flag every frame (and start_time once);
// the first frame without the flag hides the overlay and resets its clock.
#include "core/resident.h"

#include "core/sys_w.h"    // read_flag, read_time, start_time
#include "render/render.h" // gs_line_g, font_printf, font_set_rgba

namespace {

constexpr const char* CAPTION = "NOW LOADING\n";
constexpr int BAR_X = 28;
constexpr int BAR_Y = 184;
constexpr int BAR_MAX = 640;
constexpr u32 BAR_Z = 0xF000;
constexpr int TEXT_X = 94;
constexpr int TEXT_Y = 168;
constexpr int TEXT_STEP = 16;
constexpr int TEXT_LIT = 66; // the bar reaches the first letter
constexpr s32 TEXT_FLAGS = FONT_ALPHA | FONT_COLOUR | 3 << 4; // 16-dot font
constexpr u8 COL_R = 22, COL_G = 180, COL_B = 240;

} // namespace

void now_loading_disp() {
  if (g_sys_w.read_flag == 0) {
    g_sys_w.read_time = 0;
    g_sys_w.start_time = 0;
    return;
  }
  g_sys_w.read_flag = 0;
  g_sys_w.read_time++;
  if (g_sys_w.read_time < g_sys_w.start_time) return;
  int w = (g_sys_w.read_time - g_sys_w.start_time) * 5 / 2 % BAR_MAX;
  if (w < 1) w = 1;

  gs_line_g_rec bar = {};
  bar.x0.fd = static_cast<f32>(BAR_X);
  bar.y0.fd = static_cast<f32>(BAR_Y);
  bar.x1.fd = static_cast<f32>(BAR_X + w);
  bar.y1.fd = static_cast<f32>(BAR_Y);
  bar.z0 = bar.z1 = BAR_Z;
  bar.r0 = bar.r1 = COL_R;
  bar.g0 = bar.g1 = COL_G;
  bar.b0 = bar.b1 = COL_B;
  bar.a0 = 0;
  bar.a1 = static_cast<u8>(128 - w * 128 / BAR_MAX);
  bar.flg = GS_FLG_SEMI;
  gs_line_g(&bar);

  for (int i = 0; CAPTION[i]; i++) {
    // The caption's line end has no glyph: it draws nothing.
    if (CAPTION[i] == '\n') continue;
    int lit = TEXT_LIT + TEXT_STEP * i;
    u32 alpha = w < lit ? 0 : static_cast<u32>((96 - w * 96 / BAR_MAX) * lit / w);
    font_set_rgba(COL_R, COL_G, COL_B, alpha);
    font_printf(TEXT_FLAGS, static_cast<f32>(TEXT_X + TEXT_STEP * i), static_cast<f32>(TEXT_Y), "%c", CAPTION[i]);
  }
}
