// The course pictures: the course picture file of the mode read into its
// fixed area while the front end starts, the pictures found in it, and the
// banner of a coming song registered as the course title picture.
//
// The picture file comes from the disc: its length is checked against the
// area before it is read, and every table entry against the bytes read.
#include "core/file.h"     // disc_file, file_read, file_read_wait
#include "core/mem_map.h"  // ONI_TEX_ADDR, RES_BANNER_PACK_ADDR
#include "data/minfo.h"    // minfo_banner_register, minfo_index_of_dance
#include "platform/ee/ee.h"
#include "platform/le.h"
#include "render/spr.h" // spr_register
#include "src/AM/q840/play/game_w.h"
#include "src/AM/q840/play/onimode.h"
#include "src/AM/q840/play/play_seam.h" // tex_bank_load

namespace {

constexpr int COURSE_TITLE_SPRITE = 347;
constexpr u32 BANNER_PACK_BYTES = RES_CHART_PACK_ADDR - RES_BANNER_PACK_ADDR;

// Bytes of the course picture file in the area; 0 until one is read.
u32 g_tex_bytes = 0;

u32 tex_file_number() {
  const G_GAME_W_& g = g_game_w;
  if (g.oni_nonstop_mode == 2 && g.diet_flg > 0) return ONI_TEX_FILE_WORKOUT;
  return g.oni_nonstop_mode == 1 ? ONI_TEX_FILE_LIVES : ONI_TEX_FILE_NONSTOP;
}

} // namespace

void onimode_load_tex_init() {
  oni_work.tex_load_step = 0;
  oni_work.tex_kind = 0;
}

int onimode_load_tex_step() {
  if (g_game_w.oni_nonstop_mode == 0) return 1;
  s32& step = oni_work.tex_load_step;
  switch (step) {
    case 0:
      if (play_seam().tex_bank_load(3) == 1) step = 1;
      return 0;
    case 1:
      minfo_banner_register();
      step = 2;
      return 0;
    case 2:
      if (file_read_wait() == 1) step = 3;
      return 0;
    case 3: {
      const DiscFileEntry* e = disc_file(tex_file_number());
      u64 bytes = e ? static_cast<u64>(disc_entry_length(*e)) * DISC_SECTOR_SIZE : 0;
      if (!e || bytes == 0 || bytes > ONI_TEX_BYTES) {
        // No file, or one larger than its area: no course pictures.
        g_tex_bytes = 0;
        return 1;
      }
      if (!file_read(e, ONI_TEX_ADDR)) return 0;
      g_tex_bytes = 0;
      oni_work.tex_kind = static_cast<s32>(tex_file_number());
      step = 4;
      return 0;
    }
    default:
      if (file_read_wait() != 1) return 0;
      {
        const DiscFileEntry* e = disc_file(tex_file_number());
        g_tex_bytes = e ? disc_entry_length(*e) * DISC_SECTOR_SIZE : 0;
      }
      return 1;
  }
}

void onimode_tex_set_loaded(u32 bytes) { g_tex_bytes = bytes <= ONI_TEX_BYTES ? bytes : 0; }

const u8* onimode_tex_file(u32* bytes) {
  *bytes = g_tex_bytes;
  return g_tex_bytes ? ee_ptr(ONI_TEX_ADDR, g_tex_bytes) : nullptr;
}

u32 onimode_tex_entry(u32 table_off, int k, u32* size) {
  if (size) *size = 0;
  if (k < 0 || table_off >= g_tex_bytes) return 0;
  // The name-plate table ends where the banner table starts.
  u32 table_end = table_off == 0 ? ONI_TEX_BANNER_TABLE : g_tex_bytes;
  if (table_end > g_tex_bytes) table_end = g_tex_bytes;
  u64 at = table_off + 8ull * static_cast<u32>(k);
  if (at + 8 > table_end) return 0;
  const u8* file = ee_ptr(ONI_TEX_ADDR, g_tex_bytes);
  u32 len = le_get32(file + at);
  u32 off = le_get32(file + at + 4);
  u64 start = static_cast<u64>(table_off) + off;
  if (len == 0 || start + len > g_tex_bytes) return 0;
  if (size) *size = len;
  return ONI_TEX_ADDR + static_cast<u32>(start);
}

void onimode_ta_load(int dance_num) {
  int row = minfo_index_of_dance(dance_num);
  if (row < 0 || row >= MINFO_SONG_ROWS) return;
  const u8* pack = ee_ptr(RES_BANNER_PACK_ADDR, BANNER_PACK_BYTES);
  u32 index = 4u * static_cast<u32>(row);
  if (index + 4 > BANNER_PACK_BYTES) return;
  u32 item = le_get32(pack + index);
  if (item > BANNER_PACK_BYTES - 4) return;
  u32 picture = le_get32(pack + item);
  if (picture >= BANNER_PACK_BYTES - item) return;
  u32 at = item + picture;
  spr_register(RES_BANNER_PACK_ADDR + at, COURSE_TITLE_SPRITE, BANNER_PACK_BYTES - at);
}
