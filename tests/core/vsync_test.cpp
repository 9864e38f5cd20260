// Frame pacing: seconds to frames by video mode, the frame wait after an
// overrun, the worker's frame-wait hooks, and the wave values.
#include "core/busy.h"
#include "core/thread.h"
#include "core/vsync.h"
#include "platform/graph/graph.h"
#include "platform/kernel/host_kernel.h"
#include "platform/kernel/kernel.h"
#include "tests/support/run_game.h"

#include <gtest/gtest.h>

#include <vector>

// The rates are not whole numbers and the product is rounded to the nearest frame: at NTSC's
// 59.94, one second gives 60 but ten give 599.
TEST(SecToFrames, ByVideoMode) {
  struct Case {
    const char* name;
    s16 inter, omode;
    int seconds, frames;
  };
  static const Case k_cases[] = {
      {"NTSC interlaced 1 s", SCE_GS_INTERLACE, SCE_GS_NTSC, 1, 60},
      {"NTSC interlaced 0 s", SCE_GS_INTERLACE, SCE_GS_NTSC, 0, 0},
      {"NTSC interlaced 10 s", SCE_GS_INTERLACE, SCE_GS_NTSC, 10, 599},
      {"NTSC progressive 10 s", SCE_GS_NOINTERLACE, SCE_GS_NTSC, 10, 598},
      {"PAL interlaced 1 s", SCE_GS_INTERLACE, SCE_GS_PAL, 1, 50},
      {"PAL progressive 10 s", SCE_GS_NOINTERLACE, SCE_GS_PAL, 10, 498},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    sceGsResetGraph(0, c.inter, c.omode, SCE_GS_FRAME);
    EXPECT_EQ(sec_to_frames(c.seconds), c.frames);
  }
  // The video mode outlives the test, so NTSC interlaced is set again at the end.
  sceGsResetGraph(0, SCE_GS_INTERLACE, SCE_GS_NTSC, SCE_GS_FRAME);
}

// The first wait lines the count up with a blank. After three more blanks of work the second wait
// must still wait for a fourth instead of returning at once.
TEST(FrameWait, AnOverrunFrameEndsOnTheNextBlank) {
  static FrameSyncWork fs;
  static u64 before, after;
  static u32 since_last;
  run_game([] {
    vsync_init(&fs);
    vsync_wait();
    before = host_vblank_count();
    for (int i = 0; i < 3; i++) sceGsSyncV(0); // the frame's work took three blanks
    vsync_wait();
    after = host_vblank_count();
    since_last = fs.since_last;
  });
  EXPECT_EQ(after - before, 4u) << "three blanks of work, then the next one";
  EXPECT_EQ(since_last, 0u);
}

namespace {

std::vector<u64> g_worker_progress; // blank count at each unit of work
BusyWork g_busy;
int g_call;          // the main loop's current bgload_run call
int g_job_end_call;  // the call during whose frame the job ended

// Each unit notes the blank count before it waits, so the list shows on which frame it ran. The
// call number is stored before the job reports its end.
void long_job(void*) {
  for (int unit = 0; unit < 3; unit++) {
    g_worker_progress.push_back(host_vblank_count());
    host_kernel_wait_event(); // the unit takes until the next event
  }
  g_job_end_call = g_call;
  bgload_job_end();
}

} // namespace

// The main loop calls the runner and then waits for the blank, and the job gets its time during
// that wait. Frames must stay one blank apart while it runs, and afterwards the priority, the
// hooks and the busy bit must be back as they were.
TEST(FrameWait, WorkerRunsWhileTheMainThreadWaits) {
  static FrameSyncWork fs;
  static std::vector<u64> frame_ends;
  static int done_call, prio_after, bit_during;
  static bool hooks_clear;
  g_worker_progress.clear();
  frame_ends.clear();
  run_game([] {
    vsync_init(&fs);
    busy_init(&g_busy);
    bgload_request(long_job, -1);
    EXPECT_EQ(bgload_work()->priority, 17) << "no priority asks for 17";
    // Read before the first bgload_run, so the request itself has to raise the bit.
    bit_during = busy_get() & BUSY_BACKGROUND;
    done_call = 0;
    // The limit of ten calls ends the loop even if the job never finishes; done_call then stays 0.
    for (g_call = 1; g_call <= 10 && !done_call; g_call++) {
      if (bgload_run() == 1) done_call = g_call;
      vsync_wait();
      frame_ends.push_back(host_vblank_count());
    }
    prio_after = ThreadGetPriority();
    hooks_clear = !fs.wait_hook && !fs.vblank_hook;
  });
  // This stops the test before the indexing below if fewer than three units ran.
  ASSERT_EQ(g_worker_progress.size(), 3u);
  EXPECT_NE(bit_during, 0);
  for (size_t i = 1; i < frame_ends.size(); i++) EXPECT_EQ(frame_ends[i], frame_ends[i - 1] + 1) << "frame " << i;
  EXPECT_EQ(g_worker_progress[1], g_worker_progress[0] + 1) << "one unit of work per frame";
  EXPECT_EQ(done_call, g_job_end_call + 2) << "the runner finishes on the second call after the job ended";
  EXPECT_EQ(prio_after, MAIN_THREAD_PRIORITY);
  EXPECT_TRUE(hooks_clear);
  EXPECT_EQ(g_busy.bits & BUSY_BACKGROUND, 0u);
}

// The waves are worked out from the frame count, so it is cleared before the update. Index 0 is
// the sine and 1 the cosine.
TEST(Waves, FrameZeroIsSineZeroCosineOne) {
  frame_count_clear();
  wave_update();
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(wave_get(i, 0), 0.0f);
    EXPECT_EQ(wave_get(i, 1), 1.0f);
  }
}

// Nothing here signals the semaphore, so a drain that waited would not return. With no counts to
// take it gives 0.
TEST(Semaphores, DrainOfAnEmptySemaphoreReturnsAtOnce) {
  static int drained;
  run_game([] {
    int s = SemaCreate(1, 0, 0);
    drained = SemaDrain(s);
    SemaDelete(s);
  });
  EXPECT_EQ(drained, 0);
}
