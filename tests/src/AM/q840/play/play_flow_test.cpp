// The play machine's rules: the stage charge, the stage announcement, the
// groove bonus, the extra-stage rule and set-up, joining, the quit request,
// the way on after a result, and the per-player resets.
#include "src/AM/q840/play/play_flow.h"

#include "src/AM/q840/play/play_flow_int.h" // play_result_step
#include "tests/src/AM/q840/play/play_fixture.h"

#include "core/sys_w.h"    // g_sys_w.entry_bit
#include "data/minfo.h"    // music_info
#include "data/savedata.h" // SaveData.Option

#include <algorithm> // count
#include <cstring>   // memset

namespace {

class PlayFlow : public PlayTest {
protected:
  void SetUp() override {
    PlayTest::SetUp();
    song_ = music_info{};
    song_.dance_num = 1;
    // Single: basic 3, difficult 5, expert 6, challenge 8; double the same.
    song_.difficulty[0] = song_.difficulty[1] = 0x8653;
    g_game_w.mip = &song_;
    std::memset(ctx_, 0, sizeof ctx_);
  }
  // Stage chips of a game.
  static void chips(int start, int extra, int use, int lost) {
    g_game_w.start_chip = static_cast<s8>(start);
    g_game_w.extra_chip = static_cast<s8>(extra);
    g_game_w.use_chip = static_cast<s8>(use);
    g_game_w.lost_chip = static_cast<s8>(lost);
  }
  music_info song_;
  s32 ctx_[PLAY_CTX_WORDS];
};

} // namespace

TEST_F(PlayFlow, StageCharge) {
  struct Case {
    const char* name;
    int start, use, lost;
    u32 special;
    int event;
    int used_after;
  };
  static const Case k_cases[] = {
      {"a stage of three", 3, 0, 0, 0, 0, 1},
      {"the last stage", 3, 2, 0, 0, 0, 3},
      {"a long song costs two", 3, 0, 0, 0x10, 0, 2},
      {"a long song on the last stage costs one", 3, 2, 0, 0x10, 0, 3},
      {"a long song with two left takes both", 3, 1, 0, 0x10, 0, 3},
      {"event mode charges one", 3, 0, 0, 0x10, 1, 1},
      {"nothing left, nothing charged", 3, 3, 0, 0, 0, 3},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    chips(c.start, 0, c.use, c.lost);
    song_.special = c.special;
    g_game_w.event_mode = static_cast<s8>(c.event);
    play_stage_charge();
    EXPECT_EQ(g_game_w.use_chip, c.used_after);
  }
}

TEST_F(PlayFlow, StageVoice) {
  struct Case {
    const char* name;
    int stage, start, use, lost, extra_stage, course;
    u32 code;
  };
  static const Case k_cases[] = {
      {"stage 1", 0, 3, 1, 0, 0, 0, 0x3F},
      {"stage 2", 1, 3, 2, 0, 0, 0, 0x40},
      {"the third of three is the final stage", 2, 3, 3, 0, 0, 0, 0x43},
      {"stage 3 of five", 2, 5, 3, 0, 0, 0, 0x41},
      {"stage 4 of five", 3, 5, 4, 0, 0, 0, 0x42},
      {"stage 5 of five is the final", 4, 5, 5, 0, 0, 0, 0x43},
      {"the extra stage", 3, 3, 4, 0, 1, 0, 0xCF},
      {"a course with lives", 0, 3, 1, 0, 0, 1, 0x3E},
      {"a nonstop course", 2, 3, 1, 0, 0, 2, 0x53},
      {"a later stage with stages left and none lost: none", 5, 9, 6, 0, 0, 0, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    g_game_w.stage = static_cast<s16>(c.stage);
    chips(c.start, c.extra_stage, c.use, c.lost);
    g_game_w.extra_stage = static_cast<s8>(c.extra_stage);
    g_game_w.oni_nonstop_mode = static_cast<s8>(c.course);
    EXPECT_EQ(play_stage_voice(), c.code);
  }
}

TEST_F(PlayFlow, GroovBonus) {
  // Expert single; radar at the full scale in every category but freeze,
  // which is at half.
  for (int k = 0; k < 9; k++) {
    song_.max_spm[k] = 640;
    song_.avg_spm[k] = 374;
    song_.avg_jpm[k] = 67;
    song_.chaos_v[k] = 3832;
    song_.freez_v[k] = 4000;
  }
  g_each_w& pl = p1();
  pl.mode.seq_kind = 3;
  pl.total_notes = 100;
  pl.total_jump = 100;
  pl.total_freez = 10;
  eval_w& e = pl.stage_evaluation;
  e.max_combo_ct = 300; // past 100 %: held at the available amount
  e.value_ct[0] = 50;   // voltage 50 %
  e.jump_ct = 37;       // air 37 %
  e.freez_value_ct[0] = 10;
  ASSERT_EQ(play_calc_groov_bonus(0), 1);
  EXPECT_EQ(e.groov_bonus_max[0], 10000000);
  EXPECT_EQ(e.groov_bonus[0], 10000000);
  EXPECT_EQ(e.groov_bonus_max[1], 20000000);
  EXPECT_EQ(e.groov_bonus[1], 10000000);
  EXPECT_EQ(e.groov_bonus[2], 3700000);
  // Half the freeze span: (4000 * (10,000,000 * 128 / 8000) + 64) / 128.
  EXPECT_EQ(e.groov_bonus_max[4], 5000000);
  EXPECT_EQ(e.groov_bonus[4], 5000000);
  s32 sum = 0, avail = 0;
  for (int k = 0; k < 5; k++) {
    sum += e.groov_bonus[k];
    avail += e.groov_bonus_max[k];
  }
  EXPECT_EQ(e.groov_bonus[5], sum);
  EXPECT_EQ(e.groov_bonus_max[5], avail);
  EXPECT_EQ(pl.max_bonus, static_cast<u32>(avail));
  EXPECT_EQ(pl.max_score, 60000000u); // expert rating 6

  // An edit chart: no bonus, a maximum of 50,000,000.
  pl.mode.edseq_id = 2;
  pl.max_score = pl.max_bonus = 0;
  play_calc_groov_bonus(0);
  EXPECT_EQ(e.groov_bonus_max[5], 0);
  EXPECT_EQ(pl.max_score, 50000000u);
  EXPECT_EQ(pl.max_bonus, 0u);
  // A player who does not play gets nothing.
  EXPECT_EQ(play_calc_groov_bonus(1), 0);
}

TEST_F(PlayFlow, ExtraStageRule) {
  struct Case {
    const char* name;
    int seq_kind, use, extra_stage, failed, event, course;
    int earned;
  };
  // Three stages used of three; a perfect stage on the challenge chart
  // (rating 8) or the expert chart (rating 6).
  static const Case k_cases[] = {
      {"challenge 8 after the last stage", 6, 3, 0, 0, 0, 0, 1},
      {"expert 6 is too easy", 3, 3, 0, 0, 0, 0, 0},
      {"stages remain", 6, 2, 0, 0, 0, 0, 0},
      {"failed", 6, 3, 0, 1, 0, 0, 0},
      {"event mode", 6, 3, 0, 0, 1, 0, 0},
      {"course play", 6, 3, 0, 0, 0, 2, 0},
      {"after the first extra stage, the second", 6, 3, 1, 0, 0, 0, 1},
      {"no third", 6, 3, 2, 0, 0, 0, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    chips(3, 0, c.use, 0);
    g_game_w.extra_stage = static_cast<s8>(c.extra_stage);
    g_game_w.failed = static_cast<s16>(c.failed);
    g_game_w.event_mode = static_cast<s8>(c.event);
    g_game_w.oni_nonstop_mode = static_cast<s8>(c.course);
    p1().mode.seq_kind = static_cast<u8>(c.seq_kind);
    p1().total_notes = 100;
    eval_w& e = p1().stage_evaluation;
    e.value_ct[0] = 100;
    e.max_combo_ct = 100;
    EXPECT_EQ(play_check_extra_stage(), c.earned);
  }

  // The extra stages' charts and options, the second one's apart.
  g_game_w.extra_stage = 1;
  p1().mode.hidden = 2;
  p1().mode.speed = 16;
  play_extra_stage_setup();
  EXPECT_EQ(p1().mode.seq_kind, 3);
  EXPECT_EQ(p1().mode.speed, 3u);
  EXPECT_EQ(p1().mode.hidden, 0u);
  EXPECT_EQ(p1().mode.scroll, 1u);
  g_game_w.extra_stage = 2;
  play_extra_stage_setup();
  EXPECT_EQ(g_game_w.player[1].mode.seq_kind, 6);
  EXPECT_EQ(g_game_w.player[1].mode.speed, 6u);
}

TEST_F(PlayFlow, StartJoinAndQuit) {
  SaveData.Option.MaxStage[1] = 2;
  SaveData.Option.DefaultDifficulty = 4;
  g_game_w.player[0].select = 1;
  g_game_w.diet_flg = 1; // workout play starts in the front end
  play_flow_init(ctx_);
  EXPECT_EQ(ctx_[0], PLAY_ST_FRONT_END);
  EXPECT_EQ(g_game_w.start_chip, 3);
  EXPECT_EQ(g_game_w.player[0].mode.seq_kind, 6);
  EXPECT_EQ(g_game_w.temp_sqk[0], 6);
  EXPECT_EQ(std::count(g_game_w.music_table, g_game_w.music_table + 128, 2), 128);
  // The stand-in front end is done at once: the joining of the first
  // frame makes player 1 a single player before the stage load.
  g_game_w.player[0].select = 1;
  ctx_[0] = PLAY_ST_FINISHED;
  EXPECT_EQ(play_flow_step(ctx_), 1);
  EXPECT_EQ(g_game_w.player[0].select, 2);
  EXPECT_EQ(g_game_w.player[0].mode.style, 1);
  EXPECT_EQ(g_sys_w.entry_bit, 1);
  // A second player pressing in makes both versus players, with stages of
  // their own.
  g_game_w.player[1].select = 1;
  play_flow_step(ctx_);
  EXPECT_EQ(g_game_w.player[1].select, 3);
  EXPECT_EQ(g_game_w.player[0].mode.style, 5);
  EXPECT_EQ(g_game_w.player[1].mode.style, 5);
  EXPECT_EQ(g_game_w.start_chip, 6);
  // A card's MaxStage past five stages is held at five.
  SaveData.Option.MaxStage[1] = 200;
  g_game_w.diet_flg = 1;
  play_flow_init(ctx_);
  EXPECT_EQ(g_game_w.start_chip, 5);

  // A quit request ends the machine in that very frame, from any state.
  ctx_[0] = PLAY_ST_END_PICTURE;
  g_game_w.mode_quit_flg = 1;
  EXPECT_EQ(play_flow_step(ctx_), 1);
  EXPECT_EQ(ctx_[0], PLAY_ST_FINISHED);
}

TEST_F(PlayFlow, AfterTheResult) {
  struct Case {
    const char* name;
    int next_stage, lost, extra_fix, event, exit_flag, party, course;
    int state, reload_to;
  };
  static const Case k_cases[] = {
      {"the next stage", 1, 0, 0, 0, 0, 0, 0, PLAY_ST_FRONT_END, -1},
      {"a lost game", -1, 3, 0, 0, 0, 0, 0, PLAY_ST_END_PICTURE, -1},
      {"the last stage", -1, 0, 0, 0, 0, 0, 0, PLAY_ST_RELOAD, PLAY_ST_GAME_END},
      {"a failed extra stage", -1, 4, 1, 0, 0, 0, 0, PLAY_ST_RELOAD, PLAY_ST_GAME_END},
      {"the second extra stage", -1, 0, 2, 0, 0, 0, 0, PLAY_ST_RELOAD, PLAY_ST_SPECIAL_ENDING},
      {"a course", -1, 0, 0, 0, 0, 0, 1, PLAY_ST_RELOAD, PLAY_ST_GAME_END},
      {"event mode's end", 1, 0, 0, 1, 1, 0, 0, PLAY_ST_END_PICTURE, -1},
      {"event mode's end of a course", 1, 0, 0, 1, 1, 0, 1, PLAY_ST_RELOAD, PLAY_ST_GAME_END},
      {"the party ends the mode", 1, 0, 0, 1, 1, 1, 0, PLAY_ST_RESULT, -1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    g_game_w.stage = 0;
    g_game_w.next_stage = static_cast<s16>(c.next_stage);
    g_game_w.lost_chip = static_cast<s8>(c.lost);
    g_game_w.extra_fix = static_cast<s8>(c.extra_fix);
    g_game_w.event_mode = static_cast<s8>(c.event);
    g_game_w.event_result_exit_flag = c.exit_flag;
    g_game_w.party_mode_flag = c.party;
    g_game_w.oni_nonstop_mode = static_cast<s8>(c.course);
    g_game_w.rload_next_step = -1;
    g_game_w.mode_quit_flg = 0;
    EXPECT_EQ(play_result_step(ctx_), c.state);
    EXPECT_EQ(g_game_w.rload_next_step, c.reload_to);
    EXPECT_EQ(g_game_w.mode_quit_flg, c.party);
    if (c.state == PLAY_ST_FRONT_END) { EXPECT_EQ(g_game_w.stage, 1); }
  }
}

TEST_F(PlayFlow, PlayerResets) {
  g_each_w& pl = p1();
  pl.score = 5;
  pl.total_evaluation.score = 9;
  pl.his[3].music = 12;
  pl.mode.hidden = 3;
  pl.mode.style = 2;
  player_game_work_clear(0);
  player_mode_reset(0);
  EXPECT_EQ(pl.score, 0u);
  EXPECT_EQ(pl.total_evaluation.score, 0);
  for (const play_his& h : pl.his) {
    EXPECT_EQ(h.music, -1);
    EXPECT_EQ(h.edit_id, -1);
  }
  EXPECT_EQ(pl.mode.style, 0);
  EXPECT_EQ(pl.mode.hidden, 0u);
  EXPECT_EQ(pl.mode.speed, 2u);
  EXPECT_EQ(pl.mode.edseq_id, -1);
  EXPECT_EQ(pl.character, 15);
}
