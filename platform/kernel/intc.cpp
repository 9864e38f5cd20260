// Interrupt handlers, the timeline of events and the vertical-blank clock.
//
// The timeline is a heap of events {name, time, priority, sequence}; ties in
// time go to the smaller priority, then to the earlier scheduled. Events run
// in interrupt context when their time has come: in virtual mode only when
// every thread waits (time then jumps to the first event), in real-time mode
// also at any thread's kernel call once the wall clock has passed them.
// While interrupts are disabled (DIntr) no event runs.
//
// The clock: field n begins at n * 1001/60000 s with the vertical-blank
// start (the field parity toggles, the start handlers run) and the blank
// ends HOST_VBLANK_NS later (the end handlers run).
#include "platform/kernel/kernel_internal.h"

#include <algorithm> // push_heap, pop_heap
#include <chrono>    // real-time clock
#include <cstdarg>   // va_list
#include <cstdio>    // vprintf

namespace kern {

namespace {

bool later(const Event& a, const Event& b) {
  if (a.when != b.when) return a.when > b.when;
  if (a.priority != b.priority) return a.priority > b.priority;
  return a.seq > b.seq;
}

s64 wall_ns() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

int schedule_locked(s64 when, int priority, const char* name, HostEventFn fn, void* ctx) {
  Kernel& k = K();
  Event e{when, priority, k.event_seq++, k.next_event_id++, name, fn, ctx};
  k.events.push_back(e);
  std::push_heap(k.events.begin(), k.events.end(), later);
  k.idle_cv.notify_all();
  return e.id;
}

// Priorities of the clock's own events among others at the same time.
constexpr int PRIO_VBLANK_START = 0;
constexpr int PRIO_VBLANK_END = 1;

void vblank_end(void*);

void vblank_start(void*) {
  Kernel& k = K();
  k.vblanks++;
  k.field_odd ^= 1;
  s64 start = host_field_time(k.vblanks);
  schedule_locked(start + HOST_VBLANK_NS, PRIO_VBLANK_END, "vblank-end", vblank_end, nullptr);
  schedule_locked(host_field_time(k.vblanks + 1), PRIO_VBLANK_START, "vblank-start", vblank_start, nullptr);
  intc_raise_locked(INTC_VBLANK_S);
  for (auto& [fn, ctx] : k.vblank_listeners) fn(k.vblanks, ctx);
}

void vblank_end(void*) { intc_raise_locked(INTC_VBLANK_E); }

} // namespace

s64 now_locked() {
  Kernel& k = K();
  if (k.clock == HOST_CLOCK_REAL) return wall_ns() - k.wall_origin;
  return k.now;
}

void deliver_due(Lock&) {
  Kernel& k = K();
  if (k.in_interrupt) return;
  while (k.intr_enabled && !k.events.empty() && k.events.front().when <= now_locked()) {
    std::pop_heap(k.events.begin(), k.events.end(), later);
    Event e = k.events.back();
    k.events.pop_back();
    if (k.clock == HOST_CLOCK_VIRTUAL && e.when > k.now) k.now = e.when;
    k.in_interrupt = true;
    e.fn(e.ctx);
    wake_event_waiters();
    k.in_interrupt = false;
  }
}

bool idle_advance(Lock& lk) {
  Kernel& k = K();
  if (k.events.empty() || !k.intr_enabled) return false;
  s64 when = k.events.front().when;
  if (k.clock == HOST_CLOCK_VIRTUAL) {
    if (when > k.now) k.now = when;
    return true;
  }
  s64 wait = when - now_locked();
  if (wait > 0) k.idle_cv.wait_for(lk.get(), std::chrono::nanoseconds(wait));
  return true;
}

void intc_raise_locked(int cause) {
  Kernel& k = K();
  if (cause < 0 || cause >= INTC_COUNT) return;
  bool was = k.in_interrupt;
  k.in_interrupt = true;
  if (k.intc_enabled[cause]) {
    // Copy: a handler may add or remove handlers.
    std::vector<Handler> list = k.handlers[cause];
    for (const Handler& h : list) h.fn(cause);
  }
  for (int i = 1; i < KERNEL_MAX_THREADS; i++) {
    Thread& t = k.threads[i];
    if (t.state == TState::Waiting && t.wait == Wait::Intc && t.wait_obj == cause) release_waiter(i, 0);
  }
  k.in_interrupt = was;
}

void timeline_reset_locked() {
  Kernel& k = K();
  k.events.clear();
  k.event_seq = 0;
  k.now = 0;
  k.wall_origin = wall_ns();
  k.vblanks = 0;
  k.field_odd = 0;
}

void clock_start_locked() {
  schedule_locked(host_field_time(1), PRIO_VBLANK_START, "vblank-start", vblank_start, nullptr);
}

} // namespace kern

using namespace kern;

s64 host_field_time(u64 n) { return static_cast<s64>(n) * HOST_FIELD_NS_NUM / HOST_FIELD_NS_DEN; }

int AddIntcHandler(int cause, int (*handler)(int), int) {
  Lock lk;
  if (cause < 0 || cause >= INTC_COUNT || !handler) return -1;
  Kernel& k = K();
  int id = k.next_handler_id++;
  k.handlers[cause].push_back({id, handler});
  return id;
}

int RemoveIntcHandler(int cause, int handler_id) {
  Lock lk;
  if (cause < 0 || cause >= INTC_COUNT) return -1;
  auto& list = K().handlers[cause];
  size_t before = list.size();
  std::erase_if(list, [&](const Handler& h) { return h.id == handler_id; });
  return list.size() == before ? -1 : 0;
}

int EnableIntc(int cause) {
  Lock lk;
  if (cause < 0 || cause >= INTC_COUNT) return -1;
  bool was = K().intc_enabled[cause];
  K().intc_enabled[cause] = true;
  return was ? 0 : 1;
}

int DisableIntc(int cause) {
  Lock lk;
  if (cause < 0 || cause >= INTC_COUNT) return -1;
  bool was = K().intc_enabled[cause];
  K().intc_enabled[cause] = false;
  return was ? 1 : 0;
}

int DIntr() {
  Lock lk;
  bool was = K().intr_enabled;
  K().intr_enabled = false;
  return was ? 1 : 0;
}

int EIntr() {
  Lock lk;
  bool was = K().intr_enabled;
  K().intr_enabled = true;
  if (!K().in_interrupt && self_id() != 0) checkpoint(lk);
  return was ? 1 : 0;
}

int scePrintf(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  int n = std::vprintf(format, ap);
  va_end(ap);
  return n;
}

int host_event_schedule(s64 when_ns, int priority, const char* name, HostEventFn fn, void* ctx) {
  Lock lk;
  return schedule_locked(when_ns, priority, name, fn, ctx);
}

void host_event_cancel(int event_id) {
  Lock lk;
  auto& ev = K().events;
  std::erase_if(ev, [&](const Event& e) { return e.id == event_id; });
  std::make_heap(ev.begin(), ev.end(), later);
}

s64 host_time_now() {
  Lock lk;
  return now_locked();
}

u64 host_vblank_count() {
  Lock lk;
  return K().vblanks;
}

int host_field_odd() {
  Lock lk;
  return K().field_odd;
}

void host_vblank_listen(HostVblankFn fn, void* ctx) {
  Lock lk;
  K().vblank_listeners.emplace_back(fn, ctx);
}

void host_intc_wait(int cause) {
  Lock lk;
  checkpoint(lk);
  Thread& me = K().threads[self_id()];
  me.state = TState::Waiting;
  me.wait = Wait::Intc;
  me.wait_obj = cause;
  block_and_switch(lk);
}

void host_intc_raise(int cause) {
  Lock lk;
  intc_raise_locked(cause);
  maybe_preempt(lk);
}
