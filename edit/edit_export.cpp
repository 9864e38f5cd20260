// The export image: building it from a library entry, its title, release
// record and icon, the byte conversions, the classification of a read
// image and its conversion back into a library entry.
#include "edit/edit_export.h"

#include "edit/edit_card.h" // edit_card_import_load, edit_name_chars_ok
#include "edit/edit_res.h"  // the export icon
#include "data/minfo.h"     // GetMusicData_by_link_num
#include "platform/le.h"    // le_get32, le_put32

#include <cstring> // memset, memcpy

namespace {

// "ＫＭＢ　ＶＯＲＬＡＮＴＥ　　　　ＥＤＩＴ　　「　　　　　　　　」"
constexpr char k_title[] =
    "\x82\x6A\x82\x6C\x82\x61\x81\x40\x82\x75\x82\x6E\x82\x71\x82\x6B\x82\x60\x82\x6D\x82\x73\x82\x64\x81\x40\x81"
    "\x40\x81\x40\x81\x40\x82\x64\x82\x63\x82\x68\x82\x73\x81\x40\x81\x40\x81\x75\x81\x40\x81\x40\x81\x40\x81\x40"
    "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x76";
// 32 two-byte characters and the closing zero. The header copies exactly 64 bytes, so a changed
// title must keep this length and the place of its eight blanks, which the name overwrites.
static_assert(sizeof k_title == 65);
constexpr char k_tag[] = "--KelvaroMirenBoltrane--";
// 24 characters and a zero; the release record takes only the 24.
static_assert(sizeof k_tag == 25);

// The marker pairs of the release groups A-F.
constexpr u8 k_markers[6][2] = {{0x31, 0xA1}, {0x32, 0xB2}, {0x33, 0xC3}, {0x34, 0xD4}, {0x35, 0xE5}, {0x36, 0xF6}};
// GA to GF index k_markers, so both must keep the same order. NO_GROUP leaves the marker bytes
// zero.
enum Group { NO_GROUP = -1, GA, GB, GC, GD, GE, GF };

// `lo` and `hi` are both inclusive.
struct Row {
  s16 lo, hi;
  u16 code;
  u32 mask;
  s8 group;
};
// Searched in order: single numbers first where a range around them differs.
const Row k_rows[] = {
    {1, 50, 1, 0x10002, NO_GROUP},       {78, 78, 3, 0x10008, NO_GROUP},      {51, 75, 3, 0x10008, NO_GROUP},
    {76, 77, 4, 0x10018, NO_GROUP},      {79, 79, 4, 0x10018, NO_GROUP},      {80, 101, 4, 0x10010, NO_GROUP},
    {135, 136, 4, 0x10010, NO_GROUP},    {102, 134, 5, 0x10020, NO_GROUP},    {137, 140, 5, 0x10020, NO_GROUP},
    {142, 142, 5, 0x10020, NO_GROUP},    {144, 145, 10, 0x20, GA},            {146, 214, 10, 0x10400, GA},
    {225, 225, 11, 0x400, GB},           {217, 230, 11, 0x10800, GB},         {231, 231, 12, 0x400, GC},
    {237, 237, 12, 0x800, GC},           {252, 252, 12, 0x800, GC},           {265, 265, 12, 0x800, GC},
    {267, 267, 12, 0x800, GC},           {232, 270, 12, 0x11000, GC},         {272, 295, 11, 0x10800, GA},
    {297, 298, 11, 0x10800, GC},         {299, 305, 12, 0x11000, GC},         {306, 336, 13, 0x12000, GD},
    {141, 141, 16, 0x10000, GE},         {337, 390, 16, 0x10000, GE},         {408, 408, 16, 0x10000, GE},
    {413, 430, 16, 0x10000, GE},         {391, 407, 16, 0x10000, GF},         {409, 412, 16, 0x10000, GF},
    {431, 32767, 16, 0x10000, GF},
};

EditLibWork& lw() { return *edit_lib_get_work(); }

// Play bit order of each nibble: bits 1 and 3 exchanged.
u8 swap13(u8 v) { return edit_play_remap(v); }

// The library entry being exported, or null when the bank or entry number is out of range. Callers
// must test for null before using it.
EditLibEntry* target_entry() {
  EditLibWork& l = lw();
  if (l.bank >= EDIT_LIB_BANKS || l.dst_entry >= EDIT_LIB_ENTRIES) return nullptr;
  return &edit_lib_get_image()->banks[l.bank].entries[l.dst_entry];
}

// Writes the name into the title's blanks, two bytes a character with the high byte first: 'A'
// becomes 0x82 0x60. Every place is rewritten, so a shorter name leaves nothing of a longer one
// before it.
void put_title_name(u8* image, const char* name) {
  for (int i = 0; i < EDIT_NAME_LEN; i++) {
    u8 c = static_cast<u8>(name[i]);
    if (c == 0) { // a shorter name: the rest stays blank
      // Goes on with the outer loop's own index, filling from the first missing character to the
      // end of the field.
      for (; i < EDIT_NAME_LEN; i++) image[EDIT_EXPORT_TITLE + EDIT_EXPORT_TITLE_NAME + 2 * i] = 0x81,
                                     image[EDIT_EXPORT_TITLE + EDIT_EXPORT_TITLE_NAME + 2 * i + 1] = 0x40;
      return;
    }
    u16 code = sjis_fullwidth(c);
    image[EDIT_EXPORT_TITLE + EDIT_EXPORT_TITLE_NAME + 2 * i] = static_cast<u8>(code >> 8);
    image[EDIT_EXPORT_TITLE + EDIT_EXPORT_TITLE_NAME + 2 * i + 1] = static_cast<u8>(code);
  }
}

} // namespace

// Digits, capitals and small letters are separate runs in Shift-JIS, so each has its own base: 'C'
// is 0x8262 and 'c' is 0x8283. Marks follow no such run and are looked up one by one; a byte with
// no match becomes the full-width blank.
u16 sjis_fullwidth(u8 c) {
  if (c >= '0' && c <= '9') return static_cast<u16>(0x824F + (c - '0'));
  if (c >= 'A' && c <= 'Z') return static_cast<u16>(0x8260 + (c - 'A'));
  if (c >= 'a' && c <= 'z') return static_cast<u16>(0x8281 + (c - 'a'));
  static const u16 k_marks[] = {
      0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166, 0x8169, 0x816A, 0x8196, 0x817B, // 20-2B
      0x8143, 0x817C, 0x8144, 0x815E,                                                                 // 2C-2F
  };
  if (c >= 0x20 && c <= 0x2F) return k_marks[c - 0x20];
  switch (c) {
    case 0x3A: return 0x8146;
    case 0x3B: return 0x8147;
    case 0x3C: return 0x8171;
    case 0x3D: return 0x8181;
    case 0x3E: return 0x8172;
    case 0x3F: return 0x8148;
    case 0x40: return 0x8197;
    case 0x5B: return 0x816D;
    case 0x5C: return 0x818F;
    case 0x5D: return 0x816E;
    case 0x5E: return 0x814F;
    case 0x5F: return 0x8151;
    case 0x60: return 0x8165;
    case 0x7B: return 0x816F;
    case 0x7C: return 0x8162;
    case 0x7D: return 0x8170;
    case 0x7E: return 0x8150;
    default: return 0x8140;
  }
}

// The first matching row wins. 225 stops at its own row with mask 0x400, while 226 falls to the
// range 217-230 with 0x10800. A number in no row, such as 143, 271 or a negative one, keeps the
// defaults set here with no marker.
EditRelease edit_release(int v) {
  EditRelease r{16, 0x10000, {0, 0}};
  for (const Row& row : k_rows)
    if (v >= row.lo && v <= row.hi) {
      r.code = row.code;
      r.mask = row.mask;
      if (row.group != NO_GROUP) r.marker[0] = k_markers[row.group][0], r.marker[1] = k_markers[row.group][1];
      break;
    }
  return r;
}

// Reorders the bits, and for style 0 repeats the low nibble in the high one: a remapped 0x08 is
// stored as 0x88. This expects style 0 steps to use the low nibble only.
u8 edit_export_byte(u8 b, u8 style) {
  if (b == 0) return 0;
  u8 c = swap13(b);
  return style == 0 ? static_cast<u8>(c | c << 4) : c;
}

// Undoes edit_export_byte: exchanging the same two bits again restores them, and for style 0 the
// repeated high nibble is dropped.
u8 edit_import_byte(u8 c, u8 style) {
  if (c == 0) return 0;
  u8 b = swap13(c);
  return style == 0 ? static_cast<u8>(b & 0x0F) : b;
}

void edit_export_icon(u8 palette[EDIT_ICON_PALETTE_BYTES], u8 frames[3][EDIT_ICON_FRAME_BYTES]) {
  // 16-bit colours of the older console's icons: 5 bits each of red, green
  // and blue from the low bits, bit 15 opaque.
  auto rgb = [](int r, int g, int b) { return static_cast<u16>(0x8000 | (b >> 3) << 10 | (g >> 3) << 5 | r >> 3); };
  // Entry 0 is the only one without bit 15. The other indices are used as pixel values below and
  // must stay under 16, as a pixel has four bits.
  const u16 colours[16] = {
      0,                    // 0 clear
      rgb(40, 36, 30),      // 1 outline
      rgb(236, 232, 220),   // 2 the sheet
      rgb(180, 176, 168),   // 3 its rule lines
      rgb(70, 60, 120),     // 4 an unlit arrow
      rgb(255, 90, 170),    // 5 lit left
      rgb(80, 200, 255),    // 6 lit up
      rgb(255, 210, 60),    // 7 lit right
      rgb(130, 120, 190),   // 8 unlit arrow rim
      rgb(255, 255, 255),   // 9 the lit arrow's glint
      rgb(120, 110, 100),   // 10 the sheet's shadow
      rgb(0, 0, 0),  rgb(0, 0, 0), rgb(0, 0, 0), rgb(0, 0, 0), rgb(0, 0, 0),
  };
  // Low byte first: rgb(255, 90, 170) is 0xD57F and is stored as 0x7F, 0xD5.
  for (int i = 0; i < 16; i++) palette[2 * i] = static_cast<u8>(colours[i]), palette[2 * i + 1] = colours[i] >> 8;
  // Three 5 x 5 arrows on a ruled sheet: up at the top, left and right
  // below it.
  static const char* const k_arrows[3][5] = {
      {"..#..", ".##..", "#####", ".##..", "..#.."},
      {"..#..", ".###.", "#####", "..#..", "..#.."},
      {"..#..", "..##.", "#####", "..##.", "..#.."},
  };
  static const int k_at[3][2] = {{2, 8}, {5, 2}, {9, 8}}; // left, up, right: x, y
  // Each frame draws the same sheet and three arrows, with arrow f lit, so playing the frames in
  // turn lights left, up and right.
  for (int f = 0; f < 3; f++) {
    u8 px[16][16] = {};
    // The sheet covers 1 to 14 both ways, with an outline around it and rule lines on rows 4, 7,
    // 10 and 13. Row 0 and column 0 stay clear.
    for (int y = 1; y < 15; y++)
      for (int x = 1; x < 15; x++) px[y][x] = (y == 1 || y == 14 || x == 1 || x == 14) ? 1 : (y % 3 == 1 ? 3 : 2);
    // The shadow starts at 2, one pixel down and right of the sheet, and fills the last column and
    // row.
    for (int y = 2; y < 16; y++) px[y][15] = 10;
    for (int x = 2; x < 16; x++) px[15][x] = 10;
    for (int a = 0; a < 3; a++) {
      bool lit = a == f;
      int ox = k_at[a][0], oy = k_at[a][1];
      for (int y = 0; y < 5; y++)
        for (int x = 0; x < 5; x++)
          if (k_arrows[a][y][x] == '#') px[oy + y][ox + x] = lit ? static_cast<u8>(5 + a) : 4;
      // Set after the arrow's own pixels, since it replaces the lit colour at the arrow's middle.
      if (lit) px[oy + 2][ox + 2] = 9;
    }
    // Two pixels a byte, the left one in the low nibble, eight bytes a row: byte 9 holds pixels 2
    // and 3 of row 1.
    for (int i = 0; i < 128; i++) frames[f][i] = static_cast<u8>(px[i / 8][(i % 8) * 2] | px[i / 8][(i % 8) * 2 + 1] << 4);
  }
}

// Checks an image's chart and locates its parts. Build on this before reading steps from an image
// that came from the card. Either output may be null, and both are left alone on failure.
bool edit_export_chart(const u8* image, EditSeqHeader* header, EditEntryChart* chart) {
  EditSeqHeader h;
  std::memcpy(&h, image + EDIT_EXPORT_HEADER, sizeof h);
  EditEntryChart c;
  // The data from 656 have the room of an entry's data less 656 bytes.
  if (!edit_entry_chart(h, image + EDIT_EXPORT_DATA, &c)) return false;
  // A chart with freezes holds a second run of step bytes, so `steps` counts twice. The sum must
  // fit behind the 656 bytes that precede the data.
  if (EDIT_EXPORT_DATA + c.block + c.steps * (c.freezes ? 2 : 1) > EDIT_ENTRY_DATA) return false;
  if (header) *header = h;
  if (chart) *chart = c;
  return true;
}

// Clears the whole image first, so it has to run before the release record, header and data are
// written. The name comes from export_name, which must be set by then.
void edit_export_header() {
  u8* im = lw().export_image;
  std::memset(im, 0, EDIT_ENTRY_DATA);
  im[0] = 'S', im[1] = 'C', im[2] = 0x13, im[3] = 1;
  // The template goes in before the name, which replaces its blanks; the other order would wipe
  // the name.
  std::memcpy(im + EDIT_EXPORT_TITLE, k_title, 64);
  put_title_name(im, lw().export_name);
  std::memcpy(im + EDIT_EXPORT_PALETTE, edit_res_export_palette(), EDIT_ICON_PALETTE_BYTES);
  std::memcpy(im + EDIT_EXPORT_FRAMES, edit_res_export_frames(), 3 * EDIT_ICON_FRAME_BYTES);
}

// Returns 1 with a full image, or 0 with an all-zero one when the target is out of range, not in
// use or has no valid chart. The title uses export_name and not the entry's own name, so
// edit_export_name_from_target belongs before it.
int edit_export_build() {
  EditLibWork& l = lw();
  const EditLibEntry* e = target_entry();
  EditEntryChart c;
  std::memset(l.export_image, 0, EDIT_ENTRY_DATA);
  // The null test must stay first, as the tests after it use the same bank and entry numbers and
  // read the entry.
  if (e == nullptr || !edit_lib_get_image()->banks[l.bank].used[l.dst_entry] || !edit_entry_chart(e->header, e->data, &c))
    return 0;
  const EditSeqHeader& h = e->header;
  edit_export_header();
  u8* im = l.export_image;
  // Read as signed, so 0xFFFF is -1, matches no row and takes the default release.
  EditRelease r = edit_release(static_cast<s16>(h.verm_num));
  u8* rel = im + EDIT_EXPORT_RELEASE;
  rel[0] = rel[1] = rel[2] = 2, rel[3] = 17, rel[4] = 1, rel[5] = 0;
  rel[6] = static_cast<u8>(r.code), rel[7] = static_cast<u8>(r.code >> 8);
  le_put32(rel + 8, r.mask);
  le_put32(rel + 16, 2);
  std::memcpy(rel + 24, k_tag, 24);
  rel[48] = r.marker[0], rel[49] = r.marker[1];
  u8* info = im + EDIT_EXPORT_INFO;
  le_put32(info, h.size);
  info[4] = static_cast<u8>(h.verm_num), info[5] = static_cast<u8>(h.verm_num >> 8);
  info[6] = h.style, info[7] = h.reserved10;
  // A fresh header with fixed fill bytes and a zeroed tail, so whatever the entry held in those
  // places does not reach the image.
  EditSeqHeader out{h.size, h.style, {3, 1, 0}, h.verm_num, h.reserved10, h.flags, {}};
  std::memcpy(im + EDIT_EXPORT_HEADER, &out, sizeof out);
  u8* data = im + EDIT_EXPORT_DATA;
  // The block in front of the steps is copied unchanged; only step and freeze bytes are converted.
  // With a block of 100 and 400 steps, the steps lie at 100-499 and the freezes at 500-899.
  std::memcpy(data, e->data, c.block);
  for (u32 i = 0; i < c.steps; i++) data[c.block + i] = edit_export_byte(e->data[c.block + i], h.style);
  if (c.freezes)
    for (u32 i = 0; i < c.steps; i++)
      data[c.block + c.steps + i] = edit_export_byte(e->data[c.block + c.steps + i], h.style);
  return 1;
}

// Without a valid target the name is left all zero, which put_title_name turns into blanks.
void edit_export_name_from_target() {
  EditLibWork& l = lw();
  const EditLibEntry* e = target_entry();
  std::memset(l.export_name, 0, sizeof l.export_name);
  if (e != nullptr) std::memcpy(l.export_name, e->name, EDIT_NAME_LEN);
}

// Renames an image that is already built: only the title's name places change, and the chart stays
// as it is. save_name is kept in old_save_name and is not itself changed here.
void edit_export_set_name() {
  EditLibWork& l = lw();
  put_title_name(l.export_image, l.name_buf);
  std::memcpy(l.old_save_name, l.save_name, sizeof l.old_save_name);
  std::memset(l.export_name, 0, sizeof l.export_name);
  std::memcpy(l.export_name, l.name_buf, EDIT_NAME_LEN);
}

// Sets import_class to 0 for a number found in the music data and below EDIT_TITLE_VERM_FROM, 1
// for a chart that passes the title test, and -1 for the rest. Number, style and flags are stored
// even when the chart is damaged.
void edit_import_classify() {
  EditLibWork& l = lw();
  const u8* im = l.export_image;
  EditSeqHeader h;
  std::memcpy(&h, im + EDIT_EXPORT_HEADER, sizeof h);
  l.import_verm = static_cast<s16>(h.verm_num);
  l.import_style = h.style;
  l.import_flags = h.flags;
  l.preview_loading = 0;
  if (!edit_export_chart(im, nullptr, nullptr)) {
    l.import_class = -1; // damaged: nothing to show or store
  } else if (GetMusicData_by_link_num(static_cast<u32>(l.import_verm)) != nullptr && l.import_verm >= 0 &&
             l.import_verm < EDIT_TITLE_VERM_FROM) {
    l.import_class = 0;
  } else {
    // Both marks are needed: the header's title flag and the low bit of the little-endian word 8
    // bytes into the data. One alone still gives -1.
    l.import_class = (h.flags & EDIT_SEQ_TITLE) && (le_get32(im + EDIT_EXPORT_DATA + 8) & 1) ? 1 : -1;
  }
}

// Call once a frame until it returns non-zero. The image is classified only on the frame that
// returns 1; 0 and other positive codes pass through with import_class unchanged.
int edit_import_run(const u8* text) {
  int r = edit_card_import_load(text);
  EditLibWork& l = lw();
  if (r == 1) edit_import_classify();
  if (r < 0) {
    l.preview_loading = 0;
    l.import_class = -1;
  }
  return r;
}

// Columns hold ten names each, so column 1, row 4 is save 14. The name is cleared before the range
// test, so a bad position leaves it empty, with save_size as it was.
void edit_import_pick() {
  EditLibWork& l = lw();
  int i = l.import_col * 10 + l.import_row;
  std::memset(l.save_name, 0, sizeof l.save_name);
  if (i < 0 || i >= EDIT_SAVE_LIST) return;
  for (int k = 0; k < EDIT_NAME_LEN && l.save_names[i][k]; k++) l.save_name[k] = l.save_names[i][k];
  l.save_size = static_cast<u16>(l.save_sizes[i]);
}

// Writes the read image into the entry under the cursor (column 2, row 3 is entry 23), replacing
// what is there without asking. All checks come before the first write, so a return of 0 leaves
// the library unchanged. The name is save_name, so edit_import_pick has to come first.
int edit_import_store() {
  EditLibWork& l = lw();
  EditSeqHeader h;
  EditEntryChart c;
  int entry = l.cursor_col * 10 + l.cursor_row;
  if (l.bank >= EDIT_LIB_BANKS || entry >= EDIT_LIB_ENTRIES || !edit_export_chart(l.export_image, &h, &c)) return 0;
  l.import_verm = static_cast<s16>(h.verm_num);
  l.import_style = h.style;
  EditLibBank& b = edit_lib_get_image()->banks[l.bank];
  EditLibEntry& e = b.entries[entry];
  b.used[entry] = 1;
  std::memset(e.name, 0, EDIT_NAME_LEN);
  for (int k = 0; k < EDIT_NAME_LEN && l.save_name[k]; k++) e.name[k] = l.save_name[k];
  // Ends a name that fills the whole field.
  e.name_end = 0;
  // Clears the old chart first, so a shorter one leaves no bytes of it behind the new data.
  std::memset(e.data, 0, sizeof e.data);
  e.header.size = h.size;
  e.header.verm_num = h.verm_num;
  e.header.style = h.style;
  e.header.fill[0] = 3, e.header.fill[1] = 1, e.header.fill[2] = 0;
  e.header.flags = h.flags;
  const u8* src = l.export_image + EDIT_EXPORT_DATA;
  std::memcpy(e.data, src, c.block);
  // The same layout as in edit_export_build, converted back: block unchanged, then steps, then
  // freezes if there are any. edit_export_chart has already checked that they fit.
  for (u32 i = 0; i < c.steps; i++) e.data[c.block + i] = edit_import_byte(src[c.block + i], h.style);
  if (c.freezes)
    for (u32 i = 0; i < c.steps; i++)
      e.data[c.block + c.steps + i] = edit_import_byte(src[c.block + c.steps + i], h.style);
  return 1;
}
