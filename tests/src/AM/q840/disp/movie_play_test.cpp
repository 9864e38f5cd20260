// The movie playback on the disc the build made: the loader's slots (equal
// neighbours load once, a clip in a slot is not read again, labels without
// files are skipped, six slots in use make it wait until a clip is
// replaced), pending labels, channel 1, and the catalogue's labels.
#include "src/AM/q840/disp/movie_play.h"

#include "src/AM/q840/disp/clip_player.h"
#include "src/AM/q840/disp/ipu_dec.h"
#include "src/AM/q840/disp/movie_catalogue.h"

#include "core/file.h"
#include "core/vsync.h"
#include "platform/ee/ee.h"
#include "src/AM/q840/play/game_w.h"
#include "tests/src/AM/q840/disp/movie_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

namespace {

constexpr u32 k_area = 0x01000000;

void plan(std::initializer_list<int> labels) {
  int i = 0;
  for (int l : labels) movie_label_list[i++] = static_cast<s16>(l);
  movie_label_list[i] = -1;
}

// Steps the loader once a frame until `done` holds; false after 3,000.
template <class F>
bool step_until(F done) {
  for (int f = 0; f < 3000; f++) {
    if (done()) return true;
    movie_load_step();
    vsync_wait();
  }
  return false;
}

int slot_label(int s) { return movie_get_work()->slot[s].label; }

class MoviePlay : public MovieDiscTest {
protected:
  void run(const std::function<void()>& body) {
    run_disc([&] {
      g_game_w.mip = nullptr;
      g_game_w.last_data_addr = ee_ptr(k_area + MOVIE_SLOTS * MOVIE_SLOT_SIZE + 0x10000, 16);
      movie_ipu_setup();
      body();
    });
  }
};

TEST(MovieCatalogue, LabelsFindTheirFilesAndOnlyThose) {
  EXPECT_NE(movie_file(688), nullptr);
  EXPECT_NE(movie_file(697), nullptr);
  EXPECT_NE(movie_file(0), nullptr);
  EXPECT_EQ(movie_file(movie_song_clip_count), nullptr);
  EXPECT_EQ(movie_file(698), nullptr);
  EXPECT_EQ(movie_file(-1), nullptr);
  EXPECT_EQ(movie_file(100000), nullptr);
  EXPECT_EQ(movie_find_code("nnprma"), 0);
  EXPECT_EQ(movie_find_code("zzzzzz"), -1);
  EXPECT_EQ(movie_find_code(nullptr), -1);
  EXPECT_EQ(movie_find_extra_clip("dancab"), 1);
  EXPECT_EQ(movie_find_extra_clip("spinad"), 108);
}

TEST_F(MoviePlay, TheLoaderFillsItsSlotsAndWaitsWhenAllSixAreHeld) {
  run([] {
    plan({688, 688, 650, 689, 690, 691, 692, 693, 694});
    movie_init(k_area);
    ASSERT_TRUE(step_until([] { return movie_get_work()->load_state == 4; }));
    // 688 loaded once, 650 (no file) skipped, 689-693 in the other slots.
    static const int k_want[MOVIE_SLOTS] = {688, 689, 690, 691, 692, 693};
    for (int s = 0; s < MOVIE_SLOTS; s++) {
      EXPECT_EQ(slot_label(s), k_want[s]) << s;
      EXPECT_EQ(movie_get_work()->slot[s].use, 1u) << s;
    }
    EXPECT_EQ(movie_get_work()->list_pos, 8u);
    // Playing 688 then 689 gives 688's slot back: 694 loads into it.
    movie_play(688);
    movie_play(689);
    EXPECT_EQ(movie_error(), 0);
    ASSERT_TRUE(step_until([] { return movie_get_work()->load_state == 5; }));
    EXPECT_EQ(slot_label(0), 694);
    EXPECT_EQ(movie_get_work()->current, 689);
    EXPECT_EQ(ipu_usable(0), 1);
    movie_frame(0, 5);
    EXPECT_EQ(movie_error(), 0);
  });
}

TEST_F(MoviePlay, AClipAskedForEarlyPlaysOnceLoadedAndLabelMinusOneSelectsChannel1) {
  run([] {
    plan({690, 691});
    movie_init(k_area);
    EXPECT_EQ(movie_channel(), -1);
    ASSERT_TRUE(step_until([] { return movie_get_work()->load_state == 3; })); // 690 is being read
    testing::internal::CaptureStdout();
    movie_play(690);
    movie_play(650);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "movie load error\nmovie load error1 Label: 650\n");
    EXPECT_EQ(movie_error(), 1);
    EXPECT_EQ(movie_get_work()->pending, 690);
    ASSERT_TRUE(step_until([] { return movie_get_work()->current == 690; }));
    EXPECT_EQ(movie_get_work()->pending, -1);
    EXPECT_EQ(movie_channel(), 0);
    // Channel 1 is never opened: selected, nothing is shown or drawn, and
    // no error follows; the same label opens on channel 0 again.
    movie_init(k_area);
    plan({690});
    ASSERT_TRUE(step_until([] { return movie_get_work()->load_state == 5; }));
    movie_play(690);
    movie_play(-1);
    EXPECT_EQ(movie_channel(), 1);
    movie_frame(1, 3);
    EXPECT_EQ(movie_error(), 0);
    EXPECT_EQ(clip_draw(128), 0);
    movie_play(690);
    EXPECT_EQ(movie_channel(), 0);
  });
}

} // namespace
