// The clip player's rules: which frame each display frame shows and what
// the flag word says, for every play mode at both ends, the set-up calls'
// refusals, and the VRAM kept for small and large pictures.
#include "src/AM/q840/disp/clip_player.h"

#include "src/AM/q840/disp/movie_play.h"

#include "data/minfo.h"
#include "render/tex.h" // vram_image_start
#include "src/AM/q840/play/game_w.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

music_info g_song;

// A set-up player on an active movie area with no clip open: clip_step
// runs its rules and shows nothing.
void set_up(bool large) {
  g_song = music_info{};
  g_song.verm_num = large ? 0x702E : 0x1234;
  g_game_w.mip = &g_song;
  clip_stop();
  clip_init();
  movie_init(0x400000);
  movie_set_work(0x400000);
}

// The frame shown at each of n steps (the current frame before the step).
std::vector<int> shown(int n, std::vector<int>* flags = nullptr) {
  std::vector<int> out;
  for (int i = 0; i < n; i++) {
    clip_step();
    // After the step the current frame has moved past the one shown on an
    // advancing tick; the one shown is what the step started from.
    out.push_back(clip_get(1));
    if (flags) flags->push_back(clip_get(5));
  }
  return out;
}

TEST(ClipPlayer, IntervalsStepsAndEndsPlayAsTheRulesSay) {
  struct Case {
    const char* name;
    bool large;
    int start, step, interval, mode;
    int steps;
    std::vector<int> frames; // current frame after each step
    int last_flags;
    int last_step;
  };
  static const Case k_cases[] = {
      // Frame 0 once, then each frame three times.
      {"interval 3", false, 0, 1, 3, 1, 7, {1, 1, 1, 2, 2, 2, 3}, 0, 1},
      // The last frame shown on an advancing tick: the next step wraps to 0
      // with both flags up.
      {"loop wraps", false, 78, 1, 1, 1, 3, {79, 80, 1}, 3, 1},
      {"ping-pong turns at the top", false, 79, 1, 1, 2, 3, {80, 77, 76}, 3, -1},
      {"ping-pong turns at the bottom", false, 1, -1, 1, 2, 3, {0, -1, 2}, 3, 1},
      {"hold stays at the end", false, 79, 1, 1, 0, 3, {80, 80, 80}, 3, 1},
      {"restart leaves the frame to the manager", false, 79, 1, 1, 3, 2, {80, 1}, 3, 1},
      {"a large clip holds its last frame", true, 78, 1, 1, 1, 4, {79, 80, 80, 80}, 0, 1},
      {"step 0 freezes", false, 40, 0, 1, 1, 3, {40, 40, 40}, 0, 0},
      {"interval 0 plays every second frame", false, 10, 1, 0, 1, 4, {11, 11, 12, 12}, 0, 1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    set_up(c.large);
    clip_set_play(c.step, c.interval, c.mode);
    clip_set_frame(c.start);
    std::vector<int> flags;
    std::vector<int> got = shown(c.steps, &flags);
    EXPECT_EQ(got, c.frames);
    EXPECT_EQ(flags.back(), c.last_flags);
    EXPECT_EQ(clip_get(8), c.last_step);
  }
}

TEST(ClipPlayer, SetUpCallsTakeWhatIsInRangeAndAStoppedPlayerRefuses) {
  set_up(false);
  EXPECT_EQ(clip_get(0), 1);
  EXPECT_EQ(clip_get(2), 80);
  clip_set_play(3, 1, 1);
  EXPECT_EQ(clip_get(8), 3); // -80 < 3 < 80
  clip_set_play(80, 1, 1);
  EXPECT_EQ(clip_get(8), 3); // 80 is refused
  clip_set_play(-79, -1, -1);
  EXPECT_EQ(clip_get(8), -79);
  EXPECT_EQ(clip_get_work()->interval, 1); // a negative interval keeps the old one
  EXPECT_EQ(clip_get_work()->mode, 1);     // mode -1 keeps the old one
  EXPECT_EQ(clip_set_frame(-5), 0);
  EXPECT_EQ(clip_get(1), 0);
  EXPECT_EQ(clip_reset(400, 240, 4), 0); // too wide: the size stays
  EXPECT_EQ(clip_get_work()->width, 304);
  EXPECT_EQ(clip_reset(320, 240, 9), 0); // format 9: the size stays
  EXPECT_EQ(clip_get_work()->width, 304);
  EXPECT_EQ(clip_reset(320, 240, 4), 0);
  EXPECT_EQ(clip_get_work()->width, 320);
  EXPECT_EQ(clip_stop(), 0);
  EXPECT_EQ(clip_stop(), -1);
  EXPECT_EQ(clip_reset(304, 176, 4), -1);
  EXPECT_EQ(clip_set_frame(3), -1);
  EXPECT_EQ(clip_get(1), -1);
  EXPECT_EQ(clip_get(0), 0);
  EXPECT_EQ(clip_set_frames(0, 40), 40); // acts on a stopped player too
}

TEST(ClipPlayer, KeepsVramForTheWholePicture) {
  set_up(false);
  EXPECT_EQ(vram_image_start(), VRAM_IMAGE_AREA + 960u);
  set_up(true);
  EXPECT_EQ(vram_image_start(), VRAM_IMAGE_AREA + 1280u); // 320 × 240 covers 5 × 8 pages
  clip_stop();
  EXPECT_EQ(vram_image_start(), VRAM_IMAGE_AREA);
}

} // namespace
