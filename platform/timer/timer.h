// The Emotion Engine's four 16-bit timers as the system sees them: their
// registers at 0x10000000 (timer n at + n x 0x800), read and written as
// words.
//
// A timer counts while the CUE bit of its mode is set, from the source its
// CLKS field picks, and wraps at 65,536. Left out: gating, the compare and
// overflow interrupts (their flags read 0), and the hold registers.
#pragma once

#include "platform/types.h"

enum EeTimerReg : u32 {
  T0_COUNT = 0x10000000,
  T0_MODE = 0x10000010,
  T0_COMP = 0x10000020,
  T1_COUNT = 0x10000800,
  T1_MODE = 0x10000810,
  T1_COMP = 0x10000820,
  T2_COUNT = 0x10001000,
  T2_MODE = 0x10001010,
  T2_COMP = 0x10001020,
  T3_COUNT = 0x10001800,
  T3_MODE = 0x10001810,
  T3_COMP = 0x10001820,
};

// Tn_MODE fields.
constexpr u32 TMODE_CLKS_SHIFT = 0; // bits 0-1: the count source
constexpr u32 TMODE_CLKS_MASK = 0x3;
constexpr u32 TMODE_GATE = 1u << 2;  // gate function on
constexpr u32 TMODE_GATS = 1u << 3;  // gate source: 0 H-blank, 1 V-blank
constexpr u32 TMODE_GATM_SHIFT = 4;  // bits 4-5: gate mode
constexpr u32 TMODE_ZRET = 1u << 6;  // clear the count when it equals COMP
constexpr u32 TMODE_CUE = 1u << 7;   // count-up enable
constexpr u32 TMODE_CMPE = 1u << 8;  // compare interrupt enable
constexpr u32 TMODE_OVFE = 1u << 9;  // overflow interrupt enable
constexpr u32 TMODE_EQUF = 1u << 10; // compare flag (write 1 to clear)
constexpr u32 TMODE_OVFF = 1u << 11; // overflow flag (write 1 to clear)
constexpr u32 TMODE_WRITE_MASK = 0x3FF;

// Count sources (CLKS).
enum {
  TMODE_CLKS_BUSCLK = 0,     // 147.456 MHz
  TMODE_CLKS_BUSCLK_16 = 1,  // bus clock / 16
  TMODE_CLKS_BUSCLK_256 = 2, // bus clock / 256
  TMODE_CLKS_HBLANK = 3,     // horizontal blanks
};

void timer_reg_write(EeTimerReg reg, u32 value);
u32 timer_reg_read(EeTimerReg reg);

// Host: all four timers stopped at 0 (power-on).
void host_timer_reset();
