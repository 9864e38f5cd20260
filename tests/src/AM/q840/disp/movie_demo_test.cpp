// The title demo on the disc the build made: each movie frame after the
// first shows for two display frames across its four chunks, a chunk that
// arrives late holds the last frame until it is in, and the movie ends on
// its closing fade.
#include "src/AM/q840/disp/movie_demo.h"

#include "core/vsync.h"
#include "platform/cdvd/cdvd.h" // host_cdvd_set_latency
#include "tests/src/AM/q840/disp/movie_support.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct Shown {
  int num, frame, step;
};

// Loads the title demo's first data, then plays it to its end; what each
// display frame left in the record.
std::vector<Shown> play_title() {
  std::vector<Shown> out;
  title_demo_1st_data_init();
  for (int f = 0; f < 3000 && !title_demo_1st_data_main(); f++) vsync_wait();
  title_demo_init();
  for (int f = 0; f < 3000; f++) {
    if (title_demo_main()) break;
    const DemoMovie* m = title_demo_get();
    out.push_back({m->num, m->frame, m->step});
    vsync_wait();
  }
  return out;
}

class MovieDemo : public MovieDiscTest {};

TEST_F(MovieDemo, FramesShowTwiceAcrossChunksAndTheMovieEndsOnItsFade) {
  run_disc([&] {
    std::vector<Shown> s = play_title();
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(title_demo_bank_get()->bank[0], 0);
    // Frame 0 once, then each frame for two display frames: 190 frames make
    // 379 decodes (the last one starts the fade), then the fade's start and
    // its 31 frames.
    int playing = 0;
    for (const Shown& x : s) playing += x.step <= 2;
    EXPECT_EQ(playing, 378);
    EXPECT_EQ(s.back().step, 5);
    EXPECT_EQ(s.size(), 379u + 32u);
  });
}

TEST_F(MovieDemo, ALateChunkHoldsTheLastFrameUntilItIsIn) {
  run_disc([&] {
    host_cdvd_set_latency(0, 4000000); // 4 ms a sector: a 2 MB chunk takes seconds
    std::vector<Shown> s = play_title();
    // Somewhere the last frame of a chunk stands for more than two frames,
    // and the next chunk then starts at its frame 1 (frame 0 just shown).
    int longest = 0, run = 0;
    bool went_on = false;
    for (size_t i = 1; i < s.size(); i++) {
      run = s[i].num == s[i - 1].num && s[i].frame == s[i - 1].frame && s[i].frame == 59 ? run + 1 : 0;
      longest = std::max(longest, run);
      if (s[i - 1].frame == 59 && s[i].num == s[i - 1].num + 1) went_on = true;
    }
    EXPECT_GT(longest, 2);
    EXPECT_TRUE(went_on);
    EXPECT_EQ(s.back().step, 5);
  });
}

} // namespace
