// The disc library over a host folder: the sector layout and the search,
// asynchronous reads with their poll, callback, latency and errors.
#include "platform/cdvd/cdvd.h"

#include "platform/kernel/host_kernel.h" // host_time_now
#include "tests/support/run_game.h"

#include <gtest/gtest.h>

#include <filesystem> // the disc folder
#include <fstream>
#include <string>
#include <unistd.h> // getpid: a folder of this run's own
#include <vector>

namespace fs = std::filesystem;

namespace {

// Checks the disc library against a folder made for the run. The fixture writes three files of
// generated bytes, gives the folder to the library as its root and resets it. The first test fixes
// the sector layout that the later reads rely on: one sector for a.BIN, two for b.bin, one for
// c.txt. The read tests run inside run_game, where a read is started, waited for with sceCdSync(0)
// and then judged by its error, its bytes and its callback.
std::vector<u8> pattern(size_t n, u8 seed) {
  std::vector<u8> v(n);
  for (size_t i = 0; i < n; i++) v[i] = static_cast<u8>(seed + i * 7);
  return v;
}

class CdvdFolder : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("vl_cdvd_" + std::to_string(::getpid()));
    // Leftovers of an earlier run that had the same process id would add sectors and shift the
    // layout.
    fs::remove_all(root_);
    // b.bin is written first, yet a.BIN must come first on the disc, so creation order cannot pass
    // for sorting.
    put("b.bin", b_);
    put("a.BIN", a_);
    put("Sub/c.txt", c_);
    host_cdvd_set_root(root_.string());
    host_cdvd_reset();
  }
  void TearDown() override { fs::remove_all(root_); }

  void put(const std::string& rel, const std::vector<u8>& bytes) {
    fs::create_directories((root_ / rel).parent_path());
    // The stream is a temporary, so the file is flushed and closed when this statement ends.
    std::ofstream(root_ / rel, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

  fs::path root_;
  // One byte still takes a whole sector, 3000 bytes take two, and 2048 fill one exactly.
  const std::vector<u8> a_ = pattern(1, 1);
  const std::vector<u8> b_ = pattern(3000, 2);
  const std::vector<u8> c_ = pattern(2048, 3);
};

TEST_F(CdvdFolder, FilesLieSortedBySectorAndAreFoundWithoutCaseOrVersion) {
  struct Case {
    const char* path;
    int found;
    u32 lsn, size;
    const char* name;
  };
  const Case cases[] = {
      {"\\A.BIN;1", 1, CDVD_FIRST_FILE_SECTOR, 1, "a.BIN;1"},
      {"\\b.bin", 1, CDVD_FIRST_FILE_SECTOR + 1, 3000, "b.bin;1"},
      {"\\SUB\\C.TXT;1", 1, CDVD_FIRST_FILE_SECTOR + 3, 2048, "c.txt;1"},
      {"\\sub\\..\\a.bin", 0, 0, 0, ""},
      {"\\missing.bin", 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    sceCdlFILE f = {};
    ASSERT_EQ(sceCdSearchFile(&f, c.path), c.found);
    if (!c.found) continue;
    EXPECT_EQ(f.lsn, c.lsn);
    EXPECT_EQ(f.size, c.size);
    EXPECT_STREQ(f.name, c.name);
  }
  EXPECT_EQ(host_cdvd_sectors(), CDVD_FIRST_FILE_SECTOR + 4);
}

int g_callbacks;
void count_callback(int function) {
  if (function == SCECdFuncRead) g_callbacks++;
}

TEST_F(CdvdFolder, ReadLandsAfterItsLatencyAndCallsBack) {
  run_game([this] {
    // Static, so the callback's stack outlives this function.
    static u8 stack[4096];
    sceCdInit(SCECdINIT);
    sceCdInitEeCB(10, stack, sizeof stack);
    sceCdCallback(count_callback);
    g_callbacks = 0;
    host_cdvd_set_latency(1000000, 100000);
    // Filled with 0xEE so that the zeros after b.bin's 3000 bytes must come from the read itself.
    std::vector<u8> buf(3 * CDVD_SECTOR_SIZE, 0xEE);
    s64 start = host_time_now();
    ASSERT_EQ(sceCdRead(CDVD_FIRST_FILE_SECTOR + 1, 3, buf.data(), nullptr), 1);
    EXPECT_EQ(sceCdRead(CDVD_FIRST_FILE_SECTOR, 1, buf.data(), nullptr), 0); // one command at a time
    EXPECT_EQ(sceCdSync(1), 1);
    EXPECT_EQ(sceCdDiskReady(1), SCECdNotReady);
    EXPECT_EQ(sceCdStatus(), SCECdStatRead);
    EXPECT_EQ(sceCdSync(0), 0);
    // 1000000 for the command plus 3 sectors at 100000 gives 1300000.
    EXPECT_EQ(host_time_now() - start, 1000000 + 3 * 100000);
    EXPECT_EQ(sceCdGetError(), SCECdErNO);
    EXPECT_EQ(g_callbacks, 1);
    // b.bin, zeros to its sector's end, then c.txt.
    std::vector<u8> want = b_;
    want.resize(2 * CDVD_SECTOR_SIZE, 0);
    want.insert(want.end(), c_.begin(), c_.end());
    EXPECT_EQ(buf, want);
    EXPECT_EQ(sceCdDiskReady(1), SCECdComplete);
  });
}

TEST_F(CdvdFolder, ReadsEndWithTheirErrors) {
  struct Case {
    const char* name;
    u32 lsn, sectors;
    int inject;
    int error;
  };
  // c.txt holds the last sector, so two sectors from there run one past the end. The failure is
  // injected for one read, and the third row shows that it does not linger.
  const Case cases[] = {
      {"past the disc's end", CDVD_FIRST_FILE_SECTOR + 3, 2, 0, SCECdErEOM},
      {"an injected failure", CDVD_FIRST_FILE_SECTOR, 1, SCECdErREAD, SCECdErREAD},
      {"the read after it", CDVD_FIRST_FILE_SECTOR, 1, 0, SCECdErNO},
  };
  run_game([&] {
    sceCdInit(SCECdINIT);
    std::vector<u8> buf(2 * CDVD_SECTOR_SIZE);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      if (c.inject) host_cdvd_fail_reads(1, c.inject);
      ASSERT_EQ(sceCdRead(c.lsn, c.sectors, buf.data(), nullptr), 1);
      // Waiting comes first: the error is that of the finished read, and a read still pending
      // would make the next sceCdRead return 0.
      sceCdSync(0);
      EXPECT_EQ(sceCdGetError(), c.error);
    }
    ASSERT_EQ(host_cdvd_reads().size(), std::size(cases));
    EXPECT_EQ(host_cdvd_reads()[1].error, SCECdErREAD);
  });
}

} // namespace
