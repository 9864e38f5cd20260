// The song wheel's screen title with its unfolding subtitle, the sort
// label that names the current order and slides away while it changes,
// and the option mark of each player whose play options are not the
// defaults.
#include "select/msel.h"

#include "select/msel_int.h"         // drawing helpers
#include "src/AM/q840/play/game_w.h" // g_game_w

namespace {

constexpr int PIC_TITLE = 61, PIC_SUBTITLE = 62, PIC_SORT = 67;
constexpr u8 EYETOY_CAMERA = 0x01, EYETOY_INPUT_OFF = 0x04;

int sort_frame(int mode) {
  switch (mode) {
  case 2: return 1;
  case 4: return 2;
  case 3: return 3;
  default: return 0;
  }
}

} // namespace

int msel_player_mark(int p) {
  const play_mode& m = g_game_w.player[p].mode;
  bool defaults = m.speed == 2 && m.boost == 0 && m.hidden == 0 && m.seq_transfer == 1 && m.thinout == 0 &&
                  m.vivid == 1 && m.anime == 0 && m.dark == 0 && m.scroll == 0 && m.freeze == 1;
  return defaults ? 0 : 1;
}

void msel_title_disp(msel_work*, int t, int d) {
  int P = msel_phase(t, d);
  bool closing = P > 4096;
  int k = closing ? 1024 : msel_clamp1024(P);
  msel_spr_grey(PIC_TITLE, 295 * k / 1024 - 600, -211, 280, 32, 0, 0, 128, 28672);
  int k2 = closing ? msel_clamp1024(5120 - P) : msel_clamp1024(P - 3072);
  int h = (152 * k2 / 1024) / 2;
  msel_spr_quad(PIC_SUBTITLE, -229 - h, -179, -229 + h, -163, 0, 0, 152, 16, 128, 28672);
}

int msel_sort_label_disp(msel_work* w, int, int prim, int t, int d) {
  if (g_game_w.oni_nonstop_mode != 0 || (g_game_w.eyetoy_flag & EYETOY_CAMERA)) return prim;
  int P = msel_phase(t, d);
  int x;
  if (P == 4096) {
    int a = w->sort_anim - 16;
    x = 180 + 200 * (a < 0 ? -a : a) / 16;
  } else {
    int k = P > 4096 ? 1024 : msel_clamp1024(P - 3072);
    x = 180 + 140 - 140 * k / 1024;
  }
  msel_spr_grey(PIC_SORT, x, -188, 140, 32, 0, 32 * sort_frame(g_game_w.music_select_mode), 128, 20480);
  int s = 140 * msel_clamp1024(P - 2048) / 1024;
  for (int p = 0; p < 2; p++) {
    if (!msel_player_active(p) || !msel_player_mark(p)) continue;
    int mx = p == 0 ? -460 + s : 320 - s;
    int my = (p == 1 && (g_game_w.eyetoy_flag & EYETOY_CAMERA)) ? -186 : -152;
    int z = (g_game_w.eyetoy_flag & EYETOY_INPUT_OFF) ? 28672 : 45056;
    msel_spr_grey(PIC_SORT, mx, my, 140, 32, 0, 128 + 64 * (1 - p), 128, z);
  }
  return prim;
}
