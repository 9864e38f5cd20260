// Memory and string helpers.
#include "core/util.h"

#include "src/AM/q840/play/game_w.h" // g_game_w.edit_name

#include <cctype>  // tolower
#include <cstring> // memset, strlen, strcmp

// Copes with any alignment: for a dst whose address ends in 0xD and n = 40, three single bytes
// reach the boundary, two blocks clear 32 and the tail clears 5.
void mem_zero_fast(void* dst, u32 n) {
  u8* p = static_cast<u8*>(dst);
  // Single bytes up to a 16-byte boundary, 16-byte blocks, then the tail.
  while (n > 0 && (reinterpret_cast<uintptr_t>(p) & 15) != 0) *p++ = 0, n--;
  for (; n >= 16; n -= 16, p += 16) std::memset(p, 0, 16);
  while (n > 0) *p++ = 0, n--;
}

// Rounds n down to a multiple of 8: n = 23 clears 16 bytes and leaves the last 7 alone.
void mem_zero8(void* dst, u32 n) { std::memset(dst, 0, n & ~7u); }

char* str_append(char* dst, u32 cap, const char* src) {
  if (cap == 0) return dst;
  size_t have = strnlen(dst, cap);
  // No terminator within cap: the text is cut to cap - 1 characters and src is not appended.
  if (have >= cap) {
    dst[cap - 1] = '\0';
    return dst;
  }
  size_t room = cap - 1 - have;
  size_t n = std::strlen(src);
  if (n > room) n = room;
  std::memcpy(dst + have, src, n);
  dst[have + n] = '\0';
  return dst;
}

int str_sort_compare(const char* a, const char* b) {
  for (size_t i = 0;; i++) {
    int ca = std::tolower(static_cast<unsigned char>(a[i]));
    int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca - cb;
    if (ca == 0) break;
  }
  // Texts equal but for case are ordered by their bytes, so 0 means identical.
  return std::strcmp(a, b);
}

const char* edit_name_bracketed() {
  // One shared buffer: the next call overwrites the text returned before.
  static char text[11];
  text[0] = '[';
  size_t i = 0;
  for (; i < 8 && i < sizeof g_game_w.edit_name && g_game_w.edit_name[i]; i++)
    text[1 + i] = static_cast<char>(g_game_w.edit_name[i]);
  for (; i < 8; i++) text[1 + i] = ' ';
  text[9] = ']';
  text[10] = '\0';
  return text;
}
