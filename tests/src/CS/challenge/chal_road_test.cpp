// The challenge mode as a new player meets it, from power-on on the disc
// the build made with a host card folder, in runs of the whole game. The
// first boots on a blank formatted card (yes to creating the system data
// and to auto-save), enters the mode from the mode menu and chooses the
// single-player challenge; the cursor wraps over the board; three subjects
// are cleared by the perfect auto-player (stamped, recorded, their panels
// turned), which earns the unlock notice; one is failed, retried and given
// up; a locked neighbour is unlocked (it turns, with its sound); leaving
// the mode saves, and the card holds the record as played. The restart
// reads it back without a question and the board shows it. A card with
// all fifty cleared gives the ending, the records and the erase, one with
// the first half open opens the second; versus
// sets of three are played at each level. Nothing
// is drawn: the runs look only at the work, the save record and the card.
#include "src/CS/challenge/chal.h"
#include "src/CS/challenge/chal_scr.h"
#include "src/CS/challenge/chal_sys.h"
#include "src/CS/game_flow.h"

#include "data/mc_sysdata.h"               // SYSDATA_DIR
#include "data/savedata.h"                 // SaveData, SAVE_DATA_SIZE
#include "platform/iop/sound_driver.h"     // host_sd_set_request_trace
#include "platform/mc/mc_card.h"           // the host card folder
#include "tests/src/CS/flow_run.h"         // the test's controller
#include "tests/src/modules/module_run.h"  // power-on on the built disc
#include "tests/support/kept_picture.h"   // test_kept_picture
#include "tests/support/run_game.h"
#include "tests/support/test_dir.h"
#include "tools/playsim/play_harness.h"    // the perfect auto-player

#include <gtest/gtest.h>

#include <algorithm> // count
#include <cstdlib>   // srand
#include <cstring>   // memcpy, strchr
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int MODE_MENU = 1, MODE_CHALLENGE = 11, MENU_CHALLENGE = 3;
constexpr int SCENE_ATTRACT_PICTURE = 31;
constexpr int UNLOCKED = 7;    // the panel below subject 3 (index 2)
constexpr u32 SE_UNLOCK = 228; // the unlocked panel's turn

std::vector<u32> g_sounds;
void trace(u32 code, void*) { g_sounds.push_back(code); }
bool heard(u32 code) { return std::find(g_sounds.begin(), g_sounds.end(), code) != g_sounds.end(); }

class ChalRoad : public FlowRunTest {
 protected:
  void SetUp() override {
    FlowRunTest::SetUp();
    // The same draws of the C library's generator whichever test ran first
    // in this process.
    std::srand(1);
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
  // Drawn frames until `done`, then the picture against the kept one.
  void shot_when(const std::string& name, const std::function<bool()>& done, int max) {
    g_module_run_draw = true;
    bool came = until(done, max);
    g_module_run_draw = false;
    ASSERT_TRUE(came) << name;
    test_kept_picture(CHAL_SCENES, name, test_display_picture(), GS_PICTURE_W, GS_PICTURE_H);
  }

  // Power-on on the card, the boot's questions answered yes: the attract
  // picture is in.
  void boot(const std::string& card) {
    host_mc_set_folder(0, card);
    host_mc_reset();
    ASSERT_TRUE(module_run_power_on());
    for (int f = 0; f < 3000 && g_game_w.state != SCENE_ATTRACT_PICTURE; f += 2)
      tap(f % 40 == 0 ? u16{PAD_LEFT} : f % 40 == 10 ? u16{PAD_CIRCLE} : 0);
    ASSERT_EQ(g_game_w.state, SCENE_ATTRACT_PICTURE);
  }

  // START, the mode menu's challenge entry, the single-player challenge:
  // the board takes the cursor.
  void to_board() {
    tap(PAD_START);
    ASSERT_TRUE(until([] { return mode_flow_state() == MODE_MENU && g_sys_w.u_counter >= 33; }, 600));
    g_game_w.menu_num = MENU_CHALLENGE;
    tap(PAD_CIRCLE);
    // The mode's set-up drawn: it sends the mode's pictures to the GS.
    ASSERT_TRUE(until([] { return mode_flow_state() == MODE_CHALLENGE; }, 600));
    g_module_run_draw = true;
    bool in = until([] { return step0 == CHAL_SCREEN_STYLE; }, 2500);
    g_module_run_draw = false;
    ASSERT_TRUE(in);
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

  // Deciding the highlighted subject, and its ready screen: play starts.
  void decide_and_ready() {
    tap(PAD_CIRCLE);
    ASSERT_TRUE(until([] { return step0 == CHAL_SCREEN_PLAY && chal_get_work()->step_s == 2; }, 900));
    tap(PAD_CIRCLE);
    ASSERT_TRUE(until([] { return chal_get_work()->step == 2; }, 900));
  }
  // Play to the results, stepped by the perfect auto-player or not at all;
  // the results' outcome (1 passed, 2 failed, the retry question).
  int play_to_results(bool perfect) {
    if (perfect) {
      play_auto_install(false);
      play_auto_set_on(true);
    }
    bool in = until([] { return step0 == CHAL_SCREEN_RESULT; }, 6000);
    host_pad_set_source(0, &k_test_pad);
    EXPECT_TRUE(in) << "play ends";
    ChalWork* w = chal_get_work();
    until([w] { return w->result_state == 1 || w->result_state == 2; }, 200);
    return w->result_state;
  }
  // The results left with CIRCLE (after a failure: back, with RIGHT first)
  // once the stamp is down, to the board, whose panels have stopped turning.
  void results_to_board() {
    ChalWork* w = chal_get_work();
    for (int f = 0; f < 120; f++) frame();
    if (w->result_state == 2) tap(PAD_RIGHT);
    tap(PAD_CIRCLE);
    ASSERT_TRUE(until([] { return step0 == CHAL_SCREEN_SELECT; }, 200));
    frame();
    ASSERT_TRUE(until([w] {
      bool turning = false;
      for (const ChalPanel& p : w->panel_w) turning = turning || p.change != 0;
      return w->step == 3 && !turning;
    }, 300));
  }

  // A formatted card folder of the test's own, holding nothing.
  static std::string blank_card() {
    std::string card = test_dir() + "card", error;
    EXPECT_TRUE(mc_card_format(card, &error)) << error;
    return card;
  }

  // A first boot on the blank card makes its system data; `edit` then
  // changes the challenge record in it, written back to the card.
  template <typename Edit>
  void card_with_record(const std::string& card, Edit edit) {
    run_game([&] { boot(card); });
    std::unique_ptr<SaveDataType> data = card_data(card);
    edit(data->challenge);
    const u8* bytes = reinterpret_cast<const u8*>(data.get());
    ASSERT_TRUE(mc_card_write(card, {SYSDATA_DIR, SYSDATA_DIR}, std::vector<u8>(bytes, bytes + SAVE_DATA_SIZE)));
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

TEST_F(ChalRoad, ANewPlayerClearsFailsRetriesUnlocksAndARestartReadsItBack) {
  const std::string card = blank_card();
  run_game([&] {
    boot(card);
    to_board();
    ChalWork* w = chal_get_work();
    // The fresh record: subjects 1-5 open, 20 points owed, five lines.
    EXPECT_EQ(SaveData.challenge.bonus_count, -20);
    EXPECT_EQ(w->max_line, 4);
    for (int i = 0; i < 10; i++) EXPECT_EQ(chal_get_subject_state(i), i < 5 ? 1 : 0) << "subject " << i;
    EXPECT_EQ(w->event_kind, 0) << "no notice without the points";
    // The cursor wraps: up from the first line to the fifth, back down,
    // left from the first column to the last; each subject's song and
    // stretch come with it.
    struct Move {
      u16 button;
      int subject;
    };
    static const Move k_moves[] = {{PAD_UP, 20}, {PAD_DOWN, 0}, {PAD_LEFT, 4}};
    for (const Move& m : k_moves) {
      tap(m.button);
      EXPECT_EQ(w->cur_subject, m.subject);
      EXPECT_EQ(w->music_num, chal_data_get_music_num(m.subject));
      EXPECT_EQ(w->bar_start, chal_data_get_bar_start(m.subject));
    }

    // Subjects 5, 4 and 3 cleared in turn by the perfect player: each a
    // first clear of 10 points, stamped with its sound, its panel turned.
    for (int s : {4, 3, 2}) {
      SCOPED_TRACE(s);
      while (w->cur_subject != s) tap(PAD_LEFT);
      g_sounds.clear();
      decide_and_ready();
      ASSERT_EQ(play_to_results(true), 1) << "passed";
      ASSERT_TRUE(until([] { return heard(230); }, 200)) << "the stamp";
      if (s == 4) shot_when("result_passed", [w] { return w->result_cnt >= 140; }, 200);
      const ChalSubjectRecord& r = SaveData.challenge.subject[s];
      EXPECT_EQ(r.state, 3);
      EXPECT_EQ(r.play_count, 1);
      EXPECT_EQ(r.clear_count, 1);
      EXPECT_EQ(r.first_clear_count, 1);
      EXPECT_EQ(r.first_clear_time, r.play_time);
      EXPECT_NE(r.perfect, 0) << "nothing below GREAT";
      results_to_board();
      EXPECT_EQ(w->panel_w[s].now_st, 3);
    }
    EXPECT_EQ(SaveData.challenge.bonus_count, 10);
    // With 10 points the board's entry shows the unlock notice; CIRCLE
    // closes it once it is open.
    ASSERT_EQ(w->event_kind, 1);
    ASSERT_TRUE(until([w] { return w->mess_w.step == 2; }, 200));
    tap(PAD_CIRCLE);
    ASSERT_TRUE(until([w] { return w->event_kind == 0; }, 200));
    EXPECT_EQ(w->is_disp_unlock_mess, 0);

    // Subject 1 without input fails (a point); the retry question starts
    // on trying again, and the retry is given up by holding START (no
    // point); going back from its results keeps the subject played.
    tap(PAD_LEFT);
    tap(PAD_LEFT);
    ASSERT_EQ(w->cur_subject, 0);
    decide_and_ready();
    ASSERT_EQ(play_to_results(false), 2) << "failed";
    EXPECT_EQ(w->is_retry, 1);
    EXPECT_EQ(SaveData.challenge.subject[0].state, 2);
    EXPECT_EQ(SaveData.challenge.bonus_count, 11);
    for (int f = 0; f < 120; f++) frame();
    tap(PAD_CIRCLE);
    ASSERT_TRUE(until([w] { return step0 == CHAL_SCREEN_PLAY && w->step_s == 2; }, 300)) << "its ready screen again";
    tap(PAD_CIRCLE);
    ASSERT_TRUE(until([w] { return w->step == 2; }, 300));
    for (int f = 0; f < 200 && !w->is_force_exit; f++) frame(PAD_START);
    EXPECT_EQ(w->is_force_exit, 1);
    ASSERT_EQ(play_to_results(false), 2);
    EXPECT_EQ(SaveData.challenge.subject[0].play_count, 2);
    EXPECT_EQ(SaveData.challenge.bonus_count, 11) << "no point for giving up";
    results_to_board();
    EXPECT_EQ(w->event_kind, 0);

    // The locked panel below subject 3 is unlocked for 10 points: the
    // question, yes, its sound, and the panel turns.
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
    g_sounds.clear();
    tap(PAD_CIRCLE);
    EXPECT_TRUE(heard(SE_UNLOCK));
    EXPECT_EQ(w->panel_w[UNLOCKED].change, 1) << "it turns";
    EXPECT_EQ(chal_get_subject_state(UNLOCKED), 1);
    EXPECT_EQ(SaveData.challenge.bonus_count, 1);
    ASSERT_TRUE(until([w] { return w->event_kind == 0 && w->panel_w[UNLOCKED].change == 0; }, 200));
    EXPECT_EQ(screens_.front(), CHAL_SCREEN_STYLE);
    EXPECT_EQ(std::count(screens_.begin(), screens_.end(), CHAL_SCREEN_PLAY), 5);
    EXPECT_EQ(std::count(screens_.begin(), screens_.end(), CHAL_SCREEN_RESULT), 5);

    // Leaving the mode saves: the card holds the record as played.
    leave_to_menu();
    std::unique_ptr<SaveDataType> saved = card_data(card);
    EXPECT_EQ(saved->Option.AutoSave, 1);
    EXPECT_EQ(std::memcmp(&saved->challenge, &SaveData.challenge, sizeof SaveData.challenge), 0)
        << "the card holds the challenge record as played";
  });

  // The restart reads the record back from the card without a question;
  // the board shows it.
  const int first_run = frames_;
  run_game([&] {
    boot(card);
    std::unique_ptr<SaveDataType> saved = card_data(card);
    EXPECT_EQ(std::memcmp(&saved->challenge, &SaveData.challenge, sizeof SaveData.challenge), 0)
        << "the record as the card holds it";
    to_board();
    ChalWork* w = chal_get_work();
    static const int k_states[10] = {2, 1, 3, 3, 3, 0, 0, 1, 0, 0};
    for (int i = 0; i < 10; i++) EXPECT_EQ(w->panel_w[i].now_st, k_states[i]) << "panel " << i;
    EXPECT_EQ(w->event_kind, 0) << "1 point: no notice";
  });
  std::printf("the road took %d frames, the first run %d\n", frames_, first_run);
}

// A card whose record has all fifty subjects cleared (written into the
// system data a first boot made): the board's entry plays the ending and
// the end roll once, after which the board has no locked panel, the
// records line and the erase line; the records line opens the record
// screen; the erase line asks twice and resets the record, and leaving
// saves the fresh record.
TEST_F(ChalRoad, AllFiftyClearedGivesTheEndingTheRecordsAndTheErase) {
  const std::string card = blank_card();
  card_with_record(card, [](ChalSaveData& c) {
    c.appear = 1;
    c.bonus_count = 5;
    for (int i = 0; i < CHAL_SUBJECTS; i++) {
      ChalSubjectRecord& r = c.subject[i];
      r.state = 3;
      r.play_count = r.clear_count = r.first_clear_count = static_cast<u16>(1 + i % 3);
      r.play_time = r.first_clear_time = static_cast<u16>(50 + i);
    }
  });
  std::unique_ptr<SaveDataType> data = card_data(card);
  run_game([&] {
    boot(card);
    EXPECT_EQ(std::memcmp(&data->challenge, &SaveData.challenge, sizeof SaveData.challenge), 0) << "read back";
    to_board();
    ChalWork* w = chal_get_work();
    // The ending: its end roll takes CIRCLE to move on; the board comes
    // back with the cursor on the records line.
    ASSERT_EQ(w->event_kind, 5);
    ASSERT_TRUE(until([w] { return w->event_step >= 2 && w->endroll_w.timer >= 170; }, 3000));
    shot_when("end_roll", [w] { return w->endroll_w.timer >= 200; }, 100);
    for (int f = 0; f < 8000 && w->event_kind == 5; f++) frame(f % 30 == 0 ? u16{PAD_CIRCLE} : 0);
    ASSERT_EQ(w->event_kind, 0);
    EXPECT_EQ(SaveData.challenge.appear, 2);
    EXPECT_EQ(SaveData.challenge.ending_flag & 1, 1);
    EXPECT_EQ(w->max_line, 11);
    EXPECT_EQ(w->line_state[10], CHAL_LINE_RECORDS);
    EXPECT_EQ(w->line_state[11], CHAL_LINE_ERASE);
    EXPECT_EQ(w->cur_line, 10);
    EXPECT_EQ(w->is_unlock_unable[0], 1) << "nothing left to unlock";

    // The record screen, and back.
    tap(PAD_CIRCLE);
    ASSERT_EQ(w->event_kind, 7);
    ASSERT_TRUE(until([w] { return w->record_w.step == 1; }, 200));
    tap(PAD_CROSS);
    ASSERT_TRUE(until([w] { return w->event_kind == 0; }, 200));

    // The erase: yes to both questions; the record returns to its
    // defaults and the screen leaves for the style menu.
    tap(PAD_DOWN);
    ASSERT_EQ(w->cur_line, 11);
    ASSERT_TRUE(until([w] { return w->is_scroll == 0; }, 100)) << "the view scrolls a line";
    tap(PAD_CIRCLE);
    ASSERT_EQ(w->event_kind, 6);
    for (int question = 0; question < 2; question++) {
      SCOPED_TRACE(question);
      for (int f = 0; f < 10; f++) frame();
      tap(PAD_LEFT);
      EXPECT_EQ(w->sel_yesno, 1);
      tap(PAD_CIRCLE);
    }
    ASSERT_TRUE(until([] { return step0 == CHAL_SCREEN_STYLE && chal_get_work()->step >= 2; }, 400));
    EXPECT_EQ(SaveData.challenge.appear, 0);
    EXPECT_EQ(SaveData.challenge.bonus_count, -20);
    for (int i = 0; i < 10; i++) EXPECT_EQ(chal_get_subject_state(i), i < 5 ? 1 : 0) << "subject " << i;
    for (int f = 0; f < 20; f++) frame();
    tap(PAD_CROSS);
    ASSERT_TRUE(until([] { return mode_flow_state() == MODE_MENU; }, 600));
    std::unique_ptr<SaveDataType> saved = card_data(card);
    EXPECT_EQ(std::memcmp(&saved->challenge, &SaveData.challenge, sizeof SaveData.challenge), 0)
        << "the card holds the erased record";
  });
}

// A card with the first half's 24 subjects open and 10 points: the
// board's entry opens the second half (lines 6 to 10 and the erase line),
// shows it by scrolling down and back, and leaving saves it.
TEST_F(ChalRoad, TwentyFourOpenSubjectsOpenTheSecondHalf) {
  const std::string card = blank_card();
  card_with_record(card, [](ChalSaveData& c) {
    c.bonus_count = 10;
    for (int i = 0; i < 24; i++) c.subject[i].state = 1;
  });
  run_game([&] {
    boot(card);
    to_board();
    ChalWork* w = chal_get_work();
    ASSERT_EQ(w->event_kind, 3) << "the second half goes before the unlock notice";
    EXPECT_EQ(w->max_line, 4);
    std::vector<s32> tops;
    for (int f = 0; f < 1000 && w->event_kind == 3; f++) {
      frame();
      if (tops.empty() || tops.back() != w->disp_top_subj) tops.push_back(w->disp_top_subj);
    }
    ASSERT_EQ(w->event_kind, 0);
    EXPECT_EQ(tops, (std::vector<s32>{0, 30, 0})) << "down to the last lines and back";
    EXPECT_EQ(SaveData.challenge.appear, 1);
    EXPECT_EQ(w->max_line, 10);
    for (int line = 5; line < 10; line++) EXPECT_EQ(w->line_state[line], CHAL_LINE_SUBJECTS) << line;
    EXPECT_EQ(w->line_state[10], CHAL_LINE_ERASE);
    leave_to_menu();
    EXPECT_EQ(card_data(card)->challenge.appear, 1);
  });
}

// Versus from the style menu, a set of three games at each level, the
// players stepped by the perfect auto-player (at the first level only the
// first player steps): each game's results give the players their points,
// the third shows the set result with its music, and deciding leaves for
// the style menu.
TEST_F(ChalRoad, AVersusSetOfThreeAtEachLevel) {
  const std::string card = blank_card();
  run_game([&] {
    boot(card);
    to_board();
    ChalWork* w = chal_get_work();
    tap(PAD_CROSS);
    ASSERT_TRUE(until([w] { return step0 == CHAL_SCREEN_STYLE && w->step >= 2; }, 200));
    for (int level = 0; level < 3; level++) {
      SCOPED_TRACE(level);
      for (int f = 0; f < 20; f++) frame();
      // Versus, three games, the level, yes.
      const int items[4] = {1, 1, level, 0};
      for (int item : items) {
        for (int k = 0; k < 3; k++) tap(PAD_LEFT);
        for (int k = 0; k < item; k++) tap(PAD_RIGHT);
        tap(PAD_CIRCLE);
        for (int f = 0; f < 12; f++) frame();
      }
      ASSERT_TRUE(until([w] { return step0 == CHAL_SCREEN_SELECT; }, 100));
      EXPECT_EQ(w->stage_num, 3);
      EXPECT_EQ(w->cur_level, level);
      g_sounds.clear();
      for (int game = 0; game < 3; game++) {
        SCOPED_TRACE(game);
        ASSERT_TRUE(until([w] { return step0 == CHAL_SCREEN_SELECT && w->step >= 3; }, 900));
        EXPECT_EQ(w->stage, game);
        EXPECT_EQ(std::strchr(w->mess_str, '$'), nullptr) << w->mess_str;
        tap(PAD_CIRCLE);
        ASSERT_TRUE(until([] { return step0 == CHAL_SCREEN_PLAY; }, 100));
        // At the first level the second player does not step.
        play_auto_install(level > 0);
        play_auto_set_on(true);
        ASSERT_TRUE(until([] { return step0 == CHAL_SCREEN_RESULT; }, 8000)) << "play ends";
        host_pad_set_source(0, &k_test_pad);
        host_pad_set_source(1, nullptr);
        ASSERT_TRUE(until([w] { return w->result_state == 6; }, 200)) << "the game's result";
        for (int p = 0; p < 2; p++) EXPECT_EQ(w->vs_stage_point[p], w->pass_flg[p] ? (w->vs_result == 3 ? 1 : 2) : 0);
        for (int f = 0; f < 60; f++) frame();
        tap(PAD_CIRCLE);
      }
      // The set result: its music by the set's totals, then the style menu.
      ASSERT_EQ(w->result_state, 7);
      const s32* t = w->vs_total_point;
      if (level == 0) { EXPECT_NE(t[0], t[1]) << "one player stepped"; }
      const u32 music = t[0] > t[1] ? 0x056E0007 : t[1] > t[0] ? 0x056E0008 : t[0] > 0 ? 0x056E0009 : 0x056E000A;
      if (level == 0) {
        shot_when("set_result", [w] { return w->total_result_cnt >= 20; }, 60);
      } else {
        for (int f = 0; f < 30; f++) frame();
      }
      EXPECT_TRUE(heard(music)) << t[0] << " to " << t[1];
      tap(PAD_CIRCLE);
      ASSERT_TRUE(until([w] { return step0 == CHAL_SCREEN_STYLE && w->step >= 2; }, 300));
    }
    for (int f = 0; f < 20; f++) frame();
    tap(PAD_CROSS);
    ASSERT_TRUE(until([] { return mode_flow_state() == MODE_MENU; }, 600));
  });
}

} // namespace
