// mkdisc on small manifests: the pack's areas and their bytes, the entry
// table it writes, the files that stand on the disc by themselves, and the
// manifests it refuses (writing nothing).
#include <gtest/gtest.h>

#include <cstdlib>    // system
#include <filesystem> // a folder of the test's own
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h> // WEXITSTATUS
#include <unistd.h>   // getpid
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads the file as raw bytes. One that cannot be opened gives an empty string, so a missing
// output fails the check on its content.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Mkdisc : public testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test processes that run at the same time out of each other's
    // folder. Removing the folder first clears what an earlier run under the same number left.
    dir_ = fs::temp_directory_path() / ("vl_mkdisc_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "src");
    // 3000 bytes need two 2048-byte sectors and leave 1096 to be filled; they are too many for an
    // area of one.
    write(dir_ / "src/small.bin", std::string(3000, 'S'));
    // Exactly one sector, and outside src: it reaches mkdisc through --input, not from beside the
    // manifest.
    write(dir_ / "made.bin", std::string(2048, 'M'));
    write(dir_ / "src/sd.bin", "sound bank");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // mkdisc starts.
  static void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

  // Runs mkdisc on `manifest`; its exit status. `disc` false: the table
  // alone, with no input handed over.
  int run(const std::string& manifest, bool disc = true) {
    write(dir_ / "src/files.txt", manifest);
    std::string cmd = std::string("'") + MKDISC_PATH + "' --manifest '" + (dir_ / "src/files.txt").string() +
                      "' --table '" + (dir_ / "table.cpp").string() + "'";
    if (disc)
      cmd += " --disc '" + (dir_ / "disc").string() + "' --pack D/pack.bin --input made=" + (dir_ / "made.bin").string();
    cmd += " 2>'" + (dir_ / "err.txt").string() + "' >/dev/null";
    int status = std::system(cmd.c_str());
    // system() returns a wait status, which holds an exit code only after a normal exit. The -1
    // matches neither the 0 nor the 1 that the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
};

TEST_F(Mkdisc, LaysTheAreasEndToEndAndWritesTheirTable) {
  ASSERT_EQ(run("# a comment line\n"
                "pack 3 2 small.bin   # a source smaller than its area\n"
                "pack 7 1 @made\n"
                "pack 9 3 placeholder\n"
                "disc D/SD.BIN sd.bin\n"),
            0)
      << slurp(dir_ / "err.txt");
  std::string pack = slurp(dir_ / "disc/D/pack.bin");
  ASSERT_EQ(pack.size(), 6u * 2048);
  EXPECT_EQ(pack.substr(0, 3000), std::string(3000, 'S'));
  EXPECT_EQ(pack.substr(3000, 4096 - 3000), std::string(4096 - 3000, '\0'));
  EXPECT_EQ(pack.substr(4096, 2048), std::string(2048, 'M'));
  // A placeholder names itself in every sector and is never blank.
  for (int s = 0; s < 3; s++) {
    // The placeholder's area starts at sector 3, after the 2 + 1 sectors of the two files before
    // it.
    std::string sector = pack.substr((3 + s) * 2048, 2048);
    // rfind from position 0 can match at the start alone, so this is a starts-with test.
    EXPECT_EQ(sector.rfind("placeholder file 9, sector " + std::to_string(s) + " of 3\n", 0), 0u);
    EXPECT_NE(sector.find_first_not_of(sector[100]), std::string::npos);
  }
  EXPECT_EQ(slurp(dir_ / "disc/D/SD.BIN"), "sound bank");
  std::string table = slurp(dir_ / "table.cpp");
  // A row gives file number, first sector and sector count. SD.BIN, which stands outside the pack,
  // is left out of the count of 3.
  for (const char* row : {"disc_entry_make(3, 0, 2)", "disc_entry_make(7, 2, 1)", "disc_entry_make(9, 3, 3)",
                          "disc_file_count = 3;", "disc_pack_sectors = 6;"})
    EXPECT_NE(table.find(row), std::string::npos) << row;
}

TEST_F(Mkdisc, TheTableNeedsTheManifestAlone) {
  // Neither the source nor the input exists yet: the table is written all
  // the same, and the disc is not.
  ASSERT_EQ(run("pack 3 2 not_made_yet.bin\npack 7 1 @made\npack 9-11 4 placeholder\n", false), 0)
      << slurp(dir_ / "err.txt");
  std::string table = slurp(dir_ / "table.cpp");
  // The range 9-11 becomes three files of 4 sectors each, at 3, 7 and 11, so the pack ends at 3 +
  // 3 * 4 = 15.
  for (const char* row : {"disc_entry_make(3, 0, 2)", "disc_entry_make(7, 2, 1)", "disc_entry_make(9, 3, 4)",
                          "disc_entry_make(10, 7, 4)", "disc_entry_make(11, 11, 4)", "disc_file_count = 5;",
                          "disc_pack_sectors = 15;"})
    EXPECT_NE(table.find(row), std::string::npos) << row;
  EXPECT_FALSE(fs::exists(dir_ / "disc"));
}

TEST_F(Mkdisc, RefusesABadManifestAndWritesNothing) {
  struct Case {
    const char* name;
    const char* manifest;
    const char* message;
  };
  // The last two cases ask for one sector more than their message allows, 2 against 1 and 689
  // against 688. The paths given twice differ in case alone, so case does not tell disc files
  // apart.
  const Case cases[] = {
      {"a file larger than its area", "pack 3 1 small.bin\n", "its area holds 2048"},
      {"numbers out of order", "pack 5 1 placeholder\npack 4 1 placeholder\n", "numbers must ascend"},
      {"file number 0", "pack 0 1 placeholder\n", "file number"},
      {"a file number past the pack's numbers", "pack 701 1 placeholder\n", "is not 1 to 700"},
      {"a range that runs backwards", "pack 9-7 1 placeholder\n", "file number"},
      {"a range of files with a source", "pack 3-4 2 small.bin\n", "placeholders only"},
      {"a range that overlaps the file before", "pack 5 1 placeholder\npack 5-6 1 placeholder\n", "must ascend"},
      {"an empty area", "pack 3 0 placeholder\n", "the area"},
      {"an input no step hands over", "pack 3 1 @nothing\n", "@nothing"},
      {"a missing source", "pack 3 1 gone.bin\n", "cannot read"},
      {"a disc path leaving the disc", "disc ../x.bin sd.bin\n", "not a path on the disc"},
      {"a disc path given twice", "disc D/a.bin sd.bin\ndisc d/A.BIN sd.bin\n", "on the disc twice"},
      {"an unknown line", "file 3 1 placeholder\n", "expected"},
      {"a resident file's area past its memory area", "pack 402 2 placeholder\n", "into 1 sectors of memory"},
      {"a texture bank past the bank area", "pack 406 689 placeholder\n", "into 688 sectors of memory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One fixture serves every case, so the outputs are cleared before each run; a leftover would
    // be blamed on the wrong manifest.
    fs::remove_all(dir_ / "disc");
    fs::remove(dir_ / "table.cpp");
    EXPECT_EQ(run(c.manifest), 1);
    EXPECT_NE(slurp(dir_ / "err.txt").find(c.message), std::string::npos) << slurp(dir_ / "err.txt");
    EXPECT_FALSE(fs::exists(dir_ / "disc"));
    EXPECT_FALSE(fs::exists(dir_ / "table.cpp"));
  }
}

} // namespace
