// The save update after a single-player play of a subject: the play count
// and time, the clear and the first clear, the subject's state, the
// perfect clear by the subject's rule, the unlock points and the help
// counter. Counts stop at 9,999 and times at 35,999 seconds.
#include "src/CS/challenge/chal.h"

#include "data/savedata.h" // SaveData.challenge

#include <algorithm> // max

namespace {

constexpr u16 COUNT_MAX = 9999, TIME_MAX = 35999;
constexpr int HELP_NOTICE = 50;

bool perfect(int rule, const g_each_w& pl, int subject) {
  const eval_w& e = pl.stage_evaluation;
  bool clean = e.value_ct[3] == 0 && e.value_ct[4] == 0 && e.value_ct[5] == 0;
  switch (rule) {
    case 0: return true;
    case 1: return clean && e.freez_value_ct[1] == 0;
    case 2: return pl.cur_life == chal_data_get_start_life(subject);
    case 3: return clean;
    default: return false;
  }
}

} // namespace

s32 chal_update_save_data() {
  ChalWork* w = chal_get_work();
  int s = w->cur_subject;
  int p = w->start_pid == 1 ? 1 : 0;
  ChalSubjectRecord& r = SaveData.challenge.subject[s];

  u32 t = static_cast<u32>(std::max(w->game_time / 60, 1));
  if (r.play_count < COUNT_MAX) r.play_count++;
  r.play_time = r.play_time + t >= TIME_MAX ? TIME_MAX : static_cast<u16>(r.play_time + t);

  s32 points;
  if (w->pass_flg[p]) {
    r.state = 3;
    if (r.clear_count < COUNT_MAX) r.clear_count++;
    if (r.first_clear_count == 0) {
      r.first_clear_count = r.play_count;
      r.first_clear_time = r.play_time;
      points = chal_get_unlock_point(w->cur_side);
    } else {
      points = 1;
    }
    if (!chal_get_subject_perfect_clear(s) &&
        perfect(static_cast<int>(chal_data_get_perfect_type(s)), g_game_w.player[p], s))
      chal_set_subject_perfect_clear(s);
  } else {
    if (chal_get_subject_state(s) != 3) r.state = 2;
    points = w->is_force_exit ? 0 : 1;
    w->is_retry = 1;
  }

  s32 bonus = chal_add_bonus_count(points);
  int help = chal_get_help_count();
  if (help >= 1 && help <= HELP_NOTICE && bonus > 0) {
    help++;
    SaveData.challenge.help_count = static_cast<s8>(help);
    if (help == HELP_NOTICE) w->is_disp_unlock_mess = 1;
  }
  return bonus;
}
