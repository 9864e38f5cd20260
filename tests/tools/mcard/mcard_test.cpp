// mcard over a card folder: the listing, a read, a delete, info and
// format through the game's driver, and its command line.
#include "platform/mc/mc_card.h" // a card folder made for the test

#include <gtest/gtest.h>

#include "tests/support/test_dir.h" // the test's own folder
#include "tests/support/test_run.h" // test_run

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The mcard program is run as a separate process, and its exit status and printed text are
// checked. Error output is merged into the normal output, so r.out holds both. The fixture builds
// a fresh card folder through the mc_card functions, and the first test then takes that card
// through a chain of commands in which later steps rely on earlier ones.
TestRun mcard(const std::string& args) { return test_run(std::string(MCARD_BIN) + " " + args + " 2>&1"); }

class Mcard : public testing::Test {
 protected:
  // The card must be formatted before the folder is made, and the folder must exist before the
  // file goes in. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    card_ = test_dir() + "card";
    std::string error;
    ASSERT_TRUE(mc_card_format(card_, &error)) << error;
    ASSERT_TRUE(mc_card_mkdir(card_, {"SAVE"}));
    ASSERT_TRUE(mc_card_write(card_, {"SAVE", "SAVE"}, std::vector<u8>(2000, 0x42)));
  }
  std::string card_;
};

TEST_F(Mcard, ListsReadsAndDeletesThroughTheDriver) {
  TestRun r = mcard("list " + card_);
  EXPECT_EQ(r.status, 0);
  // The slash marks a folder; the file of the same name inside it is listed without one.
  EXPECT_NE(r.out.find("SAVE/ "), std::string::npos) << r.out;
  r = mcard("list " + card_ + " SAVE");
  EXPECT_NE(r.out.find("SAVE  "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" 2000 bytes"), std::string::npos) << r.out;
  std::string out = test_dir() + "read.bin";
  EXPECT_EQ(mcard("read " + card_ + " SAVE SAVE --out=" + out).status, 0);
  EXPECT_EQ(fs::file_size(out), 2000u);
  EXPECT_EQ(mcard("read " + card_ + " SAVE NONE").status, 1);
  r = mcard("info " + card_);
  // This must run before the delete, while the 5 KB are still in use: 8000 - 5 = 7995.
  EXPECT_NE(r.out.find("free 7995 KB"), std::string::npos) << r.out; // 2 for the file, 2 for the folder, 1 root
  r = mcard("--trace delete " + card_ + " SAVE");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Delete -> 0"), std::string::npos) << r.out;
  // The host's file system is checked directly, to show that deleting the folder also removed the
  // file in it.
  EXPECT_FALSE(fs::exists(fs::path(card_) / "SAVE"));
  r = mcard("delete " + card_ + " SAVE");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("no such folder or file"), std::string::npos) << r.out;
  // Erasing takes the format away, so list has to fail until the format command has run.
  mc_card_erase(card_);
  EXPECT_EQ(mcard("list " + card_).status, 1);
  EXPECT_EQ(mcard("format " + card_).status, 0);
  EXPECT_TRUE(mc_card_formatted(card_));
}

TEST_F(Mcard, CommandLineConventions) {
  struct Case {
    const char* args;
    int status;
    const char* shows;
  };
  static const Case k_cases[] = {
      {"--help", 0, "Usage: mcard "},
      {"--version", 0, "mcard (vorlante)"},
      {"", 2, "A subcommand is required"},
      {"frobnicate /tmp", 2, "A subcommand is required"},
      {"--bogus list /tmp", 2, "not expected: --bogus"},
      {"read /tmp SAVE", 2, "FILE is required"},
      {"list /tmp --out=x", 2, "not expected: --out=x"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.args);
    TestRun r = mcard(c.args);
    // Status 2 stands for a command line that cannot be parsed, unlike the 1 given when a valid
    // command fails on the card.
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.out.find(c.shows), std::string::npos) << r.out;
  }
}

} // namespace
