// The end-of-run check with the busy bits, the per-owner background bit,
// and the launcher glue's values, reasons and argument handling.
#include "core/busy.h"
#include "src/sys/sys_demo.h"

#include "platform/cdvd/cdvd.h"          // host_cdvd_set_root
#include "platform/kernel/host_kernel.h" // host_vblank_listen
#include "tests/support/run_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h> // getpid

namespace {

_tag_SYS_DEMO_WORK g_demo;
BusyWork g_busy;

// Starts a test with no reason recorded and no busy bit; playmode 1 is the attract run and 0 the
// playable one. An end request has to be made after this call, since sysDemoSet puts it back to 0.
void fresh(int playmode) {
  g_demo = {};
  g_demo.mode = 1;
  g_demo.playmode = static_cast<u16>(playmode);
  g_demo.why = DEMO_WHY_NONE;
  sysDemoSet(&g_demo);
  busy_init(&g_busy);
}

} // namespace

// A request of 2 waits while a busy bit is set. The first call without one returns 1, records the
// reason and moves the request to 3, so later calls return 0.
TEST(RunCheck, EndsOnlyOnTheFirstFrameWithNoBusyBit) {
  fresh(1);
  sysDemoSetEndScreenRequest(2);
  busy_set(BUSY_DATA);
  testing::internal::CaptureStdout();
  EXPECT_EQ(demo_run_check(), 0);
  EXPECT_EQ(demo_run_check(), 0);
  busy_set(0);
  EXPECT_EQ(demo_run_check(), 1);
  std::string out = testing::internal::GetCapturedStdout();
  // The capture spans the waiting calls too, so this also shows that they print nothing.
  EXPECT_EQ(out, "WHY:attract complete\n--set reason:ATTRACT_COMPLETE(1)\n");
  EXPECT_EQ(sysDemoGetEndScreenRequest(), 3);
  EXPECT_EQ(sysDemoGetWhy(), DEMO_ATTRACT_COMPLETE);
  EXPECT_EQ(demo_run_check(), 0) << "an acknowledged request ends nothing more";
}

TEST(RunCheck, PlayableRunRecordsPlayableComplete) {
  // No busy bit is set after this, so the first check already ends the run, with reason 4 in place
  // of the attract run's 1.
  fresh(0);
  sysDemoSetEndScreenRequest(2);
  testing::internal::CaptureStdout();
  EXPECT_EQ(demo_run_check(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "WHY:playable complete\n--set reason:PLAYABLE_COMPLETE(4)\n");
}

// The owners share one bit, which stays set until the last of them lets go: the worker leaving
// does not clear it while the queue still holds it.
TEST(RunCheck, EachBackgroundOwnerKeepsItsShareOfBit8) {
  fresh(0);
  busy_background_set(BUSY_OWNER_LZQ, true);
  busy_background_set(BUSY_OWNER_WORKER, true);
  busy_background_set(BUSY_OWNER_WORKER, false);
  EXPECT_EQ(busy_get(), u32(BUSY_BACKGROUND)) << "the queue's work is still under way";
  // busy_set replaces the whole word, so the current bits are merged in to keep the background
  // one.
  busy_set(busy_get() | BUSY_CARD);
  busy_background_set(BUSY_OWNER_LZQ, false);
  EXPECT_EQ(busy_get(), u32(BUSY_CARD)) << "other bits are left alone";
}

TEST(RunCheck, InactivityCounterRunsInPlayableModeOnly) {
  fresh(0);
  sysDemoStartCountUpInactive();
  for (int i = 0; i < 5; i++) demo_run_check();
  EXPECT_EQ(sysDemoGetInactiveCounter(), 5);
  fresh(1);
  sysDemoStartCountUpInactive();
  demo_run_check();
  // The counter stood at 5 before, so 0 shows that it was restarted and that a check in attract
  // mode adds nothing.
  EXPECT_EQ(sysDemoGetInactiveCounter(), 0);
}

// With mode 0 the language reads 0 and the time-out 60 whatever the block holds, while the
// gameplay time is still passed on.
TEST(DemoGlue, LauncherValuesAndDefaults) {
  struct Case {
    const char* name;
    int mode;
    u16 to_inactive_in;
    int language, to_inactive, to_gameplay;
  };
  static const Case k_cases[] = {
      {"launcher time-out 0 reads as 60", 1, 0, 3, 60, 240},
      {"launcher time-out kept", 1, 90, 3, 90, 240},
      {"not started by the launcher", 0, 90, 0, 60, 240},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    _tag_SYS_DEMO_WORK w = {};
    w.mode = c.mode;
    w.language = 3;
    w.to_inactive = c.to_inactive_in;
    w.to_gameplay = 240;
    // A request already in the block is dropped by sysDemoSet, as the 0 expected below shows.
    w.end_screen_request = 2;
    sysDemoSet(&w);
    EXPECT_EQ(sysDemoGetLanguage(), c.language);
    EXPECT_EQ(sysDemoGetToInactive(), c.to_inactive);
    EXPECT_EQ(sysDemoGetToGameplay(), c.to_gameplay);
    EXPECT_EQ(sysDemoGetEndScreenRequest(), 0);
  }
}

// Six values follow the program name, so the seventh field has no argument. Plain conversion to 16
// bits would turn 70000 into 4464 and -4 into 65532.
TEST(DemoGlue, ArgumentsAreClampedIntoTheirFields) {
  const char* argv[] = {"prog", "2", "1", "1", "70000", "-4", "x", nullptr};
  u16 v[7];
  demo_start(7, const_cast<char**>(argv), &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
  EXPECT_EQ(v[0], 2);
  EXPECT_EQ(v[1], 1);
  EXPECT_EQ(v[2], 1);
  EXPECT_EQ(v[3], 0xFFFF) << "too large clamps to the field's top";
  EXPECT_EQ(v[4], 0) << "negative clamps to 0";
  EXPECT_EQ(v[5], 0) << "not a number reads 0";
  EXPECT_EQ(v[6], 0) << "missing reads 0";
}

// Setting the reason directly prints this one line; the "WHY:" line belongs to demo_run_check.
TEST(DemoGlue, SetWhyPrintsTheReasonsName) {
  fresh(0);
  testing::internal::CaptureStdout();
  sysDemoSetWhy(4);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "--set reason:PLAYABLE_COMPLETE(4)\n");
  EXPECT_EQ(sysDemoGetWhy(), 4);
}

// The search blocks until the pack can be found, so it has to appear while the search is running.
// A folder with the pack's name must count as missing.
TEST(DemoGlue, APackMissingOrMisplacedIsSearchedForWithOneLine) {
  struct Case {
    const char* name;
    bool folder; // a folder stands where the pack belongs
  };
  static const Case k_cases[] = {{"no pack", false}, {"a folder in its place", true}};
  namespace fs = std::filesystem;
  // Static so that the listener below, which captures nothing, can still name it. The process id
  // keeps test runs at the same time apart.
  static fs::path dir = fs::temp_directory_path() / ("vl_pack_search_" + std::to_string(::getpid()));
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // Clears the pack that the previous case put in place; otherwise this one would find it at
    // once.
    fs::remove_all(dir);
    fs::create_directories(dir / "DAZ70418");
    if (c.folder) fs::create_directories(dir / "DAZ70418" / "filedata.bin");
    host_cdvd_set_root(dir.string());
    fresh(0);
    // Thirty fields on, the pack is put in place.
    host_vblank_listen([](u64 count, void*) {
      if (count != 30) return;
      // A folder of this name would keep the file from being created. Removing it does nothing
      // when there is none.
      fs::remove_all(dir / "DAZ70418" / "filedata.bin");
      // The temporary stream closes at the end of this statement, so the file is complete before
      // the root is set again.
      std::ofstream(dir / "DAZ70418" / "filedata.bin") << std::string(2048, 'P');
      host_cdvd_set_root(dir.string());
    }, nullptr);
    testing::internal::CaptureStdout();
    run_game([] { sysDemoSearchDataFile("\\daz70418\\filedata.bin"); });
    std::string out = testing::internal::GetCapturedStdout();
    // Matches the start of the output alone, as the sector number after "lsn:" may vary. The
    // second line following directly on the first proves that the repeated searches print nothing
    // more.
    EXPECT_EQ(out.rfind("\\DAZ70418\\FILEDATA.BIN: no such file on the disc; searching again every frame\n"
                        "\\DAZ70418\\FILEDATA.BIN lsn:",
                        0),
              0u)
        << out;
    EXPECT_EQ(sysDemoGetDataFileSize(), 2048u);
  }
  fs::remove_all(dir);
}
