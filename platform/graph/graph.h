// libgraph as the system calls it: GS reset parameters, the vertical-blank
// wait and callback, and GS path synchronisation. Draw and display
// environments and double buffering join this header with the packet layer.
#pragma once

#include "platform/types.h"

enum {
  SCE_GS_NOINTERLACE = 0,
  SCE_GS_INTERLACE = 1,
  SCE_GS_NTSC = 2,
  SCE_GS_PAL = 3,
  SCE_GS_FIELD = 0,
  SCE_GS_FRAME = 1,
  SCE_GS_INIT_RESET = 1,
};

struct sceGsGParam {
  s16 sceGsInterMode; // SCE_GS_INTERLACE or SCE_GS_NOINTERLACE
  s16 sceGsOutMode;   // SCE_GS_NTSC or SCE_GS_PAL
  s16 sceGsFFMode;    // SCE_GS_FIELD or SCE_GS_FRAME
  s16 sceGsVersion;
};

// Stores the video mode (defaults: interlaced NTSC, frame mode).
void sceGsResetGraph(s16 mode, s16 inter, s16 omode, s16 ffmode);
sceGsGParam* sceGsGetGParam();

// Waits for the next vertical-blank start; returns 1 on the odd field.
int sceGsSyncV(int mode);
// Installs the function called at each vertical-blank start (interrupt
// context); returns the one it replaces.
typedef int (*sceGsVCallback)(int);
sceGsVCallback sceGsSyncVCallback(sceGsVCallback func);

// Waits until the GS path has drained; the software GS draws synchronously,
// so nothing is ever pending. Returns 0.
int sceGsSyncPath(int mode, u16 timeout);

// The GS CSR register as the main processor reads it. Bit 13 (FIELD) is 1
// while the odd field is shown.
constexpr u64 GS_CSR_FIELD = 1ull << 13;
u64 gs_csr_read();
