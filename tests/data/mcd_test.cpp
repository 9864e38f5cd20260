// The card driver over the host card: the slot records' rules, the save
// and its space check with their arithmetic and error maps, short writes,
// the no-card re-check, the listing's continue mode, delete, format and
// read.
#include "data/mcd.h"

#include "tests/data/card_fixture.h"

#include <algorithm>
#include <cstring>

namespace {

// A save folder like the system data's: icon.sys naming the icon file, the
// icon, the data file.
struct Folder {
  // The file entries get raw pointers into these vectors, so a test may change bytes in place but
  // must not make a vector reallocate while its entry is in use.
  std::vector<u8> icon_sys = std::vector<u8>(ICON_SYS_BYTES, 0);
  // The sizes are uneven on purpose of the arithmetic: 86112 bytes round up to 85 clusters of 1 KB
  // or 11 blocks of 8 KB, and 39296 bytes to 39 or 5.
  std::vector<u8> icon = std::vector<u8>(86112, 0x11);
  std::vector<u8> data = std::vector<u8>(39296, 0x22);
  // The folder entry refers to this array, so a later change to files[1].data shows in the next
  // need calculation. A copied Folder would still refer to the array of the one it was copied
  // from.
  sysMCFileEntry files[3];
  McFolderEntry folder;

  explicit Folder(const char* name = "SAVE") {
    // All three icon names point to the one icon file. Nine bytes copy the eight characters of the
    // name and its terminator.
    for (u32 at : {ICON_SYS_LIST_ICON, ICON_SYS_COPY_ICON, ICON_SYS_DELETE_ICON})
      std::memcpy(icon_sys.data() + at, "list.ico", 9);
    sysMcdSetFileEntry(&files[0], "icon.sys", icon_sys.data(), static_cast<s32>(icon_sys.size()));
    sysMcdSetFileEntry(&files[1], "list.ico", icon.data(), static_cast<s32>(icon.size()));
    // The data file carries the folder's own name and sits at index 2, the index the read tests
    // pass.
    sysMcdSetFileEntry(&files[2], name, data.data(), static_cast<s32>(data.size()));
    sysMcdSetFolderEntry(&folder, name, files, 3);
  }
};

constexpr u32 PAIR0 = mcd_pair(0, 0);

class Mcd : public CardTest {
 protected:
  // Starts a save and drives it to its end, returning the final code. EXPECT is used for the start
  // because an ASSERT cannot stand in a function that returns a value.
  s32 save(Folder& f, u32 flags, McResult* r) {
    EXPECT_EQ(sysMcdStartSave(&f.folder, PAIR0, r, flags), 1);
    return run(r);
  }
};

// Checks the two rules every operation leans on without touching a card: how a raw card answer
// changes a slot record, and when a record lets an operation go on.
TEST(McdSlots, ApplyResultAndCardCheck) {
  struct Case {
    const char* name;
    s16 type, state;
    int result;
    s16 want_state;
    u32 want_change;
  };
  // States are -1 for no card, 1 for formatted and 2 for unformatted. Answer -1 means a changed,
  // formatted card, -2 an unformatted one, 0 the same card, and the lower ones here end as
  // removed. A 0 after no card counts as inserted only when the record has a type.
  static const Case k_cases[] = {
      {"unformatted card put in", 2, -1, -2, 2, MCD_CHANGE_INSERTED},
      {"unformatted again changes nothing", 2, 2, -2, 2, 0},
      {"formatted card put in", 2, -1, -1, 1, MCD_CHANGE_INSERTED},
      {"same card", 2, 1, 0, 1, 0},
      {"same card after none, with a type", 2, -1, 0, 1, MCD_CHANGE_INSERTED},
      {"same card after none, no type", 0, -1, 0, -1, 0},
      {"removed", 2, 1, -10, -1, MCD_CHANGE_REMOVED},
      {"other failure", 2, 1, -5, -1, MCD_CHANGE_REMOVED},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // Every row gets a new record with no change bits, so the bits read afterwards come from this
    // one answer.
    McSlotInfo rec = {0, 0, c.type, c.state, 0, 0};
    sysMcdApplyResult(&rec, c.result);
    EXPECT_EQ(rec.state, c.want_state);
    EXPECT_EQ(rec.change, c.want_change);
  }
  struct Check {
    s16 type, state;
    int allow;
    s32 want;
  };
  // The type decides before the state: types 0, 1 and 3 are refused even with state 1. For type 2
  // the allow flag lets an unformatted card through, but not a missing one.
  static const Check k_checks[] = {
      {3, 1, 0, MCD_ERR_POCKET},       {1, 1, 0, MCD_ERR_NO_CARD},     {0, 1, 0, MCD_ERR_NO_CARD},
      {2, 2, 0, MCD_ERR_UNFORMATTED},  {2, 2, 1, MCD_OK},              {2, -1, 1, MCD_ERR_NO_CARD},
      {2, 1, 0, MCD_OK},
  };
  for (const Check& c : k_checks) {
    McSlotInfo rec = {0, 0, c.type, c.state, 0, 0};
    EXPECT_EQ(sysMcdCardCheck(&rec, c.allow), c.want) << c.type << " " << c.state << " " << c.allow;
  }
}

TEST(McdSpace, NeedCountsClustersEntriesAndTheRootCluster) {
  Folder f;
  // Clusters of the three files, then 3 for directory entries and 1 for the root, 129 in all. The
  // 3 fits two entries to a cluster: three files with "." and ".." make five, rounded up.
  EXPECT_EQ(sysMcdCalcNeed(&f.folder, MC_TYPE_CARD, 0), 1 + 85 + 39 + 3 + 1);
  // A last argument of 1 leaves out the root cluster and nothing else: 128 instead of 129.
  EXPECT_EQ(sysMcdCalcNeed(&f.folder, MC_TYPE_CARD, 1), 1 + 85 + 39 + 3);
  // 17 blocks times 8 gives 136, so this type's need is still expressed in 1 KB units.
  EXPECT_EQ(sysMcdCalcNeed(&f.folder, MC_TYPE_OLD, 0), 8 * (1 + 11 + 5)) << "8 KB blocks, no entries";
  f.files[1].data = nullptr;
  // Without the icon its 85 clusters go, and the entries fall to four, which take 2 clusters.
  EXPECT_EQ(sysMcdCalcNeed(&f.folder, MC_TYPE_CARD, 1), 1 + 39 + 2) << "files without data do not count";
  EXPECT_STREQ(sysMcdIconName(&f.folder, 0), "SAVE");
  EXPECT_STREQ(sysMcdIconName(&f.folder, 1), "icon.sys");
  EXPECT_STREQ(sysMcdIconName(&f.folder, 3), "list.ico");
  // An index past the names gives null, not an empty string.
  EXPECT_EQ(sysMcdIconName(&f.folder, 5), nullptr);
}

TEST_F(Mcd, SaveWritesTheFolderAndTheSpaceCheckReportsItsNeed) {
  insert_formatted();
  Folder f;
  McResult r = {};
  // The start call only accepts the job and returns 1. The outcome arrives in r once run has
  // driven the driver to the end.
  ASSERT_EQ(sysMcdStartSpaceCheck(&f.folder, PAIR0, &r), 1);
  EXPECT_EQ(run(&r), MCD_OK);
  EXPECT_EQ(r.value, 129) << "a new folder on a fresh card";
  // 0x12 joins two bits that other tests use apart: 0x02 lets an existing folder be written over,
  // and 0x10 lets a broken one be repaired.
  EXPECT_EQ(save(f, 0x12, &r), MCD_OK);
  std::vector<u8> d;
  ASSERT_TRUE(on_card({"SAVE", "SAVE"}, &d));
  EXPECT_EQ(d, f.data);
  EXPECT_TRUE(on_card({"SAVE", "list.ico"}));
  EXPECT_TRUE(on_card({"SAVE", "icon.sys"}));
  EXPECT_EQ(sysMcdStartSave(&f.folder, PAIR0, &r, 0), 1);
  EXPECT_EQ(run(&r), MCD_ERR_EXISTS) << "no overwrite without the flag";
  ASSERT_EQ(sysMcdStartSpaceCheck(&f.folder, PAIR0, &r), 1);
  EXPECT_EQ(run(&r), MCD_OK);
  // The answer does not drop for the space the folder already takes, so callers cannot read it as
  // the extra space needed.
  EXPECT_EQ(r.value, 129) << "an existing folder: the full need of a new save";
  // The size stays the same, so the vector keeps its storage and the pointer in files[2] still
  // leads to the new bytes.
  f.data.assign(f.data.size(), 0x33);
  EXPECT_EQ(save(f, 0x12, &r), MCD_OK) << "rewritten in place";
  ASSERT_TRUE(on_card({"SAVE", "SAVE"}, &d));
  EXPECT_EQ(d, f.data);
}

TEST_F(Mcd, ABrokenFolderIsRefusedUnlessRepairing) {
  insert_formatted();
  Folder f;
  McResult r = {};
  ASSERT_EQ(save(f, 0x12, &r), MCD_OK);
  // The file is removed in the host directory behind the driver's back, leaving a folder with its
  // icons but no data file.
  std::filesystem::remove(std::filesystem::path(card_) / "SAVE" / "SAVE");
  // With the overwrite bit alone the answer is broken, not exists: the folder's contents are
  // checked before anything is written over.
  EXPECT_EQ(save(f, 0x02, &r), MCD_ERR_BROKEN) << "no data file";
  EXPECT_EQ(save(f, 0x12, &r), MCD_OK);
  EXPECT_TRUE(on_card({"SAVE", "SAVE"}));
  // An icon name that neither the files nor the card hold.
  std::memcpy(f.icon_sys.data() + ICON_SYS_DELETE_ICON, "gone.ico", 9);
  EXPECT_EQ(save(f, 0x02, &r), MCD_ERR_BROKEN);
  // Fills the whole name field, leaving no terminator inside it. A comparison must stop at the
  // field's end and may not take the bytes behind it as part of the name.
  std::memset(f.icon_sys.data() + ICON_SYS_DELETE_ICON, 'x', ICON_SYS_NAME_BYTES);
  EXPECT_EQ(save(f, 0x02, &r), MCD_ERR_BROKEN) << "an unterminated name matches nothing";
}

// The card's condition changes step by step on the same folder, from none to unformatted, too
// small and the wrong type, and each must end the save with its own code.
TEST_F(Mcd, CardStatesAndSpaceEndTheSave) {
  Folder f;
  McResult r = {};
  EXPECT_EQ(save(f, 0x12, &r), MCD_ERR_NO_CARD);
  insert_blank();
  EXPECT_EQ(save(f, 0x12, &r), MCD_ERR_UNFORMATTED);
  // The blank card is taken out before a formatted one goes in.
  host_mc_remove(0);
  insert_formatted();
  // One below the 129 that a new folder needs, so the save fails by a single cluster.
  host_mc_set_capacity(0, 128);
  EXPECT_EQ(save(f, 0x12, &r), MCD_ERR_NO_SPACE);
  // The capacity is still 128 here, yet the type is reported: the card check comes before the
  // space check.
  host_mc_set_type(0, MC_TYPE_POCKET);
  EXPECT_EQ(save(f, 0x12, &r), MCD_ERR_POCKET);
}

// Injects one raw failure into one kind of call per row and checks the driver's code for it. The
// same raw number means different things by call, so the map cannot be shared.
TEST_F(Mcd, EachCallOfTheSaveMapsItsFailures) {
  struct Case {
    const char* name;
    int func;
    int result;
    s32 want;
    // How often the failure is injected. One is enough unless the driver repeats the call by
    // itself.
    int times = 1;
  };
  // For example, -1 becomes -122 from the listing or a write but -125 from the entry space or
  // mkdir. The -12 row needs two injections, because the first no-card answer is checked again
  // and, with the card still there, the close is repeated.
  static const Case k_cases[] = {
      {"list: changed card", MC_FUNC_GETDIR, -1, -122},
      {"list: unformatted", MC_FUNC_GETDIR, -2, -124},
      {"entry space: changed", MC_FUNC_GETENTSPACE, -1, -125},
      {"entry space: -4", MC_FUNC_GETENTSPACE, -4, -122},
      {"mkdir: no space", MC_FUNC_MKDIR, -3, -123},
      {"mkdir: changed", MC_FUNC_MKDIR, -1, -125},
      {"open: no space", MC_FUNC_OPEN, -3, -123},
      {"open: refused", MC_FUNC_OPEN, -5, -118},
      {"open: -7", MC_FUNC_OPEN, -7, -122},
      {"write: no space", MC_FUNC_WRITE, -3, -123},
      {"write: refused", MC_FUNC_WRITE, -5, -118},
      {"write: changed", MC_FUNC_WRITE, -1, -122},
      {"close: unformatted", MC_FUNC_CLOSE, -2, -124},
      {"close: -12 counts as no card", MC_FUNC_CLOSE, -12, -127, 2},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    insert_formatted();
    // With no folder on the card the save has to create one, so the mkdir rows reach their call.
    std::filesystem::remove_all(std::filesystem::path(card_) / "SAVE");
    sysMcdInit(1, 0);
    host_mc_reset();
    Folder f;
    McResult r = {};
    for (int i = 0; i < c.times; i++) host_mc_inject(c.func, c.result);
    EXPECT_EQ(save(f, 0x12, &r), c.want);
    // A changed card reported as -125 must also update the slot record: it holds a formatted card
    // and a pending insertion for the monitor's users.
    if (c.want == -125) {
      EXPECT_EQ(sysMcdGetState(PAIR0), MCD_STATE_FORMATTED);
      EXPECT_EQ(sysMcdTakeChanged(PAIR0), MCD_CHANGE_INSERTED) << "the slot record learns of the change";
    }
  }
}

TEST_F(Mcd, EachCallOfReadListingDeleteAndFormatMapsItsFailures) {
  enum Op { READ, READ_RANGE, LIST, DELETE, FORMAT };
  struct Case {
    const char* name;
    Op op;
    // skip is the number of calls of that function let through before the failure, so 1 hits the
    // second call.
    int func, result, skip;
    s32 want;
  };
  // Listing calls GETDIR first to count and then to fetch, and the two map differently: -1 is not
  // among the count rows, but -3 on the fetch gives -119. Delete also lists twice, the path and
  // then the contents. Raw -3 gives -123 from open and -120 from read.
  static const Case k_cases[] = {
      {"read: list folder -4", READ, MC_FUNC_GETDIR, -4, 0, -119},
      {"read: list folder -1", READ, MC_FUNC_GETDIR, -1, 0, -122},
      {"read: open -4", READ, MC_FUNC_OPEN, -4, 0, -119},
      {"read: open -5", READ, MC_FUNC_OPEN, -5, 0, -118},
      {"read: open -3", READ, MC_FUNC_OPEN, -3, 0, -123},
      {"read: seek -1", READ_RANGE, MC_FUNC_SEEK, -1, 0, -122},
      {"read: read -3", READ, MC_FUNC_READ, -3, 0, -120},
      {"read: read -5", READ, MC_FUNC_READ, -5, 0, -118},
      {"read: close -2", READ, MC_FUNC_CLOSE, -2, 0, -124},
      {"listing: count -4", LIST, MC_FUNC_GETDIR, -4, 0, -119},
      {"listing: count -2", LIST, MC_FUNC_GETDIR, -2, 0, -124},
      {"listing: fetch -3", LIST, MC_FUNC_GETDIR, -3, 1, -119},
      {"listing: fetch -1", LIST, MC_FUNC_GETDIR, -1, 1, -125},
      {"delete: list path -4", DELETE, MC_FUNC_GETDIR, -4, 0, -119},
      {"delete: list contents -2", DELETE, MC_FUNC_GETDIR, -2, 1, -124},
      {"delete: delete -5", DELETE, MC_FUNC_DELETE, -5, 0, -118},
      {"delete: delete -6", DELETE, MC_FUNC_DELETE, -6, 0, -122},
      {"format: -1", FORMAT, MC_FUNC_FORMAT, -1, 0, -122},
      {"format: a positive result", FORMAT, MC_FUNC_FORMAT, 3, 0, 1},
  };
  insert_formatted();
  Folder f;
  McResult r = {};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // A row may have removed the folder, so it is saved again when gone. This has to come before
    // the injection, since the save makes GETDIR, OPEN and CLOSE calls that would use it up.
    if (!std::filesystem::exists(std::filesystem::path(card_) / "SAVE")) {
      ASSERT_EQ(save(f, 0x12, &r), MCD_OK);
    }
    sysMcdInit(1, 0);
    host_mc_reset();
    host_mc_inject(c.func, c.result, c.skip);
    std::vector<u8> buf(39296);
    switch (c.op) {
      case READ: ASSERT_EQ(sysMcdReadFile(&f.folder, PAIR0, &r, 2, buf.data(), 0, 39296), 1); break;
      // Offset 8 forces the seek that a read from offset 0 leaves out.
      case READ_RANGE: ASSERT_EQ(sysMcdReadFile(&f.folder, PAIR0, &r, 2, buf.data(), 8, 16), 1); break;
      case LIST: ASSERT_EQ(sysMcdStartList("/SAVE/*", PAIR0, &r), 1); break;
      case DELETE: ASSERT_EQ(sysMcdStartDelete("SAVE", PAIR0, &r, 0), 1); break;
      case FORMAT: ASSERT_EQ(sysMcdStartFormat(nullptr, PAIR0, &r, 0), 1); break;
    }
    EXPECT_EQ(run(&r), c.want);
    // The same r serves the next row, so a buffer the listing handed over is released here, also
    // after a failure.
    sysMcdFreeResultBuffer(&r);
  }
}

// With its terminator a 31-character name takes 32 bytes, so any path built from it has no byte to
// spare for a shorter field. The file inside makes the delete go through the folder's contents
// too.
TEST_F(Mcd, AFolderWithAThirtyOneCharacterNameIsDeleted) {
  insert_formatted();
  const std::string name(31, 'N');
  ASSERT_TRUE(mc_card_mkdir(card_, {name}));
  ASSERT_TRUE(mc_card_write(card_, {name, "DATA"}, {1, 2, 3}));
  McResult r = {};
  ASSERT_EQ(sysMcdStartDelete(name.c_str(), PAIR0, &r, 0), 1);
  EXPECT_EQ(run(&r), MCD_OK);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(card_) / name));
}

TEST_F(Mcd, AShortWriteIsWrittenAgainUpToFourTimes) {
  insert_formatted();
  Folder f;
  McResult r = {};
  // The next three transfers come back short. Three short writes and a whole one stay within the
  // limit of four.
  host_mc_short_io(3);
  EXPECT_EQ(save(f, 0x12, &r), MCD_OK);
  std::vector<u8> d;
  ASSERT_TRUE(on_card({"SAVE", "icon.sys"}, &d));
  EXPECT_EQ(d, f.icon_sys) << "the fourth write was whole";
  // Four short writes use up every try, so the save fails.
  host_mc_short_io(4);
  EXPECT_EQ(save(f, 0x12, &r), MCD_ERR_FAILED);
}

TEST_F(Mcd, ANoCardAnswerIsCheckedAgainAndACardStillThereRepeatsTheCall) {
  insert_formatted();
  Folder f;
  McResult r = {};
  ASSERT_EQ(save(f, 0x12, &r), MCD_OK);
  // Clears the call log, so the sequence below belongs to the second save alone.
  host_mc_reset();
  // The open says no card, the re-check finds the card: the open is made again.
  host_mc_inject(MC_FUNC_OPEN, MC_NO_CARD);
  EXPECT_EQ(save(f, 0x12, &r), MCD_OK);
  std::vector<int> seq = calls();
  // The calls before the first open are skipped, and only the order from there on is fixed: open,
  // card check, open again.
  auto first_open = std::find(seq.begin(), seq.end(), MC_FUNC_OPEN);
  ASSERT_NE(first_open, seq.end());
  EXPECT_EQ(std::vector<int>(first_open, first_open + 3),
            (std::vector<int>{MC_FUNC_OPEN, MC_FUNC_GETINFO, MC_FUNC_OPEN}));
  // Twice: the failure stands, never a descriptor 0.
  host_mc_reset();
  // The repeat is made once. The first answer leads to the check and a second open, whose failure
  // then ends the save.
  host_mc_inject(MC_FUNC_OPEN, MC_NO_CARD);
  host_mc_inject(MC_FUNC_OPEN, MC_NO_CARD);
  EXPECT_EQ(save(f, 0x12, &r), MCD_ERR_NO_CARD);
  // The card really gone: one re-check, then no card.
  host_mc_reset();
  // The card goes at call 1, counted from 0: GETINFO still sees it, GETDIR does not, and the
  // GETINFO after that confirms it is gone.
  host_mc_pull_at_call(0, 1);
  EXPECT_EQ(save(f, 0x12, &r), MCD_ERR_NO_CARD);
  EXPECT_EQ(calls(), (std::vector<int>{MC_FUNC_GETINFO, MC_FUNC_GETDIR, MC_FUNC_GETINFO}));
  EXPECT_EQ(sysMcdGetState(PAIR0), MCD_STATE_NONE);
  EXPECT_TRUE(sysMcdTakeChanged(PAIR0) & MCD_CHANGE_REMOVED);
}

TEST_F(Mcd, ListingCountsWithTheContinueModeThenFetches) {
  insert_formatted();
  struct Case {
    int files;
    int count_calls;
  };
  // The counts fit batches of 24 entries, asked for until one comes back short. 22 files with "."
  // and ".." fill one batch exactly, so a second call is needed to see the end; 52 entries take
  // 24, 24 and 4.
  static const Case k_cases[] = {{0, 1}, {22, 2}, {30, 2}, {50, 3}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.files);
    std::filesystem::remove_all(std::filesystem::path(card_) / "L");
    std::filesystem::create_directory(std::filesystem::path(card_) / "L");
    // Numbers from 100 keep every name at three digits, so name order and number order agree for
    // the check of the last entry.
    for (int i = 0; i < c.files; i++) mc_card_write(card_, {"L", "f" + std::to_string(100 + i)}, {1});
    host_mc_reset();
    McResult r = {};
    ASSERT_EQ(sysMcdStartList("/L/*", PAIR0, &r), 1);
    EXPECT_EQ(run(&r), MCD_OK);
    EXPECT_EQ(r.value, c.files + 2);
    const sceMcTblGetDir* e = static_cast<const sceMcTblGetDir*>(r.buffer);
    EXPECT_STREQ(e[0].name, ".");
    EXPECT_STREQ(e[r.value - 1].name, c.files ? ("f" + std::to_string(100 + c.files - 1)).c_str() : "..");
    // One more GETDIR than the counting made: the fetch into a buffer of the counted size.
    EXPECT_EQ(count_calls(MC_FUNC_GETDIR), c.count_calls + 1);
    EXPECT_TRUE(r.flags & MCD_RESULT_OWNED);
    sysMcdFreeResultBuffer(&r);
  }
  McResult r = {};
  ASSERT_EQ(sysMcdStartList("/NONE/*", PAIR0, &r), 1);
  EXPECT_EQ(run(&r), MCD_ERR_NOT_FOUND);
  // Without the wildcard a missing path is no error but an empty result, unlike the line above. It
  // uses the driver's buffer, which the caller does not own.
  ASSERT_EQ(sysMcdStartList("/NONE", PAIR0, &r), 1);
  EXPECT_EQ(run(&r), MCD_OK);
  EXPECT_EQ(r.value, 0);
  EXPECT_FALSE(r.flags & MCD_RESULT_OWNED) << "the driver's own buffer";
}

TEST_F(Mcd, DeleteFormatAndRead) {
  insert_formatted();
  Folder f;
  McResult r = {};
  ASSERT_EQ(save(f, 0x12, &r), MCD_OK);
  // Read a range and a whole file.
  std::vector<u8> part(16, 0);
  ASSERT_EQ(sysMcdReadFile(&f.folder, PAIR0, &r, 2, part.data(), 100, 16), 1);
  // The start has been made, but the seek is issued while the job runs, so the log cleared here
  // still catches it.
  host_mc_reset();
  EXPECT_EQ(run(&r), MCD_OK);
  EXPECT_EQ(part, std::vector<u8>(16, 0x22));
  EXPECT_EQ(count_calls(MC_FUNC_SEEK), 1);
  std::vector<u8> whole(39296, 0);
  // sysMcdReadEntry reads into the entry's own data pointer. Without this redirection it would
  // overwrite f.data, and the comparison would be between a buffer and itself. The entry keeps
  // pointing at whole, which the later save then writes from.
  f.files[2].data = whole.data();
  host_mc_reset();
  ASSERT_EQ(sysMcdReadEntry(&f.folder, PAIR0, &r, 2), 1);
  EXPECT_EQ(run(&r), MCD_OK);
  EXPECT_EQ(whole, f.data);
  EXPECT_EQ(count_calls(MC_FUNC_SEEK), 0) << "offset 0: no seek";
  // A file in the root, named as a folder.
  mc_card_write(card_, {"ROOTFILE"}, {9, 8, 7});
  u8 three[3] = {};
  // Giving the same name for folder and file reads the file straight from the root.
  McReadRequest req = {"ROOTFILE", "ROOTFILE", 0, 0, 0, &r, 1, three, 0, 3, 0};
  ASSERT_EQ(sysMcdStartRead(&req), 1);
  EXPECT_EQ(run(&r), MCD_OK);
  EXPECT_EQ(three[2], 7);
  // Delete the folder with its files; again: not found.
  ASSERT_EQ(sysMcdStartDelete("SAVE", PAIR0, &r, 0), 1);
  EXPECT_EQ(run(&r), MCD_OK);
  // The value counts listed entries, so it fits the three files plus "." and "..".
  EXPECT_EQ(r.value, 5);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(card_) / "SAVE"));
  ASSERT_EQ(sysMcdStartDelete("SAVE", PAIR0, &r, 0), 1);
  EXPECT_EQ(run(&r), MCD_ERR_NOT_FOUND);
  // Format a blank card: the record holds a formatted card.
  host_mc_unformat(0);
  ASSERT_EQ(sysMcdStartFormat(nullptr, PAIR0, &r, 0), 1);
  EXPECT_EQ(run(&r), MCD_OK);
  EXPECT_EQ(sysMcdGetState(PAIR0), MCD_STATE_FORMATTED);
  EXPECT_TRUE(mc_card_formatted(card_));
  // The save relies on the slot record the format left behind. A record still marked unformatted
  // would refuse it.
  ASSERT_EQ(sysMcdStartSave(&f.folder, PAIR0, &r, 0x12), 1);
  EXPECT_EQ(run(&r), MCD_OK) << "the card check accepts it";
  host_mc_remove(0);
  ASSERT_EQ(sysMcdStartFormat(nullptr, PAIR0, &r, 0), 1);
  EXPECT_EQ(run(&r), MCD_ERR_NO_CARD) << "the card check comes first";
}

TEST_F(Mcd, CardInfoAndTheMonitorFollowTheCard) {
  // Two slot records here, so that asking for all pairs has more than one to report.
  sysMcdInit(2, 0);
  McResult r = {};
  ASSERT_EQ(sysMcdStartCardInfo(MCD_PAIR_ALL, &r), 1);
  EXPECT_EQ(run(&r), MCD_OK);
  EXPECT_EQ(r.value, 2) << "every record";
  EXPECT_EQ(static_cast<McSlotInfo*>(r.buffer)[1].port, 1);
  EXPECT_EQ(sysMcdTakeChanged(PAIR0), MCD_CHANGE_REMOVED) << "no card reads as removed";
  insert_formatted();
  sysMcdSetMonitorSlot(PAIR0);
  sysMcdSetMonitor(1);
  // The monitor asks over several frames, not in one, so the test gives it six to notice the card.
  for (int i = 0; i < 6; i++) frame();
  EXPECT_EQ(sysMcdGetState(PAIR0), MCD_STATE_FORMATTED);
  EXPECT_EQ(sysMcdGetType(PAIR0), MC_TYPE_CARD);
  EXPECT_EQ(sysMcdTakeChanged(PAIR0), MCD_CHANGE_INSERTED);
  host_mc_remove(0);
  for (int i = 0; i < 6; i++) frame();
  EXPECT_EQ(sysMcdTakeChanged(PAIR0), MCD_CHANGE_REMOVED);
  // Taking the change clears it, so each change is reported to one caller once.
  EXPECT_EQ(sysMcdTakeChanged(PAIR0), 0u) << "taken";
  sysMcdSetMonitor(0);
  // Lets a query already under way finish before the calls are counted.
  for (int i = 0; i < 4; i++) frame();
  size_t n = host_mc_calls().size();
  for (int i = 0; i < 10; i++) frame();
  EXPECT_EQ(host_mc_calls().size(), n) << "a disabled monitor asks nothing";
  EXPECT_EQ(sysMcdResultStatus(nullptr), 1);
}

} // namespace
