// The challenge judge engine: after every frame of play it examines the
// steps the play core has judged since the last call and tests the
// subject's conditions on them, and once more when the stretch has ended
// it tests the conditions decided only at the end. A failed condition ends
// the subject for the player, or costs a life in life mode. For the versus
// games it compares the two players' figures.
//
// Levels: 1 to 4 are hits from the best to the worst timing, 5 a miss (the
// play core's best level counts as 1). A level range (p, q) is the levels j
// with (p == 7 or j <= p) and (q == 7 or j >= q).
#include "src/CS/challenge/chal.h"

#include "core/sound.h" // SdRequest: the life-lost effect

#include <cstdlib> // abs
#include <cstring> // memset, memcpy

namespace {

// Copies the play core's counts into a ChalResult per player, then walks the chart from where it
// last stopped and tests the subject after each newly judged step. chal_judge drives this:
// chal_judge_subject goes through the subject's items, and chal_judge_item hands each to holds,
// which decides it. The result keeps the latest step, the two before it and the previous freeze
// counts, so chal_judge_init has to run before a new stretch. chal_judge_vs_ex_subject reads the
// players' figures directly.
constexpr int OPEN = 7;
constexpr u32 SE_LIFE_LOST = 8;

ChalResult& res(int player) { return chal_get_work()->result[player]; }

// p is the worst level allowed and q the best, so (4, 2) takes levels 2, 3 and 4, while (2, 7)
// takes 2 and everything better.
bool in_range(int j, s32 p, s32 q) { return (p == OPEN || j <= p) && (q == OPEN || j >= q); }

// value[level][dir] of a direction that may be outside the ten: a step
// without a direction has no judgement, and nothing outside is read.
u16 judged(const u16 (&v)[CHAL_LEVELS][CHAL_DIRS], int level, s32 dir) {
  if (dir < 0 || dir >= CHAL_DIRS || level < 0 || level >= CHAL_LEVELS) return 0;
  return v[level][dir];
}

bool any_hit(const u16 (&v)[CHAL_LEVELS][CHAL_DIRS], s32 dir) {
  for (int j = 0; j <= 4; j++)
    if (judged(v, j, dir)) return true;
  return false;
}

// Directions dirs in [d0, d1] have no judgement outside the range (p, q).
bool dirs_within(const ChalResult& r, int d0, int d1, s32 p, s32 q) {
  for (int d = d0; d <= d1; d++)
    for (int j = 0; j < CHAL_LEVELS; j++)
      if (!in_range(j, p, q) && r.value[j][d]) return false;
  return true;
}

// total[0] stays zero because chal_judge adds the play core's two best counts into total[1], so
// the best hits are not counted twice.
s32 range_sum(const ChalResult& r, s32 p, s32 q) {
  s32 sum = 0;
  for (int j = 0; j < CHAL_LEVELS; j++)
    if (in_range(j, p, q)) sum += r.total[j];
  return sum;
}

// Takes the percentage of the steps judged so far, not of the whole chart, and drops the fraction:
// 50 percent of 33 steps is 16.
s32 percent_of_notes(const ChalResult& r, s32 p) { return static_cast<s32>(static_cast<s64>(p) * r.total_notes / 100); }

bool total_between(const ChalResult& r, s32 level, s32 lo, s32 hi) {
  if (level < 0 || level >= CHAL_LEVELS) return false;
  return r.total[level] >= lo && (hi <= 0 || r.total[level] <= hi);
}

bool score_between(u32 score, s32 lo, s32 hi) {
  return (lo < 0 || score >= static_cast<u32>(lo)) && (hi < 0 || score <= static_cast<u32>(hi));
}

// One direction d of the latest step: no judgement above p2 nor below p3.
bool dir_bounded(const ChalResult& r, s32 d, s32 hi, s32 lo) {
  for (int j = 0; j < CHAL_LEVELS; j++)
    if ((j > hi || j < lo) && judged(r.value, j, d)) return false;
  return true;
}

// True means not broken so far: the kinds decided at the end return true until fin is set. The
// kinds that look at value, values or beatval see one step, so they have to be tested after every
// step.
bool holds(ChalWork* w, int player, const ChalJudgeItem& it, bool fin) {
  const ChalResult& r = w->result[player];
  s32 p1 = it.parm1, p2 = it.parm2, p3 = it.parm3;
  switch (it.kind) {
    case 0: return (p2 < 0 || r.max_combo <= p2) && (!fin || p1 < 0 || r.max_combo >= p1);
    case 1: return r.max_combo <= p1;
    case 2: return holds(w, player, {10, 2, OPEN, 0}, fin);
    case 3: return !fin || total_between(r, p1, p2, p3);
    case 4: return !fin || total_between(r, p1, percent_of_notes(r, p2), percent_of_notes(r, p3));
    case 5: return !fin || range_sum(r, p1, p2) >= p3;
    case 6: return !fin || range_sum(r, p1, p2) <= p3;
    case 7: return !fin || range_sum(r, p1, p2) >= percent_of_notes(r, p3);
    case 8: return !fin || range_sum(r, p1, p2) <= percent_of_notes(r, p3);
    case 9: return range_sum(r, p1, p2) <= p3;
    case 10:
      for (int j = 0; j < CHAL_LEVELS; j++)
        if (!in_range(j, p1, p2) && r.values[j]) return false;
      return true;
    case 11: return (p3 != 0 && !fin) || (p1 <= r.cur_point && r.cur_point <= p2);
    case 12: return !fin || ((p1 < 0 || r.dance_level <= p1) && (p2 < 0 || r.dance_level >= p2));
    case 13: return !fin || score_between(r.score, p1, p2);
    case 14: return dirs_within(r, 4, 9, p1, p2);
    case 15: return dirs_within(r, 0, 3, p1, p2);
    // The range (5, 5) admits a miss alone, so a hit on a two-arrow step breaks it; kind 17 does
    // the same for single arrows.
    case 16: return dirs_within(r, 4, 9, 5, 5);
    case 17: return dirs_within(r, 0, 3, 5, 5);
    // Breaks when two steps running hit the same direction; a miss on either of them leaves no
    // pair.
    case 18:
      for (int d = 0; d < CHAL_DIRS; d++)
        if (any_hit(r.value, d) && any_hit(r.oldval1, d)) return false;
      return true;
    case 19: return is_check_beat_ok(player, p1, 0) != 0;
    case 20: return is_check_beat_ok(player, p1, 1) != 0;
    case 21:
      if (any_hit(r.value, p1) || any_hit(r.value, p2)) return false;
      if (p3 == OPEN) return true;
      for (int d = 0; d < CHAL_DIRS; d++)
        if (d != p1 && d != p2 && !dir_bounded(r, d, p3, 0)) return false;
      return true;
    case 22: return dir_bounded(r, p1, p2, p3);
    case 23:
      for (int d = 0; d < CHAL_DIRS; d++)
        if (d != p1 && !dir_bounded(r, d, p2, p3)) return false;
      return true;
    case 28: return !fin || p1 < 0 || r.score >= static_cast<u32>(p1);
    // Kinds 30 to 33 break when a freeze count has grown since the previous frame, which is why
    // chal_judge saves the old counts first.
    case 30: return r.freeze[1] <= r.old_freeze[1];
    case 31: return r.freeze[0] <= r.old_freeze[0];
    case 32: return r.freeze[1] + r.freeze[2] <= r.old_freeze[1] + r.old_freeze[2];
    case 33: return r.freeze[0] + r.freeze[2] <= r.old_freeze[0] + r.old_freeze[2];
    default: return true; // 24 to 27, 29: always; 34 and up are settings
  }
}

// Group 0 is tested after each step and at the end, group 1 once a frame. Settings belong to
// neither, so they do not enter the number of checked items.
bool in_group(s32 kind, int group) {
  if (kind >= CHAL_KIND_SETTINGS) return false;
  if (group == 0) return kind <= 28;
  if (group == 1) return kind >= 29;
  return true;
}

void roll_step(ChalResult& r) {
  // The older copy must go first, or the step before last would be overwritten before oldval2
  // receives it.
  std::memcpy(r.oldval2, r.oldval1, sizeof r.oldval2);
  std::memcpy(r.oldval1, r.value, sizeof r.oldval1);
  std::memset(r.value, 0, sizeof r.value);
  std::memset(r.beatval, 0, sizeof r.beatval);
  std::memset(r.values, 0, sizeof r.values);
}

// The figure a versus game compares for a player.
s64 vs_value(int player, s32 kind, s32 p0) {
  const g_each_w& pl = g_game_w.player[player];
  const eval_w& e = pl.stage_evaluation;
  switch (kind) {
    case 0: {
      s64 pct = pl.cur_point / 10;
      // Values 1 to 9 would divide down to 0, so they count as 1. With p0 at 50, a cur_point of
      // 345 becomes 34 and the distance is 16.
      if (pl.cur_point >= 1 && pl.cur_point <= 9) pct = 1;
      return std::abs(pct - p0);
    }
    case 1: return std::abs(static_cast<s64>(pl.real_score) - p0);
    case 2:
    case 3:
    case 4:
    case 5: {
      if (p0 < 0 || p0 >= 8) return 0;
      s64 v = e.value_ct[p0];
      if (p0 == 1) v += e.value_ct[0];
      return v;
    }
    case 6: return chal_get_work()->sp_score[player];
    default: return 0;
  }
}

bool stepped(const g_each_w& pl) {
  for (int j = 0; j <= 4; j++)
    if (pl.stage_evaluation.value_ct[j] > 0) return true;
  return false;
}

} // namespace

// Tries the narrowest window first, so the first match is the best level. The windows are uneven:
// -24 and 29 still give level 4, while -25 and 30 are misses. Level 0 is never returned.
int chal_judge_level(s32 e) {
  if (e >= -5 && e < 7) return 1;
  if (e >= -14 && e < 14) return 2;
  if (e >= -20 && e < 20) return 3;
  if (e >= -24 && e < 30) return 4;
  return 5;
}

int chal_beat_class(s32 b) {
  // The coarsest multiple is tested first because it also divides by the finer ones: 1536 gives
  // class 1, 768 class 2 and 128 class 3.
  if (b % 1024 == 0) return 0;
  if (b % 512 == 0) return 1;
  if (b % 256 == 0) return 2;
  return 3;
}

int convert_to_dir(int row) {
  if (row < 0 || row >= NOTE_ROWS) return CHAL_NO_DIR;
  const note_status& n = g_game_w.note_status_table[row];
  u32 bits = 0;
  for (int k = 0; k < 8; k++)
    if (n.state[k] == 1) bits |= 1u << k;
  switch (bits) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    case 5: return 4;
    case 12: return 5;
    case 3: return 6;
    case 10: return 7;
    case 6: return 8;
    case 9: return 9;
    default: return CHAL_NO_DIR;
  }
}

void chal_judge_count_note(ChalNoteCount* count, int player) {
  std::memset(count, 0, sizeof *count);
  const sequence* seq = g_game_w.player[player].sequence_buff;
  for (int i = 0; i < SEQUENCE_MAX && seq[i].kind != SEQ_KIND_END; i++) {
    if (seq[i].kind < 0) continue;
    int d = convert_to_dir(seq[i].kind);
    if (d == CHAL_NO_DIR) continue;
    count->note[d]++;
    count->total_notes++;
    count->total_combo++;
  }
}

void chal_judge_init() {
  ChalWork* w = chal_get_work();
  std::memset(w->preres, 0, sizeof w->preres);
  std::memset(w->result, 0, sizeof w->result);
  chal_judge_count_note(&w->preres[0], 0);
  w->preres[1] = w->preres[0];
}

int is_check_beat_ok(int player, int c0, int m) {
  const ChalResult& r = res(player);
  u32 sum = 0;
  for (int c = 0; c < CHAL_BEAT_CLASSES; c++) {
    // With m 0, a step of class c0 must be missed and a step of another class must reach level 2
    // or better; m 1 swaps the two. For c0 1 and m 0, a level 3 step of class 2 adds to sum and
    // breaks the condition.
    bool worst = (c == c0) != (m == 0);
    int lo = worst ? 3 : 0, hi = worst ? 5 : 4;
    for (int j = lo; j <= hi; j++) sum += r.beatval[j][c];
  }
  return sum == 0;
}

int chal_judge_item(ChalWork* work, int player, const ChalJudgeItem* item, int is_final) {
  if (work->is_sp_score) work->result[player].score = static_cast<u32>(work->sp_score[player]);
  if (!holds(work, player, *item, is_final != 0)) return 0;
  return is_final ? 2 : 1;
}

int chal_judge_subject(ChalWork* work, int player, int is_final, int group) {
  int checked = 0, met = 0;
  bool failed = false;
  for (const ChalJudgeItem* it = chal_data_get_subject_dat(work->cur_subject); it->kind != CHAL_KIND_END; it++) {
    if (!in_group(it->kind, group)) continue;
    checked++;
    int r = chal_judge_item(work, player, it, is_final);
    if (r == 2) met++;
    if (r == 0) {
      failed = true;
      break;
    }
  }
  // No item checked gives 1. Items report 2 only in a final call, so 2 means that all of them were
  // met at the end.
  if (!failed) return (checked == 0 || met < checked) ? 1 : 2;
  if (!chal_is_life_mode()) return 0;
  g_each_w& pl = g_game_w.player[player];
  pl.cur_life--;
  // Zero lives left still plays on, so a player with 2 lives is out at the third failure. The loop
  // above stops at the first broken condition, so one call costs at most one life.
  if (pl.cur_life < 0) return 0;
  SdRequest(SE_LIFE_LOST);
  return 1;
}

int chal_judge(int player, int is_final) {
  ChalWork* w = chal_get_work();
  ChalResult& r = w->result[player];
  g_each_w& pl = g_game_w.player[player];
  const eval_w& e = pl.stage_evaluation;
  r.total[1] = static_cast<u16>(e.value_ct[0] + e.value_ct[1]);
  for (int j = 2; j <= 5; j++) r.total[j] = static_cast<u16>(e.value_ct[j]);
  r.dance_level = static_cast<u16>(e.dance_level);
  r.fixed_level = static_cast<u16>(e.fixed_level);
  r.max_combo = e.max_combo_ct;
  r.cur_combo = pl.play_work.cur_great_combo;
  r.cur_point = pl.cur_point;
  r.score = pl.real_score;

  if (is_final) {
    // The last step has already been tested; clearing it keeps its conditions from failing, or
    // costing a life, a second time.
    std::memset(r.value, 0, sizeof r.value);
    std::memset(r.oldval1, 0, sizeof r.oldval1);
    std::memset(r.oldval2, 0, sizeof r.oldval2);
    std::memset(r.beatval, 0, sizeof r.beatval);
    std::memset(r.values, 0, sizeof r.values);
    return chal_judge_subject(w, player, 1, 0);
  }

  r.freeze_total = 0;
  for (int k = 0; k < 3; k++) {
    r.old_freeze[k] = r.freeze[k];
    r.freeze[k] = static_cast<u16>(e.freez_value_ct[k]);
    r.freeze_total = static_cast<u16>(r.freeze_total + r.freeze[k]);
  }
  int f = chal_judge_subject(w, player, 0, 1);

  int i = r.cur_note;
  for (; i < SEQUENCE_MAX; i++) {
    const sequence& s = pl.sequence_buff[i];
    if (s.kind == SEQ_KIND_END) break;
    if (s.kind < 0) continue;
    // Stops at the first step not yet judged, even if a later one is, so that oldval1 holds the
    // preceding step in chart order.
    if (s.judge_count == SEQ_NOT_JUDGED) break;
    int d = convert_to_dir(s.kind);
    if (d == CHAL_NO_DIR) continue;
    int level = chal_judge_level(static_cast<s32>(s.judge_count) - s.music_count);
    // Must come before the new judgement is recorded, or value would hold two steps at once.
    roll_step(r);
    r.value[level][d]++;
    r.values[level]++;
    r.note[d]++;
    r.total_notes++;
    r.total_combo++;
    r.beatval[level][chal_beat_class(s.beat_count)]++;
    int rr = chal_judge_subject(w, player, 0, 0);
    // cur_note is not stored on this way out; on 0, chal_dance_play_main marks the player dead and
    // does not judge a dead player again.
    if (rr == 0 || rr == 2) return rr;
  }
  r.cur_note = static_cast<u16>(i);
  return f != 0 ? 1 : 0;
}

int chal_judge_vs_ex_subject(int is_final) {
  ChalWork* w = chal_get_work();
  s32 k = w->vs_subj.kind, p0 = w->vs_subj.para[0], p1 = w->vs_subj.para[1];
  const g_each_w* pl = g_game_w.player;
  if (is_final) {
    if (k < 0 || k > 6) return 3;
    s64 a = vs_value(0, k, p0), b = vs_value(1, k, p0);
    if (a == b) return 3;
    // Kinds 0 and 1 compare distances from p0, and 3 and 5 counts to keep low, so the smaller
    // figure wins; in kinds 2, 4 and 6 the larger does. The result is 1 for player 0, 2 for player
    // 1 and 3 for a draw.
    bool lower_wins = k == 0 || k == 1 || k == 3 || k == 5;
    return (a < b) == lower_wins ? 1 : 2;
  }
  bool reached[2];
  if (k == 4 || k == 5) {
    for (int p = 0; p < 2; p++) {
      s64 rest = p1 - vs_value(p, k, p0);
      if (rest < 0) rest = 0;
      // Capped to fit the byte: 256 still to go would otherwise be stored as 0.
      w->rest_num[p] = static_cast<u8>(rest > 255 ? 255 : rest);
      reached[p] = rest == 0;
    }
  } else if (k == 6) {
    reached[0] = stepped(pl[0]);
    reached[1] = stepped(pl[1]);
  } else {
    return 0;
  }
  // In kind 4 reaching the target wins, and both at once is a draw. In kinds 5 and 6 it loses, so
  // player 0 reaching it gives 2, and both at once gives 4, where both lose.
  if (k == 4) return reached[0] && reached[1] ? 3 : reached[0] ? 1 : reached[1] ? 2 : 0;
  return reached[0] && reached[1] ? 4 : reached[0] ? 2 : reached[1] ? 1 : 0;
}
