// Fuzz entries of the pictures from the disc.
//   tcb: the bytes are a picture file, read by the picture reader alone.
//   tex: the bytes are a picture file in main memory, registered in a
//     texture slot, uploaded and carried through to the GS.
//   spr: the first byte picks the pack (0 the resident sprite pack, 1 to 3
//     texture bank 1 to 3, 4 a screen's own LZ-B picture); the rest is its
//     file, read into its area. Every sprite the pack can hold is loaded
//     through the registry, used (uploaded) and carried through to the GS.
//   glyph_bank: the bytes are the packed Shift-JIS glyph bank, decoded as
//     the decompression queue decodes it, into a bank of its own size.
#include "tests/render/render_fuzz.h"

#include "core/lzq.h"                // lz_decode_a
#include "core/mem_map.h"            // the pack areas, the load area, where the song audio begins
#include "core/resident.h"           // the packs' sizes
#include "render/font.h"             // the glyph bank's file and size
#include "render/font_bank.h"        // FONT_BANK0_BYTES
#include "render/spr.h"              // the sprite registry
#include "src/AM/q840/play/game_w.h" // g_game_w: the bump pointer, the bank number
#include "tools/lz/pack_write.h"     // seeds

#include <algorithm> // copy, min
#include <cstring>   // memcpy, memset
#include <memory>    // heap copies, sized exactly

namespace {

constexpr u32 PICT_ADDR = 0x00400000; // clear of the packet areas
constexpr int PICT_SLOT = 7;
constexpr u32 MAX_PICTURE = 1u << 20;

bool read_tcb(const u8* data, size_t size) {
  if (size > MAX_PICTURE) return false;
  std::unique_ptr<u8[]> file(new u8[size ? size : 1]);
  std::copy(data, data + size, file.get());
  TcbInfo info;
  if (tcb_read(file.get(), static_cast<u32>(size), &info) != TCB_OK) return false;
  u64 used = static_cast<u64>(TCB_HEADER_BYTES) + info.image_bytes + info.clut_bytes;
  if (used > size) fuzz_broken("tcb", "the parts run past the file");
  if (info.image_bytes != TCB_TAG_BYTES + tcb_pixel_qwords(info.type, info.w, info.h) * 16)
    fuzz_broken("tcb", "the image is not the size of its pixels");
  if (tcb_indexed(info.type) != (info.colors != 0)) fuzz_broken("tcb", "a CLUT on the wrong kind of picture");
  return true;
}

bool register_picture(const u8* data, size_t size) {
  if (size > MAX_PICTURE) return false;
  render_fuzz_reset();
  u32 len = static_cast<u32>(size);
  if (len) std::memcpy(ee_ptr(PICT_ADDR, len), data, len);
  if (!tex_register(PICT_ADDR, PICT_SLOT, len)) {
    if (tex_slot_get(PICT_SLOT)->flg) fuzz_broken("tex", "a refused picture kept its slot");
    return false;
  }
  render_fuzz_check_slot("tex", PICT_SLOT, PICT_ADDR, len);
  if (tex_use_now(PICT_SLOT) < 0) fuzz_broken("tex", "a registered slot cannot be used");
  gs_pkt_flush();
  return true;
}

enum SprPack { SPR_RESIDENT_PACK = 0, SPR_OWN_PICTURE = 4, SPR_PACKS = 5 };

u32 pack_bytes(int pack) {
  return pack == SPR_RESIDENT_PACK ? RES_SPRITE_PACK_SECTORS * RES_SECTOR : RES_TEX_BANK_SECTORS[pack - 1] * RES_SECTOR;
}

bool load_sprites(const u8* data, size_t size) {
  if (size < 1) return false;
  render_fuzz_reset();
  int pack = data[0] % SPR_PACKS;
  const u8* file = data + 1;
  u32 len = static_cast<u32>(size - 1);
  g_game_w.last_data_addr = ee_ptr(LOAD_AREA_ADDR, 1);
  g_game_w.rloadtex_num = pack == SPR_RESIDENT_PACK || pack == SPR_OWN_PICTURE ? 0 : pack;
  spr_table_init();
  // Both pack areas hold only this file, the rest of them LZ-B end codes,
  // so a stream that runs past the file ends there rather than decoding
  // the rest of the area.
  std::memset(ee_ptr(RES_SPRITE_PACK_ADDR, pack_bytes(0)), 0xFF, pack_bytes(0));
  u32 bank_area = RES_TEX_BANK_SECTORS[2] * RES_SECTOR;
  std::memset(ee_ptr(RES_TEX_BANK_ADDR, bank_area), 0xFF, bank_area);
  u32 own = PICT_ADDR;
  if (pack == SPR_OWN_PICTURE) {
    if (len > MAX_PICTURE) return false;
    if (len) std::memcpy(ee_ptr(own, len), file, len);
  } else {
    if (len > pack_bytes(pack)) return false;
    u32 at = pack == SPR_RESIDENT_PACK ? RES_SPRITE_PACK_ADDR : RES_TEX_BANK_ADDR;
    if (len) std::memcpy(ee_ptr(at, len), file, len);
  }
  spr_reset();
  if (pack == SPR_OWN_PICTURE) {
    spr_register(own, 200, len);
  } else {
    u32 all = 0xFFFFFFFFu;
    spr_load_set(&all);
  }
  bool any = false;
  for (int n = 0; n < SPR_ENTRIES; n++) {
    const tex_bind* b = spr_get(n);
    if (b->state != 1 || b->id < 0 || b->id >= TEX_GENERAL) continue;
    if (!(tex_slot_get(b->id)->flg & TEX_FLG_REGISTERED)) fuzz_broken("spr", "a sprite bound to a free slot");
    render_fuzz_check_slot("spr", b->id, LOAD_AREA_ADDR, SD_MEM_SONG_ADDR - LOAD_AREA_ADDR);
    spr_use(n);
    any = true;
  }
  if (spr_get_load_addr() > SD_MEM_SONG_ADDR) fuzz_broken("spr", "the load address passed into the song audio");
  gs_pkt_flush();
  return any;
}

bool decode_glyph_bank(const u8* data, size_t size) {
  u32 len = static_cast<u32>(std::min<size_t>(size, FONT_BANK0_PACKED));
  std::unique_ptr<u8[]> file(new u8[len ? len : 1]);
  std::copy(data, data + len, file.get());
  std::unique_ptr<u8[]> bank(new u8[FONT_BANK0_BYTES]);
  u8* end = lz_decode_a(file.get(), len, bank.get(), FONT_BANK0_BYTES);
  if (end && (end < bank.get() || end > bank.get() + FONT_BANK0_BYTES)) fuzz_broken("glyph_bank", "end outside the bank");
  return end != nullptr;
}

std::vector<FuzzCase> picture_corpus() {
  FuzzBytes cut = render_fuzz_picture(TCB_T8, 8, 8, 256);
  cut.erase(cut.end() - 16, cut.end());
  return {{"4-bit, 16 colours", render_fuzz_picture(TCB_T4, 10, 3, 16), FUZZ_READ},
          {"4-bit, 256 colours", render_fuzz_picture(TCB_T4, 8, 4, 256), FUZZ_READ},
          {"8-bit", render_fuzz_picture(TCB_T8, 17, 5, 256), FUZZ_READ},
          {"16-bit", render_fuzz_picture(TCB_CT16, 9, 2, 0), FUZZ_READ},
          {"24-bit", render_fuzz_picture(TCB_CT24, 5, 5, 0), FUZZ_READ},
          {"32-bit", render_fuzz_picture(TCB_CT32, 4, 4, 0), FUZZ_READ},
          {"CLUT cut short", cut, FUZZ_REFUSED}};
}

FuzzBytes with_pack(u8 pack, const FuzzBytes& file) {
  FuzzBytes b{pack};
  b.insert(b.end(), file.begin(), file.end());
  return b;
}

std::vector<FuzzCase> sprite_corpus() {
  PackItems items;
  for (u32 n = 0; n < SPR_RESIDENT; n++) items.push_back(render_fuzz_picture(TCB_T4, 4 + n % 5, 2 + n % 3, 16));
  items[5] = render_fuzz_picture(TCB_T8, 6, 3, 256);
  PackItems bank{render_fuzz_picture(TCB_T4, 12, 6, 16), render_fuzz_picture(TCB_CT32, 3, 3, 0)};
  return {{"resident pack", with_pack(0, ofs_pack_write(items)), FUZZ_READ},
          {"texture bank 3", with_pack(3, ofs_pack_write(bank)), FUZZ_READ},
          {"a screen's own picture", with_pack(4, lzb_encode(render_fuzz_picture(TCB_T8, 6, 6, 256))), FUZZ_READ},
          {"an empty pack", with_pack(1, FuzzBytes(4, 0)), FUZZ_REFUSED}};
}

std::vector<FuzzCase> glyph_corpus() {
  FuzzBytes glyphs(40 * FONT_GLYPH22_BYTES);
  for (size_t i = 0; i < glyphs.size(); i++) glyphs[i] = static_cast<u8>((i / FONT_GLYPH22_BYTES) * 0x11 + i % 5);
  return {{"forty glyphs", lza_encode(glyphs), FUZZ_READ}, {"a bank too large", lza_encode(FuzzBytes(FONT_BANK0_BYTES + 1, 0x21)), FUZZ_REFUSED}};
}

} // namespace

std::vector<FuzzEntry> fuzz_entries() {
  return {
      {"tcb", read_tcb, picture_corpus, 16384, 3000},
      {"tex", register_picture, picture_corpus, 16384, 500},
      {"spr", load_sprites, sprite_corpus, 8192, 300},
      {"glyph_bank", decode_glyph_bank, glyph_corpus, 32768, 300},
  };
}
