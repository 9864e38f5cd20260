// The system save data: the default image byte for byte at its stored
// offsets, the default song records from the song table, the sound codes of
// the options, the course orders and the option getters over card bytes.
#include "data/savedata.h"

#include "core/sound.h"                // SdRequest
#include "src/AM/q840/play/onimode.h"  // onimode_get_course_list
#include "tests/data/song_table_fixture.h"

#include <gtest/gtest.h>

#include <cstring> // memcpy
#include <vector>

namespace {

// Writes defaults or altered bytes into the global SaveData, lets the code apply or read them, and
// checks the outcome. savedata_set_default builds the image from the song table and the course
// table, so rows must be in place before it is called. savedata_apply_options goes the other way
// and passes stored options on to the sound system and the course table. Sound requests end up in
// this list, because the SdRequest defined here only records its codes.
std::vector<u32> g_sound_codes;

// Copies the bytes into the low end of a zeroed value, so narrow fields come back zero-extended on
// a little-endian machine. The width must not exceed 8. Bytes 02 01 03 read with width 3 give
// 0x030102.
u64 read_le(int offset, int width) {
  u64 v = 0;
  std::memcpy(&v, reinterpret_cast<const u8*>(&SaveData) + offset, width);
  return v;
}

} // namespace

// The sound requests are captured here in place of the sound system.
void SdRequest(u32 code) { g_sound_codes.push_back(code); }

// The power-on defaults, the challenge block's among them.
class SaveDefaults : public SongTable {};

TEST_F(SaveDefaults, ImageFieldsAtTheirStoredOffsets) {
  use_rows({song_row("abcd", 1, 0x753, 0)});
  savedata_set_default();

  struct Case {
    const char* name;
    int offset;
    int width;
    u64 value;
  };
  // Multi-byte values list the lowest address in the last digits, so MaxStage 0x030102 means 2, 1
  // and 3 for entries 0 to 2. Negative fields appear as unsigned: bonus_count 0xFFFFFFEC is -20 in
  // 32 bits. Repeated entries pin the strides as well: ranking entries are 16 bytes apart (16544 +
  // 19 * 16 = 16848) and challenge subjects 12 (17940 + 5 * 12 = 18000).
  static const Case k_cases[] = {
      {"header Type..Area", 0, 5, 0x0114020201ull},
      {"header tmp", 5, 1, 0},
      {"header title", 6, 2, 19},
      {"header t_info", 8, 8, 0},
      {"Sound", 16, 1, 0},
      {"Voice", 17, 1, 2},
      {"Timing", 18, 1, 0},
      {"EditKey player 1 directions", 20, 4, 0x03020100},
      {"EditKey player 1 face", 24, 4, 0x03020100},
      {"EditKey player 1 shoulders", 28, 4, 0x08080808},
      {"EditKey player 2 directions", 32, 4, 0x07060504},
      {"EditKey player 2 face", 36, 4, 0x07060504},
      {"EditKey player 2 shoulders", 40, 4, 0x08080808},
      {"KeyConfig", 44, 4, 0x01010000},
      {"DModeSet..AutoSave", 48, 5, 0},
      {"Level", 56, 1, 3},
      {"MaxStage", 57, 3, 0x030102},
      {"GameOver", 60, 1, 1},
      {"TimeLimit..DefaultDifficulty", 61, 3, 0},
      {"BgEffect", 72, 1, 0},
      {"BgBright", 73, 1, 11},
      {"StepMarkColor, screen_x, screen_y", 75, 3, 0},
      {"FlickerFree", 78, 1, 1},
      {"DietMeasure", 80, 1, 0},
      {"DietDisplay, DietTime", 81, 2, 0x0101},
      {"Language", 88, 1, 0},
      {"DollDisp", 96, 1, 1},
      {"DollChara", 97, 3, 0x1B1B1B},
      {"DollGuestNum", 100, 1, 0},
      {"DollSelect", 101, 1, 1},
      {"nBoot", 12604, 4, 0},
      {"ranking 0 name", 16536, 4, 0x20424D4B},
      {"ranking 0 padding", 16540, 4, 0},
      {"ranking 0 score", 16544, 8, 46940160},
      {"ranking 19 score", 16848, 8, 46940160},
      {"ranking 20 name", 16856, 4, 0x20424D4B},
      {"ranking 20 score", 16864, 8, 573000},
      {"ranking 39 name", 17160, 4, 0x20424D4B},
      {"ranking 39 score", 17168, 8, 573000},
      {"popular cur_c, last_c", 14484, 4, 0},
      {"challenge bonus_count", 17928, 4, 0xFFFFFFECull},
      {"challenge subject 0 state", 17940, 1, 1},
      {"challenge subject 4 state", 17988, 1, 1},
      {"challenge subject 5 state", 18000, 1, 0},
      {"mg_run time", 28048, 4, 36000},
      {"mg_run fps", 28054, 1, 60},
      {"eyetoy_option", 28068, 4, 0x60000002},
      {"record padding", 39292, 4, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read_le(c.offset, c.width), c.value);
  }
}

// Level 0 means that the chart exists but has no record, and 255 that the song has no such chart.
// Each hex digit of a chart word stands for one slot, counted from the right, and the second word
// starts at slot 5: 0x00753 opens slots 0 to 2, 0x10000 opens slot 4 and a second word of 0x00003
// opens slot 5.
TEST_F(SaveDefaults, SongRecordsFollowTheTable) {
  use_rows({
      song_row("abcd", 1, 0x00753, 0),       // single basic, difficult, expert
      song_row("efgh", 2, 0x10000, 0x00003, 7), // hidden; single beginner, double basic
  });
  savedata_set_default();

  struct Case {
    const char* name;
    const _tag_cKMB8Record1& rec;
    u16 link;
    u8 level[10];
  };
  // The solo records differ in two ways: slot 5 is open even for the first song, which has no
  // double chart, and the hidden song keeps link 0 instead of 0xFFFF. Rows past the table have
  // link 0xFFFF and levels of 0, unlike empty rows inside it, which have link 0 and levels of 255.
  const Case k_cases[] = {
      {"song without double charts", SaveData.MRecord[0], 0, {0, 0, 0, 255, 255, 255, 255, 255, 255, 255}},
      {"hidden song", SaveData.MRecord[1], 0xFFFF, {255, 255, 255, 255, 0, 0, 255, 255, 255, 255}},
      {"empty table row", SaveData.MRecord[70], 0, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
      {"row past the table", SaveData.MRecord[77], 0xFFFF, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"solo, song", SaveData.mg_solo_MRecord[0], 0, {0, 0, 0, 255, 255, 0, 255, 255, 255, 255}},
      {"solo, hidden song", SaveData.mg_solo_MRecord[1], 0, {255, 255, 255, 255, 0, 0, 255, 255, 255, 255}},
      {"solo, row past the table", SaveData.mg_solo_MRecord[79], 0xFFFF, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.rec.LinkNum, c.link);
    for (int s = 0; s < 10; s++) EXPECT_EQ(c.rec.Level[s], c.level[s]) << "slot " << s;
  }
}

TEST_F(SaveDefaults, SoundModeRequests) {
  use_rows({});
  savedata_set_default();
  struct Case {
    u8 sound;
    u32 code;
  };
  // Values other than 0, 1 and 2 fall back to the code of mode 0, as 7 and 255 show.
  static const Case k_cases[] = {{0, 0xF064}, {1, 0xF065}, {2, 0xF066}, {7, 0xF064}, {255, 0xF064}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.sound);
    SaveData.Option.Sound = c.sound;
    // Drops the codes of earlier calls, so the comparison also proves that applying the options
    // sends exactly one request.
    g_sound_codes.clear();
    savedata_apply_options();
    EXPECT_EQ(g_sound_codes, std::vector<u32>{c.code});
  }
}

TEST_F(SaveDefaults, CourseOrdersRoundTripAndOversizedOnesStayOut) {
  // These lists belong to three separate order arrays in SaveData: 13 to oni_order[0], 29 to
  // nonstop_order[1] and 36 to dietprogram_order[2].
  oni_course* rows[] = {onimode_get_course_list(13), onimode_get_course_list(29),
                        onimode_get_course_list(36)};
  oni_course before[3];
  for (int i = 0; i < 3; i++) {
    ASSERT_NE(rows[i], nullptr);
    // The pointers lead into the live course table, which the test overwrites, so the rows are
    // copied here and put back at the end.
    before[i] = *rows[i];
    // Each row gets its own count, 4, 5 or 6, so an order copied to the wrong place would show.
    rows[i]->course_allnum = 4 + i;
    rows[i]->stage = 3;
  }
  use_rows({});
  savedata_set_default();
  EXPECT_EQ(SaveData.oni_order[0].course_allnum, 4u);
  EXPECT_EQ(SaveData.nonstop_order[1].course_allnum, 5u);
  EXPECT_EQ(SaveData.dietprogram_order[2].course_allnum, 6u);

  struct Case {
    const char* name;
    u32 allnum;
    u32 stage;
    u32 row_allnum_after; // what row 13 holds after applying
  };
  // Both counts may be at most 20; if either is larger, the row keeps its 4. The value 0xFFFFFFFF
  // would be -1 in a signed comparison and slip under the limit.
  static const Case k_cases[] = {
      {"a full order is applied", 20, 20, 20},
      {"more slots than a course has", 21, 3, 4},
      {"more stages than a course has", 8, 21, 4},
      {"a card's wild count", 0xFFFFFFFF, 1, 4},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // The first case leaves 20 in the row, so it goes back to 4 each time to show whether the
    // order was applied or refused.
    rows[0]->course_allnum = 4;
    SaveData.oni_order[0].course_allnum = c.allnum;
    SaveData.oni_order[0].stage = c.stage;
    savedata_apply_options();
    EXPECT_EQ(rows[0]->course_allnum, c.row_allnum_after);
  }
  for (int i = 0; i < 3; i++) *rows[i] = before[i];
}

TEST_F(SaveDefaults, OptionGettersLimitCardBytes) {
  use_rows({});
  savedata_set_default();
  _tag_cKMB8Option& o = SaveData.Option;
  // Each player has 12 entries, so indexes 13 and 14 are buttons 1 and 2 of the second player.
  o.EditKey[3] = 5;
  o.EditKey[13] = -3;
  o.EditKey[14] = 9;
  o.KeyConfig[0] = 200;
  o.KeyConfig[1] = 6;
  o.Level = 8;
  o.MaxStage[1] = 250;
  o.DollChara[2] = 40;
  o.StepMarkColor = 3;
  o.BgEffect = 9;
  o.BgBright = 16;

  struct Case {
    const char* name;
    int got;
    int want;
  };
  // The getters run while this table is being built, so it has to come after the changed bytes.
  // Some values are cut to the nearest limit (Level 8 gives 7, BgBright 16 gives 15), while
  // StepMarkColor and BgEffect fall back to 0 and a bad EditKey gives 8. Button 12 of player 0
  // must also give 8 and not run on into the second player's entries, the first of which holds 4.
  const Case k_cases[] = {
      {"EditKey in range", opt_edit_key(0, 3), 5},
      {"EditKey negative", opt_edit_key(1, 1), 8},
      {"EditKey past the panels", opt_edit_key(1, 2), 8},
      {"EditKey button out of range", opt_edit_key(0, 12), 8},
      {"shoulder layout", opt_key_layout_lr(), 7},
      {"direction layout", opt_key_layout_dir(), 5},
      {"Level", opt_level(), 7},
      {"MaxStage", opt_max_stage(1), 4},
      {"MaxStage default", opt_max_stage(2), 3},
      {"DollChara", opt_doll_chara(2), 29},
      {"DollChara default", opt_doll_chara(0), 27},
      {"StepMarkColor", opt_step_mark_color(), 0},
      {"BgEffect", opt_bg_effect(), 0},
      {"BgBright", opt_bg_bright(), 15},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.want);
  }
  // The stored bytes stay as the card had them.
  EXPECT_EQ(o.KeyConfig[0], 200);
  EXPECT_EQ(o.EditKey[13], -3);
}

TEST(SaveLanguage, StoredAndReturned) {
  // Code 5 comes back unchanged too, so the setter doesn't cut the value to a range.
  for (int code : {1, 0, 5}) {
    sys_set_language(code);
    EXPECT_EQ(sys_get_language(), code);
  }
  // The language is global state, so it goes back to 0, its value in the default image.
  sys_set_language(0);
}

TEST(CourseRecord, MissesAreSummedAtFullWidthAndStoredCapped) {
  struct Case {
    const char* name;
    u32 c3, c4, c5, freeze_ng;
    bool force_exit;
    u8 stored, full_combo;
  };
  // The sum 100 + 100 + 56 = 256 would become 0 in a u8 and look like a full combo, so the flag
  // has to come from the wide sum and only the stored value is capped at 255. Freeze misses add to
  // the stored count but don't break the full combo: 3 of them store 3 and keep the flag. A forced
  // exit loses the flag even with no misses.
  static const Case k_cases[] = {
      {"none", 0, 0, 0, 0, false, 0, 1},
      {"256 misses are no full combo", 256, 0, 0, 0, false, 255, 0},
      {"spread over the three counts", 100, 100, 56, 0, false, 255, 0},
      {"freeze arrows let go come after the judgement", 0, 0, 0, 3, false, 3, 1},
      {"a forced exit", 0, 0, 0, 0, true, 0, 0},
      {"a few", 2, 1, 4, 1, false, 8, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    CourseMisses m = savedata_course_misses(c.c3, c.c4, c.c5, c.freeze_ng, c.force_exit);
    EXPECT_EQ(m.stored, c.stored);
    EXPECT_EQ(m.full_combo, c.full_combo);
  }
}
