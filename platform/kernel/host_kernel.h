// Host side of the kernel: running the game's threads on host threads, the
// timeline of events (vertical blanks, device completions) and the clock
// modes. Only the host, the platform and tests call these.
#pragma once

#include "platform/types.h"

enum HostClockMode {
  HOST_CLOCK_VIRTUAL, // time jumps to the next event when every thread waits
  HOST_CLOCK_REAL,    // the idle wait sleeps until the wall clock reaches it
};

// One NTSC field: 1001/60000 s. Field n starts at n * 50,050,000 / 3 ns.
constexpr s64 HOST_FIELD_NS_NUM = 50050000;
constexpr s64 HOST_FIELD_NS_DEN = 3;
// The vertical blank lasts about 22 lines of 63.56 us.
constexpr s64 HOST_VBLANK_NS = 1398000;

s64 host_field_time(u64 n);

struct HostKernelConfig {
  HostClockMode clock = HOST_CLOCK_VIRTUAL;
  int main_priority = 1; // the priority the console gives the main thread
};

// Runs `entry(arg)` as the game's main thread (id 1) with the vertical-blank
// clock started, and returns when the game asked for the process to end
// (host_kernel_request_exit), after every game thread has been stopped.
// Returns the exit status handed to host_kernel_request_exit.
int host_kernel_run(const HostKernelConfig& config, void (*entry)(void*), void* arg);

// Ends the run: no thread is given the processor again; host_kernel_run
// returns `status`. May be called from a game thread (which then never
// returns from its kernel call), from an event callback, or from any host
// thread. The first status given wins.
void host_kernel_request_exit(int status);
bool host_kernel_exit_requested();

// The calling game thread is polling a device and has nothing to do until
// something happens: it waits for the next timeline event of any kind.
void host_kernel_wait_event();

// The calling thread waits for the next occurrence of interrupt `cause`
// (whether or not handlers are enabled for it); returns after the handlers.
void host_intc_wait(int cause);

// Raises interrupt `cause` now: runs its handlers in interrupt context and
// then lets a thread they readied preempt the caller. For device models and
// tests that stand for an interrupt arriving while the caller runs.
void host_intc_raise(int cause);

// The timeline. Events run in interrupt context, in order of time, then
// priority (smaller first), then the order they were scheduled.
typedef void (*HostEventFn)(void* ctx);
int host_event_schedule(s64 when_ns, int priority, const char* name, HostEventFn fn, void* ctx);
void host_event_cancel(int event_id);
s64 host_time_now();

// Vertical-blank clock.
u64 host_vblank_count();   // vertical-blank starts since the run began
int host_field_odd();      // 1 while the GS shows the odd field (CSR bit 13)
typedef void (*HostVblankFn)(u64 count, void* ctx);
void host_vblank_listen(HostVblankFn fn, void* ctx); // called after each start's handlers

// Counters for benchmarks.
u64 host_kernel_switches();
// Listeners stay registered for one host_kernel_run: add them before it.
