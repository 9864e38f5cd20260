// The top-level task runner and its four tasks.
#pragma once

#include "platform/types.h"

struct TaskResult {
  s32 code; // 0 stay, 1 finished, 2 change to `next` from the next frame
  s32 next;
};

typedef void (*TopTask)(TaskResult* result);
typedef void (*TaskHook)(int index);

struct TaskWork {
  const TopTask* table;
  TaskHook hook; // always null
  s32 index;
};

extern const TopTask tblTopTask[4];

void task_bind(TaskWork* work, const TopTask* table);
int task_exec(TaskWork* work);
int task_run();
int task_current();

void task_reset(TaskResult* result);
void task_boot(TaskResult* result);
void task_game_init(TaskResult* result);
void task_game_run(TaskResult* result);

// Binds tblTopTask to the runner at task 0 (run reset).
void task_bind_top();
