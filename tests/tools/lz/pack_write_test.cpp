// The pack writers, read back with the game's readers and decoders.
#include "tools/lz/pack_write.h"

#include "core/lz/lz.h"   // decoders
#include "core/lz/pack.h" // readers

#include <gtest/gtest.h>

#include <string>

namespace {

// A fixed set of items is packed by each of three writers, then located through the matching
// reader, decoded and compared with the originals. The offset table pack holds LZ-A streams, the
// other two LZ-B. Two formats report an item count up front; the file pack is walked record by
// record until its end.
typedef std::vector<u8> Bytes;

PackItems sample_items() {
  PackItems items;
  items.push_back(Bytes{});
  std::string text;
  for (int i = 0; i < 200; i++) text += "freeze arrow " + std::to_string(i % 13) + "\n";
  // The 200 lines come to 3,045 bytes, so this cuts the text. The span expected of the file pack
  // depends on this size.
  text.resize(2800, ' ');
  items.push_back(Bytes(text.begin(), text.end()));
  Bytes ramp(5000);
  // The bytes wrap modulo 256 (i = 37 gives 259, stored as 3) and repeat only at distance 256.
  for (size_t i = 0; i < ramp.size(); i++) ramp[i] = static_cast<u8>(i * 7);
  items.push_back(ramp);
  items.push_back(Bytes(100, 0x42));
  return items;
}

Bytes decode_item(const Bytes& pack, const PackItem& item, u32 cap, bool lza) {
  Bytes out(cap);
  LzDecoded r = lza ? lza_decode(pack.data() + item.offset, item.avail, out.data(), cap)
                    : lzb_decode(pack.data() + item.offset, item.avail, out.data(), cap, nullptr);
  // This is an EXPECT because an ASSERT cannot be used in a function that returns a value. After a
  // failure the shortened output still goes to the caller's comparison.
  EXPECT_EQ(r.status, LZ_OK);
  out.resize(r.written);
  return out;
}

TEST(PackWrite, OffsetTablePackReadsBack) {
  PackItems items = sample_items();
  Bytes pack = ot_pack_write(items);
  u32 n = 0;
  ASSERT_TRUE(ot_pack_count(pack.data(), static_cast<u32>(pack.size()), &n));
  ASSERT_EQ(n, items.size());
  for (u32 i = 0; i < n; i++) {
    SCOPED_TRACE(i);
    PackItem item{};
    ASSERT_TRUE(ot_pack_item(pack.data(), static_cast<u32>(pack.size()), i, &item));
    // This reader gives the decoded size, which then serves as the output capacity; the other two
    // tests take the capacity from the original item.
    EXPECT_EQ(item.size, items[i].size());
    EXPECT_EQ(decode_item(pack, item, item.size, true), items[i]);
  }
}

TEST(PackWrite, OffsetPackReadsBack) {
  PackItems items = sample_items();
  Bytes pack = ofs_pack_write(items);
  u32 n = 0;
  ASSERT_TRUE(ofs_pack_count(pack.data(), static_cast<u32>(pack.size()), &n));
  ASSERT_EQ(n, items.size());
  for (u32 i = 0; i < n; i++) {
    SCOPED_TRACE(i);
    PackItem item{};
    ASSERT_TRUE(ofs_pack_item(pack.data(), static_cast<u32>(pack.size()), i, &item));
    EXPECT_EQ(decode_item(pack, item, static_cast<u32>(items[i].size()), false), items[i]);
  }
}

TEST(PackWrite, FilePackReadsBackAndSpansItsOutputs) {
  PackItems items = sample_items();
  Bytes pack = file_pack_write(items);
  std::vector<u32> sizes;
  for (u32 i = 0;; i++) {
    SCOPED_TRACE(i);
    u32 offset = 0;
    // A negative result is an error, 0 marks the end and a positive one gives a record's offset.
    // The end must come exactly after the last item.
    int r = file_pack_record(pack.data(), static_cast<u32>(pack.size()), i, &offset);
    ASSERT_GE(r, 0);
    if (r == 0) {
      EXPECT_EQ(i, items.size());
      break;
    }
    PackItem item{};
    ASSERT_TRUE(file_pack_item(static_cast<u32>(pack.size()), offset, &item));
    EXPECT_EQ(decode_item(pack, item, static_cast<u32>(items[i].size()), false), items[i]);
    sizes.push_back(static_cast<u32>(items[i].size()));
  }
  // 0 bytes at 0, 2,800 at 0, 5,000 at 2,800, 100 at 7,808: 7,920 bytes.
  EXPECT_EQ(file_pack_decoded_span(sizes), 7920u);
}

} // namespace
