// The bounded reader the file checks share: every range is tested against
// the file's length (4-byte aligned) before a word of it is read.
#pragma once

#include "platform/le.h" // le_get16, le_get32
#include "platform/types.h"

struct FmtReader {
  const u8* data;
  u32 len;
  const char** why;

  // True when `size` bytes at `at` lie inside the file; else the reason in *why.
  bool fits(u64 at, u64 size, const char* what) const {
    if ((at & 3) == 0 && at <= len && size <= len - at) return true;
    *why = what;
    return false;
  }
  u32 w32(u32 at) const { return le_get32(data + at); }
  u16 w16(u32 at) const { return le_get16(data + at); }
};
