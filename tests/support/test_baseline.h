// Pictures kept as baselines beside a scenario test: whether this run
// writes them anew (--rebaseline on the test's command line, or
// VORLANTE_REBASELINE=1), and how many pixels of a picture differ from its
// baseline by more than a tolerance.
#pragma once

#include "tests/support/test_png.h" // TestPicture

#include <gtest/gtest.h>

#include <cstdlib> // abs, getenv
#include <cstring> // strcmp
#include <string>

inline bool test_rebaseline() {
  if (const char* e = std::getenv("VORLANTE_REBASELINE"); e && *e && std::strcmp(e, "0") != 0) return true;
  for (const std::string& a : testing::internal::GetArgvs())
    if (a == "--rebaseline") return true;
  return false;
}

// Pixels with a channel more than `tolerance` away; pictures of other sizes
// differ everywhere.
inline long test_png_differing(const TestPicture& a, const TestPicture& b, int tolerance = 12) {
  if (a.w != b.w || a.h != b.h) return static_cast<long>(a.w) * a.h + 1;
  long n = 0;
  for (size_t i = 0; i + 3 < a.rgba.size(); i += 4)
    for (int k = 0; k < 3; k++)
      if (std::abs(static_cast<int>(a.rgba[i + k]) - static_cast<int>(b.rgba[i + k])) > tolerance) {
        n++;
        break;
      }
  return n;
}
