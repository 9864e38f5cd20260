// The movie tests' disc fixture.
#include "tests/src/AM/q840/disp/movie_support.h"

#include "platform/cdvd/cdvd.h"
#include "platform/gs/gs.h"   // host_gs_reset
#include "render/draw_buf.h"  // draw_env_boot
#include "render/gs_pkt.h"    // gs_pkt_bind, gs_pkt_reset, gs_pkt_flush
#include "render/gs_state.h"  // gs_init, gs_state_defaults, gs_flip
#include "platform/ee/ee.h"
#include "platform/iop/stream_module.h"
#include "tests/support/run_game.h"

// Resets the disc, main memory and stream module before each test. The GS and packet layer are
// left to run_disc.
void MovieDiscTest::SetUp() {
  host_cdvd_set_root(VL_DISC_DIR);
  host_cdvd_reset();
  host_ee_reset();
  sdstr3_module_start();
}

// The GS is reset and initialised before the packet and draw layers above it, and body runs last,
// when all are ready.
void MovieDiscTest::run_disc(const std::function<void()>& body) {
  run_game([&] {
    test_disc_start(&start_);
    host_gs_reset();
    gs_init();
    gs_pkt_bind();
    gs_state_defaults();
    draw_env_boot();
    body();
  });
}

// Call before drawing; movie_test_frame_end then flushes what was drawn.
void movie_test_frame_begin() {
  gs_flip();
  gs_pkt_reset();
}

void movie_test_frame_end() { gs_pkt_flush(); }
