// The challenge mode's top: the three entry points the game-mode machine
// calls, and the step machine that runs the mode's screens in turn
// (set-up, style menu, select screen, play, results).
#include "src/CS/challenge/chal.h"
#include "src/CS/challenge/chal_sys.h"

#include "src/CS/game_flow.h"             // usr_work
#include "core/sound.h"                   // SdRequest
#include "src/AM/q840/play/play_flow.h"   // play_check_quit_hold

namespace {
// ChallengeInit clears the shared work and puts step0 on the set-up screen. ChallengeStep then
// runs the screen step0 names, one a call, and returns 1 when the mode is to end. Screens move on
// through chal_set_step, which also zeroes step and step_s, so the next call starts the new screen
// at its first state.
constexpr u32 SD_MODE_END = 0xF101;
} // namespace

void ChallengeInit() {
  g_game_w.challenge_flag = 1;
  chal_work_clear();
  usr_work[CHAL_USR_MODE_QUIT] = 0;
  step0 = CHAL_SCREEN_SETUP;
  g_game_w.last_data_addr = chal_bump_start();
  ChalWork* w = chal_get_work();
  w->step = 0;
  w->step_s = 0;
}

int ChallengeStep() {
  ChalWork* w = chal_get_work();
  switch (step0) {
    case CHAL_SCREEN_SETUP: chal_init(w); break;
    case CHAL_SCREEN_STYLE: chal_style(w); break;
    case CHAL_SCREEN_SELECT: chal_select(w); break;
    case CHAL_SCREEN_PLAY: chal_play(w); break;
    case CHAL_SCREEN_RESULT: chal_result(w); break;
    // Returns ahead of the counter, the fade and the quit check, so none of them runs on the
    // leaving call.
    case CHAL_SCREEN_LEAVE: return 1;
    default: break;
  }
  w->syscnt++;
  chal_sys_fade();
  play_check_quit_hold();
  return g_game_w.mode_quit_flg != 0 ? 1 : 0;
}

void ChallengeFinish() {
  SdRequest(SD_MODE_END);
  g_game_w.challenge_flag = 0;
}

void chal_set_step(s32 cmd) {
  if (cmd == CHAL_STEP_STAY) return;
  if (cmd == CHAL_STEP_NEXT) {
    // Indexed by the current screen: NEXT from the results (4) gives the select screen (2), which
    // closes the loop of subjects.
    static const s32 k_next[] = {CHAL_SCREEN_STYLE, CHAL_SCREEN_SELECT, CHAL_SCREEN_PLAY, CHAL_SCREEN_RESULT,
                                 CHAL_SCREEN_SELECT};
    if (step0 >= 0 && step0 <= CHAL_SCREEN_RESULT) step0 = k_next[step0];
  } else if (cmd == CHAL_STEP_BACK) {
    // Back from the style menu (1) gives LEAVE, so the following ChallengeStep returns 1.
    static const s32 k_back[] = {CHAL_SCREEN_SETUP, CHAL_SCREEN_LEAVE, CHAL_SCREEN_STYLE, CHAL_SCREEN_SELECT,
                                 CHAL_SCREEN_STYLE};
    if (step0 >= 0 && step0 <= CHAL_SCREEN_RESULT) step0 = k_back[step0];
  } else {
    step0 = cmd;
  }
  ChalWork* w = chal_get_work();
  w->step = 0;
  w->step_s = 0;
}
