// The HUD's and the result screens' entries of the play machine's upward
// table, handed in once when the game starts.
#include "src/AM/q840/disp/hud.h"
#include "src/AM/q840/disp/result.h"

#include "src/AM/q840/play/play_seam.h" // PlaySeam, play_seam_set

namespace {

// The play machine hands the result screens its scene work as bytes.
void result_init_work(void* w) { result_init(static_cast<result_work*>(w)); }
int result_disp_work(void* w) { return result_disp(static_cast<result_work*>(w)); }
int course_result_disp_work(void* w) { return course_result_disp(static_cast<result_work*>(w)); }

} // namespace

void play_hud_seam_install() {
  PlaySeam s{};
  s.result_init = result_init_work;
  s.result_disp = result_disp_work;
  s.result_reset_combo = result_reset_combo;
  s.course_result_disp = course_result_disp_work;
  s.result_work_init_chal = result_work_init_chal;
  s.hud_set_course_life = hud_set_course_life;
  s.hud_light_rect_clear = hud_light_rect_clear;
  s.play_hud_load_disp = play_hud_load_disp;
  s.play_hud_demo_disp = play_hud_demo_disp;
  s.play_hud_gauge_init = play_hud_gauge_init;
  s.play_hud_disp = play_hud_disp;
  play_seam_set(s);
}
