// The pad service's words and queries over a running controller manager.
#include "core/pad.h"

#include "src/AM/q840/play/game_w.h"
#include "tests/core/pad_harness.h"

namespace {

// Holds START for frames 30 to 39: decide and start-held stay on throughout, while the newly
// pressed query is on for frame 30 alone.
TEST(Pad, DecideWhileStartIsHeld) {
  std::vector<int> decide, decide_trig, start_held;
  pad_run("0 plug digital\n30 press START\n40 release START\n", "", 45, [&](int f) {
    // Nothing has been updated yet on frame 0; leaving it out makes element k the result for frame
    // k.
    if (f == 0) return;
    // Queries read the words of the frame before this one.
    decide.push_back(key_decide(0));
    decide_trig.push_back(key_decide_trig(0));
    start_held.push_back(key_start_held(0));
  });
  for (int f = 1; f < 45; f++) {
    SCOPED_TRACE(f);
    int prev = f - 1; // the frame whose words the queries saw
    EXPECT_EQ(decide[prev], prev >= 30 && prev < 40);
    EXPECT_EQ(start_held[prev], prev >= 30 && prev < 40);
    EXPECT_EQ(decide_trig[prev], prev == 30);
  }
}

// Mode 0 reads the raw word, 1 reads set 0 and 3 reads set 1. With endless_flag at 3 the first
// player reads pad 2 in mode 1, but not in modes 0 and 3.
TEST(Pad, MappedQueriesBySetAndEndlessPad) {
  struct Case {
    const char* name;
    u8 endless_flag;
    int port, mode;
    bool held;
  };
  // Pad 2 holds LEFT; pad 1 holds nothing.
  static const Case k_cases[] = {
      {"raw word of pad 2", 0, 1, 0, true},   {"raw word of pad 1", 0, 0, 0, false},
      {"set 0 of player 2", 0, 1, 1, true},   {"set 0 of player 1", 0, 0, 1, false},
      {"set 1 of player 2", 0, 1, 3, true},   {"endless on pad 2: player 1 reads pad 2", 3, 0, 1, true},
      {"endless on pad 1", 1, 0, 1, false},   {"endless on pad 2, raw word", 3, 0, 0, false},
      {"endless on pad 2, set 1", 3, 0, 3, false},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    int held = -1, trig_seen = 0;
    // Set before the run because the queries are made inside it, and put back to 0 afterwards so
    // later tests start without it.
    g_game_w.endless_flag = c.endless_flag;
    pad_run("0 unplug\n", "0 plug digital\n20 press LEFT\n", 40, [&](int f) {
      if (f == 39) held = pad_map_held(c.port, PAD_LEFT, c.mode);
      // Summed over the run, so a press reported on two frames would give 2 and fail.
      if (f > 0) trig_seen += pad_map_trig(c.port, PAD_LEFT, c.mode);
    });
    g_game_w.endless_flag = 0;
    EXPECT_EQ(held, c.held ? 1 : 0);
    EXPECT_EQ(trig_seen, c.held ? 1 : 0);
  }
}

} // namespace
