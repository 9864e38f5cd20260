// The card access layer: the status sequences of the load and save jobs
// on the cards a player meets, the questions and their answers, the
// integrity value, the result areas of the space check and the listings,
// the delete, the load that fails part-way, and a card pulled at every
// step of a save.
#include "data/sysmc.h"

#include "core/busy.h"  // busy_init, BUSY_CARD
#include "data/cmes.h"  // cmes_message_for_status
#include "tests/data/card_fixture.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <set>

namespace {

constexpr u32 DATA_BYTES = 39296;

const std::set<int> k_questions = {0, 1, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 20, 22, 25, 27};

// The system data's three files.
struct Files {
  std::vector<u8> icon_sys = std::vector<u8>(964, 0);
  std::vector<u8> icon = std::vector<u8>(86648, 0x5A);
  std::vector<u8> data = std::vector<u8>(DATA_BYTES, 0x11);
  sysMCFileEntry e[3];
  Files() {
    for (int at : {260, 324, 388}) std::memcpy(icon_sys.data() + at, "sys.ico", 8);
    sysMcdSetFileEntry(&e[0], "icon.sys", icon_sys.data(), 964);
    sysMcdSetFileEntry(&e[1], "sys.ico", icon.data(), static_cast<s32>(icon.size()));
    sysMcdSetFileEntry(&e[2], "SYSDATA", data.data(), DATA_BYTES);
  }
  sysMCAccessParam param(int type) {
    sysMCAccessParam p = {};
    p.access_type = type;
    p.dir_name = "SYSDATA";
    p.file_entry = e;
    p.file_num = 3;
    p.icon_file_num = 1;
    return p;
  }
};

class SysMc : public CardTest {
 protected:
  void SetUp() override {
    CardTest::SetUp();
    busy_init(&busy_);
  }
  // Runs a job to its end, answering each question with answer(status)
  // (1 yes) and passing each notice; the statuses it showed, in order.
  std::vector<int> run_job(const sysMCAccessParam& p, const std::function<int(int)>& answer = nullptr,
                           int max_frames = 3000) {
    std::vector<int> seen;
    sysMCJob* j = sysMCStartAccess(&p);
    EXPECT_NE(j, nullptr);
    if (!j) return seen;
    for (int f = 0; f < max_frames; f++) {
      int done = sysMCExecAccess(j);
      frame();
      int s = sysMCGetStatus(j);
      if (seen.empty() || seen.back() != s) seen.push_back(s);
      if (done) {
        sysMCEndAccess(j);
        return seen;
      }
      if (k_questions.count(s)) sysMCSetAnswer(j, answer ? answer(s) : 1);
      sysMCProceed(j);
    }
    ADD_FAILURE() << "the job did not end";
    sysMCEndAccess(j);
    return seen;
  }
  void save_complete_copy(Files& f) {
    std::vector<int> s = run_job(f.param(SYSMC_SAVE));
    ASSERT_EQ(s.back(), SYSMC_ST_SAVED);
  }
  BusyWork busy_;
};

typedef std::vector<int> Seq;

TEST_F(SysMc, LoadSequencesOnEachCard) {
  Files f;
  // No card: stop? no tries again, yes stops.
  int asked = 0;
  EXPECT_EQ(run_job(f.param(SYSMC_LOAD_ASK), [&](int s) { return s == 0 ? 1 : (asked++ ? 1 : 0); }),
            (Seq{0, 2, 8, 2, 8, 21}));
  insert_blank();
  EXPECT_EQ(run_job(f.param(SYSMC_LOAD)), (Seq{2, 9, 21}));
  host_mc_remove(0);
  insert_formatted();
  EXPECT_EQ(run_job(f.param(SYSMC_LOAD)), (Seq{2, 3})) << "no folder: no data";
  host_mc_set_capacity(0, 100);
  EXPECT_EQ(run_job(f.param(SYSMC_LOAD_OR_SPACE)), (Seq{2, 10, 21})) << "no data, and no room for a new save";
  host_mc_set_capacity(0, MC_CAPACITY_KB);
  EXPECT_EQ(run_job(f.param(SYSMC_LOAD_OR_SPACE)), (Seq{2, 3}));
  save_complete_copy(f);
  std::vector<u8> saved = f.data;
  std::fill(f.data.begin(), f.data.end(), 0);
  EXPECT_EQ(run_job(f.param(SYSMC_LOAD_ASK)), (Seq{0, 2, 18, 19}));
  EXPECT_EQ(f.data, saved) << "read whole into the data file's buffer";
  EXPECT_EQ(run_job(f.param(SYSMC_LOAD_ASK), [](int) { return 0; }), (Seq{0, 21})) << "no to the first question";
  mc_card_write(card_, {"SYSDATA", "SYSDATA"}, std::vector<u8>(100, 1));
  EXPECT_EQ(run_job(f.param(SYSMC_LOAD)), (Seq{2, 11, 21})) << "a data file of the wrong size is damaged";
}

TEST_F(SysMc, SaveSequencesOnEachCard) {
  Files f;
  insert_blank();
  // Type 4 on a blank card: format? yes, formatting, then the save.
  EXPECT_EQ(run_job(f.param(SYSMC_SAVE)), (Seq{2, 13, 2, 14, 2, 23, 24}));
  EXPECT_TRUE(on_card({"SYSDATA", "SYSDATA"}));
  // Type 3 with a complete copy: asked before overwriting.
  EXPECT_EQ(run_job(f.param(SYSMC_SAVE_ASK)), (Seq{1, 2, 22, 2, 23, 24}));
  EXPECT_EQ(run_job(f.param(SYSMC_SAVE_ASK), [](int s) { return s == 1 ? 1 : 0; }), (Seq{1, 2, 22, 26}));
  // A different copy is written over without asking.
  mc_card_write(card_, {"SYSDATA", "SYSDATA"}, std::vector<u8>(10, 1));
  EXPECT_EQ(run_job(f.param(SYSMC_SAVE_ASK)), (Seq{1, 2, 23, 24}));
  // No space, no card.
  std::filesystem::remove_all(std::filesystem::path(card_) / "SYSDATA");
  host_mc_set_capacity(0, 100);
  EXPECT_EQ(run_job(f.param(SYSMC_SAVE)), (Seq{2, 10, 26}));
  host_mc_remove(0);
  EXPECT_EQ(run_job(f.param(SYSMC_SAVE)), (Seq{2, 8, 26}));
  // A blank card and no to the format question: format canceled, stop?
  host_mc_set_capacity(0, MC_CAPACITY_KB);
  host_mc_unformat(0);
  EXPECT_EQ(run_job(f.param(SYSMC_SAVE), [](int s) { return s == 16 ? 1 : 0; }), (Seq{2, 13, 16, 26}));
}

TEST_F(SysMc, SavesWriteTheIntegrityValueFirst) {
  insert_formatted();
  Files f;
  u32 area[4] = {0x10, 0x01, 0x100, 0};
  sysMCAccessParam p = f.param(SYSMC_SAVE);
  p.check_sum_buf = area;
  p.check_sum_size = 11; // two whole words; the last three bytes do not count
  p.check_sum_val_p = &area[3];
  sysMCJob* j = sysMCStartAccess(&p);
  ASSERT_NE(j, nullptr);
  EXPECT_EQ(area[3], sysMCCheckSum(area, 8)) << "written at the start";
  EXPECT_EQ(sysMCCheckSum(area, 8), 0x11u + 0x564F524Cu) << "x = 0x11: the second addend";
  EXPECT_TRUE(busy_get() & BUSY_CARD);
  EXPECT_EQ(sysMCStartAccess(&p), nullptr) << "one job per port";
  sysMCEndAccess(j);
  EXPECT_FALSE(busy_get() & BUSY_CARD);
  // The workout folder's need.
  Files w;
  w.e[1].size = 105944;
  w.e[2].size = 20024;
  sysMCAccessParam wp = w.param(SYSMC_SAVE);
  j = sysMCStartAccess(&wp);
  EXPECT_EQ(sysMCCalcNeedKB(j), 129);
  sysMCEndAccess(j);
}

TEST_F(SysMc, ResultAreasDeleteAndAFailedRead) {
  insert_formatted();
  Files f;
  SysMcSpaceResult space = {};
  sysMCAccessParam p = f.param(SYSMC_SPACE);
  p.result_p = &space;
  EXPECT_EQ(run_job(p), (Seq{2}));
  EXPECT_EQ(space.fits, 1);
  EXPECT_EQ(space.need_kb, 129);
  save_complete_copy(f);
  auto dir = std::make_unique<SysMcDirResult>();
  p = f.param(SYSMC_LIST_FOLDER);
  p.result_p = dir.get();
  EXPECT_EQ(run_job(p), (Seq{2}));
  EXPECT_EQ(dir->count, 5);
  EXPECT_STREQ(dir->entries[4].name, "sys.ico");
  p.access_type = SYSMC_LIST_ROOT;
  EXPECT_EQ(run_job(p), (Seq{2}));
  EXPECT_EQ(dir->count, 3);
  p.result_p = nullptr;
  EXPECT_EQ(run_job(p), (Seq{2, 6})) << "no result area";
  // A read that fails part-way leaves the destination as it was.
  std::vector<u8> before(DATA_BYTES, 0x77);
  f.data = before;
  host_mc_inject(MC_FUNC_READ, MC_DENIED);
  EXPECT_EQ(run_job(f.param(SYSMC_LOAD), [](int) { return 0; }), (Seq{2, 18, 20, 21}));
  EXPECT_EQ(f.data, before);
  // Delete: asked, then gone.
  EXPECT_EQ(run_job(f.param(SYSMC_DELETE)), (Seq{27, 28, 29}));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(card_) / "SYSDATA"));
  EXPECT_EQ(run_job(f.param(SYSMC_DELETE)), (Seq{27, 28, 30}));
}

TEST_F(SysMc, ACardPulledAtAnyStepOfASaveLeavesTheOldFileOrTheNew) {
  insert_formatted();
  Files f;
  save_complete_copy(f);
  const std::vector<u8> old_data = f.data;
  const std::vector<u8> new_data(DATA_BYTES, 0x99);
  // Count the calls of a whole save, then pull the card at each of them.
  host_mc_reset();
  f.data = new_data;
  ASSERT_EQ(run_job(f.param(SYSMC_SAVE)).back(), SYSMC_ST_SAVED);
  const int calls = static_cast<int>(host_mc_calls().size());
  ASSERT_GT(calls, 10);
  for (int n = 0; n < calls; n++) {
    SCOPED_TRACE("pulled at call " + std::to_string(n));
    host_mc_remove(0);
    ASSERT_TRUE(mc_card_write(card_, {"SYSDATA", "SYSDATA"}, old_data));
    host_mc_insert(0, card_);
    sysMcdInit(1, 0);
    host_mc_reset();
    host_mc_pull_at_call(0, n);
    std::vector<int> failures;
    std::vector<int> seen = run_job(f.param(SYSMC_SAVE), [&](int s) {
      failures.push_back(s);
      return 1; // stop
    });
    std::vector<u8> d;
    ASSERT_TRUE(on_card({"SYSDATA", "SYSDATA"}, &d));
    if (seen.back() == SYSMC_ST_SAVED) {
      // Pulled after the last write: the monitor's question came too late.
      EXPECT_EQ(d, new_data);
      continue;
    }
    ASSERT_FALSE(failures.empty()) << "the job asks what to do";
    int q = failures.front();
    EXPECT_TRUE(q == SYSMC_ST_NO_CARD_STOP_YN || q == SYSMC_ST_SAVE_RETRY_YN || q == SYSMC_ST_CHECK_RETRY_YN) << q;
    EXPECT_GE(cmes_message_for_status(q), 0) << "and shows a message for it";
    EXPECT_EQ(seen.back(), SYSMC_ST_SAVE_STOPPED);
    EXPECT_TRUE(d == old_data || d == new_data) << "never a mix";
  }
}

} // namespace
