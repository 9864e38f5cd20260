// The edit names of the decided song and their lookup at every song
// decision. The names come from the memory card through the edit library:
// at most 30 are read, and each copy stays within its 12 bytes with its
// terminator forced.
#include "select/msel_edit.h"

#include "data/minfo.h"              // music_info
#include "select/msel.h"             // msel_work, msel_main_player
#include "src/AM/q840/play/game_w.h" // g_game_w

#include <cstring> // memset, memcpy

u8 msel_edit_names[MSEL_EDIT_NAMES][MSEL_EDIT_NAME_BYTES];

int msel_edit_style(int style) { return style == 1 || style == 5 ? 0 : style == 2 ? 2 : 1; }

int msel_edit_names_load(u16 verm_num, int style) {
  std::memset(msel_edit_names, 0, sizeof msel_edit_names);
  if (!g_game_w.lib_loaded) return 0;
  u8 got[MSEL_EDIT_NAMES][MSEL_EDIT_NAME_BYTES] = {};
  int n = msel_edit_lib().edit_play_list(verm_num, style, got, MSEL_EDIT_NAMES);
  n = n < 0 ? 0 : n > MSEL_EDIT_NAMES ? MSEL_EDIT_NAMES : n;
  for (int i = 0; i < n; i++) {
    std::memcpy(msel_edit_names[i], got[i], MSEL_EDIT_NAME_BYTES);
    msel_edit_names[i][MSEL_EDIT_NAME_BYTES - 1] = 0;
  }
  return n;
}

int msel_edit_main_style() {
  int main = msel_main_player();
  return msel_edit_style(g_game_w.player[main < 0 ? 0 : main & 1].mode.style);
}

void msel_edit_lookup(const msel_work* w) {
  const music_info* mip = g_game_w.mip;
  if (mip == nullptr) return;
  msel_edit_names_load(mip->verm_num, msel_edit_main_style());
  int c = w->edit_cursor < 0 ? 0 : w->edit_cursor >= MSEL_EDIT_NAMES ? MSEL_EDIT_NAMES - 1 : w->edit_cursor;
  std::memcpy(g_game_w.edit_name, msel_edit_names[c], MSEL_EDIT_NAME_BYTES);
  msel_edit_lib().edit_play_select(g_game_w.edit_name);
}
