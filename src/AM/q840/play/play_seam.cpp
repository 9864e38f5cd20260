// The entries the play core calls upward, and their stand-ins for as long as
// the part they belong to has not handed its own in.
#include "src/AM/q840/play/play_seam.h"

#include "src/AM/q840/play/game_w.h" // the lanes' stand-ins read the players' records

namespace {

void nothing() {}
void bk_setup_nothing(u8*) {}
void burst_nothing(int, int, int, int) {}
void burst_all_nothing(int, int, int) {}
void flash_nothing(int, int, int) {}
void life_nothing(int, int) {}
int no_sound_error() { return 0; }

// Lanes that show nothing keep no index of their own.
int disp_nct_standin(int p) { return g_game_w.player[p].play_work.disp_nct; }

// The lanes' scroll speed from the player's speed option.
int scroll_speed_standin(int p) {
  if (g_game_w.state == 3 || g_game_w.state == 38) return 64;
  int speed = static_cast<int>(g_game_w.player[p].mode.speed);
  return speed == 0 ? 16 : speed * 32;
}

const PlaySeam k_standins = {
    nothing,         nothing,      nothing,        nothing,           nothing,
    nothing,         bk_setup_nothing, burst_nothing, burst_all_nothing, flash_nothing,
    disp_nct_standin, scroll_speed_standin, life_nothing, no_sound_error, nothing,
};

PlaySeam g_seam = k_standins;

template <class F>
void take(F* dst, F src) {
  if (src) *dst = src;
}

} // namespace

const PlaySeam& play_seam() { return g_seam; }

void play_seam_set(const PlaySeam& s) {
  take(&g_seam.play_screen_init, s.play_screen_init);
  take(&g_seam.play_screen_finish, s.play_screen_finish);
  take(&g_seam.play_bk_stop, s.play_bk_stop);
  take(&g_seam.play_anime_init, s.play_anime_init);
  take(&g_seam.play_anime_step, s.play_anime_step);
  take(&g_seam.play_anime_finish, s.play_anime_finish);
  take(&g_seam.stage_bk_setup, s.stage_bk_setup);
  take(&g_seam.judge_burst_push, s.judge_burst_push);
  take(&g_seam.judge_burst_push_all, s.judge_burst_push_all);
  take(&g_seam.lane_flash_set, s.lane_flash_set);
  take(&g_seam.lane_get_disp_nct, s.lane_get_disp_nct);
  take(&g_seam.lane_get_scroll_speed, s.lane_get_scroll_speed);
  take(&g_seam.hud_set_course_life, s.hud_set_course_life);
  take(&g_seam.sound_error_get, s.sound_error_get);
  take(&g_seam.sound_error_poll, s.sound_error_poll);
}

void play_seam_reset() { g_seam = k_standins; }
