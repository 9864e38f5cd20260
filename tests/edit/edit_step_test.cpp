// The chart's single-row operations: the toggle with the two-panel limit
// per style and in keep-mode recording, the 12th-mode markers, each freeze
// drag mode, presses on freezes, the normalization, the counters, the
// clean-up, the style conversions and the cursor advance.
#include "tests/edit/edit_fixture.h"

namespace {

// Checks the operations that change one row or one freeze of the chart, by writing a few cells,
// making one call and comparing the rows left. put() takes row, arrows and freezes and leaves
// other rows alone; rows() gives the filled rows back as row:arrows/freezes in hex. A row is one
// byte, with player 1 or the left pad in the low nibble and player 2 or the right pad in the high
// one. A full nibble, or a full byte in double, marks a triplet quarter. Chart and work are
// shared, so table cases begin with SetUp().
TEST_F(EditTest, ToggleKeepsTwoPanelsPerSideOrRow) {
  struct Case {
    const char* name;
    u8 style, side, recording, rec_type;
    u8 before;
    int panel;
    int want_result;
    u8 after;
  };
  // The side shifts the panel by four bits: panel 2 on side 1 is 0x40. In versus the limit holds
  // per nibble, so 0x33 loses only its high half and becomes 0x43; in double it holds for the
  // whole byte, so 0x11 becomes 0x04. Recording type 2 refuses a third arrow where type 1 clears
  // the row.
  static const Case k_cases[] = {
      {"single: a second arrow joins", 0, 0, 0, 0, 0x01, 1, 1, 0x03},
      {"single: an arrow goes off", 0, 0, 0, 0, 0x03, 0, 1, 0x02},
      {"single: a third clears the row first", 0, 0, 0, 0, 0x03, 2, 1, 0x04},
      {"single keep-mode: a third is refused", 0, 0, 1, 2, 0x03, 2, 1, 0x03},
      {"single overwrite: a third clears the row", 0, 0, 1, 1, 0x03, 3, 1, 0x08},
      {"versus: player 2 beside player 1's two", 1, 1, 0, 0, 0x03, 2, 1, 0x43},
      {"versus: player 2's third clears only player 2", 1, 1, 0, 0, 0x33, 2, 1, 0x43},
      {"double: one on each pad and a third clears the byte", 2, 0, 0, 0, 0x11, 2, 1, 0x04},
      {"double: the right pad's first beside the left's", 2, 1, 0, 0, 0x01, 0, 1, 0x11},
      {"double keep-mode: the third is refused", 2, 1, 1, 2, 0x11, 3, 1, 0x11},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    W().style = c.style, W().work_side = c.side, W().recording = c.recording, W().rec_type = c.rec_type;
    put({{40, c.before, 0}});
    // A third arrow refused in keep mode still returns 1; the 0 of the triplet test below is a
    // different refusal.
    EXPECT_EQ(edit_arrow_toggle(40, c.panel), c.want_result);
    EXPECT_EQ(edit_step_seq[40], c.after);
    EXPECT_EQ(W().undo_depth, c.recording ? 0 : 1) << "undo is pushed outside recording only";
  }
}

TEST_F(EditTest, TripletQuartersAndTwelfthMode) {
  // Plain toggles inside a triplet quarter are refused.
  put({{40, 0x0F, 0}, {42, 0x01, 0}});
  EXPECT_EQ(edit_arrow_toggle(41, 0), 0);
  EXPECT_EQ(edit_triplet_pos(43, 0), 4);
  EXPECT_EQ(edit_quarter_note_count(40, 0), 1);
  EXPECT_EQ(edit_quarter_note_count(41, 0), 2) << "a row without the marker counts the whole quarter";

  // 12th mode on an empty quarter writes the marker and the 12th note.
  W().twelfth_mode = 1;
  // The sub-position picks the row under the marker: 2 puts the note on row 46 for the quarter at
  // 44, and 3 puts it three rows down.
  W().twelfth_sub = 2;
  EXPECT_EQ(edit_arrow_toggle(44, 3), 1);
  EXPECT_EQ(rows(), "40:0f/00 42:01/00 44:0f/00 46:08/00");
  // Taking the last 12th note off removes the marker too.
  EXPECT_EQ(edit_arrow_toggle(44, 3), 1);
  EXPECT_EQ(rows(), "40:0f/00 42:01/00");
  // A plain quarter with an arrow, or with a freeze, is refused.
  put({{48, 0x02, 0}});
  EXPECT_EQ(edit_arrow_toggle(48, 0), 0);
  // Clears the arrow and leaves a freeze two rows into the quarter, so the check must look beyond
  // the quarter's first row.
  put({{48, 0, 0}, {50, 0, 0x01}});
  EXPECT_EQ(edit_arrow_toggle(48, 0), 0);
  // Double: one marker byte for all eight panels.
  SetUp();
  W().style = 2, W().twelfth_mode = 1, W().twelfth_sub = 3, W().work_side = 1;
  EXPECT_EQ(edit_arrow_toggle(60, 1), 1);
  EXPECT_EQ(rows(), "60:ff/00 63:20/00");
  // The marker is not counted, and double keeps its count in entry 0 even while side 1 is being
  // edited.
  EXPECT_EQ(W().step_count[0], 1);
}

TEST_F(EditTest, FreezeDragModes) {
  struct Case {
    const char* name;
    int head, tail; // an existing freeze of panel 0 (head < 0: none)
    int press;      // a row toggled first (the press that starts the hold), -1 none
    int start, end;
    int want_written;
    const char* want;
  };
  // The count returned is that of the rows dragged over, both ends included, and not the length of
  // the resulting freeze: joining 47 to 49 onto the one at 50 gives 3, though the run then goes on
  // to 52. A cancelled drag returns 0 and leaves the chart alone.
  static const Case k_cases[] = {
      {"a new freeze from a placed arrow (mode 4)", -1, 0, 40, 40, 44, 5, "40:01/01 41:00/01 42:00/01 43:00/01 44:00/01"},
      {"released without moving", -1, 0, 40, 40, 40, 0, "40:01/00"},
      {"extended from its tail (mode 1)", 40, 44, -1, 44, 46, 3,
       "40:01/01 41:00/01 42:00/01 43:00/01 44:00/01 45:00/01 46:00/01"},
      {"a new head joining a freeze below (mode 2)", 50, 52, -1, 47, 49, 3,
       "47:01/01 48:00/01 49:00/01 50:00/01 51:00/01 52:00/01"},
      {"erased across (mode 3)", 40, 44, -1, 38, 46, 9, ""},
      {"backward from inside (mode 2)", 40, 44, -1, 42, 38, 5,
       "38:01/01 39:00/01 40:00/01 41:00/01 42:00/01 43:00/01 44:00/01"},
      {"backward onto a head (mode 1)", 40, 44, -1, 38, 39, 2,
       "38:01/01 39:00/01 40:00/01 41:00/01 42:00/01 43:00/01 44:00/01"},
      {"across a triplet quarter: cancelled", -1, 0, -1, 30, 38, 0, "32:0f/00 33:02/00"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.head >= 0) freeze(0, c.head, c.tail);
    // The triplet cells are chosen by the case's name, so renaming that case would remove the
    // quarter it is meant to cross.
    if (std::string(c.name).find("triplet") != std::string::npos) put({{32, 0x0F, 0}, {33, 0x02, 0}});
    if (c.press >= 0) edit_arrow_toggle(c.press, 0);
    // The drag takes its start row from the cursor, so this must come before
    // edit_freeze_drag_begin(), which is given only the panel.
    W().cursor = static_cast<s16>(c.start);
    edit_freeze_drag_begin(0);
    W().drag_end = c.end;
    EXPECT_EQ(edit_freeze_drag_apply(c.end, 0), c.want_written);
    edit_freeze_normalize();
    EXPECT_EQ(rows(), c.want);
    EXPECT_EQ(W().drag_active, 0);
  }
}

TEST_F(EditTest, PressesOnFreezesAndTheNormalization) {
  struct Case {
    const char* name;
    int head, tail, press;
    const char* want;
  };
  static const Case k_cases[] = {
      {"a body press removes the freeze", 40, 44, 42, ""},
      {"a tail press shortens it", 40, 44, 44, "40:01/01 41:00/01 42:00/01 43:00/01"},
      {"a head press moves its start on", 40, 44, 40, "41:01/01 42:00/01 43:00/01 44:00/01"},
      {"a two-row freeze pressed at its tail is a plain arrow", 40, 41, 41, "40:01/00"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    freeze(0, c.head, c.tail);
    freeze(0, 50, 52); // a later freeze of the same panel stays
    EXPECT_EQ(edit_arrow_toggle(c.press, 0), 1);
    edit_freeze_normalize();
    // The space is added only when the pressed freeze leaves something, since rows() would
    // otherwise start straight at row 50.
    EXPECT_EQ(rows(), std::string(c.want) + (c.want[0] ? " " : "") + "50:01/01 51:00/01 52:00/01");
  }
  // Runs without heads get them; single rows become arrows; inner arrows go.
  SetUp();
  put({{20, 0, 0x01}, {21, 0x01, 0x01}, {22, 0, 0x01}, {30, 0, 0x02}});
  edit_freeze_normalize();
  EXPECT_EQ(rows(), "20:01/01 21:00/01 22:00/01 30:02/00");
}

TEST_F(EditTest, CountersCountRows) {
  W().style = 1;
  // Player 1 has arrows on rows 20 and 28, player 2 on rows 25 and 28; row 24 is player 1's
  // marker. Rows 21 and 29 only carry freezes on and add to neither count.
  put({{20, 0x03, 0x03}, {21, 0, 0x03}, {24, 0x0F, 0}, {25, 0x10, 0}, {28, 0x44, 0x40}, {29, 0, 0x40}});
  edit_count_steps();
  edit_count_freezes();
  EXPECT_EQ(W().step_count[0], 2) << "the marker is no step";
  EXPECT_EQ(W().step_count[1], 2);
  EXPECT_EQ(W().freeze_count[0], 1) << "two heads on one row count once";
  EXPECT_EQ(W().freeze_count[1], 1);
  W().style = 2;
  // Double needs the marker across the whole byte; rows 20, 25 and 28 remain from above and make
  // the 3.
  put({{24, 0xFF, 0}});
  edit_count_steps();
  EXPECT_EQ(W().step_count[0], 3) << "double counts whole bytes, markers left out";
  EXPECT_EQ(W().step_count[1], 0);
}

TEST_F(EditTest, CleanUpAfterAQuantize) {
  struct Case {
    const char* name;
    u8 style;
    std::initializer_list<Cell> cells;
    const char* want;
  };
  // A row with three arrows is emptied, not trimmed: 0x07 goes while 0x03 stays. In the versus
  // case the note on row 41 belongs to player 1, so it cannot keep player 2's marker in 0xF7, and
  // the low 7 goes as three arrows.
  const Case k_cases[] = {
      {"single: lead-in, past the end, lone markers, three arrows", 0,
       {{8, 0x01, 0}, {320, 0x01, 0}, {40, 0x0F, 0}, {44, 0x0F, 0}, {45, 0x01, 0}, {50, 0x07, 0}, {51, 0x03, 0}},
       "44:0f/00 45:01/00 51:03/00"},
      {"versus: per nibble", 1, {{40, 0xF7, 0}, {41, 0x03, 0}, {50, 0x7F, 0}}, "41:03/00"},
      {"double: whole bytes", 2, {{40, 0xFF, 0}, {44, 0xFF, 0}, {46, 0x11, 0}, {50, 0x13, 0}, {41, 0xFF, 0}},
       "44:ff/00 46:11/00"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    W().style = c.style;
    put(c.cells);
    edit_steps_validate();
    EXPECT_EQ(rows(), c.want);
  }
}

TEST_F(EditTest, StyleConversions) {
  struct Case {
    const char* name;
    u8 from, to;
    std::initializer_list<Cell> cells;
    const char* want;
  };
  // Going to single, 0x3F loses its high half and leaves a marker with no notes, which goes too;
  // the marker on row 44 loses its only note, 0x20, the same way. Going to versus, 0xFF splits
  // into two markers and only the low one has a note, on row 41.
  const Case k_cases[] = {
      {"versus to double keeps player 1's two and drops the rest with their runs", 1, 2,
       {{40, 0x33, 0x10}, {41, 0, 0x10}, {42, 0, 0x10}},
       "40:03/00"},
      {"versus to double: a marker of either player takes the whole byte", 1, 2,
       {{44, 0xF0, 0x01}, {45, 0x10, 0}},
       "44:ff/00 45:10/00"},
      {"to single: high nibbles go, markers left empty go", 1, 0,
       {{40, 0x3F, 0}, {44, 0x0F, 0}, {45, 0x20, 0}, {48, 0x0F, 0}, {49, 0x01, 0}},
       "48:0f/00 49:01/00"},
      {"to versus: a marker without 12th notes of its own nibble goes", 2, 1,
       {{40, 0xFF, 0}, {41, 0x01, 0}},
       "40:0f/00 41:01/00"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    W().style = c.from;
    // Undo depth and marks are set beforehand so that the zeros checked after the change mean
    // something.
    W().undo_depth = 2;
    W().area_start = 20, W().area_end = 30;
    put(c.cells);
    edit_style_change(c.to);
    EXPECT_EQ(rows(), c.want);
    EXPECT_EQ(W().undo_depth, 0);
    EXPECT_EQ(W().area_start, 0);
  }
  // New single data made double.
  SetUp();
  put({{40, 0x0F, 0}, {41, 0x21, 0x20}});
  edit_conv_single_to_double();
  EXPECT_EQ(rows(), "40:ff/00 41:01/00");
}

TEST_F(EditTest, CursorAdvance) {
  struct Case {
    const char* name;
    u8 twelfth, unit, width, sub;
    s16 cursor;
    s16 want_cursor, want_scroll;
    u8 want_sub;
  };
  // Outside 12th mode the scroll is the rows moved times the row height: four rows of 16 pixels at
  // width 2 give 64. From row 317 a quarter would reach 321, past the last row 319, so nothing
  // moves. In 12th mode the sub-position goes 1, 2, 3 before the cursor takes the next quarter,
  // and the scroll has amounts of its own, 6 and 16 here.
  static const Case k_cases[] = {
      {"a quarter", 0, 0, 2, 1, 20, 24, 64, 1},
      {"a sixteenth", 0, 2, 1, 1, 20, 21, 8, 1},
      {"not past the end", 0, 0, 1, 1, 317, 317, 0, 1},
      {"a 12th within the quarter", 1, 3, 1, 1, 20, 20, 0, 2},
      {"the third 12th to the next quarter at width 1", 1, 3, 1, 3, 20, 24, 6, 1},
      {"the third 12th at width 3", 1, 3, 3, 3, 20, 24, 16, 1},
      {"the song's last 12th stays", 1, 3, 1, 3, 316, 316, 0, 3},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    W().twelfth_mode = c.twelfth, W().unit = c.unit, W().width = c.width, W().twelfth_sub = c.sub;
    W().cursor = c.cursor;
    edit_cursor_advance();
    EXPECT_EQ(W().cursor, c.want_cursor);
    EXPECT_EQ(W().scroll_ofs, c.want_scroll);
    EXPECT_EQ(W().twelfth_sub, c.want_sub);
  }
}

} // namespace
