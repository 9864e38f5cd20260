// Who plays and on which pad: the main player, double play, the pads'
// mapping modes, workout players and the vibration pads.
#include "src/AM/q840/play/play.h"
#include "src/AM/q840/play/play_int.h"

#include "data/savedata.h" // SaveData.Option, wk_save

#include <bit> // popcount

bool any_double() { return g_game_w.player[0].mode.style == 2 || g_game_w.player[1].mode.style == 2; }

bool judge_state() {
  switch (g_game_w.state) {
    case 4: case 7: case 8: case 37: case 48: case 49: return true;
    default: return false;
  }
}

int pad_mode(int port) {
  // Double play comes first, so both ports get 3, even the one whose own style is the partner
  // slot.
  if (any_double()) return 3;
  return player_plays(port) ? 1 : 0;
}

bool workout_player(int p) {
  return SaveData.wk_save[p].calorie_check != 0 && g_game_w.player[p].mode.style != 2;
}

// A player whose select is 2 or 4 wins, player 0 first. Failing that the answer is 0 as soon as
// either side plays, and -1 when neither does.
int play_main_player() {
  for (int p = 0; p < 2; p++)
    if (g_game_w.player[p].select == 2 || g_game_w.player[p].select == 4) return p;
  if (!player_plays(0) && !player_plays(1)) return -1;
  return 0;
}

void play_vibrate(int p, int actuator, int level, int frames) {
  int port = p;
  // In endless play the pad follows the flag's bit 0x02, not the player number.
  if (endless_play()) port = (g_game_w.endless_flag & 0x02) ? 1 : 0;
  if (!any_double()) {
    pad_vibrate(port, actuator, level, frames);
    return;
  }
  // In double play nothing vibrates unless DPlay is 1; KeyConfig[1] then chooses between the one
  // port and both.
  if (SaveData.Option.DPlay != 1) return;
  if (SaveData.Option.KeyConfig[1] == 1) {
    pad_vibrate(port, actuator, level, frames);
    return;
  }
  pad_vibrate(0, actuator, level, frames);
  pad_vibrate(1, actuator, level, frames);
}

// Bit i stands for panel i: arrows on panels 0 and 3 give 9.
int row_arrow_mask(const note_status& row) {
  int mask = 0;
  for (int i = 0; i < 8; i++)
    if (row.state[i] == 1 || row.state[i] == 4) mask |= 1 << i;
  return mask;
}

int bit_count(u32 mask) { return std::popcount(mask); }
