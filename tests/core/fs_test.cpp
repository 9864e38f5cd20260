// The file server's bounded string append.
#include "core/fs.h"

#include <gtest/gtest.h>

#include <cstring> // memcpy

namespace {

TEST(SysStrAppend, AppendsWhatFitsAndAlwaysTerminates) {
  struct Case {
    const char* name;
    size_t capacity;
    const char* dst; // copied without its terminator when it fills the buffer
    const char* src;
    const char* want;
  };
  const Case cases[] = {
      {"room to spare", 16, "ab", "cd", "abcd"},
      {"cut to the buffer", 6, "abc", "defgh", "abcde"},
      {"a full buffer stays", 4, "abc", "x", "abc"},
      {"an empty source", 8, "ab", "", "ab"},
      {"no terminator in the buffer", 4, "abcd", "x", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char buf[32];
    std::memset(buf, '#', sizeof buf);
    std::memcpy(buf, c.dst, std::min(std::strlen(c.dst) + 1, c.capacity));
    EXPECT_EQ(sysStrAppend(buf, c.capacity, c.src), buf);
    EXPECT_STREQ(buf, c.want);
    EXPECT_EQ(buf[c.capacity], '#'); // nothing written past the buffer
  }
}

} // namespace
