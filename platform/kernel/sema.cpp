// Counting semaphores with a FIFO of waiting threads.
//
// A signal with threads waiting hands the unit to the first of them; with
// none waiting it adds to the count, and fails (-1) when the count is
// already at its maximum.
#include "platform/kernel/kernel_internal.h"

namespace kern {

// Semaphore ids are indices into one kernel table, where sema_of turns an id into its entry and
// gives null for one that is out of range or not in use. The entry points take the Lock before
// they touch the table. The i-prefixed calls share the same helpers but skip the checkpoint and
// the preemption that may follow a wake-up.
Sema* sema_of(int id) {
  if (id <= 0 || id >= KERNEL_MAX_SEMAS) return nullptr;
  Sema* s = &K().semas[id];
  return s->used ? s : nullptr;
}

} // namespace kern

using namespace kern;

int CreateSema(SemaParam* p) {
  Lock lk;
  checkpoint(lk);
  if (!p || p->init_count < 0 || p->max_count < 1 || p->init_count > p->max_count) return -1;
  for (int i = 1; i < KERNEL_MAX_SEMAS; i++) {
    Sema& s = K().semas[i];
    if (s.used) continue;
    s = Sema{};
    s.used = true;
    s.count = p->init_count;
    s.init = p->init_count;
    s.max = p->max_count;
    s.attr = p->attr;
    s.option = p->option;
    return i;
  }
  return -1;
}

static int delete_sema(Lock& lk, int id, bool from_isr) {
  Sema* s = sema_of(id);
  if (!s) return -1;
  // Waiters are released with -1, where a signal passes the semaphore's id, so WaitSema can tell a
  // deletion from a unit.
  for (int tid : s->waiters) release_waiter(tid, -1);
  s->waiters.clear();
  s->used = false;
  if (!from_isr) maybe_preempt(lk);
  return id;
}

int DeleteSema(int id) {
  Lock lk;
  checkpoint(lk);
  return delete_sema(lk, id, false);
}

int iDeleteSema(int id) {
  Lock lk;
  return delete_sema(lk, id, true);
}

static int signal_sema(Lock& lk, int id, bool from_isr) {
  Sema* s = sema_of(id);
  if (!s) return -1;
  if (!s->waiters.empty()) {
    int tid = s->waiters.front();
    s->waiters.pop_front();
    // The unit never passes through count, so the woken thread has nothing to decrement and a poll
    // cannot take the unit first.
    release_waiter(tid, id);
    if (!from_isr) maybe_preempt(lk);
    return id;
  }
  if (s->count >= s->max) return -1;
  s->count++;
  return id;
}

int SignalSema(int id) {
  Lock lk;
  checkpoint(lk);
  return signal_sema(lk, id, K().in_interrupt);
}

int iSignalSema(int id) {
  Lock lk;
  return signal_sema(lk, id, true);
}

int WaitSema(int id) {
  Lock lk;
  checkpoint(lk);
  Sema* s = sema_of(id);
  if (!s) return -1;
  if (s->count > 0) {
    s->count--;
    return id;
  }
  int me = self_id();
  Thread& t = K().threads[me];
  t.state = TState::Waiting;
  t.wait = Wait::Sema;
  t.wait_obj = id;
  // The thread must be queued before it blocks, or no signal would find it. Afterwards only its
  // own record is read, since the semaphore may be deleted by then.
  s->waiters.push_back(me);
  block_and_switch(lk);
  return t.wait_result;
}

static int poll_sema(int id) {
  Sema* s = sema_of(id);
  if (!s || s->count <= 0) return -1;
  s->count--;
  return id;
}

int PollSema(int id) {
  Lock lk;
  checkpoint(lk);
  return poll_sema(id);
}

int iPollSema(int id) {
  Lock lk;
  return poll_sema(id);
}

int ReferSemaStatus(int id, SemaParam* info) {
  Lock lk;
  Sema* s = sema_of(id);
  if (!s) return -1;
  if (info) {
    info->count = s->count;
    info->max_count = s->max;
    info->init_count = s->init;
    info->wait_threads = static_cast<int>(s->waiters.size());
    info->attr = s->attr;
    info->option = s->option;
  }
  return id;
}
