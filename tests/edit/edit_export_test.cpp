// The export image: the full-width table, the release rows, the byte
// conversions, an entry exported and imported back to the same bytes (with
// and without a title block), the title's name, the entries and images
// that are refused because they are free or damaged, and the resource
// file's part table.
#include "edit/edit_export.h"

#include "edit/edit_card.h" // edit_card_icons
#include "edit/edit_msg.h"
#include "edit/edit_res.h"

#include "data/minfo.h" // GetMusicData_by_link_num
#include "platform/le.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class EditExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    edit_work_clear();
    edit_lib_reset();
  }
  static EditLibEntry& entry(int bank, int j) { return edit_lib_get_image()->banks[bank].entries[j]; }
  // A chart of N rows in entry (0, j); with a title block when `titled`.
  static void make_entry(int j, u8 style, u16 verm, u32 n, bool titled) {
    edit_lib_get_image()->banks[0].used[j] = 1;
    EditLibEntry& e = entry(0, j);
    // The name is eight characters padded with blanks; copying exactly 8 leaves out the literal's
    // terminator.
    std::memcpy(e.name, "AB      ", 8);
    u32 block = titled ? EDIT_TITLE_BLOCK : 0;
    // The size counts the header, the title block and one byte per row, but not the freeze bytes:
    // a titled chart of 2400 rows has 16 + 256 + 2400 = 2672, and its 2400 freeze bytes follow the
    // steps.
    e.header = EditSeqHeader{16 + block + n, style, {3, 1, 0}, verm, 0,
                             static_cast<u8>(EDIT_SEQ_FREEZE | (titled ? EDIT_SEQ_TITLE : 0)), {}};
    if (titled) {
      le_put32(e.data, 256);
      le_put32(e.data + 4, 252);
      le_put32(e.data + 8, 1);
      std::strcpy(reinterpret_cast<char*>(e.data + 12), "A SONG");
    }
    for (u32 i = 0; i < n; i++) {
      // Style 0 keeps to the low four bits because its image form spreads them over the whole byte
      // (0x0F becomes 0xFF), leaving no room to bring higher bits back.
      e.data[block + i] = static_cast<u8>(style == 0 ? (i * 5) & 0x0F : (i * 37) & 0xFF);
      e.data[block + n + i] = static_cast<u8>(style == 0 ? (i * 3) & 0x0B : (i * 11) & 0xFF);
    }
  }
  static void target(int j) {
    EditLibWork& l = *edit_lib_get_work();
    l.bank = 0;
    l.dst_entry = static_cast<u8>(j);
  }
};

TEST(EditExportTables, FullWidthReleaseAndBytes) {
  struct Wide {
    u8 c;
    u16 code;
  };
  // The last three codes lie outside printable ASCII and must give the same full-width blank as a
  // space.
  static const Wide k_wide[] = {{'0', 0x824F}, {'9', 0x8258}, {'A', 0x8260}, {'Z', 0x8279}, {'a', 0x8281},
                                {'z', 0x829A}, {' ', 0x8140}, {'!', 0x8149}, {'/', 0x815E}, {'@', 0x8197},
                                {'_', 0x8151}, {'~', 0x8150}, {0x1F, 0x8140}, {0x7F, 0x8140}, {0xE0, 0x8140}};
  for (const Wide& c : k_wide) EXPECT_EQ(sjis_fullwidth(c.c), c.code) << int(c.c);

  struct Rel {
    int v;
    u16 code;
    u32 mask;
    bool marker;
  };
  // The code alone does not fix the mask: 77 and 136 share code 4 but differ in mask. Nor does
  // code 16 settle the marker: 141 and 500 have one, 143 and 0 do not.
  static const Rel k_rel[] = {{1, 1, 0x10002, false},    {78, 3, 0x10008, false},   {77, 4, 0x10018, false},
                              {136, 4, 0x10010, false},  {142, 5, 0x10020, false},  {143, 16, 0x10000, false},
                              {144, 10, 0x20, true},     {215, 16, 0x10000, false}, {225, 11, 0x400, true},
                              {231, 12, 0x400, true},    {252, 12, 0x800, true},    {250, 12, 0x11000, true},
                              {271, 16, 0x10000, false}, {296, 16, 0x10000, false}, {336, 13, 0x12000, true},
                              {141, 16, 0x10000, true},  {0, 16, 0x10000, false},   {-1, 16, 0x10000, false},
                              {500, 16, 0x10000, true}};
  for (const Rel& c : k_rel) {
    SCOPED_TRACE(c.v);
    EditRelease r = edit_release(c.v);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.mask, c.mask);
    // The two checks together catch a half-filled marker, which is neither fully set nor fully
    // empty and so fails one of them whichever way the case expects.
    EXPECT_EQ(r.marker[0] != 0 && r.marker[1] != 0, c.marker);
    EXPECT_EQ(r.marker[0] == 0 && r.marker[1] == 0, !c.marker);
  }
  // Groups: 141 and 408 share group E; 409 is F; 146 and 272 share A.
  EXPECT_EQ(std::memcmp(edit_release(141).marker, edit_release(408).marker, 2), 0);
  EXPECT_NE(std::memcmp(edit_release(408).marker, edit_release(409).marker, 2), 0);
  EXPECT_EQ(std::memcmp(edit_release(146).marker, edit_release(272).marker, 2), 0);

  struct Byte {
    u8 lib, style, image;
  };
  static const Byte k_bytes[] = {{0x02, 0, 0x88}, {0x21, 1, 0x81}, {0x00, 0, 0x00}, {0x0F, 0, 0xFF}, {0xA5, 2, 0xA5}};
  for (const Byte& c : k_bytes) {
    EXPECT_EQ(edit_export_byte(c.lib, c.style), c.image) << int(c.lib);
    EXPECT_EQ(edit_import_byte(c.image, c.style), c.lib) << int(c.image);
  }
}

TEST_F(EditExportTest, ExportThenImportGivesTheSameEntry) {
  struct Case {
    u8 style;
    u16 verm;
    bool titled;
  };
  static const Case k_cases[] = {{0, 100, false}, {1, 225, false}, {2, 430, true}, {0, 500, true}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.verm);
    // The fixture's own set-up runs once per test, not per case. Without this call, entry 5 would
    // still hold the import of the case before.
    SetUp();
    // 2400 rows is the largest chart the import takes; 2401 is refused in the damaged cases below.
    make_entry(0, c.style, c.verm, 2400, c.titled);
    target(0);
    // The title's name is drawn from the targeted entry, so the target must be set before this
    // call and the image built after it.
    edit_export_name_from_target();
    ASSERT_EQ(edit_export_build(), 1);
    EditLibWork& l = *edit_lib_get_work();
    const u8* im = l.export_image;
    EXPECT_EQ(std::memcmp(im, "SC\x13\x01", 4), 0);
    EXPECT_EQ(le_get32(im + EDIT_EXPORT_HEADER), 16 + 2400 + (c.titled ? 256u : 0u));
    EXPECT_EQ(std::memcmp(im + 512 + 24, "--KelvaroMirenBoltrane--", 24), 0);
    // Title bytes 46-61: "AB" and six blanks in full width.
    const u8 k_name[16] = {0x82, 0x60, 0x82, 0x61, 0x81, 0x40, 0x81, 0x40, 0x81, 0x40, 0x81, 0x40, 0x81, 0x40, 0x81, 0x40};
    // The title starts at byte 4 of the image, so the name fills bytes 50 to 65, eight characters
    // of two bytes each.
    EXPECT_EQ(std::memcmp(im + 4 + 46, k_name, 16), 0);
    if (c.titled) {
      EXPECT_EQ(le_get32(im + EDIT_EXPORT_DATA), 256u) << "the title block at 656";
    }
    edit_import_classify();
    // The expected class is worked out from the song table: a listed song below the title limit
    // gives 0 even when a title block is present, which counts only after that.
    bool known = GetMusicData_by_link_num(c.verm) != nullptr && c.verm < EDIT_TITLE_VERM_FROM;
    EXPECT_EQ(l.import_class, known ? 0 : c.titled ? 1 : -1);
    // Back into entry 5 under the grid cursor.
    std::memcpy(l.save_name, "AB      ", 8);
    l.cursor_col = 0;
    l.cursor_row = 5;
    ASSERT_EQ(edit_import_store(), 1);
    // The comparison spans the whole entry, so the name, the header, the freeze bytes and the
    // unused tail must all agree, not just the steps.
    EXPECT_EQ(std::memcmp(&entry(0, 5), &entry(0, 0), sizeof(EditLibEntry)), 0);
    EXPECT_EQ(edit_lib_get_image()->banks[0].used[5], 1);
  }
}

TEST_F(EditExportTest, FreeOrDamagedChartsAreRefused) {
  EditLibWork& l = *edit_lib_get_work();
  target(3);
  // A nonzero fill is needed here, since an image that was already zero could not show that the
  // refused build cleared it.
  std::memset(l.export_image, 0x77, sizeof l.export_image);
  EXPECT_EQ(edit_export_build(), 0) << "a free entry";
  EXPECT_EQ(l.export_image[0], 0) << "nothing of an older image is left to save";
  make_entry(3, 0, 5, 100, false);
  // The freeze flag makes the rows count twice: 8000 - 16 = 7984 rows would need 15968 bytes.
  entry(0, 3).header.size = 8000; // steps and freezes beyond the data
  EXPECT_EQ(edit_export_build(), 0);

  // Damaged images: each field out of bounds.
  struct Case {
    const char* what;
    u32 size;
    u8 flags;
    u32 block_len;
  };
  // A size of 8 less the 16-byte header would wrap to a huge row count in unsigned arithmetic. The
  // title case has a fitting size of 16 rows, so its block length of 255 is what refuses it.
  static const Case k_cases[] = {
      {"size below 16", 8, EDIT_SEQ_FREEZE, 0},
      {"title block not 256", 16 + 256 + 16, EDIT_SEQ_FREEZE | EDIT_SEQ_TITLE, 255},
      {"over 2400 rows", 16 + 2401, 0, 0},
      {"over 2400 rows behind a title block", 16 + 256 + 2401, EDIT_SEQ_FREEZE | EDIT_SEQ_TITLE, 256},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.what);
    std::memset(l.export_image, 0, sizeof l.export_image);
    EditSeqHeader h{c.size, 0, {3, 1, 0}, 5, 0, c.flags, {}};
    std::memcpy(l.export_image + EDIT_EXPORT_HEADER, &h, sizeof h);
    le_put32(l.export_image + EDIT_EXPORT_DATA, c.block_len);
    // Column 1, row 0 is entry 10, as the grid counts ten entries to a column.
    l.cursor_col = 1;
    l.cursor_row = 0;
    EXPECT_EQ(edit_import_store(), 0);
    EXPECT_EQ(edit_lib_get_image()->banks[0].used[10], 0);
    edit_import_classify();
    EXPECT_EQ(l.import_class, -1);
  }
}

} // namespace

namespace {

// The resource file's part table: a whole table is taken and its parts
// used; a table whose part lies outside the file or has the wrong size
// leaves the game's own copies.
TEST(EditRes, TakesOnlyAWholeTable) {
  std::vector<u8> file(8 + 8 * EDIT_RES_PARTS);
  le_put32(file.data(), EDIT_RES_MAGIC);
  le_put32(file.data() + 4, EDIT_RES_PARTS);
  for (int k = 0; k < EDIT_RES_PARTS; k++) {
    // The offset is the file's size before the part is appended, so it must be written ahead of
    // the resize, which may also move the buffer.
    le_put32(file.data() + 8 + 8 * k, static_cast<u32>(file.size()));
    le_put32(file.data() + 12 + 8 * k, edit_res_part_size(k));
    file.resize(file.size() + edit_res_part_size(k), static_cast<u8>(0x40 + k));
  }
  struct Case {
    const char* what;
    u32 at, value; // a word of the table changed
    size_t cut;    // bytes cut from the end
    bool taken;
  };
  // The huge values aim at 32-bit wraparound: 8 + 8 x 0x7FFFFFFF comes to 0, and an offset of
  // 0xFFFFFFF0 can wrap to a small end once a length is added.
  const Case k_cases[] = {
      {"whole", 0, 0, 0, true},
      {"bad magic", 0, 0x12345678, 0, false},
      {"too few parts", 4, EDIT_RES_PARTS - 1, 0, false},
      {"a part count past the file", 4, 0x7FFFFFFF, 0, false},
      {"a part of the wrong size", 12, EDIT_MSG_BLOCK - 1, 0, false},
      {"a part past the end", 8 + 8 * EDIT_RES_ICON, 0xFFFFFFF0u, 0, false},
      {"the file cut short", 0, 0, 1, false},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.what);
    edit_res_forget();
    std::vector<u8> f(file);
    // A value of 0 means no change here, so this table cannot set a word to zero.
    if (c.value) le_put32(f.data() + c.at, c.value);
    f.resize(f.size() - c.cut);
    EXPECT_EQ(edit_res_take(f.data(), static_cast<u32>(f.size())), c.taken);
    EXPECT_EQ(edit_res_messages()[0], c.taken ? 0x40 : edit_msg_builtin()[0]);
    const u8 *sys, *ico;
    edit_card_icons(&sys, &ico);
    // Part 1 was filled with 0x41, which tells the file's icons from the built-in ones as long as
    // those do not begin with that byte.
    EXPECT_EQ(sys[0] == 0x41, c.taken);
  }
  // Parts taken from a file outlast the test, so they are dropped for whatever runs next.
  edit_res_forget();
}

// A table with the screens' pictures: each picture's place is given as it
// lies in the file; a picture reaching past the file, or empty, refuses
// the whole file.
TEST(EditRes, PicturesLieWithinTheFile) {
  const u32 parts = EDIT_RES_PARTS + EDIT_RES_PICTURES;
  std::vector<u8> file(8 + 8 * parts);
  le_put32(file.data(), EDIT_RES_MAGIC);
  le_put32(file.data() + 4, parts);
  for (u32 k = 0; k < parts; k++) {
    // Pictures have no fixed size, unlike the parts before them. The last is 64 + parts - 1 bytes
    // long and ends the file, so a length of 64 + parts reaches one byte too far.
    u32 len = k < EDIT_RES_PARTS ? edit_res_part_size(static_cast<int>(k)) : 64 + k;
    le_put32(file.data() + 8 + 8 * k, static_cast<u32>(file.size()));
    le_put32(file.data() + 12 + 8 * k, len);
    file.resize(file.size() + len, static_cast<u8>(k));
  }
  struct Case {
    const char* what;
    u32 at, value;
    bool taken;
  };
  const u32 last = 8 + 8 * (parts - 1);
  const Case k_cases[] = {
      {"whole", 0, 0, true},
      {"the last picture one byte past the end", last + 4, 64 + parts, false},
      {"an empty picture", last + 4, 0, false},
      {"a part count between the two tables", 4, EDIT_RES_PARTS + 1, false},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.what);
    edit_res_forget();
    std::vector<u8> f(file);
    // The offset decides whether a word is changed, since the empty picture needs a value of 0
    // written.
    if (c.at) le_put32(f.data() + c.at, c.value);
    EXPECT_EQ(edit_res_take(f.data(), static_cast<u32>(f.size())), c.taken);
    EXPECT_EQ(edit_res_picture_count(), c.taken ? EDIT_RES_PICTURES : 0);
    u32 at = 0, len = 0;
    EXPECT_EQ(edit_res_picture(EDIT_RES_PICTURES - 1, &at, &len), c.taken);
    // The place is read only after a successful take. The fill byte is the part's number, so this
    // match needs parts - 1 to fit in a byte.
    if (c.taken) { EXPECT_EQ(f[at], parts - 1); }
  }
  edit_res_forget();
}

} // namespace
