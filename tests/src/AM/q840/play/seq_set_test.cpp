// The chart set-up: turn tables, the arrow-row table, damaged charts
// refused, the merge's ties and freezes, thinning, the music counts of a
// small tempo map, the chart choice's fallbacks, class-2 and turned charts,
// partners, and edits.
#include "tests/src/AM/q840/play/play_fixture.h"

#include "core/chart/chart.h" // event codes
#include "data/minfo.h"       // music_info
#include "data/savedata.h"    // Option.Timing
#include "platform/le.h"      // le_get32, le_put32

#include <cstring> // memcpy

namespace {

// Turn 3 mirrors, so panel p goes to panels - 1 - p: with 8 panels 0 becomes 7 and 6 becomes 1.
// Turn 0 sends panels 0 and 2 alike to 0. Turns 14 and 200 give the panel back unchanged, and so
// does panel 7 on a four-panel chart, which has no such panel.
TEST(SeqTurnPanel, Tables) {
  struct Case {
    int panel, turn, panels, want;
  };
  static const Case k_cases[] = {
      {0, 1, 4, 0}, {0, 3, 4, 3}, {1, 3, 4, 2},  {0, 2, 4, 2},  {3, 13, 4, 1},  {5, 6, 6, 5},
      {0, 0, 4, 0}, {2, 0, 4, 0}, {0, 3, 8, 7},  {6, 3, 8, 1},  {2, 2, 8, 2},   {1, 2, 3, 4},
      {0, 2, 3, 6}, {3, 4, 3, 4}, {2, 14, 4, 2}, {2, 200, 4, 2}, {1, 9, 3, 1},  {7, 3, 4, 7},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "panel " << c.panel << " turn " << c.turn << " panels " << c.panels);
    EXPECT_EQ(seq_turn_panel(c.panel, c.turn, c.panels), c.want);
  }
}

class SeqSet : public PlayTest {};

// The table starts with eight rows for the single arrows, where the row number is the panel, so
// state[2] alone finds row 2. A null row adds nothing and returns the number of the next free row,
// here 8. A new row takes that number, and the same contents asked for again return it.
TEST_F(SeqSet, ArrowRowsAreSharedAndTheTableFills) {
  EXPECT_EQ(note_status_intern(nullptr), 8);
  note_status row = {};
  row.state[2] = 1;
  EXPECT_EQ(note_status_intern(&row), 2);
  row.state[3] = 1;
  EXPECT_EQ(note_status_intern(&row), 8);
  EXPECT_EQ(note_status_intern(&row), 8);
  // State 5 in the row after the last one marks the end of the table, so it has to move up
  // whenever a row is added.
  EXPECT_EQ(g_game_w.note_status_table[9].state[0], 5);
  // A different length makes a row different even with the same arrows, so this loop adds 290 new
  // rows, numbers 9 to 298.
  for (int i = 9; i < 299; i++) {
    row.length[0] = static_cast<u32>(i);
    ASSERT_EQ(note_status_intern(&row), i);
  }
  // Row 299 has to stay free for the end mark. One more new row is therefore refused with -3 and
  // the mark is left in place.
  row.length[0] = 1000;
  EXPECT_EQ(note_status_intern(&row), -3);
  EXPECT_EQ(g_game_w.note_status_table[299].state[7], 5);

  // The table is full at this point, and row 8 holds the jump from above. Finding the end mark
  // back in row 8 shows that a chart set-up starts the table afresh.
  ChartMaker m = ChartMaker::plain();
  m.steps().arrow(8 * BEAT, 0x1).arrow(9 * BEAT, 0x8).arrow(10 * BEAT, 0x4);
  ASSERT_EQ(set_up(m), SEQ_SET_OK);
  EXPECT_EQ(g_game_w.note_status_table[8].state[0], 5) << "single arrows add no row";
}

// A refused chart must still leave both players with something that can be walked: a leading
// record, then END, and no notes.
TEST_F(SeqSet, DamagedChartsAreRefused) {
  struct Case {
    const char* name;
    void (*edit)(ChartMaker*);
    void (*bytes)(std::vector<u8>*);
  };
  // An entry damages the chart in one of two ways: `edit` changes the maker before the bytes are
  // written, and `bytes` changes the finished bytes, for sizes and counts that disagree with the
  // data.
  static const Case k_cases[] = {
      {"no END mark", [](ChartMaker* m) { m->event_beats.pop_back(), m->event_codes.pop_back(); }, nullptr},
      {"tempo time base 0", [](ChartMaker* m) { m->time_base = 0; }, nullptr},
      {"tempo times running back", [](ChartMaker* m) { m->tempo_times = {100, 50}; }, nullptr},
      {"tempo beats running back", [](ChartMaker* m) { m->tempo_beats = {BEAT, 0}; }, nullptr},
      {"one tempo point", [](ChartMaker* m) { m->tempo_beats = {0}, m->tempo_times = {0}; }, nullptr},
      {"a beat out of range", [](ChartMaker* m) { m->steps().arrow(0x80000000u, 1); }, nullptr},
      {"freeze words past the chunk",
       [](ChartMaker* m) {
         m->charts[0].freeze(9 * BEAT, 1).freeze(10 * BEAT, 1).freeze(11 * BEAT, 1).words.clear();
       },
       nullptr},
      {"more records than a chart holds",
       [](ChartMaker* m) {
         // The rows lie 16 units apart so that no two share a beat and merge into one record; it
         // is their number that has to be refused.
         for (u32 i = 1; i <= 7000; i++) m->charts[0].arrow(8 * BEAT + 16 * i, 1);
       },
       nullptr},
      {"a chunk size past the chart", nullptr, [](std::vector<u8>* b) { le_put32(b->data(), 0x10000); }},
      {"a count past its chunk", nullptr, [](std::vector<u8>* b) { le_put32(b->data() + CHART_OFS_COUNT, 9999); }},
      {"no end word", nullptr, [](std::vector<u8>* b) { b->erase(b->end() - 4, b->end()); }},
      {"no bytes", nullptr, [](std::vector<u8>* b) { b->clear(); }},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    ChartMaker m = ChartMaker::plain();
    m.steps().arrow(8 * BEAT, 0x1);
    if (c.edit) c.edit(&m);
    std::vector<u8> b = m.bytes();
    if (c.bytes) c.bytes(&b);
    testing::internal::CaptureStdout();
    // An empty vector's data() need not be null, so the case without bytes passes null itself,
    // with size 0.
    int r = seq_set_steps(b.empty() ? nullptr : b.data(), static_cast<u32>(b.size()));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, SEQ_SET_REFUSED);
    EXPECT_NE(out.find("chart refused"), std::string::npos) << out;
    for (const g_each_w& pl : g_game_w.player) {
      EXPECT_EQ(pl.sequence_buff[0].kind, SEQ_KIND_LEADING);
      EXPECT_EQ(pl.sequence_buff[1].kind, SEQ_KIND_END);
      EXPECT_EQ(pl.total_notes, 0);
    }
  }
}

// Tempo points, events and arrows are merged into one list of records. This chart places them on
// the same beats to fix which of them share a record and which follow one another.
TEST_F(SeqSet, MergeTiesFreezesAndThinning) {
  ChartMaker m = ChartMaker::plain();
  // A tempo point at beat 8 (on the line), an arrow and a mark on it.
  m.tempo_beats = {0, 8 * BEAT, 200 * BEAT};
  m.tempo_times = {0, 8 * 64, 200 * 64};
  // Beats and codes are parallel lists, so the new event goes in at the same position in both.
  m.event_beats.insert(m.event_beats.begin() + 3, 8 * BEAT);
  m.event_codes.insert(m.event_codes.begin() + 3, 9); // a code without a kind
  m.steps()
      .arrow(8 * BEAT, 0x1)
      .arrow(16 * BEAT, 0x3)
      .freeze(18 * BEAT, 0x1)
      .arrow(20 * BEAT, 0x4)
      .arrow(3 * BEAT * 8 + 127, 0x2)
      .arrow(3 * BEAT * 8 + 128, 0x2);
  p1().mode.thinout = 1;
  ASSERT_EQ(set_up(m), SEQ_SET_OK);

  int on_tempo = record_at(8 * BEAT);
  ASSERT_GE(on_tempo, 0);
  EXPECT_GE(rec(on_tempo).next_change, 1) << "an arrow on a tempo point is a tempo record";
  EXPECT_EQ(rec(on_tempo).music_count, plain_mc(8 * BEAT));
  EXPECT_EQ(rec(on_tempo + 1).kind, SEQ_KIND_NONE) << "the mark on the same beat follows it";
  EXPECT_EQ(rec(1).kind, SEQ_KIND_BEGIN) << "an event on a tempo point takes its record";
  EXPECT_GE(rec(1).next_change, 1);

  int jump = record_at(16 * BEAT);
  ASSERT_GE(jump, 0);
  const note_status& row = g_game_w.note_status_table[rec(jump).kind];
  // The freeze marker at beat 18 belongs to the arrow on the same panel at beat 16. The length is
  // stored in quarter units, so two beats become 2 * BEAT / 4.
  EXPECT_EQ(row.length[0], 2u * BEAT / 4);
  EXPECT_EQ(row.length[1], 1u) << "the jump's other arrow is held a quarter unit";
  EXPECT_EQ(rec(jump).hold_stat[0], 0);
  EXPECT_EQ(rec(record_at(20 * BEAT)).hold_stat[0], SEQ_NO_HOLD);

  // 3 * BEAT * 8 is beat 24. The two arrows sit on either side of the thinning limit: 127 units
  // after the beat stays, 128 is dropped.
  EXPECT_GE(record_at(3 * BEAT * 8 + 127), 0);
  EXPECT_EQ(record_at(3 * BEAT * 8 + 128), -1) << "thinned";
  // The five are beats 8, 16 and 20 and the two rows after beat 24. The jump counts as one note
  // and the freeze marker as none.
  EXPECT_EQ(p1().total_notes, 5) << "thinned rows still count";
  EXPECT_EQ(p1().total_jump, 1);
  EXPECT_EQ(p1().total_freez, 1);

  // Without the freeze option the marker makes no freeze.
  p1().mode.freeze = 0;
  p1().mode.thinout = 0;
  ASSERT_EQ(set_up(m), SEQ_SET_OK);
  EXPECT_EQ(rec(record_at(16 * BEAT)).hold_stat[0], SEQ_NO_HOLD);
  EXPECT_EQ(p1().total_freez, 0);
  EXPECT_EQ(p1().total_notes, 5);
}

// Counts between tempo points are interpolated: beat 3 is halfway from 150 to 300, so 225, and
// beat 7 halfway from 300 to 600, so 450. Outside the map the nearest segment is extended: beat 0
// is 150 - 150 / 4 = 112.5, which gives 113, and beat 10 is 600 + 300 / 4 = 675.
TEST_F(SeqSet, MusicCountsOfASmallTempoMap) {
  ChartMaker m;
  m.tempo_beats = {BEAT, 5 * BEAT, 9 * BEAT};
  m.tempo_times = {150, 300, 600};
  m.event(0, CHART_EV_BEGIN).event(BEAT, CHART_EV_GO).event(9 * BEAT, CHART_EV_FINISH).event(10 * BEAT, CHART_EV_END);
  m.steps().arrow(3 * BEAT, 1).arrow(7 * BEAT, 2).arrow(9 * BEAT, 4);
  struct Case {
    s8 timing;
    s16 adjust;
    s32 begin, at3, at7, at9, end;
  };
  // In the second case the two settings add up to -5 + 2 = -3, and all five counts drop by 3.
  static const Case k_cases[] = {
      {0, 0, 113, 225, 450, 600, 675},  // before the first tempo point, inside both segments, past the last
      {-5, 2, 110, 222, 447, 597, 672}, // the timing option and the song's adjustment move the map
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "timing " << int{c.timing} << " adjust " << c.adjust);
    SaveData.Option.Timing = c.timing;
    music_info song = *g_game_w.mip;
    song.adjust_mc = c.adjust;
    g_game_w.mip = &song;
    ASSERT_EQ(set_up(m), SEQ_SET_OK);
    EXPECT_EQ(rec(1).kind, SEQ_KIND_BEGIN);
    EXPECT_EQ(rec(1).music_count, c.begin);
    EXPECT_EQ(rec(record_at(3 * BEAT)).music_count, c.at3);
    EXPECT_EQ(rec(record_at(7 * BEAT)).music_count, c.at7);
    EXPECT_EQ(rec(record_at(9 * BEAT)).music_count, c.at9);
    int end = 0;
    while (rec(end).kind != SEQ_KIND_END) end++;
    EXPECT_EQ(rec(end).music_count, c.end);
    // END lies one beat past the last tempo point, so its record is not a tempo record.
    EXPECT_EQ(rec(end).next_change, 0);
  }
}

// Set-up rewrites the tempo chunk inside the chart's own bytes. The times are brought to
// CHART_TIME_BASE, moved by the timing option and then limited to 0 to 32767, so the first time, 0
// - 20, ends as 0.
TEST_F(SeqSet, TempoMapRescaleIn64BitsAndClamped) {
  ChartMaker m = ChartMaker::plain();
  m.time_base = 1;
  m.tempo_times = {0, 0xFFFFFFF0u}; // x 150 overflows 32 bits
  m.steps().arrow(8 * BEAT, 1);
  SaveData.Option.Timing = -20;
  ASSERT_EQ(set_up(m), SEQ_SET_OK);
  ChartChunk c;
  ASSERT_TRUE(chart_chunk_find(chart_.data(), static_cast<u32>(chart_.size()), CHART_CHUNK_TEMPO, &c));
  // The chunk has to name the new base along with the new times, or a later reader would scale
  // them a second time.
  EXPECT_EQ(c.param, CHART_TIME_BASE);
  EXPECT_EQ(le_get32(c.entries), 0u) << "below 0 is 0";
  EXPECT_EQ(le_get32(c.entries + 4), 32767u);
}

// In these keys the hundreds digit is the difficulty and the last digit the number of panels, 4 or
// 8. A missing chart is replaced by one of lower difficulty, and an eight-panel chart by a
// four-panel one, but a single player is not given an eight-panel chart.
TEST_F(SeqSet, ChartChoiceFallsBack) {
  struct Case {
    const char* name;
    int seq_kind, style;
    std::vector<u16> charts;
    int want; // index into charts, -1 none
  };
  const Case k_cases[] = {
      {"the key itself", 1, 1, {0x214, 0x114}, 1},
      {"difficulty 5 falls to 3", 4, 1, {0x214, 0x314}, 1},
      {"beginner (4) falls to 3", 7, 1, {0x314, 0x214}, 0},
      {"the pair chart falls to class 1, then down the difficulties", 5, 1, {0x114, 0x214}, 1},
      {"challenge (6) falls past 5 and 4", 6, 1, {0x114, 0x214}, 1},
      {"double falls to four panels", 1, 2, {0x114}, 0},
      {"nothing to fall to", 1, 1, {0x218}, -1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // The fixture is set up again because a case changes the modes, and the double case the
    // partner's style too.
    SetUp();
    ChartMaker m = ChartMaker::plain();
    // The charts have their arrow on different beats, chart 0 on beat 8 and chart 1 on beat 9, so
    // the records show which chart was taken.
    for (size_t i = 0; i < c.charts.size(); i++) m.steps(c.charts[i]).arrow(static_cast<u32>(8 + i) * BEAT, 1);
    p1().mode.seq_kind = static_cast<u8>(c.seq_kind);
    p1().mode.style = static_cast<u8>(c.style);
    if (c.style == 2) g_game_w.player[1].mode.style = 7;
    testing::internal::CaptureStdout();
    int r = set_up(m);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, c.want < 0 ? SEQ_SET_NO_CHART : SEQ_SET_OK);
    for (size_t i = 0; i < c.charts.size(); i++)
      EXPECT_EQ(record_at(static_cast<u32>(8 + i) * BEAT) >= 0, static_cast<int>(i) == c.want) << "chart " << i;
  }
}

TEST_F(SeqSet, PairChartsTurnsAndPartners) {
  ChartMaker m = ChartMaker::plain();
  // A pair chart keeps both players in one byte. 0x21 is panel 0 for player 1 and panel 1 for
  // player 2; 0x10 is panel 0 for player 2 alone, so player 1 gets no record there.
  m.steps(0x1024).arrow(8 * BEAT, 0x21).arrow(9 * BEAT, 0x10);
  for (g_each_w& pl : g_game_w.player) {
    pl.mode.style = 5;
    pl.mode.seq_kind = 5;
  }
  ASSERT_EQ(set_up(m), SEQ_SET_OK);
  const g_each_w& p2 = g_game_w.player[1];
  int a = record_at(8 * BEAT), b = record_at(8 * BEAT, 1);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_EQ(g_game_w.note_status_table[rec(a).kind].state[0], 1) << "player 1 reads the low nibble";
  EXPECT_EQ(g_game_w.note_status_table[p2.sequence_buff[b].kind].state[1], 1) << "player 2 the high nibble";
  // op_note_ct holds the index of the partner's record on the same beat. The two lists differ in
  // length, so the indexes need not agree.
  EXPECT_EQ(rec(a).op_note_ct, b);
  EXPECT_EQ(record_at(9 * BEAT), -1) << "nothing for player 1 at beat 9";
  EXPECT_EQ(p1().total_notes, 1);
  EXPECT_EQ(p2.total_notes, 2);

  // Mirror: the chart's LEFT is played on RIGHT.
  SetUp();
  ChartMaker single = ChartMaker::plain();
  single.steps().arrow(8 * BEAT, 0x1);
  p1().mode.seq_transfer = 3;
  ASSERT_EQ(set_up(single), SEQ_SET_OK);
  EXPECT_EQ(rec(record_at(8 * BEAT)).kind, 3);
}

// An edit: header, step bytes from the edit origin (beat 0) on, freeze bytes.
struct EditBuffers {
  std::vector<u8> normal, freeze;
  // The first header word is a size of 16 header bytes plus `named_steps`. It is given apart from
  // the real step bytes so that a test can name more steps than it supplies.
  EditBuffers(u32 named_steps, const std::vector<u8>& steps, const std::vector<u8>& freezes) {
    normal.assign(16, 0);
    le_put32(normal.data(), 16 + named_steps);
    normal.insert(normal.end(), steps.begin(), steps.end());
    freeze = freezes;
  }
  // The globals receive bare pointers into the vectors, so this object must outlive the set_up
  // call and its vectors must not be resized after this.
  void hand_over() {
    edi_normal_seq = normal.data();
    edi_normal_size = static_cast<u32>(normal.size());
    edi_freeze_seq = freeze.data();
    edi_freeze_size = static_cast<u32>(freeze.size());
  }
};

class SeqEdit : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    p1().mode.edseq_id = 0;
  }
  // The buffers belong to the test body and are gone by now, so the pointers must not stay behind
  // for the next test.
  void TearDown() override {
    edi_normal_seq = edi_freeze_seq = nullptr;
    edi_normal_size = edi_freeze_size = 0;
  }
};

// One step byte covers 256 units, a quarter of a beat, and step s normally lands on s * 256.
TEST_F(SeqEdit, StepsTripletsAndFreezes) {
  std::vector<u8> steps(40, 0), freezes(40, 0);
  steps[3] = 0x01;  // the first measure is never played
  steps[16] = 0x01;
  steps[20] = 0xFF; // a triplet mark: the next three steps share a beat
  steps[21] = 0x01;
  steps[22] = 0x02;
  steps[23] = 0x04;
  steps[24] = 0x08;
  steps[28] = 0x0B; // three arrows become a pair; its freeze runs to step 31
  for (int s = 28; s <= 31; s++) freezes[s] = 0x01;
  // The header names far more steps than the buffers hold: only theirs are read.
  EditBuffers e(2080, steps, freezes);
  e.hand_over();
  ChartMaker m = ChartMaker::plain();
  m.steps().arrow(8 * BEAT, 0x8);
  ASSERT_EQ(set_up(m), SEQ_SET_OK);
  EXPECT_EQ(record_at(3 * 256), -1);
  // Beat 8 is step 32, which is empty in the edit, so a record here could come from nothing but
  // the song's chart.
  EXPECT_EQ(record_at(8 * BEAT), -1) << "the song's own chart is not used";
  struct Want {
    u32 beat;
    int kind;
  };
  // The triplet starts on the mark's own step, 20, and its arrows lie 0, 320 and 672 units after
  // it, close to thirds of the 1024 units of a beat. Step 24 is back on the normal grid.
  static const Want k_want[] = {{16 * 256, 0}, {20 * 256, 0}, {20 * 256 + 320, 1}, {20 * 256 + 672, 2}, {24 * 256, 3}};
  for (const Want& w : k_want) {
    SCOPED_TRACE(testing::Message() << "beat " << w.beat);
    int r = record_at(w.beat);
    ASSERT_GE(r, 0);
    EXPECT_EQ(rec(r).kind, w.kind);
  }
  int frozen = record_at(28 * 256);
  ASSERT_GE(frozen, 0);
  const note_status& row = g_game_w.note_status_table[rec(frozen).kind];
  EXPECT_EQ(row.state[0] + row.state[3], 2) << "0xB became the pair 0x9";
  EXPECT_EQ(row.state[1], 0);
  // Freeze bytes on steps 28 to 31 span three steps of 256 units, stored in quarter units as 192.
  EXPECT_EQ(row.length[0], 3u * 256 / 4);
  EXPECT_EQ(row.length[3], 1u);
  // Steps 16, 21, 22, 23, 24 and 28 count. The triplet mark is no note, and step 3 lies in the
  // measure that is not played.
  EXPECT_EQ(p1().total_notes, 6);
  EXPECT_EQ(p1().total_freez, 1);
}

// The song ends on beat 8, which is step 32, and the edit has an arrow on that very step. END
// moves on to step 33 so that the arrow still comes before it. Steps 16 to 32 play, which makes 17
// notes.
TEST_F(SeqEdit, EndMovesPastTheEditsLastStep) {
  ChartMaker m;
  m.tempo_beats = {0, 8 * BEAT};
  m.tempo_times = {0, 8 * 64};
  m.event(0, CHART_EV_BEGIN).event(0, CHART_EV_ORIGIN).event(BEAT, CHART_EV_GO);
  m.event(8 * BEAT, CHART_EV_FINISH).event(8 * BEAT, CHART_EV_END);
  std::vector<u8> steps(40, 0x02), freezes(40, 0);
  EditBuffers e(40, steps, freezes);
  e.hand_over();
  ASSERT_EQ(set_up(m), SEQ_SET_OK);
  int end = 0;
  while (rec(end).kind != SEQ_KIND_END) end++;
  EXPECT_EQ(rec(end).beat_count, 33 * 256);
  EXPECT_EQ(p1().total_notes, 33 - 16);
  ChartChunk c;
  ASSERT_TRUE(chart_chunk_find(chart_.data(), static_cast<u32>(chart_.size()), CHART_CHUNK_EVENTS, &c));
  // Entry 4 is the END event, the fifth one added above.
  EXPECT_EQ(chart_beat(c, 4), 33u * 256) << "the chart's END mark moved too";
}

TEST_F(SeqEdit, DoublePlayPairsAndDroppedEdits) {
  std::vector<u8> steps(20, 0), freezes(20, 0);
  steps[16] = 0x11; // one arrow on each pad: no pair covers it
  steps[17] = 0x18;
  EditBuffers e(20, steps, freezes);
  e.hand_over();
  ChartMaker m = ChartMaker::plain();
  m.steps(0x118).arrow(8 * BEAT, 0x80);
  p1().mode.style = 2;
  g_game_w.player[1].mode.style = 7;
  ASSERT_EQ(set_up(m), SEQ_SET_OK);
  for (u32 s : {16u, 17u}) {
    int r = record_at(s * 256);
    ASSERT_GE(r, 0);
    const note_status& row = g_game_w.note_status_table[rec(r).kind];
    // Both rows come out as panels 3 and 4: 0x18 is that pair already, and 0x11 is changed into
    // it.
    EXPECT_EQ(row.state[3] + row.state[4], 2) << "step " << s;
  }

  // An edit not from the edit buffers is dropped: the song's chart plays.
  p1().mode.edseq_id = 0;
  // With pccard_seq set the edit is given up and edseq_id becomes -1 for both halves of the double
  // player. The edit has 20 steps, so the record at beat 8, step 32, must come from the song's
  // chart.
  p1().mode.pccard_seq = 1;
  ASSERT_EQ(set_up(m), SEQ_SET_OK);
  EXPECT_GE(record_at(8 * BEAT), 0);
  EXPECT_EQ(p1().mode.edseq_id, -1);
  EXPECT_EQ(g_game_w.player[1].mode.edseq_id, -1);
}

} // namespace
