// The area operations: the marks, copy with its widening, the paste cases,
// delete, mirror, each quantize choice with its move records, and the
// three undo levels.
#include "tests/edit/edit_fixture.h"

namespace {

// Runs the area operations on a few rows of steps and compares what is left as text, each row
// printed as row:steps/freezes in hex. A test sets the cells, marks and cursor in the shared work
// record W(), then calls edit_area_menu_run, whose first argument picks the operation: 0 copy, 1
// paste, 3 undo, 4 delete, 5 mirror, 6 quantize. A quarter is four rows, and a nibble of F on its
// first row marks a triplet whose notes sit on the next three. Quantize near the cursor finishes
// only after repeated edit_quantize_apply calls.
TEST_F(EditTest, AreaMarks) {
  struct Step {
    s16 cursor;
    u8 side;
    s16 start;
    u8 start_side;
    s16 end;
    u8 end_side;
    u32 cue;
  };
  // Each step starts from the marks the one before it left, so steps cannot be reordered or
  // dropped alone. An expected row and side of 0 stand for a mark that is not set.
  static const Step k_steps[] = {
      {40, 0, 40, 0, 0, 0, EDIT_CUE_ON},  // the first mark
      {40, 1, 40, 1, 0, 0, EDIT_CUE_ON},  // the other side on the same row moves it
      {40, 1, 0, 0, 0, 0, EDIT_CUE_OFF},  // the same mark again takes it off
      {50, 0, 50, 0, 0, 0, EDIT_CUE_ON},
      {30, 1, 30, 1, 50, 0, EDIT_CUE_ON}, // above the first: the old first becomes the second
      {30, 1, 50, 0, 0, 0, EDIT_CUE_OFF}, // on the first: the second takes its place
      {60, 0, 50, 0, 60, 0, EDIT_CUE_ON},
      {60, 0, 50, 0, 0, 0, EDIT_CUE_OFF}, // on the second: it goes
      {70, 1, 50, 0, 70, 1, EDIT_CUE_ON},
      {55, 0, 55, 0, 0, 0, EDIT_CUE_ON},  // elsewhere: a new first
  };
  W().style = 1;
  int i = 0;
  for (const Step& s : k_steps) {
    SCOPED_TRACE(testing::Message() << "step " << i++);
    W().cursor = s.cursor, W().work_side = s.side;
    edit_cue_take();
    edit_area_mark();
    EXPECT_EQ(W().area_start, s.start);
    EXPECT_EQ(W().area_start_side, s.start_side);
    EXPECT_EQ(W().area_end, s.end);
    EXPECT_EQ(W().area_end_side, s.end_side);
    EXPECT_EQ(edit_cue_take(), s.cue);
  }
}

TEST_F(EditTest, CopyWidensAndPastesAtTheCursor) {
  put({{40, 0x0F, 0}, {41, 0x01, 0}, {42, 0x02, 0}, {43, 0x04, 0}, {46, 0x08, 0x08}, {47, 0, 0x08}});
  W().area_start = 42, W().area_end = 50;
  EXPECT_EQ(edit_area_menu_run(0, 0), 1);
  // Row 42 lies in the triplet quarter 40..43, so the clip runs from 40 to 50, which is 11 rows.
  EXPECT_EQ(W().clip_len, 11) << "widened back to the quarter start";
  EXPECT_EQ(W().clip_side, 0);
  EXPECT_EQ(W().area_start, 0) << "copy takes the marks off";
  W().cursor = 80;
  EXPECT_EQ(edit_area_menu_run(1, 0), 1);
  EXPECT_EQ(rows(), "40:0f/00 41:01/00 42:02/00 43:04/00 46:08/08 47:00/08 "
                    "80:0f/00 81:01/00 82:02/00 83:04/00 86:08/08 87:00/08");
  // Pasting stops at the song's end.
  W().cursor = 316;
  edit_area_menu_run(1, 0);
  EXPECT_EQ(edit_step_seq[316], 0x0F);
  EXPECT_EQ(edit_step_seq[319], 0x04);
  EXPECT_EQ(edit_step_seq[320], 0);
  // This row proves the stop: clip offset 6 holds 0x08 from row 46, while offset 4 is empty and
  // would leave row 320 at 0 anyway.
  EXPECT_EQ(edit_step_seq[322], 0);
  // An end inside a triplet quarter widens to the quarter's last row.
  W().area_start = 36, W().area_end = 41;
  // Called directly because a copy through the menu takes the marks off, and the widened end could
  // not be read afterwards.
  edit_area_copy();
  EXPECT_EQ(W().area_end, 43);
}

TEST_F(EditTest, PasteCases) {
  struct Case {
    const char* name;
    u8 style;
    s16 start, end;
    u8 start_side, end_side;
    std::initializer_list<Cell> cells;
    u8 work_side;
    s16 cursor;
    const char* want_pasted; // the rows from 60 on
  };
  // In the third case the marker lands on row 62, so the high nibble is cleared on 62..65, and the
  // 0x12 arriving on 63 keeps only its 0x02. In the last, 0x03 becomes 0x30 on the other side, but
  // row 60 already has one arrow, so only 0x10 joins it: 0x11.
  const Case k_cases[] = {
      {"whole double rows keep the first two arrows", 2, 40, 43, 0, 1, {{40, 0x07, 0}, {41, 0x90, 0}}, 0, 60,
       "60:03/00 61:90/00"},
      {"one side into the other player's side", 1, 40, 43, 0, 0, {{40, 0x03, 0}, {41, 0x30, 0}}, 1, 60, "60:30/00"},
      {"a whole-row marker off a quarter start clears four rows of its nibble", 1, 40, 43, 0, 1,
       {{40, 0xF0, 0}, {41, 0x12, 0}, {63, 0x11, 0}}, 0, 62, "63:02/00"},
      {"one side in double: the clip's arrows up to two panels of the row", 2, 40, 43, 0, 0,
       {{40, 0x03, 0}, {60, 0x01, 0}}, 1, 60, "60:11/00"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    W().style = c.style;
    put(c.cells);
    W().area_start = c.start, W().area_end = c.end;
    W().area_start_side = c.start_side, W().area_end_side = c.end_side;
    edit_area_menu_run(0, 0);
    W().work_side = c.work_side, W().cursor = c.cursor;
    edit_area_menu_run(1, 0);
    std::string all = rows();
    // The search needs a space before the 6, so a pasted row must not come first in the text; the
    // source row 40 left in place ensures that.
    size_t at = all.find(" 6");
    EXPECT_EQ(at == std::string::npos ? "" : all.substr(at + 1), c.want_pasted);
  }
}

TEST_F(EditTest, DeleteInDoubleLeavesTripletQuarters) {
  W().style = 2;
  put({{40, 0x11, 0}, {44, 0xFF, 0}, {45, 0x12, 0}, {48, 0x33, 0}});
  W().area_start = 40, W().area_end = 51;
  EXPECT_EQ(edit_area_menu_run(4, 0), 1);
  // Only the low nibble is deleted, 0x11 to 0x10, and the quarter at 44 is passed over whole
  // because of its marker.
  EXPECT_EQ(rows(), "40:10/00 44:ff/00 45:12/00 48:30/00");
  EXPECT_EQ(W().area_start, 40) << "delete keeps the marks";
}

TEST(EditTurn, Remap) {
  struct Case {
    u8 v;
    int choice, mode;
    u8 want;
  };
  // The mode decides which nibbles change: 0 the low one (0x31 to 0x32), 1 the high one (0x13 to
  // 0x23), 2 both with the sides exchanged (0x01 to 0x20), 3 both in place (0x14 to 0x28). A
  // marker nibble F comes out as it was.
  static const Case k_cases[] = {
      {0x01, 0, 0, 0x02}, {0x04, 0, 0, 0x08}, {0x04, 1, 0, 0x08}, {0x01, 1, 0, 0x01}, {0x31, 0, 0, 0x32},
      {0x0F, 2, 0, 0x0F}, {0x10, 2, 1, 0x20}, {0x13, 2, 1, 0x23}, {0x01, 0, 2, 0x20}, {0x44, 1, 2, 0x88},
      {0x01, 2, 2, 0x20}, {0xFF, 1, 2, 0xFF}, {0x14, 0, 3, 0x28}, {0x08, 3, 0, 0x02},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.v) << " row " << c.choice << " mode " << c.mode);
    EXPECT_EQ(edit_turn_remap(c.v, c.choice, c.mode), c.want);
  }
}

TEST_F(EditTest, MirrorOverTheArea) {
  W().style = 1;
  put({{40, 0x21, 0x20}, {41, 0, 0x20}, {50, 0x01, 0}});
  W().area_start = 40, W().area_end = 44, W().area_start_side = 0, W().area_end_side = 1;
  EXPECT_EQ(edit_area_menu_run(5, 2), 1);
  // Freeze bits are remapped along with the steps, so a held panel keeps its arrow; row 50 is
  // outside the marks.
  EXPECT_EQ(rows(), "40:12/10 41:00/10 50:01/00");
  EXPECT_EQ(W().undo_depth, 1);
}

TEST_F(EditTest, QuantizeChoices) {
  struct Case {
    const char* name;
    int choice;
    s16 start, end;
    std::initializer_list<Cell> cells;
    const char* want;
  };
  // In the sixteenths case row 44 becomes the marker, its arrow moves to 45, and the next two
  // share 46: 0x02 | 0x04 = 0x06.
  const Case k_cases[] = {
      {"quarters: 4q+2 down, 4q+3 up", 0, 20, 60, {{42, 0x01, 0}, {47, 0x02, 0}, {52, 0x04, 0}}, "40:01/00 48:02/00 52:04/00"},
      {"quarters: a triplet's notes onto the quarter starts", 0, 20, 60,
       {{40, 0x0F, 0}, {41, 0x01, 0}, {42, 0x02, 0}, {43, 0x04, 0}}, "40:03/00 44:04/00"},
      {"eighths: a triplet's 12ths 2 and 3 merge", 1, 20, 60,
       {{40, 0x0F, 0}, {41, 0x01, 0}, {42, 0x02, 0}, {43, 0x04, 0}}, "40:01/00 42:06/00"},
      {"eighths: odd rows down", 1, 20, 60, {{45, 0x01, 0}, {46, 0x02, 0}, {47, 0x04, 0}}, "44:01/00 46:06/00"},
      {"12ths: sixteenths become 12th notes 1, 2, 2, 3", 2, 42, 49,
       {{44, 0x01, 0}, {45, 0x02, 0}, {46, 0x04, 0}, {40, 0x01, 0}}, "40:01/00 44:0f/00 45:01/00 46:06/00"},
      {"12ths: a quarter with a freeze stays", 2, 44, 47, {{44, 0x01, 0x01}, {45, 0, 0x01}}, "44:01/01 45:00/01"},
      {"delete the 8ths, 12ths and 16ths", 3, 40, 47,
       {{40, 0x01, 0}, {41, 0x02, 0}, {42, 0x04, 0}, {43, 0x08, 0}, {44, 0x0F, 0}, {45, 0x01, 0}, {46, 0x02, 0},
        {47, 0x04, 0}},
       "40:01/00 44:01/00"},
  };
  for (const Case& c : k_cases) {
    // With the cursor at 2000 the cells are outside the window and change at once; both ways must
    // end in the same rows.
    for (s16 cursor : {s16(40), s16(2000)}) {
      SCOPED_TRACE(testing::Message() << c.name << (cursor == 40 ? " (animated)" : " (at once)"));
      SetUp();
      put(c.cells);
      W().cursor = cursor;
      W().area_start = c.start, W().area_end = c.end;
      EXPECT_EQ(edit_area_menu_run(6, c.choice), 1);
      while (W().quant_delay > 0) edit_quantize_apply();
      edit_freeze_normalize();
      EXPECT_EQ(rows(), c.want);
    }
  }
}

TEST_F(EditTest, QuantizeRecordsAndTheWindowsLastRow) {
  // Width 1: the window runs from cursor - 32 over 97 rows; the records
  // cover 96 of them, and the 97th row changes at once.
  W().cursor = 98;
  put({{161, 0x02, 0}, {162, 0x01, 0}});
  W().area_start = 150, W().area_end = 170;
  edit_area_menu_run(6, 0);
  EXPECT_EQ(W().win_first, 66);
  EXPECT_EQ(W().win_last, 162);
  EXPECT_EQ(edit_step_seq[160], 0x01) << "the 97th row moved at once";
  EXPECT_EQ(edit_step_seq[161], 0x02) << "a row of the window waits for the animation";
  // Records are indexed from the window's first row, so row 161 uses the last of the 96, number
  // 95.
  const EditQuantMove& m = edit_quant_moves[161 - 66];
  EXPECT_EQ(m.dest, 160);
  EXPECT_EQ(m.speed, -4);
  EXPECT_EQ(m.dropped, 0);
  EXPECT_EQ(W().quant_delay, 8);
  // The delay of 8 means seven calls change nothing and the eighth merges 0x02 into row 160.
  for (int f = 0; f < 7; f++) edit_quantize_apply();
  EXPECT_EQ(edit_step_seq[161], 0x02);
  edit_quantize_apply();
  EXPECT_EQ(rows(), "160:03/00");
  // A destination already holding two arrows drops the third.
  SetUp();
  W().cursor = 40;
  put({{40, 0x03, 0}, {41, 0x04, 0}});
  W().area_start = 20, W().area_end = 60;
  edit_area_menu_run(6, 0);
  EXPECT_EQ(edit_quant_moves[41 - W().win_first].dropped, 0x04);
  while (W().quant_delay > 0) edit_quantize_apply();
  EXPECT_EQ(rows(), "40:03/00");
}

TEST_F(EditTest, MovesCarryFreezeRuns) {
  freeze(0, 42, 45);
  // The destination comes first: the head moves from 42 to 40 while the end stays at 45, so the
  // run grows. The second move shortens one instead.
  edit_move_arrows(40, 42, 0);
  EXPECT_EQ(rows(), "40:01/01 41:00/01 42:00/01 43:00/01 44:00/01 45:00/01");
  SetUp();
  freeze(1, 43, 46);
  edit_move_arrows(44, 43, 0);
  EXPECT_EQ(rows(), "44:02/02 45:00/02 46:00/02");
}

TEST_F(EditTest, ThreeUndoLevels) {
  for (int r : {20, 21, 22}) edit_arrow_toggle(r, 0);
  EXPECT_EQ(W().undo_depth, 3);
  // The fourth undo finds no level left and must leave the rows alone.
  const char* const want[] = {"20:01/00 21:01/00", "20:01/00", "", ""};
  for (const char* w : want) {
    edit_area_menu_run(3, 0);
    EXPECT_EQ(rows(), w);
  }
  EXPECT_EQ(W().undo_depth, 0);
  // A fourth change pushes the oldest level out.
  for (int r : {20, 21, 22, 23}) edit_arrow_toggle(r, 0);
  // The state before row 20 was lost, so three undos reach the one before row 21 and the fourth
  // does nothing.
  for (int i = 0; i < 4; i++) edit_undo_pop();
  EXPECT_EQ(rows(), "20:01/00");
}

} // namespace
