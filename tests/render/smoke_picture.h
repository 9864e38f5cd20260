// A smoke scene's shot read back for its test: runs the scene headless for
// a few frames and reads the PNG it wrote.
#pragma once

#include <gtest/gtest.h> // TempDir
#include <png.h>         // png_image_begin_read_from_file

#include <cstdlib> // system
#include <cstring> // memset
#include <string>
#include <vector>

struct SmokePicture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
  const unsigned char* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

inline bool smoke_read_png(const std::string& path, SmokePicture* p) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  p->w = static_cast<int>(image.width);
  p->h = static_cast<int>(image.height);
  p->rgba.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, p->rgba.data(), 0, nullptr) != 0;
}

// Runs `bin` headless for `frames` fields with a shot of field `shot` into
// the test's temporary folder, then reads it.
inline bool smoke_shot(const char* bin, const char* name, int frames, int shot, SmokePicture* p) {
  std::string path = testing::TempDir() + name + ".png";
  std::string cmd = std::string(bin) + " --headless --frames " + std::to_string(frames) + " --shot " +
                    std::to_string(shot) + ":" + path + " 2>/dev/null";
  return std::system(cmd.c_str()) == 0 && smoke_read_png(path, p);
}
