// Test rows over the song table, restored after each test.
#include "tests/data/song_table_fixture.h"

#include "data/savedata.h"           // SaveData
#include "src/AM/q840/play/game_w.h" // g_game_w

#include <cstring> // memcpy, memset, strncpy

// Builds song rows and puts them in place of the song table's own. SetUp saves the table first,
// use_rows fills it from row 0, and TearDown copies the saved rows back and reruns minfo_init.
// verm_num follows the dance number: 5 gives 0x8105.
music_info song_row(const char* base, int dance, u32 single, u32 dbl, u64 hide, u32 special, s8 album) {
  music_info m{};
  std::strncpy(m.base_name, base, sizeof m.base_name - 1);
  m.kind = MINFO_KIND_SONG;
  m.album = album;
  m.dance_num = static_cast<s16>(dance);
  m.order = static_cast<s16>(dance);
  m.verm_num = static_cast<u16>(0x8100 + dance);
  m.hide = hide;
  m.difficulty[0] = single;
  m.difficulty[1] = dbl;
  m.special = special;
  return m;
}

void SongTable::SetUp() {
  std::memcpy(saved_, minfo_tab, sizeof saved_);
  std::memset(&SaveData, 0, sizeof SaveData);
  std::memset(&g_game_w, 0, sizeof g_game_w);
}

void SongTable::TearDown() {
  std::memcpy(minfo_tab, saved_, sizeof saved_);
  minfo_init();
}

void SongTable::use_rows(std::initializer_list<music_info> rows) {
  // Clears rows a longer earlier list left behind, which minfo_init would otherwise still find.
  std::memset(minfo_tab, 0, sizeof minfo_tab);
  int i = 0;
  for (const music_info& m : rows) minfo_tab[i++] = m;
  minfo_init();
}
