// Stand-ins for the front end's shared helpers as the result screens use
// them: the fade, the stage result's background, the guide bar of the
// result kinds 3 and 4 with its hints, and the pad gates of entered
// players. They go when the front end's helpers are built.
#include "src/AM/q840/disp/seam_fe.h"
#include "src/AM/q840/disp/hud_int.h"

#include "core/pad.h"                // pad_trigger
#include "core/sys_w.h"              // v_counter
#include "data/savedata.h"           // MaxStage
#include "src/AM/q840/play/game_w.h" // select, play_time, chips

namespace {

// Indexed by label: label n is the row at v = 22 * n of picture 25, so an entry here must match
// the width drawn in that row.
constexpr int k_label_w[18] = {142, 156, 102, 42, 82, 122, 108, 92, 74, 42, 42, 42, 60, 42, 102, 102, 112, 80};
constexpr int k_icon_w[8] = {24, 24, 24, 24, 44, 44, 56, 56};
constexpr int k_icon_h[8] = {24, 24, 24, 24, 24, 24, 16, 16};
// The alphas are 0 because each kind of wipe sets its own before drawing.
constexpr HudColour k_wipe[4] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {255, 0, 0, 0}, {114, 218, 249, 0}};

bool entered(int p) { return g_game_w.player[p & 1].select != 0; }

// A negative icon draws the label alone, still 4 units right of x.
void hint(int icon, int label, int x, int y, int b) {
  HudColour c = {b, b, b, 128};
  int iw = icon >= 0 ? k_icon_w[icon] : 0;
  if (icon >= 0) hud_cell(26 + icon, 0, 0, iw, k_icon_h[icon], x, y, 36864, c);
  hud_cell(25, 0, 22 * label, k_label_w[label], 22, x + iw + 4, y, 36864, c);
}

// Centres icon, 4-unit gap and label together on x0 + 320. Icon 1 with label 12 is 24 + 4 + 60 =
// 88 wide, so with x0 = -320 it starts at -44. The icon indexes the table unchecked and must not
// be negative.
int centred(int x0, int icon, int label) { return x0 + 320 - k_label_w[label] / 2 - (k_icon_w[icon] + 4) / 2; }

void two_hints(int x0, int y, int b) {
  hint(1, 12, x0 + 160 - k_label_w[12] / 2, y, b);
  hint(0, 13, x0 + 480 - k_label_w[13] / 2 - (k_icon_w[0] + 4) / 2, y, b);
}

// The hints blink between 128 and 64 as bit 5 of the counter flips, every 32 counts. Kinds other
// than 3 and 4 get no hints.
void bar_items(int x0, int y, int kind) {
  int b = g_sys_w.v_counter & 32 ? 128 : 64;
  int left = g_game_w.start_chip + g_game_w.extra_chip - g_game_w.use_chip;
  if (kind == 3) {
    if (g_game_w.event_mode && SaveData.Option.MaxStage[1] && left == 0 && g_game_w.lost_chip == 0)
      hint(1, 12, centred(x0, 1, 12), y, b);
    else if (g_game_w.event_mode)
      two_hints(x0, y, b);
    else if (SaveData.Option.MaxStage[1] == 0 && g_game_w.extra_stage == 0)
      hint(1, 13, centred(x0, 1, 13), y, b);
    else
      hint(1, 12, centred(x0, 1, 12), y, b);
  } else if (kind == 4) {
    if (g_game_w.event_mode)
      two_hints(x0, y, b);
    else
      hint(1, 13, centred(x0, 1, 13), y, b);
  }
}

} // namespace

void fe_wipe_draw(int closing, int kind, int colour, int time, int duration) {
  if (duration <= 0) duration = 1;
  int level = time * 4096 / duration;
  // Time past the duration starts a second pass: at one and a half durations 6144 becomes 2048,
  // half way. Exactly 4096 stays at the end of the first pass.
  if (level > 4096) level -= 4096;
  level = hud_clamp(level, 0, 4096);
  HudColour c = k_wipe[colour & 3];
  if (kind == 0) {
    int s = level * 128 / 4096;
    c.a = closing ? s : 128 - s;
    if (c.a > 0) hud_rect(-320, -224, 640, 448, 65534, c);
  } else if (kind == 1) {
    int s = level * 640 / 4096;
    c.a = 128;
    hud_rect(-320, -224, static_cast<float>(closing ? s : 640 - s), 448, 65534, c);
  } else {
    // Each bar grows to half the screen's height, 224, so the two meet at y = 0.
    int s = level * 224 / 4096, h = closing ? s : 224 - s;
    c.a = 128;
    if (h > 0) {
      hud_rect(-320, -224, 640, static_cast<float>(h), 65534, c);
      hud_rect(-320, static_cast<float>(224 - h), 640, static_cast<float>(h), 65534, c);
    }
  }
}

int fe_bar_disp(int, int count, int kind, int time, int duration) {
  if (g_game_w.challenge_flag || g_game_w.state == 48) return count;
  // Without a duration the level becomes 4096, so the bar stands fully in.
  if (duration < 1) time = duration = 1;
  int level = time * 4096 / duration;
  // The bar moves only in the last quarter before 4096 and leaves over the next 1024. At level
  // 3584 slide is 512 and y is 212; at rest y is 196, and at 228 the strip starts at the screen's
  // bottom edge, 224.
  int slide = level <= 4096 ? hud_clamp(level - 3072, 0, 1024) : hud_clamp(5120 - level, 0, 1024);
  int y = 228 - slide * 32 / 1024;
  hud_rect(-320, static_cast<float>(y - 4), 640, 32, kind == 2 ? 12288 : 4096, {0, 0, 0, 64});
  bar_items(-320, y, kind);
  return count;
}

int fe_back_disp(int, int count) {
  if (g_game_w.challenge_flag || g_game_w.state == 48) return count;
  hud_cell(19, 0, 0, 640, 448, -320, -224, 0, hud_grey(128));
  return count;
}

int fe_decide_trg(int p) {
  // Presses count only once the player's play_time reaches 21; the left and right gates have no
  // such wait.
  return entered(p) && g_game_w.player[p & 1].play_time >= 21 && (pad_trigger(p & 1) & (PAD_START | PAD_CIRCLE));
}

int fe_cancel_trg(int p) {
  return entered(p) && g_game_w.player[p & 1].play_time >= 21 && (pad_trigger(p & 1) & PAD_CROSS);
}

int fe_right_trg(int p) { return entered(p) && (pad_trigger(p & 1) & PAD_RIGHT); }
int fe_left_trg(int p) { return entered(p) && (pad_trigger(p & 1) & PAD_LEFT); }
