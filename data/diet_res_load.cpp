// The workout's resource load, run by the workout front end before its
// screens: texture bank 3, the workout icon pack, the sound data file, the
// workout data files 420 and 421, then the message window's picture. One
// step a frame: a step that completes lets the next one run in the same
// frame, except the bank's; a read the disc reader refuses is asked for
// again on the next frame.
//
// Needs the texture-bank switch, the workout icon loader, the sound data
// file's load, the disc reader and the message window's picture load. Files
// 420 and 421 are read to their areas and cut to them; nothing reads them
// there.
#include "data/diet.h"

#include "core/file.h"     // file_read_ex, file_read_wait, disc_file
#include "core/resident.h" // tex_bank_load
#include "core/song.h"     // SdFileLoadInit, SdFileLoadStep
#include "data/cmes.h"     // cmes_window_load_reset, cmes_window_load
#include "data/diet_mc.h"  // diet_mc_icon_reset, diet_mc_load_icon
#include "data/mc_mem.h"   // the areas of the files

#include <cstdio> // printf

namespace {

constexpr int WORKOUT_TEX_BANK = 3;

enum Step : s32 {
  BANK, ICON_RESET, ICON, SOUND_SET, SOUND, READ_420, WAIT_420, READ_421, WAIT_421, WINDOW_RESET, WINDOW,
};

struct DataFile {
  u32 file;
  u32 addr;
  u32 bytes;
};
constexpr DataFile k_data_files[2] = {
    {420, DIET_DATA420_ADDR, DIET_DATA420_BYTES},
    {421, DIET_DATA421_ADDR, DIET_DATA421_BYTES},
};

s32 g_step;

// Starts reading a workout data file into its area; false when the reader
// refused (ask again next frame).
bool read_start(const DataFile& f) {
  const DiscFileEntry* e = disc_file(f.file);
  if (!file_read_ex(e, f.addr, static_cast<s32>(f.bytes), 0)) return false;
  if (e && disc_entry_length(*e) * DISC_SECTOR_SIZE > f.bytes)
    std::printf("workout data file %u is larger than its area of %u bytes; the rest is not read\n", f.file,
                f.bytes);
  return true;
}

} // namespace

void diet_res_load_enter() {}

int diet_res_load_step() {
  switch (g_step) {
    case BANK:
      if (tex_bank_load(WORKOUT_TEX_BANK) == 1) g_step = ICON_RESET;
      return 0;
    case ICON_RESET:
      diet_mc_icon_reset();
      g_step = ICON;
      [[fallthrough]];
    case ICON:
      if (diet_mc_load_icon() != 1) return 0;
      g_step = SOUND_SET;
      [[fallthrough]];
    case SOUND_SET:
      SdFileLoadInit(DIET_SOUND_DATA_ADDR, DIET_SOUND_DATA_BYTES);
      g_step = SOUND;
      [[fallthrough]];
    case SOUND:
      if (SdFileLoadStep() != 1) return 0;
      g_step = READ_420;
      [[fallthrough]];
    case READ_420:
      if (!read_start(k_data_files[0])) return 0;
      g_step = WAIT_420;
      [[fallthrough]];
    case WAIT_420:
      if (file_read_wait() != 1) return 0;
      g_step = READ_421;
      [[fallthrough]];
    case READ_421:
      if (!read_start(k_data_files[1])) return 0;
      g_step = WAIT_421;
      [[fallthrough]];
    case WAIT_421:
      if (file_read_wait() != 1) return 0;
      g_step = WINDOW_RESET;
      [[fallthrough]];
    case WINDOW_RESET:
      cmes_window_load_reset();
      g_step = WINDOW;
      [[fallthrough]];
    case WINDOW:
      return cmes_window_load() == 1 ? 1 : 0;
  }
  return 0;
}

void diet_res_load_leave() { g_step = BANK; }
