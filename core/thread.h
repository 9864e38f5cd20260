// Thin wrappers over the kernel's thread and semaphore calls, with their
// failure lines, and the worker-thread runner for long jobs.
#pragma once

#include "platform/types.h"

int SemaCreate(int max, int initial, u32 option);
int SemaWait(int id);
int SemaSignal(int id);
int SemaSignalI(int id);
int SemaDrain(int id);
int SemaDelete(int id);
int ThreadCreate(void (*entry)(void*), void* stack, int size, int priority);
int ThreadStart(int id, void* argument);
int ThreadCreateStart(void (*entry)(void*), void* stack, int size, int priority, int unused, void* argument);
int ThreadDelete(int id);
int ThreadSetPriority(int priority);
int ThreadGetPriority();

// The main thread's priority.
constexpr int MAIN_THREAD_PRIORITY = 16;
// The worker's priority when the job asks for none.
constexpr int WORKER_DEFAULT_PRIORITY = 17;

typedef void (*BgloadJob)(void*);

// The words of the file-pack job: the five of the job (list, dst, out, max,
// base), then the lengths that bound it and its result.
struct BgloadFilepackArgs {
  u32 list;       // first record
  u32 dst;        // first output address
  void* out;      // _tag_cFilepackData array
  s32 max;        // most items to decode; 0 or less = no limit
  u32 base;       // the address that offsets count from
  u32 list_len;   // bytes of the record list
  u32 base_len;   // bytes from base that items may use
  u32 dst_cap;    // room from dst
  s32 out_cap;    // entries of out
  s32 result;     // items decoded, or -1 when the pack was damaged
};

struct BgloadWork {
  s32 step;            // 0 start, 1 wait for the job, 2 clean up
  BgloadJob job;
  s32 priority;
  s32 vblank_sema;
  s32 done_sema;
  s32 caller_tid;
  s32 worker_tid;
  s32 prio_result;     // result of the last priority change
  BgloadFilepackArgs filepack;
};

void bgload_request(BgloadJob job, int priority);
int bgload_run();
void bgload_job_end();
BgloadWork* bgload_work();
