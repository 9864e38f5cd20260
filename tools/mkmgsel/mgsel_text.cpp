// The select data's writers: each record is laid out where the reader
// expects it, offsets counted from the record that holds them.
#include "tools/mkmgsel/mgsel_text.h"

#include "platform/le.h"               // le_put32, le_put16
#include "src/CS/minigame/mg_sel_file.h" // the layout
#include "tools/lz/pack_write.h"         // file_pack_build, lzb_encode

namespace {

void put32(std::vector<u8>* b, u32 at, u32 v) { le_put32(b->data() + at, v); }

u32 grow(std::vector<u8>* b, u32 n) {
  u32 at = static_cast<u32>(b->size());
  b->resize(at + ((n + 15) & ~15u), 0);
  return at;
}

// A text (or message) record at the end of b: its header, line items and
// strings. The result is its offset in b.
u32 put_text(std::vector<u8>* b, const MgSelTextSrc& t) {
  u32 n = static_cast<u32>(t.lines.size());
  u32 at = grow(b, MGSEL_TXT_LINE0 + n * MGSEL_ITEM_BYTES);
  le_put16(b->data() + at + MGSEL_TXT_COLOUR, static_cast<u16>(t.colour));
  le_put16(b->data() + at + MGSEL_TXT_SIZE, static_cast<u16>(t.size));
  put32(b, at + MGSEL_TXT_LINES, n);
  put32(b, at + MGSEL_TXT_X, static_cast<u32>(t.x));
  put32(b, at + MGSEL_TXT_Y, static_cast<u32>(t.y));
  for (u32 i = 0; i < n; i++) {
    u32 s = grow(b, static_cast<u32>(t.lines[i].size()) + 1);
    for (size_t k = 0; k < t.lines[i].size(); k++) (*b)[s + k] = static_cast<u8>(t.lines[i][k]);
    put32(b, at + MGSEL_TXT_LINE0 + i * MGSEL_ITEM_BYTES, s - at);
  }
  return at;
}

} // namespace

std::vector<u8> mgsel_text_build(const std::vector<MgSelEntrySrc>& entries) {
  std::vector<u8> b(MGSEL_HDR_BYTES, 0);
  u32 n = static_cast<u32>(entries.size() < MGSEL_ENTRIES ? entries.size() : MGSEL_ENTRIES);
  put32(&b, MGSEL_HDR_NDATA, n);
  for (u32 i = 0; i < n; i++) {
    const MgSelEntrySrc& e = entries[i];
    u32 at = grow(&b, MGSEL_ENT_BYTES);
    put32(&b, MGSEL_HDR_OFS + 4 * i, at);
    put32(&b, at + MGSEL_ENT_W, static_cast<u32>(e.w));
    put32(&b, at + MGSEL_ENT_H, static_cast<u32>(e.h));
    put32(&b, at + MGSEL_ENT_MES, put_text(&b, e.message) - at);
    u32 pics = grow(&b, static_cast<u32>(e.pics.size()) * MGSEL_ITEM_BYTES);
    put32(&b, at + MGSEL_ENT_NPIC, static_cast<u32>(e.pics.size()));
    put32(&b, at + MGSEL_ENT_PIC, pics - at);
    for (size_t k = 0; k < e.pics.size(); k++) {
      u32 p = pics + static_cast<u32>(k) * MGSEL_ITEM_BYTES;
      b[p + MGSEL_PIC_NO] = e.pics[k].no;
      put32(&b, p + MGSEL_PIC_X, static_cast<u32>(e.pics[k].x));
      put32(&b, p + MGSEL_PIC_Y, static_cast<u32>(e.pics[k].y));
    }
    u32 list = grow(&b, static_cast<u32>(e.texts.size()) * MGSEL_ITEM_BYTES);
    put32(&b, at + MGSEL_ENT_NTEXT, static_cast<u32>(e.texts.size()));
    put32(&b, at + MGSEL_ENT_TEXT, list - at);
    for (size_t k = 0; k < e.texts.size(); k++) {
      u32 t = put_text(&b, e.texts[k]);
      put32(&b, list + static_cast<u32>(k) * MGSEL_ITEM_BYTES, t - at);
    }
  }
  put32(&b, MGSEL_HDR_SIZE, static_cast<u32>(b.size()));
  return b;
}

std::vector<u8> mgsel_file_build(const std::vector<std::vector<u8>>& pictures, const std::vector<u8>& text_block) {
  PackItems streams;
  std::vector<u32> sizes;
  for (const std::vector<u8>& p : pictures) {
    streams.push_back(lzb_encode(p));
    sizes.push_back(static_cast<u32>(p.size()));
  }
  // The text block is the record after the pictures: raw, never decoded
  // (the screen decodes only the first 52), its offset at MGSEL_STR_WORD.
  streams.push_back(text_block);
  sizes.push_back(static_cast<u32>(text_block.size()));
  return file_pack_build(streams, sizes);
}
