// The EE timers, counted from the timeline: a running timer's count is the
// count it had when it last started or was written, plus the ticks of its
// source since then.
#include "platform/timer/timer.h"

#include "platform/kernel/host_kernel.h" // host_time_now, field length

#include <cstdio>  // fprintf

namespace {

constexpr u64 BUSCLK_HZ = 147456000;
// NTSC: 262.5 lines a field.
constexpr u64 LINES_PER_FIELD_X2 = 525;

struct EeTimer {
  u32 mode;
  u32 comp;
  u32 count_at; // the count at `since`
  s64 since;    // time of the last start or count write
} g_timers[4];

// floor(ns x num / den), without overflow for any time of a run.
u64 scale(u64 ns, u64 num, u64 den) { return ns / den * num + ns % den * num / den; }

// Source ticks from time 0 to `ns`.
u64 ticks(u32 clks, s64 ns) {
  u64 t = static_cast<u64>(ns < 0 ? 0 : ns);
  switch (clks) {
    case TMODE_CLKS_BUSCLK: return scale(t, BUSCLK_HZ, 1000000000u);
    case TMODE_CLKS_BUSCLK_16: return scale(t, BUSCLK_HZ / 16, 1000000000u);
    case TMODE_CLKS_BUSCLK_256: return scale(t, BUSCLK_HZ / 256, 1000000000u);
    default: // lines: ns x 262.5 / field length
      return scale(t, LINES_PER_FIELD_X2 * HOST_FIELD_NS_DEN, 2 * HOST_FIELD_NS_NUM);
  }
}

u32 count_now(const EeTimer& t) {
  if (!(t.mode & TMODE_CUE)) return t.count_at;
  u32 clks = t.mode >> TMODE_CLKS_SHIFT & TMODE_CLKS_MASK;
  s64 now = host_time_now();
  return static_cast<u32>((t.count_at + ticks(clks, now) - ticks(clks, t.since)) & 0xFFFF);
}

bool decode(EeTimerReg reg, int* n, u32* field) {
  u32 off = reg - T0_COUNT;
  *n = static_cast<int>(off / 0x800);
  *field = off % 0x800;
  return reg >= T0_COUNT && *n < 4 && (*field == 0x00 || *field == 0x10 || *field == 0x20);
}

} // namespace

void timer_reg_write(EeTimerReg reg, u32 value) {
  int n;
  u32 field;
  if (!decode(reg, &n, &field)) {
    std::fprintf(stderr, "timer: write of 0x%X to 0x%08X, which is no timer register\n", value, reg);
    return;
  }
  EeTimer& t = g_timers[n];
  if (field == 0x00) {
    t.count_at = value & 0xFFFF;
    t.since = host_time_now();
  } else if (field == 0x10) {
    // A change of source or a start counts on from the count reached.
    t.count_at = count_now(t);
    t.since = host_time_now();
    t.mode = value & TMODE_WRITE_MASK;
  } else {
    t.comp = value & 0xFFFF;
  }
}

u32 timer_reg_read(EeTimerReg reg) {
  int n;
  u32 field;
  if (!decode(reg, &n, &field)) return 0;
  const EeTimer& t = g_timers[n];
  if (field == 0x00) return count_now(t);
  if (field == 0x10) return t.mode;
  return t.comp;
}

void host_timer_reset() {
  for (EeTimer& t : g_timers) t = {};
}
