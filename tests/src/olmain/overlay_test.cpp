// The mode-module loader on a disc of the test's own (the built data pack
// beside test images): a probe module's init, main and term, the zero area
// and initialiser list, images refused for their sizes, the pre-read, the
// row without a data file, data files refused for their length, the
// texture bank a data read replaces, and the location scan.
#include "src/olmain/overlay.h"

#include "core/file.h"               // file_read_init, load-request slot
#include "core/resident_areas.h"     // TEX_BANK_ADDR
#include "core/vsync.h"              // vsync_init, vsync_wait
#include "platform/cdvd/cdvd.h"      // host_cdvd_set_root, the read log
#include "platform/ee/ee.h"          // ee_ptr
#include "render/render.h"            // gs_pkt_bind
#include "platform/iop/stream_module.h" // sdstr3_module_start
#include "src/AM/q840/play/game_w.h" // rloadtex_num
#include "src/sys/sys_demo.h"        // sysDemoSet
#include "tests/support/run_game.h"
#include "zvps2/cd/sdstr3.h" // SdStr3EeReadUse

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h> // getpid
#include <vector>

namespace fs = std::filesystem;

namespace {

// The probe module: its calls in order, and what its work held at init.
std::vector<std::string> g_log;
// Counted down by probe_main, which reports done once it reaches 0 or less: 3 gives two calls that
// return 0 and a third that returns 1. Later runs in the same test that don't reset it go below 0
// and so finish on their first main call.
int g_main_calls_to_done;
// Larger than the sector the image is read in, so only the clearing of
// the zero area leaves it all zero.
struct ProbeWork {
  // 4096 bytes, two disc sectors of 2048.
  u32 words[1024];
};
// Set only by probe_bind, so it stays null when an image's initialiser list doesn't name that
// function.
ProbeWork* g_probe;
bool g_work_was_zero;

void probe_bind() {
  g_log.push_back("bind");
  g_probe = reinterpret_cast<ProbeWork*>(ovl_zero_area(OVL_LOAD_ADDR, sizeof(ProbeWork)));
}
void probe_second() { g_log.push_back("second"); }
void probe_init() {
  g_log.push_back("init");
  // A missing bind counts as a failure here: without g_probe the flag starts false and the loop
  // reads nothing.
  g_work_was_zero = g_probe != nullptr;
  for (int i = 0; g_probe && i < 1024; i++) g_work_was_zero = g_work_was_zero && g_probe->words[i] == 0;
}
s32 probe_main(s32 arg) {
  g_log.push_back("main" + std::to_string(arg));
  return --g_main_calls_to_done <= 0 ? 1 : 0;
}
void probe_term() { g_log.push_back("term"); }

// An image names its initialisers by index into this table, so {3, 4} calls probe_bind and then
// probe_second. Reordering the entries changes what the test images run. The cast only lets
// probe_main share the table; it has to be cast back to its own type before it is called.
const OvlFn k_probe_funcs[] = {probe_init, reinterpret_cast<OvlFn>(probe_main), probe_term, probe_bind, probe_second};
const OvlModuleDef k_probe = {"probe", k_probe_funcs, 5, 3};
const OvlModuleDef* const k_modules[] = {&k_probe};

constexpr u8 FILL = 0xAA;
constexpr int MAX_FRAMES = 2000;

// Builds a well-formed image linked at the load address, with a zero area of `zero` bytes and the
// table indices in `inits` as its initialiser list. The default of 5 functions matches k_probe.
// Tests that need a bad image damage this one afterwards.
std::vector<u8> image(u32 zero, std::vector<u32> inits, u32 funcs = 5) {
  std::vector<u8> out;
  std::string error;
  EXPECT_TRUE(ovl_image_write({"probe", OVL_LOAD_ADDR, funcs, inits, zero}, &out, &error)) << error;
  return out;
}

// Overwrites one 32-bit header word at byte 4 * word. The tests use word 2, the image's size in
// bytes, and words 6 and 7, the addresses where the initialiser list starts and ends.
void set_word(std::vector<u8>* img, int word, u32 v) { std::memcpy(img->data() + 4 * word, &v, 4); }

// Fixture that gives each test a small disc in a temporary directory: the built data pack by link,
// plus whatever images the test writes with put_image. Images have to be written before run(),
// which looks every row up on the disc before it calls the body.
class Overlay : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's directories;
    // the removal below clears what a process with the same id may have left.
    dir_ = fs::temp_directory_path() / ("vl_ovl_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "DAZ70418");
    fs::create_symlink(fs::absolute(std::string(VL_DISC_DIR) + "/" + VL_DISC_PACK), dir_ / "DAZ70418/filedata.bin");
    host_cdvd_set_root(dir_.string());
    host_cdvd_reset();
    host_ee_reset();
    host_ovl_set_modules(k_modules, 1);
    sdstr3_module_start();
    g_log.clear();
    g_main_calls_to_done = 3;
    g_probe = nullptr;
    g_work_was_zero = false;
  }
  void TearDown() override {
    host_ovl_set_modules(nullptr, 0);
    fs::remove_all(dir_);
  }

  void put_image(int row, const std::vector<u8>& bytes) {
    char name[32];
    // The row is padded to two digits, so row 4 becomes DATA04.BIN. Writing a row again replaces
    // its image, and the temporary stream closes at the end of the statement, so the file is
    // complete before the disc is read.
    std::snprintf(name, sizeof name, "DAZ70418/DATA%02d.BIN", row);
    std::ofstream(dir_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
  }

  // Runs `body` once the disc reader has started and every row of the
  // table is located on the test disc (rows without an image keep none).
  void run(const std::function<void()>& body) {
    run_game([&] {
      SdStr3EeReadUse = 0;
      demo_ = {};
      demo_.mode = 1;
      sysDemoSet(&demo_);
      vsync_init(&frame_sync_);
      gs_pkt_bind(); // the loading ring draws into a packet channel
      reader_ = {};
      testing::internal::CaptureStdout();
      file_read_init(&reader_);
      for (_tag_cOlData& row : tblOlData) {
        // Cleared first so a location found by an earlier test doesn't survive. The length is
        // rounded up to whole sectors: 20 bytes take 1, 2049 bytes take 2.
        row.fp = {};
        if (sceCdSearchFile(&row.fp, row.prog_file))
          row.prog_pos = disc_entry_make(0, row.fp.lsn, (row.fp.size + 2047) / 2048);
      }
      // The slot and the read log start empty, so a body that counts reads sees only its own.
      load_req_clear();
      host_cdvd_clear_reads();
      // The load area and the 4096 bytes after it get a known non-zero value, which shows both
      // what the loader cleared and whether it wrote past the end.
      std::memset(ee_ptr(OVL_LOAD_ADDR, OVL_LOAD_END - OVL_LOAD_ADDR + 4096), FILL, OVL_LOAD_END - OVL_LOAD_ADDR + 4096);
      body();
      // Reached even when an ASSERT fails in the body, since that returns from the body's lambda
      // only; the capture is therefore closed every time.
      out_ = testing::internal::GetCapturedStdout();
    });
  }

  // Steps the loader of `row` once a frame until it returns 1; the frames.
  int run_module(int row) {
    // Binding again starts the module over, which lets one test run the same row twice.
    ovl_slot_bind(0, row, &tblOlData[row]);
    for (int f = 0; f < MAX_FRAMES; f++) {
      if (Main_Overlay(0) == 1) return f;
      vsync_wait();
    }
    // Never finished within MAX_FRAMES. Callers compare with 0 because a module may be done on the
    // very first call.
    return -1;
  }

  static bool filled(u32 addr, u32 n, u8 value) {
    const u8* p = ee_ptr(addr, n);
    for (u32 i = 0; i < n; i++)
      if (p[i] != value) return false;
    return true;
  }

  fs::path dir_;
  std::string out_;
  // These work areas are handed to the system by address, so they belong to the fixture and
  // outlive the call to run().
  _tag_SYS_DEMO_WORK demo_;
  FrameSyncWork frame_sync_;
  DiscReaderWork reader_;
};

TEST_F(Overlay, RunsInitOnceMainUntilItReturnsOneThenTerm) {
  std::vector<u8> img = image(8192, {3, 4});
  put_image(OVL_ROW_MG_CAMERA, img);
  run([&] {
    EXPECT_GT(run_module(OVL_ROW_MG_CAMERA), 0);
    EXPECT_EQ(Main_Overlay(0), 1) << "done stays done";
    // The zero area begins right behind the image's last byte, so its address follows from the
    // file's size.
    EXPECT_TRUE(filled(OVL_LOAD_ADDR + static_cast<u32>(img.size()), 8192, 0)) << "the zero area is cleared";
    EXPECT_TRUE(filled(OVL_LOAD_ADDR + static_cast<u32>(img.size()) + 8192, 64, FILL)) << "and nothing after it";
  });
  // Initialisers run in list order and before init; the three main calls come from the count set
  // in SetUp.
  EXPECT_EQ(g_log, (std::vector<std::string>{"bind", "second", "init", "main0", "main0", "main0", "term"}));
  EXPECT_TRUE(g_work_was_zero) << "the work bound to the zero area starts cleared";
}

TEST_F(Overlay, MainDoneAtOnceRunsTermThenReportsDoneOnTheNextCall) {
  g_main_calls_to_done = 1;
  put_image(OVL_ROW_MG_CAMERA, image(0, {}));
  run([&] {
    ovl_slot_bind(0, OVL_ROW_MG_CAMERA, &tblOlData[OVL_ROW_MG_CAMERA]);
    int calls = 0;
    // One loader call a frame until main has run. The call that runs main must itself still return
    // 0, although main has already answered 1.
    while (g_log.empty() || g_log.back() != "main0") {
      ASSERT_EQ(Main_Overlay(0), 0);
      ASSERT_LT(++calls, MAX_FRAMES);
      vsync_wait();
    }
    EXPECT_EQ(Main_Overlay(0), 0) << "the call after main ran term";
    EXPECT_EQ(Main_Overlay(0), 1);
    // The image is read as one whole sector, so the first 2048 bytes are overwritten anyway and
    // the check starts after them.
    EXPECT_TRUE(filled(OVL_LOAD_ADDR + 2048, 64, FILL)) << "a zero area of 0 clears nothing past the read";
  });
  EXPECT_EQ(g_log, (std::vector<std::string>{"init", "main0", "term"})) << "an empty list calls nothing";
}

TEST_F(Overlay, ImagesWhoseSizesDoNotFitAreRefusedAndNothingIsWrittenPastTheArea) {
  struct Case {
    const char* name;
    std::vector<u8> bytes;
    // Text the loader's printed refusal must contain.
    const char* line;
  };
  std::vector<u8> too_big = image(0, {3});
  // One sector over the area: 0x20000 + 2048 = 133120 bytes. The header is patched to the same
  // size, so the refusal comes from the area's limit and not from a size mismatch.
  too_big.resize(OVL_LOAD_END - OVL_LOAD_ADDR + 2048, 0x55);
  set_word(&too_big, 2, static_cast<u32>(too_big.size()));
  // The zero area alone would fill the load area; with the image in front of it, it ends past the
  // limit.
  std::vector<u8> zero_past = image(OVL_LOAD_END - OVL_LOAD_ADDR, {3});
  std::vector<u8> list_past = image(0, {3});
  // The list's end is moved one 4-byte entry beyond the image.
  set_word(&list_past, 7, OVL_LOAD_ADDR + static_cast<u32>(list_past.size()) + 4);
  std::vector<u8> list_before = image(0, {3});
  set_word(&list_before, 6, OVL_LOAD_ADDR - 4);
  std::vector<u8> list_ragged = image(0, {3});
  // Two bytes into the image is still inside the header, so the list's end falls before its start.
  set_word(&list_ragged, 7, OVL_LOAD_ADDR + 2);
  std::vector<u8> size_lies = image(0, {3});
  set_word(&size_lies, 2, 0x10000);
  std::vector<u8> cut = image(0, {3});
  // Five words, too short to hold even the list addresses in words 6 and 7.
  cut.resize(20);
  const Case k_cases[] = {
      {"larger than the load area", too_big, "do not fit the load area 00700000-00720000; not loaded"},
      {"zero area past the area's end", zero_past, "reaches past the load area's end 00720000"},
      {"initialiser list past the image", list_past, "lies outside the image"},
      {"initialiser list before the image", list_before, "lies outside the image"},
      {"initialiser list that starts after it ends", list_ragged, "lies outside the image"},
      {"header size that is not the file's", size_lies, "the image says it is 65536 bytes"},
      {"shorter than its header", cut, "does not fit the load area"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    g_log.clear();
    put_image(OVL_ROW_MG_CAMERA, c.bytes);
    run([&] {
      // A refused image still has to bring the loader to done, or the caller would wait forever.
      EXPECT_GE(run_module(OVL_ROW_MG_CAMERA), 0);
      EXPECT_TRUE(filled(OVL_LOAD_END, 4096, FILL)) << "nothing past the load area";
    });
    EXPECT_NE(out_.find(c.line), std::string::npos) << out_;
    EXPECT_TRUE(g_log.empty()) << "no function of a refused image runs";
  }
}

TEST_F(Overlay, PreReadCountsOnlyWhenItHoldsTheModulesOwnDataFile) {
  put_image(OVL_ROW_INFO, image(0, {}));
  run([&] {
    const DiscFileEntry* data = ovl_data_file(&tblOlData[OVL_ROW_INFO]);
    ASSERT_NE(data, nullptr);
    SetPreRead_Info();
    // Both flags must be set: a request that has merely started doesn't count as a finished
    // pre-read. The frame limit keeps a stuck read from hanging the test.
    for (int f = 0; f < MAX_FRAMES && load_req_flags() != (LOAD_REQ_STARTED | LOAD_REQ_DONE); f++) {
      load_req_step();
      vsync_wait();
    }
    // Drops the pre-read's own disc read from the log, leaving only what the loader reads from
    // here on.
    host_cdvd_clear_reads();
    ASSERT_GE(run_module(OVL_ROW_INFO), 0);
    ASSERT_EQ(host_cdvd_reads().size(), 1u) << "a finished pre-read is not read again";
    EXPECT_EQ(host_cdvd_reads()[0].lsn, tblOlData[OVL_ROW_INFO].fp.lsn);

    load_req_start(data, 0x1000000); // the same file elsewhere: not this module's pre-read
    load_req_step();
    while (file_read_wait() != 1) vsync_wait();
    load_req_step();
    host_cdvd_clear_reads();
    g_log.clear();
    ASSERT_GE(run_module(OVL_ROW_INFO), 0);
    EXPECT_EQ(host_cdvd_reads().size(), 2u) << "the data file, then the image";
  });
}

TEST_F(Overlay, RowWithoutADataFileLeavesTheSlotAlone) {
  // Every row of the table has a data file: the camera games' row is made
  // one without for the test.
  const _tag_cOlData kept = tblOlData[OVL_ROW_MG_CAMERA];
  tblOlData[OVL_ROW_MG_CAMERA].data_addr = 0;
  for (const DiscFileEntry*& f : tblOlData[OVL_ROW_MG_CAMERA].data_file) f = nullptr;
  put_image(OVL_ROW_MG_CAMERA, image(0, {}));
  run([&] {
    // An unrelated request is left waiting in the slot. Its flags stay 0 until something steps it,
    // so they show whether the loader touched the slot.
    load_req_start(ovl_data_file(&tblOlData[OVL_ROW_INFO]), MOD_DATA_ADDR);
    ASSERT_GE(run_module(OVL_ROW_MG_CAMERA), 0);
    EXPECT_EQ(load_req_flags(), 0u) << "the slot was never stepped";
    EXPECT_EQ(load_req_dst(), MOD_DATA_ADDR);
    EXPECT_EQ(host_cdvd_reads().size(), 1u) << "only the image";
  });
  // The table is global, so the row is put back for the tests that follow. A failed ASSERT in the
  // body leaves only the lambda and doesn't skip this.
  tblOlData[OVL_ROW_MG_CAMERA] = kept;
}

TEST_F(Overlay, DataReadIntoTheBankAreaForgetsTheBank) {
  put_image(OVL_ROW_MG_BLOCK, image(0, {}));
  put_image(OVL_ROW_INFO, image(0, {}));
  run([&] {
    ASSERT_GE(tblOlData[OVL_ROW_MG_BLOCK].data_addr, TEX_BANK_ADDR);
    // Any non-zero count will do: it stands for a loaded bank, and 0 means the bank was forgotten.
    g_game_w.rloadtex_num = 3;
    ASSERT_GE(run_module(OVL_ROW_INFO), 0);
    EXPECT_EQ(g_game_w.rloadtex_num, 3) << "a data area elsewhere keeps the bank";
    ASSERT_GE(run_module(OVL_ROW_MG_BLOCK), 0);
    EXPECT_EQ(g_game_w.rloadtex_num, 0) << "the block game's data overwrote the bank";
    g_game_w.rloadtex_num = 1;
    SetPreRead_Eds();
    EXPECT_EQ(g_game_w.rloadtex_num, 1);
    ovl_pre_read(&tblOlData[OVL_ROW_MG_BLOCK]);
    EXPECT_EQ(g_game_w.rloadtex_num, 0) << "the same for a pre-read";
    load_req_clear();
  });
}

TEST_F(Overlay, DataFileLongerThanItsAreaIsRefusedAndTheModuleRunsWithout) {
  // Each row's data file made one sector longer than its area (or exactly
  // as long, for the block game's small area inside the texture bank),
  // read from where the real file lies.
  struct Case {
    const char* name;
    int row;
    u32 extra_sectors; // past the area's room; 0 fits exactly
  };
  const Case k_cases[] = {
      {"the memory song's area", OVL_ROW_INFO, 1},
      {"the shared load area", OVL_ROW_MG_RUN, 1},
      {"the endless data area", OVL_ROW_ENDLESS, 1},
      {"the block game's area", OVL_ROW_MG_BLOCK, 1},
      {"the block game's area, filled to its end", OVL_ROW_MG_BLOCK, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    _tag_cOlData& row = tblOlData[c.row];
    const _tag_cOlData kept = row;
    ASSERT_GT(row.data_end, row.data_addr);
    // Room in whole sectors, the unit of a disc entry's length.
    const u32 room = (row.data_end - row.data_addr) / DISC_SECTOR_SIZE;
    const DiscFileEntry* real = ovl_data_file(&row);
    ASSERT_NE(real, nullptr);
    // Only the length is changed. Number and sector stay the real file's, so the case that fits
    // reads actual data from the pack.
    const DiscFileEntry longer = disc_entry_make(disc_entry_number(*real), disc_entry_sector(*real), room + c.extra_sectors);
    // Every choice of data file points at the altered entry, whichever one ovl_data_file picks.
    for (const DiscFileEntry*& f : row.data_file) f = &longer;
    g_log.clear();
    g_main_calls_to_done = 1;
    put_image(c.row, image(0, {}));
    run([&] {
      // run() marks only the load area and the bytes behind it, so the data area's first sector
      // and the one past its end are marked here.
      std::memset(ee_ptr(row.data_addr, DISC_SECTOR_SIZE), FILL, DISC_SECTOR_SIZE);
      std::memset(ee_ptr(row.data_end, DISC_SECTOR_SIZE), FILL, DISC_SECTOR_SIZE);
      ovl_pre_read(&row);
      // The slot takes the entry only if it fits: with 0 extra sectors it is there, with 1 it is
      // not.
      EXPECT_EQ(load_req_entry() == &longer, c.extra_sectors == 0) << "the pre-read";
      load_req_clear();
      host_cdvd_clear_reads();
      EXPECT_GE(run_module(c.row), 0);
      EXPECT_EQ(host_cdvd_reads().size(), c.extra_sectors ? 1u : 2u) << "the image alone, or the data file too";
      EXPECT_EQ(filled(row.data_addr, DISC_SECTOR_SIZE, FILL), c.extra_sectors != 0) << "the area's start";
      EXPECT_TRUE(filled(row.data_end, DISC_SECTOR_SIZE, FILL)) << "nothing past the area's end";
      // A refused file reports a room of 0, which tells the module it has no data.
      EXPECT_EQ(ovl_data_room(&row), c.extra_sectors ? 0u : room * DISC_SECTOR_SIZE);
    });
    EXPECT_EQ(out_.find("its data file of") != std::string::npos, c.extra_sectors != 0) << out_;
    EXPECT_EQ(g_log, (std::vector<std::string>{"init", "main0", "term"})) << "the module runs without its data";
    // Has to happen before `longer` goes out of scope, or the table would keep pointers to a dead
    // local.
    row = kept;
  }
}

TEST_F(Overlay, LocationScanPrintsEachRowAndWaitsForAMissingFile) {
  for (int row = 0; row < OVL_ROWS; row++)
    if (row != 4) put_image(row, image(0, {}));
  run([&] {
    SetOverlayPos_init();
    // With row 4 missing, the scan must keep returning 0 and not skip the row or finish.
    for (int f = 0; f < 40; f++) ASSERT_EQ(SetOverlayPos_main(), 0);
    put_image(4, image(0, {}));
    host_cdvd_set_root(dir_.string()); // the drive looks at the disc afresh
    int f = 0;
    while (SetOverlayPos_main() != 1) ASSERT_LT(++f, 100);
  });
  EXPECT_NE(out_.find("><:\\DAZ70418\\DATA04.BIN;1\n"), std::string::npos) << out_;
  for (int row = 0; row < OVL_ROWS; row++) {
    SCOPED_TRACE(row);
    const _tag_cOlData& r = tblOlData[row];
    EXPECT_NE(out_.find(std::string(r.prog_file) + ":" + std::to_string(r.fp.lsn) + "," + std::to_string(r.fp.size) +
                        "\n"),
              std::string::npos);
    EXPECT_EQ(disc_entry_sector(r.prog_pos), r.fp.lsn);
    // An empty probe image is smaller than 2048 bytes, so it rounds up to one sector.
    EXPECT_EQ(disc_entry_length(r.prog_pos), 1u);
    EXPECT_EQ(disc_entry_number(r.prog_pos), 0u);
  }
}

} // namespace
