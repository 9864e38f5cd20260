// Stand-ins for the services of the song table and the dancers that the
// music select calls and the layers below do not offer yet: the unlock
// test of every song (real: it reads the save data's unlock bits) and the
// dancer entry, which does nothing until the dancers are built.
#include "select/msel_int.h"

#include "data/minfo.h"    // the song table
#include "data/savedata.h" // SaveData.HideFlag

int minfo_all_unlocked() {
  for (int i = 0; i < MINFO_TAB_COUNT; i++) {
    const music_info* p = minfo_get(i);
    if (!p || p->hide == 0) continue;
    u64 bit = p->hide - 1;
    if (bit >= 96 || !((SaveData.HideFlag[bit / 32] >> (bit % 32)) & 1)) return 0;
  }
  return 1;
}

void ps2dancerEntry(int, int) {}
