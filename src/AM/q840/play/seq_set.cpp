// The chart set-up: a decoded chart (core/chart/chart.h) turned into both
// players' play records. The tempo map is rescaled to music counts, each
// player's step chart chosen by panels, class and difficulty (or an edit
// converted), turned, merged with the tempo points and the events into one
// beat-ordered list, given its freezes, and its tempo records linked; then
// the judging marks, totals, partners and music counts (seq_prepare.cpp).
//
// The chart comes from the disc: every chunk, count and entry is checked
// against the chart's bytes and the record buffers before it is used, and a
// chart that cannot be played as it stands is refused with one line; the
// stage then plays an empty chart.
#include "src/AM/q840/play/play.h"
#include "src/AM/q840/play/play_int.h"
#include "src/AM/q840/play/seq_int.h"

#include "core/hooks.h"       // watchdog_kick_nop
#include "core/chart/chart.h" // the chart's chunks
#include "data/minfo.h"       // music_info.adjust_mc
#include "data/savedata.h"    // Option.Timing
#include "platform/le.h"      // le_get32, le_put32

#include <algorithm> // min, max
#include <cstdio>    // printf
#include <cstring>   // memset, memcmp

namespace {

// Turn tables: A for 4 and 6 panels (row = turn, column = panel), B for 3.
constexpr u8 k_turn_a[14][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 7}, {2, 0, 3, 1, 4, 5, 6, 7}, {3, 2, 1, 0, 4, 5, 6, 7},
    {1, 3, 0, 2, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}, {2, 3, 1, 0, 4, 5, 6, 7}, {3, 1, 0, 2, 4, 5, 6, 7},
    {1, 0, 2, 3, 4, 5, 6, 7}, {0, 2, 3, 1, 4, 5, 6, 7}, {3, 0, 1, 2, 4, 5, 6, 7}, {2, 0, 1, 3, 4, 5, 6, 7},
    {1, 3, 2, 0, 4, 5, 6, 7}, {0, 3, 2, 1, 4, 5, 6, 7},
};
constexpr u8 k_turn_b[8][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 4, 2, 3, 6, 5, 1, 7}, {0, 1, 2, 3, 4, 5, 6, 7},
    {0, 6, 2, 3, 1, 5, 4, 7}, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 6, 5, 4, 7}, {0, 4, 2, 3, 1, 5, 6, 7},
};

// The parts of a checked chart.
struct ChartParts {
  u8* chart;
  u32 len;
  ChartChunk tempo;
  ChartChunk events;
};

SeqEvents g_events;
u32 g_tempo_count;
s32 g_tempo_beat[SEQUENCE_MAX];
s16 g_tempo_mc[SEQUENCE_MAX];
StepChart g_steps;    // a song's step chunk, one player at a time
StepChart g_edit;     // the edit, shared by both players

bool refuse(const char* why) {
  std::printf("chart refused: %s; the stage plays an empty chart\n", why);
  return false;
}

// The entries of a step chunk: a byte per beat, a zero byte when the count
// is odd, then a freeze word per zero entry.
bool steps_fit(const ChartChunk& c) {
  u64 bytes = static_cast<u64>(c.count) + (c.count & 1);
  if (bytes > c.entry_bytes) return false;
  u64 markers = 0;
  for (u32 i = 0; i < c.count; i++) markers += c.entries[i] == 0;
  return bytes + 2 * markers <= c.entry_bytes;
}

bool beats_in_range(const ChartChunk& c) {
  for (u32 i = 0; i < c.count; i++)
    if (chart_beat(c, i) > SEQ_BEAT_MAX) return false;
  return true;
}

// Walks the chain once, checking every chunk the set-up reads; keeps the
// first tempo map and the first event list.
bool chart_check(u8* chart, u32 len, ChartParts* out) {
  if (chart == nullptr || len == 0) return refuse("no chart data");
  out->chart = chart;
  out->len = len;
  bool tempo = false, events = false;
  ChartChunk c;
  for (u32 at = 0;; at += c.size) {
    ChartRead r = chart_chunk_read(chart, len, at, &c);
    if (r == CHART_READ_END) break;
    if (r != CHART_READ_CHUNK) return refuse(chart_read_name(r));
    bool fits = true;
    switch (c.type) {
      case CHART_CHUNK_TEMPO: fits = static_cast<u64>(c.count) * 4 <= c.entry_bytes; break;
      case CHART_CHUNK_EVENTS: fits = static_cast<u64>(c.count) * 2 <= c.entry_bytes; break;
      case CHART_CHUNK_STEPS: fits = steps_fit(c); break;
      default: continue;
    }
    if (!fits) return refuse("entries past their chunk");
    if (!beats_in_range(c)) return refuse("a beat out of range");
    if (c.type == CHART_CHUNK_TEMPO && !tempo) {
      out->tempo = c;
      tempo = true;
    }
    if (c.type == CHART_CHUNK_EVENTS && !events) {
      out->events = c;
      events = true;
    }
  }
  if (!tempo) return refuse("no tempo map");
  if (!events) return refuse("no events");
  if (out->tempo.param == 0) return refuse("a tempo map without its time base");
  for (u32 i = 1; i < out->tempo.count; i++) {
    const u8* t = out->tempo.entries;
    if (le_get32(t + 4 * i) < le_get32(t + 4 * (i - 1)) || chart_beat(out->tempo, i) < chart_beat(out->tempo, i - 1))
      return refuse("a tempo map that runs backwards");
  }
  return true;
}

// The tempo map in music counts, written back into the chart.
void tempo_rescale(ChartParts* parts) {
  ChartChunk& c = parts->tempo;
  u8* head = const_cast<u8*>(c.beats) - CHART_OFS_BEATS;
  u8* entries = const_cast<u8*>(c.entries);
  s64 timing = SaveData.Option.Timing;
  s64 adjust = g_game_w.mip ? g_game_w.mip->adjust_mc : 0;
  for (u32 i = 0; i < c.count; i++) {
    s64 t = timing + static_cast<s64>(le_get32(entries + 4 * i)) * 150 / c.param + adjust;
    le_put32(entries + 4 * i, static_cast<u32>(std::clamp<s64>(t, 0, 32767)));
  }
  head[CHART_OFS_PARAM] = CHART_TIME_BASE & 0xFF;
  head[CHART_OFS_PARAM + 1] = CHART_TIME_BASE >> 8;
  c.param = CHART_TIME_BASE;
  g_tempo_count = std::min<u32>(c.count, SEQUENCE_MAX);
  for (u32 i = 0; i < g_tempo_count; i++) {
    g_tempo_beat[i] = static_cast<s32>(chart_beat(c, i));
    g_tempo_mc[i] = static_cast<s16>(le_get32(entries + 4 * i));
  }
}

bool events_load(const ChartParts& parts) {
  const ChartChunk& c = parts.events;
  g_events.count = std::min<u32>(c.count, SEQUENCE_MAX);
  g_events.beat_bytes = const_cast<u8*>(c.beats);
  bool end = false;
  for (u32 i = 0; i < g_events.count; i++) {
    g_events.beat[i] = static_cast<s32>(chart_beat(c, i));
    g_events.group[i] = c.entries[2 * i];
    g_events.code[i] = c.entries[2 * i + 1];
    end = end || (g_events.group[i] == CHART_EV_GROUP && g_events.code[i] == CHART_EV_END);
  }
  return end || refuse("no END mark");
}

// The step chunk whose param is `key`, copied (at most SEQUENCE_MAX entries).
bool steps_find(const ChartParts& parts, u32 key, StepChart* out) {
  ChartChunk c;
  for (u32 at = 0; chart_chunk_read(parts.chart, parts.len, at, &c) == CHART_READ_CHUNK; at += c.size) {
    if (c.type != CHART_CHUNK_STEPS || c.param != key) continue;
    out->count = std::min<u32>(c.count, SEQUENCE_MAX);
    const u8* words = c.entries + c.count + (c.count & 1);
    out->words = 0;
    for (u32 i = 0; i < c.count; i++) {
      if (i < out->count) {
        out->beat[i] = static_cast<s32>(chart_beat(c, i));
        out->entry[i] = c.entries[i];
      }
      if (c.entries[i] == 0) {
        if (out->words < SEQUENCE_MAX) out->word[out->words] = le_get16(words + 2 * out->words);
        out->words++;
      }
    }
    out->words = std::min<u32>(out->words, SEQUENCE_MAX);
    return true;
  }
  return false;
}

struct ChartKey {
  int panels, cls, difficulty;
};

int key_panels() {
  if (any_double()) return 8;
  if (g_game_w.player[0].mode.style == 10 || g_game_w.player[1].mode.style == 10) return 6;
  return 4;
}

ChartKey chart_key(int p) {
  int k = g_game_w.player[p].mode.seq_kind;
  if (k == 5) return {4, 2, 16};
  return {key_panels(), 1, k == 4 ? 5 : k == 7 ? 4 : k};
}

// The player's step chart: the key, then lower keys (class, difficulty,
// panels) until one is found.
bool chart_choose(const ChartParts& parts, int p, ChartKey* key) {
  int raw = g_game_w.player[p].mode.seq_kind;
  ChartKey k = chart_key(p);
  for (;;) {
    if (steps_find(parts, chart_steps_param(k.difficulty, k.cls, k.panels), &g_steps)) {
      *key = k;
      return true;
    }
    if (k.cls >= 2) {
      k.cls--;
    } else if (k.difficulty >= 2) {
      k.difficulty = (k.difficulty == 5 || k.difficulty == 4) ? 3 : k.difficulty - 1;
    } else if (k.panels > 1) {
      k.panels--;
      k.difficulty = raw;
    } else {
      return false;
    }
  }
}

void record_fresh(sequence* r, s32 beat, s16 mc, s16 kind) {
  r->beat_count = beat;
  r->kind = kind;
  r->next_change = -1;
  r->music_count = mc;
  r->judge_count = SEQ_NOT_JUDGED;
  r->stolen_count = 0;
  r->op_note_ct = -1;
  std::memset(r->hold_length, 0, sizeof r->hold_length);
  std::memset(r->hold_stat, SEQ_NO_HOLD, sizeof r->hold_stat);
}

// The arrow table's terminator: state 5 and length 0 in every panel.
bool is_end_row(const note_status& r) {
  for (int i = 0; i < 8; i++)
    if (r.state[i] != 5 || r.length[i] != 0) return false;
  return true;
}

s16 event_kind(u8 group, u8 code) {
  static const s16 k_kinds[6] = {SEQ_KIND_NONE, SEQ_KIND_BEGIN, SEQ_KIND_GO, SEQ_KIND_FINISH, SEQ_KIND_END, SEQ_KIND_ORIGIN};
  if (group != CHART_EV_GROUP || code > 5) return SEQ_KIND_NONE;
  return k_kinds[code];
}

// How one player reads a step chart's entries.
struct Reader {
  int turn, panels, q;
  bool challenge;
};

// The chart bit that play panel j reads.
int chart_bit(const Reader& rd, int j) { return seq_turn_panel(j, rd.turn, rd.panels) + 4 * rd.q; }

// The merge of one player's records; false when it runs out of records
// before the END mark.
class Merge {
 public:
  Merge(sequence* seq, const StepChart* steps, const Reader& rd, bool freeze)
      : seq_(seq), steps_(steps), rd_(rd), freeze_(freeze) {}

  bool run() {
    record_fresh(&seq_[0], 0, -1, SEQ_KIND_LEADING);
    n_ = 1;
    constexpr s64 LATER = static_cast<s64>(1) << 40;
    while (ei_ < g_events.count) {
      s64 tb = ti_ < g_tempo_count ? g_tempo_beat[ti_] : LATER;
      s64 sb = steps_ && si_ < steps_->count ? step_order_beat() : LATER;
      s64 eb = g_events.beat[ei_];
      bool ok;
      if (tb <= sb && tb <= eb) {
        ok = tempo_point();
      } else if (sb <= eb) {
        ok = step_entry();
      } else {
        s16 kind = event_kind(g_events.group[ei_], g_events.code[ei_]);
        ok = event();
        if (ok && kind == SEQ_KIND_END) return true;
      }
      if (!ok) return false;
    }
    return false;
  }

 private:
  s32 step_order_beat() const {
    return steps_->entry[si_] != 0 || !have_arrow_ ? steps_->beat[si_] : last_arrow_beat_;
  }

  sequence* append(s32 beat, s16 mc, s16 kind) {
    if (n_ >= SEQUENCE_MAX) return nullptr;
    sequence* r = &seq_[n_++];
    record_fresh(r, beat, mc, kind);
    if ((n_ & 255) == 0) watchdog_kick_nop();
    return r;
  }

  bool overwritable(int i, s32 beat) const {
    return i >= 1 && seq_[i].beat_count == beat && seq_[i].kind == SEQ_KIND_NONE;
  }

  bool tempo_point() {
    sequence* r = append(g_tempo_beat[ti_], g_tempo_mc[ti_], SEQ_KIND_NONE);
    ti_++;
    return r != nullptr;
  }

  bool event() {
    s32 beat = g_events.beat[ei_];
    s16 kind = event_kind(g_events.group[ei_], g_events.code[ei_]);
    ei_++;
    if (overwritable(n_ - 1, beat)) {
      seq_[n_ - 1].kind = kind;
      return true;
    }
    return append(beat, -1, kind) != nullptr;
  }

  bool step_entry() {
    s32 beat = steps_->beat[si_];
    u8 e = steps_->entry[si_++];
    if (e == 0) {
      freeze_marker(beat);
      return true;
    }
    have_arrow_ = true;
    last_arrow_beat_ = beat;
    note_status row = {};
    s16 stolen = 0;
    int count = rd_.panels == 4 ? 4 : 8;
    for (int j = 0; j < count; j++) {
      int bit = chart_bit(rd_, j);
      if (bit < 8 && (e >> bit & 1)) row.state[j] = 1;
      int t = seq_turn_panel(j, rd_.turn, rd_.panels);
      if (rd_.challenge && t + 4 < 8 && (e >> (t + 4) & 1)) stolen = static_cast<s16>(stolen | 1 << j);
    }
    int kind = note_status_intern(&row);
    s16 k = static_cast<s16>(kind < 0 ? SEQ_KIND_NONE : kind);
    sequence* r;
    if (overwritable(n_ - 1, beat)) {
      r = &seq_[overwritable(n_ - 2, beat) ? n_ - 2 : n_ - 1];
      r->kind = k;
    } else {
      r = append(beat, -1, k);
      if (!r) return false;
    }
    r->stolen_count = stolen;
    return true;
  }

  // A freeze's end: the last arrows of its panels before it become its head.
  void freeze_marker(s32 end_beat) {
    u16 word = wi_ < steps_->words ? steps_->word[wi_] : 0;
    wi_++;
    if ((word >> 8) != 1 || !freeze_ || n_ < 2) return;
    u32 mask = word & 0xFF;
    for (int i = n_ - 1; i >= 1 && mask != 0; i--) {
      sequence& r = seq_[i];
      if (r.kind < 0) continue;
      note_status row = row_of(r);
      u32 hit = 0;
      for (int j = 0; j < 8; j++) {
        if (row.state[j] != 1 && row.state[j] != 4) continue;
        int bit = chart_bit(rd_, j);
        if (bit >= 8 || !(mask >> bit & 1)) continue;
        // A freeze ends at least a quarter beat unit after its head, so
        // that it is held, and counted, once.
        row.length[j] = static_cast<u32>(std::max(1, (end_beat - r.beat_count) / 4));
        hit |= 1u << bit;
      }
      if (hit == 0) continue;
      if (!seq_freeze_head_set(&r, &row)) return;
      mask &= ~hit;
    }
  }

  sequence* seq_;
  const StepChart* steps_;
  Reader rd_;
  bool freeze_;
  int n_ = 0;
  u32 ti_ = 0, si_ = 0, ei_ = 0, wi_ = 0;
  bool have_arrow_ = false;
  s32 last_arrow_beat_ = 0;
};

// Links the tempo records; false when fewer than two lie before the END.
bool tempo_link(sequence* seq) {
  int end = 0;
  while (seq[end].kind != SEQ_KIND_END) end++;
  int first = -1, last = -1, count = 0;
  for (int i = 0; i <= end; i++) {
    seq[i].next_change = -1;
    if (seq[i].music_count < 0) continue;
    if (last >= 0) seq[last].next_change = static_cast<s16>(i);
    if (first < 0) first = i;
    seq[i].next_change = 0;
    last = i;
    count++;
  }
  if (count < 2) return false;
  if (first > 0) seq[0].next_change = static_cast<s16>(first);
  seq[last].next_change = static_cast<s16>(end);
  seq[end].next_change = 0;
  seq[0].beat_count = seq[1].beat_count;
  return true;
}

// Both players' charts: record 0 and the END at beat 0, music count 0.
void empty_charts() {
  note_status_intern(nullptr);
  for (g_each_w& pl : g_game_w.player) {
    record_fresh(&pl.sequence_buff[0], 0, 0, SEQ_KIND_LEADING);
    record_fresh(&pl.sequence_buff[1], 0, 0, SEQ_KIND_END);
    pl.sequence_buff[0].next_change = 1;
    pl.sequence_buff[1].next_change = 0;
    pl.total_notes = pl.total_jump = pl.total_freez = 0;
  }
}

} // namespace

int seq_turn_panel(int panel, int turn, int panels) {
  if (panel < 0 || panel > 7 || turn < 0) return panel;
  if (panels == 4 || panels == 6) return turn < 14 ? k_turn_a[turn][panel] : panel;
  if (panels == 3) {
    int q = panel == 0 ? 4 : panel == 3 ? 6 : panel;
    return turn < 8 ? k_turn_b[turn][q] : panel;
  }
  if (panels == 8 && turn == 3) return 7 - panel;
  return panel;
}

bool seq_freeze_head_set(sequence* r, note_status* row) {
  for (int j = 0; j < 8; j++)
    if ((row->state[j] == 1 || row->state[j] == 4) && row->length[j] == 0) row->length[j] = 1;
  int kind = note_status_intern(row);
  if (kind < 0) return false;
  r->kind = static_cast<s16>(kind);
  std::memset(r->hold_stat, 0, sizeof r->hold_stat);
  return true;
}

int note_status_intern(const note_status* row) {
  note_status* t = g_game_w.note_status_table;
  if (row == nullptr) {
    std::memset(t, 0, sizeof(note_status) * 9);
    for (int i = 0; i < 8; i++) t[i].state[i] = 1;
    std::memset(t[8].state, 5, sizeof t[8].state);
    return 8;
  }
  int n = 0;
  while (n < NOTE_ROWS && !is_end_row(t[n])) {
    if (std::memcmp(t[n].state, row->state, sizeof row->state) == 0 &&
        std::memcmp(t[n].length, row->length, sizeof row->length) == 0)
      return n;
    n++;
  }
  if (n + 1 >= NOTE_ROWS) return -3;
  t[n + 1] = t[n];
  std::memcpy(t[n].state, row->state, sizeof row->state);
  std::memcpy(t[n].length, row->length, sizeof row->length);
  return n;
}

int seq_set_steps(u8* chart, u32 len) {
  note_status_intern(nullptr);
  ChartParts parts;
  if (!chart_check(chart, len, &parts) || !events_load(parts)) {
    empty_charts();
    return SEQ_SET_REFUSED;
  }
  tempo_rescale(&parts);

  int main = play_main_player();
  bool edit = main >= 0 && g_game_w.player[main].mode.edseq_id >= 0;
  if (edit && !seq_edit_build(&g_events, &g_edit)) {
    for (g_each_w& pl : g_game_w.player) pl.mode.edseq_id = -1;
    edit = false;
  }

  int result = SEQ_SET_OK;
  for (int p = 0; p < 2; p++) {
    g_each_w& pl = g_game_w.player[p];
    const StepChart* steps = nullptr;
    ChartKey key;
    if (edit) {
      key = {key_panels(), (pl.mode.style == 1 || pl.mode.style == 5) ? 2 : 1, 0};
      steps = &g_edit;
    } else if (chart_choose(parts, p, &key)) {
      steps = &g_steps;
    } else {
      key = chart_key(p);
      if (style_plays(pl.mode.style)) {
        std::printf("player %d: no step chart for difficulty %d; the player's chart has no steps\n", p + 1,
                    pl.mode.seq_kind);
        result = SEQ_SET_NO_CHART;
      }
    }
    bool challenge = g_game_w.challenge_flag != 0;
    Reader rd = {pl.mode.seq_transfer, key.panels, key.cls == 2 && !challenge ? p : 0, challenge};
    Merge merge(pl.sequence_buff, steps, rd, pl.mode.freeze != 0);
    if (!merge.run()) {
      refuse("more records than a chart holds");
      empty_charts();
      return SEQ_SET_REFUSED;
    }
    if (!tempo_link(pl.sequence_buff)) {
      refuse("fewer than two tempo points");
      empty_charts();
      return SEQ_SET_REFUSED;
    }
  }
  seq_prepare_judge();
  seq_fill_music_counts();
  return result;
}
