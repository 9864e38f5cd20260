// The result screen with its pop-up (AGAIN, CHECK, MENU, CANCEL) over the
// play screen's stage result display, the CHECK review with its pop-up
// (MENU, BACK, CANCEL), bar cursor and two views, and the timing class of
// a judged step.
#include "train/train.h"
#include "train/train_draw.h"

#include "core/pad.h"                   // PAD_*
#include "core/sound.h"                 // SdRequest
#include "core/sys_w.h"                 // g_sys_w.u_counter
#include "core/util.h"                  // cyc_prev, cyc_next
#include "render/gs_state.h"            // gs_fade_start_far, gs_fade_step, gs_fade_get_tag
#include "src/AM/q840/play/game_w.h"    // sequence
#include "src/AM/q840/play/play_seam.h" // the result display

namespace {

// Runs the result screen and the CHECK review as two step functions, each returning the loop state
// to run next. Input handlers ask for a change by starting a fade with a destination tag, and the
// step functions act on that tag once the fade reports its end. Cursors, pop-up levels and the
// fade tag live in the one shared TrainWork. Separately, a judged step is classed by how far its
// judge count lies from its music count.
TrainWork& tw() { return *train_get_work(); }

// Paired by index with k_late as inclusive offsets around the music count. Each window contains
// the one before it, so a search from index 0 finds the tightest match.
const s32 k_early[5] = {-2, -5, -14, -20, -24};
const s32 k_late[5] = {2, 6, 13, 19, 29};

// Pop-up help texts are the pack's lines from TRAIN_POPUP_LINE on.
void popup_help(int id) { train_help_show(TRAIN_POPUP_LINE + id); }

void back_to_menu() {
  train_apply_options();
  train_load_chart();
  train_help_refresh();
  train_fade(0, TRAIN_TAG_MENU);
}

void result_input() {
  TrainWork& w = tw();
  if (w.fade_tag != 0) return;
  train_idle_count();
  // The cursor moves only while the pop-up is open; cyc_prev and cyc_next get 4, the number of
  // entries.
  if (w.result_popup_open && (train_pad_repeat & (PAD_UP | PAD_DOWN))) {
    bool up = (train_pad_repeat & PAD_UP) != 0;
    w.result_popup_cursor = static_cast<u8>(up ? cyc_prev(w.result_popup_cursor, 4) : cyc_next(w.result_popup_cursor, 4));
    popup_help(w.result_popup_cursor);
    train_help_scroll_reset();
    SdRequest(TRAIN_SE_CURSOR);
  } else if ((train_pad_trigger & PAD_CIRCLE) && w.popup_slide >= 24) {
    if (!w.result_popup_open) {
      w.result_popup_open = 1;
      popup_help(0);
      SdRequest(TRAIN_SE_OPEN);
    } else if (w.result_popup_cursor == 3) {
      w.result_popup_open = 0;
    } else {
      // Indexed by the cursor; entry 3 has no tag because the branch above closes the pop-up for
      // it.
      static const u8 k_tags[3] = {TRAIN_TAG_RUN, TRAIN_TAG_CHECK, TRAIN_TAG_MENU};
      train_fade(1, k_tags[w.result_popup_cursor]);
      w.result_decided = 1;
      SdRequest(TRAIN_SE_DECIDE);
      g_sys_w.u_counter = 596;
    }
  } else if ((train_pad_trigger & PAD_CROSS) && w.result_popup_open) {
    w.result_popup_open = 0;
    SdRequest(TRAIN_SE_CANCEL);
  }
}

void check_input() {
  TrainWork& w = tw();
  if (w.fade_tag != 0) return;
  train_idle_count();
  TrainBarRange r = train_bar_range[w.range_choice & 1];
  bool up = (train_pad_held & PAD_UP) != 0, down = (train_pad_held & PAD_DOWN) != 0;
  if (up || down) {
    u32 bit = up ? PAD_UP : PAD_DOWN;
    // A fresh press restarts the repeat count, which train_check_step advances after this handler,
    // so the press itself is seen as 0.
    if (train_pad_trigger & bit) w.hold_count = 0;
    int rep = train_hold_repeat(w.hold_count);
    if (rep == 0) return;
    if (!w.check_popup_open) {
      int d = up ? -1 : 1;
      // Computed as int before the u8 store, so stepping up from bar 0 gives -1 and is refused
      // instead of wrapping to 255. The range's end is exclusive.
      int bar = w.check_bar + d;
      if (bar < r.start || bar > r.end - 1) return; // silent at the limits
      w.check_bar = static_cast<u8>(bar);
      w.fast_scroll = rep == 3;
      w.bar_scroll = static_cast<s16>(d * (w.fast_scroll ? 4 : 8));
      SdRequest(TRAIN_SE_BAR);
    } else {
      w.check_popup_cursor = static_cast<u8>(up ? cyc_prev(w.check_popup_cursor, 3) : cyc_next(w.check_popup_cursor, 3));
      static const int k_help[3] = {2, 4, 3};
      popup_help(k_help[w.check_popup_cursor]);
      SdRequest(TRAIN_SE_CURSOR);
    }
  } else if (train_pad_trigger & PAD_CIRCLE) {
    if (!w.check_popup_open) {
      w.check_popup_open = 1;
      popup_help(2);
      SdRequest(TRAIN_SE_OPEN);
    } else if (w.check_popup_cursor == 2) {
      w.check_popup_open = 0;
      SdRequest(TRAIN_SE_DECIDE);
    } else {
      train_fade(1, w.check_popup_cursor == 1 ? TRAIN_TAG_RESULT : TRAIN_TAG_MENU);
      SdRequest(TRAIN_SE_DECIDE);
      w.play_timer = 0;
    }
  } else if (train_pad_trigger & PAD_CROSS) {
    if (w.check_popup_open) {
      w.check_popup_open = 0;
      SdRequest(TRAIN_SE_CANCEL);
    } else {
      train_fade(1, TRAIN_TAG_MENU);
      SdRequest(TRAIN_SE_BACK);
    }
  } else if (train_pad_trigger & PAD_START) {
    w.check_view ^= 1;
    SdRequest(TRAIN_SE_VIEW);
  }
}

} // namespace

// Packs the window index into the low half and the side into the high half: 0 exact, 1 early, 2
// late. With music count 100 and judge count 107, windows 98..102 and 95..106 miss, 86..113 hits,
// and the result is 2 | 2 << 16.
u32 train_step_timing(const sequence& rec) {
  s32 m = rec.music_count, j = rec.judge_count;
  for (int i = 0; i < 5; i++) {
    if (m + k_early[i] <= j && j <= m + k_late[i]) {
      u32 cls = j < m ? 1 : j > m ? 2 : 0;
      return static_cast<u32>(i) | cls << 16;
    }
  }
  // Outside the widest window, -24..+29, index and side take values that no hit can return.
  return 5u | 3u << 16;
}

u8 train_result_step() {
  TrainWork& w = tw();
  play_seam().result_disp(train_result_work);
  train_result_draw(&w);
  // Counts down to 400 and rests there; a decision stops the countdown, keeping the 596 set by
  // result_input.
  if (w.result_decided == 0 && g_sys_w.u_counter >= 401) g_sys_w.u_counter--;
  if (w.fade_tag == 0 || w.fade_tag == TRAIN_TAG_RESULT) {
    if (w.dim_level > 0) w.dim_level--;
    if (w.popup_slide < 24) w.popup_slide++;
  } else {
    if (w.dim_level < 12) w.dim_level++;
    if (w.popup_slide > 0) w.popup_slide--;
  }
  if (w.fade_tag != 0 && gs_fade_step() != 0) {
    switch (gs_fade_get_tag()) {
      case TRAIN_TAG_CHECK: {
        w.check_popup_open = w.check_popup_level = w.check_popup_cursor = 0;
        w.check_view = 0;
        w.check_bar = train_bar_range[w.range_choice & 1].start;
        w.play_timer = 0;
        train_fade(0, TRAIN_TAG_CHECK);
        return TRAIN_LOOP_CHECK;
      }
      // The fade in has ended; clearing the tag lets result_input below take input in this same
      // call.
      case TRAIN_TAG_RESULT: w.fade_tag = 0; break;
      case TRAIN_TAG_RUN:
        train_apply_options();
        train_load_chart();
        w.fade_tag = 0;
        train_help_refresh();
        return TRAIN_LOOP_RUN_SETUP;
      case TRAIN_TAG_MENU: back_to_menu(); return TRAIN_LOOP_MENU;
      default: break;
    }
  }
  result_input();
  if (w.result_popup_open) {
    if (w.result_popup_level < 16) w.result_popup_level++;
    // Lifts a low counter once: 0 becomes 100, which no longer passes the test.
    if (g_sys_w.u_counter < 100) g_sys_w.u_counter += 100;
  } else if (w.result_popup_level > 0) {
    w.result_popup_level--;
  }
  return TRAIN_LOOP_RESULT;
}

u8 train_check_step() {
  TrainWork& w = tw();
  // The screen's own tag means a fade in, so only another tag darkens it.
  if (w.fade_tag != 0 && w.fade_tag != TRAIN_TAG_CHECK) {
    if (w.dim_level < 12) w.dim_level++;
  } else if (w.dim_level > 0) {
    w.dim_level--;
  }
  if (w.fade_tag != 0 && gs_fade_step() != 0) {
    switch (gs_fade_get_tag()) {
      case TRAIN_TAG_CHECK: w.fade_tag = 0; break;
      case TRAIN_TAG_RESULT:
        g_sys_w.u_counter = 0;
        train_result_open();
        train_fade(0, TRAIN_TAG_RESULT);
        return TRAIN_LOOP_RESULT;
      case TRAIN_TAG_MENU: back_to_menu(); return TRAIN_LOOP_MENU;
      default: break;
    }
  }
  check_input();
  w.anim_clock += 16;
  w.hold_count++;
  // Runs after check_input and before drawing, so a new scroll of 8 is first drawn as 7 and
  // settles at 0 on the eighth call.
  if (w.bar_scroll > 0) w.bar_scroll--;
  else if (w.bar_scroll < 0) w.bar_scroll++;
  if (w.check_popup_open) {
    if (w.check_popup_level < 16) w.check_popup_level++;
  } else if (w.check_popup_level > 0) {
    w.check_popup_level--;
  }
  train_check_draw(&w);
  return TRAIN_LOOP_CHECK;
}
