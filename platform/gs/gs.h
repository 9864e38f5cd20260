// The Graphics Synthesizer as the main processor sees it: the privileged
// registers mapped at 0x12000000 (display set-up and the CSR).
#pragma once

#include "platform/types.h"

// Offsets of the privileged registers from 0x12000000.
enum GsPrivReg : u32 {
  GS_PMODE = 0x0000,
  GS_SMODE1 = 0x0010,
  GS_SMODE2 = 0x0020,
  GS_SRFSH = 0x0030,
  GS_SYNCH1 = 0x0040,
  GS_SYNCH2 = 0x0050,
  GS_SYNCV = 0x0060,
  GS_DISPFB1 = 0x0070,
  GS_DISPLAY1 = 0x0080,
  GS_DISPFB2 = 0x0090,
  GS_DISPLAY2 = 0x00A0,
  GS_EXTBUF = 0x00B0,
  GS_EXTDATA = 0x00C0,
  GS_EXTWRITE = 0x00D0,
  GS_BGCOLOR = 0x00E0,
  GS_CSR = 0x1000,
  GS_IMR = 0x1010,
  GS_BUSDIR = 0x1040,
  GS_SIGLBLID = 0x1080,
};

void gs_priv_write(GsPrivReg reg, u64 value);
u64 gs_priv_read(GsPrivReg reg);
