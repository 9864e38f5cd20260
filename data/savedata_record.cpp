// The song and course records of a stage, merged into the system save data
// at result time, with their tie-breaks and the saturating play counters.
//
// Needs the song table (the played song's row and edit number), the course
// table (a course's stage count and kind) and the information checks that
// follow the records.
#include "data/record.h"

#include "data/info.h"                // info_check_after_records, info_check_nonstop, info_check_oni
#include "data/minfo.h"               // minfo_get_by_dance, minfo_index_of_dance
#include "src/AM/q840/play/game_w.h"  // g_game_w
#include "src/AM/q840/play/onimode.h" // onimode_get_course_list
#include "src/CS/game_flow.h"         // usr_work

namespace {

constexpr int ONI_RECORDS = 15;
constexpr int NONSTOP_RECORDS = 30;
constexpr u16 CLEAR_NUM_MAX = 9999;
constexpr s16 ORDER_COURSE_FLAG = 18;

// Holds at 0xFFFFFFFF: one more step would wrap the counter to 0 and lose the total.
void count_up(u32* counter) {
  if (*counter != 0xFFFFFFFFu) (*counter)++;
}

bool plays(const g_each_w& pl) { return pl.mode.style != 0 && pl.mode.style != 7; }

// The result indexes SaveData.nPlayerType, which has three entries, so styles without a case of
// their own fall into entry 0.
int player_kind(const g_each_w& pl) { return pl.mode.style == 5 ? 1 : pl.mode.style == 2 ? 2 : 0; }

// Player 2 writes last: its record replaces player 1's flag when both
// renewed the same record.
void set_new_record(int p, bool same_record) {
  // When both players renew one record, bits 0 and 1 go from 1 to 3 and then to 2.
  usr_work[2] |= 1u << p;
  if (p == 1 && same_record) usr_work[2] &= ~1u;
}

// An id without a course row counts as no order course.
bool order_course(int id) {
  const oni_course* c = onimode_get_course_list(id);
  return c != nullptr && c->flag == ORDER_COURSE_FLAG;
}

int course_stage_count(int id) {
  const oni_course* c = onimode_get_course_list(id);
  return c != nullptr ? static_cast<int>(c->stage) : 0;
}

} // namespace

int savedata_record_slot(int player) {
  if (player < 0 || player > 1) return -1;
  // This test comes before the chart kind is looked at, so the slot is 5 for both players whatever
  // their seq_kind; it is the slot the solo defaults leave open on every song row.
  if ((g_game_w.eyetoy_flag & 0x08) && g_game_w.hand_solo_seq_kind == 1) return 5;
  const play_mode& m = g_game_w.player[player].mode;
  int d;
  switch (m.seq_kind) {
    case 1: d = 0; break;
    case 2: d = 1; break;
    case 3: d = 2; break;
    case 6: d = 3; break;
    case 7: d = 4; break;
    default: return -1;
  }
  // Style 2 takes the upper five slots: seq_kind 6 gives d = 3, so slot 8 with style 2 and slot 3
  // otherwise.
  return m.style == 2 ? d + 5 : d;
}

int savedata_song_better(u32 old_score, u32, u32 old_combo, u32 old_level, u32 new_score, u32, u32 new_combo,
                         u32 new_level) {
  if (new_level == 0) return 0;
  // Tested ahead of the score, so that a first graded play is stored even with a score of 0.
  if (old_level == 0) return 1;
  if (new_score != old_score) return new_score > old_score;
  if (new_level != old_level) return new_level < old_level;
  return new_combo > old_combo;
}

int savedata_course_better(const _tag_cKMB8OniRecord1* r, int c, u32 score, u32 time, u32 combo, u32, u32 misses,
                           u32 level) {
  if (r == nullptr || c < 0 || c > 1) return 0;
  // A stored Time of 0 marks an empty column, so a result without time must never get in.
  if (time == 0 || score == 0) return 0;
  if (r->Time[c] == 0) return 1;
  // The longer time wins, but only outside mode 2; there the comparison starts at the score.
  if (g_game_w.oni_nonstop_mode != 2 && time != r->Time[c]) return time > r->Time[c];
  if (score != r->Score[c]) return score > r->Score[c];
  if (level != r->Level[c]) return level < r->Level[c];
  if (combo != r->Combo[c]) return combo > r->Combo[c];
  return misses < r->Miss[c];
}

void savedata_update_song_record() {
  if (g_game_w.oni_nonstop_mode != 0) return;
  // Diet and endless play go on from here only after a failed stage; otherwise they leave before
  // the autosave is requested.
  if ((g_game_w.diet_flg != 0 || g_game_w.endless_flag != 0) && g_game_w.failed == 0) return;
  RequestAutoSave = 1;
  if (g_game_w.player[0].mode.seq_kind == 5 || g_game_w.player[1].mode.seq_kind == 5 || g_game_w.game_kind != 1)
    return;
  const music_info* p = minfo_get_by_dance(g_game_w.music);
  // A song without a table row leaves r null. The player and difficulty counters below still run,
  // while the record and its play count are skipped.
  int row = p != nullptr ? minfo_index_of_dance(p->dance_num) : -1;
  _tag_cKMB8Record1* r = nullptr;
  if (row >= 0 && row < SAVE_SONG_ROWS)
    r = (g_game_w.eyetoy_flag & 0x08) ? &SaveData.mg_solo_MRecord[row] : &SaveData.MRecord[row];
  bool failed = g_game_w.failed != 0;
  bool counted = false;
  for (int pn = 0; pn < 2; pn++) {
    if (g_game_w.force_exit_flg) break;
    int slot = savedata_record_slot(pn);
    if (slot < 0) continue;
    g_each_w& pl = g_game_w.player[pn];
    // The player's totals run on across stages, so the stage's own result is the gain since the
    // old values: 1500000 after 900000 gives 600000.
    u32 score = pl.score - pl.old_score;
    u32 bonus = pl.bonus - pl.old_bonus;
    u32 combo = static_cast<u32>(pl.stage_evaluation.max_combo_ct);
    u32 level = static_cast<u32>(pl.stage_evaluation.dance_level);
    if (!plays(pl) || (pl.play_work.dead == 1 && score == 0)) continue;
    if ((pl.select == 2 || pl.select == 4) && !failed) count_up(&SaveData.nPlayerType[player_kind(pl)]);
    // Such a play counts by player kind only; it reaches neither the difficulty counter nor the
    // song record.
    if (pl.mode.edseq_id >= 0) continue;
    // The remainder drops the style from the slot: slots 3 and 8 both count as difficulty 3.
    if (!failed) count_up(&SaveData.nDifficulty[slot % 5]);
    // Failure is not tested here, so a failed stage that still has a grade can replace the record.
    // Player 2 is compared with what player 1 may just have written.
    if (r != nullptr && savedata_song_better(r->Score[slot], r->Bonus[slot], r->Combo[slot], r->Level[slot], score,
                                             bonus, combo, level)) {
      r->Score[slot] = score;
      r->Bonus[slot] = bonus;
      r->Combo[slot] = static_cast<u16>(combo);
      r->ComboMax[slot] = static_cast<u16>(pl.stage_evaluation.value_ct[7]);
      r->Level[slot] = static_cast<u8>(level);
      r->LinkNum = p->verm_num;
      set_new_record(pn, pn == 1 && savedata_record_slot(0) == slot);
    }
    // With two players the song still counts as one play.
    if (r != nullptr && !failed && !counted) {
      count_up(&r->nPlayed);
      // The songs played, which the play-count unlocks and releases read,
      // count with the song's own plays.
      count_up(&SaveData.nMusic);
      counted = true;
    }
  }
  // Runs after the loop because the checks follow the updated records and counters; a forced exit
  // breaks out of the loop and still gets here.
  info_check_after_records();
}

_tag_cKMB8OniRecord1* savedata_course_record() {
  int id = g_game_w.oni_nonstop_course_id;
  int index;
  if (g_game_w.oni_nonstop_mode == 1) {
    index = id - 1;
    return index >= 0 && index < ONI_RECORDS ? &SaveData.OniRecord[index] : nullptr;
  }
  if (g_game_w.oni_nonstop_mode != 2) return nullptr;
  // Course 20 uses row 19 at difficulty 1 unless it is an order course; in all other cases it uses
  // row 4.
  index = g_game_w.oni_nonstop_difficulty == 1 && !order_course(id) ? id - 1 : id - 16;
  return index >= 0 && index < NONSTOP_RECORDS ? &SaveData.NonstopRecord[index] : nullptr;
}

void savedata_update_course_record() {
  // Raised before the exits below, so a course that keeps no record still requests a save.
  RequestAutoSave = 1;
  bool nonstop = g_game_w.oni_nonstop_mode == 2;
  if (nonstop && g_game_w.diet_flg > 0) return;
  _tag_cKMB8OniRecord1* r = savedata_course_record();
  if (r == nullptr) return;
  int stages = course_stage_count(g_game_w.oni_nonstop_course_id);
  for (int pn = 0; pn < 2; pn++) {
    g_each_w& pl = g_game_w.player[pn];
    if (!plays(pl)) continue;
    int c = pl.mode.style == 2 ? 1 : 0;
    const eval_w& t = pl.total_evaluation;
    u32 score = pl.real_score;
    u32 time = pl.game_time_total;
    // Cut to the 16 bits the record stores, so that the comparison sees the same value that would
    // be written.
    u32 combo = static_cast<u16>(pl.play_work.max_great_combo_total);
    u32 stage = static_cast<u8>(pl.play_stage);
    u32 level;
    // 7 is the lowest grade. Outside nonstop the grade is a quarter of the total, rounded up: 4
    // gives 1 and 5 gives 2.
    if (pl.nonstop_dead_flag)
      level = 7;
    else
      level = static_cast<u32>(nonstop ? t.dance_level : (t.dance_level + 3) / 4);
    CourseMisses m = savedata_course_misses(static_cast<u8>(t.value_ct[3]), static_cast<u8>(t.value_ct[4]),
                                            static_cast<u8>(t.value_ct[5]), static_cast<u8>(t.freez_value_ct[1]),
                                            g_game_w.force_exit_flg != 0);
    bool keeps_counting = nonstop && pl.mode.style == 1 && SaveData.wk_save[pn].calorie_check &&
                          SaveData.wk_save[pn].game_over == 0;
    // The stage a player died in does not count as finished: death in stage 5 leaves 4. The test
    // for 0 keeps the unsigned value from wrapping.
    if (pl.play_work.dead && !keeps_counting && stage > 0) stage--;
    if (pl.select == 2 || pl.select == 4) count_up(&SaveData.nPlayerType[player_kind(pl)]);
    // Uses the reduced stage, so dying in the last stage is no clear. The clear counts even when
    // the record below is not replaced.
    if (static_cast<int>(stage) >= stages && r->ClearNum[c] < CLEAR_NUM_MAX) r->ClearNum[c]++;
    if (savedata_course_better(r, c, score, time, combo, stage, m.stored, level)) {
      r->Score[c] = score;
      r->Time[c] = time;
      r->Combo[c] = static_cast<u16>(combo);
      r->Stage[c] = static_cast<u8>(stage);
      r->Level[c] = static_cast<u8>(level);
      r->Miss[c] = m.stored;
      r->is_full_combo_flag[c] = m.full_combo;
      r->AllStage[c] = static_cast<u8>(stages);
      set_new_record(pn, true);
    }
    if (nonstop)
      info_check_nonstop();
    else
      info_check_oni();
  }
}
