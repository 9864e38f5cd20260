// The operation-guide bar along the bottom of the front-end screens: a
// dark strip with up to four button hints (an icon, then a label), chosen
// by the guide kind of the screen and the screen's state bits, sliding up
// over the last quarter of the screen's entrance and down again over the
// first quarter of its exit. The hints pulse with a 64-frame period.
#include "src/CS/fe_parts/fe_parts.h"

#include "core/sys_w.h"              // v_counter
#include "data/savedata.h"           // Option.MaxStage
#include "src/AM/q840/play/game_w.h" // bar_state and the mode fields
#include "src/AM/q840/play/onimode.h" // onimode_get_course_list

namespace {

// fe_bar_disp turns the screen's time into a row, and fe_bar_draw puts the strip there, has
// fe_bar_hints fill a small array from the guide kind and the flags in g_game_w, and hands the
// hints to fe_bar_item two at a time. The width tables serve both the layout and the drawing, so a
// changed label picture needs its width changed here to keep the spacing right.
constexpr int k_label_w[18] = {142, 156, 102, 42, 82, 122, 108, 92, 74, 42, 42, 42, 60, 42, 102, 102, 112, 80};
constexpr int k_icon_w[8] = {24, 24, 24, 24, 44, 44, 56, 56};
constexpr int k_icon_h[8] = {24, 24, 24, 24, 24, 24, 16, 16};
constexpr int SPR_LABELS = 25, SPR_ICON0 = 26;
constexpr int LABEL_H = 22;
constexpr int HINT_Z = 36864;
constexpr int SCENE_TRAINING = 48;
constexpr int ORDER_COURSE_FLAG = 18;

u32 g_blink_base; // v_counter rounded down to 64 at the music select's entry
u32 g_bar_hidden; // 0 shown

int iw(int icon) { return icon >= 0 && icon < 8 ? k_icon_w[icon] : 0; }
int lw(int label) { return label >= 0 && label < 18 ? k_label_w[label] : 0; }

// Builds a row of hints: `at` places the first, `then` the next by a gap.
struct Row {
  FeBarHint* out;
  int n = 0;
  int X;
  // Does not check for room: the longest rows here write four hints, and out has to hold them.
  void at(int icon, int label, int x) { out[n++] = {icon, label, x}; }
  // Centres icon, 4-pixel gap and label as one block. With X = -320, icon 1 (24) and label 3 (42)
  // give x = 0 - 21 - 14 = -35; the block is 70 wide and ends at 35.
  void centred(int icon, int label) { at(icon, label, X + 320 - lw(label) / 2 - (iw(icon) + 4) / 2); }
  // Needs a hint already in the row, since it reads out[n - 1]. The gap leaves out the 4 pixels
  // between icon and label, so 54 shows as 50: icon 5 with label 4 at -244 puts the next hint at
  // -244 + 44 + 82 + 54 = -64.
  void then(int icon, int label, int gap) {
    const FeBarHint& p = out[n - 1];
    at(icon, label, p.x + iw(p.icon) + lw(p.label) + gap);
  }
};

bool reduced() {
  const G_GAME_W_& g = g_game_w;
  return ((g.eyetoy_flag & 0x08) && g.hand_solo_seq_kind == 1) || g.mode_select_beginner != 0;
}

bool workout_course() { return g_game_w.diet_flg > 0 && g_game_w.oni_nonstop_mode == 2; }

bool ordered_course() {
  const oni_course* c = onimode_get_course_list(g_game_w.oni_nonstop_course_id);
  // An id without a course gives a null pointer, which counts as not ordered.
  return c && c->flag == ORDER_COURSE_FLAG;
}

void hints_music(Row& r) {
  const G_GAME_W_& g = g_game_w;
  u32 s = g.bar_state;
  if (g.oni_nonstop_mode != 0 || workout_course()) return;
  if (s & FE_BAR_COURSE_SHORTCUT) {
    r.at(5, 4, r.X + 76);
    // The sum comes to X + 480, the place the third hint has in the full row, so it does not move
    // when the middle one is left out.
    r.at(1, 3, r.X + 76 + iw(5) + lw(4) + 54 + iw(4) + lw(5) + 58);
  } else if (g.extra_stage != 0 || (s & FE_BAR_ROULETTE_RUN)) {
    r.centred(1, 3);
  } else if ((s & FE_BAR_ROULETTE_STOP) && reduced()) {
    r.centred(1, 3);
  } else if (s & FE_BAR_ROULETTE_STOP) {
    r.at(4, 5, r.X + 136 - lw(5) / 2);
    r.at(1, 3, r.X + 480 - lw(3) / 2);
  } else if (s & FE_BAR_EDIT_A) {
    r.at(5, 7, r.X + 108);
    r.then(1, 3, 72);
    r.then(0, 9, 76);
  } else if (!(s & FE_BAR_EDIT_B) && reduced()) {
    r.at(5, 4, r.X + 160 - lw(4) / 2 - (iw(5) + 4) / 2);
    r.at(1, 3, r.X + 480 - lw(3) / 2);
  } else if (!(s & FE_BAR_EDIT_B)) {
    r.at(5, 4, r.X + 76);
    r.then(4, 5, 54);
    r.then(1, 3, 58);
  } else if ((g_sys_w.v_counter - g_blink_base) / 32 % 24 < 12) {
    // This row and the single hint below take turns, 12 blocks of 32 frames each, so 384 frames
    // apiece, counted from g_blink_base.
    r.at(5, 7, r.X + 64);
    r.then(4, 8, 36);
    r.then(1, 3, 40);
    r.then(0, 9, 40);
  } else {
    r.centred(6, 17);
  }
}

void hints_result_pair(Row& r) {
  r.at(1, 12, r.X + 160 - lw(12) / 2);
  r.at(0, 13, r.X + 480 - lw(13) / 2 - (iw(0) + 4) / 2);
}

void hints_course(Row& r) {
  const G_GAME_W_& g = g_game_w;
  if (g.oni_nonstop_mode == 0 && !workout_course()) return;
  // The stage option flag is tested ahead of the ordering step, so its hints win when both are
  // set.
  if (g.oni_order_selopt != 0 && (g.bar_state & FE_BAR_STAGE_OPT_DEFAULT)) {
    r.at(4, 14, r.X + 110);
    r.then(1, 3, 96);
    r.then(0, 9, 96);
  } else if (g.oni_order_selopt != 0) {
    r.at(5, 15, r.X + 110);
    r.then(4, 14, 54);
    r.then(0, 9, 58);
  } else if (g.oni_order_step >= 2 && g.oni_order_step <= 5) {
    r.at(5, 4, r.X + 82);
    r.then(4, (g.bar_state & FE_BAR_ORDER_EDIT) ? 16 : 5, 24);
    r.then(1, 3, 28);
    r.then(6, 13, 28);
  } else if (g.oni_nonstop_mode == 2 && ordered_course()) {
    r.at(5, 6, r.X + 112);
    r.then(4, 14, 54);
    r.then(1, 3, 58);
  } else if (g.oni_nonstop_mode == 2) {
    r.at(5, 6, r.X + 112);
    r.then(4, 5, 44);
    r.then(1, 3, 48);
  } else if (ordered_course()) {
    r.at(5, 6, r.X + 108);
    r.then(4, 14, 54);
    r.then(1, 3, 58);
  } else {
    r.at(5, 6, r.X + 202 - lw(6) / 2);
    r.at(1, 3, r.X + 494 - lw(3) / 2);
  }
}

} // namespace

int fe_bar_label_width(int label) { return lw(label); }
int fe_bar_icon_width(int icon) { return iw(icon); }

// Returns how many hints were written to out; an unknown kind writes none and returns 0, which
// leaves the strip empty.
int fe_bar_hints(int kind, int x, FeBarHint* out) {
  const G_GAME_W_& g = g_game_w;
  Row r{out, 0, x};
  switch (kind) {
  case FE_BAR_STYLE:
    r.at(5, 0, x + 188 - lw(0) / 2);
    r.at(1, 3, x + 488 - lw(3) / 2);
    break;
  case FE_BAR_OPTIONS:
    if (g.bar_state & FE_BAR_COSTUMES) {
      r.at(5, 1, x + 72);
      r.then(4, 2, 34);
      r.then(1, 3, 38);
    } else {
      r.at(5, 1, x + 184 - lw(1) / 2);
      r.at(1, 3, x + 480 - lw(3) / 2);
    }
    break;
  case FE_BAR_MUSIC: hints_music(r); break;
  case FE_BAR_STAGE_RESULT: {
    // Chips still to play: 3 at the start, 1 extra and 4 used leave 0. In event mode, with
    // MaxStage[1] set and no chip lost, that leaves a single hint instead of the pair.
    int left = g.start_chip + g.extra_chip - g.use_chip;
    if (g.event_mode != 0 && SaveData.Option.MaxStage[1] != 0 && left == 0 && g.lost_chip == 0)
      r.centred(1, 12);
    else if (g.event_mode != 0)
      hints_result_pair(r);
    else if (SaveData.Option.MaxStage[1] == 0 && g.extra_stage == 0)
      r.centred(1, 13);
    else
      r.centred(1, 12);
    break;
  }
  case FE_BAR_RESULT:
    if (g.event_mode != 0)
      hints_result_pair(r);
    else
      r.centred(1, 13);
    break;
  case FE_BAR_COURSE: hints_course(r); break;
  case FE_BAR_OPTION_SELECT:
    if (g.bar_state & FE_BAR_ALL_OK) {
      r.centred(1, 3);
    } else {
      r.at(5, 15, x + 76);
      r.then(4, 14, 54);
      r.then(1, 3, 58);
    }
    break;
  default: break;
  }
  return r.n;
}

void fe_bar_item(int, int, int label1, int label2, int icon1, int icon2, int x1, int x2, int y, int b) {
  const int labels[2] = {label1, label2}, icons[2] = {icon1, icon2}, xs[2] = {x1, x2};
  for (int k = 0; k < 2; k++) {
    // A label of -1 marks an unused slot, which fe_bar_draw passes when the row has an odd number
    // of hints.
    if (labels[k] < 0 || labels[k] >= 18) continue;
    int icon = icons[k] >= 0 && icons[k] < 8 ? icons[k] : -1;
    int w = 0;
    if (icon >= 0) {
      // Icons 6 and 7 are 16 high against 24 for the others, so 4 rows down centres them; this is
      // done in the second slot only.
      int dy = k == 1 && icon >= 6 ? 4 : 0;
      fe_sprite(SPR_ICON0 + icon, xs[k], y + dy, 0, 0, k_icon_w[icon], k_icon_h[icon], HINT_Z, b, b, b);
      w = k_icon_w[icon];
    }
    // The labels lie one below another in a single picture, 22 rows each, so label 3 starts at row
    // 66.
    fe_sprite(SPR_LABELS, xs[k] + w + 4, y, 0, LABEL_H * labels[k], k_label_w[labels[k]], LABEL_H, HINT_Z, b, b, b);
  }
}

int fe_bar_draw(int obj, int count, int x, int y, int kind) {
  fe_rect(x, y - 4, 640, 32, kind == FE_BAR_MUSIC ? 12288 : 4096, 0, 0, 0, 64);
  FeBarHint h[FE_BAR_HINTS_MAX];
  int n = fe_bar_hints(kind, x, h);
  int b = (g_sys_w.v_counter & 32) ? 128 : 64;
  for (int i = 0; i < n; i += 2) {
    bool pair = i + 1 < n;
    fe_bar_item(obj, count, h[i].label, pair ? h[i + 1].label : -1, h[i].icon, pair ? h[i + 1].icon : -1, h[i].x,
                pair ? h[i + 1].x : 0, y, b);
  }
  return count;
}

// The time runs past duration during the exit. For duration 64, time 48 gives 228 (hidden), 56
// gives 212, 64 gives 196 (fully up), 72 gives 212 and 80 gives 228. At 228 the strip's top edge
// is at 224, just below the 448-line screen.
int fe_bar_row(int time, int duration) {
  // Without a duration the bar stands fully up at 196, and the division by zero is avoided.
  if (duration < 1) time = duration = 1;
  int level = time * 4096 / duration;
  int slide = level <= 4096 ? level - 3072 : 5120 - level;
  if (slide < 0) slide = 0;
  if (slide > 1024) slide = 1024;
  return 228 - slide * 32 / 1024;
}

int fe_bar_disp(int obj, int count, int kind, int time, int duration) {
  if (g_game_w.challenge_flag != 0 || g_bar_hidden != 0 || g_game_w.state == SCENE_TRAINING) return count;
  return fe_bar_draw(obj, count, -320, fe_bar_row(time, duration), kind);
}

// Rounding down to 64, as from 1000 to 960, makes the change of rows in hints_music fall on a step
// of the pulse.
void fe_bar_blink_reset() { g_blink_base = g_sys_w.v_counter & ~63u; }
void fe_bar_show() { g_bar_hidden = 0; }
