// The top-level tasks: reset the boot loader, wait for the disc and locate
// the mode modules, initialise the game work, then load the resident files
// and run the game.
#include "core/task.h"

#include "core/file.h"          // file_read_wait
#include "core/resident.h"      // resident_load, game_work_init
#include "core/util.h"          // loading ring
#include "core/vsync.h"         // sec_to_frames
#include "src/olmain/overlay.h" // module location

namespace {

TaskWork g_task;

struct BootWork {
  s32 step;    // 0, 1, 2, 3, 4, 100
  s32 counter; // frames in this task
  s32 located; // the mode modules have been located (kept over runs)
} g_boot;

} // namespace

const TopTask tblTopTask[4] = {task_reset, task_boot, task_game_init, task_game_run};

void task_bind(TaskWork* work, const TopTask* table) {
  work->table = table;
  work->hook = nullptr;
  work->index = 0;
}

int task_exec(TaskWork* work) {
  TaskResult r = {0, 0};
  work->table[work->index](&r);
  if (work->hook) work->hook(work->index);
  if (r.code == 1) return 1;
  if (r.code == 2) work->index = r.next;
  return 0;
}

int task_run() { return task_exec(&g_task); }
int task_current() { return g_task.index; }

// run_reset binds the table through this.
void task_bind_top() { task_bind(&g_task, tblTopTask); }

void task_reset(TaskResult* r) {
  g_boot.step = 0;
  *r = {2, 1};
}

void task_boot(TaskResult* r) {
  *r = {0, 0};
  g_boot.counter++;
  switch (g_boot.step) {
    case 0:
      loading_ring_reset();
      g_boot.counter = 0;
      g_boot.step = 1;
      break;
    case 1:
      if (file_read_wait() == 1) g_boot.step = 2;
      if (g_boot.counter > sec_to_frames(1)) loading_ring_draw();
      break;
    case 2:
      if (!g_boot.located) {
        SetOverlayPos_init();
        g_boot.step = 3;
      } else {
        g_boot.step = 4;
      }
      break;
    case 3:
      if (SetOverlayPos_main() == 1) {
        g_boot.located = 1;
        g_boot.step = 4;
      }
      break;
    case 4:
      g_boot.step = 100;
      break;
    case 100:
      *r = {2, 2};
      break;
  }
}

void task_game_init(TaskResult* r) {
  game_work_init();
  *r = {2, 3};
}

void task_game_run(TaskResult* r) {
  resident_load();
  *r = {0, 0};
}
