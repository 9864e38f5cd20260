// The LZ-B game decoders, the offset pack and the file-pack job on the
// worker thread.
#include "core/filepack.h"

#include "core/busy.h"           // the busy word
#include "core/lz/pack.h"        // layouts
#include "core/thread.h"         // bgload_request, bgload_run
#include "core/vsync.h"          // frame wait
#include "platform/le.h"         // le_put32
#include "tools/lz/pack_write.h" // packs to decode

#include "platform/ee/ee.h"              // main memory
#include "platform/kernel/host_kernel.h" // host_kernel_run

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Packs are encoded with the tools' writers and decoded by the game's code. The first test calls
// the decoders directly. The second lays a pack, and sometimes a separate list, in main memory,
// then starts the host kernel with job_main, which queues the decode and waits for it frame by
// frame. Case data reaches job_main through globals, and the results come back through g_out, main
// memory and filepack_result.
typedef std::vector<u8> Bytes;

// The pattern repeats every 23 bytes, as (i + 23) squared leaves the same remainder as i squared,
// which gives the encoder matches to find. The seed shifts the values, so items with different
// seeds differ.
Bytes text(size_t n, char seed) {
  Bytes b(n);
  for (size_t i = 0; i < n; i++) b[i] = static_cast<u8>(seed + (i * i) % 23);
  return b;
}

TEST(LzDecode, GameDecodersAndTheOffsetPack) {
  Bytes item = text(300, 'a');
  Bytes s = lzb_encode(item);
  Bytes out(300);
  EXPECT_EQ(lz_decode(s.data(), static_cast<u32>(s.size()), out.data(), 300), 300);
  EXPECT_EQ(out, item);
  EXPECT_EQ(lz_decode_edit(s.data(), static_cast<u32>(s.size()), out.data(), 300), 300);
  // One byte too little room, and then one byte too little source, must each give -1 and not a
  // shortened count.
  EXPECT_EQ(lz_decode(s.data(), static_cast<u32>(s.size()), out.data(), 299), -1);
  EXPECT_EQ(lz_decode(s.data(), static_cast<u32>(s.size()) - 1, out.data(), 300), -1);

  Bytes pack = ofs_pack_write(PackItems{text(10, 'x'), item});
  EXPECT_EQ(ofs_pack_decode(pack.data(), static_cast<u32>(pack.size()), 1, out.data(), 300), 300);
  EXPECT_EQ(out, item);
  // The pack holds items 0 and 1, so index 2 is the first one past its end.
  EXPECT_EQ(ofs_pack_decode(pack.data(), static_cast<u32>(pack.size()), 2, out.data(), 300), -1);
}

// The three areas must not overlap: the pack has 0x80000 bytes before the list, and the list as
// many before the output.
constexpr u32 PACK_AT = 0x100000;
constexpr u32 LIST_AT = 0x180000;
constexpr u32 DST_AT = 0x200000;

enum Damage { NONE, NO_END_RECORD, OFFSET_OUTSIDE, CORRUPT_ITEM, SPLIT_LIST };

struct Case {
  const char* name;
  std::vector<size_t> sizes; // items of these decoded sizes
  Damage damage;
  s32 max, out_cap;
  u32 dst_cap;
  s32 result;
  std::vector<u32> at; // expected output addresses, from DST_AT
};

// Set by the test before the kernel starts, since job_main is given a null argument. It points
// into the test's own array, which outlives the run.
const Case* g_case;
u32 g_pack_len, g_list_len;
_tag_cFilepackData g_out[8];

void job_main(void*) {
  static BusyWork busy;
  static FrameSyncWork frames;
  busy_init(&busy);
  vsync_init(&frames);
  const Case& c = *g_case;
  bool split = c.damage == SPLIT_LIST || c.damage == NO_END_RECORD;
  // A list missing its end record also goes through the Ex call, because only that one takes the
  // list's address and length apart from the pack's.
  if (split)
    SetDecodeFilepackDataEx(PACK_AT, g_pack_len, LIST_AT, g_list_len, DST_AT, c.dst_cap, g_out, c.out_cap, c.max);
  else
    SetDecodeFilepackData(PACK_AT, g_pack_len, DST_AT, c.dst_cap, g_out, c.out_cap, c.max);
  bgload_request(split ? DecodeFilepackDataEx_Th : DecodeFilepackData_Th, -1);
  // Polls once a frame and gives up after 50 frames, so a stuck job fails the checks below instead
  // of hanging the test.
  for (int frame = 0; frame < 50 && !bgload_run(); frame++) vsync_wait();
  EXPECT_EQ(busy_get(), 0u);
  host_kernel_request_exit(0);
}

TEST(FilepackJob, DecodesOnTheWorkerWithinItsBounds) {
  // Outputs start on 16-byte steps: 100 bytes take 112, 16 more end at 128, and the empty item
  // takes nothing, so items 2 and 3 share 128. In the last row the first item uses 112 of 200
  // bytes, leaving 88 for 100. Rows that fail still list the items finished before the failure.
  const Case cases[] = {
      {"empty pack", {}, NONE, 0, 8, 4096, 0, {}},
      {"items on 16-byte boundaries", {100, 16, 0, 33}, NONE, 0, 8, 4096, 4, {0, 112, 128, 128}},
      {"max 2 of five", {10, 20, 30, 40, 50}, NONE, 2, 8, 4096, 2, {0, 16}},
      {"no more than the array holds", {10, 20, 30}, NONE, 0, 2, 4096, 2, {0, 16}},
      {"list apart from the items", {100, 5}, SPLIT_LIST, -1, 8, 4096, 2, {0, 112}},
      {"list without its end record", {40, 40}, NO_END_RECORD, 0, 8, 4096, -1, {0, 48}},
      {"offset past the pack", {40, 40}, OFFSET_OUTSIDE, 0, 8, 4096, -1, {0}},
      {"corrupt second item", {40, 40}, CORRUPT_ITEM, 0, 8, 4096, -1, {0}},
      {"destination too small", {100, 100}, NONE, 0, 8, 200, -1, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_ee_reset();
    PackItems items;
    for (size_t i = 0; i < c.sizes.size(); i++) items.push_back(text(c.sizes[i], static_cast<char>('a' + i)));
    Bytes pack = file_pack_write(items);
    size_t n = items.size();
    // Records are 8 bytes, so byte 8 is the second record's offset. The pack's size is the first
    // offset that lies outside it.
    if (c.damage == OFFSET_OUTSIDE) le_put32(pack.data() + 8, static_cast<u32>(pack.size()));
    if (c.damage == CORRUPT_ITEM) pack.resize(pack.size() - 1); // the last stream loses its end code
    Bytes list;
    bool split = c.damage == SPLIT_LIST || c.damage == NO_END_RECORD;
    if (split) {
      // The list alone elsewhere; without its end record it stops short.
      list.assign(pack.begin(), pack.begin() + static_cast<long>(8 * (c.damage == NO_END_RECORD ? n : n + 1)));
      std::memcpy(ee_ptr(LIST_AT, static_cast<u32>(list.size())), list.data(), list.size());
    }
    g_pack_len = static_cast<u32>(pack.size());
    g_list_len = static_cast<u32>(list.size());
    std::memcpy(ee_ptr(PACK_AT, g_pack_len), pack.data(), pack.size());
    // The 64 bytes past the destination are filled too, and are checked after the run for writes
    // beyond dst_cap.
    std::memset(ee_ptr(DST_AT, c.dst_cap + 64), 0xEE, c.dst_cap + 64);
    // All ones mark an entry as untouched, since an address of 0 would not stand out as clearly
    // from a written one.
    for (auto& o : g_out) o = {0xFFFFFFFF, 0xFFFFFFFF};
    g_case = &c;
    host_kernel_run(HostKernelConfig{HOST_CLOCK_VIRTUAL, MAIN_THREAD_PRIORITY}, job_main, nullptr);

    EXPECT_EQ(filepack_result(), c.result);
    for (size_t i = 0; i < 8; i++) {
      SCOPED_TRACE(i);
      if (i < c.at.size()) {
        // Address and size must be right before the bytes are compared, because both are used to
        // reach into main memory.
        ASSERT_EQ(g_out[i].address, DST_AT + c.at[i]);
        ASSERT_EQ(g_out[i].size, c.sizes[i]);
        EXPECT_TRUE(std::equal(items[i].begin(), items[i].end(), ee_ptr(g_out[i].address, g_out[i].size)));
      } else {
        EXPECT_EQ(g_out[i].address, 0xFFFFFFFFu);
      }
    }
    const u8* guard = ee_ptr(DST_AT + c.dst_cap, 64);
    for (int i = 0; i < 64; i++) ASSERT_EQ(guard[i], 0xEE);
  }
}

} // namespace
