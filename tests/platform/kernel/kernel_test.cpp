// The scheduler's rules: strict priority, preemption at the readying call,
// no time slicing among equals, interrupt-context signals, semaphore results
// and the virtual clock.
#include "platform/graph/graph.h"
#include "platform/kernel/host_kernel.h"
#include "platform/kernel/kernel.h"
#include "tests/support/run_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs small thread scripts inside run_game and reads the resulting order back once it returns.
// The threads append to the shared g_log, so a test that compares it clears it first. Main runs at
// priority 16 and a lower number is more urgent: threads started at 10 run before start returns,
// while those at 16, 20 or 30 wait until main blocks. g_sema is global because the thread function
// and the interrupt handler both need it, and it must be created before either runs.
std::vector<std::string> g_log;
int g_sema;

int make_sema(int max, int init) {
  SemaParam p = {};
  p.max_count = max;
  p.init_count = init;
  return CreateSema(&p);
}

int start(void (*fn)(void*), int prio, void* arg = nullptr) {
  ThreadParam t = {};
  t.func = fn;
  t.initPriority = prio;
  int id = CreateThread(&t);
  // CreateThread leaves the thread dormant; this call makes it ready, and a more urgent one runs
  // here until it blocks.
  StartThread(id, arg);
  return id;
}

void high_waiter(void*) {
  WaitSema(g_sema);
  g_log.push_back("high ran");
}

int signal_handler(int) {
  // The form of SignalSema for interrupt context: it readies the waiter but does not switch to it
  // inside the handler.
  iSignalSema(g_sema);
  return 0;
}

} // namespace

TEST(Kernel, SignalFromLowerPriorityRunsTheWokenThreadFirst) {
  g_log.clear();
  run_game([] {
    // The count starts at 0, so the waiter has to block; with 1 it would log before the signal.
    g_sema = make_sema(1, 0);
    start(high_waiter, 10);  // runs at once and blocks
    g_log.push_back("before signal");
    // The waiter at 10 becomes ready and takes over inside this call, so main logs its next line
    // only after the waiter ends.
    SignalSema(g_sema);
    g_log.push_back("after signal");
  });
  EXPECT_EQ(g_log, (std::vector<std::string>{"before signal", "high ran", "after signal"}));
}

TEST(Kernel, InterruptContextSignalPreemptsWhenTheInterruptReturns) {
  g_log.clear();
  run_game([] {
    g_sema = make_sema(1, 0);
    start(high_waiter, 10);
    int h = AddIntcHandler(INTC_GS, signal_handler, 0);
    EnableIntc(INTC_GS);
    g_log.push_back("before interrupt");
    // The switch comes as the raise leaves interrupt context, still before main's next line.
    host_intc_raise(INTC_GS);
    g_log.push_back("after interrupt");
    RemoveIntcHandler(INTC_GS, h);
  });
  EXPECT_EQ(g_log, (std::vector<std::string>{"before interrupt", "high ran", "after interrupt"}));
}

namespace {

void equal_peer(void*) { g_log.push_back("peer ran"); }

} // namespace

TEST(Kernel, EqualPrioritiesDoNotPreempt) {
  g_log.clear();
  run_game([] {
    // The same priority as main, so the peer becomes ready but does not take over.
    start(equal_peer, 16);
    g_log.push_back("main still running");
    // Giving up the processor lets the peer run.
    sceGsSyncV(0);
    g_log.push_back("main after wait");
  });
  EXPECT_EQ(g_log, (std::vector<std::string>{"main still running", "peer ran", "main after wait"}));
}

TEST(Kernel, LowerPriorityRunsOnlyWhileHigherWaits) {
  g_log.clear();
  run_game([] {
    start([](void*) { g_log.push_back("low ran"); }, 30);
    g_log.push_back("main first");
    sceGsSyncV(0);
    g_log.push_back("main after blank");
  });
  EXPECT_EQ(g_log, (std::vector<std::string>{"main first", "low ran", "main after blank"}));
}

TEST(Kernel, SemaphoreResults) {
  run_game([] {
    int s = make_sema(1, 0);
    ASSERT_GT(s, 0);
    EXPECT_EQ(PollSema(s), -1) << "poll of an empty semaphore fails";
    // Success returns the semaphore's id, not 0. This signal brings the count to its maximum of 1,
    // so the next one has no room, and the poll after that takes the 1 back.
    EXPECT_EQ(SignalSema(s), s);
    EXPECT_EQ(SignalSema(s), -1) << "signal past the maximum fails";
    EXPECT_EQ(PollSema(s), s);
    EXPECT_EQ(DeleteSema(s), s);
    EXPECT_EQ(SignalSema(s), -1) << "a deleted semaphore is gone";
    EXPECT_EQ(WaitSema(9999), -1);
    SemaParam bad = {};
    bad.max_count = 1;
    bad.init_count = 2;
    EXPECT_EQ(CreateSema(&bad), -1);
  });
}

TEST(Kernel, DeleteReleasesWaitersWithAFailure) {
  // The lambdas become plain function pointers and cannot capture, so the result lives in a
  // static, set anew on each run.
  static int result;
  result = 0;
  run_game([] {
    g_sema = make_sema(1, 0);
    // Priority 10 makes sure the thread is already inside WaitSema when main deletes the
    // semaphore.
    start([](void*) { result = WaitSema(g_sema); }, 10);
    DeleteSema(g_sema);
  });
  EXPECT_EQ(result, -1);
}

TEST(Kernel, ThreadStatesAndResults) {
  run_game([] {
    ThreadParam t = {};
    t.func = [](void*) { SleepThread(); };
    // Below main's 16, so after StartThread the thread is only ready. The second StartThread must
    // fail on that state, before the thread has run at all.
    t.initPriority = 20;
    int id = CreateThread(&t);
    ASSERT_GT(id, 1);
    EXPECT_EQ(ReferThreadStatus(id, nullptr), THS_DORMANT);
    EXPECT_EQ(DeleteThread(TH_SELF), -1);
    EXPECT_EQ(StartThread(id, nullptr), id);
    EXPECT_EQ(StartThread(id, nullptr), -1) << "a running thread cannot start again";
    sceGsSyncV(0); // lets it run into its sleep
    EXPECT_EQ(ReferThreadStatus(id, nullptr), THS_WAIT);
    EXPECT_EQ(DeleteThread(id), -1) << "only a dormant thread can be deleted";
    EXPECT_EQ(TerminateThread(id), id);
    EXPECT_EQ(TerminateThread(id), -1) << "already dormant";
    EXPECT_EQ(DeleteThread(id), id);
    EXPECT_EQ(ReferThreadStatus(id, nullptr), -1);
    // The call returns the priority held before, which shows main at 16. 200 lies above 127, the
    // largest the EE kernel takes.
    EXPECT_EQ(ChangeThreadPriority(TH_SELF, 16), 16);
    EXPECT_EQ(ChangeThreadPriority(TH_SELF, 200), -1);
  });
}

TEST(Kernel, WakeupCountsAreKept) {
  static int woke;
  woke = 0;
  run_game([] {
    ThreadParam t = {};
    t.func = [](void*) {
      SleepThread();
      woke++;
      SleepThread();
      woke++;
    };
    t.initPriority = 10;
    int id = CreateThread(&t);
    StartThread(id, nullptr); // sleeps at once
    WakeupThread(id);          // wakes it; it sleeps again
    EXPECT_EQ(woke, 1);
    WakeupThread(id);
    EXPECT_EQ(woke, 2);
  });
}

TEST(Kernel, VirtualClockCountsFieldsAndTogglesParity) {
  static std::vector<int> fields;
  static u64 blanks;
  static s64 t;
  fields.clear();
  run_game([] {
    // Each wait ends at the next vertical blank and returns the field's parity.
    for (int i = 0; i < 4; i++) fields.push_back(sceGsSyncV(0));
    blanks = host_vblank_count();
    t = host_time_now();
  });
  EXPECT_EQ(fields, (std::vector<int>{1, 0, 1, 0}));
  EXPECT_EQ(blanks, 4u);
  EXPECT_EQ(t, host_field_time(4));
  // At 60000/1001 fields a second, 60,000 fields take 1,001 s, or 1001 × 10^9 ns. The LL keeps the
  // product from overflowing int.
  EXPECT_EQ(host_field_time(60000), 1001LL * 1000000000) << "60,000 fields last 1,001 s";
}

TEST(Kernel, TimelineOrdersByTimeThenPriorityThenSequence) {
  static std::string order;
  order.clear();
  run_game([] {
    s64 at = host_time_now() + 1000;
    auto mark = [](void* c) { order += *static_cast<const char*>(c); };
    static const char a = 'a', b = 'b', c = 'c', d = 'd';
    // Scheduled out of order on purpose. d has the lowest priority number but a later time, so it
    // comes last; c loses to a and b on priority; a and b tie on both, so the order of scheduling
    // decides.
    host_event_schedule(at + 5, 0, "d", mark, const_cast<char*>(&d));
    host_event_schedule(at, 5, "c", mark, const_cast<char*>(&c));
    host_event_schedule(at, 1, "a", mark, const_cast<char*>(&a));
    host_event_schedule(at, 1, "b", mark, const_cast<char*>(&b));
    host_kernel_wait_event();
    host_kernel_wait_event();
    host_kernel_wait_event();
    host_kernel_wait_event();
  });
  EXPECT_EQ(order.substr(0, 4), "abcd");
}
