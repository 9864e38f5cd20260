// The edit library's commands: folder delete moving the later folders
// down, add and delete refused at the limits, the swap check, names in use
// by screen step, the name entry (row 3's blanks are characters, never a
// zero that cuts the name), copy under a new name, and the pulses.
#include "edit/edit_libcmd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class EditLibCmdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    edit_work_clear();
    edit_lib_reset();
  }
  static EditLibWork& L() { return *edit_lib_get_work(); }
  static void name(int bank, int j, const char* n) {
    EditLibEntry& e = edit_lib_get_image()->banks[bank].entries[j];
    std::memset(e.name, ' ', 8);
    std::memcpy(e.name, n, std::strlen(n));
    edit_lib_get_image()->banks[bank].used[j] = 1;
  }
  static std::string name_of(int bank, int j) { return std::string(edit_lib_get_image()->banks[bank].entries[j].name, 8); }
};

TEST_F(EditLibCmdTest, FolderAddAndDelete) {
  struct Case {
    int banks, shown;
    int result;
    const char* left; // the first entry's name in each folder after the delete
  };
  static const Case k_cases[] = {
      {3, 0, 1, "F1      |F2      "}, {3, 1, 1, "F0      |F2      "}, {5, 4, 1, "F0      |F1      |F2      |F3      "},
      {1, 0, 0, "F0      "},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(std::to_string(c.banks) + " " + std::to_string(c.shown));
    SetUp();
    for (int b = 1; b < c.banks; b++) ASSERT_EQ(edit_lib_bank_add(), 1);
    for (int b = 0; b < c.banks; b++) name(b, 0, ("F" + std::to_string(b)).c_str());
    edit_get_work()->lib_known = 1;
    L().bank = static_cast<u8>(c.shown);
    EXPECT_EQ(edit_lib_bank_delete(), c.result);
    const EditLibImage& im = *edit_lib_get_image();
    std::string left;
    for (int b = 0; b < im.bank_count; b++) left += (b ? "|" : "") + name_of(b, 0);
    EXPECT_EQ(left, c.left);
    if (c.result) {
      EXPECT_EQ(edit_get_work()->lib_file_size, edit_lib_file_size(im.bank_count));
      EXPECT_EQ(edit_get_work()->lib_known, 0);
      const u8* gone = reinterpret_cast<const u8*>(&im.banks[im.bank_count]);
      for (size_t i = 0; i < sizeof(EditLibBank); i++) ASSERT_EQ(gone[i], 0) << "the freed folder is zero";
    }
  }
  for (int b = 1; b < 5; b++) edit_lib_bank_add();
  EXPECT_EQ(edit_lib_get_image()->bank_count, 5);
  EXPECT_EQ(edit_lib_bank_add(), 0) << "no sixth folder";
}

TEST_F(EditLibCmdTest, SwapCheck) {
  edit_lib_bank_add();
  name(0, 0, "SAME");
  name(0, 1, "OTHER");
  name(1, 3, "SAME");
  name(1, 4, "TARGET");
  name(0, 2, "TARGET");
  struct Case {
    int src_bank, src_entry, shown, dst_entry, dst_row;
    int result;
  };
  static const Case k_cases[] = {
      {0, 0, 0, 1, 1, 1},   // within one folder: always
      {0, 1, 1, 5, 5, 1},   // no conflict
      {0, 0, 1, 5, 5, -2},  // the source's name stands in the folder shown
      {0, 0, 1, 3, 3, 1},   // ...but in the target entry itself
      {0, 1, 1, 4, 4, -1},  // the target's name stands in the source's folder
      {0, 1, 1, 4, 10, 0},  // the button row
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.dst_entry);
    L().src_bank = static_cast<u8>(c.src_bank);
    L().src_entry = static_cast<u8>(c.src_entry);
    L().bank = L().dst_bank = static_cast<u8>(c.shown);
    L().dst_entry = static_cast<u8>(c.dst_entry);
    L().dst_row = static_cast<u8>(c.dst_row);
    edit_lib_swap_check();
    EXPECT_EQ(L().swap_check, c.result);
  }
  // The swap itself exchanges entries and used flags.
  L().src_bank = 0, L().src_entry = 1, L().dst_bank = 1, L().dst_entry = 5;
  edit_lib_swap();
  EXPECT_EQ(name_of(1, 5), "OTHER   ");
  EXPECT_EQ(edit_lib_get_image()->banks[0].used[1], 0);
  EXPECT_EQ(edit_lib_get_image()->banks[1].used[5], 1);
}

TEST_F(EditLibCmdTest, NamesInUseByStep) {
  name(0, 0, "AB");
  name(0, 7, "CD");
  struct Case {
    u8 step, cursor_row, dst_entry;
    const char* typed;
    int used;
  };
  static const Case k_cases[] = {
      {0, 0, 0, "AB", 0},  // another step: the entry under the cursor does not count
      {0, 1, 0, "AB", 1},
      {9, 3, 0, "AB", 0},  // renaming: the target itself does not count
      {9, 3, 7, "AB", 1},
      {17, 0, 0, "AB", 1}, // copying under a new name: every entry counts
      {0, 0, 0, "CD", 1},
      {0, 0, 0, "AB ", 0}, // padded with blanks before the compare
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(c.step));
    L().manager_step = c.step;
    L().cursor_col = 0;
    L().cursor_row = c.cursor_row;
    L().dst_entry = c.dst_entry;
    L().bank = 0;
    std::memset(L().name_buf, 0, sizeof L().name_buf);
    std::memcpy(L().name_buf, c.typed, std::strlen(c.typed));
    L().name_len = static_cast<u8>(std::strlen(c.typed));
    EXPECT_EQ(edit_lib_name_in_use(), c.used);
  }
}

TEST_F(EditLibCmdTest, NameEntry) {
  edit_lib_name_start_empty();
  EXPECT_EQ(edit_lib_name_not_blank(), 0);
  // A, B, then the two blanks at the end of row 3, then '+'.
  struct Put {
    u8 row, col;
  };
  for (Put p : {Put{0, 0}, Put{0, 1}, Put{3, 11}, Put{3, 12}, Put{3, 10}}) {
    L().name_row = p.row, L().name_col = p.col;
    edit_lib_name_put();
  }
  EXPECT_EQ(std::string(L().name_buf, 5), "AB  +");
  EXPECT_EQ(L().name_len, 5);
  edit_lib_name_back();
  EXPECT_EQ(L().name_len, 4);
  edit_lib_name_commit();
  EXPECT_STREQ(edit_get_work()->name, "AB      ") << "a whole name of 8, no zero inside";
  EXPECT_EQ(edit_lib_name_not_blank(), 1);
  // Starting from the editor's full name puts the cursor on the end button.
  edit_lib_name_start_editor();
  EXPECT_EQ(L().name_len, 8);
  EXPECT_EQ(L().name_col, EDIT_NAME_COLS);
  EXPECT_EQ(L().name_row, 2);
  // Copy under a new name writes the buffer over the copied name.
  name(0, 0, "SRC");
  L().src_bank = 0, L().src_entry = 0, L().dst_bank = 0, L().dst_entry = 9;
  std::memset(L().name_buf, 0, 9);
  std::memcpy(L().name_buf, "NEW", 3);
  L().name_len = 3;
  edit_lib_copy_as();
  EXPECT_EQ(name_of(0, 9), "NEW     ");
  EXPECT_EQ(name_of(0, 0), "SRC     ");
  EXPECT_EQ(edit_get_work()->lib_modified, 1);
}

TEST_F(EditLibCmdTest, Pulses) {
  int lo = 255, hi = 0;
  for (int f = 0; f < 200; f++) {
    edit_lib_pulse_a();
    lo = std::min<int>(lo, L().pulse_a), hi = std::max<int>(hi, L().pulse_a);
  }
  EXPECT_EQ(lo, 48);
  EXPECT_EQ(hi, 192);
  lo = 255, hi = 0;
  for (int f = 0; f < 100; f++) {
    edit_lib_pulse_b();
    lo = std::min<int>(lo, L().pulse_b), hi = std::max<int>(hi, L().pulse_b);
  }
  EXPECT_EQ(lo, 64);
  EXPECT_EQ(hi, 224);
}

} // namespace

namespace {

TEST(EditLibAnim, MenuWindowGrowsAndShrinks) {
  edit_lib_reset();
  EditLibWork& l = *edit_lib_get_work();
  int frames = 0;
  while (l.menu_w < 220 && frames < 20) edit_lib_menu_anim(EDIT_MENU_SAVE_LOAD), frames++;
  EXPECT_EQ(frames, 9);
  EXPECT_EQ(l.menu_h, 128.0f);
  for (int f = 0; f < 20; f++) edit_lib_menu_anim(EDIT_MENU_CLOSING);
  EXPECT_EQ(l.menu_w, 0.0f);
  EXPECT_EQ(l.menu_h, 0.0f);
}

} // namespace
