// A test's own song rows written over the song table for the length of a
// test, and the game and save records cleared around it.
#pragma once

#include "data/minfo.h"

#include <gtest/gtest.h>

// A song row: base name, dance number, single and double ratings, and the
// few fields the tests vary.
music_info song_row(const char* base, int dance, u32 single, u32 dbl, u64 hide = 0, u32 special = 0,
                    s8 album = 1);

class SongTable : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // Writes rows 0.. of the table and completes it with minfo_init.
  void use_rows(std::initializer_list<music_info> rows);

private:
  music_info saved_[MINFO_TAB_COUNT];
};
