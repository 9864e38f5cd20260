// savedump: every member of the record is printed, a card file reads back
// as the image it holds, and a file of the wrong length is refused.
#include "data/savedata.h"

#include "tests/support/test_dir.h" // the test's own folder
#include "tests/support/test_run.h" // test_run

#include <gtest/gtest.h>

#include <cstdio> // fopen
#include <string>

namespace {

// Runs the savedump program as a child process and judges it by its exit status and its printed
// text. The record dump is checked line by line, once for the built-in defaults and once for a
// card image written to the test folder. Inputs of a wrong length and a path with no file must end
// in a nonzero status and a message that tells the cause.
typedef TestRun ToolRun;

// The tool's error stream is joined to its output, so r.out also holds the refusal messages that
// the length tests search for.
ToolRun run(const std::string& args) { return test_run(std::string(SAVEDUMP_PATH) + " " + args + " 2>&1"); }

// Opening with "wb" empties an older file of the same tag, so cases can share one path, and a size
// of 0 leaves an empty file. The caller removes the file.
std::string temp_file(const char* tag, const void* data, size_t size) {
  std::string path = test_dir() + "savedump_" + tag;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f != nullptr) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

// Matches only at the start of a line: "nMusic =" is not found inside a longer name that ends in
// nMusic. A prefix that ends in a newline pins the whole line, one that ends in "=" just the name.
bool has_line_starting(const std::string& out, const std::string& prefix) {
  return out.rfind(prefix, 0) == 0 || out.find("\n" + prefix) != std::string::npos;
}

} // namespace

TEST(Savedump, DefaultPrintsEveryMember) {
  ToolRun r = run("--default");
  ASSERT_EQ(r.status, 0) << r.out;
  static const char* const k_lines[] = {
      "CommonHeader.Type = 1\n", "CommonHeader.Version = 20\n", "CommonHeader.title = 19\n",
      "Option.EditKey = 0 1 2 3 0 1 2 3 8 8 8 8 4 5 6 7 4 5 6 7 8 8 8 8\n",
      "Option.KeyConfig = 0 0 1 1\n", "Option.Level = 3\n", "Option.MaxStage = 2 1 3\n",
      "Option.BgBright = 11\n", "Option.FlickerFree = 1\n", "Option.DollChara = 27 27 27\n",
      "MRecord[0].Score =", "MRecord[79].LinkNum = 65535\n", "InfoData.Information =",
      "InfoData.UnlockedNum =", "InfoData.unum =", "nMusic =", "nBoot =", "nPlayerType =",
      "nDifficulty =", "nwork =", "LessonWork =", "OniRecord[14].ClearNum =",
      "NonstopRecord[29].is_full_combo_flag =", "popular.cur_c = 0\n", "popular.last_c = 0\n",
      "popular.count[255] =", "high_score[0].name = \"KMB \"\n", "high_score[19].score = 46940160\n",
      "high_score[39].score = 573000\n", "HideFlag =", "HideNewFlag =", "HideDoll =",
      "HideNewDoll =", "HideDollWk =", "EdsRecords.reg[1].p_double[2].stage =",
      "EdsRecords.PlayFlag =", "challenge.bonus_count = -20\n", "challenge.subject[99] =",
      "oni_order[2].mode[19] =", "nonstop_order[0].course_allnum =",
      "dietprogram_order[2].double_steps =", "diet_calorie_record[1].song_play_count[79] =",
      "mg_run.record.time = 36000\n", "mg_run.record.fps = 60\n", "nMusic_on_last_unlocked =",
      "eyetoy_option.bright = 96\n", "mg_block.hi_score =", "mg_coco.hi_score =",
      "mg_eat.hi_score =", "mg_solo_MRecord[79].Level =", "wk_save[1].calorie_check =",
      "padding = 0 0 0 0\n",
  };
  for (const char* line : k_lines) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(has_line_starting(r.out, line));
  }
}

TEST(Savedump, CardFileReadsAsItsImage) {
  savedata_set_default();
  SaveData.nBoot = 1234;
  // Index 5 holds 1 by default, so the printed row turns from 0 1 2 3 0 1 into 0 1 2 3 0 -7.
  SaveData.Option.EditKey[5] = -7;
  SaveData.high_score[3].name[1] = '\x01';
  std::string path = temp_file("image", &SaveData, SAVE_DATA_SIZE);
  ToolRun r = run(path);
  // Removed before the first ASSERT, which would leave the test and the file behind.
  std::remove(path.c_str());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has_line_starting(r.out, "nBoot = 1234\n"));
  EXPECT_TRUE(has_line_starting(r.out, "Option.EditKey = 0 1 2 3 0 -7 "));
  EXPECT_TRUE(has_line_starting(r.out, "high_score[3].name = \"K\\x01B \"\n"));
}

TEST(Savedump, WrongLengthsAreRefused) {
  // One byte more than the record, so the longest case still reads inside the array.
  static char bytes[SAVE_DATA_SIZE + 1];
  struct Case {
    const char* name;
    size_t size;
    const char* says;
  };
  static const Case k_cases[] = {
      {"empty", 0, "0 bytes, shorter"},
      {"one short", SAVE_DATA_SIZE - 1, "39295 bytes, shorter"},
      {"one long", SAVE_DATA_SIZE + 1, "39297 bytes, longer"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    std::string path = temp_file("len", bytes, c.size);
    ToolRun r = run(path);
    std::remove(path.c_str());
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    // No member line may come out before the refusal.
    EXPECT_EQ(r.out.find(" = "), std::string::npos);
  }
  ToolRun missing = run(test_dir() + "savedump_no_such_file");
  EXPECT_NE(missing.status, 0);
  EXPECT_NE(missing.out.find("cannot be read"), std::string::npos);
}
