// A scene test's picture against the copy kept beside the test: a run
// that asks for new baselines (test_rebaseline) writes the kept copy; any
// other fails when more than one pixel in 200 differs, and writes the
// picture it got as NAME.got.png beside the kept one. Needs host_png.
#pragma once

#include "host/png.h"               // host_png_write
#include "platform/gs/gs.h"         // host_gs_display_read
#include "tests/support/test_png.h" // test_png_read, test_png_differing, test_rebaseline

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline void test_kept_picture(const std::string& dir, const std::string& name, const std::vector<unsigned char>& rgba,
                              int w, int h) {
  SCOPED_TRACE(name);
  std::string kept = dir + "/" + name + ".png";
  std::string error;
  if (test_rebaseline()) {
    ASSERT_TRUE(host_png_write(kept.c_str(), rgba.data(), w, h, &error)) << error;
    return;
  }
  TestPicture want;
  ASSERT_TRUE(test_png_read(kept, &want)) << "no kept picture " << kept << " (run with VORLANTE_REBASELINE=1)";
  TestPicture got{w, h, rgba};
  long n = test_png_differing(got, want);
  if (n > static_cast<long>(w) * h / 200) {
    std::string out = dir + "/" + name + ".got.png";
    host_png_write(out.c_str(), rgba.data(), w, h, &error);
    ADD_FAILURE() << n << " pixels differ from " << kept << "; this run's picture is " << out;
  }
}

// The picture the display shows now (GS_PICTURE_W by GS_PICTURE_H, RGBA).
inline std::vector<unsigned char> test_display_picture() {
  std::vector<unsigned char> rgba(static_cast<size_t>(GS_PICTURE_W) * GS_PICTURE_H * 4);
  host_gs_display_read(rgba.data());
  return rgba;
}
