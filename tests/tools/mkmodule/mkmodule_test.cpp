// mkmodule on small manifests: the images it writes, and the manifests it
// refuses (writing nothing).
#include "platform/modules/modules.h" // the header layout

#include <gtest/gtest.h>

#include <cstdlib>    // system
#include <cstring>    // memcpy
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h> // WEXITSTATUS
#include <unistd.h>   // getpid

namespace fs = std::filesystem;

namespace {

class Mkmodule : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vl_mkmodule_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    // The out folder is left for mkmodule to make, so its absence after a refusal shows that
    // nothing was written.
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  int run(const std::string& manifest) {
    std::ofstream(dir_ / "images.txt") << manifest;
    std::string cmd = std::string("'") + MKMODULE_PATH + "' --manifest '" + (dir_ / "images.txt").string() +
                      "' --out '" + (dir_ / "out").string() + "' 2>'" + (dir_ / "err.txt").string() + "' >/dev/null";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  fs::path dir_;
};

TEST_F(Mkmodule, WritesEachImageWithItsHeader) {
  ASSERT_EQ(run("# two images\nimage A.BIN alpha 4 8192 3\nimage B.BIN beta 3 0\n"), 0) << slurp(dir_ / "err.txt");
  std::string a = slurp(dir_ / "out/A.BIN");
  // 48 header bytes, 16 for each of the 4 functions and 16 more make 128. ASSERT stops on a short
  // or missing file before memcpy reads from it.
  ASSERT_EQ(a.size(), 48u + 4 * 16 + 16);
  OvlImageHeader h;
  std::memcpy(&h, a.data(), sizeof h);
  EXPECT_EQ(h.magic, OVL_MAGIC);
  EXPECT_EQ(h.link, 0x700000u);
  EXPECT_EQ(h.size, a.size());
  EXPECT_EQ(h.zero_size, 8192u);
  EXPECT_EQ(h.init_end - h.init_start, 4u);
  EXPECT_STREQ(h.name, "alpha");
  u32 init0;
  // init_start is an address based on the link address, so subtracting that gives the offset in
  // the file. Functions count from 0: initialiser 3 is the last of the four.
  std::memcpy(&init0, a.data() + (h.init_start - h.link), 4);
  EXPECT_EQ(init0, ovl_func_addr(0x700000, 3));
  EXPECT_TRUE(fs::exists(dir_ / "out/B.BIN"));
}

TEST_F(Mkmodule, RefusesABadManifestAndWritesNothing) {
  struct Case {
    const char* name;
    const char* manifest;
    const char* message;
  };
  // The load area must hold the image and its zeroed bytes together: 128 + 131000 = 131128 is 56
  // too many, though either alone would fit. With 4 functions the highest initialiser is 3, so 4
  // is refused.
  static const Case k_cases[] = {
      {"past the load area", "image A.BIN alpha 4 131000 3\n", "the load area holds 131072"},
      {"an initialiser past the table", "image A.BIN alpha 4 0 4\n", "initialiser 4"},
      {"an image made twice", "image A.BIN a 3 0\nimage A.BIN b 3 0\n", "made twice"},
      {"a path for a name", "image ../A.BIN a 3 0\n", "not a file name"},
      {"a line it does not know", "module A.BIN a 3 0\n", "expected"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_ / "out");
    // A good image comes first, so the refusal must hold back OK.BIN too; writing each image as
    // its line is read would leave the out folder behind.
    EXPECT_EQ(run(std::string("image OK.BIN ok 3 0\n") + c.manifest), 1);
    EXPECT_NE(slurp(dir_ / "err.txt").find(c.message), std::string::npos) << slurp(dir_ / "err.txt");
    EXPECT_FALSE(fs::exists(dir_ / "out"));
  }
}

} // namespace
