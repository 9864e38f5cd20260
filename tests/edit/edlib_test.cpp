// edlib on a host card folder: a chart in the stored form edchart writes
// is stored (the library made on a blank card, a folder added one past the
// last), listed, dumped, exported and imported back to the same rows; bad
// charts, names, folders and a damaged library are refused.
#include "tests/support/test_dir.h"
#include "tests/support/test_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The arguments are joined into one command string, so a name holding blanks needs its own quotes
// inside args.
TestRun edlib(const std::string& args) { return test_run_apart(std::string(EDLIB_PATH) + " " + args); }

// A stored chart: the header, N step bytes, N freeze bytes.
std::string write_chart(const std::string& name, uint32_t n, uint8_t style, uint16_t song, uint32_t size_field = 0) {
  // Needs n above 20: the marks below go to rows 4 and 20, and a smaller n would put the row 20
  // step outside the step bytes.
  std::vector<uint8_t> b(16 + 2 * n, 0);
  // The size field counts the header and the step bytes but not the freeze bytes: for n = 320 it
  // says 336 while the file has 656 bytes. A nonzero size_field replaces it, so a file can claim a
  // size it does not have.
  uint32_t size = size_field ? size_field : 16 + n;
  for (int i = 0; i < 4; i++) b[i] = static_cast<uint8_t>(size >> (8 * i));
  b[4] = style, b[5] = 3, b[6] = 1, b[8] = static_cast<uint8_t>(song), b[9] = static_cast<uint8_t>(song >> 8);
  b[11] = 1;
  // Row 4 gets a step alone, row 20 a step and a freeze. With n = 320 these are bytes 20, 36 and
  // 356, which dump shows as "04 02 00" and "20 21 01" after "row".
  b[16 + 4] = 0x02, b[16 + 20] = 0x21, b[16 + n + 20] = 0x01;
  std::string path = test_dir() + name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
  return path;
}

TEST(Edlib, StoreListExportImport) {
  std::string card = test_dir() + "card";
  std::string chart = write_chart("c.bin", 320, 1, 12);
  TestRun r = edlib("store --card " + card + " --folder 0 --entry 3 --name MY-EDIT " + chart);
  ASSERT_EQ(r.status, 0) << r.err;
  // Also covers the --opt=value spelling and a name with trailing blanks, which is listed filled
  // up to eight characters.
  r = edlib("store --card=" + card + " --folder=1 --entry=0 --name=\"TWO  \" " + chart);
  ASSERT_EQ(r.status, 0) << r.err << " a folder one past the last is added";
  EXPECT_EQ(std::filesystem::file_size(card + "/BISLPM-70418library/BISLPM-70418library"), 493988u);

  r = edlib("info --card " + card);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("library: 2 folders"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("folder 0 entry  3 \"MY-EDIT \" style 1 song 12 rows 320 flags 1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("folder 1 entry  0 \"TWO     \""), std::string::npos) << r.out;

  r = edlib("dump --card " + card + " --entry 3");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("row    4 02 00\nrow   20 21 01\n"), std::string::npos) << r.out;
  // Keeps the text from the first row on, so the later comparison does not depend on what dump
  // prints above the rows.
  std::string rows = r.out.substr(r.out.find("row "));

  r = edlib("export --card " + card + " --entry 3");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(std::filesystem::file_size(card + "/BISLPM-70739MY-EDIT /BISLPM-70739MY-EDIT "), 8192u);
  // The save's name ends in the blank that filled MY-EDIT up to eight characters. Entry 29 is the
  // last one a folder has.
  r = edlib("import --card " + card + " --save \"MY-EDIT \" --folder 1 --entry 29");
  ASSERT_EQ(r.status, 0) << r.err;
  r = edlib("dump --card " + card + " --folder 1 --entry 29");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(r.out.find("row ")), rows) << "the same rows back";
}

TEST(Edlib, RefusesWhatDoesNotFit) {
  std::string card = test_dir() + "card";
  std::string good = write_chart("good.bin", 64, 0, 5);
  // Claims 3016 bytes, but the file holds 144.
  std::string big = write_chart("big.bin", 64, 0, 5, 16 + 3000);
  std::string foreign = write_chart("foreign.bin", 64, 3, 5);
  struct Case {
    std::string args;
    const char* says;
  };
  const Case k_cases[] = {
      {"store --card " + card + " --name ab " + good, "a name is"},
      {"store --card " + card + " --name TOOLONGNAME " + good, "a name is"},
      {"store --card " + card + " --name OK " + big, "no stored chart"},
      {"store --card " + card + " --name OK " + foreign, "no stored chart"},
      {"store --card " + card + " --name OK --folder 2 " + good, "no folder 2"},
      {"info --card " + card, "no edit library"},
  };
  // The order matters: info comes last and must still find no library, which shows that the
  // refused stores before it made none.
  for (const Case& c : k_cases) {
    TestRun r = edlib(c.args);
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
  }
  ASSERT_EQ(edlib("store --card " + card + " --name OK " + good).status, 0);
  // A library file whose folder count lies beyond the file.
  std::string data = card + "/BISLPM-70418library/BISLPM-70418library";
  // Opening with in as well as out keeps the file's contents, so only the first byte changes; out
  // alone would empty it. The temporary stream closes at the end of the statement, before edlib
  // reads the file.
  std::fstream(data, std::ios::in | std::ios::out | std::ios::binary).put(4);
  TestRun r = edlib("info --card " + card);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("damaged"), std::string::npos) << r.err;
  // The library is still damaged here, so status 2 instead of 1 shows the entry's range is refused
  // before the library's state matters.
  EXPECT_EQ(edlib("dump --card " + card + " --entry 30").status, 2) << "an entry outside 0-29";
}

} // namespace
