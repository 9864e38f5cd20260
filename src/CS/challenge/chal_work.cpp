// The challenge work: one static record shared by every challenge screen,
// reached through chal_get_work, and the number of the current screen.
#include "src/CS/challenge/chal.h"

#include "core/mem_map.h" // LOAD_AREA_ADDR: where the set-up reads the data file
#include "src/CS/challenge/chal_file.h" // CHAL_FILE_AREA

#include <cstring> // memset

s32 step0;

namespace {
ChalWork g_work;
} // namespace

ChalWork* challenge_w = &g_work;

ChalWork* chal_get_work() { return challenge_w; }

void chal_work_clear() {
  std::memset(challenge_w, 0, sizeof *challenge_w);
  challenge_w->bin_addr = LOAD_AREA_ADDR;
  challenge_w->bin_len = CHAL_FILE_AREA;
}
