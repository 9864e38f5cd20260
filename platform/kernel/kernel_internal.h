// State shared by the kernel's files: the thread and semaphore tables, the
// ready queues, the timeline and the baton that lets one game thread run.
#pragma once

#include "platform/kernel/host_kernel.h"
#include "platform/kernel/kernel.h"

#include <condition_variable> // the baton
#include <deque>              // ready and wait queues
#include <mutex>              // the kernel lock
#include <thread>             // host threads under game threads
#include <vector>             // graveyard, handler lists

namespace kern {

enum class TState { Free, Dormant, Ready, Running, Waiting };
enum class Wait { None, Sleep, Sema, Intc, Event, Parked };

struct Thread {
  TState state = TState::Free;
  Wait wait = Wait::None;
  int wait_obj = 0;       // semaphore id or interrupt cause waited on
  int wait_result = 0;    // what the waiting call returns when it is released
  int prio = 0;
  int init_prio = 0;
  void (*entry)(void*) = nullptr;
  void* arg = nullptr;
  void* stack = nullptr;
  int stack_size = 0;
  void* gp = nullptr;
  u32 attr = 0, option = 0;
  int wakeups = 0;        // WakeupThread calls not yet taken by SleepThread
  u64 gen = 0;            // start generation: a host thread of an older one unwinds
  std::thread host;
  std::condition_variable cv;
};

struct Sema {
  bool used = false;
  int count = 0, max = 0, init = 0;
  u32 attr = 0, option = 0;
  std::deque<int> waiters; // FIFO
};

struct Handler {
  int id;
  int (*fn)(int);
};

struct Event {
  s64 when;
  int priority;
  u64 seq;
  int id;
  const char* name;
  HostEventFn fn;
  void* ctx;
};

struct Kernel {
  std::mutex m;
  std::condition_variable idle_cv; // real-time idle wait; also woken by posts
  std::condition_variable exit_cv; // host_kernel_run waits here
  Thread threads[KERNEL_MAX_THREADS];
  Sema semas[KERNEL_MAX_SEMAS];
  std::deque<int> ready[KERNEL_LOWEST_PRIORITY + 1];
  int running = 0;         // id of the thread holding the baton, 0 = none
  bool in_interrupt = false;
  bool intr_enabled = true;
  bool exit_requested = false;
  int exit_status = 0;
  bool active = false;     // between host_kernel_run's start and end
  std::vector<std::thread> graveyard; // host threads of stopped game threads

  // Interrupts.
  std::vector<Handler> handlers[INTC_COUNT];
  bool intc_enabled[INTC_COUNT] = {};
  int next_handler_id = 1;

  // Timeline.
  HostClockMode clock = HOST_CLOCK_VIRTUAL;
  s64 now = 0;             // virtual time
  s64 wall_origin = 0;     // steady clock at the start of a real-time run
  std::vector<Event> events; // a heap ordered by (when, priority, seq)
  u64 event_seq = 0;
  int next_event_id = 1;

  // Vertical blanks.
  u64 vblanks = 0;
  int field_odd = 0;
  std::vector<std::pair<HostVblankFn, void*>> vblank_listeners;

  u64 switches = 0;
};

Kernel& K();

// The kernel lock, taken once per host thread: calls made from interrupt
// context (handlers running under the lock) do not lock again.
class Lock {
 public:
  Lock();
  ~Lock();
  std::unique_lock<std::mutex>& get() { return lk_; }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  std::unique_lock<std::mutex> lk_;
  bool owned_ = false;
};

// Thrown inside a host thread whose game thread was stopped; caught at the
// host thread's entry. Game code never sees it.
struct Unwind {};

int self_id();                       // 0 on a host thread that is no game thread
Thread* thread_of(int id);           // nullptr for a bad or free id
Sema* sema_of(int id);
void make_ready(int id, bool front); // adds to the ready queue of its priority
void remove_ready(int id);
int best_ready_priority();           // KERNEL_LOWEST_PRIORITY + 1 when none
void block_and_switch(Lock& lk);     // the runner has left Running: pass the baton
void maybe_preempt(Lock& lk);        // after readying: yield to a better thread
void checkpoint(Lock& lk);           // start of a thread's kernel call
void deliver_due(Lock& lk);          // runs events whose time has come
s64 now_locked();
bool idle_advance(Lock& lk);         // nothing ready: move time on; false = no event
void wake_event_waiters();
void release_waiter(int id, int result);
void intc_raise_locked(int cause);
void clock_start_locked();
void timeline_reset_locked();

} // namespace kern
