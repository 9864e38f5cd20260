// gamesim --train: enters the training mode (game mode 4, scene 48) as the
// mode menu's entry does, runs it on the pad scripts every field and
// prints each change of its loading state, loop state, fade tag, card
// phase, run state and menu settings, until the mode ends.
#include "tools/gamesim/gamesim_train.h"

#include "core/main/seams.h"         // game_seams_install
#include "core/sys_w.h"              // g_sys_w
#include "src/AM/q840/play/game_w.h" // g_game_w
#include "train/train.h"             // the mode and its work record

#include <cstdio> // printf

namespace {

struct TrainTrace {
  int load, loop, tag, card, run, player, step, assist, start, end, range, cursor, options, popup, view, check_bar;
  bool operator==(const TrainTrace&) const = default;
};

// Nothing printed yet: the first field always differs.
TrainTrace g_last = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

TrainTrace now() {
  const TrainWork& w = *train_get_work();
  return {w.load_state,  w.loop_state, w.fade_tag,       w.card_open ? w.card_phase : -1,
          g_game_w.train_state, w.player, w.edit_chosen ? 5 : w.step, w.assist,
          w.bar_start - w.first_bar, w.bar_end - w.first_bar, w.range_choice, w.cursor,
          w.options_open,
          w.loop_state == TRAIN_LOOP_CHECK ? w.check_popup_open : w.result_popup_open,
          w.check_view, w.check_bar - w.first_bar};
}

} // namespace

bool gamesim_train_step(long long frame, bool first) {
  if (first) {
    game_seams_install();
    g_sys_w.u_counter = 0;
    g_game_w.state = 48;
    train_mode_init();
    std::printf("%7lld training mode: scene %d\n", frame, g_game_w.state);
  }
  int done = train_mode_main();
  TrainTrace t = now();
  if (!(t == g_last)) {
    const TrainWork& w = *train_get_work();
    std::printf("%7lld train load %d loop %d tag %d card %d run %d | song %d \"%s\" player %d step %d assist %d "
                "bars %d-%d of %d range %d cursor %d options %d popup %d view %d check %d\n",
                frame, t.load, t.loop, t.tag, t.card, t.run, w.song, w.title, t.player, t.step, t.assist, t.start,
                t.end, w.bar_max - w.first_bar, t.range, t.cursor, t.options, t.popup, t.view, t.check_bar);
    if (t.loop == TRAIN_LOOP_RESULT && g_last.loop == TRAIN_LOOP_AFTER_RUN) {
      const eval_w& e = g_game_w.player[0].stage_evaluation;
      std::printf("%7lld train result: score %d, judged %d %d %d %d %d, missed %d, grade %d\n", frame, e.score,
                  e.value_ct[0], e.value_ct[1], e.value_ct[2], e.value_ct[3], e.value_ct[4], e.value_ct[5],
                  e.dance_level);
    }
  }
  g_last = t;
  if (done == 0) return true;
  std::printf("%7lld training mode left\n", frame);
  train_mode_term();
  return false;
}
