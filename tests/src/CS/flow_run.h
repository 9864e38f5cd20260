// What the game flow's runs share: no memory card in either slot, the
// controller the test holds on port 0 (g_test_pad_buttons) and the whole
// game's frame.
#pragma once

#include "platform/mc/mc.h"         // no card
#include "tests/src/modules/module_run.h" // the system's frame
#include "tests/support/test_pad.h" // the controller the test holds

#include <gtest/gtest.h>

class FlowRunTest : public testing::Test {
 protected:
  void SetUp() override {
    host_mc_set_folder(0, "");
    host_mc_set_folder(1, "");
    host_mc_reset();
    g_test_pad_buttons = 0;
    host_pad_set_source(0, &k_test_pad);
  }
  void TearDown() override { host_pad_set_source(0, nullptr); }

  // One frame of the whole game (the top machine) with `buttons` held.
  static void top_frame(u16 buttons = 0) {
    g_test_pad_buttons = buttons;
    module_run_frame_begin();
    task_run();
    module_run_frame_end();
  }
};
