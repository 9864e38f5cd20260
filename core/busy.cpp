// The busy word and the end-of-run check.
#include "core/busy.h"

#include "core/pad.h"        // pad_held
#include "src/sys/sys_demo.h" // launcher values, counters, requests

#include <cstdio> // printf

namespace {

// Null until busy_init binds it; until then busy_get reads 0 and busy_set drops its value.
BusyWork* g_busy;
u32 g_background_owners; // bit per BusyBackgroundOwner

} // namespace

void busy_init(BusyWork* work) {
  g_busy = work;
  g_busy->reserved = 0;
  g_busy->bits = 0;
  g_background_owners = 0;
}

u32 busy_get() { return g_busy ? g_busy->bits : 0; }

void busy_set(u32 value) {
  if (g_busy) g_busy->bits = value;
}

void busy_background_set(BusyBackgroundOwner owner, bool on) {
  if (on)
    g_background_owners |= 1u << owner;
  else
    g_background_owners &= ~(1u << owner);
  // Only bit 0x08 is rebuilt; the other bits go back as they were read. If both owners are on and
  // the queue ends, the owner word goes from 3 to 2, so the bit stays set.
  u32 bits = busy_get() & ~BUSY_BACKGROUND;
  busy_set(g_background_owners ? bits | BUSY_BACKGROUND : bits);
}

int demo_run_check() {
  if (sysDemoGetPlaymode() == 0) {
    sysDemoCountUpInactive();
    sysDemoCountUpGameplay();
    // A held pad restarts the count only below the limit; once the limit is reached, input no
    // longer resets it here.
    if (sysDemoGetInactiveCounter() / 60 < sysDemoGetToInactive() && (pad_held(0) || pad_held(1)))
      sysDemoSetInactiveCounter(0);
  }
  // While any busy bit is set the request stays at 2, so a later call can still complete the run.
  if (busy_get() != 0) return 0;
  if (sysDemoGetEndScreenRequest() != 2) return 0;
  sysDemoSetEndScreenRequest(3);
  if (sysDemoGetPlaymode() != 0) {
    std::printf("WHY:attract complete\n");
    sysDemoSetWhy(DEMO_ATTRACT_COMPLETE);
  } else {
    std::printf("WHY:playable complete\n");
    sysDemoSetWhy(DEMO_PLAYABLE_COMPLETE);
  }
  return 1;
}
