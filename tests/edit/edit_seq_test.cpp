// The sequence editor's logic: the step editor's bindings and key pacing
// frame by frame, the recording step by unit and the Start hold that stops
// a run, the run's start and end, the first record judged, the judgement
// windows at their edges, the maps kept within the chart, the double-pair
// fix and its restore, both scroll rules, the beat lines by width, the
// position bar and the icon widths.
#include "tests/edit/edit_fixture.h"

#include "core/pad.h"                // PAD_*
#include "data/minfo.h"              // minfo_init, minfo_get
#include "edit/edit_mode.h"          // edit_scroll_ease
#include "edit/edit_seq.h"
#include "src/AM/q840/play/game_w.h" // g_game_w

namespace {

// Feeds the sequence editor's input, recording, judging and layout functions one frame or one call
// at a time, without edit mode's main loop or a real pad. Edit tests build a pad state in frame(),
// which runs the input and then the scroll easing; recording tests use rec_frame(), which splits
// the buttons by port. Results are read back from the shared work W(), the chart, the undo
// buffer's maps and the pending cue. Since that state outlives a call, tests run SetUp() again
// between cases, and a button needs a frame without it before it counts as a new press.
class EditSeqTest : public EditTest {
 protected:
  // Tests call this again in mid-test to start a case afresh, so it also clears the held buttons
  // and the up/down pacing count; otherwise a hold from the case before would run on. The song
  // picked is not the 3/4 one, so a measure is 16 rows.
  void SetUp() override {
    EditTest::SetUp();
    minfo_init();
    W().song_slot = static_cast<s16>(slot_of(false));
    W().cursor = 16;
    W().cursor_colour = 0xC0;
    prev_ = 0;
    edit_updown_count = 0;
  }
  // A song slot of the 3/4 song or of another.
  static int slot_of(bool waltz) {
    for (int s = 0; s < EDIT_SONG_SLOTS; s++) {
      int v = edit_song_verm(s);
      // Number 428 is the 3/4 song, and slots with a number of zero or less are passed over. With
      // no match the result is -1, which the 3/4 test checks before it uses the slot.
      if (v > 0 && (v == 428) == waltz) return s;
    }
    return -1;
  }
  // One frame of the edit sub-state with `held` (new presses derived).
  void frame(u32 held, s32 left_y = 0, s32 right_y = 0) {
    EditSeqPads p{};
    p.held = held;
    // A press is a button held now and not on the last frame: after frame(PAD_R1), frame(PAD_R1 |
    // PAD_DOWN) gives a press of Down alone with R1 held under it.
    p.trig = held & ~prev_;
    p.left_y[0] = left_y, p.right_y[0] = right_y;
    prev_ = held;
    edit_seq_input_pads(p);
    // The easing runs after the input, so a move made on this frame has already been eased once
    // when the test reads scroll_ofs.
    if (W().twelfth_mode) edit_scroll_ease_12th();
    else edit_scroll_ease();
    W().frame_count++;
  }
  void frames(u32 held, int n) {
    for (int i = 0; i < n; i++) frame(held);
  }
  // One frame of the recording input.
  void rec_frame(u32 held, u32 port1_held = 0) {
    EditSeqPads p{};
    p.held = held | port1_held;
    // New presses are taken against the buttons of both ports together, so a button held on one
    // port does not count as a new press on the other a frame later. Unlike frame(), nothing here
    // eases the scroll or advances frame_count.
    p.trig = p.held & ~prev_;
    p.port_held[0] = held, p.port_held[1] = port1_held;
    p.port_trig[0] = held & ~prev_, p.port_trig[1] = port1_held & ~prev_;
    prev_ = p.held;
    edit_rec_input_pads(p);
  }
  // Buttons of the last frame, shared by frame() and rec_frame().
  u32 prev_ = 0;
};

TEST_F(EditSeqTest, FaceButtonsToggleAndAHoldDragsAFreeze) {
  frame(PAD_CIRCLE);
  frame(0);
  EXPECT_EQ(edit_step_seq[16], 0x02) << "Circle places the right arrow";
  frame(PAD_CIRCLE);
  frame(0);
  EXPECT_EQ(edit_step_seq[16], 0x00) << "and takes it away";
  W().auto_advance = 1;
  frame(PAD_CIRCLE);
  frame(0);
  EXPECT_EQ(edit_step_seq[16], 0x02);
  EXPECT_EQ(W().cursor, 20) << "cursor advance by the quarter unit";

  // Held 24 frames: a plain arrow; on the 25th the drag starts.
  SetUp();
  frames(PAD_SQUARE, 24);
  frame(0);
  // The text reads row:arrows/freezes in hex, so this is the left arrow on row 16 with no freeze.
  EXPECT_EQ(rows(), "16:01/00");
  SetUp();
  frames(PAD_SQUARE, 24);
  // Taking the cue also clears it, so the next take can only return what the 25th frame raised.
  edit_cue_take();
  frame(PAD_SQUARE);
  EXPECT_EQ(edit_cue_take(), u32{EDIT_CUE_DRAG}) << "25th frame";
  frame(PAD_SQUARE);
  frames(PAD_SQUARE | PAD_DOWN, 1);
  EXPECT_EQ(W().cursor, 20) << "Down moves the cursor while the button stays held";
  // Down is released here while Square stays held, so the cursor must rest on row 20 until the
  // release ends the drag there. The freeze then covers rows 16 to 20.
  frames(PAD_SQUARE, 10);
  frame(0);
  EXPECT_EQ(edit_cue_take(), u32{EDIT_CUE_ON});
  edit_freeze_normalize();
  EXPECT_EQ(rows(), "16:01/01 17:00/01 18:00/01 19:00/01 20:00/01");

  // 12th mode never drags.
  SetUp();
  W().twelfth_mode = 1;
  W().unit = 3;
  W().cursor_colour = 0xC000;
  frames(PAD_SQUARE, 40);
  EXPECT_EQ(W().drag_active, 0);
}

TEST_F(EditSeqTest, UpAndDownArePacedAndStopAtTheEnds) {
  struct Case {
    const char* name;
    int frames;
    int cursor;
  };
  // Sixteenth unit: the press moves, the hold from its 17th frame, then on
  // every frame the scroll has settled on (two frames a row at width 1).
  static const Case k_cases[] = {
      {"the press", 1, 17}, {"16 frames held", 16, 17}, {"17 frames", 17, 18}, {"21 frames", 21, 20}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    W().unit = 2;
    // With the hold running, row 18 comes on frame 17, row 19 on frame 19 and row 20 on frame 21.
    frames(PAD_DOWN, c.frames);
    EXPECT_EQ(W().cursor, c.cursor);
  }
  SetUp();
  // The cursor already stands on the chart's first row, so no Up can move it; only the fresh press
  // makes a sound.
  frame(PAD_UP);
  EXPECT_EQ(edit_cue_take(), 93u) << "the press ticks";
  frames(PAD_UP, 30);
  EXPECT_EQ(W().cursor, 16);
  EXPECT_EQ(edit_cue_take(), 0u) << "a refused move is silent";
}

TEST_F(EditSeqTest, MeasureJumpsWidthsSidesUnitsAndMarks) {
  frame(PAD_R1);
  // R1 went down a frame earlier, so Down arrives as a press under a held R1 and jumps a measure:
  // 16 rows of 8 pixels leave 128 to scroll, less the first step of 32.
  frame(PAD_R1 | PAD_DOWN);
  EXPECT_EQ(W().cursor, 32);
  EXPECT_EQ(W().scroll_ofs, 128 - 32) << "one frame of the 32-frame easing";
  SetUp();
  W().song_slot = static_cast<s16>(slot_of(true));
  ASSERT_GE(W().song_slot, 0);
  // Row 24 is a whole number of 12-row measures, so the jump lands on 36.
  W().first_step = 24, W().cursor = 24;
  frame(PAD_R1);
  frame(PAD_R1 | PAD_DOWN);
  EXPECT_EQ(W().cursor, 36) << "12 rows on the 3/4 song";

  SetUp();
  frame(0, 100);
  EXPECT_EQ(W().cursor, 32) << "left stick down";
  // Neutral frames release the stick and let the measure jump's scroll run down before the width
  // is tried.
  frames(0, 8);
  W().width = 4;
  frame(0, 0, -100);
  EXPECT_EQ(W().width, 2) << "right stick up narrows";
  frame(0, 0, 100);
  EXPECT_EQ(W().width, 4);

  SetUp();
  frame(PAD_RIGHT);
  EXPECT_EQ(W().seq_state, EDIT_SEQ_ICONS) << "a single chart has no second side";
  SetUp();
  W().style = 1;
  frame(PAD_RIGHT);
  EXPECT_EQ(W().work_side, 1);

  SetUp();
  // L1 goes from the sixteenth unit round to the quarter, and row 23, which is off the quarter
  // grid, drops to 20 instead of rising to 24.
  W().unit = 2, W().cursor = 23;
  frame(PAD_L1);
  EXPECT_EQ(W().unit, 0);
  EXPECT_EQ(W().cursor, 20);
  W().cursor_colour = 0xC000;
  // The release makes the next L1 a real press; without it the unit would stay put merely because
  // the button was still held.
  frame(0);
  frame(PAD_L1);
  EXPECT_EQ(W().unit, 0) << "L1 does nothing in 12th mode";

  SetUp();
  frame(PAD_L2);
  EXPECT_EQ(W().area_start, 16) << "the first frame marks";
  // One frame before and these 30 make 31 frames of holding, the last count at which the mark
  // still stands. A mark of 0 means none is set.
  frames(PAD_L2, 30);
  EXPECT_EQ(W().area_start, 16);
  frame(PAD_L2);
  EXPECT_EQ(W().area_start, 0) << "the 32nd frame clears";
  EXPECT_EQ(edit_cue_take(), u32{EDIT_CUE_OFF});

  SetUp();
  W().area_start = 20;
  frame(PAD_R2);
  EXPECT_EQ(W().seq_state, EDIT_SEQ_AREA);
  EXPECT_EQ(W().area_menu_row, 1) << "paste without an end mark";
}

TEST_F(EditSeqTest, RecordingStepByUnit) {
  struct Case {
    const char* name;
    u8 unit, freeze_input, twelfth;
    s32 pos;
    int step;
    u8 sub;
  };
  // Positions count 256 to a row. On the quarter grid 18 * 256 + 128 first rounds to row 19 and
  // then goes up to 20. In 12th mode a quarter is 1024 long and a third about 341, so 400 falls in
  // the second third and 1000 in the last.
  static const Case k_cases[] = {
      {"quarter: 18 goes down", 0, 0, 0, 18 * 256, 16, 1},
      {"quarter: 19 goes up", 0, 0, 0, 19 * 256, 20, 1},
      {"quarter: half a row rounds first", 0, 0, 0, 18 * 256 + 128, 20, 1},
      {"eighth: 19 goes up", 1, 0, 0, 19 * 256, 20, 1},
      {"sixteenth: unchanged", 2, 0, 0, 19 * 256 + 127, 19, 1},
      {"freeze input: the raw row", 0, 1, 0, 19 * 256, 19, 1},
      {"12th: the middle third", 3, 0, 1, 20 * 256 + 400, 20, 2},
      {"12th: the last third", 3, 0, 1, 20 * 256 + 1000, 20, 3},
      {"before the first step", 2, 0, 0, 15 * 256, -1, 1},
      {"past the chart", 2, 0, 0, 20 * 16 * 256, -1, 1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // The 12th sub-position is put back to 1 for each case because edit_rec_step_at() writes it in
    // 12th mode; the other cases expect it untouched.
    W().unit = c.unit, W().freeze_input = c.freeze_input, W().twelfth_mode = c.twelfth, W().twelfth_sub = 1;
    EXPECT_EQ(edit_rec_step_at(c.pos), c.step);
    EXPECT_EQ(W().twelfth_sub, c.sub);
  }
  // With marks set, rows 32 to 40 take input, both ends included, and the rows on either side give
  // -1.
  W().twelfth_mode = 0, W().unit = 2, W().area_start = 32, W().area_end = 40;
  EXPECT_EQ(edit_rec_step_at(31 * 256), -1);
  EXPECT_EQ(edit_rec_step_at(40 * 256), 40) << "the end mark's row is in the area";
  EXPECT_EQ(edit_rec_step_at(41 * 256), -1);
}

TEST_F(EditSeqTest, RecordingWritesByPortAndStartHeldStops) {
  W().recording = 1, W().rec_type = 1, W().unit = 0, W().play_pos = 19 * 256;
  rec_frame(PAD_LEFT);
  rec_frame(0);
  EXPECT_EQ(edit_step_seq[20], 0x01) << "Left is the left arrow, on the quarter";
  SetUp();
  W().recording = 1, W().rec_type = 1, W().style = 2, W().unit = 2, W().play_pos = 24 * 256;
  // Circle on port 0 sets 0x02 in the low nibble and Square on port 1 sets 0x10 in the high one,
  // giving 0x12. Writing the right pad must not leave work_side switched.
  rec_frame(PAD_CIRCLE, PAD_SQUARE);
  EXPECT_EQ(edit_step_seq[24], 0x12) << "port 0 the left pad, port 1 the right pad";
  EXPECT_EQ(W().work_side, 0);

  struct Case {
    u8 rec_type;
    int frames;
  };
  static const Case k_cases[] = {{1, 61}, {4, 31}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.rec_type);
    SetUp();
    W().rec_type = c.rec_type, W().recording = 1;
    W().frame_count = 1; // the Start press counted by the edit sub-state
    // The loop stops one frame short of the limit, so the run must still be recording through
    // frame 60, or 30 for type 4, and end on exactly the next one.
    for (int f = 1; f < c.frames; f++) {
      rec_frame(PAD_START);
      ASSERT_EQ(W().recording, 1) << "frame " << f;
    }
    rec_frame(PAD_START);
    EXPECT_EQ(W().recording, 0);
    EXPECT_EQ(W().stop_request, 1);
  }
}

TEST_F(EditSeqTest, RunStartsAMeasureBeforeTheAreaAndJudgesFromIt) {
  edit_rec_begin();
  EXPECT_EQ(W().play_pos, 0);
  // Without marks the run covers the whole chart: 20 measures of 16 rows, 4096 to a measure.
  EXPECT_EQ(W().play_end, 20 * 4096);
  W().area_start = 64, W().area_end = 96, W().begin_ofs = 1024;
  edit_rec_begin();
  // Row 64 less one measure is row 48; begin_ofs is added to the start but not to the end.
  EXPECT_EQ(W().play_pos, 48 * 256 + 1024);
  EXPECT_EQ(W().play_end, 96 * 256);

  // The first record judged is the first at or after the area's row in
  // chart beats (begin_ofs + row x 256), not one the run skipped.
  W().rec_type = 3;
  // The wanted beat is 1024 + 64 * 256 = 17408. Record 0 lies at 16384 and is too early, record 1
  // has the beat but is of the empty kind, so record 2 is the answer.
  sequence* s = g_game_w.player[0].sequence_buff;
  s[0] = sequence{};
  s[0].kind = 0, s[0].beat_count = 64 * 256;
  s[1] = sequence{};
  s[1].kind = SEQ_KIND_NONE, s[1].beat_count = 64 * 256 + 1024;
  s[2] = sequence{};
  s[2].kind = 1, s[2].beat_count = 64 * 256 + 1024;
  s[3] = sequence{};
  s[3].kind = SEQ_KIND_END;
  // A value that is no valid answer here shows that the search really stored its result.
  W().rec_next[0] = 99;
  edit_rec_find_start();
  EXPECT_EQ(W().rec_next[0], 2);
}

TEST_F(EditSeqTest, JudgementWindowsAtTheirEdges) {
  struct Case {
    s32 offset;
    int level;
  };
  // Each edge is tested from both sides: -5 and 6 are the last offsets of level 1, -6 and 7 the
  // first of level 2, and so on. The windows are not symmetric; level 4 reaches from -24 to 29,
  // and beyond it the result is 6.
  static const Case k_cases[] = {{-5, 1},  {6, 1},  {-6, 2},  {7, 2},  {-14, 2}, {13, 2}, {-15, 3}, {14, 3},
                                 {-20, 3}, {19, 3}, {-21, 4}, {20, 4}, {-24, 4}, {29, 4}, {-25, 6}, {30, 6}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(edit_judge_level(1000, 1000 + c.offset), c.level);
  }
}

TEST_F(EditSeqTest, JudgedRecordsStayWithinTheMapsAndPanels) {
  W().rec_type = 3, W().style = 1, W().begin_ofs = 0;
  for (g_each_w& pl : g_game_w.player) pl.play_work.disp_nct = pl.play_work.music_counter = 0;
  g_game_w.player[0].mode.style = 3, g_game_w.player[1].mode.style = 4;
  for (int p = 0; p < 2; p++) {
    sequence* s = g_game_w.player[p].sequence_buff;
    s[0] = sequence{};
    s[0].kind = 0, s[0].music_count = 500, s[0].judge_count = 502, s[0].next_change = -1;
    // The map index is the beat over 256, so player 1 writes row 40 while player 2's row would be
    // 3000.
    s[0].beat_count = p == 0 ? 40 * 256 : 3000 * 256; // player 2's lies past the chart
    s[0].hold_stat[0] = SEQ_NO_HOLD;
    s[1] = sequence{};
    s[1].kind = SEQ_KIND_END;
    W().rec_next[p] = 0;
  }
  note_status& ns = g_game_w.note_status_table[0];
  ns = note_status{};
  for (u8& st : ns.state) st = 1;
  edit_rec_judge();
  const EditUndoBuf& u = *edit_get_undo_buf();
  EXPECT_EQ(u.rec_judge_map[40], 0x01) << "player 1, level 1";
  // Counting the non-zero entries catches a stray write anywhere in the map, not just at row 40.
  int written = 0;
  for (u8 v : u.rec_judge_map) written += v != 0;
  EXPECT_EQ(written, 1) << "the record past the chart is left out";
  // Player 2's record is still judged, with its level and panel flashes set, although it has no
  // place in the map.
  EXPECT_EQ(W().rec_level[1], 1);
  for (int i = 0; i < 8; i++) EXPECT_EQ(W().panel_flash[i], 15) << "flash " << i;
  EXPECT_EQ(W().rec_next[0], 1);
}

// A judged run on the editor's display walks the held freezes from the
// lanes' lowest shown record once the lanes are installed (the freeze's
// head has left the play work's own window), and reports a freeze held to
// its end once, on the frame it ends.
TEST_F(EditSeqTest, HeldFreezesWalkFromTheLanesRecord) {
  // Static, so that the hook, a lambda without captures, can count its calls; it goes back to zero
  // for each case.
  static int resets = 0;
  struct Case {
    const char* name;
    bool lanes;
    u8 held_bits;
  };
  static const Case k_cases[] = {{"play work's own record", false, 0x00}, {"the lanes' record", true, 0x01}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    resets = 0;
    edit_seq_lanes_set(c.lanes ? EditSeqLanes{[](int) { resets++; }} : EditSeqLanes{});
    W().rec_type = 3, W().style = 0, W().play_pos = 40 * 256;
    g_each_w& pl = g_game_w.player[0];
    pl.mode.style = 1;
    // Puts the play work's first shown record at 1, past the freeze's head in record 0, so only
    // the lanes can still lead the walk to that head.
    pl.play_work.disp_nct = 1;
    pl.play_work.music_counter = 300;
    pl.play_work.beat_counter = 40 * 256;
    sequence* s = pl.sequence_buff;
    s[0] = sequence{};
    s[0].kind = 0, s[0].beat_count = 32 * 256, s[0].music_count = 200, s[0].judge_count = 200, s[0].next_change = -1;
    s[1] = sequence{};
    s[1].kind = SEQ_KIND_END;
    W().rec_next[0] = 1;
    note_status& ns = g_game_w.note_status_table[0];
    ns = note_status{};
    // The length is stored in quarters of a beat unit: 1024 stands for 4096, or 16 rows. The
    // freeze runs from row 32 to 48, and row 40 lies inside it.
    ns.state[0] = 1, ns.length[0] = 16 * 256 / 4; // sixteen rows
    g_game_w.hc_work[0] = hc_panel{1, 1, 1, 0};
    edit_rec_judge();
    EXPECT_EQ(edit_get_undo_buf()->rec_hold_map[40], c.held_bits);
    EXPECT_EQ(resets, c.lanes ? 1 : 0);
    if (!c.lanes) continue;
    // The freeze ends at row 48: one line on that frame, none after.
    testing::internal::CaptureStdout();
    pl.play_work.beat_counter = 48 * 256;
    edit_rec_judge();
    pl.play_work.beat_counter = 49 * 256;
    edit_rec_judge();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "perfect!!\n");
  }
  // The hook is global, so it is taken out again before other tests run.
  edit_seq_lanes_set({});
}

TEST_F(EditSeqTest, DoubleRowsArePlayableForTheRunAndComeBack) {
  W().style = 2;
  // Row 20 pairs 0x04 on the left pad with 0x80 on the right and becomes 0x12, so the freeze bit
  // 0x04 must become 0x02 on rows 20 to 22. The pairs on rows 24, 28 and 32 stay as they are.
  put({{20, 0x84, 0x04}, {21, 0, 0x04}, {22, 0, 0x04}, {24, 0x12, 0}, {28, 0x30, 0}, {32, 0x03, 0}});
  std::string before = rows();
  edit_snapshot_fix_double();
  EXPECT_EQ(rows(), "20:12/02 21:00/02 22:00/02 24:12/00 28:30/00 32:03/00")
      << "no allowed pair: the first one, with the freeze moved onto it";
  edit_snapshot_restore();
  EXPECT_EQ(rows(), before);
}

TEST_F(EditSeqTest, ScrollRules) {
  struct Case {
    const char* name;
    s16 cursor, scroll;
    u8 width_anim;
    int row, y;
  };
  // The expected value is -120 + scroll + (row - cursor) * (16 + width_anim) / 2. In the last case
  // -3 * 19 / 2 is -28.5, cut to -28, which gives -148.
  static const Case k_cases[] = {
      {"the cursor row", 40, 0, 0, 40, -120},   {"eased", 40, 24, 0, 40, -96},
      {"8 pixels a row", 40, 0, 0, 44, -88},    {"16 at width 2", 40, 0, 16, 44, -56},
      {"above the cursor", 40, 0, 48, 38, -184}, {"rounding toward zero", 40, 0, 3, 37, -148},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    W().cursor = c.cursor, W().scroll_ofs = c.scroll, W().width_anim = c.width_anim;
    EXPECT_EQ(edit_seq_row_y(c.row), c.y);
  }
  struct RecCase {
    const char* name;
    s32 pos;
    u8 width;
    int row, y;
  };
  // A row already passed lies one pixel further up than its distance alone: one row past is 9
  // above -119, and 100/256 of a row is 3 pixels plus that one, giving -123.
  static const RecCase k_rec[] = {
      {"on the row", 40 * 256, 1, 40, -119},          {"a row past", 41 * 256, 1, 40, -128},
      {"a row ahead", 40 * 256, 1, 41, -111},         {"width 2", 40 * 256, 2, 42, -87},
      {"part of a row past", 40 * 256 + 100, 1, 40, -123},
  };
  for (const RecCase& c : k_rec) {
    SCOPED_TRACE(c.name);
    W().width = c.width;
    EXPECT_EQ(edit_rec_row_y(c.row, c.pos), c.y);
  }
}

TEST_F(EditSeqTest, BeatLinesByWidth) {
  struct Case {
    int row, width_anim;
    bool twelfth;
    int measure_rows, kind;
  };
  // Kinds are 0 for a measure, 1 a quarter, 2 an eighth and 3 a sixteenth, with -1 for no line.
  // Eighths appear once width_anim is above 0 and sixteenths above 16, while 12th mode keeps
  // neither. Row 36 is a measure line only when a measure has 12 rows.
  static const Case k_cases[] = {
      {32, 0, false, 16, 0},  {36, 0, false, 16, 1},  {34, 0, false, 16, -1}, {34, 1, false, 16, 2},
      {33, 16, false, 16, -1}, {33, 17, false, 16, 3}, {34, 48, true, 16, -1}, {36, 48, true, 12, 0},
      {48, 0, false, 12, 0},  {40, 0, false, 12, 1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << c.row << " at " << c.width_anim);
    EXPECT_EQ(edit_beat_line_kind(c.row, c.width_anim, c.twelfth, c.measure_rows), c.kind);
  }
}

TEST_F(EditSeqTest, PositionBarAndIconWidths) {
  struct Case {
    const char* name;
    s16 cursor, scroll;
    u8 recording;
    s32 play_pos;
    int y;
  };
  // Rows 16 to 320 spread over 284 pixels from -154. A scroll of 8 pixels counts as one row, so
  // cursor 24 shows as row 23, 7 rows in. While recording, play_pos replaces the cursor: half of
  // the 19 measures gives 142 pixels.
  static const Case k_cases[] = {
      {"first row", 16, 0, 0, 0, -154},
      {"last row", 320, 0, 0, 0, 130},
      {"eased back a row", 24, 8, 0, 0, -154 + 284 * 7 / 304},
      {"recording", 16, 0, 1, 4096 + 19 * 4096 / 2, -154 + 142},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    W().cursor = c.cursor, W().scroll_ofs = c.scroll, W().recording = c.recording, W().play_pos = c.play_pos;
    W().seq_state = c.recording ? EDIT_SEQ_REC : EDIT_SEQ_EDIT;
    EXPECT_EQ(edit_pos_bar_y(), c.y);
  }

  W().captions = 1, W().seq_state = EDIT_SEQ_ICONS, W().icon = 1;
  for (s32& v : edit_icon_widths) v = 54;
  edit_icon_widths_step();
  EXPECT_EQ(edit_icon_widths[1], 54 + 269 / 12);
  // A step is 269 / 12 = 22 pixels and the way from 54 to 269 takes ten, so twenty more steps
  // prove that the width stops at its limit.
  for (int i = 0; i < 20; i++) edit_icon_widths_step();
  EXPECT_EQ(edit_icon_widths[1], 269) << "the caption width, and no further";
  EXPECT_EQ(edit_icon_widths[0], 54);
  W().icon = 2;
  edit_icon_widths_step();
  EXPECT_EQ(edit_icon_widths[1], 269 - 269 / 12);
  for (int i = 0; i < 20; i++) edit_icon_widths_step();
  EXPECT_EQ(edit_icon_widths[1], 54);
}

TEST_F(EditSeqTest, SongTitleLines) {
  struct Case {
    const char* title;
    int n;
    const char* one;
    const char* two;
  };
  // A long title is cut and ended with two dots, while a bracketed part moves to the second line
  // and leaves its space on the first.
  static const Case k_cases[] = {
      {"SHORT", 1, "SHORT", ""},
      {"A VERY LONG SONG TITLE", 1, "A VERY LONG ..", ""},
      {"TITLE (REMIX)", 2, "TITLE ", "(REMIX)"},
      {"", 0, "", ""},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.title);
    char lines[2][16] = {};
    ASSERT_EQ(edit_song_title_lines(c.title, lines), c.n);
    // Only as many lines as were returned are compared.
    if (c.n > 0) {
      EXPECT_STREQ(lines[0], c.one);
    }
    if (c.n > 1) {
      EXPECT_STREQ(lines[1], c.two);
    }
  }
}

} // namespace
