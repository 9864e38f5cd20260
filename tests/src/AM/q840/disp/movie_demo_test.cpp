// The title demo on the disc the build made, read slowly: each movie frame
// after the first shows for two display frames, a chunk that arrives late
// holds the last frame until it is in, and the movie ends on its closing
// fade.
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
    movie_test_frame_begin();
    int ended = title_demo_main();
    movie_test_frame_end();
    if (ended) break;
    const DemoMovie* m = title_demo_get();
    out.push_back({m->num, m->frame, m->step});
    vsync_wait();
  }
  return out;
}

class MovieDemo : public MovieDiscTest {};

TEST_F(MovieDemo, ALateChunkHoldsTheLastFrameUntilItIsIn) {
  run_disc([&] {
    host_cdvd_set_latency(0, 3000000); // 3 ms a sector: a 2 MB chunk takes 3 s, a chunk plays 2 s
    std::vector<Shown> s = play_title();
    // Frame 0 once, then each frame for two display frames (a chunk's
    // first frame included: the parity carries over).
    ASSERT_GE(s.size(), 3u);
    EXPECT_EQ(s[0].frame, 1);
    EXPECT_EQ(s[1].frame, 1);
    EXPECT_EQ(s[2].frame, 2);
    EXPECT_EQ(title_demo_bank_get()->bank[0], 2); // the buffers took turns
    EXPECT_EQ(title_demo_bank_get()->bank[1], 3);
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
