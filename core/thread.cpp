// The thread and semaphore wrappers. A failure only prints a line; every
// wrapper returns normally.
#include "core/thread.h"

#include "platform/kernel/kernel.h" // threads, semaphores, scePrintf

#include <cstdio> // printf

// Forwards semaphore and thread requests to the kernel, filling a zeroed parameter block where one
// is needed. The create functions return the kernel's own result, so that is where a caller can
// see a failure. Wait, signal and delete hand back the id they were given, whatever the kernel
// answered.
int SemaCreate(int max, int initial, u32 option) {
  SemaParam p = {};
  p.max_count = max;
  p.init_count = initial;
  p.option = option;
  return CreateSema(&p);
}

int SemaWait(int id) {
  WaitSema(id);
  return id;
}

int SemaSignal(int id) {
  if (SignalSema(id) < 0) std::printf("SignalSema( %d ) failed\n", id);
  return id;
}

int SemaSignalI(int id) {
  if (iSignalSema(id) < 0) scePrintf("iSignalSema( %d ) failed\n", id);
  return id;
}

// Polls instead of waiting, so it never blocks: a count of 3 returns 3, an empty semaphore 0.
int SemaDrain(int id) {
  int n = 0;
  while (PollSema(id) >= 0) n++;
  return n;
}

int SemaDelete(int id) {
  if (DeleteSema(id) < 0) scePrintf("DeleteSeme( %d ) failed\n", id);
  return id;
}

int ThreadCreate(void (*entry)(void*), void* stack, int size, int priority) {
  ThreadParam p = {};
  p.func = entry;
  p.stack = stack;
  p.stackSize = size;
  p.gpReg = nullptr; // the program's global pointer: nothing to pass on the host
  p.initPriority = priority;
  return CreateThread(&p);
}

int ThreadStart(int id, void* argument) { return StartThread(id, argument); }

int ThreadCreateStart(void (*entry)(void*), void* stack, int size, int priority, int, void* argument) {
  int id = ThreadCreate(entry, stack, size, priority);
  ThreadStart(id, argument);
  return id;
}

// Terminates first because the kernel deletes only dormant threads. For a thread that has already
// ended the first call fails and prints, and the delete still goes ahead.
int ThreadDelete(int id) {
  if (TerminateThread(id) < 0) std::printf("ThreadID=%d, already DORMANT.\n", id);
  if (DeleteThread(id) < 0) std::printf("ThreadID=%d, can't delete\n", id);
  return id;
}

int ThreadSetPriority(int priority) { return ChangeThreadPriority(TH_SELF, priority); }

int ThreadGetPriority() {
  ThreadParam p = {};
  ReferThreadStatus(TH_SELF, &p);
  return p.currentPriority;
}
