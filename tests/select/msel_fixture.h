// A small song list for the music select's tests: a handful of the song
// table's records made selectable, with their flags and tempos set by the
// case, and the song table, the save data and the game record put back
// after each test.
#pragma once

#include "data/minfo.h"
#include "data/savedata.h"
#include "select/msel.h"
#include "src/AM/q840/play/game_w.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

struct TestSong {
  int dance;
  u32 special;
  int bpm;
};

class MselList : public testing::Test {
 protected:
  void SetUp() override {
    minfo_init();
    std::memcpy(saved_, minfo_tab, sizeof saved_);
    std::memset(&SaveData, 0, sizeof SaveData);
    std::memset(&g_game_w, 0, sizeof g_game_w);
    work_ = std::make_unique<msel_work>();
    std::memset(work_.get(), 0, sizeof *work_);
  }
  void TearDown() override {
    std::memcpy(minfo_tab, saved_, sizeof saved_);
    minfo_init();
  }
  // Only these songs are selectable (and the random entry when asked).
  void use_songs(std::initializer_list<TestSong> songs, bool random_entry = true) {
    for (int n = 0; n < MSEL_SONGS; n++) g_game_w.music_table[n] = 2;
    for (const TestSong& s : songs) {
      music_info* p = minfo_get_by_dance(s.dance);
      ASSERT_NE(p, nullptr) << s.dance;
      p->special = s.special;
      p->bpm_max = static_cast<u16>(s.bpm);
      g_game_w.music_table[s.dance] = 1;
    }
    if (random_entry) g_game_w.music_table[MSEL_RANDOM_SONG] = 1;
  }
  std::vector<int> list() const {
    return std::vector<int>(work_->list, work_->list + work_->list_count);
  }
  std::vector<int> full() const {
    return std::vector<int>(work_->full_list, work_->full_list + work_->full_count);
  }

  music_info saved_[MINFO_TAB_COUNT];
  std::unique_ptr<msel_work> work_;
};
