// The song tests' shared fixture: every song source of the catalogue,
// read in file order (which is dance order).
#pragma once

#include "tools/songs/chart.h"

#include <gtest/gtest.h>

#include <algorithm>  // sort
#include <filesystem> // the folder

inline std::vector<SongSource> song_sources() {
  std::vector<std::string> paths;
  for (const auto& e : std::filesystem::directory_iterator(VL_SONG_SOURCE_DIR))
    if (e.path().extension() == ".song") paths.push_back(e.path().string());
  std::sort(paths.begin(), paths.end());
  std::vector<SongSource> out;
  for (const std::string& p : paths) {
    SongSource s;
    std::string err;
    EXPECT_TRUE(song_source_read(p.c_str(), &s, &err)) << p << ": " << err;
    out.push_back(s);
  }
  return out;
}
