// The select data file the build made, as the select screen reads it: the
// text block passes the screen's check with every message the screen
// shows, and the pack gives 52 pictures that register as textures, all
// within the load area with room for the font behind them.
#include "src/CS/minigame/mg_sel_file.h"
#include "src/CS/minigame/mg_sel_str.h"
#include "src/CS/minigame/mg_select.h"

#include "core/filepack.h"    // lz_decode
#include "core/lz/pack.h"     // file_pack_record, file_pack_item, file_pack_advance
#include "core/mem_map.h"     // LOAD_AREA_ADDR, MOD_DATA_ADDR
#include "platform/ee/ee.h"   // ee_ptr
#include "render/font_bank.h" // FONT_BANK0_BYTES
#include "render/tex.h"       // tex_register, tex_clear_all

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

TEST(MgSelFile, BuiltFileGivesEveryPictureAndText) {
  std::ifstream in(MGSEL_DATA_FILE, std::ios::binary);
  ASSERT_TRUE(in) << MGSEL_DATA_FILE;
  std::vector<u8> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const u8* blk = nullptr;
  u32 blk_len = 0;
  ASSERT_EQ(mg_sel_file_check(file.data(), static_cast<u32>(file.size()), &blk, &blk_len), 1);
  MgSelText t;
  for (int id = 0; id < MGSEL_ENTRIES; id++) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(mg_sel_str_message(blk, id, &t));
    EXPECT_GE(t.lines, 1u);
  }
  for (u8 id : with_str_id) EXPECT_GT(mg_sel_str_texts(blk, id), 0u) << int(id);
  for (u8 id : without_str_id) EXPECT_GT(mg_sel_str_texts(blk, id), 0u) << int(id);

  // The pack's first 52 items decoded one after the other from the load
  // area's start, as the screen's worker does.
  u32 len = static_cast<u32>(file.size());
  tex_clear_all();
  u32 end = LOAD_AREA_ADDR;
  for (u32 i = 0; i < MGSEL_PICTURES; i++) {
    SCOPED_TRACE(i);
    u32 offset = 0;
    PackItem item;
    ASSERT_EQ(file_pack_record(file.data(), len, i, &offset), 1);
    ASSERT_TRUE(file_pack_item(len, offset, &item));
    u32 room = MOD_DATA_ADDR - end;
    s32 n = lz_decode(file.data() + item.offset, item.avail, ee_ptr(end, room), room);
    ASSERT_GT(n, 0);
    EXPECT_EQ(tex_register(end, static_cast<int>(i), static_cast<u32>(n)), 1);
    end += file_pack_advance(static_cast<u32>(n));
  }
  EXPECT_LE(static_cast<u64>(end) + FONT_BANK0_BYTES + 266240, MOD_DATA_ADDR);
}
