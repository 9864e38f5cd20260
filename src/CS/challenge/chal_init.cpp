// The challenge mode's set-up screen: it reads the challenge data file
// whole into the shared load area, decodes the message block, loads the
// font bank behind the file, registers the mode's pictures, clears the
// work and measures every song's chart in whole bars.
//
// The data file comes from the disc: a file that would reach the font
// bank's buffer is refused (a line, and the mode ends) before anything is
// read. Every chart decodes at one bump position within the room up to the
// song audio's area, and its chunk walk is bounded by the decoded bytes.
#include "src/CS/challenge/chal_sys.h"
#include "src/CS/challenge/chal_file.h" // CHAL_FILE_NUMBER, CHAL_FONT_BANK_OFFSET

#include "core/chart/chart.h" // chart_chunk_find
#include "core/file.h"        // disc_file, file_read, file_read_wait
#include "core/filepack.h"    // ofs_pack_decode
#include "core/mem_map.h"     // LOAD_AREA_ADDR, RES_CHART_PACK_ADDR, SD_MEM_SONG_ADDR
#include "src/AM/q840/play/play_seam.h" // play_seam().tex_bank_load
#include "core/sound.h"       // SdRequest
#include "core/util.h"        // draw_cancel
#include "data/minfo.h"       // minfo_get_by_dance, sprset_play_load
#include "platform/ee/ee.h"   // ee_ptr, ee_addr
#include "render/font.h"      // font_load_bank, font_bank_done, font_kanji_set_work
#include "render/font_bank.h" // FONT_BANK0_BYTES
#include "render/spr.h"       // spr_load, spr_register_image, spr_get_load_addr
#include "render/tex.h"       // tex_clear_all
#include "src/CS/game_flow.h" // usr_work

#include <algorithm> // min
#include <cstdio>    // printf

namespace {

constexpr u32 FONT_BANK_ADDR = LOAD_AREA_ADDR + CHAL_FONT_BANK_OFFSET;
// The bump area: from behind the font bank's buffer up to play's
// background areas, below the song audio, which play reads into the memory
// song's area.
constexpr u32 BUMP_ADDR = (FONT_BANK_ADDR + FONT_BANK0_BYTES + 15) & ~15u;
constexpr u32 BUMP_END = CHAL_BK_PIC_ADDR;
static_assert(BUMP_ADDR < BUMP_END);

constexpr int KANJI_ENTRIES = 256;
constexpr u32 KANJI_WORK_BYTES = 98304;
constexpr int TEX_BANK_CHALLENGE = 3;
constexpr int SPR_WINDOW = 162;
constexpr u32 SE_MODE_START = 21;
constexpr int SONGS_MEASURED = 66;
constexpr s32 BAR = 4096;

constexpr int k_bank_sprites[] = {17, 139, 140, 141, 143, 144, 145, 146, 148, 26, 27, 28, 29, 30, 31};

u32 round16(u32 n) { return (n + 15) & ~15u; }

u32 bump_room() {
  u32 at = ee_addr(g_game_w.last_data_addr);
  return at < BUMP_END ? BUMP_END - at : 0;
}

void bump_advance(u32 n) { g_game_w.last_data_addr += std::min(round16(n), bump_room()); }

// The read of the data file: the mode ends when the disc has no such file
// or it would reach the font bank's buffer.
int start_read(ChalWork* w) {
  const DiscFileEntry* e = disc_file(CHAL_FILE_NUMBER);
  u32 bytes = chal_init_file_bytes(e);
  if (bytes == 0) {
    std::printf("chal: the challenge data file (%u sectors) does not fit before the font bank; leaving the mode\n",
                e != nullptr ? disc_entry_length(*e) : 0);
    chal_set_step(CHAL_SCREEN_LEAVE);
    return 0;
  }
  if (file_read(e, LOAD_AREA_ADDR) == 0) return 0;
  chal_func_set_bin(LOAD_AREA_ADDR, bytes);
  w->step++;
  return 1;
}

} // namespace

u8* chal_bump_start() { return ee_ptr(BUMP_ADDR, 1); }

u32 chal_init_file_bytes(const DiscFileEntry* e) {
  u32 bytes = e != nullptr ? disc_entry_length(*e) * DISC_SECTOR_SIZE : 0;
  return bytes <= CHAL_FONT_BANK_OFFSET ? bytes : 0;
}

void chal_init(ChalWork* w) {
  switch (w->step) {
    case 0:
      tex_clear_all();
      draw_cancel();
      chal_sys_fade_init();
      w->step++;
      break;
    case 1: start_read(w); break;
    case 2:
      if (file_read_wait() != 0) w->step++;
      break;
    case 3: {
      u8* dst = g_game_w.last_data_addr;
      bump_advance(chal_func_decode_messages(dst, bump_room()));
      w->step++;
      break;
    }
    case 4:
      if (font_load_bank(0, ee_ptr(FONT_BANK_ADDR, FONT_BANK0_BYTES)) != 0) w->step++;
      break;
    case 5:
      if (font_bank_done() != 0) {
        font_kanji_set_work(ee_addr(g_game_w.last_data_addr), KANJI_ENTRIES, KANJI_WORK_BYTES);
        bump_advance(KANJI_WORK_BYTES);
        w->step++;
      }
      break;
    case 6: w->step++; break;
    case 7:
      if (play_seam().tex_bank_load(TEX_BANK_CHALLENGE) == 1) {
        chal_init_bind_tex();
        // The pictures were decoded at the bump pointer: what comes after
        // them starts behind them.
        u8* behind = ee_ptr(spr_get_load_addr(), 1);
        if (behind > g_game_w.last_data_addr) g_game_w.last_data_addr = behind;
        w->free_mem_addr = g_game_w.last_data_addr;
        w->step++;
      }
      break;
    case 8:
      usr_work[CHAL_USR_MODE_QUIT] = 1;
      chal_init_work(w);
      w->step++;
      break;
    case 9:
      g_game_w.last_data_addr = w->free_mem_addr;
      chal_calc_max_bar(w->max_bar);
      w->step = 10;
      break;
    case 10:
      chal_sys_fade_in_init();
      SdRequest(SE_MODE_START);
      chal_set_step(CHAL_STEP_NEXT);
      break;
    default: break;
  }
}

void chal_init_bind_tex() {
  sprset_play_load();
  for (int n : k_bank_sprites) spr_load(n);
  chal_bind_org();
  chal_get_work()->genwnd_tex_id = spr_register_image(RES_MODULE_DATA_ADDR, SPR_WINDOW);
}

void chal_init_work(ChalWork* w) {
  w->before_state = 0;
  w->cur_style = w->cur_level = 0;
  w->cur_subject = w->cur_side = 0;
  w->cursor_x = w->cursor_y = w->disp_top_subj = w->cur_line = 0;
  w->music_speed = 4.0f;
  w->music_num = 0;
  w->loaded_music_num = -1;
  w->start_pid_first = g_game_w.player[0].select == 1 ? 0 : 1;
  w->is_retry = 0;
  w->is_disp_unlock_mess = 1;
  w->is_unlock_unable[0] = w->is_unlock_unable[1] = 0;
  w->is_reset_flag = 1;
  w->is_disp_dancer = 0;
  w->vs_subj.cur_index = w->vs_subj.last = w->vs_subj.level = -1;
  w->vs_acc_point[0] = w->vs_acc_point[1] = 0;
  chal_bgm_init();
  chal_func_init_g_game_w_first();
}

s32 chal_chart_bars(const u8* chart, u32 len) {
  ChartChunk c;
  if (chart == nullptr || !chart_chunk_find(chart, len, CHART_CHUNK_EVENTS, &c)) return 0;
  u32 pairs = std::min(c.count, c.entry_bytes / 2);
  s64 start = 0, end = 0;
  for (u32 i = 0; i < pairs; i++) {
    if (c.entries[2 * i] != CHART_EV_GROUP) continue;
    if (c.entries[2 * i + 1] == CHART_EV_ORIGIN) start = chart_beat(c, i);
    if (c.entries[2 * i + 1] == CHART_EV_FINISH) end = chart_beat(c, i);
  }
  return static_cast<s32>((end - start + BAR - 1) / BAR);
}

void chal_calc_max_bar(s32* max_bar) {
  u8* at = g_game_w.last_data_addr;
  const u8* pack = ee_ptr(RES_CHART_PACK_ADDR, RES_CHART_PACK_BYTES);
  for (int i = 0; i < SONGS_MEASURED; i++) {
    max_bar[i] = 0;
    const music_info* m = minfo_get_by_dance(i + 1);
    if (m == nullptr || m->dance_num < 1 || at == nullptr) continue;
    s32 n = ofs_pack_decode(pack, RES_CHART_PACK_BYTES, static_cast<u32>(m->dance_num - 1), at, bump_room());
    if (n > 0) max_bar[i] = chal_chart_bars(at, static_cast<u32>(n));
  }
  g_game_w.last_data_addr = at;
}
