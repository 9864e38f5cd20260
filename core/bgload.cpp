// The worker-thread runner: one long job at a time on a thread below the
// main thread, which runs while the main thread sleeps in its frame wait.
#include "core/busy.h"   // bit 0x08 for the worker
#include "core/thread.h"
#include "core/vsync.h"  // frame hooks

#include "platform/kernel/kernel.h" // PollSema, ExitDeleteThread, GetThreadId

namespace {

BgloadWork g_bg;
alignas(16) u8 g_worker_stack[4096];

void wait_hook() { SemaWait(g_bg.vblank_sema); }
void vblank_hook() { SemaSignalI(g_bg.vblank_sema); }

} // namespace

BgloadWork* bgload_work() { return &g_bg; }

void bgload_request(BgloadJob job, int priority) {
  g_bg.step = 0;
  g_bg.job = job;
  g_bg.priority = priority < 0 ? WORKER_DEFAULT_PRIORITY : priority;
  busy_background_set(BUSY_OWNER_WORKER, true);
}

int bgload_run() {
  switch (g_bg.step) {
    case 0:
      g_bg.done_sema = SemaCreate(1, 0, 0);
      g_bg.vblank_sema = SemaCreate(1, 0, 0);
      g_bg.caller_tid = GetThreadId();
      g_bg.worker_tid = ThreadCreate(g_bg.job, g_worker_stack, sizeof g_worker_stack, g_bg.priority);
      ThreadStart(g_bg.worker_tid, nullptr);
      vsync_set_wait_hook(wait_hook);
      vsync_set_vblank_hook(vblank_hook);
      g_bg.step = 1;
      [[fallthrough]];
    case 1:
      if (PollSema(g_bg.done_sema) < 0) return 0;
      // Stay behind the worker until it has ended its thread.
      g_bg.prio_result = ThreadSetPriority(g_bg.priority + 1);
      g_bg.step = 2;
      return 0;
    case 2:
      SemaDelete(g_bg.done_sema);
      SemaDelete(g_bg.vblank_sema);
      g_bg.prio_result = ThreadSetPriority(MAIN_THREAD_PRIORITY);
      vsync_set_wait_hook(nullptr);
      vsync_set_vblank_hook(nullptr);
      busy_background_set(BUSY_OWNER_WORKER, false);
      g_bg.step = 3;
      return 1;
    default:
      return 1;
  }
}

void bgload_job_end() {
  SemaSignal(g_bg.done_sema);
  ExitDeleteThread();
}
