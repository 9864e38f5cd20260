// The edit resource file's parts: the table checked against the file, and
// the game's own copies when no file is taken.
#include "edit/edit_res.h"

#include "edit/edit_card.h"   // edit_card_set_icons, the icon sizes
#include "edit/edit_export.h" // edit_export_icon, the icon sizes
#include "edit/edit_msg.h"    // edit_msg_builtin, EDIT_MSG_BLOCK
#include "platform/le.h"      // le_get32

namespace {

// Null means no file is taken and the getters fall back to the built-in copies; otherwise each
// points into the caller's file buffer.
const u8* g_part[EDIT_RES_PARTS] = {};
u32 g_pict_at[EDIT_RES_PICTURES], g_pict_len[EDIT_RES_PICTURES];
int g_pict_count = 0;
u8 g_palette[EDIT_ICON_PALETTE_BYTES];
u8 g_frames[3][EDIT_ICON_FRAME_BYTES];
bool g_icon_made = false;

// Builds the built-in palette and frames on the first call only; later calls return at once.
void own_icon() {
  if (!g_icon_made) edit_export_icon(g_palette, g_frames);
  g_icon_made = true;
}

} // namespace

u32 edit_res_part_size(int part) {
  switch (part) {
    case EDIT_RES_MESSAGES: return EDIT_MSG_BLOCK;
    case EDIT_RES_ICON_SYS: return EDIT_ICON_SYS_BYTES;
    case EDIT_RES_ICON: return EDIT_ICON_BYTES;
    case EDIT_RES_EXPORT_PALETTE: return EDIT_ICON_PALETTE_BYTES;
    case EDIT_RES_EXPORT_FRAMES: return 3 * EDIT_ICON_FRAME_BYTES;
    default: return 0;
  }
}

bool edit_res_take(const u8* file, u32 size) {
  // The size test comes first: it covers both header reads here and keeps size - 8 below from
  // wrapping.
  if (file == nullptr || size < 8 || le_get32(file) != EDIT_RES_MAGIC) return false;
  u32 parts = le_get32(file + 4);
  // Only 5 or 57 parts pass, and the whole table must fit: 57 parts need 8 + 57 * 8 = 464 bytes.
  if ((parts != EDIT_RES_PARTS && parts != EDIT_RES_PARTS + EDIT_RES_PICTURES) || parts > (size - 8) / 8) return false;
  // Results gather in locals, so a bad part found midway returns false with the globals still as
  // they were.
  const u8* found[EDIT_RES_PARTS];
  u32 pict_at[EDIT_RES_PICTURES] = {}, pict_len[EDIT_RES_PICTURES] = {};
  for (u32 p = 0; p < parts; p++) {
    u32 at = le_get32(file + 8 + 8 * p), len = le_get32(file + 12 + 8 * p);
    // Testing the offset first keeps size - at from wrapping, where at + len could overflow 32
    // bits.
    if (at > size || len > size - at) return false;
    if (p < EDIT_RES_PARTS) {
      if (len != edit_res_part_size(static_cast<int>(p))) return false;
      found[p] = file + at;
    } else {
      if (len == 0) return false;
      pict_at[p - EDIT_RES_PARTS] = at;
      pict_len[p - EDIT_RES_PARTS] = len;
    }
  }
  for (int p = 0; p < EDIT_RES_PARTS; p++) g_part[p] = found[p];
  g_pict_count = static_cast<int>(parts) - EDIT_RES_PARTS;
  // With a 5-part file these are all zero, and the count of 0 makes edit_res_picture refuse every
  // n.
  for (int n = 0; n < EDIT_RES_PICTURES; n++) g_pict_at[n] = pict_at[n], g_pict_len[n] = pict_len[n];
  edit_card_set_icons(g_part[EDIT_RES_ICON_SYS], g_part[EDIT_RES_ICON]);
  return true;
}

int edit_res_picture_count() { return g_pict_count; }

bool edit_res_picture(int n, u32* offset, u32* size) {
  if (n < 0 || n >= g_pict_count) return false;
  *offset = g_pict_at[n];
  *size = g_pict_len[n];
  return true;
}

void edit_res_forget() {
  // The loop variable is a reference, so this clears the array itself.
  for (const u8*& p : g_part) p = nullptr;
  g_pict_count = 0;
  edit_card_set_icons(nullptr, nullptr);
}

const u8* edit_res_messages() { return g_part[EDIT_RES_MESSAGES] ? g_part[EDIT_RES_MESSAGES] : edit_msg_builtin(); }

const u8* edit_res_export_palette() {
  own_icon();
  return g_part[EDIT_RES_EXPORT_PALETTE] ? g_part[EDIT_RES_EXPORT_PALETTE] : g_palette;
}

const u8* edit_res_export_frames() {
  own_icon();
  // The three frames lie back to back, so the first row's address serves for all 384 bytes.
  return g_part[EDIT_RES_EXPORT_FRAMES] ? g_part[EDIT_RES_EXPORT_FRAMES] : g_frames[0];
}
