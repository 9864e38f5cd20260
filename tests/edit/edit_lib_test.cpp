// The edit library: the new library's file, the library file taken from
// the card (its sizes and folder counts), store then fetch with and without
// the title block giving back the same bytes, the quick store over a
// titled entry, refused and damaged entries, a stored chart shorter than
// its song, the screens' checks; and the playable-edit table's conversion,
// lists and choice.
#include "tests/edit/edit_fixture.h"

#include "core/mem_map.h"              // the chart pack's area
#include "data/minfo.h"                // minfo_init
#include "edit/edit_lib.h"
#include "platform/ee/ee.h"            // ee_ptr
#include "platform/hostio/host_file.h" // host_file_read
#include "src/AM/q840/play/play.h"     // edi_normal_seq, edi_freeze_seq

#include <vector>

namespace {

// Fixture for the library tests: the editor fixture plus a freshly reset library. Helpers write
// straight into the live library image, so a test can plant entries that the store command would
// not produce.
class EditLibTest : public EditTest {
 protected:
  // Also called by hand at the top of case loops, so that one case's entry and editor state do not
  // reach the next. Songs loaded earlier must outlast it: tests call load_songs once, then look up
  // slots after a further SetUp.
  void SetUp() override {
    EditTest::SetUp();
    edit_lib_reset();
  }
  // The size is checked before the copy, so the pack cannot run past its area. A failed ASSERT
  // returns from this helper only; the calling test carries on.
  static void load_songs() {
    std::vector<u8> pack;
    ASSERT_TRUE(host_file_read(EDIT_CHART_PACK, &pack)) << EDIT_CHART_PACK;
    ASSERT_LE(pack.size(), RES_CHART_PACK_BYTES);
    std::memcpy(ee_ptr(RES_CHART_PACK_ADDR, static_cast<u32>(pack.size())), pack.data(), pack.size());
    minfo_init();
  }
  // The first song slot whose number is below (or from) the title limit.
  static int song_slot(bool titled) {
    for (int s = 0; s < EDIT_SONG_SLOTS; s++) {
      int v = edit_song_verm(s);
      // A negative number marks a slot to skip whichever kind is wanted; without the first test it
      // would pass as an untitled song.
      if (v >= 0 && (v >= EDIT_TITLE_VERM_FROM) == titled) return s;
    }
    return -1;
  }
  // The editor on the song's base chart with a name, as new data leaves it.
  static void edit_song(int slot, u8 style, const char* name) {
    // Slot and style go in before the import, which picks the chart by them. The base difficulty
    // stays as SetUp left it.
    W().song_slot = static_cast<s16>(slot);
    W().style = style;
    edit_base_chart_import();
    std::snprintf(W().name, sizeof W().name, "%s", name);
  }
  // Gives a reference into the image, not a copy, so one held across a store shows the newly
  // stored bytes.
  static EditLibEntry& entry(int bank, int j) { return edit_lib_get_image()->banks[bank].entries[j]; }
  // Plants an entry without the store command. The name is padded with blanks and gets no zero, so
  // it may have at most EDIT_NAME_LEN characters. n counts the bytes behind the header except the
  // freeze block, which the size field leaves out; the data itself is left as it was.
  static void use(int bank, int j, const char* name, u8 style, u16 verm, u32 n) {
    edit_lib_get_image()->banks[bank].used[j] = 1;
    EditLibEntry& e = entry(bank, j);
    std::memset(e.name, ' ', EDIT_NAME_LEN);
    std::memcpy(e.name, name, std::strlen(name));
    e.header = EditSeqHeader{EDIT_SEQ_HEADER + n, style, {3, 1, 0}, verm, 0, EDIT_SEQ_FREEZE, {}};
  }
};

TEST_F(EditLibTest, ResetAndTheLibraryFileFromTheCard) {
  EXPECT_EQ(edit_lib_file_size(1), 246996u);
  EXPECT_EQ(edit_lib_file_size(5), sizeof(EditLibImage));
  EXPECT_EQ(edit_lib_get_image()->bank_count, 1);
  EXPECT_EQ(edit_lib_get_work()->tab_count, 2);
  std::vector<u8> file(sizeof(EditLibImage), 0);
  struct Case {
    const char* name;
    u32 size;
    u8 banks;
    bool ok;
  };
  // A file is taken when its size is exactly that of a whole number of folders and its first byte
  // names at least one folder and no more than fit. Fewer is fine: three folders in a file of
  // four.
  static const Case k_cases[] = {
      {"one folder", edit_lib_file_size(1), 1, true},
      {"five folders", edit_lib_file_size(5), 5, true},
      {"three folders in a file of four", edit_lib_file_size(4), 3, true},
      {"no folder", edit_lib_file_size(1), 0, false},
      {"six folders", edit_lib_file_size(5), 6, false},
      {"more folders than the file holds", edit_lib_file_size(2), 3, false},
      {"a size that is no library's", edit_lib_file_size(2) + 1, 1, false},
      {"empty", 0, 1, false},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // The nonzero filler shows which bytes reached the image. It also overwrites byte 0, so the
    // folder count has to be set after it.
    std::fill(file.begin(), file.end(), 0x5A);
    file[0] = c.banks;
    ASSERT_EQ(edit_lib_image_take(file.data(), c.size), c.ok);
    const EditLibImage& im = *edit_lib_get_image();
    // There is no SetUp between cases, so a refusal has to put back a library of one empty folder
    // itself: "no folder" runs right after a file of three folders was taken.
    if (!c.ok) {
      EXPECT_EQ(im.bank_count, 1);
      EXPECT_EQ(im.banks[0].used[0], 0);
      continue;
    }
    EXPECT_EQ(im.bank_count, c.banks);
    EXPECT_EQ(edit_lib_get_work()->tab_count, c.banks + 1);
    EXPECT_EQ(im.banks[c.banks - 1].entries[29].data[8191], 0x5A);
    // With five folders, banks[c.banks] would lie past the array. In the case of three folders in
    // a file of four, the fourth holds 0x5A in the file and must still not be copied.
    if (c.banks < EDIT_LIB_BANKS) {
      EXPECT_EQ(im.banks[c.banks].used[0], 0) << "folders past the count stay zero";
    }
  }
}

TEST_F(EditLibTest, StoreThenFetchGivesBackTheSameBytes) {
  load_songs();
  for (bool titled : {false, true}) {
    SCOPED_TRACE(titled ? "with a title block" : "without");
    SetUp();
    int slot = song_slot(titled);
    ASSERT_GE(slot, 0);
    edit_song(slot, 1, "MYSTEPS1");
    // data_size includes 16 bytes besides the rows: a song of 48 measures has 48 * 16 + 16 = 784,
    // so n is 768.
    u32 n = static_cast<u32>(W().data_size - 16);
    ASSERT_GT(n, 0u);
    // The last row is set as well, so a freeze block stored or read one byte short would show.
    edit_freeze_seq[20] = 0x12; // some freeze bytes besides the base chart's
    edit_freeze_seq[n - 1] = 0x40;
    std::vector<u8> steps(edit_step_seq, edit_step_seq + EDIT_ROWS), freezes(edit_freeze_seq, edit_freeze_seq + EDIT_ROWS);
    edit_lib_store(0, 7);
    const EditLibEntry& e = entry(0, 7);
    EXPECT_EQ(edit_lib_get_image()->banks[0].used[7], 1);
    // The n freeze bytes are stored but not counted. For n = 768 the size is 784 without a title
    // block and 1040 with one.
    EXPECT_EQ(e.header.size, 16 + n + (titled ? 256 : 0));
    EXPECT_EQ(e.header.flags, titled ? 3 : 1);
    EXPECT_EQ(e.header.verm_num, edit_song_verm(slot));
    if (titled) {
      EditTitleBlock b;
      std::memcpy(&b, e.data, sizeof b);
      EXPECT_EQ(b.length, 256u);
      EXPECT_EQ(b.rest, 252u);
      EXPECT_EQ(b.present, 1u);
      EXPECT_STREQ(b.title, edit_song_title(slot));
    }
    EXPECT_EQ(W().lib_known, 1);
    EXPECT_EQ(W().lib_entry, 7);
    // A copy is needed because e refers to the live entry, which the second store below writes
    // again.
    std::vector<u8> stored(reinterpret_cast<const u8*>(&e), reinterpret_cast<const u8*>(&e) + sizeof e);

    // Empties the editor first, so the values checked below can only come from the entry.
    edit_work_clear();
    ASSERT_EQ(edit_lib_fetch(0, 7), 1);
    EXPECT_EQ(W().song_slot, slot);
    EXPECT_STREQ(W().name, "MYSTEPS1");
    EXPECT_EQ(W().style, 1);
    EXPECT_EQ(W().data_size, static_cast<s32>(16 + n));
    EXPECT_EQ(std::vector<u8>(edit_step_seq, edit_step_seq + n), std::vector<u8>(steps.begin(), steps.begin() + n));
    EXPECT_EQ(std::vector<u8>(edit_freeze_seq, edit_freeze_seq + n), std::vector<u8>(freezes.begin(), freezes.begin() + n));
    EXPECT_EQ(W().lib_known, 1);
    // Storing what was just fetched must rebuild the whole entry, header and title block included,
    // so a field that fetch drops shows up here.
    edit_lib_store(0, 7);
    EXPECT_EQ(std::vector<u8>(reinterpret_cast<const u8*>(&e), reinterpret_cast<const u8*>(&e) + sizeof e), stored);
  }
}

TEST_F(EditLibTest, QuickStoreOverATitledEntryWritesThePlainLayout) {
  load_songs();
  int slot = song_slot(true);
  ASSERT_GE(slot, 0);
  edit_song(slot, 0, "TITLED");
  u32 n = static_cast<u32>(W().data_size - 16);
  edit_lib_store(1, 3);
  ASSERT_EQ(entry(1, 3).header.flags, 3);
  // Takes no target: it writes to the folder and entry that the store above left in lib_bank and
  // lib_entry.
  edit_lib_store_loaded();
  // The size falls by the 256 bytes of the title block. The steps move to the start of the data
  // and the freezes follow them at offset n.
  EXPECT_EQ(entry(1, 3).header.size, 16 + n);
  EXPECT_EQ(entry(1, 3).header.flags, 1);
  EXPECT_EQ(std::memcmp(entry(1, 3).data, edit_step_seq, n), 0);
  EXPECT_EQ(std::memcmp(entry(1, 3).data + n, edit_freeze_seq, n), 0);
  EXPECT_EQ(W().lib_bank, 1);
  EXPECT_EQ(W().lib_entry, 3);
}

TEST_F(EditLibTest, RefusedAndDamagedEntriesLeaveTheEditorAsItWas) {
  load_songs();
  int slot = song_slot(false);
  u16 verm = static_cast<u16>(edit_song_verm(slot));
  struct Case {
    const char* name;
    bool used;
    u32 size;
    u8 style, flags;
    u16 verm;
  };
  static const u16 k_no_song = 9999;
  // Sizes are the 16-byte header plus a payload. 200 bytes cannot hold the 256-byte title block,
  // 2401 is one step over the limit, and 8193 is one byte more than an entry's data.
  const Case k_cases[] = {
      {"a free entry", false, 16 + 320, 0, 1, verm},
      {"a song in no slot", true, 16 + 320, 0, 1, k_no_song},
      {"size below the header", true, 8, 0, 1, verm},
      {"a title block cut short", true, 16 + 200, 0, 3, verm},
      {"more than 2,400 steps", true, 16 + 2401, 0, 0, verm},
      {"a size past the data", true, 16 + 8193, 0, 0, verm},
      {"a title block whose length is not 256", true, 16 + 256 + 320, 0, 3, verm},
      {"a foreign style", true, 16 + 320, 3, 1, verm},
      {"a style above 3", true, 16 + 320, 9, 1, verm},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Slot, name and first step are marked beforehand, so a fetch that changes part of the editor
    // before refusing is caught.
    W().song_slot = 5;
    std::snprintf(W().name, sizeof W().name, "KEEP");
    edit_step_seq[0] = 0x11;
    use(0, 2, "OTHER", c.style, c.verm, 0);
    entry(0, 2).header.size = c.size;
    entry(0, 2).header.flags = c.flags;
    entry(0, 2).data[1] = 1; // a block length of 256 where the title flag has a block
    // Byte 1 of the little-endian length becomes 2, which makes it 512. The case is found by the
    // text of its name, so a renamed case must keep "not 256".
    if (std::strstr(c.name, "not 256")) entry(0, 2).data[1] = 2;
    // Has to come after use(), which marks the entry as used.
    edit_lib_get_image()->banks[0].used[2] = c.used;
    EXPECT_EQ(edit_lib_fetch(0, 2), -1);
    EXPECT_EQ(W().song_slot, 5);
    EXPECT_STREQ(W().name, "KEEP");
    EXPECT_EQ(edit_step_seq[0], 0x11);
    EXPECT_EQ(W().lib_known, 0);
  }
}

// A chart stored for fewer rows than the song has: its freeze bytes are
// read where they were stored, and the rows past it stay empty.
TEST_F(EditLibTest, FetchOfAChartShorterOrLongerThanItsSong) {
  load_songs();
  int slot = song_slot(false);
  edit_song(slot, 0, "X");
  u32 song_n = static_cast<u32>(W().data_size - 16);
  // One measure less and two more than the song: for 768 rows, 752 and 800.
  for (u32 stored : {song_n - 16, song_n + 32}) {
    SCOPED_TRACE(stored);
    SetUp();
    use(0, 0, "SHORT", 0, static_cast<u16>(edit_song_verm(slot)), stored);
    std::memset(entry(0, 0).data, 0x01, stored);          // steps
    // The freezes start at the stored length, not the song's. With 800 stored rows and a song of
    // 768, reading them from offset 768 would return step bytes, 0x01 instead of 0x04.
    std::memset(entry(0, 0).data + stored, 0x04, stored); // freezes
    ASSERT_EQ(edit_lib_fetch(0, 0), 1);
    EXPECT_EQ(W().data_size, static_cast<s32>(16 + song_n));
    u32 n = std::min(stored, song_n);
    EXPECT_EQ(edit_step_seq[n - 1], 0x01);
    EXPECT_EQ(edit_freeze_seq[0], 0x04);
    EXPECT_EQ(edit_freeze_seq[n - 1], 0x04);
    // Row n is the first one past the shorter of the two lengths. It stays empty when the entry
    // runs out, and also when the song ends first and the entry's extra rows are dropped.
    EXPECT_EQ(edit_step_seq[n], 0);
    EXPECT_EQ(edit_freeze_seq[n], 0);
  }
}

TEST_F(EditLibTest, TheScreensChecks) {
  load_songs();
  u16 verm = static_cast<u16>(edit_song_verm(song_slot(false)));
  // Entries 0 and 4 share the editor's name, and entry 4 has the foreign style 3. Entry 5 has
  // another name and a song number found in no slot. The remaining entries are free.
  use(0, 0, "ABC", 0, verm, 16);
  use(0, 4, "ABC", 3, verm, 16);
  use(0, 5, "ZED", 1, 9999, 16);
  std::snprintf(W().name, sizeof W().name, "ABC     ");
  EditLibWork& lw = *edit_lib_get_work();
  struct Case {
    int entry;
    u32 save, check;
  };
  // Bit 4 is set even for the free entry 9, since the editor's name stands elsewhere in the
  // folder. Bit 2 goes with a used entry and 16 with style 3; entry 5, whose song has no slot,
  // lacks 8.
  static const Case k_cases[] = {
      {0, 1 | 2 | 4 | 8, 2 | 8}, {4, 1 | 2 | 4 | 8 | 16, 2 | 8 | 16}, {5, 4 | 2, 2}, {9, 4, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(edit_lib_check_save_slot(0, c.entry), c.save);
    EXPECT_EQ(lw.entry_flags, c.save);
    EXPECT_EQ(edit_lib_check_entry(0, c.entry), c.check);
  }
  EXPECT_EQ(edit_lib_check_copy_target(0, 5, 0, 0), 1);
  EXPECT_EQ(lw.copy_flags, 4 | 2);
  edit_lib_check_copy_target(0, 5, 1, 0);
  EXPECT_EQ(lw.copy_flags, 0) << "another folder without the name";
  lw.manager_step = 4;
  edit_lib_check_target(0, 0, 0, 9);
  EXPECT_EQ(lw.target_flags, 1 | 4);
  lw.manager_step = 0;
  edit_lib_check_target(0, 0, 0, 5);
  EXPECT_EQ(lw.target_flags, 2);
  std::memcpy(lw.save_name, "ZED     ", 9);
  lw.src_entry = 5;
  edit_lib_check_import_target(0, 0);
  EXPECT_EQ(lw.import_flags_dst, 1 | 2);

  // Being known is not enough: the modified flag alone undoes the saved state, and so does
  // pointing at entry 5, which is named ZED while the editor holds ABC.
  W().lib_known = 1, W().lib_bank = 0, W().lib_entry = 0;
  EXPECT_EQ(edit_is_saved_unchanged(), 1);
  W().lib_modified = 1;
  EXPECT_EQ(edit_is_saved_unchanged(), 0);
  W().lib_modified = 0, W().lib_entry = 5;
  EXPECT_EQ(edit_is_saved_unchanged(), 0);
}

TEST_F(EditLibTest, PlayableTableConversion) {
  struct Case {
    const char* name;
    u8 style, flags;
    u32 block, n;
    u8 step, want_step;
    u8 freeze, want_freeze;
  };
  // In each half of a byte the bits 2 and 8 change places while 1 and 4 stay: versus 0x21 becomes
  // 0x81, and double 0x8A becomes 0x2A. A single chart uses the low half for both sides, so 0x02
  // turns into 8 and then 0x88.
  static const Case k_cases[] = {
      {"single repeats the low nibble", 0, 1, 0, 320, 0x02, 0x88, 0x01, 0x11},
      {"versus", 1, 1, 0, 320, 0x21, 0x81, 0x48, 0x42},
      {"double", 2, 1, 0, 320, 0x8A, 0x2A, 0x80, 0x20},
      {"after the title block", 1, 3, 256, 320, 0x21, 0x81, 0x02, 0x08},
      {"no freeze block", 1, 0, 0, 320, 0x21, 0x81, 0x02, 0x00},
      {"150 measures: the entry's rows only", 1, 1, 0, 2400, 0x21, 0x81, 0x02, 0x08},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    EditLibBank& b = edit_lib_get_image()->banks[0];
    // Clears the used flags and the data of the case before, so that entry 2 is free and no old
    // bytes follow the chart.
    std::memset(&b, 0, sizeof b);
    use(0, 3, "CHART", c.style, 429, c.block + c.n);
    EditLibEntry& e = b.entries[3];
    e.header.flags = c.flags;
    if (c.block) e.data[1] = 1; // a block of 256: its bytes are not steps
    std::memset(e.data + c.block, c.step, c.n);
    std::memset(e.data + c.block + c.n, c.freeze, c.n); // read only with the flag
    edit_play_fill(b);
    const EditPlayEntry& p = edit_play_get_table()->entries[3];
    // An entry may have more rows than the table keeps, so the last row checked is capped. Steps
    // and freezes have separate limits, and the two guards below keep the row after it inside each
    // array.
    u32 rows = std::min<u32>(c.n, EDIT_PLAY_STEPS);
    EXPECT_EQ(p.steps[0], c.want_step);
    EXPECT_EQ(p.steps[rows - 1], c.want_step);
    EXPECT_EQ(p.freezes[rows - 1], c.want_freeze);
    if (rows < EDIT_PLAY_STEPS) {
      EXPECT_EQ(p.steps[rows], 0);
    }
    if (rows < EDIT_PLAY_FREEZES) {
      EXPECT_EQ(p.freezes[rows], 0);
    }
    // The header is copied unchanged, so its size still counts a title block although the table's
    // steps begin after it.
    EXPECT_EQ(std::memcmp(&p.header, &e.header, 16), 0);
    EXPECT_STREQ(p.name, "CHART   ");
    EXPECT_EQ(edit_play_get_table()->entries[2].header.size, 0u);
  }
}

TEST_F(EditLibTest, PlayableListsAndTheChosenChart) {
  EditLibBank& b = edit_lib_get_image()->banks[0];
  use(0, 0, "DBL1", 2, 300, 64);
  use(0, 1, "SGL1", 0, 300, 64);
  use(0, 2, "VS1", 1, 300, 64);
  use(0, 3, "DBL2", 2, 300, 64);
  use(0, 4, "FOREIGN", 3, 300, 64);
  use(0, 5, "WILD", 7, 300, 64);
  use(0, 6, "OTHER", 2, 301, 64);
  use(0, 7, "BROKEN", 2, 300, 64);
  b.entries[7].header.size = 4; // damaged: never listed
  b.used[8] = 0;
  edit_play_fill(b);
  struct Case {
    int verm, style, count;
    const char* first;
  };
  // Single and versus charts share one list, so styles 0 and 1 both give SGL1 and VS1. Style 2
  // gives DBL1 and DBL2 only: BROKEN is damaged, and OTHER belongs to song 301, where it is no
  // match for style 1.
  static const Case k_cases[] = {
      {300, 2, 2, "DBL1    "}, {300, 1, 2, "SGL1    "}, {300, 0, 2, "SGL1    "}, {301, 1, 0, ""}, {0, 1, 0, ""},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << c.verm << " style " << c.style);
    char out[EDIT_LIB_ENTRIES][EDIT_PLAY_NAME_SLOT] = {};
    EXPECT_EQ(edit_play_list(c.verm, c.style, out[0]), c.count);
    EXPECT_EQ(edit_play_count(c.verm, c.style), c.count);
    EXPECT_STREQ(out[0], c.first);
  }
  const EditPlayTable& t = *edit_play_get_table();
  // Only the name's eight characters, blanks included, are compared; the text after them is
  // ignored.
  ASSERT_EQ(edit_play_select("DBL2    and more"), 1);
  // The step pointer is set to the entry's header, while the freeze pointer goes straight to the
  // freeze bytes. Both point into the table, not to copies.
  EXPECT_EQ(edi_normal_seq, reinterpret_cast<const u8*>(&t.entries[3].header));
  EXPECT_EQ(edi_freeze_seq, t.entries[3].freezes);
  EXPECT_EQ(edit_play_select("NOSUCH"), 0);
  EXPECT_EQ(edi_normal_seq, reinterpret_cast<const u8*>(&t.entries[3].header)) << "the pointers keep their values";
  edit_play_clear();
  EXPECT_EQ(edit_play_count(300, 2), 0);
  EXPECT_EQ(edit_play_select("DBL1"), 0);
}

} // namespace
