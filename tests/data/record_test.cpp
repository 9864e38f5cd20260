// The song and course records: the replacement tests with their
// tie-breaks, the record slot, and the merge of a stage into the song
// records with its counters and new-record flags.
#include "data/record.h"

#include "data/minfo.h"
#include "src/AM/q840/play/game_w.h" // g_game_w
#include "src/CS/game_flow.h"        // usr_work
#include "tests/data/song_table_fixture.h"

#include <gtest/gtest.h>

#include <cstring> // memset

// Feeds old and new results to the comparison functions, then runs whole stages and courses
// through the update functions and reads SaveData back. The updates take their input from the
// global g_game_w, so each test sets the mode, song and player fields before the call, and tests
// outside the fixture put back what they changed. A lower grade number is better, and 0 marks a
// slot without a record, which is why a first play with score 1 replaces an old score of 900000 at
// grade 0.
TEST(RecordBetter, Song) {
  struct Case {
    const char* name;
    u32 old_score, old_combo, old_level, new_score, new_combo, new_level;
    int better;
  };
  static const Case k_cases[] = {
      {"grade 0 is never stored", 0, 0, 0, 900, 10, 0, 0},
      {"a first play is always stored", 900000, 100, 0, 1, 0, 7, 1},
      {"higher score wins", 500, 10, 3, 501, 1, 6, 1},
      {"lower score loses", 500, 10, 3, 499, 99, 1, 0},
      {"equal score, better grade", 500, 10, 3, 500, 1, 2, 1},
      {"equal score, worse grade", 500, 10, 3, 500, 99, 4, 0},
      {"equal score and grade, longer combo", 500, 10, 3, 500, 11, 3, 1},
      {"a full tie keeps the record", 500, 10, 3, 500, 10, 3, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // The bonus never decides.
    EXPECT_EQ(savedata_song_better(c.old_score, 999, c.old_combo, c.old_level, c.new_score, 0, c.new_combo,
                                   c.new_level),
              c.better);
  }
}

// The mode decides which value is compared first. Mode 1 starts with the time, so 1001 beats 1000
// even with score 1, while mode 2 ignores the time and starts with the score, so 501 wins with a
// time of 10. Ties then go on to grade, combo and misses.
TEST(RecordBetter, Course) {
  struct Case {
    const char* name;
    int mode;
    u32 time, score, combo, misses, level;
    int better;
  };
  // The record: time 1000, score 500, combo 50, 3 misses, grade 3.
  static const Case k_cases[] = {
      {"no time is never stored", 1, 0, 900, 50, 0, 1, 0},
      {"no score is never stored", 1, 2000, 0, 50, 0, 1, 0},
      {"lives: longer time wins", 1, 1001, 1, 0, 9, 7, 1},
      {"lives: shorter time loses", 1, 999, 900, 99, 0, 1, 0},
      {"lives: same time and score, better grade", 1, 1000, 500, 50, 3, 2, 1},
      {"nonstop: shorter time, higher score", 2, 10, 501, 0, 9, 7, 1},
      {"nonstop: lower score loses", 2, 2000, 499, 99, 0, 1, 0},
      {"longer combo wins", 2, 1000, 500, 51, 9, 3, 1},
      {"fewer misses win", 2, 1000, 500, 50, 2, 3, 1},
      {"equal misses keep the record", 2, 1000, 500, 50, 3, 3, 0},
  };
  // The record is placed in slot 1 and slot 0 stays empty, so a comparison that ignored the slot
  // argument would find no record and let the losing rows win.
  _tag_cKMB8OniRecord1 r{};
  r.Time[1] = 1000;
  r.Score[1] = 500;
  r.Combo[1] = 50;
  r.Miss[1] = 3;
  r.Level[1] = 3;
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // The comparison takes the mode from g_game_w and not from an argument, so it has to be set
    // before each call.
    g_game_w.oni_nonstop_mode = static_cast<s8>(c.mode);
    EXPECT_EQ(savedata_course_better(&r, 1, c.score, c.time, c.combo, 4, c.misses, c.level), c.better);
  }
  // Grade 0 in the slot means no record, so even score 1 with 99 misses and grade 7 is stored.
  _tag_cKMB8OniRecord1 empty{};
  EXPECT_EQ(savedata_course_better(&empty, 0, 1, 1, 0, 0, 99, 7), 1);
  g_game_w.oni_nonstop_mode = 0;
}

TEST(RecordSlot, ChartKindsAndStyles) {
  struct Case {
    u8 seq_kind, style;
    int slot;
  };
  // Kinds 1, 2, 3, 6 and 7 map to positions 0 to 4, and style 2 adds 5: kind 6 is position 3, so
  // in style 2 it gets slot 8. Style 5 shares the slots of style 1. Kinds 0, 4 and 5 have no slot
  // and give -1.
  static const Case k_cases[] = {{1, 1, 0}, {2, 1, 1}, {3, 5, 2}, {6, 1, 3}, {7, 1, 4},
                                 {1, 2, 5}, {6, 2, 8}, {4, 1, -1}, {5, 1, -1}, {0, 2, -1}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << int(c.seq_kind) << "/" << int(c.style));
    g_game_w.player[0].mode.seq_kind = c.seq_kind;
    g_game_w.player[0].mode.style = c.style;
    EXPECT_EQ(savedata_record_slot(0), c.slot);
  }
  // The player still holds kind 0 and style 2 from the last row, which gave -1. With this flag the
  // kind comes from hand_solo_seq_kind instead: kind 1 is position 0, and style 2 adds 5.
  g_game_w.eyetoy_flag = 0x08;
  g_game_w.hand_solo_seq_kind = 1;
  EXPECT_EQ(savedata_record_slot(0), 5);
  // Clears the flag and the modes, since g_game_w is shared with the tests that follow.
  std::memset(&g_game_w, 0, sizeof g_game_w);
}

// Loads two songs and selects dance number 2, whose record is MRecord[1]. Tests call played() for
// each player taking part, adjust single fields if needed and then run the update.
class SongRecordTest : public SongTable {
protected:
  void SetUp() override {
    SongTable::SetUp();
    use_rows({song_row("abcd", 1, 0x00753, 0x00000), song_row("efgh", 2, 0x19876, 0x00432)});
    g_game_w.game_kind = 1;
    g_game_w.music = 2;
    // The new-record flags are compared as a whole value, so bits left by an earlier test would
    // break the check.
    usr_work[2] = 0;
  }
  // Player p played basic (single) with this stage's gain.
  void played(int p, u32 score, int combo, int level, int style = 1) {
    g_each_w& pl = g_game_w.player[p];
    pl.mode.style = static_cast<u8>(style);
    pl.mode.seq_kind = 1;
    // -1 means the chart is not an edit; an id such as 3 keeps the stage out of the records.
    pl.mode.edseq_id = -1;
    pl.select = 2;
    // The update stores the difference of the two totals: a gain of 700 makes 1700 - 1000 = 700. A
    // record of 1700 would mean that the running total was stored.
    pl.old_score = 1000;
    pl.score = 1000 + score;
    pl.stage_evaluation.max_combo_ct = combo;
    pl.stage_evaluation.dance_level = static_cast<s16>(level);
    // Five more than the combo, so that ComboMax and Combo can't be mixed up unnoticed: a combo of
    // 30 gives 35.
    pl.stage_evaluation.value_ct[7] = combo + 5;
  }
};

// Both players use style 5 and kind 1, so both results go to slot 0, one after the other. The 700
// is stored first and then beaten by the 800.
TEST_F(SongRecordTest, NewRecordsCountersAndFlags) {
  played(0, 700, 40, 2, 5);
  played(1, 800, 30, 3, 5);
  savedata_update_song_record();
  const _tag_cKMB8Record1& r = SaveData.MRecord[1];
  // Both players renewed the same slot: player 2's result is the record,
  // and only its flag stays set.
  EXPECT_EQ(r.Score[0], 800u);
  EXPECT_EQ(r.Combo[0], 30);
  EXPECT_EQ(r.ComboMax[0], 35);
  EXPECT_EQ(r.Level[0], 3);
  EXPECT_EQ(r.LinkNum, 0x8102);
  EXPECT_EQ(usr_work[2], 2u);
  // The stage counts once for the song and in the total, but nDifficulty and nPlayerType below
  // come to 2 with two players.
  EXPECT_EQ(r.nPlayed, 1u);
  EXPECT_EQ(SaveData.nMusic, 1u);
  EXPECT_EQ(SaveData.nDifficulty[0], 2u);
  EXPECT_EQ(SaveData.nPlayerType[1], 2u);
  EXPECT_EQ(RequestAutoSave, 1);
}

// A failed stage still competes for the record, here with grade 7, but leaves the play counters
// alone.
TEST_F(SongRecordTest, FailedStageStoresButDoesNotCount) {
  played(0, 300, 10, 7);
  g_game_w.failed = 1;
  savedata_update_song_record();
  const _tag_cKMB8Record1& r = SaveData.MRecord[1];
  EXPECT_EQ(r.Score[0], 300u);
  EXPECT_EQ(r.Level[0], 7);
  EXPECT_EQ(r.nPlayed, 0u);
  EXPECT_EQ(SaveData.nMusic, 0u);
  EXPECT_EQ(SaveData.nDifficulty[0], 0u);
}

// Level stays 0, the mark of an empty slot, whenever the update refuses to store. The steps share
// one game state, so each undoes the previous reason for refusal before it sets up the next one.
TEST_F(SongRecordTest, ForcedExitEditsAndOtherSongs) {
  played(0, 300, 10, 2);
  g_game_w.force_exit_flg = 1;
  savedata_update_song_record();
  EXPECT_EQ(SaveData.MRecord[1].Level[0], 0);

  g_game_w.force_exit_flg = 0;
  g_game_w.player[0].mode.edseq_id = 3;
  savedata_update_song_record();
  EXPECT_EQ(SaveData.MRecord[1].Level[0], 0);

  // A dance number outside the table stores nothing and touches no row.
  g_game_w.player[0].mode.edseq_id = -1;
  for (s16 music : {s16(-5), s16(99), s16(200)}) {
    g_game_w.music = music;
    savedata_update_song_record();
  }
  // A wrong index could hit any row, so all rows are checked and not only row 1.
  for (const _tag_cKMB8Record1& r : SaveData.MRecord) EXPECT_EQ(r.Level[0], 0);
}

// The counters start at the largest 32-bit value, where one more increment would wrap them to 0.
TEST_F(SongRecordTest, CountersSaturate) {
  played(0, 300, 10, 2);
  SaveData.nMusic = 0xFFFFFFFF;
  SaveData.MRecord[1].nPlayed = 0xFFFFFFFF;
  SaveData.nDifficulty[0] = 0xFFFFFFFF;
  savedata_update_song_record();
  EXPECT_EQ(SaveData.nMusic, 0xFFFFFFFFu);
  EXPECT_EQ(SaveData.MRecord[1].nPlayed, 0xFFFFFFFFu);
  EXPECT_EQ(SaveData.nDifficulty[0], 0xFFFFFFFFu);
}

TEST_F(SongRecordTest, CourseRecordIdsOutsideTheTable) {
  // Nonstop record ids below 16 (id - 16 would index before the table) and
  // ids past the tables keep no record.
  struct Case {
    s8 mode, id, difficulty;
    int index; // -1 none
  };
  // Mode 1 uses id - 1 for ids 1 to 15, so id 15 gives index 14. Mode 2 uses id - 1 at difficulty
  // 1 (3 gives 2) and id - 16 at difficulty 2 (17 gives 1). There id 3 would give -13 and id 46
  // would give 30, and both return null, as does mode 0.
  static const Case k_cases[] = {{1, 1, 0, 0}, {1, 15, 0, 14}, {1, 16, 0, -1}, {1, 0, 0, -1},
                                 {2, 3, 1, 2}, {2, 3, 2, -1}, {2, 17, 2, 1}, {2, 46, 2, -1}, {0, 3, 0, -1}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << "/" << int(c.id) << "/" << int(c.difficulty));
    g_game_w.oni_nonstop_mode = c.mode;
    g_game_w.oni_nonstop_course_id = c.id;
    g_game_w.oni_nonstop_difficulty = c.difficulty;
    const _tag_cKMB8OniRecord1* r = savedata_course_record();
    if (c.index < 0) {
      EXPECT_EQ(r, nullptr);
    } else {
      // Comparing addresses also proves that the pointer lies in the right table, which the index
      // alone would not show.
      const _tag_cKMB8OniRecord1* base = c.mode == 1 ? SaveData.OniRecord : SaveData.NonstopRecord;
      EXPECT_EQ(r, base + c.index);
    }
  }
}

TEST_F(SongRecordTest, CourseRecord) {
  // A course with lives, id 3 (record 2); the course table's stand-in
  // course has no stages, so every course played counts as cleared.
  g_game_w.oni_nonstop_mode = 1;
  g_game_w.oni_nonstop_course_id = 3;
  g_each_w& pl = g_game_w.player[0];
  pl.mode.style = 1;
  pl.select = 2;
  pl.real_score = 5000;
  pl.game_time_total = 900;
  pl.play_stage = 4;
  pl.play_work.max_great_combo_total = 77;
  pl.total_evaluation.dance_level = 9; // (9 + 3) / 4 = grade 3
  _tag_cKMB8OniRecord1& r = SaveData.OniRecord[2];
  // The course counts as cleared, so without a limit the counter would go on to 10000.
  r.ClearNum[0] = 9999;
  savedata_update_course_record();
  EXPECT_EQ(r.ClearNum[0], 9999); // held
  EXPECT_EQ(r.Score[0], 5000u);
  EXPECT_EQ(r.Time[0], 900u);
  EXPECT_EQ(r.Combo[0], 77);
  EXPECT_EQ(r.Stage[0], 4);
  EXPECT_EQ(r.Level[0], 3);
  EXPECT_EQ(r.Miss[0], 0);
  EXPECT_EQ(r.is_full_combo_flag[0], 1);
  EXPECT_EQ(usr_work[2], 1u);
  EXPECT_EQ(SaveData.nPlayerType[0], 1u);
  // The same time and score with a better grade replaces it; a miss
  // takes the full combo away.
  pl.total_evaluation.dance_level = 5;
  // Grade value 5 becomes (5 + 3) / 4 = 2, which beats the stored 3 while time and score tie. The
  // replacement is needed for the miss to reach the record at all.
  pl.total_evaluation.value_ct[5] = 1;
  savedata_update_course_record();
  EXPECT_EQ(r.Level[0], 2);
  EXPECT_EQ(r.Miss[0], 1);
  EXPECT_EQ(r.is_full_combo_flag[0], 0);
}
