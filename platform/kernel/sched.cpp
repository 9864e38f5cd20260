// Threads and the scheduler.
//
// Each game thread runs on its own host thread, but only the one holding the
// baton (`running`) executes game code; the others sleep on their condition
// variables. A thread gives up the baton only inside a kernel call: when it
// waits, ends, or readies a thread of a smaller priority number. The baton
// then goes to the first thread of the best non-empty ready queue.
//
// Tie-break: within one priority, threads run in the order they became
// ready; a preempted thread goes back to the front of its queue, so it
// resumes before threads of its priority that were readied after it.
//
// When no thread is ready, the thread that gave up the baton runs the idle
// loop: it delivers due events (vertical blanks, device completions) and
// moves time on, in virtual mode at once to the next event, in real-time
// mode by sleeping until the wall clock reaches it.
#include "platform/kernel/kernel_internal.h"

#include <cstdio>  // fprintf
#include <cstdlib> // abort

namespace kern {

namespace {

thread_local int tl_tid = 0;      // game thread this host thread carries
thread_local u64 tl_gen = 0;      // generation it was started as
thread_local bool tl_locked = false;

[[noreturn]] void fatal(const char* what) {
  std::fprintf(stderr, "kernel: %s\n", what);
  std::abort();
}

// Blocks the calling host thread until its game thread holds the baton.
// Unwinds when the thread was stopped meanwhile.
void wait_for_baton(Lock& lk) {
  Kernel& k = K();
  Thread& t = k.threads[tl_tid];
  while (k.running != tl_tid || t.gen != tl_gen) {
    if (t.gen != tl_gen) throw Unwind{};
    t.cv.wait(lk.get());
  }
}

// Hands the baton to the best ready thread, running the idle loop while
// none is ready.
void dispatch(Lock& lk) {
  Kernel& k = K();
  for (;;) {
    if (k.exit_requested) {
      k.running = 0;
      k.exit_cv.notify_all();
      return;
    }
    deliver_due(lk);
    if (k.exit_requested) continue;
    int best = best_ready_priority();
    if (best <= KERNEL_LOWEST_PRIORITY) {
      int next = k.ready[best].front();
      k.ready[best].pop_front();
      Thread& t = k.threads[next];
      t.state = TState::Running;
      if (k.running != next) k.switches++;
      k.running = next;
      t.cv.notify_one();
      return;
    }
    k.running = 0;
    if (!idle_advance(lk)) fatal("every thread waits and no event is pending");
  }
}

void host_entry(int id, u64 gen) {
  tl_tid = id;
  tl_gen = gen;
  Thread* t = nullptr;
  try {
    {
      Lock lk;
      wait_for_baton(lk);
      t = &K().threads[id];
    }
    t->entry(t->arg);
    ExitThread();
  } catch (Unwind&) {
  }
}

void start_host_thread(Lock&, int id) {
  Kernel& k = K();
  Thread& t = k.threads[id];
  if (t.host.joinable()) k.graveyard.push_back(std::move(t.host));
  t.gen++;
  t.prio = t.init_prio;
  t.wakeups = 0;
  t.wait = Wait::None;
  t.state = TState::Ready;
  make_ready(id, false);
  t.host = std::thread(host_entry, id, t.gen);
}

// Stops a thread that is not the caller: its host thread unwinds.
void stop_other(int id) {
  Kernel& k = K();
  Thread& t = k.threads[id];
  if (t.state == TState::Ready) remove_ready(id);
  if (t.state == TState::Waiting && t.wait == Wait::Sema) {
    Sema* s = sema_of(t.wait_obj);
    if (s) std::erase(s->waiters, id);
  }
  t.state = TState::Dormant;
  t.wait = Wait::None;
  t.gen++;
  t.cv.notify_all();
}

int alloc_thread() {
  Kernel& k = K();
  for (int i = 2; i < KERNEL_MAX_THREADS; i++)
    if (k.threads[i].state == TState::Free) return i;
  return -1;
}

bool valid_priority(int p) { return p >= 0 && p <= KERNEL_LOWEST_PRIORITY; }

} // namespace

Kernel& K() {
  static Kernel k;
  return k;
}

Lock::Lock() {
  if (!tl_locked) {
    lk_ = std::unique_lock<std::mutex>(K().m);
    tl_locked = true;
    owned_ = true;
  }
}

Lock::~Lock() {
  if (owned_) tl_locked = false;
}

int self_id() { return tl_tid; }

Thread* thread_of(int id) {
  if (id == TH_SELF) id = tl_tid;
  if (id <= 0 || id >= KERNEL_MAX_THREADS) return nullptr;
  Thread* t = &K().threads[id];
  return t->state == TState::Free ? nullptr : t;
}

void make_ready(int id, bool front) {
  Thread& t = K().threads[id];
  t.state = TState::Ready;
  if (front)
    K().ready[t.prio].push_front(id);
  else
    K().ready[t.prio].push_back(id);
}

void remove_ready(int id) { std::erase(K().ready[K().threads[id].prio], id); }

int best_ready_priority() {
  Kernel& k = K();
  for (int p = 0; p <= KERNEL_LOWEST_PRIORITY; p++)
    if (!k.ready[p].empty()) return p;
  return KERNEL_LOWEST_PRIORITY + 1;
}

void block_and_switch(Lock& lk) {
  if (K().in_interrupt) fatal("a blocking call was made in interrupt context");
  dispatch(lk);
  wait_for_baton(lk);
}

void maybe_preempt(Lock& lk) {
  Kernel& k = K();
  if (k.in_interrupt || tl_tid == 0 || k.running != tl_tid) return;
  Thread& me = k.threads[tl_tid];
  if (best_ready_priority() < me.prio) {
    make_ready(tl_tid, true);
    block_and_switch(lk);
  }
}

void checkpoint(Lock& lk) {
  Kernel& k = K();
  if (k.in_interrupt || tl_tid == 0) return;
  if (k.running != tl_tid) fatal("a kernel call came from a thread that does not hold the processor");
  deliver_due(lk);
  if (k.exit_requested) {
    k.threads[tl_tid].state = TState::Waiting;
    k.threads[tl_tid].wait = Wait::Parked;
    block_and_switch(lk);
  }
  maybe_preempt(lk);
}

void release_waiter(int id, int result) {
  Thread& t = K().threads[id];
  t.wait = Wait::None;
  t.wait_result = result;
  make_ready(id, false);
}

void wake_event_waiters() {
  Kernel& k = K();
  for (int i = 1; i < KERNEL_MAX_THREADS; i++) {
    Thread& t = k.threads[i];
    if (t.state == TState::Waiting && t.wait == Wait::Event) release_waiter(i, 0);
  }
}

} // namespace kern

using namespace kern;

int CreateThread(ThreadParam* p) {
  Lock lk;
  checkpoint(lk);
  if (!p || !p->func || !valid_priority(p->initPriority)) return -1;
  int id = alloc_thread();
  if (id < 0) return -1;
  Thread& t = K().threads[id];
  t.state = TState::Dormant;
  t.entry = p->func;
  t.stack = p->stack;
  t.stack_size = p->stackSize;
  t.gp = p->gpReg;
  t.init_prio = t.prio = p->initPriority;
  t.attr = p->attr;
  t.option = p->option;
  return id;
}

int DeleteThread(int id) {
  Lock lk;
  checkpoint(lk);
  Thread* t = thread_of(id);
  if (!t || id == TH_SELF || id == self_id() || t->state != TState::Dormant) return -1;
  if (t->host.joinable()) K().graveyard.push_back(std::move(t->host));
  t->state = TState::Free;
  return id;
}

int StartThread(int id, void* arg) {
  Lock lk;
  checkpoint(lk);
  Thread* t = thread_of(id);
  if (!t || t->state != TState::Dormant) return -1;
  t->arg = arg;
  start_host_thread(lk, id);
  maybe_preempt(lk);
  return id;
}

static void exit_self(bool del) {
  Lock lk;
  Kernel& k = K();
  int id = self_id();
  if (id == 0) fatal("ExitThread outside a game thread");
  Thread& t = k.threads[id];
  t.state = del ? TState::Free : TState::Dormant;
  t.gen++;
  if (t.host.joinable()) {
    // This host thread is ending; it cannot join itself.
    t.host.detach();
  }
  dispatch(lk);
  throw Unwind{};
}

void ExitThread() { exit_self(false); }
void ExitDeleteThread() { exit_self(true); }

static int terminate(int id) {
  Thread* t = thread_of(id);
  if (!t || id == TH_SELF || id == self_id()) return -1;
  if (t->state == TState::Dormant) return -1;
  stop_other(id);
  return id;
}

int TerminateThread(int id) {
  Lock lk;
  checkpoint(lk);
  return terminate(id);
}

int iTerminateThread(int id) {
  Lock lk;
  return terminate(id);
}

static int change_priority(Lock& lk, int id, int prio, bool from_isr) {
  Thread* t = thread_of(id);
  if (!t || !valid_priority(prio) || t->state == TState::Dormant) return -1;
  int real_id = id == TH_SELF ? self_id() : id;
  int old = t->prio;
  if (t->state == TState::Ready) {
    remove_ready(real_id);
    t->prio = prio;
    make_ready(real_id, false);
  } else {
    t->prio = prio;
  }
  if (!from_isr) maybe_preempt(lk);
  return old;
}

int ChangeThreadPriority(int id, int prio) {
  Lock lk;
  checkpoint(lk);
  return change_priority(lk, id, prio, false);
}

int iChangeThreadPriority(int id, int prio) {
  Lock lk;
  return change_priority(lk, id, prio, true);
}

int GetThreadId() { return self_id(); }

int ReferThreadStatus(int id, ThreadParam* info) {
  Lock lk;
  Thread* t = thread_of(id);
  if (!t) return -1;
  int status = 0;
  switch (t->state) {
    case TState::Running: status = THS_RUN; break;
    case TState::Ready: status = THS_READY; break;
    case TState::Waiting: status = THS_WAIT; break;
    default: status = THS_DORMANT; break;
  }
  if (info) {
    info->status = status;
    info->func = t->entry;
    info->stack = t->stack;
    info->stackSize = t->stack_size;
    info->gpReg = t->gp;
    info->initPriority = t->init_prio;
    info->currentPriority = t->prio;
    info->attr = t->attr;
    info->option = t->option;
  }
  return status;
}

int SleepThread() {
  Lock lk;
  checkpoint(lk);
  Thread& me = K().threads[self_id()];
  if (me.wakeups > 0) {
    me.wakeups--;
    return self_id();
  }
  me.state = TState::Waiting;
  me.wait = Wait::Sleep;
  block_and_switch(lk);
  return self_id();
}

static int wakeup(Lock& lk, int id, bool from_isr) {
  Thread* t = thread_of(id);
  if (!t || id == TH_SELF || id == self_id() || t->state == TState::Dormant) return -1;
  if (t->state == TState::Waiting && t->wait == Wait::Sleep) {
    release_waiter(id, id);
    if (!from_isr) maybe_preempt(lk);
  } else {
    t->wakeups++;
  }
  return id;
}

int WakeupThread(int id) {
  Lock lk;
  checkpoint(lk);
  return wakeup(lk, id, false);
}

int iWakeupThread(int id) {
  Lock lk;
  return wakeup(lk, id, true);
}

int RotateThreadReadyQueue(int prio) {
  Lock lk;
  checkpoint(lk);
  if (!valid_priority(prio)) return -1;
  Kernel& k = K();
  int me = self_id();
  if (me && k.threads[me].prio == prio && !k.ready[prio].empty()) {
    make_ready(me, false);
    block_and_switch(lk);
  } else if (k.ready[prio].size() > 1) {
    int first = k.ready[prio].front();
    k.ready[prio].pop_front();
    k.ready[prio].push_back(first);
  }
  return prio;
}

void host_kernel_wait_event() {
  Lock lk;
  checkpoint(lk);
  Thread& me = K().threads[self_id()];
  me.state = TState::Waiting;
  me.wait = Wait::Event;
  block_and_switch(lk);
}

int host_kernel_run(const HostKernelConfig& config, void (*entry)(void*), void* arg) {
  Kernel& k = K();
  std::vector<std::thread> to_join;
  {
    Lock lk;
    if (k.active) fatal("host_kernel_run is already running");
    k.active = true;
    k.exit_requested = false;
    k.exit_status = 0;
    k.running = 0;
    k.in_interrupt = false;
    k.intr_enabled = true;
    k.switches = 0;
    for (auto& q : k.ready) q.clear();
    for (auto& s : k.semas) s = Sema{};
    for (auto& h : k.handlers) h.clear();
    for (bool& e : k.intc_enabled) e = false;
    k.clock = config.clock;
    timeline_reset_locked();
    clock_start_locked();

    Thread& t = k.threads[1];
    t.state = TState::Dormant;
    t.entry = entry;
    t.arg = arg;
    t.init_prio = config.main_priority;
    start_host_thread(lk, 1);
    dispatch(lk);
    k.exit_cv.wait(lk.get(), [&] { return k.exit_requested && k.running == 0; });

    for (int i = 1; i < KERNEL_MAX_THREADS; i++) {
      Thread& th = k.threads[i];
      if (th.state != TState::Free && th.state != TState::Dormant) stop_other(i);
      th.gen++;
      th.cv.notify_all();
      if (th.host.joinable()) to_join.push_back(std::move(th.host));
      th.state = TState::Free;
    }
    for (auto& g : k.graveyard) to_join.push_back(std::move(g));
    k.graveyard.clear();
  }
  for (auto& h : to_join) h.join();
  Lock lk;
  k.active = false;
  k.vblank_listeners.clear();
  return k.exit_status;
}

void host_kernel_request_exit(int status) {
  Lock lk;
  Kernel& k = K();
  if (!k.exit_requested) {
    k.exit_requested = true;
    k.exit_status = status;
  }
  k.exit_cv.notify_all();
  k.idle_cv.notify_all();
  // A game thread asking to end parks here for good.
  if (self_id() != 0 && !k.in_interrupt && k.running == self_id()) {
    k.threads[self_id()].state = TState::Waiting;
    k.threads[self_id()].wait = Wait::Parked;
    block_and_switch(lk);
  }
}

bool host_kernel_exit_requested() {
  Lock lk;
  return K().exit_requested;
}

u64 host_kernel_switches() {
  Lock lk;
  return K().switches;
}
