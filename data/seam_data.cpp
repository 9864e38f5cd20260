// Stand-in for the services of other subsystems that the save data and the
// song table call, until they are built: the course table is a blank table
// of 36 rows in which no course has been passed, and the other hooks do
// nothing.
#include "data/minfo.h"
#include "data/savedata.h"
#include "render/render.h"
#include "src/AM/q840/play/onimode.h"

#include <cstddef> // size_t

namespace {
oni_course g_course_standin[36];
}

oni_course* onimode_get_course_list(int id) {
  return (id >= 1 && id <= 36) ? &g_course_standin[id - 1] : nullptr;
}


int is_oni_course_passed(int, int) { return 0; }
int is_non_course_passed_for_secret(int, int) { return 0; }
