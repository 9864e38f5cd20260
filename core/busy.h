// The run-control (busy) word: background work that a run must not be ended
// under, and the end-of-run check.
#pragma once

#include "platform/types.h"

enum {
  BUSY_CARD = 0x01,       // a card job is running
  BUSY_BACKGROUND = 0x08, // a background thread is at work
  BUSY_DATA = 0x10,       // data is being loaded or saved
  BUSY_SYSDATA = 0x20,    // the boot system-data scene is running
};

// The owners of bit 0x08. Each keeps its own flag, and the bit is their OR,
// so one owner's end does not clear the other's work.
enum BusyBackgroundOwner {
  BUSY_OWNER_LZQ = 0,    // the decompression queue
  BUSY_OWNER_WORKER = 1, // the worker thread
};

struct BusyWork {
  u32 reserved; // nothing reads it
  u32 bits;     // the busy bits
};

void busy_init(BusyWork* work);
u32 busy_get();
void busy_set(u32 value);
// Sets or clears one owner's share of bit 0x08.
void busy_background_set(BusyBackgroundOwner owner, bool on);

// The end-of-run check, once a frame: 1 when the run is complete.
int demo_run_check();
