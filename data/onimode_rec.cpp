// The course table's lookup and the courses' clear checks over the course
// records of the save data. They sit with the save data because the
// records, the unlock rules and the information checks ask them.
#include "data/diet.h"     // diet_get_program_calorie
#include "data/savedata.h" // SaveData.OniRecord, NonstopRecord
#include "src/AM/q840/play/game_w.h"
#include "src/AM/q840/play/onimode.h"

namespace {

constexpr int ONI_RECORDS = 15;
constexpr int NONSTOP_RECORDS = 30;
constexpr int COURSE_RECORDS = 36;

bool bad(int r, int style) { return r < 0 || r >= COURSE_RECORDS || style < 0 || style > 1; }

bool cleared(const _tag_cKMB8OniRecord1& rec, int style) { return rec.ClearNum[style] != 0; }

bool order_course(int r) {
  const oni_course* c = onimode_get_course_list(r + 1);
  return c && c->flag == ONI_FLAG_ORDER;
}

} // namespace

oni_course* onimode_get_course_list(int id) {
  return (id >= 1 && id <= ONI_COURSE_MAX) ? &course_list[id - 1] : nullptr;
}

int is_oni_course_passed(int r, int style) {
  if (bad(r, style)) return -1;
  if (r < ONI_RECORDS) return cleared(SaveData.OniRecord[r], style);
  if (r < NONSTOP_RECORDS) {
    bool harder = g_game_w.oni_nonstop_difficulty == 1 && !order_course(r);
    return cleared(SaveData.NonstopRecord[harder ? r : r - ONI_RECORDS], style);
  }
  for (int p = 0; p < 2; p++)
    if (diet_get_program_calorie(p, r - 28) != 0) return 1;
  return 0;
}

int is_non_course_passed_for_secret(int r, int style) {
  if (bad(r, style)) return -1;
  if (r < ONI_RECORDS || r >= NONSTOP_RECORDS) return 0;
  if (!order_course(r) && cleared(SaveData.NonstopRecord[r], style)) return 1;
  return cleared(SaveData.NonstopRecord[r - ONI_RECORDS], style);
}
