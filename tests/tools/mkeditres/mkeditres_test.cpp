// The built edit resource file: it decodes within the game's resource area,
// holds all 52 pictures, each a picture file that decodes; every cell the
// edit screens cut (the label sheet, the help labels, the selection box,
// the frames, the strips, the library sheet, the arrows) lies inside its
// picture and is not blank; every message group has its texts.
#include "core/lz/lz.h"     // lzb_decode
#include "core/mem_map.h"   // EDIT_RES_BYTES
#include "edit/edit_centre.h" // edit_label_cut
#include "edit/edit_menu.h" // edit_help_label, edit_help_counts, edit_guide_label_width
#include "edit/edit_msg.h"  // edit_msg_index, edit_msg_group_count, edit_msg_lines
#include "edit/edit_res.h"  // edit_res_take, edit_res_picture
#include "tools/pic/pic.h"  // pic_file_read, pic_tcb_decode

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Cut {
  int pict, u, v, w, h;
};

class EditResFile : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<u8> coded;
    ASSERT_TRUE(pic_file_read(EDIT_RES_FILE, &coded));
    file_.assign(EDIT_RES_BYTES, 0);
    LzDecoded d = lzb_decode(coded.data(), static_cast<u32>(coded.size()), file_.data(), EDIT_RES_BYTES, nullptr);
    ASSERT_EQ(d.status, LZ_OK) << lz_status_name(d.status);
    file_.resize(d.written);
    ASSERT_TRUE(edit_res_take(file_.data(), d.written));
    ASSERT_EQ(edit_res_picture_count(), EDIT_RES_PICTURES);
    pics_.resize(EDIT_RES_PICTURES);
    for (int n = 0; n < EDIT_RES_PICTURES; n++) {
      u32 at = 0, len = 0;
      ASSERT_TRUE(edit_res_picture(n, &at, &len));
      std::string error;
      ASSERT_TRUE(pic_tcb_decode(file_.data() + at, len, 0, &pics_[static_cast<size_t>(n)], &error)) << n << error;
    }
  }
  static void TearDownTestSuite() { edit_res_forget(); }

  // The cut lies inside its picture and some of its pixels are drawn.
  static void expect_drawn(const Cut& c) {
    SCOPED_TRACE(testing::Message() << "picture " << c.pict << " (" << c.u << ", " << c.v << ") " << c.w << " x "
                                    << c.h);
    const Pic& p = pics_[static_cast<size_t>(c.pict)];
    ASSERT_LE(c.u + c.w, p.w);
    ASSERT_LE(c.v + c.h, p.h);
    int drawn = 0;
    for (int y = c.v; y < c.v + c.h; y++)
      for (int x = c.u; x < c.u + c.w; x++) drawn += pic_a(p.px[static_cast<size_t>(y) * p.w + x]) > 0;
    EXPECT_GT(drawn, c.w * c.h / 20) << "the cut is (nearly) blank";
  }

  static std::vector<u8> file_;
  static std::vector<Pic> pics_;
};
std::vector<u8> EditResFile::file_;
std::vector<Pic> EditResFile::pics_;

TEST_F(EditResFile, TheScreensCutsHoldDrawnCells) {
  static const Cut k_cuts[] = {
      {0, 0, 0, 640, 448},    {1, 0, 0, 640, 448},    {2, 0, 0, 309, 448},    {3, 0, 0, 174, 448},
      {4, 0, 0, 174, 448},    {5, 0, 0, 640, 448},    {12, 0, 0, 198, 176},   {22, 0, 0, 640, 118},
      {23, 0, 0, 640, 192},   {20, 0, 0, 32, 256},    {20, 32, 0, 32, 256},   {9, 0, 0, 288, 112},
      // The selection boxes, the banner frame, the song strip and the headings.
      {6, 328, 24, 32, 32},   {6, 328, 0, 32, 24},    {6, 360, 0, 32, 24},    {6, 0, 0, 328, 112},
      {6, 0, 112, 192, 16},   {6, 0, 128, 192, 16},   {6, 0, 144, 192, 16},   {10, 240, 192, 16, 34},
      // The frames, the centre windows' titles and the lane lines.
      {7, 240, 216, 80, 197}, {7, 320, 333, 80, 80},  {7, 320, 216, 176, 20}, {7, 320, 236, 176, 20},
      {7, 320, 256, 176, 20}, {7, 320, 276, 176, 20}, {7, 10, 448, 134, 8},   {7, 0, 456, 134, 8},
      {7, 0, 464, 134, 8},    {7, 120, 0, 66, 352},   {7, 120, 352, 80, 40},  {7, 368, 0, 98, 75},
      // The name frame, its buttons and the caret.
      {8, 0, 0, 288, 56},     {8, 0, 56, 104, 28},    {8, 104, 120, 104, 28}, {8, 208, 56, 35, 11},
      // The library sheet: digits, tags, the highlight, the style icons; the glyph grid twice.
      {13, 0, 166, 120, 16},  {13, 0, 182, 160, 20},  {13, 0, 202, 160, 20},  {13, 160, 182, 58, 20},
      {13, 312, 182, 26, 26}, {13, 248, 40, 80, 80},  {15, 0, 0, 338, 104},   {15, 0, 104, 338, 104},
      // The help screen's title plate and cursor; the button icons.
      {32, 0, 0, 424, 48},    {32, 0, 48, 16, 20},    {35, 0, 0, 24, 24},     {36, 0, 0, 24, 24},
      {37, 0, 0, 24, 24},     {38, 0, 0, 24, 24},     {39, 0, 0, 44, 24},     {40, 0, 0, 44, 24},
      {43, 0, 0, 56, 16},     {44, 0, 0, 56, 16},     {49, 0, 0, 46, 16},
  };
  for (const Cut& c : k_cuts) expect_drawn(c);
  // Per row: the menu strips, the new-data options and base charts, the
  // icon bar, the library's menu labels, the guide labels, the help titles.
  for (int i = 0; i < 6; i++) expect_drawn({10, 0, 32 * i, 256, 32});
  for (int i = 0; i < 5; i++) expect_drawn({10, 0, 192 + 32 * i, 104, 32});
  for (int v = 0; v < 5; v++) expect_drawn({10, 136, 192 + 32 * v, 104, 32});
  for (int r = 0; r < 10; r++)
    for (int u : {0, 56, 112}) expect_drawn({24, u, 36 * r, 56, 36});
  for (int i = 0; i < 13; i++) expect_drawn({14, 0, 22 * i, 168, 22});
  for (int i = 0; i < EDIT_GUIDE_LABELS; i++) expect_drawn({21, 0, 24 * i, edit_guide_label_width[i], 24});
  for (int v : {0, 24, 48, 72, 96, 120, 144, 168, 192}) expect_drawn({28, 0, v, 320, 24});
  // The three arrow sets and their outlines, the freeze heads and bodies.
  for (int c = 0; c < 4; c++) {
    for (int v : {0, 32, 64, 128}) expect_drawn({25, 32 * c, v, 32, 32});
    expect_drawn({26, 32 * c, 0, 32, 32});
    expect_drawn({26, 32 * c, 48, 32, 176});
  }
}

TEST_F(EditResFile, EveryLabelAndHelpItemHasItsCell) {
  for (int g = 0; g <= 14; g++)
    for (int i = 0;; i++) {
      EditLabelCut l;
      if (!edit_label_cut(g, i, &l)) break;
      expect_drawn({11, l.u, l.v, l.w, 20});
    }
  for (int c = 0; c < EDIT_HELP_CATEGORIES; c++)
    for (int i = 0; i < edit_help_counts[c]; i++) {
      EditHelpLabel l = edit_help_label(c, i);
      expect_drawn({l.pict, static_cast<int>(l.u), static_cast<int>(l.v), l.w, 20});
    }
}

TEST_F(EditResFile, EveryMessageGroupHasItsTexts) {
  const u8* block = edit_res_messages();
  for (int g = 0; g < EDIT_MSG_GROUPS; g++)
    for (int i = 0; i < edit_msg_group_count[g]; i++) {
      int starts[15], lengths[15];
      EXPECT_GE(edit_msg_lines(edit_msg_addr(edit_msg_index(i, g), block), starts, lengths), 1)
          << "group " << g << " message " << i;
    }
}

} // namespace
