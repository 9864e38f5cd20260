// The tests' PNG reader (test_png.h), over libpng's simplified interface.
#include "tests/support/test_png.h"

#include <gtest/gtest.h> // the test program's arguments
#include <png.h>           // png_image

#include <cstdlib> // getenv, abs
#include <cstring> // memset, strcmp

// Reads PNG files into RGBA pictures, counts the pixels that differ between two of them, and tells
// whether the run asks for new baselines. The reader requests RGBA from libpng whatever the file's
// own layout, so the comparison can step through both buffers four bytes at a time.
bool test_png_read(const std::string& path, TestPicture* p) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  p->w = static_cast<int>(image.width);
  p->h = static_cast<int>(image.height);
  p->rgba.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, p->rgba.data(), 0, nullptr)) return true;
  png_image_free(&image);
  return false;
}

long test_png_differing(const TestPicture& a, const TestPicture& b) {
  // One above the pixel count: a 10 by 10 picture gives 101, which no same-size comparison
  // reaches.
  if (a.w != b.w || a.h != b.h) return static_cast<long>(a.w) * a.h + 1;
  long n = 0;
  for (size_t i = 0; i + 3 < a.rgba.size(); i += 4)
    for (int k = 0; k < 3; k++)
      if (std::abs(static_cast<int>(a.rgba[i + k]) - static_cast<int>(b.rgba[i + k])) > 12) {
        // A pixel counts once however many channels differ; alpha is not compared.
        n++;
        break;
      }
  return n;
}

bool test_rebaseline() {
  if (const char* e = std::getenv("VORLANTE_REBASELINE"); e && *e && std::strcmp(e, "0") != 0) return true;
  for (const std::string& a : testing::internal::GetArgvs())
    if (a == "--rebaseline") return true;
  return false;
}
