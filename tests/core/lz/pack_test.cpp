// The pack readers against packs that are whole, cut short or lying.
#include "core/lz/pack.h"

#include "platform/le.h" // le_put32

#include <gtest/gtest.h>

#include <vector>

namespace {

typedef std::vector<u8> Bytes;

// Packs are built from little-endian 32-bit words, so N words give a table of 4 x N bytes.
Bytes words(std::initializer_list<u32> ws) {
  Bytes b(ws.size() * 4);
  size_t i = 0;
  for (u32 w : ws) le_put32(b.data() + 4 * i++, w);
  return b;
}

// The readers under test only locate items and never decode them, so the filler's value doesn't
// matter, only its length.
Bytes with_tail(Bytes b, size_t extra) {
  b.resize(b.size() + extra, 0xAB);
  return b;
}

// For a refused case the last three fields are placeholders, since the loops stop at the `ok`
// check.
struct Case {
  const char* name;
  Bytes pack;
  u32 index;
  bool ok;
  u32 offset, avail, size;
};

TEST(OffsetTablePack, ChecksIndexOffsetAndHeader) {
  // Two items at 20 and 24 of a 30-byte pack, decoded sizes 7 and 9.
  Bytes good = with_tail(words({2, 20, 24, 7, 9}), 10);
  // `avail` runs from the item's offset to the pack's end, not to the next item: 30 - 20 = 10 and
  // 30 - 24 = 6. The count 0x20000000 times 8 table bytes is 2^32, which wraps to 0 in 32 bits, so
  // a bounds check done in u32 could let it through.
  const Case cases[] = {
      {"first item", good, 0, true, 20, 10, 7},
      {"second item", good, 1, true, 24, 6, 9},
      {"index past the count", good, 2, false, 0, 0, 0},
      {"count larger than the pack", with_tail(words({0x20000000, 12, 12}), 4), 0, false, 0, 0, 0},
      {"size table cut off", words({2, 20, 24, 7}), 0, false, 0, 0, 0},
      {"offset at the pack end", with_tail(words({1, 16, 5}), 4), 0, false, 0, 0, 0},
      {"no header", Bytes{1, 0}, 0, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PackItem item{};
    ASSERT_EQ(ot_pack_item(c.pack.data(), static_cast<u32>(c.pack.size()), c.index, &item), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(item.offset, c.offset);
    EXPECT_EQ(item.avail, c.avail);
    EXPECT_EQ(item.size, c.size);
  }
}

TEST(OffsetPack, TableEndsWhereTheFirstItemBegins) {
  Bytes good = with_tail(words({12, 14, 17}), 8); // three entries, 20 bytes
  // The first offset doubles as the table's length: 12 / 4 = 3 entries, so index 3 is refused.
  const Case cases[] = {
      {"first item", good, 0, true, 12, 8, 0},
      {"last entry", good, 2, true, 17, 3, 0},
      {"index past the table", good, 3, false, 0, 0, 0},
      {"first offset 0", with_tail(words({0}), 8), 0, false, 0, 0, 0},
      {"first offset past the pack", words({64}), 0, false, 0, 0, 0},
      {"entry past the pack", with_tail(words({8, 99}), 2), 1, false, 0, 0, 0},
      {"no table", Bytes{4, 0, 0}, 0, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PackItem item{};
    ASSERT_EQ(ofs_pack_item(c.pack.data(), static_cast<u32>(c.pack.size()), c.index, &item), c.ok);
    // This table holds offsets alone, so `size` isn't compared.
    if (!c.ok) continue;
    EXPECT_EQ(item.offset, c.offset);
    EXPECT_EQ(item.avail, c.avail);
  }
}

TEST(FilePack, RecordsEndAtZeroOrAtTheListEnd) {
  // Records take 8 bytes and their first word is the offset. Record 2 starts at byte 16 with
  // offset 0, which marks the end.
  Bytes list = words({24, 0, 30, 0, 0, 0});
  struct R {
    const char* name;
    u32 list_len, i;
    int result;
    u32 offset;
  };
  // Result 1 is a record, 0 the end record, -1 a record not wholly inside `list_len`: with 18,
  // only 2 of its 8 bytes fit.
  const R cases[] = {
      {"first record", 24, 0, 1, 24},
      {"second record", 24, 1, 1, 30},
      {"end record", 24, 2, 0, 0},
      {"list cut before the end record", 16, 2, -1, 0},
      {"record half inside the list", 18, 2, -1, 0},
  };
  for (const R& c : cases) {
    SCOPED_TRACE(c.name);
    u32 offset = 0;
    ASSERT_EQ(file_pack_record(list.data(), c.list_len, c.i, &offset), c.result);
    if (c.result == 1) {
      EXPECT_EQ(offset, c.offset);
    }
  }
  PackItem item{};
  EXPECT_TRUE(file_pack_item(40, 30, &item));
  EXPECT_EQ(item.avail, 10u);
  // An offset equal to the pack's size leaves no bytes, so it is refused.
  EXPECT_FALSE(file_pack_item(40, 40, &item));
}

TEST(FilePack, ItemsStartOnSixteenByteBoundaries) {
  // Sizes round up to a multiple of 16, and exact multiples stay: 16 gives 16, 113 gives 128.
  const u32 cases[][2] = {{0, 0}, {1, 16}, {16, 16}, {100, 112}, {113, 128}};
  for (const auto& c : cases) EXPECT_EQ(file_pack_advance(c[0]), c[1]) << c[0];
}

} // namespace
