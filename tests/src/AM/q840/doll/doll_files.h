// The dancers' files the build made, as the tests read them.
#pragma once

#include "core/lz/pack.h"       // file_pack_record, file_pack_item
#include "src/AM/q840/doll/fmt/doll_fmt.h" // motset_dset, motset_dance_con
#include "tools/mkdoll/mkdoll.h" // doll_find_motion
#include "tools/lz/lz_encode.h" // lzb_decode_all
#include "tools/pic/pic.h"      // pic_file_read

#include <gtest/gtest.h>

#include <string>
#include <vector>

typedef std::vector<u8> Bytes;

inline Bytes doll_file(const std::string& name) {
  Bytes d;
  EXPECT_TRUE(pic_file_read(std::string(DOLL_FILES) + "/" + name, &d)) << name;
  return d;
}

inline std::string doll_chara_file(int c) { return std::string("chara") + (c < 10 ? "0" : "") + std::to_string(c) + ".bin"; }

// Item i of a character pack (0 the picture, 1 the model), decoded.
inline Bytes doll_pack_item_of(const Bytes& pack, u32 i) {
  u32 offset = 0;
  EXPECT_EQ(file_pack_record(pack.data(), static_cast<u32>(pack.size()), i, &offset), 1);
  PackItem it;
  EXPECT_TRUE(file_pack_item(static_cast<u32>(pack.size()), offset, &it));
  Bytes out;
  const char* err = nullptr;
  EXPECT_TRUE(lzb_decode_all(pack.data() + it.offset, it.avail, &out, &err));
  return out;
}

// Calls fn(a, b) for every join inside a chain of motion set `set` (file
// `f`): the motion at offset a goes on into the one at b. The trace names
// the two.
template <class F>
void doll_chain_joins(int set, const Bytes& f, F fn) {
  u32 len = static_cast<u32>(f.size());
  for (int col = 1; col <= 4; col++) {
    std::string dance = motset_dset[set][col];
    for (const MotsetChain& c : motset_dance_con) {
      if (dance != c.name) continue;
      for (const char* tail : c.tail)
        for (const char* l = tail; l[0] && l[1] && l[2]; l++) {
          SCOPED_TRACE(dance + l[0] + " to " + dance + l[1]);
          u32 a, b;
          ASSERT_TRUE(doll_find_motion(f.data(), len, dance + l[0], &a));
          ASSERT_TRUE(doll_find_motion(f.data(), len, dance + l[1], &b));
          fn(a, b);
        }
    }
  }
}
