// The freeze bodies' pieces, the lanes they stand in, the information
// panel's growth and when it shows its contents, and the help screen's
// button guide.
#include "edit/edit_centre.h"
#include "edit/edit_menu.h"
#include "edit/edit_work.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(EditPieces, FreezeBodiesAreCutInto128RowPiecesThatJoin) {
  struct Case {
    f32 head, tail;
    std::vector<EditFreezePiece> pieces;
  };
  static const Case k_cases[] = {
      {0, 0, {{16, 16, 208}}},                       // a freeze of no length: the tail end alone
      {-100, 60, {{-84, 176, 48}}},                  // 160: still one piece
      {0, 161, {{16, 33, 159}, {33, 160, 64}}},      // 161: a first piece and the tail end
      {0, 300, {{16, 44, 148}, {60, 128, 72}, {172, 160, 64}}},
      // Pieces from y 256 down are left out, and so is a tail end below the screen.
      {-200, 600, {{-184, 32, 160}, {232, 128, 72}, {104, 128, 72}, {-24, 128, 72}, {-152, 128, 72}}},
      {100, 900, {{116, 32, 160}, {148, 128, 72}}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << c.head << ".." << c.tail);
    EditFreezePiece got[EDIT_FREEZE_PIECES_MAX];
    int n = edit_freeze_pieces(c.head, c.tail, got);
    ASSERT_EQ(n, static_cast<int>(c.pieces.size()));
    for (int i = 0; i < n; i++) {
      EXPECT_FLOAT_EQ(got[i].y, c.pieces[static_cast<size_t>(i)].y) << i;
      EXPECT_FLOAT_EQ(got[i].h, c.pieces[static_cast<size_t>(i)].h) << i;
      EXPECT_FLOAT_EQ(got[i].v, c.pieces[static_cast<size_t>(i)].v) << i;
    }
    // Every piece ends within the freeze picture's body (rows 32..224).
    for (int i = 0; i < n; i++) EXPECT_LE(got[i].v + got[i].h, 224) << i;
  }
}

TEST(EditPieces, FreezeLanesFollowTheAreaDisplay) {
  struct Case {
    u8 joined;
    int side, panel;
    f32 x;
  };
  static const Case k_cases[] = {
      {0, 0, 0, -169}, // player 1, left
      {0, 0, 3, -135}, // down is the second lane
      {0, 0, 1, -67},  // right the fourth
      {0, 1, 2, 101},  // player 2, up
      {1, 0, 0, -137}, // joined lanes meet in the middle
      {1, 1, 1, 103},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << int{c.joined} << " " << c.side << " " << c.panel);
    edit_get_work()->double_view = c.joined;
    EXPECT_FLOAT_EQ(edit_freeze_column_x(c.side, c.panel), c.x);
  }
  edit_get_work()->double_view = 0;
}

TEST(EditPieces, InfoPanelGrowsFromTheMiddleAndShowsItsContentsWhenHighEnough) {
  struct Case {
    int size;
    f32 x, y, w, h;
    bool contents;
  };
  static const Case k_cases[] = {
      {0, 0, 87, 0, 0, false},
      {6, -139.5f, -10.5f, 279, 195, false},
      {7, -162.75f, -26.75f, 325.5f, 227.5f, true},
      {8, -186, -43, 372, 260, true},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.size);
    EditInfoGeom g = edit_info_panel_geom(c.size);
    EXPECT_FLOAT_EQ(g.x, c.x);
    EXPECT_FLOAT_EQ(g.y, c.y);
    EXPECT_FLOAT_EQ(g.w, c.w);
    EXPECT_FLOAT_EQ(g.h, c.h);
    EXPECT_EQ(g.contents, c.contents);
  }
}

TEST(EditPieces, HelpGuidePairsButtonsWithTheirLabels) {
  EditGuidePiece p[EDIT_GUIDE_PIECES_MAX];
  int n = edit_help_guide_layout(p);
  ASSERT_EQ(n, 5);
  // The direction buttons, then "select" from -188; the cross (the help
  // pages leave on it) and "back" at 76.
  EXPECT_EQ(p[0].pict, 39);
  EXPECT_EQ(p[1].pict, 40);
  EXPECT_FLOAT_EQ(p[0].x, -188);
  EXPECT_FLOAT_EQ(p[3].x, 76);
  EXPECT_EQ(p[3].pict, 37);
  EXPECT_FLOAT_EQ(p[4].v, 72) << "label 3's row";
  EXPECT_FLOAT_EQ(p[4].w, 43);
  for (int i = 0; i + 1 < n; i++) EXPECT_LE(p[i].x + p[i].w, p[i + 1].x) << "piece " << i << " runs into the next";
}

} // namespace
