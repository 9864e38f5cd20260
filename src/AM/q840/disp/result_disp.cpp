// The stage result screen: per player the grade letter, the table of
// judgement counts, the score with its bonus counting up, freeze and combo
// figures, the song's banner, NEW RECORD and full-combo marks, the
// announcer's voice; then a decision, a time-out or (in event mode) a
// cancel. After the last stage of a game of two stages or more the same
// machine shows the total page. result_disp returns 1 while it runs and 4
// when it is done.
//
// A page's clock is t = s_counter - open_mark: it fades in over 16 frames,
// brings the grade in over the next 48, reads the pads from t = 49, and
// after a decision closes over 48 frames and holds the fade for 16 more.
//
// Needs: the panels (result_panel.cpp), the front-end helpers, sound
// requests, the sprite registry. Leaves out: the course result
// (result_course.cpp).
#include "src/AM/q840/disp/result.h"
#include "src/AM/q840/disp/hud_int.h"
#include "select/banner.h"             // banner_load_reset, banner_slots_reset
#include "src/CS/fe_parts/fe_parts.h"

#include "core/mem_map.h"            // RES_MODULE_DATA_ADDR
#include "core/sound.h"              // SdRequest
#include "core/sys_w.h"              // s_counter, u_counter
#include "data/savedata.h"           // options, wk_save
#include "render/prim.h"             // primitive objects
#include "render/spr.h"              // spr_load
#include "render/tex.h"              // tex_register
#include "src/AM/q840/play/game_w.h" // the players' records

#include <cstring> // memset

namespace {

// Drives a stage page and, when result_disp has set total_next, a second total page through the
// same result_work. On each frame result_disp handles the sounds due at fixed times, lets
// page_draw choose the phase and call the panel and grade drawing, and then reads the pads. Pads
// act by moving open_mark and close_mark, from which the page times t and c are derived, so their
// effect shows on the next frame. The drawing advances counters in the work (count_up,
// grade_settle, bob_count, shrink_count, blink) and sets cheer, which result_disp reads later, so
// each page must be drawn once a frame.
constexpr int PIC_BACK = 19, PIC_LABELS = 141, PIC_GRADES = 143, PIC_FRAME = 144, PIC_HEADER = 145;
constexpr int PIC_GLOW = 146, PIC_FC = 148, PIC_CHAL_HEADER = 206;
constexpr int SE_EXTRA = 15, SE_CLOSE = 21, SE_CHEER = 4, SE_GRADE = 20, SE_IN = 224, SE_TICK = 16;
constexpr u32 VOICE = 0x047F0000;

int s_now() { return static_cast<int>(g_sys_w.s_counter); }

bool active(int p) { return hud_plays(p); }

int chips_left() {
  return g_game_w.start_chip + g_game_w.extra_chip - g_game_w.use_chip - g_game_w.lost_chip;
}

// The evaluation the page shows for a player.
const eval_w& shown_eval(const result_work* w, int p) {
  // The total page and both kinds of course show the accumulated record; a single stage shows its
  // own.
  const g_each_w& pl = g_game_w.player[p];
  return w->total_page || g_game_w.oni_nonstop_mode != 0 ? pl.total_evaluation : pl.stage_evaluation;
}

// Takes the frame counter modulo n as its choice, so two calls with the same list in one frame
// agree. The unsigned casts keep the index from going negative; n must not be 0.
int pick(const int* list, int n) { return list[static_cast<u32>(g_sys_w.s_counter) % static_cast<u32>(n)]; }

bool full_combo(const eval_w& e, int p) {
  if (g_game_w.player[p].play_work.dead || g_game_w.failed) return false;
  // Requires some counted step, so an untouched record with six zero counts is not a full combo.
  bool good = e.value_ct[0] || e.value_ct[1] || e.value_ct[2];
  return good && !e.value_ct[3] && !e.value_ct[4] && !e.value_ct[5];
}

// The letter's motion once settled: shrinking (beaten) or breathing.
struct Letter {
  // Screen corners of the letter and the brightness at its top and bottom. Equal greys make
  // letter_draw use a single cell.
  float x0, y0, x1, y1;
  int top_grey, bottom_grey;
};

Letter settled_letter(result_work* w, int p, int g, bool beaten, bool pulse, int x, int y) {
  if (beaten) {
    // The sides move in by k and the top down by 2k while the foot stays at y + 144. At the full k
    // = 24 the letter has gone from 160 by 144 to 112 by 96.
    int k = w->shrink_count[p];
    return {static_cast<float>(x + k), static_cast<float>(y + 2 * k), static_cast<float>(x + 160 - k),
            static_cast<float>(y + 144), 0, 112};
  }
  // Better grades breathe deeper: 8 for index 0, 6 for 1 and 2, 4 for the rest.
  int a = g == 0 ? 8 : g <= 2 ? 6 : 4;
  int b = w->bob_count[p];
  // A triangle wave over the 36 steps of bob_count. With a = 8 it gives 0 at b = 0, 4 at 9, 8 at
  // 18, 4 at 27 and 0 at 36, so the wrap to 0 shows no jump. The letter is squeezed by d at the
  // top and at the bottom.
  int d = b < 18 ? a * b / 18 : a - a * (b - 18) / 18;
  int t = s_now() - w->open_mark;
  int grey = pulse ? 160 + hud_pulse(t - 180, 8 + 4 * g, 32) : 128;
  return {static_cast<float>(x), static_cast<float>(y + d), static_cast<float>(x + 160),
          static_cast<float>(y + 144 - d), grey, grey};
}

void letter_draw(int g, const Letter& l) {
  // Grades lie four to a row in cells of 160 by 144, so index 6 is found at (320, 144).
  int u = 160 * (g % 4), v = 144 * (g / 4);
  if (l.top_grey == l.bottom_grey) {
    hud_cell_scaled(PIC_GRADES, u, v, 160, 144, l.x0, l.y0, l.x1, l.y1, 0x5000, hud_grey(l.top_grey));
    return;
  }
  // Shaded from the top down: in bands, the top darkest.
  constexpr int BANDS = 8;
  for (int i = 0; i < BANDS; i++) {
    float a = l.y0 + (l.y1 - l.y0) * i / BANDS, b = l.y0 + (l.y1 - l.y0) * (i + 1) / BANDS;
    // Each band takes the grey at its middle. From 0 to 112 over 8 bands the first is 7 and the
    // last 105. The picture's 144 rows divide evenly into bands of 18; another band count must
    // also divide 144 or rows are lost.
    int grey = l.top_grey + (l.bottom_grey - l.top_grey) * (2 * i + 1) / (2 * BANDS);
    hud_cell_scaled(PIC_GRADES, u, v + 144 * i / BANDS, 160, 144 / BANDS, l.x0, a, l.x1, b, 0x5000, hud_grey(grey));
  }
}

// The figures table and the score's count-up of the players.
void figures_disp(result_work* w) {
  bool course = g_game_w.oni_nonstop_mode != 0, wide = w->total_page || course;
  // In normal play the first two judgement counts are merged into one line, so the table has one
  // line fewer than in the other modes.
  bool normal = g_game_w.oni_nonstop_mode == 0 && g_game_w.state != 48 && !(g_game_w.endless_flag & 1);
  bool open = w->close_mark == -1;
  // The cap must match the digit count, as the values are clamped to it before they are drawn.
  int digits = wide ? 4 : 3, cap = wide ? 9999 : 999;
  // Header band, captions, the table frame.
  hud_cell(g_game_w.challenge_flag ? PIC_CHAL_HEADER : PIC_HEADER, 0, 0, 640, 158, -320, -216, 0x3000,
           hud_grey(128));
  hud_cell(PIC_LABELS, 128, w->total_page ? 28 : 0, 160, 28, -80, -207, 0x3400, hud_grey(128));
  hud_cell(PIC_LABELS, 128, 56, 96, 20, -292, -174, 0x3400, hud_grey(128));
  hud_cell(PIC_LABELS, 128, 76, 96, 20, 200, -174, 0x3400, hud_grey(128));
  hud_cell(PIC_FRAME, 0, 0, 7, 254, -131, -91, 0x3100, hud_grey(128));
  hud_cell_scaled(PIC_FRAME, 7, 0, 240, 254, -127, -91, 127, 163, 0x3100, hud_grey(128));
  hud_cell(PIC_FRAME, 247, 0, 7, 254, 127, -91, 0x3100, hud_grey(128));
  int rows = 0;
  for (int row = 0; row <= 8; row++) {
    // Row 7 has no line. Because rows counts drawn lines and not row numbers, the lines stay
    // evenly spaced across the gap.
    if (row == 7) continue;
    if (normal && row == 0) continue;
    // Labels start one further down in normal play, where row 0 is dropped. The last line, row 8,
    // gets label 7 either way: 6 + 1 in normal play, 7 + 0 otherwise.
    int label = rows + (normal ? 1 : 0);
    int vy = 31 * rows - 79, ly = 31 * rows - 84;
    for (int p = 0; p < 2; p++) {
      if (!active(p)) continue;
      const eval_w& e = shown_eval(w, p);
      s32 v;
      if (row <= 5) v = normal && row == 1 ? e.value_ct[0] + e.value_ct[1] : e.value_ct[row];
      else if (row == 6) v = e.freez_value_ct[0];
      else v = g_game_w.oni_nonstop_mode == 2 ? g_game_w.player[p].play_work.max_great_combo_total : e.max_combo_ct;
      v = hud_clamp(v, 0, cap);
      // Keeps the right end of player 1's number at -60: three digits start at -108, four at -124.
      int x = p == 0 ? -60 - 16 * digits : 60;
      result_number_disp(w, 2, 0, x, vy, p, p, v, digits, 1, 1, 0);
    }
    hud_cell(PIC_LABELS, 0, 24 * label, 128, 24, -64, ly, 0x3200, hud_grey(128));
    if (wide)
      hud_cell_scaled(PIC_LABELS, 128, 120, 232, 8, -127, static_cast<float>(ly + 24), 127,
                      static_cast<float>(ly + 32), 0x3200, hud_grey(128));
    else
      hud_cell(PIC_LABELS, 128, 120, 232, 8, -116, ly + 24, 0x3200, hud_grey(128));
    rows++;
  }
  // The score and its bonus.
  for (int p = 0; p < 2; p++) {
    if (!active(p)) continue;
    const eval_w& e = shown_eval(w, p);
    u32 b = g_game_w.challenge_flag ? 0 : static_cast<u32>(e.bonus);
    // The stored score already contains the bonus, so it is taken off here and counted back on by
    // result_count_value.
    u32 s = static_cast<u32>(e.score) - b;
    // The count-up goes by drawn frames, not by page time, so the jump to t = 180 does not finish
    // it. Closing does, which puts the final score on screen before the page goes.
    if (g_game_w.challenge_flag) w->count_up[p] = 0;
    else if (!open) w->count_up[p] = 180;
    else if (w->count_up[p] < 180) w->count_up[p]++;
    u32 shown = result_count_value(s, b, w->count_up[p]);
    int x = p == 0 ? -287 : 106;
    result_number_disp(w, 2, 0, x, -150, p, p, static_cast<s32>(shown > 999999999u ? 999999999u : shown), 9, 1, 1, 1);
    // Nothing has been added in the first 60 frames, which keeps the bonus caption hidden until
    // the count starts moving.
    u32 added = w->count_up[p] < 60 ? 0 : shown - s;
    if (added != 0) {
      int grey = 128 + hud_pulse(s_now(), 30, 32);
      hud_cell(PIC_LABELS, 128, 102, 80, 16, p == 0 ? x + 118 : x - 4, -170, 0x3400, hud_grey(grey));
    }
    // Ticks on every fourth frame until the whole bonus is in. With a bonus of 0 the condition
    // never holds and the count is silent.
    if (w->count_up[p] >= 60 && added < b && s_now() % 4 == 0) SdRequest(SE_TICK);
  }
}

// The stage page's time-out, guide kind and continuation flag.
struct PageRules {
  // timeout is the value of u_counter that decides the page unaided, guide the kind handed to
  // fe_bar_disp, and keep_bar whether the bar stays through the final hold.
  int timeout, guide;
  bool keep_bar;
};

PageRules page_rules(const result_work* w) {
  PageRules r;
  bool keys = false;
  for (const g_each_w& pl : g_game_w.player) keys |= pl.decode_key1 || pl.decode_key2 || pl.decode_key3;
  // Courses wait 2400. The total page waits 2700 if either player's record has a decode key set,
  // giving longer to read it; other pages wait 900.
  r.timeout = g_game_w.oni_nonstop_mode ? 2400 : (w->total_page && keys) ? 2700 : 900;
  r.guide = w->total_page || g_game_w.oni_nonstop_mode == 2 ? 4 : 3;
  if (w->total_page) r.keep_bar = g_game_w.event_mode != 0;
  else if (g_game_w.event_mode && w->total_next != 1) r.keep_bar = true;
  else r.keep_bar = g_game_w.oni_nonstop_mode == 0 && (g_game_w.challenge_flag || !result_final_stage());
  return r;
}

// The furthest play_stage among the active players, or -1 when neither plays.
int highest_stage() {
  int best = -1;
  for (int p = 0; p < 2; p++)
    if (active(p) && static_cast<int>(g_game_w.player[p].play_stage) > best)
      best = static_cast<int>(g_game_w.player[p].play_stage);
  return best;
}

// What a page draws for its frame; returns false when nothing else is.
void page_draw(result_work* w, int t, int c, const PageRules& r) {
  int count = 0;
  pobj_set_kind(1, POBJ_KIND_RAW);
  pobj_set_blend(1, -1);
  pobj_set_layer(1, 12);
  if (w->close_mark == -1) {
    // During the fade in, and in the frames before t = 0, the panels stand in place without grade
    // or record mark; those enter from t = 17.
    if (t <= 16) {
      w->phase = 1;
      result_fade(false, t, 16);
      count = fe_back_disp(1, count);
      result_panels_disp(w, 0, 1, 1);
    } else if (t <= 64) {
      count = fe_back_disp(1, count);
      result_panels_disp(w, 0, 1, 1);
      result_grade_disp(w, 1, t - 16, 48);
      result_new_record_disp(w, 1, t - 16, 48);
      count = fe_bar_disp(1, count, r.guide, t - 16, 48);
      if (t == 64) SdRequest(SE_IN);
    } else {
      count = fe_back_disp(1, count);
      result_panels_disp(w, 0, 1, 1);
      result_grade_disp(w, 0, 48, 48);
      result_new_record_disp(w, 0, 48, 48);
      count = fe_bar_disp(1, count, r.guide, 48, 48);
    }
  } else if (c <= 48) {
    w->phase = 2;
    count = fe_back_disp(1, count);
    // Time runs backwards here, 47 at c = 1 down to 0 at c = 48, so the closing mirrors the
    // entrance for the calls that use it.
    result_panels_disp(w, -1, 48 - c, 48);
    result_grade_disp(w, -1, 48 - c, 48);
    result_new_record_disp(w, -1, 48 - c, 48);
    count = fe_bar_disp(1, count, r.guide, c + 48, 48);
    result_fade(true, c, 48);
  } else {
    // Phase 0 makes result_panels_disp leave out the extra-stage banner during the hold. The
    // record mark is not drawn either.
    w->phase = 0;
    count = fe_back_disp(1, count);
    result_panels_disp(w, 0, 1, 1);
    result_grade_disp(w, 0, 48, 48);
    if (!r.keep_bar) count = fe_bar_disp(1, count, r.guide, c - 32, 16);
    result_fade(true, 1, 1);
  }
  pobj_set_count(1, count);
  pobj_disp(1);
}

} // namespace

// Courses and challenges never count as final here. With extra_fix set the answer is whether
// next_stage is -1; otherwise the chips must be used up with none of them lost.
bool result_final_stage() {
  if (g_game_w.oni_nonstop_mode != 0 || g_game_w.challenge_flag) return false;
  if (g_game_w.extra_fix) return g_game_w.next_stage == -1;
  return chips_left() == 0 && g_game_w.lost_chip == 0;
}

// The bonus comes in over counts 60 to 180. With s = 5000 and b = 1200, the value is 5000 at 60,
// 5600 at 120 and 6200 at 180. The product is formed in 64 bits, as a large bonus times 120 would
// not fit in 32, and the result stops at nine digits.
u32 result_count_value(u32 s, u32 b, int count_up) {
  if (count_up < 60) return s;
  unsigned long long v = s + static_cast<unsigned long long>(b) * static_cast<u32>(count_up - 60) / 120;
  return v > 999999999ull ? 999999999u : static_cast<u32>(v);
}

void result_work_init(result_work* w) {
  std::memset(w, 0, sizeof *w);
  // Opening lies 3 frames ahead, so t starts at -3 and the t = 0 frame that registers the banner
  // is still to come. A mark of the current frame could let that frame go by.
  w->open_mark = s_now() + 3;
  w->close_mark = -1;
  // Must come after the memset, which would wipe the record flags it fills in.
  result_record_flags(w);
}

// Clears the longer buffer first, then sets up the ordinary record at its front, leaving the words
// behind it at 0. addr must offer RESULT_WORK_CHAL_BYTES of writable memory aligned for
// result_work.
int result_work_init_chal(void* addr) {
  static_assert(sizeof(result_work) + 3 * sizeof(s32) <= RESULT_WORK_CHAL_BYTES);
  std::memset(addr, 0, RESULT_WORK_CHAL_BYTES);
  result_work_init(static_cast<result_work*>(addr));
  return RESULT_WORK_CHAL_BYTES;
}

void result_init(result_work* w) {
  spr_load(PIC_BACK);
  for (int n = 139; n <= 148; n++) spr_load(n);
  // Set up after the sprite loads, so frames that pass during loading are not taken from the
  // page's clock.
  result_work_init(w);
  banner_slots_reset();
  tex_register(RES_MODULE_DATA_ADDR, 232);
}

// Clears both players' times and combo figures, whether or not they are playing. The result
// screens read these values, so it must not run before they are done with them.
void result_reset_combo() {
  for (g_each_w& pl : g_game_w.player) {
    pl.game_time = 0;
    pl.game_time_total = 0;
    play_w& pw = pl.play_work;
    pw.cur_great_combo = pw.max_great_combo = pw.cur_miss_combo = pw.max_miss_combo = 0;
    pw.miss_start_count = pw.cur_great_combo_total = pw.max_great_combo_total = 0;
  }
  if (g_game_w.event_mode) g_game_w.event_two_flag = 1;
}

int result_grade_index(const result_work* w, int p) {
  // 55 is larger than any real grade index, so in the comparison of result_grade_disp a lone
  // player is never the beaten one.
  if (!active(p)) return 55;
  const g_each_w& pl = g_game_w.player[p];
  bool course = g_game_w.oni_nonstop_mode != 0;
  int level = course || w->total_page ? pl.total_evaluation.dance_level : pl.stage_evaluation.dance_level;
  if ((w->total_page && !course) || g_game_w.oni_nonstop_mode == 1) {
    int n = result_stage_count(p);
    // The accumulated level is averaged over the stages and rounded up, towards the worse grade: 4
    // over 3 stages gives (4 + 2) / 3 = 2, index 1. A stage count of 0 skips the division.
    if (n > 0) level = (level + n - 1) / n;
  }
  // Anything outside 1 to 7, including a record still at 0, becomes 7, which is shown as failed.
  if (level < 1 || level > 7) level = 7;
  int g = level == 7 ? 6 : level - 1;
  if (g_game_w.oni_nonstop_mode == 2 && pl.nonstop_dead_flag) g = 6;
  return g;
}

int result_voice_choice(const result_work* w) {
  if (g_game_w.challenge_flag) return -1;
  static const int k_done[4] = {48, 49, 52, 54};
  if (g_game_w.oni_nonstop_mode == 1) {
    s32 r = 1000, s = 1000;
    const g_each_w* pl = g_game_w.player;
    if (pl[0].mode.style == 5 && pl[1].mode.style == 5) {
      r = static_cast<s32>(pl[1].real_score >= pl[0].real_score ? pl[1].real_score : pl[0].real_score);
      s = 3 * result_course_steps(false);
    } else {
      for (int p = 0; p < 2; p++)
        if (active(p)) {
          r = static_cast<s32>(pl[p].real_score);
          s = 3 * result_course_steps(pl[p].mode.style == 2);
          break;
        }
    }
    // The score as a percentage of 3 points a step: 150 with 300 steps is 150 * 100 / 900 = 16,
    // which gives voice 104, while 20 and up gives 105. A step total of 0 uses the raw score and
    // avoids the division.
    long long ratio = s != 0 ? static_cast<long long>(r) * 100 / s : r;
    if (result_course_stages() == 0) return pick(k_done, 4);
    return ratio < 20 ? 104 : 105;
  }
  if (g_game_w.oni_nonstop_mode == 2) {
    int reached = -1;
    for (int p = 0; p < 2; p++) {
      if (!active(p)) continue;
      const g_each_w& pl = g_game_w.player[p];
      int n = static_cast<int>(pl.play_stage) - (pl.play_work.dead ? 1 : 0);
      if (n > reached) reached = n;
    }
    int all = result_course_stages();
    if (reached == all) return pick(k_done, 4);
    // More than half the course must be cleared for 105. Of 5 stages, 5 / 2 is 2, so reaching 3
    // gives 105 and 2 gives 104.
    return reached > all / 2 ? 105 : 104;
  }
  bool record = w->new_record[0] == 1 || w->new_record[1] == 1;
  if (result_final_stage()) {
    static const int k_final[6] = {47, 48, 49, 50, 52, 54};
    return record ? 31 : pick(k_final, 6);
  }
  if (g_game_w.extra_stage && g_game_w.extra_fix == 0) return -1;
  if (g_game_w.extra_stage && g_game_w.extra_fix == 1) return 32;
  int voice = 104;
  static const int k_good[4] = {39, 35, 51, 36};
  int levels[2] = {0, 0};
  for (int p = 0; p < 2; p++) levels[p] = active(p) ? g_game_w.player[p].stage_evaluation.dance_level : 0;
  struct Rule {
    int lo, hi, voice;
  };
  // The rules are tried in order against both players, so the better grade decides: levels 1 and 4
  // give 103. Rule voice -2 means a pick from k_good. An absent player's 0 matches no rule, and
  // level 7 leaves the default 104.
  static const Rule k_rules[4] = {{1, 1, 103}, {2, 2, 100}, {3, 5, -2}, {6, 6, 102}};
  bool found = false;
  for (const Rule& rule : k_rules) {
    for (int lv : levels)
      if (lv >= rule.lo && lv <= rule.hi) {
        voice = rule.voice == -2 ? pick(k_good, 4) : rule.voice;
        found = true;
        break;
      }
    if (found) break;
  }
  // A new record replaces the grade's voice, except 103, the one for level 1.
  if (record && voice != 103) voice = 31;
  return voice;
}

void result_voice_play(result_work* w) {
  int v = result_voice_choice(w);
  // The voice number goes into the low bits under the fixed upper half of the request; a choice of
  // -1 requests nothing.
  if (v >= 0) SdRequest(VOICE | static_cast<u32>(v));
}

// The direction and times are ignored: these panels do not slide, and their motion comes from the
// work's own marks and counters.
void result_panels_disp(result_work* w, int, int, int) {
  for (int o : {2, 3}) {
    pobj_set_kind(o, POBJ_KIND_RAW);
    pobj_set_blend(o, -1);
    pobj_set_layer(o, 12);
  }
  int n2 = 0, n3 = 0, l3 = 0;
  if (!w->total_page && g_game_w.oni_nonstop_mode == 0 && w->phase != 0 && g_game_w.extra_stage)
    n2 = result_extra_banner_disp(w, 2, n2);
  result_banner_disp(w, w->total_page ? 3 : 2, &n3, &l3, s_now() - w->open_mark - 16, 48);
  figures_disp(w);
  if (SaveData.wk_save[0].calorie_check || SaveData.wk_save[1].calorie_check) result_calorie_disp(w);
  pobj_set_count(2, n2);
  pobj_disp(2);
  pobj_set_count(3, n3);
  pobj_disp(3);
}

void result_grade_disp(result_work* w, int dir, int time, int duration) {
  if (duration <= 0) duration = 1;
  int g[2] = {result_grade_index(w, 0), result_grade_index(w, 1)};
  bool closing = w->close_mark != -1;
  if (closing) w->grade_settle = 48;
  else if (dir == 0 && time >= duration && w->grade_settle < 48) w->grade_settle++;
  if (w->grade_settle >= 48 && s_now() % 20 == 0 && dir != 1) w->blink = (w->blink + 1) & 3;
  for (int p = 0; p < 2; p++) {
    if (!active(p)) continue;
    const g_each_w& pl = g_game_w.player[p];
    int level = g[p] == 6 ? 7 : g[p] + 1;
    // Stored for the cheer that result_disp requests at t = 181, which therefore depends on the
    // grade having been drawn on earlier frames.
    w->cheer[p] = (level == 1 || level == 2) && !(g_game_w.oni_nonstop_mode != 0 && pl.nonstop_dead_flag);
    int x = p == 0 ? -295 : 135, y = -31;
    // Challenge play in style 5 gets a still letter of 64 by 60 and skips the motion, the glow and
    // the full-combo mark.
    if (g_game_w.challenge_flag && pl.mode.style == 5) {
      hud_cell_scaled(PIC_GRADES, 160 * (g[p] % 4), 144 * (g[p] / 4), 160, 144, static_cast<float>(p == 0 ? -198 : 134),
                      -98, static_cast<float>(p == 0 ? -134 : 198), -38, 0x5000, hud_grey(128));
      continue;
    }
    // A higher index is a worse grade. On a tie neither letter shrinks.
    bool beaten = g[p] > g[p ^ 1];
    if (dir == 1) {
      int q = duration / 4, hop = duration / 24;
      if (time == 1) SdRequest(SE_GRADE);
      int u = 160 * (g[p] % 4), v = 144 * (g[p] / 4);
      if (time < q) {
        // With a duration of 48, q is 12 and the letter rises out of its base line: at time 6, h
        // is 72 and the upper 72 rows are drawn from y + 72 down to the foot.
        int h = q > 0 ? 144 - 144 * time / q : 0;
        hud_cell(PIC_GRADES, u, v, 160, 144 - h, x, y + h, 0x5000, hud_grey(96));
      } else {
        int lift = 0;
        // A short hop follows. With hop = 2 the lift is 0 at time 12, 12 at 13, 24 at 14, 12 at 15
        // and 0 from 16 on.
        if (hop > 0 && time < q + hop) lift = 24 * (time - q) / hop;
        else if (hop > 0 && time < q + 2 * hop) lift = 24 - 24 * (time - q - hop) / hop;
        hud_cell(PIC_GRADES, u, v, 160, 144, x, y - lift, 0x5000, hud_grey(96));
      }
    } else {
      if (!closing && dir == 0) {
        if (beaten) {
          // One step on every second frame, so the full shrink takes about 48 frames.
          if (s_now() % 2 == 0 && w->shrink_count[p] < 24) w->shrink_count[p]++;
        } else if (++w->bob_count[p] > 36) {
          w->bob_count[p] = 0;
        }
      }
      Letter l = settled_letter(w, p, g[p], beaten, dir == 0, x, y);
      // While closing, both letters get one flat grey, which drops the pulse and the banded
      // shading. Their size still comes from the counters, which have stopped.
      if (dir == -1 && !beaten) l.top_grey = l.bottom_grey = 128;
      if (dir == -1 && beaten) l.top_grey = l.bottom_grey = 96;
      letter_draw(g[p], l);
      if (dir == 0 && !beaten) {
        float gx0 = static_cast<float>(x - 5), gx1 = static_cast<float>(x + 165);
        // Exchanging left and right mirrors the glow picture for player 2.
        if (p == 1) std::swap(gx0, gx1);
        hud_cell_scaled(PIC_GLOW, 0, 0, 170, 176, gx0, -111, gx1, 65, 0x4F00, hud_grey(128));
      }
    }
    if (!g_game_w.challenge_flag && full_combo(shown_eval(w, p), p)) {
      static const int k_cell[4] = {0, 1, 2, 1};
      int k = 72 * w->grade_settle / 48, x0 = p == 0 ? -178 : 252;
      hud_cell(PIC_FC, 36 * k_cell[w->blink & 3], 24, 36, 36, x0 + 72 - k, k + 6, 0x5100, hud_grey(128));
    }
    // The strip under the letter narrows with it: at k = 24 it goes from 170 wide to 122 and from
    // 24 high to 16.
    int k = beaten ? w->shrink_count[p] : 0;
    float px0 = static_cast<float>((p == 0 ? -300 : 130) + k), px1 = static_cast<float>((p == 0 ? -130 : 300) - k);
    if (p == 1) std::swap(px0, px1);
    hud_cell_scaled(PIC_GLOW, 0, 176, 170, 24, px0, static_cast<float>(108 + k / 6), px1,
                    static_cast<float>(132 - k / 6), 0x5000, hud_grey(128));
  }
}

int result_disp(result_work* w) {
  banner_load_reset();
  w->status = 0;
  int s = s_now();
  int t = s - w->open_mark, c = s - w->close_mark;
  bool open = w->close_mark == -1;
  if (open && g_game_w.oni_nonstop_mode == 0 && g_game_w.extra_stage && !g_game_w.extra_fix && (t == 0 || t == 64))
    SdRequest(SE_EXTRA);
  PageRules r = page_rules(w);
  if (!open && c == 1) SdRequest(SE_CLOSE);
  // The jump by left or right lands on t = 180, so the cheer comes on the very next frame. A page
  // decided earlier is closing by then and stays without it.
  if (open && t == 181 && (w->cheer[0] || w->cheer[1]) && !g_game_w.challenge_flag) SdRequest(SE_CHEER);
  if (open && t == 1 && !w->total_page && g_game_w.state != 48) {
    bool quiet = g_game_w.event_mode && g_game_w.oni_nonstop_mode == 0 && !g_game_w.lesson_flag &&
                 !(g_game_w.endless_flag & 1) && !g_game_w.diet_flg && g_game_w.force_exit_flg;
    if (!quiet) result_voice_play(w);
  }
  if (open && t == 0) {
    if (g_game_w.state != 48 && !w->total_page)
      result_banner_register(result_course_record());
    return 1;
  }
  if (!open && c >= 65) {
    // The total page reuses the same work. Testing total_page as well makes its own closing end
    // with 4, even though total_next is still 1.
    if (w->total_next == 1 && !w->total_page) {
      w->total_page = 1;
      // The next frame has t = 1, so the total page passes over the t = 0 step. Clearing u_counter
      // gives it a full time-out of its own.
      w->open_mark = s;
      w->close_mark = -1;
      g_sys_w.u_counter = 0;
      w->count_up[0] = w->count_up[1] = 0;
      w->grade_settle = 0;
      return 1;
    }
    return 4;
  }
  page_draw(w, t, c, r);
  if (t <= 0) return 1;
  for (int p = 0; p < 2 && w->close_mark == -1 && t >= 49; p++) {
    if ((fe_left_trg(p) || fe_right_trg(p)) && t < 180) {
      w->open_mark = s - 180;
      t = 180;
    }
    // In a challenge the pads can skip the entrance but not close the page; close_mark is not set
    // by this function then.
    if (g_game_w.challenge_flag) continue;
    bool decided = fe_decide_trg(p) || g_sys_w.u_counter == r.timeout;
    if (g_game_w.event_mode) {
      // In event mode cancel is ignored on the stage page of an ordinary game once the chips have
      // run out with none lost, if MaxStage[1] is set. Decide and the time-out still work.
      bool locked = SaveData.Option.MaxStage[1] != 0 && !w->total_page && g_game_w.oni_nonstop_mode == 0 &&
                    chips_left() == 0 && g_game_w.lost_chip == 0;
      if (!locked && fe_cancel_trg(p)) {
        g_game_w.event_result_exit_flag = 1;
        // Party mode leaves at once, without the closing frames.
        if (g_game_w.party_mode_flag == 1) return 4;
        decided = true;
      }
    }
    if (!decided) continue;
    // Asks for a total page after at least two stages, not counting extra_fix: a highest
    // play_stage of 2 qualifies with extra_fix 0 but not with 1.
    if (result_final_stage() && highest_stage() - g_game_w.extra_fix >= 2) w->total_next = 1;
    // An early decision enters the closing partway: at t = 60 the next frame has c = 5. Setting
    // open_mark to s - 180 keeps the banner's time past its entrance while the page closes.
    w->close_mark = t < 64 ? s - (64 - t) : s;
    w->open_mark = s - 180;
    break;
  }
  return 1;
}
