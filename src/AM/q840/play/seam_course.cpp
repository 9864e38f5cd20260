// Stand-in for the course work until course mode is built: the playing
// course is the course table's row of the course being played.
#include "src/AM/q840/play/game_w.h"
#include "src/AM/q840/play/onimode.h"

namespace {
const oni_course* playing() { return onimode_get_course_list(g_game_w.oni_nonstop_course_id); }
} // namespace

int onimode_get_start_life() {
  const oni_course* c = playing();
  return c ? c->start_life : 0;
}

int onimode_get_add_life(int stage) {
  const oni_course* c = playing();
  if (!c || stage < 0 || static_cast<u32>(stage) >= ONI_STAGE_MAX) return 0;
  return c->mode[stage].add_life;
}

// No course is played yet: no stage plays a song, the course has no
// stages and no record id, and its loads do nothing.
void onimode_set_playmode(int, int) {}
music_info* onimode_get_mip(int) { return nullptr; }
int onimode_get_real_stage_num(int) { return 0; }
void onimode_ta_load(int) {}
void onimode_course_load(int) {}
int onimode_get_irid(int, int) { return 0; }
void onimode_nonstop_option_check() {}
