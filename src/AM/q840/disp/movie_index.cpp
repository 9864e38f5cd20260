// The movie index built at boot (every song clip code packed into 30
// bits), the lookups by code and by name, and the read of a song's
// background picture.
#include "src/AM/q840/disp/bk.h"

#include "src/AM/q840/disp/movie_catalogue.h"

#include "core/file.h" // disc_file, file_read, file_read_wait

#include <cstring> // strcmp

movie_index_entry movie_index[MOVIE_INDEX_ENTRIES];

namespace {

// 1 while a picture read runs, -1 when the last request had no picture.
int g_bk_read;

u32 letter_value(char ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<u32>(ch - 'a');
  if (ch >= 'A' && ch <= 'Z') return static_cast<u32>(ch - 'A');
  return 31;
}

bool six_letters(const char* code) {
  for (int i = 0; i < BK_NAME_LEN; i++)
    if (letter_value(code[i]) == 31) return false;
  return code[BK_NAME_LEN] == '\0';
}

} // namespace

u32 movie_code_pack(const char* code) {
  u32 v = 0;
  bool ended = false;
  for (int i = 0; i < BK_NAME_LEN; i++) {
    // A shorter code packs its missing letters as non-letters.
    if (!code || ended || code[i] == '\0') ended = true;
    v = v * 32 + (ended ? 31 : letter_value(code[i]));
  }
  return v;
}

void movie_index_build() {
  int w = 0;
  for (int i = 0; i < MOVIE_INDEX_ENTRIES && i <= MOVIE_CODES && movie_code_table[i]; i++) {
    // Each clip's file is ../data/movie/ and the code in capitals, .ipu;
    // only codes of six letters have one.
    if (!six_letters(movie_code_table[i])) continue;
    movie_index[w++] = {movie_code_pack(movie_code_table[i]), 0, 0};
  }
  for (; w < MOVIE_INDEX_ENTRIES; w++) movie_index[w] = {0, 0, 0};
}

int movie_index_find(u32 code, u32* sector, u32* size) {
  int found = -1;
  for (int i = 0; i < MOVIE_INDEX_ENTRIES && movie_index[i].code != 0; i++)
    if (movie_index[i].code == code) {
      found = i;
      break;
    }
  const movie_index_entry& e = movie_index[found < 0 ? 0 : found];
  if (sector) *sector = e.sector;
  if (size) *size = e.size;
  return found;
}

int movie_code_index(const char* name) {
  if (!name) return -1;
  for (int i = 0; i < MOVIE_CODES && movie_code_table[i]; i++)
    if (std::strcmp(movie_code_table[i], name) == 0) return i;
  return -1;
}

const DiscFileEntry* xxxx_bk_tm2_tbl(int n) {
  if (n < 0 || n >= BK_PICTURES) return nullptr;
  return disc_file(BK_PICTURE_FILE + static_cast<u32>(n));
}

int sysSetMusicBk(u32 dst, int n) {
  const DiscFileEntry* e = xxxx_bk_tm2_tbl(n);
  // A picture that is missing or larger than its room is not read: the
  // request is taken and its wait reports that nothing came.
  if (!e || disc_entry_length(*e) == 0 || disc_entry_length(*e) * DISC_SECTOR_SIZE > BK_PICTURE_ROOM) {
    g_bk_read = -1;
    return 1;
  }
  if (!file_read(e, dst)) return -1;
  g_bk_read = 1;
  return 1;
}

int sysWaitMusicBk() {
  if (g_bk_read < 0) return -1;
  return file_read_wait() ? 1 : 0;
}
