// The game flow's rules on the records alone: the mode menu's results as
// modes and flags, the front end's next scenes, the style commit, the
// beginner chart's turn reset, the option word the option select writes,
// and the stage announcement's picture for each kind of stage.
#include "src/CS/fe_flow.h"
#include "src/CS/game_flow.h"
#include "src/CS/modes.h"
#include "src/CS/option_sel.h"

#include "data/minfo.h"              // music_info
#include "data/savedata.h"           // SaveData
#include "src/AM/q840/play/game_w.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the rules that turn menu and option choices into records: a case writes g_game_w and
// SaveData, calls the step and reads back its result or the changed fields. Both globals outlive a
// test, so the record cases begin with fresh(), which zeroes them and sets edseq_id to -1, the
// value for no edit chart. The option tests need an order: init fills option_rows from the record,
// set and step change the rows, and finish writes the record back. The fade object keeps its own
// level and has its own reset.
void fresh() {
  g_game_w = G_GAME_W_{};
  for (g_each_w& p : g_game_w.player) p.mode.edseq_id = -1;
  std::memset(&SaveData, 0, sizeof SaveData);
  std::memset(usr_work, 0, sizeof(u32) * 3);
}

TEST(ModeMenu, EachResultLeadsToItsModeWithItsFlags) {
  struct Case {
    int result, mode;
    int diet, step, quit_armed, party;
  };
  static const Case k_cases[] = {
      {0, 1, -1, -1, 0, 0},  {1, 2, 0, 1, 1, 0},   {2, 3, 1, -1, 1, 0},  {3, 9, -1, 0, 0, 0},
      {4, 4, 0, 0, 0, 0},    {5, 5, 0, 0, 0, 0},   {6, 7, -1, -1, 0, 0}, {7, 6, -1, -1, 0, 0},
      {8, 8, -1, -1, 0, 0},  {9, 10, -1, 0, 0, 0}, {10, 17, -1, -1, 0, 0}, {11, 11, -1, 0, 0, 0},
      {12, 12, -1, 1, 0, 1}, {13, 0, -1, -1, 0, 0}, {14, 1, -1, -1, 0, 0}, {99, 1, -1, -1, 0, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.result);
    fresh();
    // Both flags start at 7, a value no row expects to be written, so a 7 read back shows the flag
    // was left alone. The table marks those cases with -1.
    g_game_w.diet_flg = 7;
    g_game_w.workout_step_flg = 7;
    SaveData.Option.EventMode = 1;
    // Flag 63 is word 1, bit 31, because 63 = 32 + 31.
    SaveData.HideFlag[1] = 0x80000000u; // flag 63, the endless entry's new mark
    // A result past the menu's own, such as 99, falls to mode 1.
    EXPECT_EQ(mode_menu_next(c.result), c.mode);
    EXPECT_EQ(g_game_w.diet_flg, c.diet < 0 ? 7 : c.diet);
    EXPECT_EQ(g_game_w.workout_step_flg, c.step < 0 ? 7 : c.step);
    EXPECT_EQ(usr_work[0], static_cast<u32>(c.quit_armed));
    EXPECT_EQ(g_game_w.party_mode_flag, c.party);
    // The saved event setting is on in every case, yet only result 1 carries it into the game.
    EXPECT_EQ(g_game_w.event_mode, c.result == 1 ? 1 : 0);
    EXPECT_EQ(SaveData.HideFlag[1] != 0, c.result != 9) << "the endless mark goes when endless is chosen";
  }
}

TEST(FrontEnd, NextScenes) {
  struct Case {
    const char* name;
    int state;
    int doll, to_opt, nononi, quit_course, beginner, order_step;
    int next;
    int to_opt_after;
  };
  static const Case k_cases[] = {
      {"style, no dancers", 0, 0, 0, 0, 0, 0, 0, 3, 0},
      {"style, dancers shown", 0, 1, 0, 0, 0, 0, 0, 1, 0},
      {"character select", 1, 1, 0, 0, 0, 0, 0, 3, 0},
      {"pre-select", 3, 0, 0, 0, 0, 0, 0, 5, 0},
      {"music select", 5, 0, 0, 0, 0, 0, 0, 7, 0},
      {"music select asks for options once", 5, 0, 1, 0, 0, 0, 0, 6, 0},
      {"no-course music select", 5, 0, 0, 1, 0, 0, 0, 3, 0},
      {"course quit", 5, 0, 0, 0, 2, 0, 0, 3, 0},
      {"beginner chart demonstrated", 5, 0, 0, 0, 0, 1, 0, 4, 0},
      {"option select", 6, 0, 0, 0, 0, 0, 0, 7, 0},
      {"option select while editing an order", 6, 0, 0, 0, 0, 0, 2, 5, 0},
      {"demonstration", 4, 0, 0, 0, 0, 0, 0, 7, 0},
      {"announcement", 7, 0, 0, 0, 0, 0, 0, 9, 0},
      {"fade", 8, 0, 0, 0, 0, 0, 0, 2, 0},
      {"done", 9, 0, 0, 0, 0, 0, 0, 9, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    fresh();
    SaveData.Option.DollDisp = static_cast<u8>(c.doll);
    g_game_w.to_opt_select = static_cast<u8>(c.to_opt);
    g_game_w.nononi_msel_flag = static_cast<u8>(c.nononi);
    g_game_w.quit_course_flag = static_cast<s8>(c.quit_course);
    g_game_w.mode_select_beginner = g_game_w.beginner_mode = static_cast<u8>(c.beginner);
    g_game_w.oni_order_step = static_cast<u8>(c.order_step);
    EXPECT_EQ(fe_next_scene(c.state), c.next);
    // The request is used up by the move to the option select. Left at 1, it would send the next
    // music select there again.
    EXPECT_EQ(g_game_w.to_opt_select, c.to_opt_after);
  }
  // An edit chart skips the demonstration.
  fresh();
  g_game_w.mode_select_beginner = g_game_w.beginner_mode = 1;
  // Player 1 has not entered, his select being 0, yet his edit number alone turns the answer from
  // 4 into 7.
  g_game_w.player[1].mode.edseq_id = 3;
  EXPECT_EQ(fe_next_scene(5), 7);
}

TEST(FrontEnd, StyleCommitGivesTheOtherSideItsPart) {
  struct Case {
    const char* name;
    int style, select0, select1;
    int style0, style1, after0, after1;
  };
  // A select of 2 becomes 4, and the side the style brings in becomes 5, even from 0 in double,
  // where that side's own style is 7. In versus a side at 3 keeps its 3. In single the unused side
  // gets style 0 and stays at 0.
  static const Case k_cases[] = {
      {"single, player 1", 1, 2, 0, 1, 0, 4, 0},
      {"single, player 2 alone", 1, 0, 2, 0, 1, 0, 4},
      {"double", 2, 2, 0, 2, 7, 4, 5},
      {"versus", 5, 2, 1, 5, 5, 4, 5},
      {"versus against", 5, 2, 3, 5, 5, 4, 3},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    fresh();
    g_game_w.style = static_cast<s8>(c.style);
    g_game_w.player[0].select = static_cast<s8>(c.select0);
    g_game_w.player[1].select = static_cast<s8>(c.select1);
    // Both start at 9 so that the zero sum below shows the commit cleared them.
    g_game_w.player[0].character = g_game_w.player[1].character = 9;
    fe_style_commit(nullptr);
    EXPECT_EQ(g_game_w.player[0].mode.style, c.style0);
    EXPECT_EQ(g_game_w.player[1].mode.style, c.style1);
    EXPECT_EQ(g_game_w.player[0].select, c.after0);
    EXPECT_EQ(g_game_w.player[1].select, c.after1);
    EXPECT_EQ(g_game_w.music_select_mode, 1);
    EXPECT_EQ(g_game_w.player[0].character + g_game_w.player[1].character, 0);
  }
}

// The option word as the play core reads it: the 32-bit word at byte 8.
u32 option_word(const play_mode& m) {
  u32 w;
  // Copying the bytes avoids reading play_mode through a u32 pointer, which the language's
  // aliasing rules do not allow.
  std::memcpy(&w, reinterpret_cast<const u8*>(&m) + 8, 4);
  return w;
}

TEST(OptionSelect, TheLeaveWritesTheOptionWord) {
  struct Case {
    const char* name;
    // These are row indexes, not record values. Speed is stored as twice its factor: index 5 is
    // x8, stored as 16, and index 1 is x1.5, stored as 3. Other 1 sets the thinout bit and 2 the
    // dark bit.
    int speed, boost, appear, turn, other, scroll, freeze;
    u32 word;       // the fields the screen writes; vivid 1 is kept
    // Turn indexes 0, 1, 2 and 3 are stored as 1, 3, 2 and 4, so the row's order is not the
    // record's.
    u8 transfer;
  };
  // hidden 0-2, thinout 3, boost 6-7, speed 8-12, scroll 13-14, freeze 15,
  // vivid 16-17, dark 20.
  static const Case k_cases[] = {
      {"defaults", 0, 0, 0, 0, 0, 0, 1, 2u << 8 | 1u << 15 | 1u << 16, 1},
      {"x8 boost sudden mirror", 5, 1, 2, 1, 0, 0, 1, 2u | 1u << 6 | 16u << 8 | 1u << 15 | 1u << 16, 3},
      {"x1.5 stealth left little reverse, no freeze", 1, 0, 3, 2, 1, 1, 0,
       3u | 1u << 3 | 3u << 8 | 1u << 13 | 1u << 16, 2},
      {"x3 right dark", 3, 0, 0, 3, 2, 0, 1, 6u << 8 | 1u << 15 | 1u << 16 | 1u << 20, 4},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    fresh();
    static music_info song{};
    song.difficulty[0] = 0x00000345; // light 5, standard 4, heavy 3
    g_game_w.mip = &song;
    g_game_w.player[0].select = 2;
    play_mode& m = g_game_w.player[0].mode;
    m.style = 1, m.seq_kind = 2, m.seq_transfer = 1, m.speed = 2, m.freeze = 1, m.vivid = 1;
    alignas(8) u8 work[256] = {};
    option_select_init(work);
    ASSERT_EQ(option_rows[OPT_STEP].count, 3) << "LIGHT, STANDARD and HEAVY";
    // seq_kind counts from 1 and the row from 0: kind 2 is index 1 here, and temp_sqk takes it
    // back as 2.
    EXPECT_EQ(option_rows[OPT_STEP].value[0], 1) << "the player's chart";
    option_value_set(0, OPT_SPEED, c.speed);
    option_value_set(0, OPT_BOOST, c.boost);
    option_value_set(0, OPT_APPEAR, c.appear);
    option_value_set(0, OPT_TURN, c.turn);
    option_value_set(0, OPT_OTHER, c.other);
    option_value_set(0, OPT_SCROLL, c.scroll);
    option_value_set(0, OPT_FREEZE, c.freeze);
    option_select_finish(work);
    // The mask keeps bits 0 to 20, dark being the highest. The x8 case adds up as 0x2 + 0x40 +
    // 0x1000 + 0x8000 + 0x10000 = 0x19042.
    EXPECT_EQ(option_word(m) & 0x1FFFFF, c.word);
    EXPECT_EQ(m.seq_transfer, c.transfer);
    EXPECT_EQ(g_game_w.temp_sqk[0], 2);
    EXPECT_EQ(g_game_w.player[1].mode.style, 0) << "a player who does not play keeps his record";
  }
}

TEST(OptionSelect, ValuesWrapAndTheStepRowRefusesWithoutCharts) {
  fresh();
  g_game_w.player[0].select = 2;
  play_mode& m = g_game_w.player[0].mode;
  // Speed 31, hidden 7, boost 3 and scroll 3 are the largest numbers their bits can hold. Speed
  // falls back to index 0, while the others are held at 3, 1 and 1.
  m.style = 2, m.seq_kind = 1, m.seq_transfer = 3, m.speed = 31, m.hidden = 7, m.boost = 3, m.scroll = 3;
  alignas(8) u8 work[256] = {};
  option_select_init(work); // no song: no chart is offered
  EXPECT_EQ(option_rows[OPT_STEP].count, 0);
  EXPECT_EQ(option_rows[OPT_TURN].count, 2) << "double offers OFF and MIRROR";
  EXPECT_EQ(option_rows[OPT_TURN].value[0], 1);
  // Values from the record that lie past their rows are kept inside them.
  EXPECT_EQ(option_rows[OPT_SPEED].value[0], 0);
  EXPECT_EQ(option_rows[OPT_APPEAR].value[0], 3);
  EXPECT_EQ(option_rows[OPT_BOOST].value[0], 1);
  EXPECT_EQ(option_rows[OPT_SCROLL].value[0], 1);
  // A row with a count of 0 has nothing to step through and stays at 0.
  option_value_step(0, OPT_STEP, 1);
  EXPECT_EQ(option_rows[OPT_STEP].value[0], 0);
  option_value_step(0, OPT_SPEED, -1);
  EXPECT_EQ(option_rows[OPT_SPEED].value[0], 5) << "x1 wraps to x8";
  option_value_step(0, OPT_SPEED, 1);
  EXPECT_EQ(option_rows[OPT_SPEED].value[0], 0);
  option_value_step(0, OPT_TURN, 1);
  EXPECT_EQ(option_rows[OPT_TURN].value[0], 0);
  option_select_finish(work);
  EXPECT_EQ(g_game_w.player[1].mode.style, 7) << "the double player's second pad takes his record";
  // Speed index 0 is x1, stored as 2, so the second record gets the finished choice and not the 31
  // the first one began with.
  EXPECT_EQ(g_game_w.player[1].mode.speed, 2u);
  EXPECT_EQ(g_game_w.player[1].mode.hidden, 3u);
}

TEST(StageIntro, EachKindOfStageHasItsPicture) {
  struct Case {
    const char* name;
    int stage, start, use, extra, course, event;
    u32 special;
    int picture;
  };
  // A plain stage shows 152 plus its index, until it is the last: index 2 gives 154 with five
  // chips but 156 with three. A special of 0x10 makes index 1 final with two chips left. A course
  // goes before both the last chip and the extra flag, giving 159 or 160. Event play goes by the
  // index, so 4 gives 156 and 8 gives 0.
  static const Case k_cases[] = {
      {"first stage", 0, 4, 0, 0, 0, 0, 0, 152},
      {"second stage", 1, 4, 1, 0, 0, 0, 0, 153},
      {"third stage", 2, 5, 2, 0, 0, 0, 0, 154},
      {"fourth stage", 3, 6, 3, 0, 0, 0, 0, 155},
      {"final stage", 2, 3, 2, 0, 0, 0, 0, 156},
      {"final song with two stages left", 1, 3, 1, 0, 0, 0, 0x10, 156},
      {"extra stage", 3, 3, 3, 1, 0, 0, 0, 157},
      {"course with lives", 0, 1, 0, 0, 1, 0, 0, 159},
      {"nonstop course", 0, 1, 0, 1, 2, 0, 0, 160},
      {"event play, fifth stage", 4, 9, 4, 0, 0, 1, 0, 156},
      {"event play, ninth stage: past the table", 8, 99, 8, 0, 0, 1, 0, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    fresh();
    static music_info song{};
    // The song is static and shared by the cases, so its flags are written afresh each time.
    song.special = c.special;
    g_game_w.mip = &song;
    g_game_w.style = 1;
    g_game_w.stage = static_cast<s16>(c.stage);
    g_game_w.start_chip = static_cast<s8>(c.start);
    g_game_w.use_chip = static_cast<s8>(c.use);
    g_game_w.extra_stage = static_cast<s8>(c.extra);
    g_game_w.oni_nonstop_mode = static_cast<s8>(c.course);
    g_game_w.event_mode = static_cast<s8>(c.event);
    EXPECT_EQ(stage_intro_picture(), c.picture);
  }
}

TEST(FadeObject, StepsToHalfAndFinishesToFull) {
  struct Case {
    const char* name;
    int steps, finishes;
    int level;
  };
  // A step is worth 8192 / 40 = 204.8, cut only in the result: 20 steps give 4096, and one finish
  // after them gives 4300. Steps stop at 4096, and finishes carry on from there to 8192. A finish
  // at 0 or after a single step jumps straight to 8192.
  static const Case k_cases[] = {
      {"fresh", 0, 0, 0},
      {"finished at once from the start", 0, 1, 8192},
      {"one step then finish: still at once", 1, 1, 8192},
      {"half way", 20, 0, 4096},
      {"steps never pass half", 60, 0, 4096},
      {"then one finish", 20, 1, 4300},
      {"then twenty finishes", 20, 20, 8192},
      {"and no further", 20, 30, 8192},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    fade_obj_reset();
    for (int i = 0; i < c.steps; i++) fade_obj_step();
    for (int i = 0; i < c.finishes; i++) fade_obj_finish();
    EXPECT_EQ(fade_obj_level(), c.level);
  }
}

} // namespace
