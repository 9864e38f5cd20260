// The stream module's side of the main processor's disc reads: it grants the
// drive for one chunk at a time and takes it back when the chunk is done.
//
// The song stream of this module does not read the disc yet, so every ask
// is granted unless a test refuses it. A grant holds until function 2.
#include "platform/iop/stream_module.h"

#include "platform/sif/sif.h" // host_sif_register_server

#include <cstring> // memset, memcpy

namespace {

struct StreamModule {
  bool ee_holds;   // the main processor was granted the drive
  int refuse;      // asks still to refuse; -1 = all
  HostSdstr3Stats stats;
} g;

void answer(void* recv, int rsize, u32 word0) {
  if (!recv || rsize <= 0) return;
  u8 reply[SDSTR3_ANSWER_SIZE] = {};
  std::memcpy(reply, &word0, sizeof word0);
  std::memcpy(recv, reply, rsize < SDSTR3_ANSWER_SIZE ? rsize : SDSTR3_ANSWER_SIZE);
}

int serve(void*, u32 fno, const void*, int, void* recv, int rsize) {
  switch (fno) {
    case 0:
    case 1: {
      g.stats.asks++;
      bool grant = g.refuse == 0;
      if (g.refuse > 0) g.refuse--;
      if (grant) {
        g.ee_holds = true;
        g.stats.grants++;
      }
      answer(recv, rsize, grant ? 1 : 0);
      break;
    }
    case 2:
      g.ee_holds = false;
      g.stats.done++;
      answer(recv, rsize, 0);
      break;
    default:
      answer(recv, rsize, 0);
      break;
  }
  return SDSTR3_ANSWER_SIZE;
}

} // namespace

int sdstr3_module_start() {
  g = {};
  host_sif_register_server(SDSTR3_SERVER_ID, serve, nullptr);
  return 0;
}

void host_sdstr3_refuse(int count) { g.refuse = count; }

HostSdstr3Stats host_sdstr3_stats() { return g.stats; }
