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

// Baseline pictures: the pixels whose channels differ by more than 12
// (every pixel and one more when the sizes differ), and whether the run
// asks for new baselines (--rebaseline, or VORLANTE_REBASELINE set and not
// 0).
long test_png_differing(const TestPicture& a, const TestPicture& b);
bool test_rebaseline();
