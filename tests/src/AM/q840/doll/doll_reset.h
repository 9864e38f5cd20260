// A clean slate for the drawing tests: main memory, the GS, the packet
// channels, the 3D layer and the dancers bound to their data area.
#pragma once

#include "src/AM/q840/doll/doll_mem.h" // DANCER_DATA_ADDR
#include "src/AM/q840/doll/doll.h"     // ps2dancerInit
#include "render/gs_pkt.h"             // gs_pkt_bind
#include "src/gs/gs3d.h"               // gsInit3d

#include "platform/ee/ee.h"
#include "platform/gs/gs.h"

inline void doll_test_reset() {
  host_ee_reset();
  host_gs_reset();
  gs_pkt_bind();
  gsInit3d();
  ps2dancerInit(DANCER_DATA_ADDR, 0);
}
