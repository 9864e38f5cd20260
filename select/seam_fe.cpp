// Stand-ins for the front end's shared helpers until the front end's own
// land: the streaks and the guide bar draw nothing, the wipe draws its
// closing bars, the background is a plain ground, the stage chips count
// from the game record, and the pad gates read the ports of the players
// who have entered.
#include "select/msel_fe.h"

#include "core/pad.h"                // pad_held, pad_trigger, PAD_*
#include "select/msel_int.h"         // msel_spr, msel_rect
#include "src/AM/q840/play/game_w.h" // g_game_w

void fe_lines_init(int) {}
void fe_lines_move(int) {}
void fe_lines_draw() {}

void fe_wipe_draw(int closing, int kind, int, int time, int duration) {
  int level = duration > 0 ? time * 4096 / duration : 4096;
  if (level > 4096) level -= 4096;
  level = msel_clamp(level, 0, 4096);
  if (kind == 2) {
    int s = level * 224 / 4096;
    int h = closing ? s : 224 - s;
    msel_rect(-320, -224, 640, h, 0, 0, 0, 128, 65534);
    msel_rect(-320, 224 - h, 640, h, 0, 0, 0, 128, 65534);
  }
}

int fe_bar_disp(int, int count, int, int, int) { return count; }
void fe_bar_blink_reset() {}

// A plain night-blue ground in place of the front end's two layers.
int fe_back_disp(int, int count) {
  for (int i = 0; i < 14; i++) msel_rect(-320, -224 + 32 * i, 640, 32, 8 + 2 * i, 10 + 2 * i, 40 + 4 * i, 128, 0);
  return count;
}

int fe_stages_left(int style) {
  const G_GAME_W_& g = g_game_w;
  int left = g.start_chip + g.extra_chip - g.use_chip - g.lost_chip;
  if (style < 0) return 1;
  if (style == 2 || style == 5) left /= 2;
  return left == 0 ? 1 : left;
}

int fe_player_active(int p) { return g_game_w.player[p].select != 0; }
int fe_decide_trg(int p) {
  return fe_player_active(p) && g_game_w.player[p].play_time >= 21 && (pad_trigger(p) & (PAD_START | PAD_CIRCLE));
}
int fe_cancel_trg(int p) {
  return fe_player_active(p) && g_game_w.player[p].play_time >= 21 && (pad_trigger(p) & PAD_CROSS);
}
int fe_right_trg(int p) { return fe_player_active(p) && (pad_trigger(p) & PAD_RIGHT); }
int fe_left_trg(int p) { return fe_player_active(p) && (pad_trigger(p) & PAD_LEFT); }
int fe_right_on(int p) { return fe_player_active(p) && (pad_held(p) & PAD_RIGHT); }
int fe_left_on(int p) { return fe_player_active(p) && (pad_held(p) & PAD_LEFT); }
