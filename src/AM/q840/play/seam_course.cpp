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
