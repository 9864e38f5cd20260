// The empty feature hooks that later scenes call by name: the eight output
// bits, reached directly and through the output table by bit, and the hooks
// that answer 0.
#include "core/hooks.h"

#include <gtest/gtest.h>

TEST(Hooks, OutputTableHoldsTheBitHooksInBitOrder) {
  const IoOutFn by_name[8] = {io_out_bit0_nop, io_out_bit1_nop, io_out_bit2_nop, io_out_bit3_nop,
                              io_out_bit4_nop, io_out_bit5_nop, io_out_bit6_nop, io_out_bit7_nop};
  for (int bit = 0; bit < 8; bit++) {
    SCOPED_TRACE(bit);
    EXPECT_EQ(io_out_table[bit], by_name[bit]);
    io_out_table[bit](-1);
  }
}

TEST(Hooks, ZeroHooksAnswerZero) {
  EXPECT_EQ(mode_init_hook_nop(), 0);
  EXPECT_EQ(fx_scene_skip_false(), 0);
  EXPECT_EQ(player_join_allowed_false(1, 0), 0);
  EXPECT_EQ(drive_error_cb_set_zero(0, boot_error_cb), 0);
}
