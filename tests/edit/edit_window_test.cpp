// Row windows and slide panels: a three-row window opening bar after bar
// and closing from the bottom bar, a one-row window that never settles, a
// slide panel's eight frames, and the resets.
#include "edit/edit_window.h"

#include "edit/edit_work.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(EditWindow, OpeningAndClosing) {
  edit_work_clear();
  edit_windows_reset_all();
  EditRowWindow& w = *edit_popup_window(1); // three rows
  edit_window_layout(1);
  edit_window_open(1);
  std::vector<int> full(3, 0);
  int open_at = 0;
  for (int f = 1; f <= 30 && !open_at; f++) {
    edit_windows_step();
    for (int r = 0; r < 3; r++)
      if (!full[r] && w.row_x[r] == 640) full[r] = f;
    if (w.state == EDIT_WIN_OPEN) open_at = f;
  }
  EXPECT_EQ(full, (std::vector<int>{16, 18, 20}));
  EXPECT_EQ(open_at, 21);
  edit_window_close(1);
  edit_windows_step();
  EXPECT_EQ(w.row_x[2], 600) << "the bottom bar retracts first";
  EXPECT_EQ(w.row_x[1], 640);
  for (int f = 0; f < 40; f++) edit_windows_step();
  EXPECT_EQ(w.state, EDIT_WIN_CLOSED);
  EXPECT_EQ(w.row_x[0], 0);

  // One row: never open, never closed.
  edit_window_layout(4);
  edit_window_open(4);
  for (int f = 0; f < 40; f++) edit_windows_step();
  EXPECT_EQ(edit_popup_window(4)->row_x[0], 640);
  EXPECT_EQ(edit_popup_window(4)->state, EDIT_WIN_OPENING);
  EXPECT_EQ(edit_popup_window(6), nullptr);
}

TEST(EditWindow, SlidePanels) {
  edit_work_clear();
  edit_slide_panels_reset();
  edit_slide_panel_open(0);
  std::vector<s32> xs;
  for (int f = 0; f < 9; f++) {
    edit_slide_panels_step();
    xs.push_back(edit_slide_panel_x(0));
  }
  EXPECT_EQ(xs, (std::vector<s32>{40, 80, 120, 160, 200, 240, 280, 320, 320}));
  EXPECT_EQ(edit_slide_panel_x(1), 0) << "panel 1 stays closed";
  edit_window_layout(2);
  edit_window_open(2);
  edit_windows_step();
  edit_window_reset(2);
  EXPECT_EQ(edit_slide_panel_x(0), 0) << "resetting window 2 zeroes panel 0";
  EXPECT_EQ(edit_window_row_x(2, 0), 0);
  EXPECT_EQ(edit_popup_window(2)->state, EDIT_WIN_RESET);
}

} // namespace
