// The loading of the dancers on the disc the build made: from the single
// files and from the doll pack (decoded on the worker thread under the
// background busy bit), motion buffers shared between slots, the reload
// that every binding forces, a character change in pack mode, and damaged
// data refused with a line while the other slots go on.
#include "src/AM/q840/doll/doll_motion.h"
#include "src/AM/q840/doll/doll_draw.h" // NMDMapModelingData

#include "core/busy.h"                  // busy_init, busy_get
#include "core/file.h"                  // disc_file
#include "core/vsync.h"                 // vsync_wait
#include "data/savedata.h"              // SaveData
#include "platform/cdvd/cdvd.h"         // the host disc and its read log
#include "platform/ee/ee.h"             // main memory
#include "platform/iop/stream_module.h" // sdstr3_module_start
#include "platform/le.h"                // le_get32
#include "render/tex.h"                 // tex_get
#include "src/AM/q840/play/game_w.h"    // g_game_w
#include "tests/support/disc_start.h"   // test_disc_start
#include "tests/support/run_game.h"     // run_game
#include "tests/src/AM/q840/doll/doll_files.h" // the built files

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

constexpr u32 READ_AT = 0x01200000; // the scene's free memory
constexpr int MAX_FRAMES = 4000;

Bytes file(const std::string& name) { return doll_file(name); }
Bytes pack_item(int chara, u32 i) { return doll_pack_item_of(doll_file(doll_chara_file(chara)), i); }

bool memory_holds(u32 addr, const Bytes& b) {
  return addr != 0 && std::equal(b.begin(), b.end(), ee_ptr(addr, static_cast<u32>(b.size())));
}

// The slot holds the file's model, or (once set up) the same model relocated
// in place: the file's bytes mapped at that address.
bool model_holds(u32 addr, const Bytes& b) {
  if (addr == 0) return false;
  u32 n = static_cast<u32>(b.size());
  if (le_get32(ee_ptr(addr + 4, 4)) == 0) return memory_holds(addr, b);
  Bytes kept(ee_ptr(addr, n), ee_ptr(addr, n) + n);
  std::memcpy(ee_ptr(addr, n), b.data(), n);
  NMDMapModelingData(addr);
  bool same = std::equal(kept.begin(), kept.end(), ee_ptr(addr, n));
  std::memcpy(ee_ptr(addr, n), kept.data(), n);
  return same;
}

u32 disc_sectors_read() {
  u32 n = 0;
  for (const HostCdRead& r : host_cdvd_reads()) n += r.sectors;
  return n;
}

DANCER_CTRL_W_& C() { return *doll_ctrl(); }

class DollLoad : public testing::Test {
 protected:
  void SetUp() override {
    host_cdvd_set_root(VL_DISC_DIR);
    host_cdvd_reset();
    host_ee_reset();
    sdstr3_module_start();
    SaveData = {};
    g_game_w = {};
    ps2dancerInitHide();
  }
  void run(const std::function<void()>& body) {
    run_game([&] {
      test_disc_start(&start_);
      busy_init(&busy_);
      body();
    });
  }
  // Steps the load once a frame to its end; whether the worker's busy bit
  // was seen while a character pack was decoded.
  bool load(u32 at = READ_AT) {
    ps2dancerLoadInit(at);
    bool busy_seen = false;
    for (int f = 0; f < MAX_FRAMES; f++) {
      if (ps2dancerLoadStep() == 1) return busy_seen;
      busy_seen = busy_seen || (C().loadstep == 20 && (busy_get() & BUSY_BACKGROUND));
      vsync_wait();
    }
    ADD_FAILURE() << "the load did not end";
    return busy_seen;
  }
  void expect_slot(int pid, int chara) {
    SCOPED_TRACE("slot " + std::to_string(pid));
    EXPECT_TRUE(memory_holds(C().tex_buff[pid], pack_item(chara, 0)));
    EXPECT_TRUE(model_holds(C().nmd_buff[pid], pack_item(chara, 1)));
    EXPECT_GE(C().tex_buff[pid], doll_mdl_addr(pid)) << "inside the slot's area";
    EXPECT_LT(C().nmd_buff[pid], doll_mdl_addr(pid) + DOLL_MDL_BYTES);
  }
  int buffer_of_set(int set) {
    for (int m = 0; m < DOLL_SLOTS; m++)
      if (C().mot_loaded_id[m][0] == set) return m;
    return -1;
  }
  TestDiscStart start_;
  BusyWork busy_;
};

TEST_F(DollLoad, FromTheDiscFilesWithSharedMotionBuffers) {
  run([&] {
    ps2dancerInit(DANCER_DATA_ADDR, 1);
    ps2dancerEntry(0, 0);  // motion set 1
    ps2dancerEntry(1, 3);  // motion set 1: the same buffer
    ps2dancerEntry(2, 13); // motion set 5
    host_cdvd_clear_reads();
    EXPECT_TRUE(load()) << "the decode runs on the worker under the background bit";
    EXPECT_EQ(busy_get() & BUSY_BACKGROUND, 0u);
    EXPECT_EQ(C().mot_adr[0], C().mot_adr[1]);
    EXPECT_NE(C().mot_adr[0], C().mot_adr[2]);
    int m1 = buffer_of_set(1), m5 = buffer_of_set(5);
    ASSERT_GE(m1, 0);
    ASSERT_GE(m5, 0);
    EXPECT_TRUE(memory_holds(doll_mot_addr(m1) + 4, file("motion1.bin")));
    EXPECT_TRUE(memory_holds(doll_mot_addr(m5) + 4, file("motion5.bin")));
    EXPECT_EQ(C().mot_loaded_id[3 - m1 - m5][0], MOT_NONE) << "the third buffer stays free";
    expect_slot(0, 0);
    expect_slot(1, 3);
    expect_slot(2, 13);
    ps2dancerSetup();
    for (int p = 0; p < 3; p++) {
      EXPECT_EQ(C().nmd_loaded_id[p], C().chr_id[p]);
      EXPECT_NE(doll_plan(p)->file, nullptr);
      EXPECT_EQ(doll_plan(p)->nseg, 53);
      tex_slot t;
      tex_get(&t, DANCER_TEX_SLOT + p);
      EXPECT_EQ(t.addr, C().tex_buff[p]);
      EXPECT_EQ(t.w, 256);
    }
    tex_slot floor;
    tex_get(&floor, DANCER_FLOOR_SLOT);
    EXPECT_EQ(floor.w, 128);
    EXPECT_EQ(floor.colors, 16);

    // Loaded again with nothing changed: nothing is read.
    host_cdvd_clear_reads();
    load();
    EXPECT_EQ(disc_sectors_read(), 0u);
    // A new binding forgets what is loaded: everything is read again.
    ps2dancerInit(DANCER_DATA_ADDR, 1);
    ps2dancerEntry(0, 0);
    load();
    EXPECT_GT(disc_sectors_read(), 0u);
    expect_slot(0, 0);
  });
}

// A buffer whose record names the set but which no load filled (the
// control as it stood before its first binding) is loaded, not kept.
TEST_F(DollLoad, ABufferIsKeptOnlyWhenALoadFilledIt) {
  run([&] {
    ps2dancerInit(DANCER_DATA_ADDR, 1);
    ps2dancerEntry(0, 0); // motion set 1
    C().data_buf_broken = 0;
    for (int m = 0; m < DOLL_SLOTS; m++) C().mot_loaded_id[m][0] = 1;
    load();
    int m = doll_motbuf_of(0);
    ASSERT_GE(m, 0);
    EXPECT_TRUE(memory_holds(doll_mot_addr(m) + 4, file("motion1.bin")));
    ps2dancerSetup();
    EXPECT_NE(doll_plan(0)->file, nullptr) << "the dancer has its motions";
  });
}

TEST_F(DollLoad, ThreeSlotsOfOneSetLoadOneBuffer) {
  run([&] {
    ps2dancerInit(DANCER_DATA_ADDR, 1);
    for (int p = 0; p < 3; p++) ps2dancerEntry(p, 12 + p);
    load();
    int loaded = 0;
    for (int m = 0; m < 3; m++) loaded += C().mot_loaded_id[m][0] != MOT_NONE;
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(C().mot_adr[0], C().mot_adr[2]);
  });
}

TEST_F(DollLoad, FromTheDollPackAndAChangeOfCharacter) {
  run([&] {
    ps2dancerInit(DANCER_DATA_ADDR, 4);
    ps2dancerPdataLoadInit(DOLL_PACK_ADDR + 4); // rounded up to 16
    int f = 0;
    while (ps2dancerPdataLoadStep() == 0 && f++ < MAX_FRAMES) vsync_wait();
    EXPECT_EQ(C().pdataaddr, DOLL_PACK_ADDR + 16);
    ASSERT_EQ(C().pdata_ok, 1);
    EXPECT_TRUE(memory_holds(C().pdataaddr, file("dollpack.bin")));
    ps2dancerEntry(0, 9);
    ps2dancerEntry(1, 20);
    host_cdvd_clear_reads();
    load();
    EXPECT_EQ(disc_sectors_read(), 0u) << "pack mode reads nothing from the disc";
    EXPECT_TRUE(memory_holds(doll_mot_addr(buffer_of_set(0)) + 4, file("motion0.bin")));
    expect_slot(0, 9);
    expect_slot(1, 20);
    ps2dancerSetup();

    // Ignored: the character already loaded, a random request.
    ps2dancerChange(0, 9);
    ps2dancerChange(0, CHARA_RANDOM);
    EXPECT_EQ(C().chgstep[0], 0);
    ps2dancerChange(0, 5);
    ps2dancerChange(1, 6); // refused while a change runs
    EXPECT_EQ(C().chgstep[1], 0);
    int done = 0;
    for (f = 0; f < MAX_FRAMES && !done; f++) {
      done = ps2dancerChangeStep(0);
      if (!done) vsync_wait();
    }
    EXPECT_EQ(done, 1);
    EXPECT_EQ(C().nmd_loaded_id[0], 5);
    expect_slot(0, 5);
    EXPECT_EQ(doll_plan(0)->motiontype, 0) << "the slot keeps its motion set";
    EXPECT_EQ(disc_sectors_read(), 0u);
  });
}

TEST_F(DollLoad, DamagedDataIsRefusedWithALine) {
  run([&] {
    ps2dancerInit(DANCER_DATA_ADDR, 4);
    ps2dancerPdataLoadInit(DOLL_PACK_ADDR);
    while (ps2dancerPdataLoadStep() == 0) vsync_wait();
    ASSERT_EQ(C().pdata_ok, 1);
    // Damage character 2's pack in the doll pack and motion set 0's file.
    DollPackItem it = doll_pack_item(ee_ptr(C().pdataaddr, DOLL_PACK_TABLE), 3);
    std::fill_n(ee_ptr(C().pdataaddr + it.offset, it.size), it.size, 0xA5);
    DollPackItem set = doll_pack_item(ee_ptr(C().pdataaddr, DOLL_PACK_TABLE), 0);
    le_put32(ee_ptr(C().pdataaddr + set.offset, 4), set.size); // dance 0's directory past the end
    ps2dancerEntry(0, 2);
    ps2dancerEntry(1, 6);
    testing::internal::CaptureStdout();
    load();
    ps2dancerSetup();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("dancer: character 2 refused"), std::string::npos) << out;
    EXPECT_NE(out.find("dancer: motion set 0 refused"), std::string::npos) << out;
    EXPECT_EQ(C().nmd_buff[0], 0u);
    expect_slot(1, 6);
    for (int p = 0; p < 2; p++) EXPECT_EQ(doll_plan(p)->file, nullptr) << "the rest pose";
  });
}

} // namespace
