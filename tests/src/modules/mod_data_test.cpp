// The module data file: what the writer makes reads back, and the damaged
// files the reader refuses before anything is looked up in them.
#include "src/modules/common/mod_data.h"

#include "platform/ee/ee.h" // ee_ptr, host_ee_reset
#include "tools/lz/lz_encode.h" // lza_encode: a packed picture

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Where the tests place a file in EE memory before opening it. The reading tests have the writer
// build the bytes in a host vector, sometimes damage them there, then copy them here, so the
// reader works on an EE address and a length as it would on a loaded file.
constexpr u32 AT = 0x1000000;

// One row of three texts, the last empty, and two pictures told apart by size and fill byte.
// EXPECT_TRUE is used because gtest's ASSERT macros cannot return from a function that yields a
// value.
std::vector<u8> sample() {
  ModDataDesc desc;
  desc.rows = {{"TITLE", "a line", ""}};
  desc.picts = {std::vector<u8>(100, 0x11), std::vector<u8>(40, 0x22)};
  std::vector<u8> out;
  std::string error;
  EXPECT_TRUE(mod_data_write(desc, &out, &error)) << error;
  return out;
}

void place(const std::vector<u8>& f) { std::memcpy(ee_ptr(AT, static_cast<u32>(f.size())), f.data(), f.size()); }
// Offsets count bytes from the start of the file; memcpy avoids reading the byte vector through a
// u32 pointer.
void poke(std::vector<u8>* f, u32 at, u32 v) { std::memcpy(f->data() + at, &v, 4); }
u32 peek(const std::vector<u8>& f, u32 at) {
  u32 v;
  std::memcpy(&v, f.data() + at, 4);
  return v;
}

TEST(ModData, WhatIsWrittenReadsBack) {
  host_ee_reset();
  std::vector<u8> f = sample();
  place(f);
  ModData md;
  ASSERT_TRUE(mod_data_open(AT, static_cast<u32>(f.size()), &md));
  // The file holds a single row, so all six languages must fall back to it.
  for (int lang = 0; lang < 6; lang++) EXPECT_STREQ(mod_data_text(&md, 1, lang), "a line") << "one row for all";
  EXPECT_STREQ(mod_data_text(&md, 2, 0), "");
  EXPECT_STREQ(mod_data_text(&md, 3, 0), "") << "an id past the texts";
  u32 addr, size;
  ASSERT_TRUE(mod_data_pict(&md, 1, &addr, &size));
  EXPECT_EQ(size, 40u);
  EXPECT_EQ(*ee_ptr(addr, 1), 0x22);
  EXPECT_FALSE(mod_data_pict(&md, 2, &addr, &size));
}

// A picture kept packed unpacks into the room it is given and no further:
// whole when it fits, nothing when the room is a byte short, the stream is
// damaged or the file has no such picture.
TEST(ModData, APackedPictureUnpacksOnlyIntoItsRoom) {
  host_ee_reset();
  std::vector<u8> pict(5000);
  // Runs of 40 equal bytes, valued 0 to 124 (4999 / 40), so no picture byte can equal the 0xEE
  // fill below.
  for (size_t i = 0; i < pict.size(); i++) pict[i] = static_cast<u8>(i / 40);
  std::vector<u8> packed = lza_encode(pict);
  // The file records the shortened length, so opening still succeeds and only unpacking can find
  // the damage.
  std::vector<u8> cut(packed.begin(), packed.end() - 3);
  ModDataDesc desc;
  desc.rows = {{"T"}};
  desc.picts = {packed, cut};
  std::vector<u8> f;
  std::string error;
  ASSERT_TRUE(mod_data_write(desc, &f, &error)) << error;
  place(f);
  ModData md;
  ASSERT_TRUE(mod_data_open(AT, static_cast<u32>(f.size()), &md));
  constexpr u32 DST = 0x1100000;
  struct Case {
    const char* name;
    int n;
    u32 cap, want;
  };
  const Case k_cases[] = {{"the room it needs", 0, 5000, 5000},  {"a larger room", 0, 9000, 5000},
                          {"a byte short", 0, 4999, 0},          {"a stream cut short", 1, 9000, 0},
                          {"no such picture", 2, 9000, 0},       {"no room", 0, 0, 0}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // The largest room is 9000 bytes, and one more byte serves as its guard. With a room of 4999
    // the guard is DST + 4999, exactly where the whole picture's last byte would land.
    std::memset(ee_ptr(DST, 9001), 0xEE, 9001);
    EXPECT_EQ(mod_data_unpack(&md, c.n, DST, c.cap), c.want);
    if (c.want) { EXPECT_EQ(std::memcmp(ee_ptr(DST, 5000), pict.data(), 5000), 0); }
    EXPECT_EQ(*ee_ptr(DST + c.cap, 1), 0xEE) << "nothing past the room";
  }
}

TEST(ModData, DamagedFilesAreRefused) {
  struct Case {
    const char* name;
    std::function<void(std::vector<u8>*)> damage;
    u32 cap_less; // bytes of the file the caller's area lacks
  };
  // Words poked in the header: 4 is the file size, 8 the rows, 12 the texts per row, 16 the offset
  // of the text offsets, 20 the pictures, 24 the offset of the picture table. Moving the text
  // offsets to size - 4 leaves room for one of the sample's three.
  const Case k_cases[] = {
      {"another magic", [](std::vector<u8>* f) { poke(f, 0, 0x12345678); }, 0},
      {"larger than the area it is in", nullptr, 16},
      {"a size past the area", [](std::vector<u8>* f) { poke(f, 4, 0x7FFFFFF0); }, 0},
      {"three rows of texts", [](std::vector<u8>* f) { poke(f, 8, 3); }, 0},
      {"too many texts", [](std::vector<u8>* f) { poke(f, 12, 100000); }, 0},
      {"text offsets past the end", [](std::vector<u8>* f) { poke(f, 16, peek(*f, 4) - 4); }, 0},
      {"a text past the end", [](std::vector<u8>* f) { poke(f, peek(*f, 16), peek(*f, 4)); }, 0},
      {"a text without its end",
       [](std::vector<u8>* f) {
         // Entry 2 of the text offsets, the empty last text; filling from there to the end of the
         // file leaves no zero byte to stop it.
         u32 last = peek(*f, peek(*f, 16) + 8);
         std::memset(f->data() + last, 'x', f->size() - last);
       },
       0},
      {"a picture past the end", [](std::vector<u8>* f) { poke(f, peek(*f, 24) + 12, 0x7FFFFFFF); }, 0},
      {"too many pictures", [](std::vector<u8>* f) { poke(f, 20, 1000); }, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    host_ee_reset();
    std::vector<u8> f = sample();
    if (c.damage) c.damage(&f);
    place(f);
    ModData md = {};
    EXPECT_FALSE(mod_data_open(AT, static_cast<u32>(f.size()) - c.cap_less, &md));
  }
}

TEST(ModData, WriterRefusesRowsOfUnequalLength) {
  ModDataDesc desc;
  // The rows match in length, so their number alone is refused.
  desc.rows = {{"a"}, {"a"}};
  std::vector<u8> out;
  std::string error;
  EXPECT_FALSE(mod_data_write(desc, &out, &error)) << "two rows";
  // Six rows is an accepted number, so here the longer first row is the cause.
  desc.rows = {{"a", "b"}, {"a"}, {"a"}, {"a"}, {"a"}, {"a"}};
  EXPECT_FALSE(mod_data_write(desc, &out, &error));
  EXPECT_FALSE(error.empty());
}

} // namespace
