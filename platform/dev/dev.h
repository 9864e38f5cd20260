// Resets of the vector units and the paths to the GS, as the system calls
// them at boot: VU0, VU1, the VIF1 interface and the GIF.
//
// The host models keep no state that outlives a frame's packets yet, so a
// reset only counts itself; tests read the counts.
#pragma once

void sceDevVu0Reset();
void sceDevVu1Reset();
void sceDevVif1Reset();
void sceDevGifReset();

enum HostDevUnit {
  HOST_DEV_VU0,
  HOST_DEV_VU1,
  HOST_DEV_VIF1,
  HOST_DEV_GIF,
  HOST_DEV_UNITS,
};

// Host: resets of `unit` since power-on; host_dev_reset clears the counts.
int host_dev_resets(HostDevUnit unit);
void host_dev_reset();
