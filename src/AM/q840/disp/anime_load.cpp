// The instructor animations' load: each side's file read into its area
// over the dancers' data, and the loaded flags.
#include "src/AM/q840/disp/anime.h"

#include "core/file.h" // disc_file, file_read, file_read_wait
#include "src/AM/q840/play/game_w.h"

void ps2dancerBreakDataArea();

u32 anime_area(int side) { return side == 0 ? ANIME_AREA_1P : ANIME_AREA_2P; }

int sysReadAnimeInit2(int side) {
  ps2dancerBreakDataArea();
  const DiscFileEntry* e = disc_file(side == 0 ? ANIME_FILE_1P : ANIME_FILE_2P);
  // A file larger than its area is not read: the figure's frames then
  // fail to decode and it is not shown.
  if (!e || disc_entry_length(*e) * DISC_SECTOR_SIZE > ANIME_FILE_BYTES) return 1;
  return file_read(e, anime_area(side)) ? 1 : 0;
}

int sysReadAnimeWait2(int side) {
  if (!file_read_wait()) return 0;
  (side == 0 ? SetBeginnerFlg1p : SetBeginnerFlg2p)(1);
  return 1;
}

void SetBeginnerFlg1p(int value) { g_game_w.anime1_load_flg = static_cast<u8>(value); }
void SetBeginnerFlg2p(int value) { g_game_w.anime2_load_flg = static_cast<u8>(value); }
