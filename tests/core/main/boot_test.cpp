// The power-on on the disc the build made: the IOP boot with its modules,
// timers and resets; a boot held by a missing module; the first run that
// locates the mode modules and reads every resident file into its area;
// the second run that reads only texture bank 1 again; and the texture-bank
// switch.
#include "core/iop_boot.h"

#include "core/busy.h"           // demo_run_check
#include "core/file.h"           // disc_file, file_read
#include "core/fs.h"             // fs_pack_sector
#include "core/main.h"           // sys_init, run_reset, frame_begin, frame_end, run_stop
#include "core/pad.h"            // pad_update, pad_map_update
#include "core/resident.h"       // resident_game_started, tex_bank_load
#include "core/sound.h"          // sd_request_reset_all
#include "core/resident_areas.h" // the areas
#include "core/sys_w.h"          // g_sys_w
#include "core/task.h"           // task_run, task_current
#include "core/vsync.h"          // vsync_wait
#include "platform/cdvd/cdvd.h"  // host_cdvd_set_root, the read log
#include "platform/dev/dev.h"    // reset counts
#include "platform/ee/ee.h"      // ee_ptr
#include "platform/iop/iop.h"    // host_iop_modules
#include "platform/kernel/host_kernel.h"
#include "platform/sif/sif.h"     // host_sif_unregister_all
#include "platform/timer/timer.h" // T0_MODE
#include "render/render.h"         // tex_slot_get: the system pictures
#include "src/AM/q840/play/game_w.h"
#include "src/olmain/overlay.h" // tblOlData
#include "src/sys/sys_demo.h"   // sysDemoSet
#include "tests/support/run_game.h"
#include "zvps2/cd/sdstr3.h" // SdStr3EeReadUse

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h> // getpid
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> k_module_order = {"SIO2MAN", "MCMAN",  "MCSERV", "PADMAN",  "LIBSD",  "SDRDRV",
                                                 "USBD",    "EYETOY", "SDSTR3", "LIBSMF2", "SD_CALL"};
constexpr int MAX_FRAMES = 3000;

_tag_SYS_DEMO_WORK g_demo;

void power_on(const std::string& disc) {
  host_cdvd_set_root(disc);
  host_cdvd_reset();
  host_ee_reset();
  host_iop_reset();
  host_sif_unregister_all();
  host_dev_reset();
  host_timer_reset();
  sd_request_reset_all();
}

std::vector<u8> pack_bytes(u32 sector, u32 count) {
  std::ifstream in(std::string(VL_DISC_DIR) + "/" + VL_DISC_PACK, std::ios::binary);
  std::vector<u8> out(static_cast<size_t>(count) * DISC_SECTOR_SIZE);
  in.seekg(static_cast<std::streamoff>(sector) * DISC_SECTOR_SIZE);
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return out;
}

// The area at `addr` holds pack file `number` byte for byte.
bool area_holds(u32 number, u32 addr) {
  const DiscFileEntry* e = disc_file(number);
  if (!e) return false;
  std::vector<u8> want = pack_bytes(disc_entry_sector(*e), disc_entry_length(*e));
  return std::equal(want.begin(), want.end(), ee_ptr(addr, static_cast<u32>(want.size())));
}

// The disc reads of pack file `number` in the read log.
int reads_of(u32 number) {
  const DiscFileEntry* e = disc_file(number);
  int n = 0;
  for (const HostCdRead& r : host_cdvd_reads())
    if (e && r.lsn == fs_pack_sector() + disc_entry_sector(*e) && r.sectors == disc_entry_length(*e)) n++;
  return n;
}

// The system's one-time start as the program makes it, on the main thread
// of a kernel run; what it prints is captured from here on.
void start_system() {
  SdStr3EeReadUse = 0;
  g_demo = {};
  g_demo.mode = 1;
  g_demo.why = DEMO_WHY_NONE;
  sysDemoSet(&g_demo);
  testing::internal::CaptureStdout();
  sys_init();
}

// One run of the outer loop, as the program runs it, until `done` says so
// after a frame or the run ends; false when neither came in time.
bool one_run(const std::function<bool()>& done) {
  run_reset();
  vsync_wait();
  bool ok = false;
  for (int f = 0; f < MAX_FRAMES && !ok; f++) {
    pad_update();
    frame_begin();
    pad_map_update();
    if (demo_run_check() == 1) break;
    task_run();
    frame_end();
    ok = done();
  }
  run_stop();
  return ok;
}

// The game has started and its step has run: the scene machine's tick
// counts from the game start.
// (The test clears the counter before each run.)
bool game_running() { return resident_game_started() && task_current() == 3 && g_sys_w.v_counter > 0; }

} // namespace

TEST(IopBoot, LoadsTheModulesInListOrderThenSetsTimersAndResets) {
  power_on(VL_DISC_DIR);
  u32 t0_before = 0, t0_after = 0;
  run_game([&] {
    EXPECT_EQ(sysBootModules(&sysBootList), 0x3020);
    t0_before = timer_reg_read(T0_COUNT);
    s64 later = host_time_now() + 1000000; // 1 ms: 15 or 16 lines
    while (host_time_now() < later) host_kernel_wait_event();
    t0_after = timer_reg_read(T0_COUNT);
  });
  EXPECT_EQ(host_iop_reboots(), 1);
  EXPECT_EQ(host_iop_modules(), k_module_order);
  EXPECT_EQ(timer_reg_read(T0_MODE), 0x83u);
  EXPECT_EQ(timer_reg_read(T1_MODE), 0u) << "the flag word 0x7F leaves timer 1 alone";
  EXPECT_GE((t0_after - t0_before) & 0xFFFF, 15u) << "timer 0 counts lines";
  EXPECT_EQ(host_dev_resets(HOST_DEV_VU0), 1);
  EXPECT_EQ(host_dev_resets(HOST_DEV_VU1), 2) << "VU1 alone, and again with the GS path";
  EXPECT_EQ(host_dev_resets(HOST_DEV_VIF1), 1);
  EXPECT_EQ(host_dev_resets(HOST_DEV_GIF), 1);
  host_sif_unregister_all();
}

TEST(IopBoot, AMissingModuleHoldsTheBootAndIsReportedOnce) {
  fs::path dir = fs::temp_directory_path() / ("vl_boot_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "DAZ70418/MODULE");
  for (const auto& f : fs::directory_iterator(std::string(VL_DISC_DIR) + "/DAZ70418/MODULE"))
    if (f.path().filename() != "USBD.IRX") fs::copy_file(f.path(), dir / "DAZ70418/MODULE" / f.path().filename());
  power_on(dir.string());
  host_vblank_listen([](u64 count, void*) {
    if (count == 60) host_kernel_request_exit(0);
  }, nullptr);
  testing::internal::CaptureStderr();
  run_game([] { sysBootModules(&sysBootList); });
  std::string err = testing::internal::GetCapturedStderr();
  fs::remove_all(dir);
  EXPECT_EQ(err, "iop: cdrom0:\\DAZ70418\\MODULE\\USBD.IRX;1: no such file on the disc; the system tries again\n");
  EXPECT_EQ(host_iop_modules(), std::vector<std::string>(k_module_order.begin(), k_module_order.begin() + 6));
  host_sif_unregister_all();
}

TEST(PowerOn, FirstRunReadsEveryResidentFileAndTheSecondOnlyBankOne) {
  power_on(VL_DISC_DIR);
  std::string first_out, second_out;
  run_game([&] {
    start_system();
    host_cdvd_clear_reads();
    g_sys_w.v_counter = 0;
    ASSERT_TRUE(one_run(game_running)) << "the game starts";
    first_out = testing::internal::GetCapturedStdout();
    for (const ResidentArea& a : k_resident_areas) {
      SCOPED_TRACE("file " + std::to_string(a.file));
      EXPECT_TRUE(area_holds(a.file, a.addr));
      EXPECT_EQ(reads_of(a.file), 1);
    }
    EXPECT_TRUE(area_holds(k_tex_bank_files[0], TEX_BANK_ADDR));
    EXPECT_EQ(g_game_w.rloadtex_num, 1);
    for (int slot : {252, 253}) EXPECT_TRUE(tex_slot_get(slot)->flg & TEX_FLG_REGISTERED) << slot;

    // A later run of the same power-on: the game starts again.
    host_cdvd_clear_reads();
    sysDemoSetEndScreenRequest(1);
    g_sys_w.v_counter = 0;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(one_run(game_running));
    second_out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(host_cdvd_reads().size(), 1u) << "one read only";
    EXPECT_EQ(reads_of(k_tex_bank_files[0]), 1) << "bank 1, as the game-work init forgot it";
    for (int slot : {252, 253})
      EXPECT_TRUE(tex_slot_get(slot)->flg & TEX_FLG_REGISTERED) << slot << ": registered again after the run reset";
  });
  for (const _tag_cOlData& row : tblOlData) {
    SCOPED_TRACE(row.prog_file);
    sceCdlFILE f = {};
    ASSERT_EQ(sceCdSearchFile(&f, row.prog_file), 1);
    std::string line = std::string(row.prog_file) + ":" + std::to_string(f.lsn) + "," + std::to_string(f.size) + "\n";
    EXPECT_NE(first_out.find(line), std::string::npos) << first_out;
    EXPECT_EQ(second_out.find(row.prog_file), std::string::npos) << "the scan runs once per power-on";
  }
}

TEST(PowerOn, ARunAfterTheEndLeavesOnTheFrameAfterTask3FirstRuns) {
  power_on(VL_DISC_DIR);
  int frames_from_task3 = -1;
  run_game([&] {
    start_system();
    sysDemoSetEndScreenRequest(3);
    run_reset();
    vsync_wait();
    for (int f = 0; f < MAX_FRAMES; f++) {
      if (sysDemoGetMainLoopBreakRequest() == 1) break;
      pad_update();
      frame_begin();
      pad_map_update();
      if (demo_run_check() == 1) break;
      if (task_current() == 3 && frames_from_task3 < 0) frames_from_task3 = 0;
      task_run();
      frame_end();
      if (frames_from_task3 >= 0) frames_from_task3++;
    }
    run_stop();
    testing::internal::GetCapturedStdout();
  });
  EXPECT_EQ(frames_from_task3, 1) << "the exit path runs on the frame after the one task 3 first ran on";
}

TEST(PowerOn, TextureBankSwitch) {
  power_on(VL_DISC_DIR);
  run_game([&] {
    start_system();
    g_sys_w.v_counter = 0;
    ASSERT_TRUE(one_run(game_running));
    host_cdvd_clear_reads();
    EXPECT_EQ(tex_bank_load(1), 1) << "the current bank with the reader idle";
    EXPECT_EQ(g_sys_w.read_flag, 1);
    EXPECT_EQ(g_sys_w.start_time, 210);

    ASSERT_EQ(file_read(disc_file(k_resident_areas[0].file), 0x1000000), 1);
    EXPECT_EQ(tex_bank_load(2), 255) << "another read keeps the reader";
    int frames = 0;
    int r;
    while ((r = tex_bank_load(2)) == 255) {
      ASSERT_LT(++frames, MAX_FRAMES);
      vsync_wait();
    }
    EXPECT_EQ(r, 0) << "the bank's read is started";
    EXPECT_EQ(g_game_w.rloadtex_num, 2);
    while ((r = tex_bank_load(2)) == 0) vsync_wait();
    EXPECT_EQ(r, 1);
    EXPECT_TRUE(area_holds(k_tex_bank_files[1], TEX_BANK_ADDR));

    EXPECT_EQ(tex_bank_load(0), 255);
    EXPECT_EQ(tex_bank_load(0), 255);
    EXPECT_EQ(tex_bank_load(4), 255);
    EXPECT_EQ(g_game_w.rloadtex_num, 0) << "an invalid bank forgets the current one";
    EXPECT_EQ(tex_bank_request(4), 0);
    EXPECT_EQ(tex_bank_request(3), 1);
    EXPECT_EQ(g_game_w.rloadtex_num, 3);
    EXPECT_EQ(tex_bank_request(3), 1) << "current: nothing to read";
    EXPECT_EQ(tex_bank_request(1), 0) << "the reader is busy with bank 3";
    while (file_read_wait() != 1) vsync_wait();
    EXPECT_TRUE(area_holds(k_tex_bank_files[2], TEX_BANK_ADDR));
  });
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("tex_bank_load: bank 0 is not 1 to 3\ntex_bank_load: bank 4 is not 1 to 3\n"), std::string::npos)
      << "said once per bad bank: " << out;
}
