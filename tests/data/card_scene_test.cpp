// The card's messages and scenes as the system runs them on the built disc:
// the status-to-message maps, the prompts and the OK notice under the
// pads, the boot system-data mode with a card that holds data, the
// card-save scene with auto-save off and on, and the workout folders saved
// and loaded.
#include "data/cmes.h"
#include "data/diet_mc.h"
#include "data/mc_sysdata.h"
#include "data/autosave.h"
#include "data/savedata.h"
#include "src/music_all/mcsave_scene.h"
#include "src/AM/q840/play/game_w.h"  // the deciding player's options
#include "src/AM/q840/play/onimode.h" // the order courses
#include "data/minfo.h"                // the songs
#include "tests/data/card_fixture.h"
#include "tests/src/modules/module_run.h" // power-on on the built disc
#include "tests/support/run_game.h"
#include "tests/support/test_pad.h" // the controller the test holds

#include "platform/hostio/host_file.h" // the built icon pack

#include <cstring>
#include <algorithm>
#include <functional>

namespace {

constexpr int MAX_FRAMES = 3000;

// The controller on port 0: the buttons newly pressed on the next frame.
u16& g_buttons = g_test_pad_buttons;
const HostPadSource& k_pad = k_test_pad;

void frame_with(const std::function<void()>& body) {
  module_run_frame_begin();
  body();
  module_run_frame_end();
}

// Presses buttons for one frame of body, then lets go for one.
void press(u16 buttons, const std::function<void()>& body) {
  g_buttons = buttons;
  frame_with(body);
  g_buttons = 0;
  frame_with(body);
}

TEST(CardMessages, StatusesMapToTheirMessages) {
  struct Case {
    int mode, process, space, status, want;
  };
  static const Case k_cases[] = {
      {0, 0, 0, 0, 34},  {1, 0, 0, 0, 35},  {2, 1, 0, 1, 49},  {0, 0, 0, 2, 0},   {2, 0, 0, 3, 3},
      {0, 0, 0, 7, 7},   {0, 1, 0, 8, 9},   {0, 0, 0, 9, 10},  {0, 0, 2, 10, 18}, {2, 0, 1, 10, 15},
      {2, 1, 0, 11, 26}, {0, 0, 0, 11, 21}, {0, 1, 0, 12, 28}, {0, 0, 0, 15, 31}, {0, 0, 0, 17, 33},
      {0, 0, 0, 18, 37}, {1, 0, 0, 19, 39}, {2, 0, 0, 20, 43}, {0, 0, 0, 21, 44}, {0, 0, 0, 22, 60},
      {0, 0, 0, 23, 50}, {1, 0, 0, 24, 52}, {0, 0, 0, 25, 54}, {2, 0, 0, 26, 59}, {0, 0, 0, 27, -1},
      {3, 0, 0, 0, -1},  {0, 2, 0, 8, -1},  {0, 0, 3, 10, -1},
  };
  for (const Case& c : k_cases) {
    cmes_set_msg_mode(c.mode);
    cmes_set_msg_process(c.process);
    cmes_set_msg_no_space(c.space);
    EXPECT_EQ(cmes_message_for_status(c.status), c.want) << c.mode << c.process << c.space << " " << c.status;
  }
  // The workout jobs' own map, for player 2.
  diet_mc_load_init(1, 1);
  struct Diet {
    int process, space, status, want;
  };
  static const Diet k_diet[] = {{1, 2, 0, 36}, {0, 0, 10, 14}, {1, 1, 10, 17}, {1, 2, 10, 20}, {1, 0, 11, 26},
                                {0, 0, 11, 25}, {0, 0, 19, 40}, {0, 0, 24, 53}, {5, 0, 8, 0},   {0, 0, 30, 0}};
  for (const Diet& d : k_diet) {
    cmes_set_msg_process(d.process);
    cmes_set_msg_no_space(d.space);
    EXPECT_EQ(diet_mc_status_message(d.status), d.want) << d.process << d.space << " " << d.status;
  }
}

TEST(CardMessages, LinesInEachLanguage) {
  char line[160];
  pCmes->language = 1;
  cmes_format_line(cmes_lines(NO_SPACE_STOP_YN_SYSTEM_SAVE)[3], 129, line, sizeof line);
  EXPECT_STREQ(line, "At least 129KB needed to save system data.");
  cmes_format_line(cmes_lines(NO_SPACE_STOP_YN_SYSTEM_SAVE)[3], 0, line, sizeof line);
  EXPECT_STREQ(line, "At least KB needed to save system data.") << "no digits for 0";
  EXPECT_STREQ(cmes_lines(NO_CARD)[0], "The memory card (8MB)(for PlayStation\xAE" "2)");
  EXPECT_EQ(cmes_lines(70), nullptr);
  cmes_set_window_size(0, 0);
  EXPECT_EQ(pCmes->genwnd_w, 620);
  EXPECT_EQ(pCmes->genwnd_h, 220);
  pCmes->language = 0;
  cmes_set_window_size(0, 150);
  EXPECT_EQ(pCmes->genwnd_w, 600);
  EXPECT_EQ(pCmes->genwnd_h, 150);
  for (int set = 0; set < MC_JAPANESE_SETS; set++) {
    cmes_set_support_message(set);
    for (int id = 0; id < MC_MESSAGES; id++) {
      const char* const* l = cmes_lines(id);
      bool empty = !l[0];
      EXPECT_EQ(empty, set > 0 && id == NO_CARD_STOPY_YN_LOAD_AT_BOOT) << set << " " << id;
    }
  }
  // The other games' sets name their system data; set 0 speaks of this one's.
  cmes_set_support_message(1);
  EXPECT_NE(std::string(cmes_lines(NO_DATA_SYSTEM)[0]).find("KMB HITS"), std::string::npos);
  cmes_set_support_message(0);
  EXPECT_EQ(std::string(cmes_lines(NO_DATA_SYSTEM)[0]).find("KMB"), std::string::npos);
}

class CardScene : public CardTest {
 protected:
  void SetUp() override {
    CardTest::SetUp();
    g_buttons = 0;
    host_pad_set_source(0, &k_pad);
    g_module_run_draw = false;
  }
  void TearDown() override {
    host_pad_set_source(0, nullptr);
    g_module_run_draw = true;
    pCmes->language = 0;
    CardTest::TearDown();
  }

  // Powers on with the card in slot 1 and runs the boot's card mode to its
  // end (answering nothing), then body. The messages the boot showed.
  std::vector<int> boot_then(const std::function<void()>& body) {
    std::vector<int> shown;
    run_game([&] {
      testing::internal::CaptureStdout();
      bool up = module_run_power_on();
      for (int f = 0; up && f < MAX_FRAMES && !(busy_get() & BUSY_SYSDATA) && shown.empty(); f++)
        frame_with([] { task_run(); });
      for (int f = 0; up && f < MAX_FRAMES && (busy_get() & BUSY_SYSDATA); f++) {
        frame_with([] { task_run(); });
        if (shown.empty() || shown.back() != pOpening->msg_id) shown.push_back(pOpening->msg_id);
      }
      if (up && !(busy_get() & BUSY_SYSDATA)) body();
      std::string out = testing::internal::GetCapturedStdout();
      ASSERT_TRUE(up) << out;
      if (HasFailure()) std::fputs(out.c_str(), stderr);
    });
    return shown;
  }

  // Runs the card-save scene to its end, pressing `buttons` on every
  // question it shows.
  void card_save_scene(u16 answer = PAD_CIRCLE) {
    mcsave_scene_init();
    int f = 0;
    for (; f < MAX_FRAMES; f++) {
      int done = 0;
      g_buttons = pCmes->yesno_draw == 1 && (f & 1) ? answer : 0;
      frame_with([&] { done = mcsave_scene_step(); });
      if (done) break;
    }
    g_buttons = 0;
    mcsave_scene_end();
    EXPECT_LT(f, MAX_FRAMES) << "the scene did not finish";
  }

  void make_system_folder(u32 n_music) {
    insert_formatted();
    // The boot saves nothing with data on the card: write the folder as a
    // save would, with a mark in the data.
    savedata_set_default();
    SaveData.nMusic = n_music;
    std::vector<u8> data(reinterpret_cast<u8*>(&SaveData), reinterpret_cast<u8*>(&SaveData) + SAVE_DATA_SIZE);
    std::vector<u8> pack;
    ASSERT_TRUE(host_file_read(std::string(VL_DISC_DIR) + "/../content/card/icons415.bin", &pack));
    u32 sys_at = pack[0] | pack[1] << 8, sys_n = pack[4] | pack[5] << 8;
    u32 ico_at = pack[8] | pack[9] << 8 | pack[10] << 16, ico_n = pack[12] | pack[13] << 8 | pack[14] << 16;
    ASSERT_TRUE(mc_card_mkdir(card_, {SYSDATA_DIR}));
    ASSERT_TRUE(mc_card_write(card_, {SYSDATA_DIR, "icon.sys"}, {pack.begin() + sys_at, pack.begin() + sys_at + sys_n}));
    ASSERT_TRUE(mc_card_write(card_, {SYSDATA_DIR, "vorlante.ico"}, {pack.begin() + ico_at, pack.begin() + ico_at + ico_n}));
    ASSERT_TRUE(mc_card_write(card_, {SYSDATA_DIR, SYSDATA_DIR}, data));
  }
};

TEST_F(CardScene, PromptsAndNoticesFollowThePads) {
  insert_formatted();
  make_system_folder(1);
  boot_then([] {
    auto none = [] {};
    // Japanese: left on YES stays, right goes to NO, circle decides.
    cmes_ask_yesno(1);
    int r = 0;
    press(PAD_LEFT, [&] { r = cmes_yesno_step(); });
    EXPECT_EQ(pCmes->yesno, 1);
    press(PAD_RIGHT, [&] { r = cmes_yesno_step(); });
    EXPECT_EQ(pCmes->yesno, 0);
    g_buttons = PAD_CIRCLE;
    frame_with([&] { r = cmes_yesno_step(); });
    EXPECT_EQ(r, CMES_NO);
    EXPECT_EQ(pCmes->yesno_draw, 0) << "an answer hides the prompt";
    g_buttons = PAD_CROSS;
    cmes_ask_yesno(1);
    frame_with([&] { r = cmes_yesno_step(); });
    EXPECT_EQ(r, CMES_CANCEL) << "in Japanese cross cancels";
    pCmes->language = 1;
    g_buttons = 0;
    frame_with(none);
    g_buttons = PAD_CROSS;
    cmes_ask_yesno(1);
    frame_with([&] { r = cmes_yesno_step(); });
    EXPECT_EQ(r, CMES_YES) << "in English cross decides";
    g_buttons = 0;
    frame_with(none);
    // An OK notice of (10, 180): a press before frame 10 does nothing.
    cmes_ok_set(10, 180, 1);
    int ended = -1;
    for (int f = 0; f < 200 && ended < 0; f++) {
      g_buttons = f == 5 ? u16(PAD_CIRCLE) : u16(0);
      int over = 0;
      frame_with([&] { over = cmes_ok_step(); });
      cmes_ok_tick();
      if (over) ended = f;
    }
    EXPECT_EQ(ended, 180) << "closes itself";
    cmes_ok_set(10, 180, 1);
    ended = -1;
    for (int f = 0; f < 200 && ended < 0; f++) {
      g_buttons = f == 12 ? u16(PAD_SQUARE) : u16(0);
      int over = 0;
      frame_with([&] { over = cmes_ok_step(); });
      cmes_ok_tick();
      if (over) ended = f;
    }
    EXPECT_EQ(ended, 12);
    g_buttons = 0;
  });
}

TEST_F(CardScene, BootLoadsTheCardsDataAndAsksNothingMore) {
  make_system_folder(4321);
  savedata_set_default();
  std::vector<int> shown = boot_then([] {
    EXPECT_EQ(SaveData.nMusic, 4321u) << "the loaded bytes replace the system data";
    EXPECT_EQ(SaveData.nBoot, 1u) << "the boot is counted";
  });
  EXPECT_NE(std::find(shown.begin(), shown.end(), LOAD_OK_SYSTEM), shown.end());
  EXPECT_EQ(std::find(shown.begin(), shown.end(), AUTO_SAVE_USE_YN), shown.end());
  EXPECT_EQ(shown.back(), -1) << "the window closes";
}

TEST_F(CardScene, TheCardSaveSceneWritesOnlyWhatChangedWithAutoSaveOn) {
  make_system_folder(7);
  boot_then([&] {
    // Auto-save off: nothing written, the request stays.
    autosave_snapshot();
    SaveData.nMusic = 8;
    EXPECT_NE(autosave_check(), 0);
    EXPECT_EQ(RequestAutoSave, 1);
    SaveData.Option.AutoSave = 0;
    host_mc_reset();
    card_save_scene();
    EXPECT_TRUE(host_mc_calls().empty()) << "the card is not touched";
    EXPECT_EQ(RequestAutoSave, 1);
    // A mode that changed nothing keeps the request as it was.
    autosave_snapshot();
    EXPECT_EQ(autosave_check(), 0);
    EXPECT_EQ(RequestAutoSave, 1);
    // Auto-save on: the system data is saved and the request cleared.
    SaveData.Option.AutoSave = 1;
    card_save_scene();
    EXPECT_EQ(RequestAutoSave, 0);
    std::vector<u8> d;
    ASSERT_TRUE(on_card({SYSDATA_DIR, SYSDATA_DIR}, &d));
    ASSERT_EQ(d.size(), SAVE_DATA_SIZE);
    EXPECT_EQ(std::memcmp(d.data(), &SaveData, SAVE_DATA_SIZE), 0);
  });
}

TEST_F(CardScene, WorkoutFoldersAreSavedAskedAndLoaded) {
  make_system_folder(1);
  boot_then([&] {
    SaveData.Option.AutoSave = 0;
    RequestAutoSave = 0;
    for (int p = 0; p < 2; p++) {
      diet_set_default(p);
      diet_work.player[p].diet_data_load_flag = 1;
      diet_data[p].weight = 600 + p;
    }
    DietSaveMode = 0; // save without asking
    card_save_scene();
    for (int p = 0; p < 2; p++) {
      SCOPED_TRACE(p);
      std::string dir = std::string("BISLPM-70593DIET00") + char('0' + p);
      std::vector<u8> sys, ico, data;
      ASSERT_TRUE(on_card({dir, "icon.sys"}, &sys));
      ASSERT_TRUE(on_card({dir, "output.ico"}, &ico));
      ASSERT_TRUE(on_card({dir, dir}, &data));
      EXPECT_EQ(sys.size(), 964u);
      EXPECT_EQ(ico.size(), 105944u);
      ASSERT_EQ(data.size(), DIET_DATA_SIZE);
      EXPECT_EQ(std::memcmp(data.data(), &diet_data[p], DIET_DATA_SIZE), 0);
      EXPECT_EQ(static_cast<u32>(diet_data[p].check_sum_val),
                sysMCCheckSum(reinterpret_cast<const u32*>(&diet_data[p]), DIET_DATA_SUM_BYTES));
      EXPECT_EQ(sys[6], 24) << "the title's second line";
      EXPECT_EQ(static_cast<u8>(sys[192 + 42]), 0x82) << "the title's player number";
      EXPECT_EQ(static_cast<u8>(sys[192 + 43]), p ? 0x51 : 0x50);
      EXPECT_EQ(std::memcmp(&diet_data_shadow[p], &diet_data[p], DIET_DATA_SIZE), 0) << "a fresh shadow";
    }
    EXPECT_EQ(diet_data_check_changed(), 0) << "nothing left to save";
    // Asking: no for the first player drops the change (back to the
    // defaults the shadow holds), the second is still asked.
    diet_set_default(0);
    diet_work.player[0].diet_data_load_flag = 1;
    diet_data[0].weight = 700;
    diet_data[1].weight = 701;
    DietSaveMode = 1;
    mcsave_scene_init();
    int asked = 0;
    for (int f = 0; f < MAX_FRAMES; f++) {
      int done = 0;
      g_buttons = 0;
      if (pCmes->yesno_draw == 1 && (f & 1)) {
        // First question: no (cursor on no); afterwards yes.
        g_buttons = asked == 0 ? PAD_CIRCLE : PAD_LEFT;
        if (asked > 0 && pCmes->yesno == 1) g_buttons = PAD_CIRCLE;
        if (g_buttons == PAD_CIRCLE) asked++;
      }
      frame_with([&] { done = mcsave_scene_step(); });
      if (done) break;
    }
    mcsave_scene_end();
    g_buttons = 0;
    EXPECT_GE(asked, 2) << "both players were asked";
    EXPECT_EQ(diet_data[0].weight, 500) << "the refused change is dropped, to the defaults";
    EXPECT_EQ(diet_data[0].history[0].date, DIET_HISTORY_EMPTY);
    std::vector<u8> data;
    ASSERT_TRUE(on_card({"BISLPM-70593DIET001", "BISLPM-70593DIET001"}, &data));
    EXPECT_EQ(reinterpret_cast<const _tag_cDietData*>(data.data())->weight, 701);
    // Loads: the saved folder, and a player without one.
    diet_data[1].weight = 0;
    diet_work.player[1].diet_data_load_flag = 0;
    diet_mc_load_init(1, 1);
    int f = 0;
    for (int done = 0; !done && f < MAX_FRAMES; f++) frame_with([&] { done = diet_mc_load_step(0); });
    EXPECT_EQ(diet_data[1].weight, 701);
    EXPECT_EQ(diet_work.player[1].diet_data_load_flag, 1);
    std::filesystem::remove_all(std::filesystem::path(card_) / "BISLPM-70593DIET000");
    diet_work.player[0].diet_data_load_flag = 0;
    diet_mc_load_init(0, 1);
    f = 0;
    for (int done = 0; !done && f < MAX_FRAMES; f++) frame_with([&] { done = diet_mc_load_step(0); });
    EXPECT_GE(f, 60) << "the no-data notice stays 60 frames";
    EXPECT_EQ(diet_work.player[0].diet_data_load_flag, 0);
  });
}

// An order course edited in the music select's way (its stage count,
// songs, kinds and a stage's options) is saved to the card with the system
// data and is the course again after the next power-on reads the card.
TEST_F(CardScene, AnEditedOrderCourseComesBackFromTheCard) {
  constexpr int ORDER = 13;
  struct Stage {
    int dance, kind;
  };
  static const Stage k_stages[] = {{3, 1}, {9, 3}, {21, 6}};
  make_system_folder(1);
  boot_then([&] {
    ASSERT_EQ(onimode_is_course_order(ORDER), 1);
    SaveData.Option.AutoSave = 1;
    autosave_snapshot();
    onimode_set_order_stage(ORDER, 3);
    for (int k = 0; k < 3; k++) {
      onimode_set_linknum(ORDER, k, minfo_get_by_dance(k_stages[k].dance));
      onimode_set_seqkind(ORDER, k, k_stages[k].kind);
    }
    play_mode& pm = g_game_w.player[0].mode;
    pm.seq_kind = 6;
    pm.speed = 4;
    pm.hidden = 1;
    onimode_set_order_mode(ORDER, 2);
    EXPECT_NE(autosave_check(), 0) << "the edit is a change to save";
    card_save_scene();
    // Something else in the row, so only the card can bring the edit back.
    oni_course* row = onimode_get_course_list(ORDER);
    ASSERT_NE(row, nullptr);
    row->stage = 1;
    for (oni_mode& m : row->mode) m.link_num = 0;
  });
  boot_then([&] {
    EXPECT_EQ(onimode_get_real_stage_num(ORDER), 3);
    for (int k = 0; k < 3; k++) {
      SCOPED_TRACE(k);
      const music_info* p = onimode_get_disp_mip(ORDER, k);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->dance_num, k_stages[k].dance);
      const oni_mode& m = onimode_get_course_list(ORDER)->mode[k];
      EXPECT_EQ(m.seq_kind, k_stages[k].kind | k_stages[k].kind << 4);
    }
    const oni_mode& opt = onimode_get_course_list(ORDER)->mode[2];
    EXPECT_EQ(opt.speed, 4u);
    EXPECT_EQ(opt.hidden, 1u);
  });
}

} // namespace
