// IOP boot and module loading: the module list with its flag word, and the
// boot that reboots the IOP and loads the modules in list order.
#pragma once

#include "platform/types.h"

// Flags of the boot record.
enum {
  BOOT_TIMER0_HBLANK = 0x01, // timer 0 counts horizontal blanks
  BOOT_RESET_VU0 = 0x02,
  BOOT_RESET_VU1 = 0x04,
  BOOT_RESET_GS_PATH = 0x08, // VIF1, VU1 and GIF
  BOOT_RESET_DMA = 0x10,
  BOOT_IOP_IMAGE = 0x20,     // the first path is a replacement IOP image
  BOOT_MEDIA_DVD = 0x40,     // else a CD
  BOOT_TIMER1_BUS256 = 0x80, // timer 1 counts at the bus clock / 256
};

struct sysBootRecord {
  const char* const* paths;
  s32 count;
  u32 flags;
};

// The system's list: the IOP image, then the eleven modules.
extern const sysBootRecord sysBootList;
// The path of the replacement IOP image (the list's first row).
extern const char* const sysIopImagePath;

// Boots the IOP: reboot with the image (flag 0x20), every module in list
// order, each step repeated until it succeeds; then the timers and resets
// of the flag word. Returns 0x3020.
int sysBootModules(const sysBootRecord* record);
