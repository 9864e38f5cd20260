// The movie tests' disc fixture.
#include "tests/src/AM/q840/disp/movie_support.h"

#include "platform/cdvd/cdvd.h"
#include "platform/ee/ee.h"
#include "platform/iop/stream_module.h"
#include "tests/support/run_game.h"

void MovieDiscTest::SetUp() {
  host_cdvd_set_root(VL_DISC_DIR);
  host_cdvd_reset();
  host_ee_reset();
  sdstr3_module_start();
}

void MovieDiscTest::run_disc(const std::function<void()>& body) {
  run_game([&] {
    test_disc_start(&start_);
    body();
  });
}
