// The demonstration's lanes: the built-in chart as play records, its own
// frame clock, the auto-player that hits every step up to beat 30 and
// misses the rest, the freeze arrows held or let go by the panel feed.
// Each record is judged once and only arrow records are judged; the
// records are numbered densely and the tempo chain runs over the records
// built, so the chart's empty rows leave no gap.
#include "src/AM/q840/play/demo.h"

#include "core/sys_w.h"                 // g_sys_w.s_counter
#include "src/AM/q840/play/game_w.h"    // g_game_w
#include "src/AM/q840/play/play.h"      // note_status_intern, seq_freeze_head_set
#include "src/AM/q840/play/play_seam.h" // lanes, bursts, HUD

#include <cstring> // memset

// Rows must stay in beat order, because a freeze word searches back through the records already
// built. The first and last rows become the leading and END records whatever they hold, and the
// rows of zeros between them build nothing: the 18 rows give nine records, seven of them with
// arrows.
const DemoChartRow k_demo_chart[DEMO_CHART_ROWS] = {
    {0 * 1024, 0, 0},      {6 * 1024, 4, 0},      {9 * 1024, 3, 0},  {12 * 1024, 4, 0}, {16 * 1024, 0, 0x104},
    {19 * 1024, 3, 0},     {23 * 1024, 0, 0x103}, {26 * 1024, 4, 0}, {30 * 1024, 0, 0x104}, {33 * 1024, 1, 0},
    {33 * 1024, 0, 0},     {35 * 1024, 2, 0},     {35 * 1024, 0, 0}, {35 * 1024, 0, 0}, {35 * 1024, 0, 0},
    {35 * 1024, 0, 0},     {35 * 1024, 0, 0},     {35 * 1024, 0, 0},
};

namespace {

constexpr s32 BEAT_LAST_HIT = 30720; // steps after beat 30 are missed
// With freeze arrows on, a full run takes the gauge from 500 to 990 by the hit at beat 26 (five
// hits, two freezes won), then to 810 for the freeze let go and to 450 after the two misses.
constexpr int GAUGE_HIT = 50, GAUGE_FREEZE_WON = 120, GAUGE_LOST = 180;
constexpr int FREEZE_LEAD = 24;      // frames before its head a freeze is followed

// The chart's panel bits LEFT 1, DOWN 8, UP 4, RIGHT 2 as panels 0-3.
constexpr int k_bit_panel[4][2] = {{1, 0}, {8, 1}, {4, 2}, {2, 3}};

// 45 counts a beat, so beat 6 (6,144) gives 270. The first division drops anything finer than a
// quarter beat.
s16 music_count_of(s32 beat) { return static_cast<s16>(((beat / 256) * 3600 / 160) / 2); }

void gauge_add(g_each_w& pl, int d) {
  int v = pl.cur_point + d;
  pl.cur_point = static_cast<s16>(v < 0 ? 0 : v > 1000 ? 1000 : v);
}

// Negative kinds mark records without arrows; they fall back to row 0 instead of indexing before
// the table.
const note_status& row_of(const sequence& r) {
  return g_game_w.note_status_table[r.kind >= 0 && r.kind < NOTE_ROWS ? r.kind : 0];
}

// A freeze word: the earlier arrows on its panels become freeze heads.
void freeze_end(sequence* seq, int n, s32 beat, int word) {
  int mask = word & 0xFF;
  // Searches from the newest record back and stops before the leading record, so the nearest
  // earlier arrow on a panel becomes the head.
  for (int i = n - 1; i >= 1 && mask != 0; i--) {
    sequence& r = seq[i];
    if (r.kind < 0) continue;
    // Works on a copy, since other records and the other player may use the same table row as
    // plain arrows.
    note_status row = row_of(r);
    int hit = 0;
    for (const auto& bp : k_bit_panel) {
      if (!(mask & bp[0]) || row.state[bp[1]] != 1) continue;
      s32 d = beat - r.beat_count;
      d = d < 0 ? 0 : d > 262143 ? 262143 : d;
      // Beat units become 1/256 beat: the word at beat 23 finds the jump at beat 19, and 4,096 / 4
      // gives 1,024 on both panels.
      row.length[bp[1]] = static_cast<u32>(d / 4);
      hit |= bp[0];
    }
    if (hit == 0) continue;
    if (!seq_freeze_head_set(&r, &row)) return;
    mask &= ~hit;
  }
}

// Reads the player's freeze option, which must be set beforehand. With it off the freeze words are
// skipped and their arrows stay plain steps; the record count is the same either way.
int build_player(g_each_w& pl) {
  sequence* seq = pl.sequence_buff;
  bool freeze = pl.mode.freeze != 0;
  int n = 0;
  for (int i = 0; i < DEMO_CHART_ROWS; i++) {
    const DemoChartRow& c = k_demo_chart[i];
    sequence r{};
    r.next_change = -1;
    r.op_note_ct = -1;
    std::memset(r.hold_stat, SEQ_NO_HOLD, sizeof r.hold_stat);
    if (i == 0) {
      r.kind = SEQ_KIND_LEADING;
    } else if (i == DEMO_CHART_ROWS - 1) {
      r.kind = SEQ_KIND_END;
    } else if (c.arrows != 0) {
      note_status row{};
      for (const auto& bp : k_bit_panel)
        if (c.arrows & bp[0]) row.state[bp[1]] = 1;
      int kind = note_status_intern(&row);
      // A row that could not be interned stays as a record without arrows, which the auto-player
      // passes over.
      r.kind = static_cast<s16>(kind < 0 ? SEQ_KIND_NONE : kind);
    } else {
      if (freeze && (c.freeze >> 8) == 1) freeze_end(seq, n, c.beat, c.freeze);
      continue;
    }
    r.judge_count = SEQ_NOT_JUDGED;
    r.beat_count = c.beat;
    r.music_count = music_count_of(c.beat);
    seq[n++] = r;
  }
  int prev = -1;
  for (int i = 0; i < n; i++) {
    if (seq[i].music_count < 0) continue;
    if (prev >= 0) seq[prev].next_change = static_cast<s16>(i);
    prev = i;
  }
  seq[n - 1].next_change = 0;
  return n;
}

int end_of(const sequence* seq) {
  int e = 0;
  while (e < SEQUENCE_MAX - 1 && seq[e].kind != SEQ_KIND_END) e++;
  return e;
}

void auto_play(int p) {
  g_each_w& pl = g_game_w.player[p];
  play_w& w = pl.play_work;
  s64 clock = static_cast<s64>(g_demo_play.clock);
  int end = end_of(pl.sequence_buff);
  for (int i = 0; i <= end; i++) {
    sequence& r = pl.sequence_buff[i];
    // Compares with "earlier than the clock" rather than "equal", so a row is still judged when a
    // pause makes the clock tick twice in one frame. The row at count 270 is judged at clock 271.
    if (r.kind < 0 || r.music_count >= clock || r.judge_count != SEQ_NOT_JUDGED) continue;
    if (r.beat_count <= BEAT_LAST_HIT) {
      r.judge_count = r.music_count;
      const note_status& row = row_of(r);
      for (int j = 0; j < 8; j++)
        if (row.state[j] == 1 || row.state[j] == 4) w.history[w.cur_his & 7].input[j] = 2;
      play_seam().judge_burst_push_all(p, i, 2);
      gauge_add(pl, GAUGE_HIT);
    } else {
      gauge_add(pl, -GAUGE_LOST);
      r.judge_count = SEQ_MISSED;
    }
  }
}

u8 toward(u8 v, u8 target) { return static_cast<u8>(v < target ? v + 1 : v > target ? v - 1 : v); }

// One frame of one record's freeze arrows; the row's result (2 won, 3 lost)
// and its panels, or 0.
int freeze_row(int p, int index, int* mask) {
  g_each_w& pl = g_game_w.player[p];
  sequence& r = pl.sequence_buff[index];
  const note_status& row = row_of(r);
  bool missed = r.judge_count == SEQ_MISSED;
  int result = 0;
  for (int j = 0; j < 4; j++) {
    u32 len = row.length[j];
    if (row.state[j] != 1 || len == 0) continue;
    const hc_panel& hc = g_game_w.hc_work[(4 * p + j) & 7];
    // Already decided, or its head was missed: only the display state still moves, and a freeze
    // held to its end keeps the state it had.
    if (r.hold_length[j] != 0 || missed) {
      if (r.hold_length[j] < len) r.hold_stat[j] = toward(r.hold_stat[j], 12);
      continue;
    }
    // Negative while the head is still ahead, as following starts FREEZE_LEAD counts early.
    s32 held = (pl.play_work.cur_p_counter - r.beat_count) / 4;
    if (held < static_cast<s32>(len)) {
      if ((g_sys_w.s_counter & 3) == 0) play_seam().judge_burst_push(p, index, 5, 1 << j);
      r.hold_stat[j] = toward(r.hold_stat[j], hc.warning ? 8 : 4);
      // Only the change from held to released loses a freeze. The jump at beat 19 is never fed,
      // yet it is won because its panels show no release while it runs.
      if (hc.old_stat && !hc.cur_stat) {
        // At least 1, because a hold_length of 0 means not yet decided.
        r.hold_length[j] = static_cast<u32>(held < 1 ? 1 : held);
        result = 3;
        *mask |= 1 << j;
      }
    } else {
      r.hold_length[j] = len;
      play_seam().judge_burst_push(p, index, 0x10006, 1 << j);
      // A panel lost in the same frame takes precedence over one won, and the mask then carries
      // both.
      if (result == 0) result = 2;
      *mask |= 1 << j;
    }
  }
  return result;
}

void freezes(int p) {
  g_each_w& pl = g_game_w.player[p];
  s64 clock = static_cast<s64>(g_demo_play.clock);
  int end = end_of(pl.sequence_buff);
  for (int i = play_seam().lane_get_disp_nct(p); i >= 0 && i <= end; i++) {
    const sequence& r = pl.sequence_buff[i];
    // Records stand in time order, so none after this one can be due.
    if (clock < r.music_count - FREEZE_LEAD) break;
    if (r.kind < 0) continue;
    int mask = 0;
    int result = freeze_row(p, i, &mask);
    if (result == 0) continue;
    play_seam().lane_flash_set(p, mask, result);
    gauge_add(pl, result == 2 ? GAUGE_FREEZE_WON : -GAUGE_LOST);
  }
}

bool in_range(s32 b, s32 lo, s32 hi) { return b >= lo && b < hi; }

} // namespace

int demo_chart_build() {
  note_status_intern(nullptr);
  int n = 0;
  for (g_each_w& pl : g_game_w.player) n = build_player(pl);
  return n;
}

void demo_panel_feed(int mask) {
  for (int i = 0; i < 8; i++) {
    hc_panel& h = g_game_w.hc_work[i];
    h.old_stat = h.cur_stat;
    // The shift is not cut to one bit: 0x40 leaves entries 0 to 6 non-zero and entry 7 zero. One
    // mask thus holds UP for both players, entries 2 and 6.
    h.cur_stat = static_cast<u8>(mask >> i);
    h.warning = 0;
    // The grace holds a panel for 16 frames after it was last pressed by
    // the feed itself; a held grace does not restart its own count.
    if (h.cur_stat != 0) h.release_ct = 0;
    else if (h.release_ct < 16) h.cur_stat = 1, h.warning = 1;
    if (h.release_ct < 200) h.release_ct++;
  }
}

void demo_lanes_init() {
  DemoPlayWork& d = g_demo_play;
  d.lanes_on = 0;
  d.pause = 0;
  d.clock = 0;
  for (g_each_w& pl : g_game_w.player) {
    play_w& w = pl.play_work;
    w.music_counter = w.beat_counter = w.cur_p_counter = w.last_p_counter = 0;
    w.cur_his = 0;
    for (play_hist& h : w.history) {
      h.music_count = -9999;
      std::memset(h.input, 1, sizeof h.input);
    }
    w.pre_nct = w.cur_nct = w.disp_nct = 0;
    w.cur_great_combo = w.max_great_combo = w.cur_miss_combo = w.max_miss_combo = 0;
    w.meter_cur = 100;
    w.meter_vol = w.meter_ct = 0;
    w.dead = 0;
    for (int k = 0; k < 8; k++) w.last_input_count[k] = w.panel_count[k] = -10000;
    w.message_ct = w.message_id = 0;
  }
  // A zero release_ct counts as a recent press, so the panels read as held for the first 16 feeds,
  // long before the first freeze head.
  std::memset(g_game_w.hc_work, 0, sizeof g_game_w.hc_work);
  demo_chart_build();
  play_seam().step_lane_init();
  play_seam().play_hud_gauge_init();
}

void demo_lanes_step() {
  DemoPlayWork& d = g_demo_play;
  if (!d.lanes_on) return;
  // script_frame counts the pause down; here it only keeps the clock still.
  if (d.pause == 0) d.clock++;
  s32 b2 = g_game_w.player[1].play_work.beat_counter;
  // Uses last frame's beat. The first range covers the whole freeze from beat 12 to 16; the second
  // stops at beat 28, so once the grace runs out the freeze due to end at beat 30 is lost.
  demo_panel_feed(in_range(b2, 12288, 16384) || in_range(b2, 26624, 28672) ? 0x40 : 0);
  s64 clock = static_cast<s64>(d.clock);
  for (int p = 0; p < 2; p++) {
    g_each_w& pl = g_game_w.player[p];
    play_w& w = pl.play_work;
    w.pre_nct = w.cur_nct = w.disp_nct = 0;
    w.music_counter = static_cast<s32>(clock);
    const sequence& first = pl.sequence_buff[0];
    int nx = first.next_change > 0 && first.next_change < SEQUENCE_MAX ? first.next_change : 0;
    const sequence& next = pl.sequence_buff[nx];
    s64 span = next.music_count - first.music_count;
    // The first two records set the tempo for the whole chart, which is constant: clock 540 gives
    // 6,144 * 540 / 270 = 12,288, beat 12. A zero span would divide by zero, so the beat then
    // stays at the first record's.
    w.beat_counter = span > 0 ? static_cast<s32>(first.beat_count + (static_cast<s64>(next.beat_count) - first.beat_count) *
                                                                        (clock - first.music_count) / span)
                              : first.beat_count;
    w.last_p_counter = w.cur_p_counter;
    w.cur_p_counter = w.beat_counter;
  }
  for (int p = 0; p < 2; p++) {
    // Judging comes first, so freeze_row sees a head missed in this same frame.
    auto_play(p);
    freezes(p);
  }
  play_seam().play_hud_demo_disp(static_cast<int>(d.clock & 0xFFFF));
  play_seam().step_lane_disp();
}
