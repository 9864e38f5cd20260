// The game-mode machine run from power-on, as the program runs it, on the
// disc the build made and without a memory card, with a controller the
// test holds: the menu's wrap, its held-off input, its idle time-out and
// its 86-frame decision delay, and the paths of a quit game, the workout
// module and the staff roll through the card save and the texture reload,
// with the scene codes each mode writes.
#include "src/CS/game_flow.h"
#include "src/CS/modes.h"

#include "core/sys_w.h"              // u_counter
#include "src/AM/q840/play/game_w.h" // state, menu_num
#include "tests/src/modules/module_run.h" // power-on on the built disc
#include "tests/support/run_game.h"
#include "tests/src/CS/flow_run.h"   // no card, the test's controller

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int MAX_FRAMES = 4000;

struct Change {
  int mode, code, frame;
};

class GameFlowRun : public FlowRunTest {
 protected:
  void SetUp() override {
    FlowRunTest::SetUp();
    g_module_run_draw = false;
  }
  void TearDown() override {
    FlowRunTest::TearDown();
    g_module_run_draw = true;
  }

  // One frame of the system with `buttons` held on port 0.
  void frame(u16 buttons = 0) {
    top_frame(buttons);
    frames_++;
    int mode = mode_flow_state();
    if (trace_.empty() || trace_.back().mode != mode) trace_.push_back({mode, g_game_w.state, frames_});
  }
  // A press on one frame, let go on the next.
  void tap(u16 buttons) {
    frame(buttons);
    frame();
  }
  bool until(const std::function<bool()>& done) {
    for (int f = 0; f < MAX_FRAMES; f++) {
      if (done()) return true;
      frame();
    }
    return false;
  }

  // Power-on, the card question answered (continue without a card), the
  // attract loop left with START: the menu has just been entered.
  void to_menu() {
    ASSERT_TRUE(module_run_power_on());
    for (int f = 0; f < MAX_FRAMES && g_game_w.state != 31; f++) {
      tap(PAD_LEFT);
      tap(PAD_CIRCLE);
      for (int k = 0; k < 8; k++) frame();
    }
    ASSERT_EQ(g_game_w.state, 31) << "the attract picture";
    tap(PAD_START);
    ASSERT_TRUE(until([] { return mode_flow_state() == 1; }));
    trace_.clear();
    frames_ = 0;
  }

  // The modes passed through from here, with their scene codes.
  std::vector<int> modes() const {
    std::vector<int> m;
    for (const Change& c : trace_) m.push_back(c.mode);
    return m;
  }

  std::vector<Change> trace_;
  int frames_ = 0;
};

TEST_F(GameFlowRun, MenuWrapsHoldsItsInputAndChoosesAfter86Frames) {
  run_game([&] {
    to_menu();
    EXPECT_EQ(g_game_w.state, 30);
    g_game_w.menu_num = 0;
    // The first 31 updates read no input.
    tap(PAD_DOWN);
    EXPECT_EQ(g_game_w.menu_num, 0);
    ASSERT_TRUE(until([] { return g_sys_w.u_counter >= 33; }));
    struct Step {
      u16 button;
      int want;
    };
    static const Step k_steps[] = {{PAD_UP, 12}, {PAD_DOWN, 0}, {PAD_DOWN, 1}, {PAD_UP, 0}, {PAD_UP, 12}, {PAD_UP, 11}};
    for (const Step& s : k_steps) {
      tap(s.button);
      EXPECT_EQ(g_game_w.menu_num, s.want);
    }
    EXPECT_LE(mode_menu_idle_count(), 2) << "a cursor move restarts the idle count";
    // Staff roll: chosen, 86 frames later the staff roll (code 53), at once
    // the texture reload, then the menu again (no card save).
    frame(PAD_CIRCLE);
    int decided = frames_;
    EXPECT_EQ(mode_menu_exit_count(), 1);
    tap(PAD_UP);
    EXPECT_EQ(g_game_w.menu_num, 11) << "input after the choice is ignored";
    ASSERT_TRUE(until([] { return mode_flow_state() != 1; }));
    EXPECT_EQ(frames_ - decided, 86);
    ASSERT_TRUE(until([] { return mode_flow_state() == 1; }));
    ASSERT_EQ(trace_.size(), 4u);
    EXPECT_EQ(modes(), (std::vector<int>{1, 17, 14, 1}));
    EXPECT_EQ(trace_[1].code, 53);
    EXPECT_EQ(trace_[2].frame - trace_[1].frame, 1) << "the staff roll ends on its first update";
  });
}

TEST_F(GameFlowRun, AnIdleMenuGoesBackToTheAttractLoop) {
  run_game([&] {
    to_menu();
    ASSERT_TRUE(until([] { return mode_flow_state() != 1; }));
    // Update 901 sees 900 idle frames and decides; the exit counts on the
    // next 86 updates, and the one after returns the result.
    EXPECT_EQ(frames_, 901 + 86 + 1);
    EXPECT_EQ(mode_flow_state(), 0);
    EXPECT_EQ(g_game_w.state, 31);
  });
}

// A whole game's normal end (2, 15, 14, 0) is the flow scenario's
// (tests/host/flow).
TEST_F(GameFlowRun, AQuitGameGoesThroughTheWipeAndTheCardSaveBackToTheMenu) {
  run_game([&] {
    to_menu();
    ASSERT_TRUE(until([] { return g_sys_w.u_counter >= 33; }));
    g_game_w.menu_num = 0;
    tap(PAD_CIRCLE);
    ASSERT_TRUE(until([] { return g_game_w.state == 9; })) << "the style select";
    // CROSS held for more than 60 frames quits the game.
    for (int f = 0; f < 90 && mode_flow_state() == 2; f++) frame(PAD_CROSS);
    ASSERT_EQ(mode_flow_state(), 13);
    frame();
    EXPECT_EQ(quit_wipe_strip_alpha(0), 4);
    EXPECT_EQ(quit_wipe_strip_alpha(1), 4);
    EXPECT_EQ(quit_wipe_strip_alpha(2), 0) << "strip k starts on frame k";
    frame();
    EXPECT_EQ(quit_wipe_strip_alpha(0), 8);
    EXPECT_EQ(quit_wipe_strip_alpha(2), 4);
    EXPECT_EQ(quit_wipe_strip_alpha(3), 0);
    ASSERT_TRUE(until([] { return mode_flow_state() == 1; }));
    EXPECT_EQ(modes(), (std::vector<int>{1, 2, 13, 15, 14, 1}));
    EXPECT_EQ(trace_[3].frame - trace_[2].frame, 64) << "the wipe's 64 frames";
    EXPECT_EQ(quit_wipe_strip_alpha(31), 128);
  });
}

TEST_F(GameFlowRun, TheWorkoutModuleReturnsToTheMenu) {
  run_game([&] {
    to_menu();
    ASSERT_TRUE(until([] { return g_sys_w.u_counter >= 33; }));
    g_game_w.menu_num = 8;
    tap(PAD_CIRCLE);
    ASSERT_TRUE(until([] { return mode_flow_state() == 3; }));
    EXPECT_EQ(g_game_w.state, 58);
    EXPECT_EQ(g_game_w.diet_flg, 1);
    // The module's own screen is left with CROSS.
    for (int f = 0; f < MAX_FRAMES && mode_flow_state() == 3; f += 20) {
      tap(PAD_CROSS);
      for (int k = 0; k < 18; k++) frame();
    }
    ASSERT_TRUE(until([] { return mode_flow_state() == 1; }));
    EXPECT_EQ(modes(), (std::vector<int>{1, 3, 15, 14, 1})) << "diet_flg sends the reload back to the menu";
  });
}

} // namespace
