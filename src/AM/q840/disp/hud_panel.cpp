// The read-outs inside the HUD frame: score panels and stage plate,
// difficulty labels and option icons, the edit-name caption, the calorie
// read-out of workout play, the course panels, the endless panel, the play
// time after a failed extra stage and the camera demonstration captions.
// Each takes the frame's brightness b and outward slide o.
//
// Needs: the play records, the save data's workout flags, the HUD's drawing
// helpers, the bitmap text printer. Leaves out: the lives battery
// (gauge_disp.cpp) and the frame itself (hud_play.cpp).
#include "src/AM/q840/disp/hud.h"
#include "src/AM/q840/disp/hud_int.h"

#include "core/util.h"               // edit_name_bracketed
#include "data/savedata.h"           // wk_save
#include "render/prim.h"             // bmfont_puts
#include "src/CS/challenge/chal_disp.h" // chal_disp_stage
#include "src/AM/q840/play/game_w.h" // the players' records

// Either this pointer or the work it returns may be null; hud_endless_score_disp checks both
// before it reads a word.
const s32* (*hud_endless_work)() = nullptr;

namespace {

// A digit font of sprite 46: digit d at u + d x w.
struct Font {
  int u, v, w, h;
};
constexpr Font k_large = {198, 208, 18, 22};
constexpr Font k_small = {260, 240, 16, 14};
constexpr Font k_stage = {326, 98, 14, 14};
constexpr Font k_count = {166, 98, 16, 18};
constexpr Font k_kcal = {372, 120, 14, 14};
constexpr Font k_kcal_dec = {372, 134, 13, 14};
// The separator is the cell straight after digit 9 in its font's row: 198 + 10 x 18 = 378 and 260
// + 10 x 16 = 420. Moving or resizing a font means changing these as well.
constexpr int LARGE_SEP_U = 378, SMALL_SEP_U = 420;

// The first four depths divide by 4096 to layer 12 and the two on the next line to layer 13, so
// the plate and the text on it are in different layers.
constexpr u32 Z_PANEL = 0xC001, Z_DIGITS = 0xC002, Z_LABEL = 0xC003, Z_PLATE = 0xC400;
constexpr u32 Z_PLATE_TEXT = 0xD000, Z_COURSE_DIGITS = 0xD001;

// n digits of value right to left from x in steps of `step`.
void digits(const Font& f, u32 value, int n, int x, int step, int y, u32 z, HudColour c) {
  // Room for ten digits, the most a u32 can have; n must not be larger. The widest call in this
  // file asks for nine.
  int d[10];
  hud_digits(value, n, d);
  // x is the left edge of the lowest digit. Value 305 over 4 places from x = 100 in steps of 14
  // puts 5 at 100, 0 at 86, 3 at 72 and a leading 0 at 58.
  for (int k = 0; k < n; k++) hud_cell(HUD_SPR_SHEET, f.u + d[k] * f.w, f.v, f.w, f.h, x - step * k, y, z, c);
}

HudColour grey_b(int b) { return hud_grey(b); }

bool reverse(int p) { return g_game_w.player[p].mode.scroll != 0; }

bool in_course() { return g_game_w.oni_nonstop_mode != 0; }

// The score band's panel behind the score or the course time, and the
// calorie read-out when it is on.
void score_panel(int p, int b, int o) {
  int x = p == 0 ? -303 : 104;
  HudColour c = grey_b(b);
  bool cal = hud_calorie_on(p);
  bool extra = hud_extra();
  if (!cal) {
    hud_cell(HUD_SPR_SHEET, 0, 208, 199, 32, x, hud_score_y(181, -219, o), Z_PANEL, c);
    return;
  }
  // Here the panel keeps its 32-pixel height, because hud_score_disp switches to the small digits
  // under the same condition and leaves the upper part to the calorie line. The two conditions
  // must stay in step.
  if (reverse(p) && !extra) {
    hud_cell(HUD_SPR_SHEET, 0, 208, 199, 32, x, hud_score_y(181, -219, o), Z_PANEL, c);
    hud_calorie_disp(HUD_SPR_SHEET, p, 1, b, o);
    return;
  }
  // The taller panel: top edge, two middle rows, bottom edge.
  int y0 = hud_score_y(162, -219, o);
  // The pieces stack to 6 + 19 + 19 + 6 = 50 pixels, with the 19-texel middle drawn twice to make
  // the extra row. Off an extra stage the panel starts at 162, 19 above the plain panel's 181, so
  // it grows upwards.
  hud_cell(HUD_SPR_SHEET, 0, 208, 199, 6, x, y0, Z_PANEL, c);
  hud_cell(HUD_SPR_SHEET, 0, 214, 199, 19, x, y0 + 6, Z_PANEL, c);
  hud_cell(HUD_SPR_SHEET, 0, 214, 199, 19, x, y0 + 25, Z_PANEL, c);
  hud_cell(HUD_SPR_SHEET, 0, 233, 199, 6, x, y0 + 44, Z_PANEL, c);
  hud_calorie_disp(HUD_SPR_SHEET, p, 0, b, o);
}

// The stage plate's picture, with the life gauge's or the course gauge's
// shape.
void stage_plate(int b, int o) {
  bool course = g_game_w.use_oni_gauge > 0;
  // Three plates lie side by side in the sheet, at 0 and 116 with width 116 and at 232 with width
  // 140. Each is drawn from minus half its width, which keeps it centred on x = 0.
  int u = course ? 232 : hud_extra() ? 116 : 0, w = course ? 140 : 116;
  hud_cell(HUD_SPR_SHEET, u, 120, w, 44, course ? -70 : -58, hud_gauge_y(-224, 183, o), Z_PLATE, grey_b(b));
}

struct Icon {
  // The row counts strips of 13 texels in the icon picture; u and w trim the strip to the part
  // that is drawn, so the spacing follows each icon's own width.
  int row, u, w;
};

// The icons of a player's options, in their order; the count.
int option_icons(const play_mode& m, Icon* out) {
  // Speed, seq_transfer and the thinout or vivid pair give at most one icon each, so out needs
  // room for three. Values not listed add nothing, and the count can be 0.
  int n = 0;
  switch (m.speed) {
    case 0: out[n++] = {0, 0, 43}; break;
    case 1: out[n++] = {1, 2, 39}; break;
    case 3: out[n++] = {2, 2, 39}; break;
    case 4: out[n++] = {3, 10, 23}; break;
    case 6: out[n++] = {4, 10, 23}; break;
    case 10: out[n++] = {5, 10, 23}; break;
    case 16: out[n++] = {6, 10, 23}; break;
    default: break;
  }
  if (m.seq_transfer == 3) out[n++] = {7, 2, 40};
  else if (m.seq_transfer == 2) out[n++] = {8, 0, 43};
  else if (m.seq_transfer == 4) out[n++] = {9, 1, 41};
  else if (m.seq_transfer >= 6 && m.seq_transfer <= 13) out[n++] = {10, 0, 44};
  // thinout is tested first, so a player with it set doesn't also get the icon for vivid being 0.
  if (m.thinout) out[n++] = {11, 3, 37};
  else if (m.vivid == 0) out[n++] = {12, 0, 44};
  return n;
}

// One piece of the icon row's frame: a flat textured quad.
void frame_piece(float x, float y, float w, int u0, int u1, int v0) {
  // The height is fixed at 15 on screen and in the texture, but w need not match u1 - u0: the
  // middle of the frame is stretched to the length of the icon row.
  const float xs[4] = {x, x + w, x, x + w}, ys[4] = {y, y, y + 15, y + 15};
  const float us[4] = {static_cast<float>(u0), static_cast<float>(u1), static_cast<float>(u0),
                       static_cast<float>(u1)};
  const float vs[4] = {static_cast<float>(v0), static_cast<float>(v0), static_cast<float>(v0 + 15),
                       static_cast<float>(v0 + 15)};
  hud_quad(HUD_SPR_ICONS, xs, ys, us, vs, 0xB001, hud_grey(128));
}

} // namespace

// A minute is 9,000 units and an hour 540,000. For t = 10,000 this gives 1 minute, 6 seconds and
// 100 x 100 / 150 = 66 hundredths, rounded down.
HudTime hud_time_split(u32 t) {
  if (t >= 540000) return {59, 59, 99};
  return {static_cast<int>(t / 9000 % 60), static_cast<int>(t / 150 % 60), static_cast<int>(t % 150 * 100 / 150)};
}

void hud_digits(u32 value, int n, int* out) {
  for (int k = 0; k < n; k++) {
    out[k] = static_cast<int>(value % 10);
    value /= 10;
  }
}

// The workout flag is the player's own, but style 2 on either side turns the read-out off for
// both. Panels, digits, labels and icons all ask this function, so they make room for the calorie
// line together.
bool hud_calorie_on(int p) {
  if (!SaveData.wk_save[p & 1].calorie_check) return false;
  for (const g_each_w& pl : g_game_w.player)
    if (pl.mode.style == 2) return false;
  return g_game_w.state != 48 && g_game_w.challenge_flag == 0 && !(g_game_w.endless_flag & 1);
}

int hud_score_disp(int, int, int count, int b, int o) {
  for (int p = 0; p < 2; p++) {
    if (!hud_plays(p)) continue;
    const g_each_w& pl = g_game_w.player[p];
    // Mode 2 shows the running score without the bonus; the other modes show only what was added
    // since old_score.
    u32 value = g_game_w.oni_nonstop_mode == 2 ? pl.score - pl.bonus : pl.score - pl.old_score;
    bool cal = hud_calorie_on(p), extra = hud_extra();
    // Small digits at 196 fit under the calorie line in the short panel. Otherwise the large
    // digits are used, and on an extra stage the read-out moves them 19 pixels down, from -216 to
    // -197, by the height of the added row.
    if (cal && reverse(p) && !extra)
      digits(k_small, value, 9, p == 0 ? -148 : 258, 16, hud_score_y(196, 196, o), Z_DIGITS, grey_b(b));
    else
      digits(k_large, value, 9, p == 0 ? -140 : 266, 18, hud_score_y(188, cal ? -197 : -216, o), Z_DIGITS,
             grey_b(b));
    score_panel(p, b, o);
  }
  return count;
}

void hud_calorie_disp(int, int p, int scroll, int b, int o) {
  const g_each_w& pl = g_game_w.player[p & 1];
  u32 c = in_course() ? pl.cal : pl.cal - pl.old_cal;
  bool extra = hud_extra();
  int x = p == 0 ? -283 : 123;
  if (scroll && !extra) x += 7;
  // This replaces x altogether, including the 7-pixel shift above, so it has to come after it.
  if (g_game_w.oni_nonstop_mode == 1) x = p == 0 ? -275 : 131;
  int y = scroll ? 183 : 171;
  if (extra) y -= 396;
  // The side was already chosen by the 396-pixel move, so only the outward slide is added: up on
  // an extra stage, down otherwise.
  y = extra ? y - o : y + o;
  HudColour yellow = {b, b, 0, 128};
  // The value counts thousandths: 123,456 is drawn as 0123, the point and 456. The whole part
  // keeps four digits, so anything from 10,000 up loses its top digits.
  digits(k_kcal, c / 1000, 4, x + 42, 14, y, Z_DIGITS, yellow);
  hud_cell(HUD_SPR_SHEET, 512, 120, 14, 14, x + 56, y, Z_DIGITS, yellow);
  digits(k_kcal_dec, c % 1000, 3, x + 89, 13, y, Z_DIGITS, yellow);
  hud_cell(HUD_SPR_SHEET, 372, 148, 42, 14, x + 104, y, Z_DIGITS, yellow);
}

int hud_stage_disp(int, int, int count, int b, int o) {
  if (g_game_w.state == 48) return count;
  if (g_game_w.challenge_flag) {
    chal_disp_stage(b, o); // the challenge mode's own versus stage counter
    return count;
  }
  // With the course gauge in use the plate is drawn without a stage name. State 48 and the
  // challenge mode have already returned above, so they don't get the plate from here.
  if (g_game_w.use_oni_gauge <= 0) {
    if (hud_extra()) {
      hud_cell(HUD_SPR_SHEET, 90, 98, 76, 22, -38, 187 + o, Z_PLATE_TEXT, grey_b(b));
    } else {
      // final_fix picks the fifth name whatever the stage number is, and stages past 4 share that
      // cell. Stage 2 reads from 90 + 56 x 2 = 202.
      int i = g_game_w.final_fix ? 4 : hud_clamp(g_game_w.stage, 0, 4);
      hud_cell(HUD_SPR_SHEET, 90 + 56 * i, 80, 56, 18, -28, -206 - o, Z_PLATE_TEXT, grey_b(b));
    }
  }
  stage_plate(b, o);
  return count;
}

int hud_stage_count_disp(int, int count, int b, int o) {
  stage_plate(b, o);
  // The stage counts from 0, so stage 11 reads 0012. The limit stops the four places from rolling
  // over to 0000.
  int n = hud_clamp(g_game_w.stage + 1, 0, 9999);
  digits(k_stage, static_cast<u32>(n), 4, 14, 14, hud_gauge_y(-203, 190, o), Z_PLATE_TEXT, grey_b(b));
  return count;
}

int hud_endless_score_disp(int, int count, int b, int o) {
  const s32* w = hud_endless_work ? hud_endless_work() : nullptr;
  u32 n = w ? static_cast<u32>(w[65]) : 0;
  const g_each_w& pl = g_game_w.player[0];
  int y = hud_score_y(186, -214, o);
  digits(k_large, n, 7, -179, 18, y, Z_DIGITS, grey_b(b));
  digits(k_large, pl.score - pl.old_score, 9, -17, 18, y, Z_DIGITS, grey_b(b));
  float py = static_cast<float>(hud_score_y(181, -219, o));
  // The panel is built from its two 10-pixel ends, kept at natural size, and a single texel column
  // stretched over the 304 pixels between them, so the ends are not distorted.
  hud_cell_scaled(HUD_SPR_SHEET, 0, 208, 10, 32, -303, py, -293, py + 32, Z_PANEL, grey_b(b));
  hud_cell_scaled(HUD_SPR_SHEET, 10, 208, 1, 32, -293, py, 11, py + 32, Z_PANEL, grey_b(b));
  hud_cell_scaled(HUD_SPR_SHEET, 188, 208, 10, 32, 11, py, 21, py + 32, Z_PANEL, grey_b(b));
  return count;
}

int hud_difficulty_disp(int, int count, int s) {
  // Maps seq_kind to a label's row within a group of five; -1 means no label is drawn for that
  // kind.
  static const int k_index[8] = {-1, 1, 2, 3, -1, -1, 4, 0};
  for (int p = 0; p < 2; p++) {
    if (!hud_plays(p)) continue;
    const play_mode& m = g_game_w.player[p].mode;
    if (m.pccard_seq || m.mcard_seq) continue;
    int i = m.seq_kind < 8 ? k_index[m.seq_kind] : -1;
    if (i < 0) continue;
    bool extra = hud_extra(), rev = m.scroll == 1;
    int w = rev || extra ? 142 : 132;
    int y = extra ? -194 : m.scroll != 0 ? -186 : 171;
    if (hud_calorie_on(p) && m.scroll == 0) y += extra ? 19 : -19;
    // Player 1's label hangs from the left screen edge and player 2's from the right, so player
    // 2's x depends on the width: 320 - 142 = 178 for the wide label. The slide s pushes both
    // outwards.
    int x = p == 0 ? -320 - s : 320 - w + s;
    // The usual labels come in groups of five per player, with the scrolled set ten rows down: i =
    // 2 for player 2 in that set is row 17, texel 272. The solo picture has one label per player
    // and set, so it leaves i out.
    if ((g_game_w.eyetoy_flag & 0x08) && g_game_w.hand_solo_seq_kind == 1)
      hud_cell(HUD_SPR_SOLO_LEVELS, 0, 16 * (p + (rev ? 2 : 0)), w, 16, x, y, Z_LABEL, hud_grey(128));
    else
      hud_cell(HUD_SPR_LEVELS, 0, 16 * (i + 5 * p + (rev ? 10 : 0)), w, 16, x, y, Z_LABEL, hud_grey(128));
  }
  return count;
}

int hud_option_icons_disp(int, int count, int, int o) {
  for (int p = 0; p < 2; p++) {
    if (!hud_plays(p)) continue;
    const play_mode& m = g_game_w.player[p].mode;
    bool extra = hud_extra();
    int y = extra ? (p == 0 ? -218 : -202) : (p == 0 ? 182 : 198);
    if (hud_calorie_on(p)) {
      if (p == 0 && m.scroll == 0 && !extra) y -= 19;
      if (p == 1 && extra) y += 19;
    }
    // y already holds the right side's position, so it is passed for both cases and the call only
    // adds the slide in the proper direction.
    y = hud_score_y(y, y, o);
    int shift = (g_game_w.endless_flag & 1) ? 121 : 0;
    Icon icons[4];
    int n = option_icons(m, icons);
    if (n == 0) continue;
    int x = (p == 0 ? -95 : 95) + shift, total = 0;
    for (int k = 0; k < n; k++) {
      const Icon& ic = icons[k];
      int at = p == 0 ? x : x - ic.w;
      hud_cell(HUD_SPR_ICONS, ic.u, 13 * ic.row, ic.w, 13, at, y + 1, Z_PANEL, hud_grey(128));
      x += p == 0 ? ic.w + 12 : -(ic.w + 12);
      // The gap counts only between icons: widths 43 and 39 give 43 + 39 + 12 = 94. The frame
      // below is sized from this total.
      total += ic.w + (k ? 12 : 0);
    }
    float fy = static_cast<float>(y), w = static_cast<float>(total), sx = static_cast<float>(shift);
    // The three pieces must meet without a gap. For a total of 94 and no shift, player 1's run
    // from -109 to -101, -101 to -13 and -13 to 3; player 2's are the mirror image, from 109 down
    // to -3.
    if (p == 0) {
      frame_piece(sx - 109, fy, 8, 0, 8, 169);
      frame_piece(sx - 101, fy, w - 6, 8, 24, 169);
      frame_piece(sx + w - 107, fy, 16, 24, 40, 169);
    } else {
      frame_piece(sx + 101, fy, 8, 32, 40, 184);
      frame_piece(sx + 101 - (w - 6), fy, w - 6, 16, 32, 184);
      frame_piece(sx + 91 - w, fy, 16, 0, 16, 184);
    }
  }
  return count;
}

int hud_edit_name_disp(int obj, int count) {
  const play_mode& m1 = g_game_w.player[0].mode;
  if (!m1.mcard_seq || m1.pccard_seq) return count;
  bool extra = hud_extra();
  bool doubles = g_game_w.player[0].mode.style == 2 || g_game_w.player[1].mode.style == 2;
  int a = 0, y = extra ? -243 : 157;
  // There is one caption for both players, so each pass writes the same a and y, and where both
  // set a value player 2's stands.
  for (int p = 0; p < 2; p++) {
    if (!hud_plays(p)) continue;
    const play_mode& m = g_game_w.player[p].mode;
    if (m.scroll == 0) {
      if (hud_calorie_on(p)) y = extra ? -262 : 138;
    } else if (g_game_w.player[p ^ 1].mode.scroll != 0 || doubles) {
      y = extra ? -578 : -178;
    } else {
      // Only this player has scroll set, so the caption moves 64 pixels towards the other side. It
      // then has to clear that side's calorie line, hence the other player's flag and the 19-pixel
      // lift from 157 to 138.
      a = p == 0 ? 64 : -64;
      if (hud_calorie_on(p ^ 1)) y = extra ? -262 : 138;
    }
  }
  return bmfont_puts(obj, count, a - 110, y, edit_name_bracketed(), 0x1040C0B04ull, 128);
}

int hud_course_score_disp(int, int, int count, int b, int o) {
  for (int p = 0; p < 2; p++) {
    if (!hud_plays(p)) continue;
    const g_each_w& pl = g_game_w.player[p];
    // A dead player's score disappears, except in the challenge mode, where it stays up.
    if (pl.play_work.dead && !g_game_w.challenge_flag) continue;
    digits(k_stage, pl.score, 5, p == 0 ? -224 : 269, 14, -204 - o, Z_COURSE_DIGITS, grey_b(b));
  }
  return count;
}

int hud_course_time_disp(int, int, int count, int b, int o) {
  for (int p = 0; p < 2; p++) {
    if (!hud_plays(p)) continue;
    const g_each_w& pl = g_game_w.player[p];
    HudTime t = hud_time_split(pl.game_time + pl.game_time_total);
    bool small = hud_calorie_on(p) && reverse(p);
    const Font& f = small ? k_small : k_large;
    int step = small ? 16 : 18, sep_u = small ? SMALL_SEP_U : LARGE_SEP_U;
    int sep_w = (small ? 16 : 18) - p;
    int x = small ? (p == 0 ? -140 : 267) : (p == 0 ? -132 : 275);
    int y = small ? hud_score_y(196, -208, o) : hud_score_y(188, -216, o);
    // The groups run from the lowest up because drawing goes right to left, x moving one step
    // after each cell. In the large font player 1 gets hundredths at -132 and -150, a separator at
    // -168, then seconds from -186.
    const int groups[3] = {t.cs, t.sec, t.min};
    for (int g = 0; g < 3; g++) {
      for (int k = 0; k < 2; k++) {
        int d = k == 0 ? groups[g] % 10 : groups[g] / 10 % 10;
        hud_cell(HUD_SPR_SHEET, f.u + d * f.w, f.v, f.w, f.h, x, y, Z_DIGITS, grey_b(b));
        x -= step;
      }
      if (g < 2) {
        hud_cell(HUD_SPR_SHEET, sep_u, f.v, sep_w, f.h, x, y, Z_DIGITS, grey_b(b));
        x -= step;
      }
    }
    score_panel(p, b, o);
  }
  return count;
}

int hud_course_stage_disp(int, int, int count, int b, int o) {
  if (g_game_w.challenge_flag) return count;
  for (int p = 0; p < 2; p++) {
    if (!hud_plays(p)) continue;
    const g_each_w& pl = g_game_w.player[p];
    int grey = pl.play_work.dead ? b / 2 : b;
    // Without the cap, two places would show stage 100 as 00.
    u32 n = pl.play_stage > 99 ? 99 : pl.play_stage;
    digits(k_count, n, 2, p == 0 ? -26 : 28, 16, -206 - o, Z_PLATE_TEXT, grey_b(grey));
  }
  return count;
}

int hud_extra_time_disp(int, int count, int b) {
  // One time is shown for both players, the longer of the two.
  u32 t = g_game_w.player[0].game_time > g_game_w.player[1].game_time ? g_game_w.player[0].game_time
                                                                        : g_game_w.player[1].game_time;
  HudTime s = hud_time_split(t);
  const int values[3] = {s.cs, s.sec, s.min};
  // Six digits and two separators make eight 18-pixel cells from 54 down to -72, which centres the
  // time on x = 0.
  int x = 54;
  for (int g = 0; g < 3; g++) {
    for (int k = 0; k < 2; k++) {
      int d = k == 0 ? values[g] % 10 : values[g] / 10 % 10;
      hud_cell(HUD_SPR_SHEET, k_large.u + d * k_large.w, k_large.v, k_large.w, k_large.h, x, 180, 0xD000,
               grey_b(b));
      x -= 18;
    }
    if (g < 2) {
      hud_cell(HUD_SPR_SHEET, LARGE_SEP_U, k_large.v, 18, k_large.h, x, 180, 0xD000, grey_b(b));
      x -= 18;
    }
  }
  return count;
}

void hud_camera_demo_disp() {
  hud_cell(HUD_SPR_CAMERA, 0, 0, 300, 32, -314, -212, 0xFFFF, hud_grey(128));
  hud_cell(HUD_SPR_CAMERA, 0, 0, 300, 32, 15, 176, 0xFFFF, hud_grey(128));
}
