// The key mapping of raw button words into per-player panel words.
#include "core/pad.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Twelve entries per pad: four directions, four face buttons, four shoulder buttons. Values 0 to 3
// are the first player's panels, 4 to 7 the second player's, and 8 is no panel. Entry 12 is
// therefore UP of the second pad, and its value 4 puts it on the second player's UP.
const s8 DEFAULT_KEYS[24] = {0, 1, 2, 3, 0, 1, 2, 3, 8, 8, 8, 8, 4, 5, 6, 7, 4, 5, 6, 7, 8, 8, 8, 8};

struct Config {
  s8 keys[24];
  // Entry 0 picks the shoulder layout and entry 1 the direction layout, both used for set 1 when
  // dmode is 1. Clearing entry 2 turns off the first pad's face buttons.
  u8 key_config[4];
  // At 1, set 1 is built from the layouts while set 0 keeps following the keys; at 0, set 1
  // follows the keys too.
  u8 dmode;
};

// Returns a new copy each time, so what one case changes cannot reach the next.
Config defaults() {
  Config c;
  std::memcpy(c.keys, DEFAULT_KEYS, sizeof c.keys);
  const u8 kc[4] = {0, 0, 1, 1};
  std::memcpy(c.key_config, kc, 4);
  c.dmode = 0;
  return c;
}

// The held words of set `set` for both players when pad `pad` holds `raw`.
void map_held(const Config& c, int pad, u32 raw, int set, u32 out[2]) {
  // The newly pressed words stay 0 and the other pad holds nothing, so any bit in the result comes
  // from the one held word.
  u32 held[2] = {0, 0}, trig[2] = {0, 0};
  held[pad] = raw;
  // Two sets, each with held and newly pressed words for two players, make the eight words.
  u32 words[8];
  pad_map_build(held, trig, c.keys, c.key_config, c.dmode, words);
  // The middle argument of PAD_MAP_WORD is 0 for held and 1 for newly pressed.
  out[0] = words[PAD_MAP_WORD(set, 0, 0)];
  out[1] = words[PAD_MAP_WORD(set, 0, 1)];
}

// Pads count from 0 here, so "pad 2" in a name is pad = 1. Results use the direction bits whatever
// button was pressed: TRIANGLE on the first pad gives PAD_UP by default.
TEST(PadMap, KeyConfigurations) {
  struct Case {
    const char* name;
    // The lambdas capture nothing, which lets them convert to this plain function pointer.
    void (*setup)(Config*);
    int pad;
    u32 raw;
    int set;
    u32 player0, player1;
  };
  static const Case k_cases[] = {
      {"defaults: directions are the pad's own panels", [](Config*) {}, 0, PAD_UP | PAD_LEFT, 0, PAD_UP | PAD_LEFT, 0},
      {"defaults: pad 2's directions", [](Config*) {}, 1, PAD_RIGHT, 0, 0, PAD_RIGHT},
      {"defaults: set 1 equals set 0", [](Config*) {}, 1, PAD_DOWN | PAD_CIRCLE, 1, 0, PAD_DOWN | PAD_RIGHT},
      {"defaults: face buttons are panels", [](Config*) {}, 0, PAD_TRIANGLE | PAD_CIRCLE, 0, PAD_UP | PAD_RIGHT, 0},
      {"defaults: shoulder buttons are no panel", [](Config*) {}, 0, PAD_L1 | PAD_R2, 0, 0, 0},
      {"start and select pass unchanged", [](Config*) {}, 1, PAD_START | PAD_SELECT, 0, 0, PAD_START | PAD_SELECT},
      {"face buttons switched off", [](Config* c) { c->key_config[2] = 0; }, 0, PAD_TRIANGLE, 0, 0, 0},
      {"face buttons switched off, set 1", [](Config* c) { c->key_config[2] = 0; }, 0, PAD_TRIANGLE, 1, 0, 0},
      {"one pad plays both lanes",
       [](Config* c) {
         // Index and value happen to match: entries 4 to 7 are the first pad's face buttons, and
         // panels 4 to 7 are the second player's lane. TRIANGLE and SQUARE then arrive as the
         // second player's UP and LEFT.
         for (int k = 4; k < 8; k++) c->keys[k] = static_cast<s8>(k);
       },
       0, PAD_UP | PAD_TRIANGLE | PAD_SQUARE, 0, PAD_UP, PAD_UP | PAD_LEFT},
      {"direction layout 3 swaps the pads", [](Config* c) { c->dmode = 1, c->key_config[1] = 3; }, 0, PAD_UP, 1, 0, PAD_UP},
      {"direction layout 3, pad 2", [](Config* c) { c->dmode = 1, c->key_config[1] = 3; }, 1, PAD_UP, 1, PAD_UP, 0},
      {"direction layout 3 leaves set 0", [](Config* c) { c->dmode = 1, c->key_config[1] = 3; }, 0, PAD_UP, 0, PAD_UP, 0},
      {"direction layout 0 face buttons", [](Config* c) { c->dmode = 1; }, 0,
       PAD_SQUARE | PAD_TRIANGLE | PAD_CROSS, 1, PAD_LEFT | PAD_UP | PAD_DOWN, 0},
      {"direction layout 5 square", [](Config* c) { c->dmode = 1, c->key_config[1] = 5; }, 0, PAD_SQUARE, 1, PAD_RIGHT, 0},
      {"direction layout 2 on pad 2", [](Config* c) { c->dmode = 1, c->key_config[1] = 2; }, 1, PAD_SQUARE | PAD_CROSS, 1,
       0, PAD_RIGHT | PAD_UP},
      {"shoulder layout 4", [](Config* c) { c->dmode = 1, c->key_config[0] = 4; }, 0, PAD_L1 | PAD_R2, 1, 0,
       PAD_DOWN | PAD_RIGHT},
      {"shoulder layout 3", [](Config* c) { c->dmode = 1, c->key_config[0] = 3; }, 1, PAD_R1 | PAD_R2, 1,
       PAD_RIGHT | PAD_UP, 0},
      // Values from the memory card outside their ranges.
      {"panel number 9 is no panel", [](Config* c) { c->keys[0] = 9; }, 0, PAD_UP, 0, 0, 0},
      {"negative panel number is no panel", [](Config* c) { c->keys[1] = -1; }, 0, PAD_DOWN, 0, 0, 0},
      {"panel number 127 is no panel", [](Config* c) { c->keys[12] = 127; }, 1, PAD_UP, 0, 0, 0},
      {"direction layout 200 reads as 0", [](Config* c) { c->dmode = 1, c->key_config[1] = 200; }, 1, PAD_UP, 1, 0,
       PAD_UP},
      {"shoulder layout 255 reads as 0", [](Config* c) { c->dmode = 1, c->key_config[0] = 255; }, 0, PAD_L1, 1,
       PAD_DOWN, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    Config cfg = defaults();
    c.setup(&cfg);
    u32 out[2];
    map_held(cfg, c.pad, c.raw, c.set, out);
    EXPECT_EQ(out[0], c.player0);
    EXPECT_EQ(out[1], c.player1);
  }
}

// Every layout gives a pad's four directions, its four face buttons and its
// four shoulder buttons one whole lane of four panels each.
TEST(PadMap, EveryLayoutFillsOneLane) {
  // Each group has four buttons for four panels, so a full lane also proves that no two buttons of
  // the group share a panel.
  const u32 groups[3] = {PAD_UP | PAD_DOWN | PAD_LEFT | PAD_RIGHT,
                         PAD_TRIANGLE | PAD_CROSS | PAD_SQUARE | PAD_CIRCLE, PAD_L1 | PAD_R1 | PAD_L2 | PAD_R2};
  const u32 lane = PAD_UP | PAD_DOWN | PAD_LEFT | PAD_RIGHT;
  for (int pad = 0; pad < 2; pad++)
    for (int layout = 0; layout < 8; layout++)
      for (int g = 0; g < 3; g++) {
        // Directions and face buttons are checked for layouts 0 to 5, shoulder buttons for 0 to 7.
        // That makes 20 combinations per pad.
        if (g < 2 && layout >= 6) continue;
        SCOPED_TRACE(testing::Message() << "pad " << pad << " layout " << layout << " group " << g);
        Config cfg = defaults();
        cfg.dmode = 1;
        cfg.key_config[0] = static_cast<u8>(layout);
        // Layouts 6 and 7 reach this line with the shoulder group alone, so the direction layout
        // is parked at 0.
        cfg.key_config[1] = static_cast<u8>(layout < 6 ? layout : 0);
        u32 out[2];
        map_held(cfg, pad, groups[g], 1, out);
        // Which player gets the lane depends on pad and layout; a group split over both players
        // fails.
        EXPECT_TRUE((out[0] == lane && out[1] == 0) || (out[0] == 0 && out[1] == lane));
      }
}

// Direction layout 3 swaps the pads in set 1 but not in set 0, and must do so for newly pressed
// words as well.
TEST(PadMap, NewlyPressedWordsMapLikeHeld) {
  Config cfg = defaults();
  cfg.dmode = 1;
  cfg.key_config[1] = 3;
  // Each word holds a different button, so a result taken from the wrong pad or the wrong kind of
  // word shows up. DOWN and LEFT are mapped although they are not in the held words.
  u32 held[2] = {PAD_UP, 0}, trig[2] = {PAD_DOWN, PAD_LEFT};
  u32 w[8];
  pad_map_build(held, trig, cfg.keys, cfg.key_config, cfg.dmode, w);
  EXPECT_EQ(w[PAD_MAP_WORD(0, 0, 0)], PAD_UP);
  EXPECT_EQ(w[PAD_MAP_WORD(0, 1, 0)], PAD_DOWN);
  EXPECT_EQ(w[PAD_MAP_WORD(0, 1, 1)], PAD_LEFT);
  EXPECT_EQ(w[PAD_MAP_WORD(1, 0, 1)], PAD_UP);
  EXPECT_EQ(w[PAD_MAP_WORD(1, 1, 1)], PAD_DOWN);
  EXPECT_EQ(w[PAD_MAP_WORD(1, 1, 0)], PAD_LEFT);
}

} // namespace
