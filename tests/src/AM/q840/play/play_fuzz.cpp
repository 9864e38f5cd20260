// Fuzz entries of the chart set-up. play_chart: the first byte picks the
// player's options (bits 0-2 the difficulty, bit 3 double play, bit 4 the
// off-beat thinning, bit 5 freezes off, bits 6-7 the turn), the rest is a
// decoded chart. play_edit: the first byte picks double play and the turn,
// the second splits the rest into the edit's step buffer (its header first)
// and its freeze buffer, set up over a plain chart. Either way the records
// must end with an END inside the buffer, index only the arrow rows there
// are and link tempo records inside the chart; then some frames of play run
// over them at a clock that sweeps the chart.
#include "tests/support/fuzz.h"

#include "core/chart/chart.h" // the event codes
#include "src/AM/q840/play/play.h"
#include "src/AM/q840/play/play_seam.h" // play_seam_reset
#include "tests/src/AM/q840/play/chart_maker.h"

#include <algorithm> // copy
#include <cstring>   // memset

namespace {

void players(u8 pick) {
  std::memset(&g_game_w, 0, sizeof g_game_w);
  play_seam_reset();
  play_step_reset();
  for (int p = 0; p < 2; p++) {
    play_mode& m = g_game_w.player[p].mode;
    m.seq_kind = static_cast<u8>(pick & 7);
    m.seq_transfer = static_cast<u8>(1 + 2 * (pick >> 6));
    m.freeze = !(pick & 0x20);
    m.thinout = (pick & 0x10) != 0;
    m.edseq_id = -1;
  }
  g_each_w& p1 = g_game_w.player[0];
  p1.mode.style = (pick & 0x08) ? 2 : 1;
  g_game_w.player[1].mode.style = (pick & 0x08) ? 7 : 0;
  p1.select = 2;
  p1.play_disp_flag = 1;
  p1.cur_point = 500;
  g_game_w.state = 4;
  g_game_w.meter_kind = 1;
}

// The promises of the records, and frames of play over them.
void check_and_play(const char* entry) {
  for (const g_each_w& pl : g_game_w.player) {
    const sequence* seq = pl.sequence_buff;
    int end = 0;
    while (end < SEQUENCE_MAX && seq[end].kind != SEQ_KIND_END) {
      if (seq[end].kind >= NOTE_ROWS) fuzz_broken(entry, "a record past the arrow rows");
      end++;
    }
    if (end == SEQUENCE_MAX) fuzz_broken(entry, "a chart without its END");
    for (int i = 0; i <= end; i++)
      if (seq[i].next_change > end) fuzz_broken(entry, "a tempo link past the END");
    if (pl.total_notes > end) fuzz_broken(entry, "more notes than records");
  }
  for (int p = 0; p < 2; p++) g_game_w.player[p].play_work.music_counter = -10;
  const sequence* seq = g_game_w.player[0].sequence_buff;
  int end = 0;
  while (seq[end].kind != SEQ_KIND_END) end++;
  s32 last = seq[end].music_count;
  for (int f = 0; f < 64; f++) {
    g_game_w.player[0].play_work.input = 0;
    play_step_at(last * f / 48 + (f & 3));
  }
}

bool chart_entry(const u8* data, size_t size) {
  if (size < 1) return false;
  players(data[0]);
  std::vector<u8> chart(data + 1, data + size);
  int r = seq_set_steps(chart.empty() ? nullptr : chart.data(), static_cast<u32>(chart.size()));
  if (r != SEQ_SET_OK && r != SEQ_SET_REFUSED && r != SEQ_SET_NO_CHART) fuzz_broken("play_chart", "an unknown result");
  check_and_play("play_chart");
  return r == SEQ_SET_OK;
}

std::vector<u8> g_plain;

bool edit_entry(const u8* data, size_t size) {
  if (size < 2) return false;
  players(static_cast<u8>(data[0] & 0xC8));
  g_game_w.player[0].mode.edseq_id = 0;
  size_t split = 2 + (size - 2) * data[1] / 255;
  std::vector<u8> normal(data + 2, data + split), freeze(data + split, data + size);
  edi_normal_seq = normal.data();
  edi_normal_size = static_cast<u32>(normal.size());
  edi_freeze_seq = freeze.data();
  edi_freeze_size = static_cast<u32>(freeze.size());
  if (g_plain.empty()) {
    ChartMaker m = ChartMaker::plain();
    m.steps().arrow(8 * BEAT, 1);
    m.steps(0x118).arrow(8 * BEAT, 0x81);
    g_plain = m.bytes();
  }
  std::vector<u8> chart = g_plain;
  int r = seq_set_steps(chart.data(), static_cast<u32>(chart.size()));
  edi_normal_seq = edi_freeze_seq = nullptr;
  edi_normal_size = edi_freeze_size = 0;
  check_and_play("play_edit");
  return r == SEQ_SET_OK && g_game_w.player[0].mode.edseq_id == 0;
}

FuzzBytes with_pick(u8 pick, const std::vector<u8>& chart) {
  FuzzBytes b(chart.size() + 1, pick);
  std::copy(chart.begin(), chart.end(), b.begin() + 1);
  return b;
}

ChartMaker seed_chart() {
  ChartMaker m = ChartMaker::plain();
  m.steps().arrow(8 * BEAT, 0x1).arrow(9 * BEAT, 0x3).freeze(11 * BEAT, 0x1).arrow(12 * BEAT + 256, 0x4);
  m.steps(0x118).arrow(8 * BEAT, 0x81).arrow(10 * BEAT, 0x18).freeze(12 * BEAT, 0x10);
  return m;
}

std::vector<FuzzCase> chart_corpus() {
  ChartMaker m = seed_chart();
  ChartMaker no_end = seed_chart();
  no_end.event_beats.pop_back();
  no_end.event_codes.pop_back();
  ChartMaker no_base = seed_chart();
  no_base.time_base = 0;
  ChartMaker backwards = seed_chart();
  backwards.tempo_times = {100, 50};
  ChartMaker no_words = seed_chart();
  no_words.charts[0].freeze(13 * BEAT, 1).freeze(14 * BEAT, 1).freeze(15 * BEAT, 1).words.clear();
  std::vector<u8> big_count = m.bytes();
  fuzz_put32(&big_count, CHART_OFS_COUNT, 9999);
  return {{"single", with_pick(0x01, m.bytes()), FUZZ_READ},
          {"double, mirrored, thinned", with_pick(0x09 | 0x10 | 0x40, m.bytes()), FUZZ_READ},
          {"no END mark", with_pick(0x01, no_end.bytes()), FUZZ_REFUSED},
          {"a tempo map without its time base", with_pick(0x01, no_base.bytes()), FUZZ_REFUSED},
          {"a tempo map running back", with_pick(0x01, backwards.bytes()), FUZZ_REFUSED},
          {"freeze words past their chunk", with_pick(0x01, no_words.bytes()), FUZZ_REFUSED},
          {"a count past its chunk", with_pick(0x01, big_count), FUZZ_REFUSED}};
}

std::vector<FuzzCase> edit_corpus() {
  FuzzBytes steps(16 + 40, 0);
  fuzz_put32(&steps, 0, 16 + 40);
  for (size_t s = 16; s < 40; s++) steps[16 + s] = static_cast<u8>(s % 3 == 0 ? 0x01 : s % 5 == 0 ? 0xFF : 0x12);
  FuzzBytes freezes(40, 0);
  for (size_t s = 20; s < 26; s++) freezes[s] = 0x01;
  FuzzBytes single{0x00, 150}, twice{0x08, 150};
  single.insert(single.end(), steps.begin(), steps.end());
  single.insert(single.end(), freezes.begin(), freezes.end());
  twice.insert(twice.end(), steps.begin(), steps.end());
  twice.insert(twice.end(), freezes.begin(), freezes.end());
  FuzzBytes claims{0x00, 255};
  FuzzBytes header(16, 0);
  fuzz_put32(&header, 0, 16 + 2080);
  claims.insert(claims.end(), header.begin(), header.end());
  claims.push_back(0x11);
  return {{"an edit", single, FUZZ_READ},
          {"an edit in double play", twice, FUZZ_READ},
          {"a header that names more steps than there are", claims, FUZZ_READ}};
}

} // namespace

std::vector<FuzzEntry> fuzz_entries() {
  return {{"play_chart", chart_entry, chart_corpus, 4096, 1500}, {"play_edit", edit_entry, edit_corpus, 4096, 1500}};
}
