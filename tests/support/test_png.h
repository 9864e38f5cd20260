// PNG files read back for the tests: a picture as RGBA bytes. Needs libpng.
#pragma once

#include <string>
#include <vector>

struct TestPicture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba; // 4 bytes a pixel, rows top to bottom
  const unsigned char* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

// Reads the PNG file at `path` as RGBA; false when it is missing or is not
// a PNG file.
bool test_png_read(const std::string& path, TestPicture* p);
// Pixels whose red, green or blue differ by more than `tolerance` between
// two pictures; every pixel when their sizes differ.
long test_png_differing(const TestPicture& a, const TestPicture& b, int tolerance);
