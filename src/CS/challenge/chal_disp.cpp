// The drawing kit's pictures: the mode's full-screen fade, the screen
// background with its cross-fade, the play background, the button guide
// row, the versus stage counter on the play HUD, and the cell, rectangle
// and digit helpers every challenge screen draws with.
//
// The background brightness comes from the save data: it is clamped to
// its range (0 to 15) where it is read.
#include "src/CS/challenge/chal_disp.h"
#include "src/CS/challenge/chal.h"

#include "core/sys_w.h"     // g_sys_w.s_counter: the button row's blink
#include "data/savedata.h"  // SaveData.Option.BgBright
#include "platform/gs/gs.h" // GS_TEX1_1
#include "render/gs_pkt.h"  // gs_set_reg, GS_FLG_SEMI, GS_TARGET_CH0
#include "render/gs_prim.h" // gs_sprite_scaled, gs_rect
#include "render/spr.h"     // spr_use
#include "render/tex.h"     // tex_select: the play background is drawn unsorted

#include <algorithm> // clamp

namespace {

// Draws in screen units with the origin at the centre, x from -320 to 320 and y from -224 to 224;
// nearly everything goes through chal_disp_cell and chal_disp_rect. The fade and the background
// cross-fade keep their state in the challenge work: a set-up call chooses what is to happen, and
// the draw function moves it one step per call. Those draw functions must thus be called once per
// frame, since a second call would double the speed. The other pictures are worked out afresh from
// their arguments and the game's state.
constexpr u32 Z_FADE = 65535;
constexpr f32 FADE_SPEED = 4.0f;
constexpr f32 FADE_DARK = 128.0f;
constexpr s32 FADE_OFF = 0, FADE_IN = 1, FADE_OUT = 2;

constexpr u32 Z_BG = 4088;
constexpr int SPR_CHAL_BG = 178;
constexpr int SPR_VS_BK = 180;
constexpr int SPR_SONG_BK = 166;
constexpr u32 Z_BK = 16;

constexpr u32 Z_BUTTON_BAR = 4096;
constexpr int SPR_ICON_FIRST = 26; // icons 0 to 5
constexpr int SPR_LABELS = 203;    // label n at row 24 n
constexpr s32 k_icon_w[6] = {24, 24, 24, 24, 44, 44};
constexpr s32 k_label_w[4] = {44, 44, 136, 44};
constexpr s32 BUTTON_H = 24, BUTTON_GAP = 4, BUTTON_BLANK = 32;
const char* const k_button_rows[5] = {"I5T0 I1T1 I0T3", "I4!I5T2 I1T1 I0T3", "I1T1 I0T3", "I1I0T3", "I1"};

constexpr int SPR_HUD_SHEET = 46;
constexpr u32 Z_STAGE_PLATE = 50176, Z_STAGE_NUM = 53248;
constexpr u8 STYLE_VERSUS = 5;

// Clamping comes before the narrowing, since a plain cast would wrap 256 round to 0.
u8 byte(s32 v) { return static_cast<u8>(std::clamp(v, 0, 255)); }

// A whole sprite stretched over the screen.
void full_screen(int spr, u32 z, s32 br, s32 a) {
  tex_bind* e = spr_use(spr);
  if (e->pw <= 0 || e->ph <= 0) return;
  chal_disp_cell(spr, 0, 0, e->pw, e->ph, -320, -224, 640, 448, z, br, a);
}

// One button row: each token's width, and its drawing when `draw`.
s32 walk_row(const char* row, s32 x, s32 y, s32 z, s32 br, bool draw) {
  // Measuring and drawing share this one walk, so the width used for centring cannot drift from
  // what is drawn.
  s32 at_x = x;
  for (const char* c = row; *c != '\0'; c++) {
    if (*c == ' ') {
      at_x += BUTTON_BLANK;
    } else if (*c == '!') {
      at_x -= BUTTON_GAP;
    } else if ((*c == 'I' || *c == 'T') && c[1] >= '0' && c[1] <= '9') {
      int n = c[1] - '0';
      bool icon = *c == 'I';
      // An index beyond the width tables ends the row here, before the tables are read.
      if ((icon && n > 5) || (!icon && n > 3)) break;
      s32 w = icon ? k_icon_w[n] : k_label_w[n];
      if (draw) {
        if (icon) chal_disp_cell(SPR_ICON_FIRST + n, 0, 0, w, BUTTON_H, at_x, y, w, BUTTON_H, z, br, 128);
        else chal_disp_cell(SPR_LABELS, 0, BUTTON_H * n, w, BUTTON_H, at_x, y, w, BUTTON_H, z, br, 128);
      }
      // The gap follows the last item too, so the width of a row includes 4 units after its end.
      at_x += w + BUTTON_GAP;
      // Steps over the digit, which the loop would otherwise look at as a token of its own.
      c++;
    }
  }
  return at_x - x;
}

} // namespace

// --- fade ------------------------------------------------------------------

void chal_sys_fade_init() {
  // Speed and depth are set here and not by the fade-in and fade-out starts, so this has to run
  // before either of them.
  auto& f = chal_get_work()->fade_env;
  f.type = FADE_OFF;
  f.spd = FADE_SPEED;
  f.a = 0;
  f.z = Z_FADE;
}

void chal_sys_fade_in_init() {
  auto& f = chal_get_work()->fade_env;
  f.type = FADE_IN;
  f.a = FADE_DARK;
}

void chal_sys_fade_out_init() {
  auto& f = chal_get_work()->fade_env;
  f.type = FADE_OUT;
  f.a = 0;
}

// Leaves the darkness level alone, so a fade set this way goes on from the present level.
void chal_sys_fade_set(s32 type) { chal_get_work()->fade_env.type = type; }
int chal_is_sys_fade_off() { return chal_get_work()->fade_env.type == FADE_OFF ? 1 : 0; }

void chal_sys_fade() {
  auto& f = chal_get_work()->fade_env;
  if (f.type == FADE_OUT) {
    f.a += f.spd;
    // The end is noticed on passing the limit, not on reaching it. At 4 per call the level is 128
    // after 32 calls, and call 33 clamps it and switches the fade off. That call still draws full
    // black; later calls draw nothing.
    if (f.a > FADE_DARK) f.a = FADE_DARK, f.type = FADE_OFF;
  } else if (f.type == FADE_IN) {
    f.a -= f.spd;
    if (f.a < 0) f.a = 0, f.type = FADE_OFF;
  } else {
    return;
  }
  chal_disp_rect(-320, -224, 640, 448, static_cast<u32>(f.z), 0, static_cast<s32>(f.a));
}

// --- backgrounds -----------------------------------------------------------

void chal_set_bg(s32 kind, s32 frames) {
  ChalWork* w = chal_get_work();
  w->bg_kind[1] = kind;
  // A negative length makes both kinds equal, so the new background shows at once. Otherwise the
  // old kind stays in slot 0 until chal_disp_bg has finished the cross-fade.
  if (frames < 0) w->bg_kind[0] = kind;
  w->bg_frame = frames;
  w->bg_cnt = 0;
}

s32 chal_bg_alpha(s32 cnt, s32 frames) {
  // Also keeps a length of 0 away from the division below. Within the fade, count 10 of 40 gives
  // 128 - 32 = 96.
  if (frames <= 0 || cnt >= frames) return 128;
  return 128 - 128 * cnt / frames;
}

void chal_disp_bg() {
  ChalWork* w = chal_get_work();
  s32 alpha = 128;
  if (w->bg_kind[0] != w->bg_kind[1]) {
    w->bg_cnt++;
    if (w->bg_cnt < w->bg_frame) {
      alpha = chal_bg_alpha(w->bg_cnt, w->bg_frame);
    } else {
      // From here the two kinds are equal and alpha is still 128, so the new background is drawn
      // alone at full strength.
      w->bg_kind[0] = w->bg_kind[1];
    }
  }
  auto draw = [](s32 kind, s32 a) {
    if (a <= 0) return;
    if (kind == 1) chal_disp_rect(-320, -224, 640, 448, Z_BG, 0, a);
    else if (kind == 0) full_screen(SPR_CHAL_BG, Z_BG, 128, a);
  };
  draw(w->bg_kind[0], alpha);
  // The new picture goes over the old one with the remaining share: 32 when the old one has 96.
  if (w->bg_kind[0] != w->bg_kind[1]) draw(w->bg_kind[1], 128 - alpha);
}

void chal_disp_bk() {
  bool versus = g_game_w.player[0].mode.style == STYLE_VERSUS;
  int spr = versus ? SPR_VS_BK : SPR_SONG_BK;
  tex_bind* e = spr_use(spr);
  if (e->pw <= 0 || e->ph <= 0) return;
  s32 br = 128;
  // Setting 15 gives 100%, or 128, and setting 0 gives 25%, or 32. The versus picture ignores the
  // option.
  if (!versus) br = (std::min<s32>(SaveData.Option.BgBright, 15) * 5 + 25) * 128 / 100;
  tex_select(e->id);
  // The song's picture is smaller than the screen: filtered while stretched.
  if (!versus) gs_set_reg(0x20, GS_TEX1_1, GS_TARGET_CH0);
  gs_sprite_scaled_rec r = {gs_xy_screen(-320), gs_xy_screen(-224), gs_xy_screen(320), gs_xy_screen(224), Z_BK, Z_BK, static_cast<f32>(e->pw),
                            static_cast<f32>(e->ph), static_cast<f32>(e->px), static_cast<f32>(e->py), byte(br),
                            byte(br), byte(br), 128, GS_TARGET_CH0};
  gs_sprite_scaled(&r);
  // Puts the register back to 0 so that the filter does not carry over to later drawing.
  if (!versus) gs_set_reg(0, GS_TEX1_1, GS_TARGET_CH0);
}

// --- button row ------------------------------------------------------------

s32 chal_button_width(s32 kind) {
  if (kind < 0 || kind > 4) return 0;
  return walk_row(k_button_rows[kind], 0, 0, 0, 0, false);
}

void chal_disp_button(s32 kind, s32 x, s32 y, s32 z) {
  if (kind < 0 || kind > 4) return;
  // Bit 5 of the counter changes every 32 counts, so the row is bright for 32 and dim for 32.
  s32 br = (g_sys_w.s_counter & 0x20) == 0 ? 128 : 64;
  walk_row(k_button_rows[kind], x - chal_button_width(kind) / 2, y, z, br, true);
}

void chal_disp_button_bg(s32 y) { chal_disp_rect(-320, static_cast<f32>(y), 640, 32, Z_BUTTON_BAR, 0, 64); }

// --- the versus stage counter ------------------------------------------------

void chal_disp_stage(s32 colour, s32 dy) {
  if (g_game_w.player[0].mode.style != STYLE_VERSUS) return;
  const ChalWork* w = chal_get_work();
  // The plate is 116 wide, its size in the sheet, or is stretched to 150 with the oni gauge; both
  // are centred on 0.
  f32 x1 = g_game_w.use_oni_gauge ? -75 : -58, x2 = -x1;
  f32 y0 = static_cast<f32>(-224 - dy);
  chal_disp_cell(SPR_HUD_SHEET, 0, 120, 116, 44, x1, y0, x2 - x1, 44, Z_STAGE_PLATE, colour, 128);
  s32 y = -206 - dy;
  // The stage counts from 0. When it is the last one, a fixed picture takes the place of the
  // number.
  if (w->stage + 1 != w->stage_num) {
    s32 n = std::clamp(w->stage + 1, 0, 9999);
    s32 digits = chal_digit_count(n);
    // Centred on x 0: the rightmost digit's left edge.
    f32 right = static_cast<f32>(digits * 16 / 2 - 16);
    // One digit starts at -8 and covers -8 to 8. With two, the right one starts at 0 and the left
    // one at -16.
    chal_disp_digits(SPR_HUD_SHEET, 166, 98, 16, 18, n, 1, 4, right, static_cast<f32>(y), Z_STAGE_NUM, colour, 128);
  } else {
    chal_disp_cell(SPR_HUD_SHEET, 314, 80, 56, 18, -28, static_cast<f32>(y), 56, 18, Z_STAGE_NUM, colour, 128);
  }
}

// --- cells -------------------------------------------------------------------

void chal_disp_cell(s32 spr, s32 u, s32 v, s32 w, s32 h, f32 x, f32 y, f32 dw, f32 dh, u32 z, s32 br, s32 a) {
  // An empty or negative size draws nothing, so a caller may shrink a cell down to 0.
  if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0) return;
  tex_bind* e = spr_use(spr);
  if (e->pw <= 0 || e->ph <= 0) return;
  gs_sprite_scaled_rec r = {gs_xy_screen(x), gs_xy_screen(y), gs_xy_screen(x + dw), gs_xy_screen(y + dh), z, z, static_cast<f32>(w), static_cast<f32>(h),
                            static_cast<f32>(e->px + u), static_cast<f32>(e->py + v), byte(br), byte(br), byte(br),
                            byte(a), GS_FLG_SEMI};
  gs_sprite_scaled(&r);
}

void chal_disp_rect(f32 x, f32 y, f32 w, f32 h, u32 z, s32 br, s32 a) {
  if (w <= 0 || h <= 0) return;
  gs_rect_rec r = {gs_xy_screen(x), gs_xy_screen(y), z, w, h, byte(br), byte(br), byte(br), byte(a), GS_FLG_SEMI};
  gs_rect(&r);
}

s32 chal_digit_count(s32 value) {
  // Starts at 1 so that 0 counts as one digit.
  s32 n = 1;
  for (s32 v = value < 0 ? -value : value; v >= 10; v /= 10) n++;
  return n;
}

void chal_disp_digits(s32 spr, s32 u0, s32 v0, s32 dw, s32 dh, s32 value, s32 min, s32 max, f32 x, f32 y, u32 z,
                      s32 br, s32 a) {
  s32 v = value < 0 ? 0 : value;
  // A small value is padded with zeros and a large one loses its leading digits: 7 with min 3
  // shows 007, and 12345 with max 4 shows 2345. Min must not exceed max.
  s32 n = std::clamp(chal_digit_count(v), min, max);
  // Runs from the last digit leftwards, so x is the left edge of the rightmost digit. For 305 the
  // 5 is at x, the 0 at x - dw and the 3 at x - 2 dw.
  for (s32 k = 0; k < n; k++, v /= 10)
    chal_disp_cell(spr, u0 + dw * (v % 10), v0, dw, dh, x - static_cast<f32>(dw * k), y, static_cast<f32>(dw),
                   static_cast<f32>(dh), z, br, a);
}
