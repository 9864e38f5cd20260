// Stand-in for the memory-card layer, and for the services of other
// subsystems that the save data and the song table call, until they are
// built: the course table is a blank table of 36 rows, the workout record
// answers with its defaults (weight 500, no targets, no course), and the
// other hooks do nothing.
#include "data/diet.h"
#include "data/info.h"
#include "data/savedata.h"
#include "render/render.h"
#include "src/AM/q840/doll/doll.h"
#include "src/AM/q840/play/onimode.h"

#include <cstddef> // size_t

int RequestAutoSave;
int DietSaveMode;
int SysIconLoaded;

void sysMCInit(int) {}
void cmes_clear_yesno() {}
void cmes_clear_ok() {}
void cmes_set_language(int) {}
void diet_data_sync_shadow() {}

void diet_set_default(int) {}
int diet_get_weight(int) { return 500; }
int diet_get_target_time(int) { return 0; }
int diet_get_target_calorie(int) { return 0; }
int diet_get_course_flag(int) { return 0; }
void sprset_play_load() {}
void info_release(int) {}
void ps2dancerInitHide() {}

namespace {
oni_course g_course_standin[36];
}

oni_course* onimode_get_course_list(int id) {
  return (id >= 1 && id <= 36) ? &g_course_standin[id - 1] : nullptr;
}

