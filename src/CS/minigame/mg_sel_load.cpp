// The select screen's load (step 0 of the screen). The select data file
// comes from the disc: its length is held against the data area before it
// is read, its text block is checked whole and the pack must give its 52
// pictures within the load area, and the font bank and the kanji work must
// fit the load area behind them; a file that fails ends the mode with a
// line and nothing is drawn from it.
#include "src/CS/minigame/mg_sel_load.h"
#include "src/CS/minigame/mg_sel_file.h"
#include "src/CS/minigame/mg_sel_str.h"

#include "core/busy.h"        // busy_get, busy_set, BUSY_DATA
#include "core/file.h"        // disc_file, file_read, file_read_wait, load_req_*
#include "core/filepack.h"    // SetDecodeFilepackData, DecodeFilepackData_Th, filepack_result
#include "core/mem_map.h"     // LOAD_AREA_ADDR, MOD_DATA_ADDR, SD_SONG_HEAD_ADDR
#include "core/thread.h"      // bgload_request, bgload_run
#include "data/savedata.h"    // sys_get_language
#include "platform/ee/ee.h"   // ee_ptr
#include "platform/le.h"      // le_get32
#include "render/font.h"      // font_load_bank, font_bank_done, font_bank_bind, font_kanji_set_work
#include "render/font_bank.h" // FONT_BANK0_BYTES
#include "render/spr.h"       // spr_set_load_addr, spr_get_load_addr
#include "render/tex.h"       // tex_clear_all, tex_register

#include <cstdio>  // printf
#include <cstring> // memset

namespace {

constexpr u32 DATA_ADDR = MOD_DATA_ADDR;
constexpr u32 DATA_END = SD_SONG_HEAD_ADDR;
constexpr u32 AREA_END = MOD_DATA_ADDR; // the load area reaches up to the data area
constexpr int KANJI_ENTRIES = 736;
constexpr u32 KANJI_WORK_BYTES = 266240;

struct LoadWork {
  bool own_read;   // the screen reads the file itself (no pre-read)
  bool font_asked; // the font bank's decompression is queued
  u32 len;       // the file's bytes
  _tag_cFilepackData items[MGSEL_PICTURES];
} g_load;

u32 round16(u32 n) { return (n + 15) & ~15u; }

const DiscFileEntry* select_file() {
  int language = sys_get_language();
  if (language < 0) language = 0;
  if (language > 5) language = 5;
  return disc_file(static_cast<u32>(mg_sel_filename[language]));
}

u32 file_bytes(const DiscFileEntry* e) {
  return e ? disc_entry_length(*e) * DISC_SECTOR_SIZE : 0;
}

int fail(const char* why) {
  std::printf("mgsel: the mini-game select data %s; leaving the mode\n", why);
  busy_set(busy_get() & ~static_cast<u32>(BUSY_DATA));
  return -1;
}

bool pre_read_ours() { return load_req_entry() == select_file() && load_req_dst() == DATA_ADDR; }

} // namespace

const int mg_sel_filename[6] = {MGSEL_FILE_NUMBER, MGSEL_FILE_NUMBER, MGSEL_FILE_NUMBER,
                                MGSEL_FILE_NUMBER, MGSEL_FILE_NUMBER, MGSEL_FILE_NUMBER};

void mg_sel_pre_read() {
  const DiscFileEntry* e = select_file();
  u32 n = file_bytes(e);
  if (n == 0 || n > DATA_END - DATA_ADDR) return;
  load_req_start(e, DATA_ADDR);
}

void mg_sel_load_reset() { std::memset(&g_load, 0, sizeof g_load); }

int mg_sel_data_check(const u8* file, u32 len) {
  const u8* blk;
  u32 blk_len;
  return mg_sel_file_check(file, len, &blk, &blk_len);
}

int mg_sel_tex_init(_MG_SELECT_W* w) {
  switch (w->step_s) {
    case 0: {
      tex_clear_all();
      spr_set_load_addr(LOAD_AREA_ADDR);
      busy_set(busy_get() | BUSY_DATA);
      const DiscFileEntry* e = select_file();
      g_load.len = file_bytes(e);
      if (g_load.len == 0) return fail("file is not on the disc");
      if (g_load.len > DATA_END - DATA_ADDR) return fail("file does not fit its area");
      if (pre_read_ours() && load_req_flags() & LOAD_REQ_DONE) {
        w->step_s = 2;
      } else if (pre_read_ours() && load_req_flags() & LOAD_REQ_STARTED) {
        g_load.own_read = false;
        w->step_s = 1;
      } else if (file_read(e, DATA_ADDR)) {
        g_load.own_read = true;
        w->step_s = 1;
      }
      return 0;
    }
    case 1:
      if (g_load.own_read ? file_read_wait() == 1 : (load_req_flags() & LOAD_REQ_DONE) != 0) w->step_s = 2;
      return 0;
    case 2: {
      if (!mg_sel_data_check(ee_ptr(DATA_ADDR, g_load.len), g_load.len)) return fail("text block is damaged");
      std::memset(g_load.items, 0, sizeof g_load.items);
      SetDecodeFilepackData(DATA_ADDR, g_load.len, LOAD_AREA_ADDR, AREA_END - LOAD_AREA_ADDR, g_load.items,
                            MGSEL_PICTURES, MGSEL_PICTURES);
      bgload_request(DecodeFilepackData_Th, -1);
      w->step_s = 3;
      return 0;
    }
    case 3: {
      if (!bgload_run()) return 0;
      if (filepack_result() != MGSEL_PICTURES) return fail("pack does not give its 52 pictures");
      u32 at = LOAD_AREA_ADDR;
      for (int i = 0; i < MGSEL_PICTURES; i++) {
        const _tag_cFilepackData& it = g_load.items[i];
        if (it.address < LOAD_AREA_ADDR || it.address >= AREA_END || it.size > AREA_END - it.address)
          return fail("pack put a picture outside the load area");
        if (!tex_register(it.address, i, it.size)) return fail("pack holds a picture that is not one");
        u32 end = it.address + round16(it.size);
        if (end > at) at = end;
      }
      if (at > AREA_END || FONT_BANK0_BYTES + KANJI_WORK_BYTES > AREA_END - at)
        return fail("pictures leave no room for the font");
      spr_set_load_addr(at);
      g_load.font_asked = false;
      w->step_s = 4;
      return 0;
    }
    case 4: {
      if (!g_load.font_asked) {
        g_load.font_asked = font_load_bank(0, ee_ptr(spr_get_load_addr(), FONT_BANK0_BYTES)) != 0;
        return 0;
      }
      if (!font_bank_done()) return 0;
      u32 at = spr_get_load_addr() + FONT_BANK0_BYTES;
      font_bank_bind(0);
      font_kanji_set_work(at, KANJI_ENTRIES, KANJI_WORK_BYTES);
      spr_set_load_addr(at + KANJI_WORK_BYTES);
      const u8* file = ee_ptr(DATA_ADDR, g_load.len);
      w->str_ad = file + le_get32(file + MGSEL_STR_WORD);
      w->step_s = 5;
      return 0;
    }
    default:
      busy_set(busy_get() & ~static_cast<u32>(BUSY_DATA));
      w->step = MGSEL_CAMERA;
      w->step_s = 0;
      return 1;
  }
}
