// The special ending's timeline: the movie's fade-in, its run, the
// cross-fade into the closing picture, the picture's hold and fade-out, and
// a skip's fade over everything.
#include "src/AM/q840/disp/movie_ending.h"

#include <gtest/gtest.h>

namespace {

TEST(MovieEnding, EachFrameOfTheTimelineShowsItsLevels) {
  struct Case {
    const char* name;
    int d, s_count_1;
    int movie, picture;
    bool done;
  };
  static const Case k_cases[] = {
      {"before the movie", 1, 128, 0, 0, false},
      {"fade-in starts at level 0", 2, 128, -1, 0, false},
      {"fade-in halfway", 31, 128, 64, 0, false},
      {"fade-in under a skip", 50, 40, 40, 0, false},
      {"running", 60, 128, 128, 0, false},
      {"running under a skip", 1000, 90, 90, 0, false},
      {"cross-fade starts", 2460, 128, 124, 0, false},
      {"cross-fade halfway", 2476, 128, 0, 62, false},
      {"cross-fade near its end", 2491, 128, 0, 120, false},
      {"cross-fade under a skip", 2462, 3, 3, 3, false},
      {"picture holds", 2492, 128, 0, 128, false},
      {"picture fades", 2730, 128, 0, 63, false},
      {"picture nearly gone", 2759, 128, 0, 2, false},
      {"done", 2760, 128, 0, 0, true},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    EndingFrame f = ending_frame(c.d, c.s_count_1);
    EXPECT_EQ(f.movie, c.movie);
    EXPECT_EQ(f.picture, c.picture);
    EXPECT_EQ(f.done, c.done);
  }
}

} // namespace
