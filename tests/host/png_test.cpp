// PNG files: what is written reads back pixel for pixel; a path that cannot
// be written is reported.
#include "host/png.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(HostPng, WritesWhatReadsBack) {
  const int w = 5, h = 3;
  std::vector<u8> rgba(w * h * 4);
  for (size_t i = 0; i < rgba.size(); i++) rgba[i] = static_cast<u8>(i * 37 + 11);
  std::string path = testing::TempDir() + "/png_test.png";
  std::string error;
  ASSERT_TRUE(host_png_write(path.c_str(), rgba.data(), w, h, &error)) << error;

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  image.format = PNG_FORMAT_RGBA;
  EXPECT_EQ(image.width, static_cast<png_uint_32>(w));
  EXPECT_EQ(image.height, static_cast<png_uint_32>(h));
  std::vector<u8> back(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr));
  EXPECT_EQ(back, rgba);
  std::remove(path.c_str());
}

TEST(HostPng, ReportsAPathItCannotWrite) {
  u8 px[4] = {1, 2, 3, 4};
  std::string error;
  EXPECT_FALSE(host_png_write("/nonexistent-folder/x.png", px, 1, 1, &error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

} // namespace
