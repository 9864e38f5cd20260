// PNG files: what is written reads back pixel for pixel; a path that cannot
// be written is reported.
#include "host/png.h"

#include "tests/support/test_dir.h" // the test's own folder
#include "tests/support/test_png.h" // test_png_read

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HostPng, WritesWhatReadsBack) {
  const int w = 5, h = 3;
  std::vector<u8> rgba(w * h * 4);
  for (size_t i = 0; i < rgba.size(); i++) rgba[i] = static_cast<u8>(i * 37 + 11);
  std::string path = test_dir() + "png_test.png";
  std::string error;
  ASSERT_TRUE(host_png_write(path.c_str(), rgba.data(), w, h, &error)) << error;

  TestPicture back;
  ASSERT_TRUE(test_png_read(path, &back));
  EXPECT_EQ(back.w, w);
  EXPECT_EQ(back.h, h);
  EXPECT_EQ(back.rgba, rgba);
}

TEST(HostPng, ReportsAPathItCannotWrite) {
  u8 px[4] = {1, 2, 3, 4};
  std::string error;
  EXPECT_FALSE(host_png_write("/nonexistent-folder/x.png", px, 1, 1, &error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

} // namespace
