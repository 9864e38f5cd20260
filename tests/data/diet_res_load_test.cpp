// The workout's resource load on the disc the build made, after power-on:
// the files it reads and their order, what lands in the areas, 0 on every
// frame until it is done and 1 from then on, the bank's frame that lets no
// other step run, a refused read asked for again, and the leave that
// starts it over.
#include "data/diet.h"

#include "core/file.h"     // file_read_ex, file_read_wait, the entry table
#include "core/fs.h"       // fs_pack_sector
#include "core/resident.h" // res_loaded_set, res_loaded_clear
#include "data/diet_mc.h"  // DietIconLoaded
#include "data/mc_mem.h"   // the areas
#include "src/AM/q840/play/game_w.h"    // rloadtex_num
#include "tests/src/modules/module_run.h" // power-on on the built disc
#include "tests/support/run_game.h"

#include <gtest/gtest.h>

#include <algorithm> // equal, find, min
#include <cstring>   // memset
#include <fstream>   // the pack, read straight
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int MAX_FRAMES = 3000;
constexpr u32 BLOCKER_FILE = 452; // a one-sector file nothing else reads
constexpr u32 SCRATCH = 0x01000000;
constexpr u32 WINDOW_FILE = 397;

// The files the load reads into areas of its own.
struct Area {
  u32 file, addr, bytes;
};
constexpr Area k_areas[] = {
    {418, DIET_SOUND_DATA_ADDR, DIET_SOUND_DATA_BYTES},
    {420, DIET_DATA420_ADDR, DIET_DATA420_BYTES},
    {421, DIET_DATA421_ADDR, DIET_DATA421_BYTES},
};

// The pack file whose sectors hold `lsn`; 0 for none.
u32 file_of(u32 lsn) {
  for (u32 i = 0; i < disc_file_count; i++) {
    const DiscFileEntry& e = disc_file_table[i];
    u32 first = fs_pack_sector() + disc_entry_sector(e);
    if (lsn >= first && lsn < first + disc_entry_length(e)) return disc_entry_number(e);
  }
  return 0;
}

std::vector<u32> files_read() {
  std::vector<u32> out;
  for (const HostCdRead& r : host_cdvd_reads()) out.push_back(file_of(r.lsn));
  return out;
}

// The first `bytes` bytes of pack file `number`, from the pack itself.
std::vector<u8> pack_file(u32 number, u32 bytes) {
  const DiscFileEntry* e = disc_file(number);
  std::vector<u8> out;
  if (!e) return out;
  out.resize(std::min(bytes, disc_entry_length(*e) * DISC_SECTOR_SIZE));
  std::ifstream in(std::string(VL_DISC_DIR) + "/" + VL_DISC_PACK, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(disc_entry_sector(*e)) * DISC_SECTOR_SIZE);
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return out;
}

bool area_holds(u32 number, u32 addr, u32 bytes) {
  std::vector<u8> want = pack_file(number, bytes);
  return !want.empty() && std::equal(want.begin(), want.end(), ee_ptr(addr, static_cast<u32>(want.size())));
}

// One frame of the system around one call of the load; its answer.
int load_frame() {
  module_run_frame_begin();
  int r = diet_res_load_step();
  module_run_frame_end();
  return r;
}

// Steps the reader once a frame until the open request is over.
bool finish_read() {
  for (int f = 0; f < MAX_FRAMES; f++) {
    if (file_read_wait() == 1) return true;
    vsync_wait();
  }
  return false;
}

void on_power_on(const std::function<void()>& body) {
  run_game([&] {
    testing::internal::CaptureStdout();
    bool up = module_run_power_on();
    if (up) body();
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(up) << out;
    if (testing::Test::HasFailure()) std::fputs(out.c_str(), stderr);
  });
}

class DietResLoad : public testing::Test {
 protected:
  void SetUp() override { g_module_run_draw = false; }
  void TearDown() override { g_module_run_draw = true; }
};

TEST_F(DietResLoad, ReadsItsFilesInOrderOneStepAFrame) {
  struct Case {
    const char* name;
    s32 bank;            // the current texture bank before the load
    s32 icons_loaded;    // DietIconLoaded
    bool window_in;      // resident flag 0: the window's picture is there
    bool refuse_icons;   // another read holds the reader when the icons' read is asked for
    std::vector<u32> files;
  };
  static const Case k_cases[] = {
      {"nothing in yet", 1, 0, false, false, {406, 419, 418, 420, 421, WINDOW_FILE}},
      {"bank, icons and window in", 3, 1, true, false, {418, 420, 421}},
      {"the icons' read refused once", 2, 0, true, true, {406, BLOCKER_FILE, 419, 418, 420, 421}},
  };
  on_power_on([&] {
    for (const Case& c : k_cases) {
      SCOPED_TRACE(c.name);
      g_game_w.rloadtex_num = c.bank;
      DietIconLoaded = c.icons_loaded;
      if (c.window_in) res_loaded_set(0); else res_loaded_clear(0);
      for (const Area& a : k_areas) std::memset(ee_ptr(a.addr, a.bytes), 0xEE, a.bytes);
      host_cdvd_clear_reads();
      diet_res_load_enter();
      diet_res_load_leave();

      // The bank's step ends its frame: with the bank current, nothing else
      // starts until the next frame, and then the steps run on together.
      if (c.bank == 3) {
        EXPECT_EQ(load_frame(), 0);
        EXPECT_EQ(file_read_busy(), 0u) << "no read starts on the bank's frame";
        EXPECT_EQ(load_frame(), 0);
        EXPECT_EQ(file_read_busy(), 1u) << "the icons are in: the sound data's read starts at once";
      }
      bool refused = false;
      int f = 0, done = 0;
      for (; f < MAX_FRAMES && !done; f++) {
        std::vector<u32> so_far = files_read();
        if (c.refuse_icons && !refused && so_far == std::vector<u32>{406} && file_read_busy() == 0) {
          ASSERT_EQ(file_read_ex(disc_file(BLOCKER_FILE), SCRATCH, 0, 0), 1);
          EXPECT_EQ(load_frame(), 0);
          EXPECT_EQ(file_read_work()->entry, disc_file(BLOCKER_FILE)) << "the icons' read was refused";
          ASSERT_TRUE(finish_read());
          refused = true;
          continue;
        }
        done = load_frame();
      }
      ASSERT_EQ(done, 1) << "not done in " << MAX_FRAMES << " frames";
      EXPECT_EQ(refused, c.refuse_icons);
      EXPECT_EQ(files_read(), c.files);
      EXPECT_EQ(g_game_w.rloadtex_num, 3);
      EXPECT_EQ(DietIconLoaded, 1);
      EXPECT_TRUE(res_loaded_test(0));
      for (const Area& a : k_areas) EXPECT_TRUE(area_holds(a.file, a.addr, a.bytes)) << a.file;
      // Done stays done, and reads nothing more.
      size_t reads = host_cdvd_reads().size();
      for (int i = 0; i < 5; i++) EXPECT_EQ(load_frame(), 1);
      EXPECT_EQ(host_cdvd_reads().size(), reads);
    }
  });
}

TEST_F(DietResLoad, LeaveStartsItOver) {
  on_power_on([&] {
    auto run = [] {
      int n = 0;
      while (n < MAX_FRAMES && !load_frame()) n++;
      return n;
    };
    diet_res_load_leave();
    ASSERT_LT(run(), MAX_FRAMES);
    EXPECT_EQ(load_frame(), 1);
    host_cdvd_clear_reads();
    diet_res_load_leave();
    EXPECT_EQ(load_frame(), 0) << "the bank's step again, current now";
    EXPECT_LT(run(), MAX_FRAMES);
    EXPECT_EQ(files_read(), (std::vector<u32>{418, 420, 421})) << "the files read once more; icons and window kept";
  });
}

// Main memory starts empty at each power-on, so the workout icons taken in
// before an earlier one are read again (several power-ons run in one test
// process).
TEST_F(DietResLoad, APowerOnReadsTheIconsAgain) {
  DietIconLoaded = 1;
  on_power_on([&] {
    EXPECT_EQ(DietIconLoaded, 0);
    host_cdvd_clear_reads();
    diet_res_load_leave();
    int n = 0;
    while (n < MAX_FRAMES && !load_frame()) n++;
    ASSERT_LT(n, MAX_FRAMES);
    std::vector<u32> files = files_read();
    EXPECT_NE(std::find(files.begin(), files.end(), 419u), files.end()) << "the icon pack read";
  });
}

} // namespace
