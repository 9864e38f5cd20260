// The resets of the game work between games: the player records and mode
// flags, the game-work init of top-level task 2, and the modes' usr_work.
#include "core/resident.h"

#include "core/sound.h" // SdRequest
#include "src/AM/q840/play/game_w.h"
#include "src/CS/game_flow.h" // usr_work

#include <cstring> // memset

namespace {

void players_clear() {
  for (g_each_w& p : g_game_w.player) std::memset(&p, 0, sizeof p);
}

} // namespace

void game_work_reset() {
  players_clear();
  g_game_w.oni_nonstop_mode = 0;
  g_game_w.nonstop_selopt_flag = 0;
  g_game_w.nononi_msel_flag = 0;
  g_game_w.endless_flag = 0;
  g_game_w.eyetoy_flag = 0;
  g_game_w.diet_flg = 0;
  g_game_w.to_opt_select = 0;
  g_game_w.mode_select_beginner = 0;
  g_game_w.challenge_flag = 0;
  g_game_w.use_oni_gauge = 0;
  g_game_w.judge_invalid = 0;
  usr_work[2] = 0;
}

void game_work_init() {
  resident_load_reset();
  players_clear();
  g_game_w.rloadtex_num = 0;
  g_game_w.challenge_flag = 0;
  g_game_w.use_oni_gauge = 0;
  g_game_w.judge_invalid = 0;
  g_game_w.eyetoy_flag &= ~0x08;
}

void usr_work_reset() {
  std::memset(usr_work, 0, sizeof usr_work);
  SdRequest(SD_CODE_STOP_MUSIC);
}
