// The unit resets: each counts itself.
#include "platform/dev/dev.h"

namespace {

// Indexed by HostDevUnit; static storage starts the counts at zero.
int g_resets[HOST_DEV_UNITS];

} // namespace

void sceDevVu0Reset() { g_resets[HOST_DEV_VU0]++; }
void sceDevVu1Reset() { g_resets[HOST_DEV_VU1]++; }
void sceDevVif1Reset() { g_resets[HOST_DEV_VIF1]++; }
void sceDevGifReset() { g_resets[HOST_DEV_GIF]++; }

// A value outside the table, HOST_DEV_UNITS itself included, gives 0 instead of indexing past the
// end.
int host_dev_resets(HostDevUnit unit) { return unit >= 0 && unit < HOST_DEV_UNITS ? g_resets[unit] : 0; }

void host_dev_reset() {
  for (int& n : g_resets) n = 0;
}
