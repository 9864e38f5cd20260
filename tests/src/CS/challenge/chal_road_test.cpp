// The challenge mode as a new player meets it, from power-on on the disc
// the build made with a host card folder, in two runs of the whole game.
// The first boots on a blank formatted card (yes to creating the system
// data and to auto-save), enters the mode from the mode menu, chooses the
// single-player challenge, moves over the board to subject 3, plays it
// stepped by the perfect auto-player and clears it; the results stamp it,
// the board turns its panel, and leaving the mode saves: the card's system
// data holds the clear. The second boots on that card: the progress is read
// back without a question; with the points of two more first clears the
// board shows the unlock notice, the panel below the cleared one is
// unlocked (it turns, with its sound), and leaving saves that too. Nothing
// is drawn: the runs look only at the work, the save record and the card.
#include "src/CS/challenge/chal.h"
#include "src/CS/challenge/chal_sys.h"
#include "src/CS/game_flow.h"

#include "data/mc_sysdata.h"               // SYSDATA_DIR
#include "data/savedata.h"                 // SaveData, SAVE_DATA_SIZE
#include "platform/iop/sound_driver.h"     // host_sd_set_request_trace
#include "platform/mc/mc_card.h"           // the host card folder
#include "tests/src/CS/flow_run.h"         // the test's controller
#include "tests/src/modules/module_run.h"  // power-on on the built disc
#include "tests/support/run_game.h"
#include "tests/support/test_dir.h"
#include "tools/playsim/play_harness.h"    // the perfect auto-player

#include <gtest/gtest.h>

#include <algorithm> // count
#include <cstring>   // memcpy
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int MODE_MENU = 1, MODE_CHALLENGE = 11, MENU_CHALLENGE = 3;
constexpr int SCENE_ATTRACT_PICTURE = 31;
constexpr int CLEARED = 2;     // subject 3: every step GOOD or better, to the song's end
constexpr int UNLOCKED = 7;    // the panel below it
constexpr u32 SE_UNLOCK = 228; // the unlocked panel's turn

std::vector<u32> g_sounds;
void trace(u32 code, void*) { g_sounds.push_back(code); }
bool heard(u32 code) { return std::find(g_sounds.begin(), g_sounds.end(), code) != g_sounds.end(); }

class ChalRoad : public FlowRunTest {
 protected:
  void SetUp() override {
    FlowRunTest::SetUp();
    g_module_run_draw = false;
    host_sd_set_request_trace(trace, nullptr);
  }
  void TearDown() override {
    host_sd_set_request_trace(nullptr, nullptr);
    host_pad_set_source(0, &k_test_pad);
    g_module_run_draw = true;
    FlowRunTest::TearDown();
  }

  // One frame of the whole game with `buttons` held; the mode's screen
  // changes are kept in order.
  void frame(u16 buttons = 0) {
    top_frame(buttons);
    frames_++;
    if (mode_flow_state() == MODE_CHALLENGE && (screens_.empty() || screens_.back() != step0)) screens_.push_back(step0);
  }
  void tap(u16 b) {
    frame(b);
    frame();
  }
  bool until(const std::function<bool()>& done, int max) {
    for (int f = 0; f < max && !done(); f++) frame();
    return done();
  }

  // Power-on on the card, the boot's questions answered yes: the attract
  // picture is in.
  void boot(const std::string& card) {
    host_mc_set_folder(0, card);
    host_mc_reset();
    ASSERT_TRUE(module_run_power_on());
    for (int f = 0; f < 3000 && g_game_w.state != SCENE_ATTRACT_PICTURE; f += 2)
      tap(f % 40 == 0 ? PAD_LEFT : f % 40 == 10 ? PAD_CIRCLE : 0);
    ASSERT_EQ(g_game_w.state, SCENE_ATTRACT_PICTURE);
  }

  // START, the mode menu's challenge entry, the single-player challenge:
  // the board takes the cursor.
  void to_board() {
    tap(PAD_START);
    ASSERT_TRUE(until([] { return mode_flow_state() == MODE_MENU && g_sys_w.u_counter >= 33; }, 600));
    g_game_w.menu_num = MENU_CHALLENGE;
    tap(PAD_CIRCLE);
    ASSERT_TRUE(until([] { return mode_flow_state() == MODE_CHALLENGE && step0 == CHAL_SCREEN_STYLE; }, 2500));
    screens_.clear();
    for (int f = 0; f < 30; f++) frame();
    tap(PAD_CIRCLE);
    ASSERT_TRUE(until([] { return step0 == CHAL_SCREEN_SELECT && chal_get_work()->step == 3; }, 200));
  }

  // Back from the board to the style menu, out of the mode, through the
  // card save to the mode menu.
  void leave_to_menu() {
    tap(PAD_CROSS);
    ASSERT_TRUE(until([] { return step0 == CHAL_SCREEN_STYLE && chal_get_work()->step >= 2; }, 200));
    for (int f = 0; f < 20; f++) frame();
    tap(PAD_CROSS);
    ASSERT_TRUE(until([] { return mode_flow_state() == MODE_MENU; }, 600));
  }

  // The system data on the card.
  static std::unique_ptr<SaveDataType> card_data(const std::string& card) {
    std::vector<u8> bytes;
    EXPECT_TRUE(mc_card_read(card, {SYSDATA_DIR, SYSDATA_DIR}, &bytes));
    auto d = std::make_unique<SaveDataType>();
    EXPECT_EQ(bytes.size(), SAVE_DATA_SIZE);
    if (bytes.size() == SAVE_DATA_SIZE) std::memcpy(d.get(), bytes.data(), SAVE_DATA_SIZE);
    return d;
  }

  int frames_ = 0;
  std::vector<s32> screens_;
};

TEST_F(ChalRoad, ANewPlayerClearsASubjectTheSaveKeepsItAndARestartUnlocksTheNext) {
  const std::string card = test_dir() + "card";
  std::string error;
  ASSERT_TRUE(mc_card_format(card, &error)) << error;
  run_game([&] {
    boot(card);
    to_board();
    ChalWork* w = chal_get_work();
    // The fresh record: subjects 1-5 open, 20 points owed, five lines.
    EXPECT_EQ(SaveData.challenge.bonus_count, -20);
    EXPECT_EQ(w->max_line, 4);
    for (int i = 0; i < 10; i++) EXPECT_EQ(chal_get_subject_state(i), i < 5 ? 1 : 0) << "subject " << i;
    tap(PAD_RIGHT);
    tap(PAD_RIGHT);
    ASSERT_EQ(w->cur_subject, CLEARED);
    tap(PAD_CIRCLE);
    ASSERT_TRUE(until([w] { return step0 == CHAL_SCREEN_PLAY && w->step_s == 2; }, 900));
    tap(PAD_CIRCLE);
    play_auto_install(false);
    play_auto_set_on(true);
    ASSERT_TRUE(until([] { return step0 == CHAL_SCREEN_RESULT; }, 4000));
    host_pad_set_source(0, &k_test_pad);
    ASSERT_TRUE(until([w] { return w->result_state == 1; }, 200)) << "passed";
    // The stamp comes down with its sound; the record has the clear.
    ASSERT_TRUE(until([] { return heard(230); }, 200));
    const ChalSubjectRecord& r = SaveData.challenge.subject[CLEARED];
    EXPECT_EQ(r.state, 3);
    EXPECT_EQ(r.play_count, 1);
    EXPECT_EQ(r.clear_count, 1);
    EXPECT_EQ(r.first_clear_count, 1);
    EXPECT_EQ(r.first_clear_time, r.play_time);
    EXPECT_NE(r.perfect, 0) << "nothing below GREAT";
    EXPECT_EQ(SaveData.challenge.bonus_count, -10);
    for (int f = 0; f < 80; f++) frame();
    tap(PAD_CIRCLE);
    // The board again: the cleared panel turns to its cleared face.
    ASSERT_TRUE(until([] { return step0 == CHAL_SCREEN_SELECT; }, 200));
    frame();
    EXPECT_EQ(w->panel_w[CLEARED].change, 1);
    EXPECT_EQ(w->panel_w[CLEARED].now_st, 3);
    ASSERT_TRUE(until([w] { return w->step == 3 && w->panel_w[CLEARED].change == 0; }, 200));
    EXPECT_EQ(screens_, (std::vector<s32>{CHAL_SCREEN_STYLE, CHAL_SCREEN_SELECT, CHAL_SCREEN_PLAY,
                                         CHAL_SCREEN_RESULT, CHAL_SCREEN_SELECT}));
    leave_to_menu();
    std::unique_ptr<SaveDataType> saved = card_data(card);
    EXPECT_EQ(saved->Option.AutoSave, 1);
    EXPECT_EQ(std::memcmp(&saved->challenge, &SaveData.challenge, sizeof SaveData.challenge), 0)
        << "the card holds the challenge record as played";
    EXPECT_EQ(saved->challenge.subject[CLEARED].state, 3);
  });

  // The restart: the record read back from the card, no question asked.
  const int first_run = frames_;
  run_game([&] {
    boot(card);
    std::unique_ptr<SaveDataType> saved = card_data(card);
    EXPECT_EQ(std::memcmp(&saved->challenge, &SaveData.challenge, sizeof SaveData.challenge), 0)
        << "the record as the card holds it";
    EXPECT_EQ(SaveData.challenge.subject[CLEARED].state, 3);
    // Two more first clears would bring 20 points: enough for one unlock.
    SaveData.challenge.bonus_count += 20;
    g_sounds.clear();
    to_board();
    ChalWork* w = chal_get_work();
    EXPECT_EQ(w->panel_w[CLEARED].now_st, 3);
    // The unlock notice, closed with CIRCLE once it is open.
    ASSERT_EQ(w->event_kind, 1);
    ASSERT_TRUE(until([w] { return w->mess_w.step == 2; }, 200));
    tap(PAD_CIRCLE);
    ASSERT_TRUE(until([w] { return w->event_kind == 0; }, 200));
    // Down from the cleared panel: the locked one below may be unlocked.
    tap(PAD_RIGHT);
    tap(PAD_RIGHT);
    tap(PAD_DOWN);
    ASSERT_EQ(w->cur_subject, UNLOCKED);
    EXPECT_EQ(w->panel_w[UNLOCKED].unlock, 1);
    tap(PAD_CIRCLE);
    ASSERT_EQ(w->event_kind, 2) << "the unlock question";
    frame();
    tap(PAD_LEFT);
    EXPECT_EQ(w->sel_yesno, 1);
    tap(PAD_CIRCLE);
    EXPECT_TRUE(heard(SE_UNLOCK));
    EXPECT_EQ(w->panel_w[UNLOCKED].change, 1) << "it turns";
    EXPECT_EQ(chal_get_subject_state(UNLOCKED), 1);
    EXPECT_EQ(SaveData.challenge.bonus_count, 0);
    ASSERT_TRUE(until([w] { return w->event_kind == 0 && w->panel_w[UNLOCKED].change == 0; }, 200));
    leave_to_menu();
    saved = card_data(card);
    EXPECT_EQ(saved->challenge.subject[UNLOCKED].state, 1);
    EXPECT_EQ(saved->challenge.subject[CLEARED].state, 3);
    EXPECT_EQ(saved->challenge.bonus_count, 0);
  });
  std::printf("the road took %d frames, the first run %d\n", frames_, first_run);
}

} // namespace
