// A song's own chart turned into the editor's arrays: its tempo map into
// the editor's tempo table, its length and begin mark into the work
// record, and the chosen step chart's rows (sixteenths, 12th notes as
// triplet quarters, finer positions rounded) and freeze ends into the step
// and freeze arrays.
//
// The chart comes from the disc: it is decoded with the edit load area's
// capacity, the chunk walk (at most 128 chunks) stays inside the decoded
// bytes, every count, row list and freeze record must fit its chunk, the
// length is clamped to the arrays and the tempo copy to the table.
#include "edit/edit.h"

#include "core/chart/chart.h"        // the chunk reader
#include "core/filepack.h"           // ofs_pack_decode
#include "data/minfo.h"              // music_info, minfo_has_chart
#include "platform/ee/ee.h"          // ee_ptr
#include "platform/le.h"             // le_get16
#include "src/AM/q840/play/game_w.h" // g_game_w.last_data_addr

#include <algorithm> // min, clamp
#include <cstring>   // memset
#include <vector>

namespace {

constexpr int CHUNKS_MAX = 128;
// The step chart's difficulty code for each base chart choice.
constexpr u32 k_base_codes[5] = {4, 1, 2, 3, 6};

struct Row {
  s32 beat;
  u8 bits;
};

struct Listed {
  int row;
  u8 bits;
  bool marker;
};

struct Chart {
  std::vector<EditTempo> tempo;
  u32 rate = CHART_TIME_BASE;
  bool have_tempo = false;
  std::vector<Row> events; // the events' beats; their kind and sub beside
  std::vector<u8> ev_kind, ev_sub;
  std::vector<Row> rows;
  std::vector<Row> freeze_ends;
  bool have_steps = false;
};

void read_tempo(const ChartChunk& c, Chart* ch) {
  if (ch->have_tempo || c.entry_bytes / 4 < c.count) return;
  ch->have_tempo = true;
  ch->rate = c.param;
  for (u32 i = 0; i < c.count; i++) {
    EditTempo t;
    t.beat = static_cast<s32>(chart_beat(c, i));
    t.time = static_cast<s16>(le_get32(c.entries + 4 * i));
    ch->tempo.push_back(t);
  }
}

void read_events(const ChartChunk& c, Chart* ch) {
  if (!ch->events.empty() || c.entry_bytes / 2 < c.count) return;
  for (u32 i = 0; i < c.count; i++) {
    ch->events.push_back(Row{static_cast<s32>(chart_beat(c, i)), 0});
    ch->ev_kind.push_back(c.entries[2 * i]);
    ch->ev_sub.push_back(c.entries[2 * i + 1]);
  }
}

// The rows of a step chart and the bits of its freeze ends; a chunk whose
// rows or freeze records do not fit it is passed over.
void read_steps(const ChartChunk& c, Chart* ch) {
  if (ch->have_steps || c.entry_bytes < c.count) return;
  u32 zeros = 0;
  for (u32 i = 0; i < c.count; i++)
    if (c.entries[i] == 0) zeros++;
  u32 words_at = c.count + (c.count & 1);
  if (words_at > c.entry_bytes || (c.entry_bytes - words_at) / 2 < zeros) return;
  ch->have_steps = true;
  u32 w = 0;
  for (u32 i = 0; i < c.count; i++) {
    Row r{static_cast<s32>(chart_beat(c, i)), c.entries[i]};
    ch->rows.push_back(r);
    if (r.bits != 0) continue;
    u16 word = le_get16(c.entries + words_at + 2 * w++);
    ch->freeze_ends.push_back(Row{r.beat, static_cast<u8>((word >> 8) == 1 ? word & 0xFF : 0)});
  }
}

// Walks the chain: false when it is damaged before its end word (what was
// read before the damage is kept).
bool walk(const u8* chart, u32 len, Chart* ch) {
  const EditWork& w = *edit_get_work();
  u32 panels = w.style == 2 ? 8 : 4;
  u32 code = k_base_codes[std::min<int>(w.base_difficulty, 4)];
  u32 at = 0;
  for (int k = 0; k < CHUNKS_MAX; k++) {
    ChartChunk c;
    ChartRead r = chart_chunk_read(chart, len, at, &c);
    if (r == CHART_READ_END) return true;
    if (r != CHART_READ_CHUNK) return false;
    if (c.type == CHART_CHUNK_TEMPO) read_tempo(c, ch);
    else if (c.type == CHART_CHUNK_EVENTS) read_events(c, ch);
    else if (c.type == CHART_CHUNK_STEPS && (c.param & 0x0F) == panels && (c.param >> 8) == code) read_steps(c, ch);
    at += c.size;
  }
  return true;
}

int event_beat(const Chart& ch, u8 sub, size_t first_n, s32* beat) {
  for (size_t i = 0; i < ch.events.size() && i < first_n; i++)
    if (ch.ev_kind[i] == CHART_EV_GROUP && ch.ev_sub[i] == sub) {
      *beat = ch.events[i].beat;
      return 1;
    }
  return 0;
}

class Converter {
 public:
  Converter(const Chart& ch, s32 begin, int bound, u8 mark) : ch_(ch), begin_(begin), bound_(bound), mark_(mark) {}

  void run() {
    int walked = 0;
    const auto& rows = ch_.rows;
    for (size_t i = 0; i < rows.size() && walked < bound_; i++, walked++) {
      s32 d = rows[i].beat - begin_;
      u8 bits = rows[i].bits;
      if (d <= 0 || bits == 0) continue;
      s32 f = d % 1024;
      int q = (d - f) / 256;
      bool has_next = i + 1 < rows.size();
      s32 nd = has_next ? rows[i + 1].beat - begin_ : 0;
      if (f == 0 || f == 256 || f == 512 || f == 768) {
        plain(d / 256, bits);
      } else if (f == 320 || f == 384) {
        if (prev_is_start(q)) {
          u8 first = list_.back().bits;
          list_.back() = Listed{q, mark_, true};
          push(q + 1, first), push(q + 2, bits);
          if (has_next && nd - d < 640) {
            push(q + 3, rows[i + 1].bits);
            i++, walked++;
          } else {
            push(q + 3, 0);
          }
          bound_ += 2;
        } else {
          open(q, 0, bits, 0);
        }
      } else if (f == 640 || f == 672 || f == 704) {
        size_t n = list_.size();
        if (n >= 4 && list_[n - 4].marker && list_[n - 4].row == q) {
          list_[n - 1].bits = bits;
          bound_ -= 1;
        } else if (prev_is_start(q)) {
          u8 first = list_.back().bits;
          list_.back() = Listed{q, mark_, true};
          push(q + 1, first), push(q + 2, 0), push(q + 3, bits);
          bound_ += 2;
        } else {
          open(q, 0, 0, bits);
        }
      } else if (f % 256 < 128) {
        plain(d / 256, bits);
      } else if (has_next && nd / 256 == (d + 256) / 256) {
        plain((d + 256) / 256, static_cast<u8>(bits | rows[i + 1].bits));
        i++, walked++;
      } else {
        plain((d + 256) / 256, bits);
      }
    }
  }

  // Writes the listed rows below the final bound.
  void write() const {
    for (const Listed& l : list_) {
      if (l.row < 0 || l.row >= bound_ || l.row >= EDIT_ROWS) continue;
      edit_step_seq[l.row] = l.bits;
    }
  }

 private:
  bool prev_is_start(int q) const { return !list_.empty() && !list_.back().marker && list_.back().row == q; }
  void push(int row, u8 bits) { list_.push_back(Listed{row, bits, false}); }
  void plain(int row, u8 bits) {
    if (!list_.empty() && !list_.back().marker && list_.back().row == row) list_.back().bits |= bits;
    else push(row, bits);
  }
  void open(int q, u8 n1, u8 n2, u8 n3) {
    list_.push_back(Listed{q, mark_, true});
    push(q + 1, n1), push(q + 2, n2), push(q + 3, n3);
    bound_ += 3;
  }

  const Chart& ch_;
  s32 begin_;
  int bound_;
  u8 mark_;
  std::vector<Listed> list_;
};

void freeze_ends(const Chart& ch, s32 begin, u8 mark) {
  for (const Row& e : ch.freeze_ends) {
    if (e.beat <= 0) break;
    s32 d = e.beat - begin;
    if (d <= 0) continue;
    int row = d / 256;
    if (row >= EDIT_ROWS) continue;
    for (int b = 0; b < 8; b++) {
      u8 m = static_cast<u8>(1u << b);
      if (!(e.bits & m)) continue;
      for (int x = row; x >= 0; x--) {
        if (edit_step_seq[x] == mark) continue;
        edit_freeze_seq[x] |= m;
        if (edit_step_seq[x] & m) break;
      }
    }
  }
}

void tempo_copy(const Chart& ch) {
  std::memset(edit_tempo_table, 0, sizeof edit_tempo_table);
  int n = 0;
  for (const EditTempo& t : ch.tempo) {
    if (n >= EDIT_TEMPO_MAX - 1 || t.beat == -1) break;
    edit_tempo_table[n] = t;
    if (ch.rate != CHART_TIME_BASE) edit_tempo_table[n].time = static_cast<s16>(t.time * 2);
    n++;
  }
  edit_tempo_table[n].beat = -1;
  edit_tempo_table[n].time = 0;
  edit_tempo_count = n;
}

} // namespace

u8* edit_load_area() { return ee_ptr(EDIT_LOAD_ADDR, EDIT_LOAD_BYTES); }

u32 edit_chart_decode(const music_info* m) {
  u8* area = edit_load_area();
  g_game_w.last_data_addr = area;
  if (m == nullptr || m->dance_num < 1 || area == nullptr) return 0;
  std::memset(area, 0, EDIT_LOAD_BYTES);
  s32 n = ofs_pack_decode(ee_ptr(RES_CHART_PACK_ADDR, RES_CHART_PACK_BYTES), RES_CHART_PACK_BYTES,
                          static_cast<u32>(m->dance_num - 1), area, EDIT_LOAD_BYTES);
  if (n <= 0) return 0;
  u32 step = (static_cast<u32>(n) + 15) & ~15u;
  g_game_w.last_data_addr = area + std::min(step, EDIT_LOAD_BYTES);
  return static_cast<u32>(n);
}

bool edit_base_chart_convert(const u8* chart, u32 len) {
  EditWork& w = *edit_get_work();
  std::memset(edit_step_seq, 0, sizeof edit_step_seq);
  std::memset(edit_freeze_seq, 0, sizeof edit_freeze_seq);
  w.drag_active = 0;
  Chart ch;
  bool whole = chart != nullptr && walk(chart, len, &ch);

  s32 begin = 0, finish = 0, end = 0;
  event_beat(ch, CHART_EV_ORIGIN, ch.events.size(), &begin);
  int bound = 0;
  int measures = 0;
  if (event_beat(ch, CHART_EV_FINISH, ch.events.size(), &finish)) {
    measures = finish / 4096 - begin / 4096;
    bound = finish / 256 + 16;
  }
  w.begin_ofs = begin;
  w.measures = static_cast<u8>(std::clamp(measures, 0, EDIT_MEASURES_MAX));
  u8 mark = w.style == 2 ? EDIT_MARK_BYTE : EDIT_MARK_NIBBLE;

  Converter conv(ch, begin, bound, mark);
  conv.run();
  conv.write();
  freeze_ends(ch, begin, mark);
  w.data_size = w.measures * 16 + 16;

  int last = 0;
  if (event_beat(ch, CHART_EV_END, 8, &end)) last = std::clamp(end / 256, 0, EDIT_ROWS);
  for (int r = 0; r < last; r++) edit_step_seq[r] = edit_play_remap(edit_step_seq[r]);
  tempo_copy(ch);
  for (int r = 0; r < last; r++) edit_freeze_seq[r] = edit_play_remap(edit_freeze_seq[r]);
  edit_freeze_normalize();
  edit_count_steps();
  edit_count_freezes();
  return whole;
}

void edit_base_chart_import() {
  const music_info* m = edit_song_record(edit_get_work()->song_slot);
  if (m == nullptr) return;
  u32 n = edit_chart_decode(m);
  edit_base_chart_convert(n > 0 ? edit_load_area() : nullptr, n);
}

int edit_song_chart_kind(const music_info* m) {
  if (m == nullptr) return 1;
  for (int s = 0; s < 2; s++)
    for (int d = 0; d < 3; d++)
      if (minfo_has_chart(m, s, d)) return minfo_has_chart(m, s, 3) ? 2 : 0;
  return 1;
}
