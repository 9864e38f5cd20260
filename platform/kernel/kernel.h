// The Emotion Engine kernel as the game calls it: threads, semaphores,
// interrupt handlers, interrupt enable and disable.
//
// Scheduling is strict priority with one runner at a time: the ready thread
// with the smallest priority number runs; a thread that becomes ready with a
// smaller number than the runner's preempts it at the kernel call that
// readied it; equal priorities never share time. Interrupt handlers run
// between threads, in interrupt context, where only the i-variants and the
// calls that cannot block may be used.
//
// Results follow the console: an id or a value >= 0 on success, -1 on
// failure (an unknown id, a thread in the wrong state, an empty semaphore
// for a poll, a full semaphore for a signal).
#pragma once

#include "platform/types.h"

// Thread states reported by ReferThreadStatus.
enum {
  THS_RUN = 0x01,
  THS_READY = 0x02,
  THS_WAIT = 0x04,
  THS_DORMANT = 0x10,
};

constexpr int TH_SELF = 0;
constexpr int KERNEL_MAX_THREADS = 256;
constexpr int KERNEL_MAX_SEMAS = 256;
constexpr int KERNEL_LOWEST_PRIORITY = 127;

struct ThreadParam {
  int status;           // THS_* (ReferThreadStatus)
  void (*func)(void*);  // entry
  void* stack;          // the game's stack area (the host thread keeps its own)
  int stackSize;
  void* gpReg;          // global pointer: kept, not used on the host
  int initPriority;
  int currentPriority;  // ReferThreadStatus
  u32 attr;
  u32 option;
};

struct SemaParam {
  int count;        // ReferSemaStatus: current count
  int max_count;
  int init_count;
  int wait_threads; // ReferSemaStatus: threads waiting
  u32 attr;
  u32 option;
};

// Threads.
int CreateThread(ThreadParam* param);          // dormant; returns its id
int DeleteThread(int id);                      // only a dormant thread
int StartThread(int id, void* arg);
void ExitThread();                             // the caller becomes dormant
void ExitDeleteThread();                       // the caller ends and is deleted
int TerminateThread(int id);                   // another thread becomes dormant
int iTerminateThread(int id);
int ChangeThreadPriority(int id, int priority); // returns the old priority
int iChangeThreadPriority(int id, int priority);
int GetThreadId();
int ReferThreadStatus(int id, ThreadParam* info);
int SleepThread();
int WakeupThread(int id);
int iWakeupThread(int id);
int RotateThreadReadyQueue(int priority);

// Semaphores.
int CreateSema(SemaParam* param);
int DeleteSema(int id);
int iDeleteSema(int id);
int SignalSema(int id);
int iSignalSema(int id);
int WaitSema(int id);
int PollSema(int id);
int iPollSema(int id);
int ReferSemaStatus(int id, SemaParam* info);

// Interrupt causes of the interrupt controller that the system uses.
enum {
  INTC_GS = 0,
  INTC_VBLANK_S = 2,
  INTC_VBLANK_E = 3,
  INTC_COUNT = 16,
};

int AddIntcHandler(int cause, int (*handler)(int cause), int next);
int RemoveIntcHandler(int cause, int handler_id);
int EnableIntc(int cause);
int DisableIntc(int cause);
int DIntr(); // disables interrupts; returns 1 when they were enabled
int EIntr(); // enables interrupts

// The kernel's print, safe in interrupt context.
int scePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
