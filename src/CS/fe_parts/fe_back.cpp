// The two full-screen layers behind the current front-end screen, chosen
// by its scene code and the course mode.
#include "src/CS/fe_parts/fe_parts.h"

#include "src/AM/q840/play/game_w.h" // state, oni_nonstop_mode, challenge_flag

namespace {

// Draws a back layer and, on most screens, a front layer over the full height, picked by the scene
// code that the state's enter function wrote to g_game_w.state.
constexpr int SCENE_STYLE = 9, SCENE_OPTION = 18, SCENE_RESULT = 6, SCENE_TRAINING = 48;
constexpr int SPR_BACK = 19, SPR_FRAME = 20, SPR_STYLE_BACK = 21, SPR_STYLE_SIDE = 22;
constexpr int SPR_COURSE_LIVES = 23, SPR_COURSE_NONSTOP = 24;

} // namespace

int fe_back_disp(int, int count) {
  if (g_game_w.challenge_flag != 0 || g_game_w.state == SCENE_TRAINING) return count;
  int back = SPR_BACK, front = SPR_FRAME, front_w = 640, front_z = 16384;
  switch (g_game_w.state) {
  case SCENE_STYLE:
    back = SPR_STYLE_BACK, front = SPR_STYLE_SIDE, front_w = 302;
    break;
  case SCENE_OPTION: front_z = 8192; break;
  // A negative front leaves out the second layer, so the result screen shows the back picture
  // alone.
  case SCENE_RESULT: front = -1; break;
  default:
    // The course mode counts only for scenes without a case above, so the option select keeps the
    // ordinary frame during a course.
    if (g_game_w.oni_nonstop_mode == 2)
      front = SPR_COURSE_NONSTOP, front_z = 8192;
    else if (g_game_w.oni_nonstop_mode == 1)
      front = SPR_COURSE_LIVES, front_z = 8192;
    break;
  }
  fe_sprite(back, -320, -224, 0, 0, 640, 448, 0);
  if (front >= 0) fe_sprite(front, -320, -224, 0, 0, front_w, 448, front_z);
  return count;
}
