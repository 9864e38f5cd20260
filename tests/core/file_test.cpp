// The disc reader on the disc the build made: the pack's location, every
// entry read back, parts of files, the stream-busy refusal, read errors,
// reads that would land outside the pack or memory, and the load slot.
#include "core/file.h"

#include "core/fs.h"                    // fs_pack_sector
#include "core/sound.h"                 // SdGetStatus, SD_STAT_STATE
#include "core/vsync.h"                 // vsync_init, vsync_wait: one frame
#include "platform/cdvd/cdvd.h"         // host controls, the read log
#include "platform/ee/ee.h"             // ee_ptr
#include "platform/iop/stream_module.h" // sdstr3_module_start
#include "src/sys/sys_demo.h"           // sysDemoSet, the located pack
#include "tests/support/disc_start.h" // test_disc_start
#include "tests/support/run_game.h"
#include "zvps2/cd/sdstr3.h" // SdStr3EeReadUse

#include <gtest/gtest.h>

#include <fstream> // the pack, read straight
#include <string>
#include <vector>

// The song stream's status word as the disc reader sees it: the sound
// system's one call this test stands in for.
static u32 g_stream_status;
u32 SdGetStatus(u32 code) { return code == SD_STAT_STATE ? g_stream_status : 0; }

namespace {

constexpr u32 SCRATCH = 0x01000000;
constexpr int MAX_FRAMES = 5000;
const std::string k_pack_path = std::string(VL_DISC_DIR) + "/" + VL_DISC_PACK;

std::vector<u8> pack_bytes(u64 sector, u64 count) {
  std::ifstream in(k_pack_path, std::ios::binary);
  std::vector<u8> out(count * DISC_SECTOR_SIZE);
  in.seekg(static_cast<std::streamoff>(sector * DISC_SECTOR_SIZE));
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return out;
}

bool memory_holds(u32 dst, const std::vector<u8>& bytes) {
  return std::equal(bytes.begin(), bytes.end(), ee_ptr(dst, static_cast<u32>(bytes.size())));
}

// Steps the reader once a frame until it is idle; the frames it took, or -1.
int finish_read() {
  for (int f = 0; f < MAX_FRAMES; f++) {
    if (file_read_wait() == 1) return f;
    vsync_wait();
  }
  return -1;
}

// Asks until the reader takes the request, then steps it to its end.
bool read_now(const DiscFileEntry* e, u32 dst, s32 size = 0, s32 offset = 0) {
  for (int f = 0; f < MAX_FRAMES && !file_read_ex(e, dst, size, offset); f++) vsync_wait();
  return finish_read() >= 0;
}

u32 logged_sectors() {
  u32 n = 0;
  for (const HostCdRead& r : host_cdvd_reads()) n += r.sectors;
  return n;
}

class DiscReader : public testing::Test {
 protected:
  void SetUp() override {
    host_cdvd_set_root(VL_DISC_DIR);
    host_cdvd_reset();
    host_ee_reset();
    sdstr3_module_start();
    g_stream_status = 0;
  }

  // Runs `body` on the main thread once the reader has started as the
  // system starts it.
  void run(const std::function<void()>& body) {
    run_game([&] {
      test_disc_start(&start_);
      host_cdvd_clear_reads();
      body();
    });
  }

  TestDiscStart start_;
};

TEST(DiscTable, ListsTheFiveHundredSixtyFilesOfThePack) {
  // The files the system reads by number; every one is in the pack.
  struct Range {
    u32 first, last;
  };
  static const Range k_read[] = {{1, 66},    {260, 261}, {308, 319}, {321, 321}, {397, 399},
                                 {401, 406}, {409, 411}, {415, 415}, {417, 421}, {423, 423}, {449, 451},
                                 {453, 455}, {457, 463}, {465, 471}, {473, 621}};
  ASSERT_EQ(disc_file_count, 560u);
  for (u32 i = 0; i < disc_file_count; i++) {
    u32 n = disc_entry_number(disc_file_table[i]);
    SCOPED_TRACE("record " + std::to_string(i) + ", file " + std::to_string(n));
    EXPECT_GE(n, 1u);
    EXPECT_LE(n, DISC_LAST_NUMBER);
    if (i > 0) { EXPECT_GT(n, disc_entry_number(disc_file_table[i - 1])); }
  }
  for (const Range& r : k_read)
    for (u32 n = r.first; n <= r.last; n++) EXPECT_NE(disc_file(n), nullptr) << "file " << n;
  // No scene loads a memory song: their numbers are absent.
  for (u32 n = 101; n <= 118; n++) EXPECT_EQ(disc_file(n), nullptr) << "file " << n;
  EXPECT_EQ(disc_file(622), nullptr);
}

TEST_F(DiscReader, LocatesThePackAndPrintsWhereItLies) {
  testing::internal::CaptureStdout();
  run([] {});
  std::string out = testing::internal::GetCapturedStdout();
  sceCdlFILE f = {};
  ASSERT_EQ(sceCdSearchFile(&f, "\\daz70418\\FILEDATA.BIN;1"), 1);
  EXPECT_NE(out.find("\\DAZ70418\\FILEDATA.BIN lsn:" + std::to_string(f.lsn) + "\n"), std::string::npos) << out;
  EXPECT_EQ(fs_pack_sector(), f.lsn);
  EXPECT_EQ(sysDemoGetDataFileSize(), f.size);
  EXPECT_EQ(f.size, disc_pack_sectors * DISC_SECTOR_SIZE);
}

TEST_F(DiscReader, EveryEntryReadsBackAsThePackHoldsIt) {
  run([] {
    ASSERT_GT(disc_file_count, 0u);
    u32 next = 0;
    for (u32 i = 0; i < disc_file_count; i++) {
      const DiscFileEntry& e = disc_file_table[i];
      SCOPED_TRACE("file " + std::to_string(disc_entry_number(e)));
      EXPECT_EQ(disc_entry_sector(e), next);
      next = disc_entry_sector(e) + disc_entry_length(e);
      EXPECT_EQ(disc_file(disc_entry_number(e)), &e);
      ASSERT_TRUE(read_now(&e, SCRATCH));
      EXPECT_TRUE(memory_holds(SCRATCH, pack_bytes(disc_entry_sector(e), disc_entry_length(e))));
    }
    EXPECT_EQ(next, disc_pack_sectors);
  });
}

TEST_F(DiscReader, PartsOfAFileReadWholeSectorsInsideIt) {
  struct Case {
    const char* name;
    s32 size, offset;
    u32 first;   // first sector read, from the file's start
    u32 sectors; // 0: the disc is not touched
  };
  const Case cases[] = {
      {"offset 3,000 starts one sector in", 0, 3000, 1, 477},
      {"5,000 bytes read as two sectors", 5000, 0, 0, 2},
      {"a negative offset reads from the start", 4096, -5, 0, 2},
      {"a size past the end is cut to the file", 20 * 2048, 470 * 2048, 470, 9},
      {"an offset past the end reads nothing", 2048, 10000000, 0, 0},
      {"less than a sector reads nothing", 100, 0, 0, 0},
  };
  run([&] {
    const DiscFileEntry* e = disc_file(401);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(disc_entry_length(*e), 479u);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      host_cdvd_clear_reads();
      testing::internal::CaptureStdout();
      ASSERT_TRUE(read_now(e, SCRATCH, c.size, c.offset));
      std::string out = testing::internal::GetCapturedStdout();
      EXPECT_EQ(logged_sectors(), c.sectors);
      EXPECT_EQ(out.find("READ:") != std::string::npos, c.sectors > 0) << out;
      if (c.sectors == 0) continue;
      EXPECT_EQ(host_cdvd_reads()[0].lsn, fs_pack_sector() + disc_entry_sector(*e) + c.first);
      EXPECT_TRUE(memory_holds(SCRATCH, pack_bytes(disc_entry_sector(*e) + c.first, c.sectors)));
    }
  });
}

TEST_F(DiscReader, ReadErrorIsReadAgainUntilItSucceeds) {
  run([] {
    // 1,201 sectors from the pack's start, addressed from the disc's start.
    DiscFileEntry e = disc_entry_make(0, fs_pack_sector(), 1201);
    host_cdvd_fail_reads(2, SCECdErREAD);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(read_now(&e, SCRATCH));
    std::string out = testing::internal::GetCapturedStdout();
    // A failed chunk ends the request; the reader then issues the whole read again.
    const HostCdRead want[] = {
        {fs_pack_sector(), 500, SCECdErREAD}, {fs_pack_sector(), 500, SCECdErREAD},
        {fs_pack_sector(), 500, SCECdErNO},   {fs_pack_sector() + 500, 500, SCECdErNO},
        {fs_pack_sector() + 1000, 201, SCECdErNO},
    };
    const std::vector<HostCdRead>& got = host_cdvd_reads();
    ASSERT_EQ(got.size(), std::size(want));
    for (size_t i = 0; i < got.size(); i++) {
      SCOPED_TRACE("read " + std::to_string(i));
      EXPECT_EQ(got[i].lsn, want[i].lsn);
      EXPECT_EQ(got[i].sectors, want[i].sectors);
      EXPECT_EQ(got[i].error, want[i].error);
    }
    size_t errors = 0;
    for (size_t at = out.find("read:30\n"); at != std::string::npos; at = out.find("read:30\n", at + 1)) errors++;
    EXPECT_EQ(errors, 2u) << out;
    EXPECT_TRUE(memory_holds(SCRATCH, pack_bytes(0, 1201)));
  });
}

TEST_F(DiscReader, BusySongStreamRefuses119AttemptsAndYieldsToThe120th) {
  run([] {
    const DiscFileEntry* e = disc_file(397);
    g_stream_status = 0x08;
    for (int i = 1; i <= 119; i++) ASSERT_EQ(file_read(e, SCRATCH), 0) << "attempt " << i;
    EXPECT_EQ(file_read(e, SCRATCH), 1);
    EXPECT_GE(finish_read(), 0);
    EXPECT_TRUE(memory_holds(SCRATCH, pack_bytes(disc_entry_sector(*e), disc_entry_length(*e))));
  });
}

TEST_F(DiscReader, OneRequestAtATime) {
  run([this] {
    EXPECT_EQ(file_read_wait(), 1); // no request open
    const DiscFileEntry* a = disc_file(397);
    const DiscFileEntry* b = disc_file(399);
    ASSERT_EQ(file_read(a, SCRATCH), 1);
    EXPECT_EQ(file_read(b, SCRATCH + 0x10000), 0);
    EXPECT_EQ(start_.reader.entry, a);
    EXPECT_EQ(start_.reader.dst, SCRATCH);
    EXPECT_EQ(file_read_busy(), 1u);
    EXPECT_GE(finish_read(), 0);
    EXPECT_EQ(file_read_busy(), 0u);
    EXPECT_EQ(file_read(b, SCRATCH + 0x10000), 1);
  });
}

TEST_F(DiscReader, ReadsThatWouldLandOutsideAreFinishedUntouched) {
  struct Case {
    const char* name;
    DiscFileEntry entry;
    u32 dst;
    const char* line;
  };
  run([] {
    const Case cases[] = {
        {"destination past main memory", *disc_file(397), EE_RAM_SIZE - 2048, "outside main memory"},
        {"entry past the pack's end", disc_entry_make(999, disc_pack_sectors - 1, 5), SCRATCH, "outside the pack"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      host_cdvd_clear_reads();
      testing::internal::CaptureStdout();
      ASSERT_TRUE(read_now(&c.entry, c.dst));
      std::string out = testing::internal::GetCapturedStdout();
      EXPECT_TRUE(host_cdvd_reads().empty());
      EXPECT_NE(out.find(c.line), std::string::npos) << out;
    }
  });
}

TEST_F(DiscReader, LoadSlotFlagsReadOneWhileReadingAndThreeWhenDone) {
  run([] {
    const DiscFileEntry* e = disc_file(404);
    load_req_start(e, SCRATCH);
    EXPECT_EQ(load_req_flags(), 0u);
    load_req_step();
    EXPECT_EQ(load_req_flags(), 1u);
    EXPECT_EQ(file_read(disc_file(397), SCRATCH), 0); // the slot holds the reader
    int frames = 0;
    for (; frames < MAX_FRAMES && load_req_flags() != 3u; frames++) {
      ASSERT_EQ(load_req_flags(), 1u);
      vsync_wait();
      load_req_step();
    }
    EXPECT_EQ(load_req_flags(), 3u);
    EXPECT_TRUE(memory_holds(SCRATCH, pack_bytes(disc_entry_sector(*e), disc_entry_length(*e))));
    load_req_clear();
    EXPECT_EQ(load_req_flags(), 0u);
  });
}

} // namespace
