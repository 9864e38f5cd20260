// The virtual frame loop and thread switches.
//
//   frame_loop: frames per second of the frame wait with an empty game step
//   on the virtual clock (each frame is one vertical blank).
//   thread_switch: switches per second between two threads handing a
//   semaphore back and forth.
#include "core/vsync.h"
#include "platform/kernel/host_kernel.h"
#include "platform/kernel/kernel.h"

#include <benchmark/benchmark.h>

namespace {

struct LoopArgs {
  long frames;
};

void frame_loop_main(void* p) {
  static FrameSyncWork fs;
  vsync_init(&fs);
  long n = static_cast<LoopArgs*>(p)->frames;
  for (long i = 0; i < n; i++) vsync_wait();
  host_kernel_request_exit(0);
}

void BM_VirtualFrameLoop(benchmark::State& state) {
  LoopArgs args{state.range(0)};
  for (auto _ : state) {
    HostKernelConfig c;
    host_kernel_run(c, frame_loop_main, &args);
  }
  state.counters["frames/s"] = benchmark::Counter(double(args.frames) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VirtualFrameLoop)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime();

int g_ping, g_pong;
long g_rounds;

void pong_thread(void*) {
  for (;;) {
    WaitSema(g_ping);
    SignalSema(g_pong);
  }
}

void ping_main(void*) {
  SemaParam p = {};
  p.max_count = 1;
  g_ping = CreateSema(&p);
  g_pong = CreateSema(&p);
  ThreadParam t = {};
  t.func = pong_thread;
  t.initPriority = 10;
  StartThread(CreateThread(&t), nullptr);
  for (long i = 0; i < g_rounds; i++) {
    SignalSema(g_ping); // pong (higher priority) runs at once
    WaitSema(g_pong);
  }
  host_kernel_request_exit(0);
}

void BM_ThreadSwitch(benchmark::State& state) {
  g_rounds = state.range(0);
  u64 switches = 0;
  for (auto _ : state) {
    HostKernelConfig c;
    c.main_priority = 16;
    host_kernel_run(c, ping_main, nullptr);
    switches += host_kernel_switches();
  }
  state.counters["switches/s"] = benchmark::Counter(double(switches), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThreadSwitch)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
