// The sprite registry: the table's initial places, the set loads by flag
// mask and the slots they fill, the banks' reach, the stack of loads and
// pops, spr_use of a sprite not loaded, damaged packs and pictures, the
// registry's limits (its slots, the song audio areas), a reset before any
// scene set the bump pointer, and the language path fix.
#include "render/gs_pkt.h"
#include "render/spr.h"
#include "render/tcb/tcb.h"
#include "render/tex.h"

#include "core/resident.h"
#include "core/song.h" // the song audio areas
#include "core/util.h"
#include "src/AM/q840/play/game_w.h"
#include "tools/lz/pack_write.h"

#include "platform/ee/ee.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A 4-bit picture 8 + tag pixels wide, so each loaded slot names its item.
std::vector<u8> picture(u32 tag) {
  // The width carries the tag: tag 17 gives a picture 25 pixels wide, and item_of subtracts the 8
  // again. Two 4-bit pixels share a byte, so the pixel buffer is half of w * h, rounded up.
  u32 w = 8 + tag, h = 4;
  std::vector<u8> px((w * h + 1) / 2, static_cast<u8>(tag));
  std::vector<u32> clut(16, 0x80FFFFFFu);
  std::vector<u8> out(tcb_file_bytes(TCB_T4, w, h, 16));
  tcb_write(out.data(), static_cast<u32>(out.size()), TCB_T4, w, h, px.data(), clut.data(), 16);
  return out;
}

void put_pack(u32 addr, u32 cap, const std::vector<u8>& pack) {
  // A failed ASSERT returns from this function only: the copy is skipped, but the calling test
  // carries on.
  ASSERT_LE(pack.size(), cap);
  std::memcpy(ee_ptr(addr, static_cast<u32>(pack.size())), pack.data(), pack.size());
}

// The resident pack with pictures tagged 0-38, and bank `bank` with
// pictures tagged by their sprite numbers from 39.
void load_packs(int bank, int bank_items) {
  // Item n of the bank pack is sprite 39 + n, so its tag is the sprite number and not its index in
  // the pack. Bank 0 writes the resident pack alone. The bank number set at the end has to agree
  // with the bank written, since the tests expect the registry to go by it.
  PackItems items;
  for (u32 n = 0; n < SPR_RESIDENT; n++) items.push_back(picture(n));
  put_pack(RES_SPRITE_PACK_ADDR, RES_SPRITE_PACK_SECTORS * RES_SECTOR, ofs_pack_write(items));
  if (bank) {
    PackItems b;
    for (int n = 0; n < bank_items; n++) b.push_back(picture(static_cast<u32>(SPR_RESIDENT + n)));
    put_pack(RES_TEX_BANK_ADDR, RES_TEX_BANK_SECTORS[bank - 1] * RES_SECTOR, ofs_pack_write(b));
  }
  g_game_w.rloadtex_num = bank;
}

class SprTest : public ::testing::Test {
protected:
  // The table tests also call this by hand between their cases. The bank number and the bump
  // pointer are globals that outlive a test, so both are set again here, after main memory has
  // been reset.
  void SetUp() override {
    host_ee_reset();
    gs_pkt_bind();
    tex_clear_all();
    g_game_w.last_data_addr = ee_ptr(LOAD_AREA_ADDR, 1);
    g_game_w.rloadtex_num = 0;
    spr_table_init();
  }
  // The item a sprite's slot holds (its picture's width tells).
  static int item_of(int n) {
    // Looks through the binding to the picture registered in the slot, so a sprite bound to the
    // wrong item is noticed too. A slot width of 25 gives 17; an entry whose state is not 1 gives
    // -1.
    const tex_bind* b = spr_get(n);
    return b->state == 1 ? tex_slot_get(b->id)->w - 8 : -1;
  }
};

TEST_F(SprTest, TableInitSetsThePlacesOfTheEntries) {
  struct Case {
    int n;
    s16 id, state, px, py, pw, ph, cx, cy;
  };
  // In the rows below 172, cy is 496 or 752 plus the low four bits of the sprite number: 17 gives
  // 752 + 1, 63 gives 496 + 15 and 171 gives 752 + 11. An id of 0 does not mean a bound entry by
  // itself; 177 has id 0 with state 0.
  static const Case k_cases[] = {
      {0, -1, 0, 0, 0, 0, 0, 0, 496},       {17, -1, 0, 0, 0, 0, 0, 0, 753},
      {48, -1, 0, 0, 0, 0, 0, 256, 496},    {63, -1, 0, 0, 0, 0, 0, 256, 511},
      {171, -1, 0, 0, 0, 0, 0, 768, 763},  {172, 0, 1, 1536, 0, 320, 240, 0, 240},
      {175, 0, 1, 1792, 512, 128, 128, 512, 496}, {176, 0, 1, 1792, 640, 128, 128, 512, 497},
      {185, 0, 1, 0, 768, 192, 55, 512, 498}, {177, 0, 0, 0, 0, 0, 0, 512, 498},
      {178, 0, 0, 0, 0, 0, 0, 512, 499},     {200, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.n);
    const tex_bind* b = spr_get(c.n);
    EXPECT_EQ(b->id, c.id);
    EXPECT_EQ(b->state, c.state);
    EXPECT_EQ(b->px, c.px);
    EXPECT_EQ(b->py, c.py);
    EXPECT_EQ(b->pw, c.pw);
    EXPECT_EQ(b->ph, c.ph);
    EXPECT_EQ(b->cx, c.cx);
    EXPECT_EQ(b->cy, c.cy);
  }
  EXPECT_EQ(spr_get(172)->type, -1);
  EXPECT_EQ(spr_get(172)->clut, 1);
}

TEST_F(SprTest, ResetLoadsSprite17IntoSlot0) {
  load_packs(0, 0);
  spr_reset();
  EXPECT_EQ(spr_get(17)->id, 0);
  EXPECT_EQ(spr_get(17)->state, 1);
  EXPECT_EQ(spr_get_count(), 1);
  EXPECT_EQ(item_of(17), 17);
}

TEST_F(SprTest, SetLoadWithMask0x40FillsTheSlotsInOrder) {
  load_packs(0, 0);
  u8* start = g_game_w.last_data_addr;
  spr_reset_load_set(0x40);
  // Sprite 17 took slot 0; then 0-16, 18, 35, 37 and 38 in ascending order.
  const int order[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 35, 37, 38};
  // Slot numbers run one ahead of k because sprite 17 holds slot 0: sprite 18 stands at k = 17 and
  // so has slot 18.
  for (int k = 0; k < 21; k++) {
    SCOPED_TRACE(order[k]);
    EXPECT_EQ(spr_get(order[k])->id, k + 1);
    EXPECT_EQ(item_of(order[k]), order[k]);
  }
  EXPECT_EQ(spr_get(13)->id, 14);
  // The set load leaves sprite 17's entry unbound, yet its slot still counts: 21 sprites of the
  // set and slot 0 make the 22 expected below.
  EXPECT_EQ(spr_get(17)->state, 0);
  for (int n : {19, 20, 21, 25, 34, 36}) EXPECT_EQ(spr_get(n)->state, 0) << n;
  EXPECT_EQ(spr_get_count(), 22);
  // Both the registry's load address and the bump pointer moved past them.
  EXPECT_EQ(ee_addr(g_game_w.last_data_addr), spr_get_load_addr());
  EXPECT_GT(g_game_w.last_data_addr, start);
}

TEST_F(SprTest, EachBankReachesItsOwnSprites) {
  struct Case {
    const char* name;
    int bank, items;
    u32 mask;
    int loaded_first, loaded_last, not_loaded;
  };
  // not_loaded differs in kind. Sprite 51 lies past bank 1's 12 items (39-50), while 49 in bank 2
  // and 149 in bank 3 do have items in their packs and stay out only because of the mask.
  static const Case k_cases[] = {
      {"bank 1, mask 0x2", 1, 12, 0x2, 39, 50, 51},
      {"bank 2: 49-51 only by their own load", 2, 13, 0x4, 39, 48, 49},
      {"bank 3, mask 0x20: the results", 3, 122, 0x20, 139, 148, 149},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // The cases share one test body, so without a fresh set-up the bindings and slots of the case
    // before would still be there.
    SetUp();
    load_packs(c.bank, c.items);
    spr_reset_load_set(c.mask);
    for (int n = c.loaded_first; n <= c.loaded_last; n++) EXPECT_EQ(item_of(n), n) << n;
    EXPECT_EQ(spr_get(c.not_loaded)->state, 0);
  }
  // Bank 3 is in memory: a sprite outside the mask loads by its own load,
  // one past the bank's range never does.
  spr_load(51);
  EXPECT_EQ(item_of(51), 51);
  // Bank 3 has 122 items, 39 to 160, so 161 is the first number beyond it.
  spr_load(161);
  EXPECT_EQ(spr_get(161)->state, 0);
  // The bank's bytes stay in memory; only the number changes. Sprite 100 must then be refused and
  // take no slot.
  g_game_w.rloadtex_num = 0;
  int before = spr_get_count();
  spr_load(100);
  EXPECT_EQ(spr_get_count(), before);
}

TEST_F(SprTest, PopReturnsTheLoadAddressOfTheLastSlot) {
  load_packs(0, 0);
  spr_reset();
  const u32 start = LOAD_AREA_ADDR;
  u32 after17 = spr_get_load_addr();
  // 25 is sprite 17's width, 8 + 17, so the address must have moved by exactly that picture's
  // size.
  EXPECT_EQ(after17, start + tcb_file_bytes(TCB_T4, 25, 4, 16));
  spr_pop();
  // The second pop meets an empty stack: the count must stay at 0 and the address must not fall
  // below the start.
  spr_pop();
  EXPECT_EQ(spr_get_count(), 0);
  EXPECT_EQ(spr_get_load_addr(), start);
  spr_load(17);
  spr_load(5);
  EXPECT_EQ(spr_get_count(), 2);
  spr_pop();
  EXPECT_EQ(spr_get_count(), 1);
  EXPECT_EQ(spr_get_load_addr(), after17);
  EXPECT_EQ(spr_get(5)->state, 1); // the binding stays usable
}

TEST_F(SprTest, UseOfASpriteNotLoadedLeavesTheTableAlone) {
  load_packs(0, 0);
  // A mask of 0 is not an empty set: sprites 0 and 3 are expected to be bound after it.
  spr_reset_load_set(0);
  // A copy, not a pointer, so that a change spr_use made to the table entry would show in the
  // comparison below.
  tex_bind before = *spr_get(0);
  // Sprite 40 belongs to a bank and none is in memory. The caller still gets an entry it can read,
  // apart from sprite 0's and with a size of 0 by 0, which a drawing loop can test in order to
  // skip the sprite.
  tex_bind* e = spr_use(40);
  EXPECT_NE(e, spr_get(0));
  EXPECT_EQ(e->id, 0);
  EXPECT_EQ(e->pw, 0);
  EXPECT_EQ(e->ph, 0);
  EXPECT_EQ(spr_get(0)->id, before.id);
  EXPECT_EQ(spr_get(0)->state, 1);
  tex_bind* b = spr_use(3);
  EXPECT_EQ(b, spr_get(3));
  EXPECT_EQ(b->pw, 11);
  EXPECT_EQ(b->ph, 4);
}

TEST_F(SprTest, DamagedPacksAndPicturesAreNotLoaded) {
  struct Case {
    const char* name;
    void (*damage)();
  };
  // The pack starts with a table of 4-byte offsets, so item 5's offset is at byte 20. The first
  // case overwrites that offset, the second follows it and clears the start of the item's data,
  // and the third clears the table itself.
  static const Case k_cases[] = {
      {"an item offset past the pack", [] { std::memset(ee_ptr(RES_SPRITE_PACK_ADDR + 4 * 5, 4), 0x7F, 4); }},
      {"a stream cut off", [] {
         u32 off;
         std::memcpy(&off, ee_ptr(RES_SPRITE_PACK_ADDR + 4 * 5, 4), 4);
         std::memset(ee_ptr(RES_SPRITE_PACK_ADDR + off, 64), 0, 64);
       }},
      {"an empty pack", [] { std::memset(ee_ptr(RES_SPRITE_PACK_ADDR, 1024), 0, 1024); }},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    load_packs(0, 0);
    spr_reset();
    // The damage comes after spr_reset, so sprite 17 is already loaded and the count must stay at
    // 1 when sprite 5 is refused.
    c.damage();
    spr_load(5);
    EXPECT_EQ(spr_get(5)->state, 0);
    EXPECT_EQ(spr_get_count(), 1);
  }
  // A picture whose decoded header is refused binds nothing either.
  std::vector<u8> bad = picture(3);
  // The type is changed before packing, so the pack itself is well formed and the refusal has to
  // come from the check of the decoded header.
  bad[TCB_OFS_TYPE] = 9;
  PackItems one = {bad};
  std::vector<u8> pack = ofs_pack_write(one);
  put_pack(0x00300000, 0x10000, pack);
  u32 off;
  std::memcpy(&off, pack.data(), 4);
  // The last argument is the number of bytes from the item to the end of the pack, which bounds
  // what may be read.
  EXPECT_EQ(spr_register(0x00300000 + off, 200, static_cast<u32>(pack.size() - off)), 0);
  EXPECT_EQ(spr_get(200)->state, 0);
}

TEST_F(SprTest, TheRegistryStopsAtTheGeneralSlotsAndTheEndOfTheAreas) {
  load_packs(0, 0);
  spr_reset();
  // Starts at 1 because spr_reset filled slot 0. The sprite numbers repeat after 39 loads, and
  // each load takes a new slot even for a sprite that is already bound.
  for (int i = 1; i < TEX_GENERAL; i++) spr_load(i % SPR_RESIDENT);
  EXPECT_EQ(spr_get_count(), TEX_GENERAL);
  spr_load(3);
  EXPECT_EQ(spr_get_count(), TEX_GENERAL);
  EXPECT_EQ(tex_slot_get(TEX_USER_BASE)->flg, 0u);
  // The song audio areas bound a picture decoded below them: one that would
  // run into them is not loaded, and their first bytes stay as they were.
  struct Case {
    const char* name;
    u32 at;
    bool loads;
  };
  // Sprite 4's picture is 12 pixels wide (8 + 4). Its size is rounded up to 16 bytes, so the first
  // case ends exactly on the boundary.
  const u32 bytes = (tcb_file_bytes(TCB_T4, 12, 4, 16) + 15) & ~15u;
  const Case k_cases[] = {
      {"ends where the song audio starts", SD_MEM_SONG_ADDR - bytes, true},
      {"would run into the song audio", SD_MEM_SONG_ADDR - 16, false},
      {"moved into the song audio areas on purpose", SD_SONG_HEAD_ADDR, true},
      {"at the end of the song audio areas", SD_SONG_AREA_END - 16, false},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    load_packs(0, 0);
    spr_reset();
    std::memset(ee_ptr(SD_MEM_SONG_ADDR, 16), 0xA5, 16);
    spr_set_load_addr(c.at);
    spr_load(4);
    EXPECT_EQ(spr_get(4)->state, c.loads ? 1 : 0);
    EXPECT_EQ(spr_image_size(c.at, 4), c.loads ? bytes : 0u);
    // The marker is checked only for pictures that start below the song audio; one placed inside
    // the areas on purpose may overwrite it.
    if (c.at < SD_MEM_SONG_ADDR) {
      EXPECT_EQ(*ee_ptr(SD_MEM_SONG_ADDR, 1), 0xA5);
    }
  }
  EXPECT_EQ(spr_image_size(0x00300000, 4), bytes);
}

TEST_F(SprTest, AResetBeforeAnySceneLoadsIntoTheSharedLoadArea) {
  load_packs(0, 0);
  g_game_w.last_data_addr = nullptr;
  // With a null bump pointer, a load that took it for address 0 would overwrite this pattern. Its
  // first and last bytes are checked at the end.
  std::memset(ee_ptr(0, 64), 0x5A, 64);
  spr_reset();
  EXPECT_EQ(item_of(SPR_BLACK), SPR_BLACK);
  EXPECT_EQ(tex_slot_get(0)->addr, LOAD_AREA_ADDR);
  EXPECT_EQ(spr_get_load_addr(), LOAD_AREA_ADDR + ((tcb_file_bytes(TCB_T4, 8 + SPR_BLACK, 4, 16) + 15) & ~15u));
  EXPECT_EQ(*ee_ptr(0, 1), 0x5A);
  EXPECT_EQ(*ee_ptr(63, 1), 0x5A);
}

TEST_F(SprTest, RegisterImageBindsWithoutMovingTheLoadAddress) {
  load_packs(0, 0);
  spr_reset();
  std::vector<u8> p = picture(20);
  std::memcpy(ee_ptr(0x00300000, static_cast<u32>(p.size())), p.data(), p.size());
  u32 at = spr_get_load_addr();
  // The picture is used where it lies, at an address outside the load area. It takes a slot, so
  // the count rises to 2, but no load space, so the pop must leave the address alone too.
  EXPECT_EQ(spr_register_image(0x00300000, 162), 1);
  EXPECT_EQ(item_of(162), 20);
  EXPECT_EQ(spr_get_load_addr(), at);
  EXPECT_EQ(spr_get_count(), 2);
  spr_pop();
  EXPECT_EQ(spr_get_load_addr(), at);
}

TEST(LangPathFix, TheFirstLanguageFolderBecomesJapa) {
  struct Case {
    const char* name;
    const char* in;
    const char* out;
  };
  // A folder counts only as a whole name closed by a slash, which is why "data/ital" and
  // "data/english/x" stay as they are.
  static const Case k_cases[] = {
      {"a French folder", "data/fren/title.tim", "data/japa/title.tim"},
      {"only the first of two", "/germ/span/x.bin", "/japa/span/x.bin"},
      {"no language folder", "data/menu/title.tim", "data/menu/title.tim"},
      {"a name without its closing slash", "data/ital", "data/ital"},
      {"a longer folder name", "data/english/x", "data/english/x"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    lang_path_entry list[2] = {};
    list[0].key = 3;
    // The list is zeroed and one byte is held back, so the path stays terminated. The key of -1 in
    // the second entry ends the list.
    std::strncpy(list[0].path, c.in, sizeof list[0].path - 1);
    list[1].key = -1;
    lang_path_fix_list(list);
    EXPECT_STREQ(list[0].path, c.out);
  }
}

} // namespace
