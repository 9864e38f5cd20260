// The sprite registry: the 349 tex_bind entries, the stack-style loads from
// the resident sprite pack and the texture bank, the set loads by flag
// mask, the caller's own pictures, spr_use, the font picture's load and the
// language path fix.
//
// Needs: the texture slots (render/tex), the LZ-B offset-pack decoder
// (core/filepack), the resident areas (core/resident.h), g_game_w's bump
// pointer and texture-bank number.
// Leaves out: the PS1-style picture space beyond the entries' fields.
//
// Packs and pictures come from the disc: an item is decoded only when the
// pack's table names it inside the pack, into the room left before the song
// audio areas, and the registry refuses to run past the 240 general slots.
#include "render/spr.h"

#include "core/filepack.h"          // ofs_pack_decode, lz_decode
#include "core/hooks.h"             // gfx_upload_image_zero, gfx_wait_idle_zero
#include "core/resident.h"          // resident pack and bank areas
#include "core/song.h"              // SD_MEM_SONG_ADDR, SD_SONG_AREA_END: the song audio areas
#include "core/util.h"              // LOAD_AREA_ADDR
#include "render/render.h"          // font_tex_slot_set
#include "render/tex.h"             // tex_register, tex_use, tex_find_free
#include "src/AM/q840/play/game_w.h" // g_game_w.last_data_addr, rloadtex_num

#include "platform/ee/ee.h" // ee_ptr, ee_addr

#include <cstdio>  // fprintf
#include <cstring> // memcmp, memcpy

namespace {

// Which set loads take a sprite: bit 0 always, the others by the mask.
const u32 k_resident_flags[SPR_RESIDENT] = {
    0x1,    0x1,    0x1,    0x1,    0x1,    0x1,    0x1,    0x1,    0x1,    0x1,    0x1,    0x1,    0x1,
    0x6011, 0x1,    0x1,    0x1,    0x800,  0x1,    0x4030, 0x4010, 0x4,    0x4,    0x4000, 0x4000, 0x4034,
    0x4034, 0x4034, 0x4034, 0x4034, 0x4034, 0x4034, 0x4034, 0x4034, 0x4016, 0xC2,   0x82,   0xC2,   0x40,
};

struct FlagRun {
  s16 first, last;
  u32 flags;
};

// Bank 3's sprites 39-160 by runs.
const FlagRun k_bank3_runs[] = {
    {39, 39, 0xC0},    {40, 40, 0x40},    {41, 41, 0xC0},    {42, 44, 0x40},    {45, 49, 0xC0},
    {50, 51, 0x40},    {52, 59, 0x80},    {60, 65, 0x10},    {66, 66, 0x4010},  {67, 70, 0x10},
    {71, 71, 0x4000},  {72, 73, 0x10},    {74, 74, 0x4010},  {75, 75, 0x10},    {76, 102, 0x4000},
    {103, 103, 0x10},  {104, 104, 0x4010}, {105, 106, 0x10}, {107, 107, 0x4010}, {108, 114, 0x10},
    {115, 115, 0x4010}, {116, 117, 0x10}, {118, 118, 0x4010}, {119, 123, 0x10}, {124, 126, 0x4000},
    {127, 129, 0x4010}, {130, 138, 0x10}, {139, 147, 0x20},  {148, 148, 0x4020}, {149, 151, 0x80},
    {152, 158, 0x10},  {159, 160, 0x4010},
};

// The sprites each bank holds, from 39.
const int k_bank_last[3] = {50, 51, 160};

u32 bank_flags(int bank, int n) {
  switch (bank) {
  case 1: return 0x2;
  case 2: return n <= 48 ? 0x4 : 0;
  default:
    for (const FlagRun& r : k_bank3_runs)
      if (n >= r.first && n <= r.last) return r.flags;
    return 0;
  }
}

const char* const k_lang_folders[6] = {"japa", "engl", "fren", "germ", "ital", "span"};

struct SprWork {
  tex_bind bind[SPR_ENTRIES];
  tex_bind empty;             // handed back for a sprite that is not loaded
  s32 count;                  // texture slots handed out, from 0
  u32 load_addr;              // where the next picture is decompressed
  u32 saved[TEX_GENERAL];     // per slot, the load address when it was handed out
  bool warned_full;
};

SprWork g_spr;
SprWork* const g_spr_w = &g_spr;

// The system's file-name list has no entries: its first one ends it.
lang_path_entry g_lang_paths[1] = {{-1, {}, {}}};

int current_bank() {
  int b = g_game_w.rloadtex_num;
  return b >= 1 && b <= 3 ? b : 0;
}

// The pack that holds sprite n and the item's index in it; false when no
// pack holds it.
bool pack_of(int n, const u8** pack, u32* len, u32* item) {
  if (n >= 0 && n < SPR_RESIDENT) {
    *len = RES_SPRITE_PACK_SECTORS * RES_SECTOR;
    *pack = ee_ptr(RES_SPRITE_PACK_ADDR, *len);
    *item = static_cast<u32>(n);
    return true;
  }
  int bank = current_bank();
  if (n < SPR_RESIDENT || n >= SPR_BANK_END || !bank) return false;
  *len = RES_TEX_BANK_SECTORS[bank - 1] * RES_SECTOR;
  *pack = ee_ptr(RES_TEX_BANK_ADDR, *len);
  *item = static_cast<u32>(n - SPR_RESIDENT);
  return true;
}

// Room for a decoded picture at `addr`: one decoded below the song audio
// areas stops where they start, so it never overwrites song audio; a load
// address moved into those areas on purpose (the banners, once no song
// plays) may fill them to their end.
u32 room_at(u32 addr) {
  u32 end = addr < SD_MEM_SONG_ADDR ? SD_MEM_SONG_ADDR : SD_SONG_AREA_END;
  return addr < end ? end - addr : 0;
}

bool registry_full() {
  if (g_spr_w->count < TEX_GENERAL) return false;
  if (!g_spr_w->warned_full) {
    std::fprintf(stderr, "spr: all %d general texture slots are taken; further pictures are not loaded\n", TEX_GENERAL);
    g_spr_w->warned_full = true;
  }
  return true;
}

void complain(const char* what, int n) { std::fprintf(stderr, "spr: sprite %d: %s; not loaded\n", n, what); }

// Registers the picture decoded at the load address (`bytes` long) as
// sprite n in the next slot and moves the load address past it.
int bind_decoded(int n, s32 bytes) {
  SprWork& w = *g_spr_w;
  if (bytes < 0) {
    complain("damaged picture stream", n);
    return 0;
  }
  u32 rounded = (static_cast<u32>(bytes) + 15) & ~15u;
  if (!tex_register(w.load_addr, w.count, static_cast<u32>(bytes))) return 0;
  w.bind[n].id = static_cast<s16>(w.count);
  w.bind[n].state = 1;
  w.saved[w.count] = w.load_addr;
  w.load_addr += rounded;
  if (g_game_w.last_data_addr) g_game_w.last_data_addr += rounded;
  w.count++;
  return 1;
}

bool entry_ok(int n) { return n >= 0 && n < SPR_ENTRIES; }

// Loads the sprites of one pack range whose flags meet the mask.
void load_range(int first, int last, u32 mask, int bank) {
  for (int n = first; n <= last; n++) {
    g_spr_w->bind[n].state = 0;
    u32 flags = bank ? bank_flags(bank, n) : k_resident_flags[n];
    if (flags & (mask | 1)) spr_load(n);
  }
}

} // namespace

void spr_table_init() {
  // Entries 0-171 get their CLUT places; the fixed ones follow.
  for (int n = 0; n < 172; n++) {
    tex_bind& b = g_spr_w->bind[n];
    b.id = -1;
    b.state = 0;
    b.cx = static_cast<s16>(256 * ((n / 16) / 3));
    b.cy = static_cast<s16>(496 + 256 * ((n / 16) % 3) + n % 16);
  }
  struct Fixed {
    int n;
    s16 px, py, pw, ph, cx, cy;
  };
  static const Fixed k_fixed[] = {
      {172, 1536, 0, 320, 240, 0, 240},
      {175, 1792, 512, 128, 128, 512, 496},
      {176, 1792, 640, 128, 128, 512, 497},
      {185, 0, 768, 192, 55, 512, 498},
  };
  for (const Fixed& f : k_fixed) {
    tex_bind& b = g_spr_w->bind[f.n];
    b.id = 0;
    b.state = 1;
    b.type = -1;
    b.clut = 1;
    b.px = f.px, b.py = f.py, b.pw = f.pw, b.ph = f.ph, b.cx = f.cx, b.cy = f.cy;
  }
  g_spr_w->bind[177].cx = 512, g_spr_w->bind[177].cy = 498;
  g_spr_w->bind[178].cx = 512, g_spr_w->bind[178].cy = 499;
}

void spr_reset() {
  for (tex_bind& b : g_spr_w->bind) b.state = 0;
  g_spr_w->count = 0;
  g_spr_w->warned_full = false;
  // Before any scene set the bump pointer, pictures go to the start of the
  // shared load area, not to address 0.
  g_spr_w->load_addr = g_game_w.last_data_addr ? ee_addr(g_game_w.last_data_addr) : LOAD_AREA_ADDR;
  spr_load(SPR_BLACK);
}

void spr_reset_load_set(u32 mask) {
  spr_reset();
  spr_load_set(&mask);
}

void spr_load_set(const u32* mask) {
  load_range(0, SPR_RESIDENT - 1, *mask, 0);
  int bank = current_bank();
  if (bank) load_range(SPR_RESIDENT, k_bank_last[bank - 1], *mask, bank);
}

int spr_load(int n) {
  const u8* pack;
  u32 len, item;
  if (!pack_of(n, &pack, &len, &item) || registry_full()) return 0;
  u32 room = room_at(g_spr_w->load_addr);
  s32 bytes = ofs_pack_decode(pack, len, item, ee_ptr(g_spr_w->load_addr, room), room);
  if (bytes < 0) {
    complain("not in its pack, or damaged", n);
    return 0;
  }
  bind_decoded(n, bytes);
  return 0;
}

int spr_register(u32 addr, int n, u32 len) {
  if (!entry_ok(n) || registry_full() || addr >= EE_RAM_SIZE) return 0;
  if (len > EE_RAM_SIZE - addr) len = EE_RAM_SIZE - addr;
  u32 room = room_at(g_spr_w->load_addr);
  s32 bytes = lz_decode(ee_ptr(addr, len), len, ee_ptr(g_spr_w->load_addr, room), room);
  return bind_decoded(n, bytes);
}

int spr_register_image(u32 addr, int n, u32 avail) {
  SprWork& w = *g_spr_w;
  if (!entry_ok(n) || registry_full() || !tex_register(addr, w.count, avail)) return -1;
  w.bind[n].id = static_cast<s16>(w.count);
  w.bind[n].state = 1;
  w.saved[w.count] = w.load_addr;
  return w.count++;
}

void spr_pop() {
  if (g_spr_w->count <= 0) return;
  g_spr_w->count--;
  g_spr_w->load_addr = g_spr_w->saved[g_spr_w->count];
}

void spr_set_load_addr(u32 addr) { g_spr_w->load_addr = addr; }
u32 spr_get_load_addr() { return g_spr_w->load_addr; }
int spr_get_count() { return g_spr_w->count; }

u32 spr_image_size(u32 buffer, int n) {
  const u8* pack;
  u32 len, item;
  if (!pack_of(n, &pack, &len, &item)) return 0;
  u32 room = room_at(buffer);
  s32 bytes = ofs_pack_decode(pack, len, item, ee_ptr(buffer, room), room);
  return bytes < 0 ? 0 : (static_cast<u32>(bytes) + 15) & ~15u;
}

tex_bind* spr_use(int n) {
  if (!entry_ok(n) || g_spr_w->bind[n].state != 1) {
    // An entry of its own, so that no real entry is changed.
    g_spr_w->empty = tex_bind{};
    return &g_spr_w->empty;
  }
  tex_bind& b = g_spr_w->bind[n];
  tex_slot t;
  if (tex_use(&t, b.id) >= 0) {
    b.pw = static_cast<s16>(t.w);
    b.ph = static_cast<s16>(t.h);
  }
  b.px = b.py = b.clut = b.cx = b.cy = 0;
  return &b;
}

tex_bind* spr_get(int n) { return entry_ok(n) ? &g_spr_w->bind[n] : nullptr; }

void font_tex_load() {
  const u8* pack;
  u32 len, item;
  pack_of(SPR_FONT, &pack, &len, &item);
  int slot = tex_find_free();
  if (slot < 0 || !g_game_w.last_data_addr) return;
  u32 at = ee_addr(g_game_w.last_data_addr);
  u32 room = room_at(at);
  s32 bytes = ofs_pack_decode(pack, len, item, ee_ptr(at, room), room);
  if (bytes < 0 || !tex_register(at, slot, static_cast<u32>(bytes))) {
    complain("the font picture cannot be read", SPR_FONT);
    return;
  }
  g_game_w.last_data_addr += (static_cast<u32>(bytes) + 15) & ~15u;
  font_tex_slot_set(slot);
}

void lang_path_fix() { lang_path_fix_list(g_lang_paths); }

void lang_path_fix_list(lang_path_entry* list) {
  for (lang_path_entry* e = list; e->key >= 0; e++) {
    char* p = e->path;
    const int n = static_cast<int>(sizeof e->path);
    for (int i = 0; i + 5 < n && p[i]; i++) {
      if (p[i] != '/' || p[i + 5] != '/') continue;
      bool named = false;
      for (const char* name : k_lang_folders) named = named || std::memcmp(p + i + 1, name, 4) == 0;
      if (named) {
        std::memcpy(p + i + 1, "japa", 4);
        break;
      }
    }
  }
}

void spr_make_patterns() {
  // Rows of 256 16-bit pixels: four sets of eight two-colour mask rows (a
  // bit of the pixel index picks the colour) and two sets of eight shaded
  // rows, each handed to the image upload of the absent graphics interface.
  static const u16 k_pairs[4][2] = {{0x0000, 0x7FFF}, {0x001F, 0x03E0}, {0x7C00, 0x7FE0}, {0x0421, 0x3DEF}};
  u16 row[256];
  struct {
    s16 x, y, w, h;
  } rect = {512, 0, 256, 1};
  for (int set = 0; set < 6; set++)
    for (int r = 0; r < 8; r++) {
      for (int i = 0; i < 256; i++) {
        if (set < 4)
          row[i] = k_pairs[set][(i >> r) & 1];
        else {
          u16 v = static_cast<u16>((i * (r + 1) / 8) & 31);
          row[i] = set == 4 ? v : static_cast<u16>(v << 5 | v);
        }
      }
      rect.x = static_cast<s16>(set & 1 ? 768 : 512);
      rect.y = static_cast<s16>(8 * set + r);
      gfx_upload_image_zero(&rect, row);
      gfx_wait_idle_zero(0);
    }
}

void spr_stub_nop() {}
int spr_query_true() { return 1; }
int spr_query_true2() { return 1; }
int spr_query_false() { return 0; }
