// The mode-module loader: the table of the eleven modules, the scan that
// locates their files on the disc at boot, and the step machine that reads
// a module's data file and image into memory, starts the image and runs
// its init, main and term functions.
//
// Needs the disc reader and the disc library's file search, the loading
// ring, and the platform's calls into a loaded image. The image is outside
// input: its size is checked against the load area before it is read, and
// its header's sizes and list against the image and the area before they
// are used.
#include "src/olmain/overlay.h"

#include "core/file.h"           // file_read, file_read_wait, load-request slot
#include "core/resident_areas.h" // the texture-bank area
#include "core/util.h"           // loading ring
#include "data/savedata.h"       // sys_get_language
#include "platform/ee/ee.h"      // ee_ptr, FlushCache
#include "render/render_mem.h"    // TEX_SYS_PICT_ADDR: below the camera games' data
#include "src/AM/q840/play/game_w.h"

#include <cstdio>  // printf: debug lines
#include <cstring> // memset, memcpy

namespace {

#define OVL_FILE(n) "\\DAZ70418\\DATA" #n ".BIN;1"
#define OVL_DATA(n) {disc_file(n), disc_file(n), disc_file(n), disc_file(n), disc_file(n), disc_file(n)}
#define OVL_ROW(file, addr, end, data) \
  {OVL_LOAD_ADDR, file, {}, {}, addr, data, OVL_INIT_ADDR, OVL_MAIN_ADDR, OVL_TERM_ADDR, end}

// Where the location scan stands.
struct SopWork {
  s32 step; // 0, 1, 2, 10
  s32 num;  // row 0..11
} g_sop;

constexpr u32 CACHE_DATA_WRITEBACK = 0;
constexpr u32 CACHE_INSTRUCTION = 2;

// Words of the image header the loader reads.
constexpr u32 OVL_WORD_SIZE = 2;
constexpr u32 OVL_WORD_ZERO = 5;
constexpr u32 OVL_WORD_INIT_START = 6;
constexpr u32 OVL_WORD_INIT_END = 7;
constexpr u32 OVL_WORDS_READ = 8;

u32 word_at(u32 addr) {
  u32 v;
  std::memcpy(&v, ee_ptr(addr, 4), 4);
  return v;
}

void call_void(OvlFn fn, u32 addr, const char* what) {
  if (fn)
    fn();
  else
    std::printf("ovl: no %s function at %08x\n", what, addr);
}

// The module's main; 1 (done) when the image has no main function.
s32 call_main(u32 link, u32 addr, s32 arg) {
  auto fn = reinterpret_cast<s32 (*)(s32)>(ovl_fn_at(link, addr));
  if (fn) return fn(arg);
  std::printf("ovl: no main function at %08x\n", addr);
  return 1;
}

// The load-request slot's flags when it holds this row's data file, else 0:
// a pre-read of another module's data does not count for this one.
u32 pre_read_flags(const _tag_cOlData* row) {
  if (load_req_entry() != ovl_data_file(row) || load_req_dst() != row->data_addr) return 0;
  return load_req_flags();
}

// A module's data read replaces whatever lay in its data area: when that
// is the texture-bank area, no bank is in it any more.
void data_area_taken(const _tag_cOlData* row, const DiscFileEntry* entry) {
  u64 end = static_cast<u64>(row->data_addr) + static_cast<u64>(disc_entry_length(*entry)) * DISC_SECTOR_SIZE;
  if (row->data_addr < TEX_BANK_ADDR + TEX_BANK_BYTES && TEX_BANK_ADDR < end) g_game_w.rloadtex_num = 0;
}

// The data file of `row`, read in whole sectors, ends inside its area.
bool data_fits(const _tag_cOlData* row, const DiscFileEntry& entry) {
  u64 bytes = static_cast<u64>(disc_entry_length(entry)) * DISC_SECTOR_SIZE;
  return row->data_addr && row->data_addr < row->data_end && bytes <= row->data_end - row->data_addr;
}

void data_refused(const _tag_cOlData* row, const DiscFileEntry& entry) {
  std::printf("ovl: %s: its data file of %u sectors does not fit its area %08x-%08x; not loaded\n", row->prog_file,
              disc_entry_length(entry), row->data_addr, row->data_end);
}

// The image of `row`, read in whole sectors, fits the load area.
bool image_fits(const _tag_cOlData* row) {
  u64 bytes = (static_cast<u64>(row->fp.size) + DISC_SECTOR_SIZE - 1) / DISC_SECTOR_SIZE * DISC_SECTOR_SIZE;
  return row->prog_addr >= OVL_LOAD_ADDR && row->prog_addr < OVL_LOAD_END && bytes <= OVL_LOAD_END - row->prog_addr;
}

} // namespace

// Each data area ends where the next fixed area begins: the memory song's
// area at the streamed song's header, the endless data at the memory
// song's area, the shared load area at the song audio's areas, and the
// block game's data at the end of the texture-bank area it lies in, and the
// camera games' data at the modules' area, above the font pictures.
constexpr u32 MOD_DATA_END = SD_SONG_HEAD_ADDR;
constexpr u32 MOD_ENDLESS_DATA_END = SD_MEM_SONG_ADDR;
constexpr u32 LOAD_AREA_DATA_END = SD_MEM_SONG_ADDR;
constexpr u32 MOD_BLOCK_DATA_END = TEX_BANK_ADDR + TEX_BANK_BYTES;
static_assert(MOD_DATA_ADDR < MOD_DATA_END && MOD_ENDLESS_DATA_ADDR < MOD_ENDLESS_DATA_END &&
              LOAD_AREA_ADDR < LOAD_AREA_DATA_END && MOD_BLOCK_DATA_ADDR >= TEX_BANK_ADDR &&
              MOD_BLOCK_DATA_ADDR < MOD_BLOCK_DATA_END && MOD_CAMERA_DATA_ADDR < MOD_CAMERA_DATA_END);
static_assert(TEX_SYS_PICT_ADDR + TEX_SYS_PICT_SIZE <= MOD_CAMERA_DATA_ADDR);

_tag_cOlData tblOlData[OVL_ROWS] = {
    OVL_ROW(OVL_FILE(00), MOD_DATA_ADDR, MOD_DATA_END, OVL_DATA(308)),                 // information
    OVL_ROW(OVL_FILE(01), LOAD_AREA_ADDR, LOAD_AREA_DATA_END, OVL_DATA(310)),          // run mini-game
    OVL_ROW(OVL_FILE(02), MOD_DATA_ADDR, MOD_DATA_END, OVL_DATA(311)),                 // coconut mini-game
    OVL_ROW(OVL_FILE(03), MOD_DATA_ADDR, MOD_DATA_END, OVL_DATA(309)),                 // lesson
    OVL_ROW(OVL_FILE(04), MOD_DATA_ADDR, MOD_DATA_END, OVL_DATA(313)),                 // workout
    OVL_ROW(OVL_FILE(05), MOD_DATA_ADDR, MOD_DATA_END, OVL_DATA(314)),                 // records
    OVL_ROW(OVL_FILE(06), MOD_DATA_ADDR, MOD_DATA_END, OVL_DATA(315)),                 // options
    OVL_ROW(OVL_FILE(07), MOD_ENDLESS_DATA_ADDR, MOD_ENDLESS_DATA_END, OVL_DATA(316)), // endless
    OVL_ROW(OVL_FILE(08), MOD_CAMERA_DATA_ADDR, MOD_CAMERA_DATA_END, OVL_DATA(312)),   // camera games
    OVL_ROW(OVL_FILE(09), MOD_BLOCK_DATA_ADDR, MOD_BLOCK_DATA_END, OVL_DATA(317)),     // block mini-game
    OVL_ROW(OVL_FILE(10), MOD_DATA_ADDR, MOD_DATA_END, OVL_DATA(318)),                 // eat mini-game
};

_tag_cOlWork olwork;

void SetOverlayPos_init() { g_sop.step = 0; }

int SetOverlayPos_main() {
  switch (g_sop.step) {
    case 0:
      g_sop.num = 0;
      g_sop.step = 1;
      break;
    case 1:
      g_sop.step = g_sop.num < OVL_ROWS ? 2 : 10;
      break;
    case 2: {
      _tag_cOlData& row = tblOlData[g_sop.num];
      if (sceCdSearchFile(&row.fp, row.prog_file)) {
        std::printf("%s:%d,%d\n", row.prog_file, static_cast<int>(row.fp.lsn), static_cast<int>(row.fp.size));
        row.prog_pos = disc_entry_make(0, row.fp.lsn, (row.fp.size + DISC_SECTOR_SIZE - 1) / DISC_SECTOR_SIZE);
        g_sop.num++;
        g_sop.step = 1;
      } else {
        std::printf("><:%s\n", row.prog_file);
      }
      break;
    }
    case 10:
      return 1;
  }
  return 0;
}

void ovl_slot_bind(int slot, int id, _tag_cOlData* row) {
  if (slot < 0 || slot >= OVL_SLOTS) return;
  olwork.module[slot] = {0, id, row};
}

const DiscFileEntry* ovl_data_file(const _tag_cOlData* row) {
  int language = sys_get_language();
  if (language < 0 || language >= OVL_LANGUAGES) language = 0;
  return row->data_file[language];
}

u32 ovl_data_room(const _tag_cOlData* row) {
  const DiscFileEntry* entry = row ? ovl_data_file(row) : nullptr;
  return entry && data_fits(row, *entry) ? disc_entry_length(*entry) * DISC_SECTOR_SIZE : 0;
}

void ovl_pre_read(const _tag_cOlData* row) {
  const DiscFileEntry* entry = ovl_data_file(row);
  if (!entry || !row->data_addr) return;
  if (!data_fits(row, *entry)) {
    data_refused(row, *entry);
    return;
  }
  load_req_start(entry, row->data_addr);
  data_area_taken(row, entry);
}

int Main_Overlay(int slot) {
  if (slot < 0 || slot >= OVL_SLOTS) return 1;
  _tag_cOlModule& m = olwork.module[slot];
  _tag_cOlData* row = m.data;
  if (!row) {
    std::printf("ovl: slot %d has no module\n", slot);
    return 1;
  }
  switch (m.step) {
    case 0:
      loading_ring_reset();
      m.step = 1;
      break;
    case 1: {
      loading_ring_draw();
      u32 flags = row->data_addr ? pre_read_flags(row) : 0;
      if (!row->data_addr || flags & LOAD_REQ_DONE)
        m.step = 4;
      else
        m.step = flags & LOAD_REQ_STARTED ? 3 : 2;
      break;
    }
    case 2: {
      loading_ring_draw();
      const DiscFileEntry* entry = ovl_data_file(row);
      if (!entry) {
        std::printf("ovl: %s: its data file is not in the pack\n", row->prog_file);
        m.step = 4;
      } else if (!data_fits(row, *entry)) {
        data_refused(row, *entry);
        m.step = 4;
      } else if (file_read(entry, row->data_addr)) {
        data_area_taken(row, entry);
        m.step = 3;
      }
      break;
    }
    case 3:
      loading_ring_draw();
      if (file_read_wait() == 1) m.step = 4;
      break;
    case 4:
      loading_ring_draw();
      m.step = 7;
      break;
    case 7:
      loading_ring_draw();
      if (!image_fits(row)) {
        std::printf("ovl: %s: %u bytes do not fit the load area %08x-%08x; not loaded\n", row->prog_file,
                    row->fp.size, OVL_LOAD_ADDR, OVL_LOAD_END);
        m.step = 12;
      } else if (file_read(&row->prog_pos, row->prog_addr)) {
        m.step = 8;
      }
      break;
    case 8:
      loading_ring_draw();
      if (file_read_wait() == 1) {
        if (ovl_start(row->prog_addr, row->fp.size)) {
          m.step = 9;
        } else {
          std::printf("ovl: %s: not started\n", row->prog_file);
          m.step = 12;
        }
      }
      break;
    case 9:
      call_void(ovl_fn_at(row->prog_addr, row->init_func), row->init_func, "init");
      m.step = 10;
      break;
    case 10:
      if (call_main(row->prog_addr, row->main_func, 0) == 1) m.step = 11;
      break;
    case 11:
      call_void(ovl_fn_at(row->prog_addr, row->term_func), row->term_func, "term");
      m.step = 12;
      break;
    case 12:
      return 1;
  }
  return 0;
}

int ovl_start(u32 image, u32 size) {
  if (image < OVL_LOAD_ADDR || image >= OVL_LOAD_END || size > OVL_LOAD_END - image ||
      size < OVL_WORDS_READ * 4) {
    std::printf("ovl: an image of %u bytes at %08x does not fit the load area\n", size, image);
    return 0;
  }
  u32 own_size = word_at(image + 4 * OVL_WORD_SIZE);
  u32 z = word_at(image + 4 * OVL_WORD_ZERO);
  u32 start = word_at(image + 4 * OVL_WORD_INIT_START);
  u32 end = word_at(image + 4 * OVL_WORD_INIT_END);
  u32 image_end = image + size;
  if (own_size != size) {
    std::printf("ovl: the image says it is %u bytes; the file is %u\n", own_size, size);
    return 0;
  }
  if (z > OVL_LOAD_END - image_end) {
    std::printf("ovl: a zero area of %u bytes after %08x reaches past the load area's end %08x\n", z, image_end,
                OVL_LOAD_END);
    return 0;
  }
  if (start < image || start > end || end > image_end || (end - start) % 4 != 0 || start % 4 != 0) {
    std::printf("ovl: the initialiser list %08x-%08x lies outside the image %08x-%08x\n", start, end, image,
                image_end);
    return 0;
  }
  FlushCache(CACHE_DATA_WRITEBACK);
  FlushCache(CACHE_INSTRUCTION);
  if (z) std::memset(ee_ptr(image_end, z), 0, z);
  ovl_call_list(start, end);
  return 1;
}

void ovl_call_list(u32 start, u32 end) {
  for (u32 a = start; a < end && end - a >= 4; a += 4) {
    if (!ee_range_ok(a, 4)) return;
    u32 fn = word_at(a);
    call_void(ovl_init_fn_at(OVL_LOAD_ADDR, fn), fn, "initialiser");
  }
}
