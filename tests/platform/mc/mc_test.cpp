// The card library over host folders: what GetInfo reports through
// insertions, swaps and formats; the space and entry arithmetic; listings
// with patterns and the continue mode; writes that commit only at their
// close; and the test controls.
#include "platform/mc/mc.h"
#include "platform/mc/mc_card.h"
#include "tests/support/test_dir.h" // the test's own folder

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Drives the card library as a game does: a call is started, polled until it finishes, and only
// then gives its result. The fixture's call and wait hide that cycle, and info, write_file and
// formatted_card build on them. Port 0 is backed by the folder card0 in the test's own directory,
// so a test can look at the host files or change them behind the library's back. A newly inserted
// card must be reported by info before other calls work, which is why formatted_card ends with
// one.
class Mc : public testing::Test {
 protected:
  void SetUp() override {
    root_ = test_dir();
    card_ = (root_ / "card0").string();
    host_mc_set_folder(0, "");
    host_mc_set_folder(1, "");
    host_mc_reset();
    sceMcInit();
  }
  void TearDown() override {
    host_mc_set_folder(0, "");
    host_mc_reset();
  }

  // Waits for the pending call: its result.
  static int wait(int expect_func = 0) {
    int cmd = 0, r = 0;
    // Time moves only through host_mc_advance_frame, so a call still running after 100 frames is
    // taken as stuck.
    for (int i = 0; i < 100; i++) {
      int s = sceMcSync(1, &cmd, &r);
      if (s == MC_SYNC_FINISH) {
        // Zero means the caller does not care which function finished.
        if (expect_func) {
          EXPECT_EQ(cmd, expect_func);
        }
        return r;
      }
      EXPECT_EQ(s, MC_SYNC_RUN);
      host_mc_advance_frame();
    }
    ADD_FAILURE() << "the call never ended";
    // A value that none of the checks expects, so the caller's own comparison fails as well.
    return -999;
  }
  static int info(int* type = nullptr, int* free = nullptr, int* format = nullptr) {
    // Spare places for the results a caller leaves out. They are static because the library is
    // handed their addresses for a call that ends later, inside wait.
    static int t, f, m;
    EXPECT_EQ(sceMcGetInfo(0, 0, type ? type : &t, free ? free : &f, format ? format : &m), 0);
    return wait(MC_FUNC_GETINFO);
  }
  // A formatted card in port 0, already reported.
  void formatted_card() {
    std::string error;
    ASSERT_TRUE(mc_card_format(card_, &error)) << error;
    // The folder is formatted before it goes in, and info then uses up the MC_NEW_CARD answer that
    // would otherwise meet the test's first call.
    host_mc_insert(0, card_);
    ASSERT_EQ(info(), MC_NEW_CARD);
  }
  static int call(int start, int func) {
    // start is what the library returned at once: 0 means the request was accepted. The real
    // result, such as a descriptor or a byte count, comes only from wait.
    EXPECT_EQ(start, 0);
    return wait(func);
  }
  static int write_file(const char* path, const std::vector<u8>& data) {
    int fd = call(sceMcOpen(0, 0, path, MC_CREAT | MC_WRONLY), MC_FUNC_OPEN);
    // A failed open leaves nothing to close, so its error is the result.
    if (fd < 0) return fd;
    int n = call(sceMcWrite(fd, data.data(), static_cast<int>(data.size())), MC_FUNC_WRITE);
    int c = call(sceMcClose(fd), MC_FUNC_CLOSE);
    // The file is closed even after a failed write, and the write's error wins over the close's. A
    // short write is no error here: its count is dropped and the close decides.
    return n < 0 ? n : c;
  }
  static std::vector<std::string> names(const sceMcTblGetDir* t, int n) {
    std::vector<std::string> out;
    // A negative n, an error from the listing, gives an empty list.
    for (int i = 0; i < n; i++) out.emplace_back(t[i].name);
    return out;
  }

  fs::path root_;
  std::string card_;
};

TEST_F(Mc, GetInfoReportsEachNewCardOnceAndFormatsMarkTheCard) {
  int type = -1, free = -1, format = -1;
  EXPECT_EQ(info(&type, &free, &format), MC_NO_CARD) << "no card in the port";
  host_mc_insert(0, card_);
  EXPECT_EQ(info(&type, &free, &format), MC_UNFORMATTED) << "a missing folder is a blank card";
  EXPECT_EQ(type, MC_TYPE_CARD);
  EXPECT_EQ(format, 0);
  EXPECT_EQ(info(&type, &free, &format), MC_OK) << "the same card";
  EXPECT_EQ(call(sceMcGetDir(0, 0, "/*", 0, 4, nullptr), MC_FUNC_GETDIR), MC_UNFORMATTED);
  EXPECT_EQ(call(sceMcFormat(0, 0), MC_FUNC_FORMAT), MC_OK);
  EXPECT_EQ(info(&type, &free, &format), MC_OK);
  EXPECT_EQ(format, 1);
  EXPECT_EQ(free, static_cast<int>(MC_CAPACITY_KB)) << "a fresh card";
  // The same folder goes back in, yet it counts as a different card: calls answer MC_NEW_CARD
  // until info has reported it.
  host_mc_swap(0, card_);
  EXPECT_EQ(call(sceMcMkdir(0, 0, "/A"), MC_FUNC_MKDIR), MC_NEW_CARD) << "a call after a swap";
  EXPECT_EQ(call(sceMcGetEntSpace(0, 0, "/"), MC_FUNC_GETENTSPACE), MC_NEW_CARD) << "until the next GetInfo";
  EXPECT_EQ(info(), MC_NEW_CARD) << "a formatted card put in";
  EXPECT_EQ(call(sceMcMkdir(0, 0, "/A"), MC_FUNC_MKDIR), MC_OK);
  // Init forgets which card was reported, so the unchanged card is new again.
  EXPECT_EQ(sceMcInit(), 0);
  EXPECT_EQ(info(), MC_NEW_CARD) << "the first GetInfo after Init";
}

TEST_F(Mc, SpaceAndEntriesFollowTheClusterArithmetic) {
  formatted_card();
  EXPECT_EQ(call(sceMcGetEntSpace(0, 0, "/"), MC_FUNC_GETENTSPACE), 0) << "the root's one cluster holds . and ..";
  EXPECT_EQ(call(sceMcMkdir(0, 0, "/SYS"), MC_FUNC_MKDIR), MC_OK);
  // Space goes in clusters of 1024 bytes, rounded up: 964 takes 1, 86112 takes 85 (84.1) and 39296
  // takes 39 (38.4).
  EXPECT_EQ(write_file("/SYS/icon.sys", std::vector<u8>(964, 1)), MC_OK);
  EXPECT_EQ(write_file("/SYS/icon.ico", std::vector<u8>(86112, 2)), MC_OK);
  EXPECT_EQ(write_file("/SYS/SYS", std::vector<u8>(39296, 3)), MC_OK);
  int free = 0;
  EXPECT_EQ(info(nullptr, &free), MC_OK);
  // 1 + 85 + 39 for the files, 3 for the folder's five entries, 1 more root cluster.
  EXPECT_EQ(free, 8000 - 129);
  // The root has 3 entries in room for 4 and the folder 5 in room for 6, so each can take one more
  // before it needs another cluster.
  EXPECT_EQ(call(sceMcGetEntSpace(0, 0, "/"), MC_FUNC_GETENTSPACE), 1);
  EXPECT_EQ(call(sceMcGetEntSpace(0, 0, "/SYS"), MC_FUNC_GETENTSPACE), 1);
  EXPECT_EQ(call(sceMcGetEntSpace(0, 0, "/NONE"), MC_FUNC_GETENTSPACE), MC_NOT_FOUND);

  // Shrinks the card instead of filling it: 200 - 129 leaves 71.
  host_mc_set_capacity(0, 200);
  EXPECT_EQ(write_file("/SYS/BIG", std::vector<u8>(80 * 1024, 4)), MC_NO_SPACE) << "71 KB are left";
  EXPECT_EQ(call(sceMcMkdir(0, 0, "/SYS"), MC_FUNC_MKDIR), MC_NOT_FOUND) << "it exists";
}

TEST_F(Mc, ListingsMatchPatternsAndContinue) {
  formatted_card();
  ASSERT_EQ(call(sceMcMkdir(0, 0, "/F"), MC_FUNC_MKDIR), MC_OK);
  // Written out of order, to show that the listing sorts by name.
  for (const char* n : {"b", "a", "c1", "c2"}) ASSERT_EQ(write_file((std::string("/F/") + n).c_str(), {1, 2, 3}), 0);
  sceMcTblGetDir t[8] = {};
  int n = call(sceMcGetDir(0, 0, "/F/*", 0, 8, t), MC_FUNC_GETDIR);
  EXPECT_EQ(names(t, n), (std::vector<std::string>{".", "..", "a", "b", "c1", "c2"}));
  EXPECT_TRUE(t[0].attr & MC_ATTR_SUBDIR);
  // Four files with . and .. make 6.
  EXPECT_EQ(t[0].size, 6u) << "a folder's size is its entry count";
  EXPECT_EQ(t[2].size, 3u);
  EXPECT_TRUE(t[2].attr & MC_ATTR_FILE);
  n = call(sceMcGetDir(0, 0, "/F/c?", 0, 8, t), MC_FUNC_GETDIR);
  EXPECT_EQ(names(t, n), (std::vector<std::string>{"c1", "c2"}));
  n = call(sceMcGetDir(0, 0, "/F", 0, 8, t), MC_FUNC_GETDIR);
  ASSERT_EQ(n, 1) << "a name lists the entry itself";
  EXPECT_STREQ(t[0].name, "F");
  EXPECT_TRUE(t[0].attr & MC_ATTR_SUBDIR);
  // A name that matches nothing in an existing folder is an empty listing, not an error; the next
  // check names a folder that is itself missing.
  EXPECT_EQ(call(sceMcGetDir(0, 0, "/G", 0, 8, t), MC_FUNC_GETDIR), 0);
  EXPECT_EQ(call(sceMcGetDir(0, 0, "/G/*", 0, 8, t), MC_FUNC_GETDIR), MC_NOT_FOUND) << "inside a missing folder";
  // Four, then the continue mode.
  EXPECT_EQ(names(t, call(sceMcGetDir(0, 0, "/F/*", 0, 4, t), MC_FUNC_GETDIR)),
            (std::vector<std::string>{".", "..", "a", "b"}));
  // Mode 1 goes on where the last listing stopped. The first call gave 4 of the 6 entries, this
  // one gives 2, and a third gives 0.
  EXPECT_EQ(names(t, call(sceMcGetDir(0, 0, "/F/*", 1, 4, t), MC_FUNC_GETDIR)),
            (std::vector<std::string>{"c1", "c2"}));
  EXPECT_EQ(call(sceMcGetDir(0, 0, "/F/*", 1, 4, t), MC_FUNC_GETDIR), 0);
}

TEST_F(Mc, AWriteReachesTheCardOnlyAtItsClose) {
  formatted_card();
  ASSERT_EQ(call(sceMcMkdir(0, 0, "/F"), MC_FUNC_MKDIR), MC_OK);
  ASSERT_EQ(write_file("/F/D", std::vector<u8>(100, 'o')), MC_OK);
  // Reopens a file that already has contents, so an early commit would show as new or missing
  // bytes.
  int fd = call(sceMcOpen(0, 0, "/F/D", MC_CREAT | MC_WRONLY), MC_FUNC_OPEN);
  ASSERT_GE(fd, 0);
  std::vector<u8> fresh(100, 'n');
  EXPECT_EQ(call(sceMcWrite(fd, fresh.data(), 100), MC_FUNC_WRITE), 100);
  // The card goes out between the write, which reported all 100 bytes, and the close that would
  // commit them.
  host_mc_remove(0);
  EXPECT_EQ(call(sceMcClose(fd), MC_FUNC_CLOSE), MC_NO_CARD);
  std::vector<u8> on_card;
  // Reads the host folder directly, since the library sees no card in the port.
  ASSERT_TRUE(mc_card_read(card_, {"F", "D"}, &on_card));
  EXPECT_EQ(on_card, std::vector<u8>(100, 'o')) << "the old file";
  // Pulled while the close runs: the close ends with no card, nothing lands.
  host_mc_insert(0, card_);
  ASSERT_EQ(info(), MC_NEW_CARD);
  fd = call(sceMcOpen(0, 0, "/F/E", MC_CREAT | MC_WRONLY), MC_FUNC_OPEN);
  ASSERT_EQ(call(sceMcWrite(fd, fresh.data(), 100), MC_FUNC_WRITE), 100);
  // Set only after the write has finished, so the next call, the close, is the one that loses its
  // card.
  host_mc_pull_at_call(0, 0);
  EXPECT_EQ(call(sceMcClose(fd), MC_FUNC_CLOSE), MC_NO_CARD);
  EXPECT_FALSE(fs::exists(fs::path(card_) / "F" / "E")) << "a new file appears only at its close";
  EXPECT_EQ(info(), MC_NO_CARD);
}

TEST_F(Mc, ReadsSeeksDeletesAndAttributes) {
  formatted_card();
  ASSERT_EQ(call(sceMcMkdir(0, 0, "/F"), MC_FUNC_MKDIR), MC_OK);
  ASSERT_EQ(write_file("/F/D", {10, 11, 12, 13, 14}), MC_OK);
  int fd = call(sceMcOpen(0, 0, "/F/D", MC_RDONLY), MC_FUNC_OPEN);
  // Moves to byte 2 of 5, counted from the start. The read then asks for 8 bytes, gets the 3 that
  // are left, and begins with 12.
  EXPECT_EQ(call(sceMcSeek(fd, 2, 0), MC_FUNC_SEEK), 2);
  u8 buf[8] = {};
  EXPECT_EQ(call(sceMcRead(fd, buf, 8), MC_FUNC_READ), 3);
  EXPECT_EQ(buf[0], 12);
  EXPECT_EQ(call(sceMcWrite(fd, buf, 1), MC_FUNC_WRITE), MC_DENIED) << "opened for reading";
  EXPECT_EQ(call(sceMcClose(fd), MC_FUNC_CLOSE), MC_OK);
  EXPECT_EQ(call(sceMcOpen(0, 0, "/F/X", MC_RDONLY), MC_FUNC_OPEN), MC_NOT_FOUND);
  EXPECT_EQ(call(sceMcOpen(0, 0, "/F", MC_RDONLY), MC_FUNC_OPEN), MC_DENIED) << "a folder";
  // A folder must be empty to be deleted. The same call succeeds below once /F/D is gone, and
  // fails as not found when repeated.
  EXPECT_EQ(call(sceMcDelete(0, 0, "/F"), MC_FUNC_DELETE), MC_NOT_EMPTY);
  sceMcTblGetDir info_rec = {};
  info_rec.attr = 0x1007;
  // MC_INFO_ATTR names the one field to take from the record, so its zeroed rest does not matter.
  EXPECT_EQ(call(sceMcSetFileInfo(0, 0, "/F", &info_rec, MC_INFO_ATTR), MC_FUNC_SETFILEINFO), MC_OK);
  sceMcTblGetDir t[1] = {};
  ASSERT_EQ(call(sceMcGetDir(0, 0, "/F", 0, 1, t), MC_FUNC_GETDIR), 1);
  // 0x1007 was written without the folder and exists bits being asked for, and they are still in
  // what is read back.
  EXPECT_EQ(t[0].attr, 0x1007 | MC_ATTR_SUBDIR | MC_ATTR_EXISTS) << "kept with the card's type bits";
  EXPECT_EQ(call(sceMcDelete(0, 0, "/F/D"), MC_FUNC_DELETE), MC_OK);
  EXPECT_EQ(call(sceMcDelete(0, 0, "/F"), MC_FUNC_DELETE), MC_OK);
  EXPECT_EQ(call(sceMcDelete(0, 0, "/F"), MC_FUNC_DELETE), MC_NOT_FOUND);
}

TEST_F(Mc, HostEntriesThatAreNoCardEntriesAreNotSeen) {
  formatted_card();
  // Written straight into the host folder, since the library would refuse most of these names.
  // Only ok may appear in the listing.
  std::ofstream(fs::path(card_) / "ok").put('x');
  std::ofstream(fs::path(card_) / ".hidden").put('x');
  std::ofstream(fs::path(card_) / std::string(40, 'L')).put('x');
  // A link to the host's root: following it would let a card path lead out of the card's folder.
  fs::create_symlink("/", fs::path(card_) / "link");
  sceMcTblGetDir t[8] = {};
  int n = call(sceMcGetDir(0, 0, "/*", 0, 8, t), MC_FUNC_GETDIR);
  EXPECT_EQ(names(t, n), (std::vector<std::string>{".", "..", "ok"}));
  EXPECT_EQ(call(sceMcOpen(0, 0, ("/" + std::string(40, 'L')).c_str(), MC_RDONLY), MC_FUNC_OPEN), MC_NOT_FOUND);
  // MC_CREAT matters here: a name let through would create a file on the host, for this path one
  // level above the card.
  EXPECT_EQ(call(sceMcOpen(0, 0, "/../x", MC_CREAT | MC_WRONLY), MC_FUNC_OPEN), MC_NOT_FOUND);
  // A backslash, bytes above 0x7F, the two dot names and the DEL character, each refused before a
  // host file is made.
  for (const char* bad : {"/a\\b", "/\xE3\x81\x82", "/..", "/.", "/a\x7F"})
    EXPECT_EQ(call(sceMcOpen(0, 0, bad, MC_CREAT | MC_WRONLY), MC_FUNC_OPEN), MC_NOT_FOUND) << bad;
  std::ofstream(fs::path(card_) / "\xE3\x81\x82").put('x');
  n = call(sceMcGetDir(0, 0, "/*", 0, 8, t), MC_FUNC_GETDIR);
  EXPECT_EQ(names(t, n), (std::vector<std::string>{".", "..", "ok"})) << "a host name outside printable ASCII";
  std::string error;
  fs::create_directories(root_ / "notacard");
  std::ofstream(root_ / "notacard" / "keep").put('x');
  // Formatting empties a card, so it has to refuse a folder that holds something else.
  EXPECT_FALSE(mc_card_format((root_ / "notacard").string(), &error)) << "a folder of other files";
  EXPECT_TRUE(fs::exists(root_ / "notacard" / "keep"));
}

TEST_F(Mc, TestControlsShapeTheCalls) {
  formatted_card();
  host_mc_set_latency(3);
  int t, f, m;
  ASSERT_EQ(sceMcGetInfo(0, 0, &t, &f, &m), 0);
  EXPECT_EQ(sceMcGetInfo(0, 0, &t, &f, &m), MC_REFUSED_BUSY) << "one call at a time";
  int cmd = 0, r = 0;
  // With a latency of 3 the call is still running at three polls, one before each frame step. The
  // fourth reports the end, once; after that the library is idle.
  for (int frame = 0; frame < 3; frame++) {
    EXPECT_EQ(sceMcSync(1, &cmd, &r), MC_SYNC_RUN) << frame;
    EXPECT_EQ(cmd, MC_FUNC_GETINFO) << "the pending call's function";
    host_mc_advance_frame();
  }
  EXPECT_EQ(sceMcSync(1, &cmd, &r), MC_SYNC_FINISH);
  EXPECT_EQ(sceMcSync(1, &cmd, &r), MC_SYNC_IDLE);
  host_mc_set_latency(1);
  host_mc_refuse(2, MC_REFUSED_BUSY);
  // A refusal comes straight from the starting call. Nothing is pending afterwards, so wait is not
  // used.
  EXPECT_EQ(sceMcMkdir(0, 0, "/A"), MC_REFUSED_BUSY);
  EXPECT_EQ(sceMcMkdir(0, 0, "/A"), MC_REFUSED_BUSY);
  // Serves one call only: the same mkdir succeeds right after.
  host_mc_inject(MC_FUNC_MKDIR, MC_NO_SPACE);
  EXPECT_EQ(call(sceMcMkdir(0, 0, "/A"), MC_FUNC_MKDIR), MC_NO_SPACE);
  EXPECT_FALSE(fs::exists(fs::path(card_) / "A")) << "an injected result does nothing else";
  EXPECT_EQ(call(sceMcMkdir(0, 0, "/A"), MC_FUNC_MKDIR), MC_OK);
  // Halves one transfer: the first write of 10 bytes reports 5, the second all 10.
  host_mc_short_io(1);
  int fd = call(sceMcOpen(0, 0, "/A/D", MC_CREAT | MC_WRONLY), MC_FUNC_OPEN);
  std::vector<u8> d(10, 7);
  EXPECT_EQ(call(sceMcWrite(fd, d.data(), 10), MC_FUNC_WRITE), 5);
  EXPECT_EQ(call(sceMcWrite(fd, d.data(), 10), MC_FUNC_WRITE), 10);
  EXPECT_EQ(call(sceMcClose(fd), MC_FUNC_CLOSE), MC_OK);
  ASSERT_GE(host_mc_calls().size(), 3u);
  EXPECT_EQ(host_mc_calls().back().func, MC_FUNC_CLOSE);
  // Turns the card back into a blank one, which takes the folder made above with it.
  host_mc_unformat(0);
  EXPECT_EQ(info(), MC_UNFORMATTED);
  EXPECT_FALSE(fs::exists(fs::path(card_) / "A"));
}

} // namespace
