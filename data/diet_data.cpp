// The workout records, their shadows and the workout work area, and the
// records' defaults.
#include "data/diet.h"

#include <cstring> // memset, memcpy

_tag_cDietData diet_data[2];
_tag_cDietData diet_data_shadow[2];
_tag_cDietWork diet_work;

void diet_set_default(int player) {
  if (player < 0 || player > 1) return;
  _tag_cDietData& d = diet_data[player];
  std::memset(&d, 0, sizeof d);
  d.weight = 500;
  d.norm_type = 0;
  d.norm_time = 15;
  d.norm_calorie = 150;
  d.course = 0;
  for (_tag_cDietHistory& h : d.history) h.date = DIET_HISTORY_EMPTY;
  // The shadow starts as the record, so a refused save restores defaults,
  // not zeros.
  std::memcpy(&diet_data_shadow[player], &d, sizeof d);
}

namespace {
const _tag_cDietData& record(int player) { return diet_data[player == 1 ? 1 : 0]; }
} // namespace

int diet_get_weight(int player) { return record(player).weight; }

int diet_get_target_time(int player) {
  const _tag_cDietData& d = record(player);
  return d.norm_type == 2 ? d.norm_time * 60 : 0;
}

int diet_get_target_calorie(int player) {
  const _tag_cDietData& d = record(player);
  return d.norm_type == 1 ? d.norm_calorie : 0;
}

int diet_get_course_flag(int player) { return record(player).course == 1; }
