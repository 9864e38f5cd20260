// The text block of the select data file. The file comes from the disc:
// the check walks every record once, with every offset, count, picture
// number and string end held against the block's length and the screen's
// tables, so the reads below follow only what the check let through.
#include "src/CS/minigame/mg_sel_str.h"
#include "src/CS/minigame/mg_sel_file.h"

#include "platform/le.h" // le_get32, le_get16

#include <cstring> // memchr

namespace {

// No bounds test here: the caller must have shown that the four bytes at `at` lie in the block.
u32 word(const u8* p, u32 at) { return le_get32(p + at); }

// [at, at + n) lies inside a block of len bytes.
bool inside(u64 at, u64 n, u32 len) { return at <= len && n <= len - at; }

// The string at `at` ends inside the block.
bool string_ok(const u8* blk, u64 at, u32 len) {
  // The first test keeps len - at from wrapping, and memchr then looks for the closing zero no
  // further than the block's end.
  return at < len && std::memchr(blk + at, 0, len - static_cast<u32>(at)) != nullptr;
}

// A text (or message) at `at`: its header, its line items and their strings.
bool text_ok(const u8* blk, u64 at, u32 len) {
  // The fixed header must be inside before the line count is read from it.
  if (!inside(at, MGSEL_TXT_LINE0, len)) return false;
  u32 lines = word(blk, static_cast<u32>(at) + MGSEL_TXT_LINES);
  // The line limit matters later too: read_lines fills MgSelText's line array by this count
  // without a test of its own.
  if (lines > MGSEL_MAX_LINES || !inside(at + MGSEL_TXT_LINE0, static_cast<u64>(lines) * MGSEL_ITEM_BYTES, len))
    return false;
  for (u32 i = 0; i < lines; i++) {
    // String offsets count from the start of the text, not of the block. The sum is made in 64
    // bits, so a huge offset fails the check and does not wrap round to a valid place.
    u32 ofs = word(blk, static_cast<u32>(at + MGSEL_TXT_LINE0 + i * MGSEL_ITEM_BYTES));
    if (!string_ok(blk, at + ofs, len)) return false;
  }
  return true;
}

bool entry_ok(const u8* blk, u64 at, u32 len) {
  if (!inside(at, MGSEL_ENT_BYTES, len)) return false;
  u32 e = static_cast<u32>(at);
  // The message, picture and text offsets all count from the start of the entry.
  if (!text_ok(blk, at + word(blk, e + MGSEL_ENT_MES), len)) return false;
  u32 npic = word(blk, e + MGSEL_ENT_NPIC), ntext = word(blk, e + MGSEL_ENT_NTEXT);
  // The counts are limited before they size the lists and drive the loops below.
  if (npic > MGSEL_MAX_PICS || ntext > MGSEL_MAX_TEXTS) return false;
  u64 pics = at + word(blk, e + MGSEL_ENT_PIC), texts = at + word(blk, e + MGSEL_ENT_TEXT);
  // The list's place is tested only when it has items; with a count of zero the offset is not
  // followed and may hold anything.
  if (npic && !inside(pics, static_cast<u64>(npic) * MGSEL_ITEM_BYTES, len)) return false;
  for (u32 i = 0; i < npic; i++)
    if (blk[pics + i * MGSEL_ITEM_BYTES + MGSEL_PIC_NO] >= MGSEL_RULE_PICS) return false;
  if (ntext && !inside(texts, static_cast<u64>(ntext) * MGSEL_ITEM_BYTES, len)) return false;
  for (u32 i = 0; i < ntext; i++)
    if (!text_ok(blk, at + word(blk, static_cast<u32>(texts + i * MGSEL_ITEM_BYTES)), len)) return false;
  return true;
}

u32 ndata(const u8* blk) { return word(blk, MGSEL_HDR_NDATA); }
// The id must already be below ndata, which mg_sel_str_has or the loop in mg_sel_str_check
// ensures.
u32 entry_at(const u8* blk, int id) { return word(blk, MGSEL_HDR_OFS + 4 * static_cast<u32>(id)); }

// The line pointers go straight into the block, so a MgSelText is good only while the loaded file
// stays in memory.
void read_lines(const u8* blk, u32 at, MgSelText* out) {
  out->lines = word(blk, at + MGSEL_TXT_LINES);
  for (u32 i = 0; i < out->lines; i++)
    out->line[i] = reinterpret_cast<const char*>(blk + at + word(blk, at + MGSEL_TXT_LINE0 + i * MGSEL_ITEM_BYTES));
}

} // namespace

int mg_sel_str_check(const u8* blk, u32 len) {
  if (!blk || len < MGSEL_HDR_BYTES) return 0;
  u32 n = ndata(blk);
  // The count is limited before entry_at reads the offset table. The size word may be smaller than
  // len, but a larger one means the block is cut short.
  if (n > MGSEL_ENTRIES || word(blk, MGSEL_HDR_SIZE) > len) return 0;
  for (u32 i = 0; i < n; i++)
    if (!entry_ok(blk, entry_at(blk, static_cast<int>(i)), len)) return 0;
  return 1;
}

int mg_sel_file_check(const u8* file, u32 len, const u8** blk, u32* blk_len) {
  if (!file || len < MGSEL_STR_WORD + 4) return 0;
  u32 at = word(file, MGSEL_STR_WORD);
  // at is held below len first, so len - at cannot wrap. The outputs are written only on success.
  if (at >= len || !mg_sel_str_check(file + at, len - at)) return 0;
  *blk = file + at;
  *blk_len = len - at;
  return 1;
}

// A negative id has nothing, so the -1 that mg_sel_rule_id can give is harmless to the reads built
// on this.
int mg_sel_str_has(const u8* blk, int id) { return blk && id >= 0 && static_cast<u32>(id) < ndata(blk); }

int mg_sel_str_size(const u8* blk, int id, s32* w, s32* h) {
  if (!mg_sel_str_has(blk, id)) return 0;
  u32 e = entry_at(blk, id);
  *w = static_cast<s32>(word(blk, e + MGSEL_ENT_W));
  *h = static_cast<s32>(word(blk, e + MGSEL_ENT_H));
  return 1;
}

int mg_sel_str_message(const u8* blk, int id, MgSelText* out) {
  if (!mg_sel_str_has(blk, id)) return 0;
  // The entry's place plus its message offset. The sums need no test because mg_sel_str_check has
  // followed the same path.
  u32 e = entry_at(blk, id), at = e + word(blk, e + MGSEL_ENT_MES);
  *out = {};
  out->colour = static_cast<s16>(le_get16(blk + at + MGSEL_TXT_COLOUR));
  read_lines(blk, at, out);
  return 1;
}

u32 mg_sel_str_pictures(const u8* blk, int id) {
  return mg_sel_str_has(blk, id) ? word(blk, entry_at(blk, id) + MGSEL_ENT_NPIC) : 0;
}

MgSelPic mg_sel_str_picture(const u8* blk, int id, u32 i) {
  // A bad index gives an all-zero picture, which looks like picture 0 at (0, 0), so loops should
  // take their limit from mg_sel_str_pictures.
  if (i >= mg_sel_str_pictures(blk, id)) return {};
  u32 e = entry_at(blk, id), at = e + word(blk, e + MGSEL_ENT_PIC) + i * MGSEL_ITEM_BYTES;
  return {blk[at + MGSEL_PIC_NO], static_cast<s32>(word(blk, at + MGSEL_PIC_X)),
          static_cast<s32>(word(blk, at + MGSEL_PIC_Y))};
}

u32 mg_sel_str_texts(const u8* blk, int id) {
  return mg_sel_str_has(blk, id) ? word(blk, entry_at(blk, id) + MGSEL_ENT_NTEXT) : 0;
}

int mg_sel_str_text(const u8* blk, int id, u32 i, MgSelText* out) {
  if (i >= mg_sel_str_texts(blk, id)) return 0;
  // Two steps, both counted from the entry: with the entry at 100 and a list offset of 40, item 0
  // is at 140; if that holds 60, the text is at 160.
  u32 e = entry_at(blk, id), at = e + word(blk, e + word(blk, e + MGSEL_ENT_TEXT) + i * MGSEL_ITEM_BYTES);
  *out = {};
  out->colour = le_get16(blk + at + MGSEL_TXT_COLOUR);
  out->size = static_cast<s16>(le_get16(blk + at + MGSEL_TXT_SIZE));
  out->x = static_cast<s32>(word(blk, at + MGSEL_TXT_X));
  out->y = static_cast<s32>(word(blk, at + MGSEL_TXT_Y));
  read_lines(blk, at, out);
  return 1;
}
