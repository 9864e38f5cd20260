// Host file reads, whole and in part, and writes: what is written reads
// back, a part past the end is short, and what is not a readable file (a
// folder, a missing file, a full disc) is a failure.
#include "platform/hostio/host_file.h"

#include "tests/support/test_dir.h" // test_dir

#include <gtest/gtest.h>

namespace {

typedef std::vector<u8> Bytes;

class HostFile : public ::testing::Test {
 protected:
  std::string dir = test_dir();
  std::string path = dir + "bytes";
  void SetUp() override { ASSERT_TRUE(host_file_write(path, Bytes{1, 2, 3, 4, 5})); }
};

TEST_F(HostFile, WholeReadsGiveBackWhatWasWritten) {
  Bytes b;
  std::string text;
  ASSERT_TRUE(host_file_read(path, &b));
  EXPECT_EQ(b, (Bytes{1, 2, 3, 4, 5}));
  ASSERT_TRUE(host_file_read(path, &text));
  EXPECT_EQ(text, "\x01\x02\x03\x04\x05");
}

TEST_F(HostFile, PartsStopAtTheFilesEnd) {
  struct Case {
    const char* name;
    u64 offset;
    size_t count;
    Bytes want;
  };
  const Case cases[] = {
      {"inside", 1, 3, {2, 3, 4}},
      {"over the end", 3, 10, {4, 5}},
      {"at the end", 5, 4, {}},
      {"far past the end", 1ull << 40, 4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes b{9};
    ASSERT_TRUE(host_file_read_part(path, c.offset, c.count, &b));
    EXPECT_EQ(b, c.want);
  }
  u8 raw[4];
  EXPECT_EQ(host_file_read_at(path, 0, raw, 4), 4);
  EXPECT_EQ(host_file_read_at(path, 1ull << 63, raw, 4), -1) << "an offset past what a file can hold";
}

TEST_F(HostFile, WhatIsNotAReadableFileIsAFailure) {
  Bytes b;
  std::string text;
  u8 raw[4];
  EXPECT_FALSE(host_file_read(dir, &b)) << "a folder is not an empty file";
  EXPECT_FALSE(host_file_read(dir + "missing", &text));
  EXPECT_FALSE(host_file_read_part(dir, 0, 4, &b));
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(host_file_read_at(dir + "missing", 0, raw, 4), -1);
  EXPECT_FALSE(host_file_write(dir + "no folder/x", Bytes{1}));
  EXPECT_FALSE(host_file_write(std::string("/dev/full"), Bytes(100000, 1)));
}

} // namespace
