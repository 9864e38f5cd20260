// The step machine of top-level task 3: the resident files (read once per
// power-on into their fixed areas), the game start, then the game step
// every frame; the loaded flags; and the texture-bank switch the scenes use.
//
// Needs the disc reader, the texture slots (the two system pictures) and
// the launcher glue's requests. Each file is checked against its memory
// area before it is read: a file larger than its area is cut to the area.
#include "core/resident.h"

#include "core/boot.h"           // system_boot, game_step
#include "core/file.h"           // file_read, file_read_wait, disc_file
#include "core/resident_areas.h" // the areas and the bank files
#include "core/sound.h"          // SdRequest
#include "core/sys_w.h"          // read_flag, start_time
#include "core/util.h"           // loading ring
#include "render/render.h"       // tex_register
#include "src/AM/q840/play/game_w.h"
#include "src/sys/sys_demo.h" // end-screen and break requests

#include <cstdio> // printf: debug lines

namespace {

enum {
  RES_FIRST_FILE = 1, // steps 1..10 read the resident files
  RES_BANK = 7,
  RES_LAST_FILE = 10,
  RES_GAME_START = 12,
  RES_GAME_RUN = 13,
  RES_WAIT_READ = 14,
  RES_BREAK = 15,
};

constexpr int TEX_SLOT_SYS_PICTURE_A = 252;
constexpr int TEX_SLOT_SYS_PICTURE_B = 253;
// Frames of loading after which the overlay shows.
constexpr s32 BANK_OVERLAY_DELAY = 210;

// One step of the reader: the area (its row in k_resident_areas), the
// loaded flag, and the texture slot registered from it (0 none).
struct ResStep {
  int area;
  int flag;
  int tex_slot;
};

// Steps 1-6 and 8-10; step 7 is the texture bank.
const ResStep k_steps[RES_LAST_FILE + 1] = {
    {-1, -1, 0}, {0, 0, 0}, {1, 1, TEX_SLOT_SYS_PICTURE_A}, {2, 2, TEX_SLOT_SYS_PICTURE_B}, {3, 3, 0},
    {4, 4, 0},   {5, 5, 0}, {-1, -1, 0},                    {6, 6, 0},                      {7, 7, 0},
    {8, 8, 0},
};

struct ResidentWork {
  s32 step;
  s32 return_step;
  s32 game_started; // kept over run resets
  s32 bad_said;     // a bank out of range was reported
  s32 bad_bank;     // the last one
} g_res;

// Starts the read of `entry` into an area of `area_bytes` at `dst`; what
// file_read answers. A file larger than its area is cut to the area (a
// line says so); a file the pack lacks is never read (a line says so, and
// the caller counts it as taken).
int read_into_area(u32 number, const DiscFileEntry* entry, u32 dst, u32 area_bytes) {
  if (!entry) {
    std::printf("resident: file %u is not in the pack; area %08x left as it is\n", number, dst);
    return 1;
  }
  u32 bytes = disc_entry_length(*entry) * DISC_SECTOR_SIZE;
  if (bytes <= area_bytes) return file_read(entry, dst);
  int taken = file_read_ex(entry, dst, static_cast<s32>(area_bytes), 0);
  if (taken) std::printf("resident: file %u is %u bytes; only its first %u fit at %08x\n", number, bytes, area_bytes, dst);
  return taken;
}

int bank_valid(int bank) { return bank >= 1 && bank <= 3; }

int bank_read(int bank) {
  u32 file = k_tex_bank_files[bank - 1];
  return read_into_area(file, disc_file(file), TEX_BANK_ADDR, TEX_BANK_BYTES);
}

// One of steps 1-6 and 8-10.
void file_step(int step) {
  const ResStep& s = k_steps[step];
  const ResidentArea& a = k_resident_areas[s.area];
  if (res_loaded_test(s.flag)) {
    if (s.tex_slot) tex_register(a.addr, s.tex_slot);
    g_res.step = step == RES_LAST_FILE ? 11 : step + 1;
    return;
  }
  if (!read_into_area(a.file, disc_file(a.file), a.addr, a.bytes)) return;
  res_loaded_set(s.flag);
  g_res.return_step = s.tex_slot ? step : (step == RES_LAST_FILE ? 11 : step + 1);
  g_res.step = RES_WAIT_READ;
}

} // namespace

int resident_game_started() { return g_res.game_started; }

void resident_load_reset() {
  g_res.step = 0;
  loading_ring_reset();
}

void resident_load() {
  switch (g_res.step) {
    case 0:
      if (sysDemoGetEndScreenRequest() == 3) {
        // The run after the end: the frame loop leaves on the next frame.
        SdRequest(SD_CODE_STOP_MUSIC);
        sysDemoSetMainLoopBreakRequest(1);
        g_res.step = RES_BREAK;
      } else {
        g_res.step = RES_FIRST_FILE;
      }
      break;
    case RES_BANK:
      if (tex_bank_load(1) == 1) g_res.step = RES_BANK + 1;
      break;
    case 11:
      g_res.step = RES_GAME_START;
      break;
    case RES_GAME_START:
      g_res.game_started = 1;
      system_boot();
      g_res.step = RES_GAME_RUN;
      sysDemoSetEndScreenRequest(1);
      break;
    case RES_GAME_RUN:
      game_step();
      break;
    case RES_WAIT_READ:
      if (file_read_wait() == 1) g_res.step = g_res.return_step;
      break;
    case RES_BREAK:
    case 16:
    case 17:
      sysDemoSetMainLoopBreakRequest(1);
      break;
    default:
      if (g_res.step >= RES_FIRST_FILE && g_res.step <= RES_LAST_FILE) file_step(g_res.step);
      break;
  }
  if (!g_res.game_started)
    loading_ring_draw();
  else
    now_loading_disp();
}

int tex_bank_load(int bank) {
  if (!bank_valid(bank)) {
    // Callers take 255 as "busy" and ask again: say once why it never ends.
    if (!g_res.bad_said || bank != g_res.bad_bank) std::printf("tex_bank_load: bank %d is not 1 to 3\n", bank);
    g_res.bad_said = 1;
    g_res.bad_bank = bank;
    g_game_w.rloadtex_num = 0;
    return 255;
  }
  g_sys_w.read_flag = 1;
  g_sys_w.start_time = BANK_OVERLAY_DELAY;
  if (bank != g_game_w.rloadtex_num) {
    SdRequest(SD_CODE_CUE_SCREEN);
    if (file_read_wait() == 0) return 255;
    if (bank_read(bank)) g_game_w.rloadtex_num = bank;
    return 0;
  }
  return file_read_wait() == 1 ? 1 : 0;
}

int tex_bank_request(int bank) {
  if (!bank_valid(bank)) return 0;
  if (bank == g_game_w.rloadtex_num) return 1;
  if (!bank_read(bank)) return 0;
  g_game_w.rloadtex_num = bank;
  return 1;
}
