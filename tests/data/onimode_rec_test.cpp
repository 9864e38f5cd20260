// The courses' clear checks over the save data's course records.
#include "data/diet.h"
#include "data/savedata.h"
#include "src/AM/q840/play/game_w.h"
#include "src/AM/q840/play/onimode.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Clears the global SaveData for each table row, marks at most one course record as cleared, sets
// the difficulty in g_game_w and compares both checks with the row. The easy record sits 15 below
// the course's own number: record 17 reads easy index 2, record 28 reads 13. The pass check
// depends on the difficulty, while the secret check accepts record 17's hard clear at difficulty 0
// too.
struct ClearCase {
  const char* what;
  int record, style;
  int oni, nonstop_hard, nonstop_easy; // record index cleared (-1 none)
  int difficulty;
  int passed, secret;
};

TEST(CourseClearTest, ChecksReadTheirRecords) {
  static const ClearCase k_cases[] = {
      {"course with lives cleared", 3, 0, 3, -1, -1, 0, 1, 0},
      {"other style not cleared", 3, 1, -1, -1, -1, 0, 0, 0},
      {"nonstop easy record", 17, 0, -1, -1, 2, 0, 1, 1},
      {"nonstop hard record at difficulty 1", 17, 0, -1, 17, -1, 1, 1, 1},
      {"hard record unread at difficulty 0", 17, 0, -1, 17, -1, 0, 0, 1},
      {"order course never reads the hard record", 28, 0, -1, 28, -1, 1, 0, 0},
      {"order course reads the easy record", 28, 0, -1, -1, 13, 1, 1, 1},
      {"workout range", 31, 0, -1, -1, -1, 0, 0, 0},
      {"bad record", 36, 0, -1, -1, -1, 0, -1, -1},
      {"bad style", 2, 2, -1, -1, -1, 0, -1, -1},
  };
  for (const ClearCase& c : k_cases) {
    SCOPED_TRACE(c.what);
    std::memset(&SaveData, 0, sizeof SaveData);
    // The bad style 2 falls back to 0 here, so that the setup stays inside ClearNum while the
    // checks still get 2.
    int style = c.style == 1 ? 1 : 0;
    if (c.oni >= 0) SaveData.OniRecord[c.oni].ClearNum[0] = 1;
    if (c.nonstop_hard >= 0) SaveData.NonstopRecord[c.nonstop_hard].ClearNum[style] = 2;
    if (c.nonstop_easy >= 0) SaveData.NonstopRecord[c.nonstop_easy].ClearNum[style] = 1;
    g_game_w.oni_nonstop_difficulty = static_cast<s8>(c.difficulty);
    EXPECT_EQ(is_oni_course_passed(c.record, c.style), c.passed);
    EXPECT_EQ(is_non_course_passed_for_secret(c.record, c.style), c.secret);
  }
  // Record 31 gave 0 in the table above, so after this clear the calories alone turn it into a
  // pass.
  std::memset(&SaveData, 0, sizeof SaveData);
  SaveData.diet_calorie_record[1].program_calorie[3] = 500;
  EXPECT_EQ(is_oni_course_passed(31, 0), 1) << "a workout program with calories";
  g_game_w.oni_nonstop_difficulty = 0;
}

} // namespace
