// The entries the play core calls upward, and their stand-ins for as long as
// the part they belong to has not handed its own in.
#include "src/AM/q840/play/play_seam.h"

#include <cstring>

#include "src/AM/q840/play/game_w.h" // the lanes' stand-ins read the players' records

namespace {

void nothing() {}
void nothing_p(int) {}
void nothing_work(void*) {}
void nothing_ctx(s32*) {}
int done_work(void*) { return 4; }
int done_ctx(s32*) { return 1; }
void bk_setup_nothing(u8*, u32) {}
void burst_nothing(int, int, int, int) {}
void burst_all_nothing(int, int, int) {}
void flash_nothing(int, int, int) {}
void life_nothing(int, int) {}
int no_sound_error() { return 0; }
// No background picture to read: the read is taken, and at once there is
// nothing to register.
int read_taken(u32, int) { return 1; }
int read_nothing() { return -1; }
int anime_taken(int) { return 1; }
int bank_in(int) { return 1; }
int no_press(int) { return 0; }
u8 menu_closed() { return 0; }
int chal_result_work_bytes(void*) { return 96; }
// The beginner animation counts as in memory, as its wait would mark it.
int anime_done(int p) {
  (p == 0 ? g_game_w.anime1_load_flg : g_game_w.anime2_load_flg) = 1;
  return 1;
}

// Lanes keep a freeze arrow on screen until it has ended, so the freeze
// processing reaches it however fast the arrows scroll: the index these
// lanes keep is the first record before the display cursor whose freeze
// has not ended (a freeze's panels get their length once it has).
int g_kept_nct[2];

bool freeze_open(const sequence& r) {
  if (r.kind < 0 || r.hold_stat[0] == SEQ_NO_HOLD || r.judge_count == SEQ_NOT_JUDGED) return false;
  const note_status& row = g_game_w.note_status_table[r.kind < NOTE_ROWS ? r.kind : 0];
  for (int j = 0; j < 8; j++)
    if (row.state[j] == 1 && row.length[j] != 0 && r.hold_length[j] == 0) return true;
  return false;
}

int disp_nct_standin(int p) {
  const g_each_w& pl = g_game_w.player[p];
  int disp = pl.play_work.disp_nct;
  int& kept = g_kept_nct[p];
  if (kept > disp || kept < 0) kept = 0;
  while (kept < disp && kept < SEQUENCE_MAX && !freeze_open(pl.sequence_buff[kept])) kept++;
  return kept < disp ? kept : disp;
}

// The lanes' scroll speed from the player's speed option.
int scroll_speed_standin(int p) {
  if (g_game_w.state == 3 || g_game_w.state == 38) return 64;
  int speed = static_cast<int>(g_game_w.player[p].mode.speed);
  return speed == 0 ? 16 : speed * 32;
}

const PlaySeam k_standins = {
    .play_screen_init = nothing,
    .play_screen_finish = nothing,
    .play_screen_disp = nothing,
    .play_screen_clip_reset = nothing,
    .play_bk_stop = nothing,
    .play_anime_init = nothing,
    .play_anime_step = nothing,
    .play_anime_finish = nothing,
    .play_anime_set_inst_mode = nothing,
    .play_anime_step_inst = nothing,
    .stage_bk_setup = bk_setup_nothing,
    .step_lane_init = nothing,
    .step_lane_disp = nothing,
    .step_lane_finish = nothing,
    .judge_burst_push = burst_nothing,
    .judge_burst_push_all = burst_all_nothing,
    .lane_flash_set = flash_nothing,
    .lane_get_disp_nct = disp_nct_standin,
    .lane_get_scroll_speed = scroll_speed_standin,
    .marker_anime_reset = nothing_p,
    .hud_set_course_life = life_nothing,
    .hud_light_rect_clear = nothing,
    .play_hud_load_disp = nothing,
    .play_hud_demo_disp = nothing_p,
    .play_hud_gauge_init = nothing,
    .back_anime_init = nothing,
    .back_anime_set_inst_mode = nothing,
    .back_anime_step = nothing,
    .back_anime_disp = nothing_p,
    .back_anime_set_normal_anime = nothing_p,
    .back_anime_finish = nothing,
    .result_init = nothing_work,
    .result_disp = done_work,
    .result_reset_combo = nothing,
    .course_result_disp = done_work,
    .special_ending_disp_init = nothing_work,
    .special_ending_disp_step = done_work,
    .fe_flow_init = nothing_ctx,
    .fe_flow_step = done_ctx,
    .fe_flow_term = nothing_ctx,
    .end_picture_init = nothing,
    .end_picture_disp = nothing,
    .sound_error_get = no_sound_error,
    .sound_error_poll = nothing,
    .sound_error_clear = nothing,
    .sysSetMusicBk = read_taken,
    .sysWaitMusicBk = read_nothing,
    .sysReadAnimeInit2 = anime_taken,
    .sysReadAnimeWait2 = anime_done,
    .game_start_tex_reset = nothing,
    .tex_bank_load = bank_in,
    .play_screen_clip_set = nothing,
    .fe_decide_trg = no_press,
    .play_hud_disp = nothing,
    .result_work_init_chal = chal_result_work_bytes,
    .train_is_menu_open = menu_closed,
};

PlaySeam g_seam = k_standins;

// Copies every non-null entry of `src` over `dst`. The table is a run of
// function pointers, so walking it as one keeps this in step with the
// header without a line per entry.
using Entry = void (*)();
static_assert(sizeof(PlaySeam) % sizeof(Entry) == 0);

} // namespace

const PlaySeam& play_seam() { return g_seam; }

void play_seam_set(const PlaySeam& s) {
  constexpr size_t n = sizeof(PlaySeam) / sizeof(Entry);
  Entry src[n];
  Entry dst[n];
  std::memcpy(src, &s, sizeof s);
  std::memcpy(dst, &g_seam, sizeof g_seam);
  for (size_t i = 0; i < n; i++)
    if (src[i]) dst[i] = src[i];
  std::memcpy(&g_seam, dst, sizeof g_seam);
}

void play_seam_reset() { g_seam = k_standins; }
