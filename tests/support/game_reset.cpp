// The tests' game record reset (game_reset.h).
#include "tests/support/game_reset.h"

#include "core/sys_w.h"                  // frame counters
#include "data/savedata.h"               // SaveData, OptionDefault
#include "src/AM/q840/play/game_w.h"     // g_game_w
#include "src/AM/q840/play/play_seam.h"  // play_seam_reset

#include <cstring> // memset

// Zeroes the game and save records, then sets the values tests start from, so anything a test
// changed in them before this call is lost. Both players get the same mode fields; only player 0
// gets a style and select.
void test_game_reset(u32 u_counter) {
  std::memset(&g_game_w, 0, sizeof g_game_w);
  std::memset(&SaveData, 0, sizeof SaveData);
  SaveData.Option = OptionDefault;
  g_sys_w.v_counter = g_sys_w.s_counter = 1000;
  g_sys_w.u_counter = u_counter;
  play_seam_reset();
  for (int p = 0; p < 2; p++) {
    play_mode& m = g_game_w.player[p].mode;
    m.seq_kind = 1;
    m.seq_transfer = 1;
    m.edseq_id = -1;
  }
  g_game_w.player[0].mode.style = 1;
  g_game_w.player[0].select = 2;
  g_game_w.state = 4;
}
