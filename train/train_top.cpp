// The training mode's entry points, its loading states (texture bank,
// font bank, the training pack read and decoded, the bump area carved into
// the banner buffer, the kanji work and the chart area, the pictures
// registered) and the pack's pictures and text lines.
#include "train/train.h"

#include "core/file.h"                  // disc_file, file_read, file_read_wait
#include "core/filepack.h"              // lz_decode_edit
#include "core/mem_map.h"               // LOAD_AREA_ADDR, MOD_DATA_ADDR, RES_BANNER_PACK_ADDR
#include "data/banner_pack.h"           // BANNER_ITEM_HEAD, BANNER_PICTURE_LARGE
#include "data/info.h"                  // info_check_edit_end
#include "platform/ee/ee.h"             // ee_ptr, ee_addr, EE_RAM_SIZE
#include "platform/le.h"                // le_get32
#include "render/font.h"                // font_load_bank, font_bank_done, font_kanji_set_work, font_tex_slot_reset
#include "render/spr.h"                 // spr_reset_load_set, spr_register_image, spr_get_load_addr
#include "render/tex.h"                 // tex_clear_all
#include "src/AM/q840/play/game_w.h"    // g_game_w.last_data_addr
#include "src/AM/q840/play/play_seam.h" // play_seam().tex_bank_load

#include <cstdio>  // printf
#include <cstring> // memset, memchr

u32 train_pad_trigger, train_pad_repeat, train_pad_held;
TrainBarRange train_bar_range[2];
u8* train_pack;
u32 train_pack_size;
u8* train_banner_buf;
u8* train_chart_area;
u32* train_palette_buf;

namespace {

TrainWork g_work;

// The compressed pack is read into the memory song's area (training runs
// stream their songs).
constexpr u32 PACK_READ_ADDR = MOD_DATA_ADDR;
constexpr int TEX_BANK_TRAIN = 3;
constexpr u32 SPR_LOAD_FLAGS = 96;

u8* bump_take(u32 n) {
  u8* p = g_game_w.last_data_addr;
  g_game_w.last_data_addr = p + ((n + 15) & ~15u);
  return p;
}

void bump_to(u32 addr) {
  u32 at = (addr + 15) & ~15u;
  if (at > ee_addr(g_game_w.last_data_addr) && at < EE_RAM_SIZE) g_game_w.last_data_addr = ee_ptr(at, 16);
}

bool decode_pack() {
  const DiscFileEntry* e = disc_file(TRAIN_PACK_FILE);
  train_pack = g_game_w.last_data_addr;
  train_pack_size = 0;
  if (e == nullptr) return false;
  // The read is whole sectors, at most the pack's area.
  u32 sectors = disc_entry_length(*e);
  if (sectors > TRAIN_PACK_SECTORS) sectors = TRAIN_PACK_SECTORS;
  u32 src_len = sectors * DISC_SECTOR_SIZE;
  u32 room = EE_RAM_SIZE - ee_addr(train_pack);
  if (room > TRAIN_PACK_BYTES) room = TRAIN_PACK_BYTES;
  s32 n = lz_decode_edit(ee_ptr(PACK_READ_ADDR, src_len), src_len, train_pack, room);
  if (n < 0) {
    std::printf("train: the training pack does not decode; its screens stay empty\n");
    return false;
  }
  train_pack_size = static_cast<u32>(n);
  bump_take(train_pack_size);
  return true;
}

// Sprite 161 starts as the large banner of the banner pack's first item,
// decoded into the banner buffer; both offsets come from the disc and are
// checked against the pack.
void register_first_banner() {
  constexpr u32 pack_bytes = RES_CHART_PACK_ADDR - RES_BANNER_PACK_ADDR;
  const u8* pack = ee_ptr(RES_BANNER_PACK_ADDR, pack_bytes);
  if (pack == nullptr) return;
  u32 item = le_get32(pack);
  if (item > pack_bytes - BANNER_ITEM_HEAD) return;
  u32 picture = le_get32(pack + item + 4 * BANNER_PICTURE_LARGE);
  if (picture >= pack_bytes - item) return;
  // Decoded within the banner buffer only.
  s32 n = lz_decode_edit(pack + item + picture, pack_bytes - item - picture, train_banner_buf, TRAIN_BANNER_BYTES);
  if (n > 0) spr_register_image(ee_addr(train_banner_buf), TRAIN_BANNER_TEX);
}

} // namespace

TrainWork* train_get_work() { return &g_work; }

void train_wipe_reset(TrainWipe* w, int state) {
  std::memset(w, 0, sizeof *w);
  w->count = 11;
  w->state = state;
  for (int i = 0; i < w->count; i++) {
    w->y[i] = -200 + 21 * i;
    w->height[i] = 19;
    bool last = i == w->count - 1;
    w->alpha[i] = last ? 0 : 255;
    w->alpha2[i] = last ? 0 : 16;
  }
}

void train_mode_init() {
  std::memset(&g_work, 0, sizeof g_work);
  g_work.load_state = 0;
  tex_clear_all();
  g_game_w.last_data_addr = ee_ptr(LOAD_AREA_ADDR, 16);
  train_palette_buf = nullptr;
  train_wipe_reset(&g_work.wipe, 3);
  info_check_edit_end();
}

int train_load_textures() {
  TrainWork& w = g_work;
  // Through the sprite stack, so that the pictures the result display
  // loads later take the slots after these and never these.
  w.tex_base = spr_get_count();
  int n = 0;
  for (int i = 0; i < TRAIN_PICTURES; i++) {
    u32 at = train_picture_offsets[i];
    u32 next = i + 1 < TRAIN_PICTURES ? train_picture_offsets[i + 1] : TRAIN_PACK_TEXTBANK;
    if (train_pack == nullptr || next > train_pack_size) break;
    // A picture refused ends the run: the slots stay tex_base + i.
    if (spr_register_image(ee_addr(train_pack + at), TRAIN_SPRITE_BASE + i, next - at) < 0) break;
    n++;
  }
  return n;
}

const char* train_text_line(int n, u32* len) {
  if (len) *len = 0;
  if (n < 0 || n >= TRAIN_TEXT_LINES || train_pack == nullptr) return nullptr;
  u32 at = TRAIN_PACK_TEXT + static_cast<u32>(n) * TRAIN_TEXT_LINE;
  if (at + TRAIN_TEXT_LINE > train_pack_size) return nullptr;
  const char* s = reinterpret_cast<const char*>(train_pack + at);
  const void* end = std::memchr(s, '#', TRAIN_TEXT_LINE);
  if (len) *len = end ? static_cast<u32>(static_cast<const char*>(end) - s) : TRAIN_TEXT_LINE;
  return s;
}

const u8* train_pack_textbank() {
  if (train_pack == nullptr || train_pack_size < TRAIN_PACK_TEXT) return nullptr;
  return train_pack + TRAIN_PACK_TEXTBANK;
}

int train_mode_main() {
  TrainWork& w = g_work;
  switch (w.load_state) {
    case 0:
      if (play_seam().tex_bank_load(TEX_BANK_TRAIN) != 1) return 0;
      font_tex_slot_reset();
      spr_reset_load_set(SPR_LOAD_FLAGS);
      // The bank's pictures were decoded at the bump pointer: the font bank
      // and the pack go after them, not over them.
      bump_to(spr_get_load_addr());
      w.load_state = 1;
      return 0;
    case 1:
      if (font_load_bank(0, bump_take(TRAIN_FONT_RESERVE)) == 0) {
        g_game_w.last_data_addr -= (TRAIN_FONT_RESERVE + 15) & ~15u;
        return 0;
      }
      w.load_state = 2;
      return 0;
    case 2:
      if (font_bank_done() != 1) return 0;
      font_bank_bind(0);
      w.load_state = 4;
      return 0;
    case 4: {
      const DiscFileEntry* e = disc_file(TRAIN_PACK_FILE);
      if (e == nullptr) {
        w.load_state = 6; // no pack on the disc: the mode runs without its pictures
        return 0;
      }
      if (file_read(e, PACK_READ_ADDR) != 0) w.load_state = 5;
      return 0;
    }
    case 5:
      if (file_read_wait() == 1) w.load_state = 6;
      return 0;
    case 6: {
      decode_pack();
      train_banner_buf = bump_take(TRAIN_BANNER_BYTES);
      spr_set_load_addr(ee_addr(train_banner_buf));
      register_first_banner();
      u8* kanji = bump_take(TRAIN_KANJI_RESERVE);
      font_kanji_set_work(ee_addr(kanji), 256, TRAIN_KANJI_RESERVE);
      train_chart_area = bump_take(TRAIN_CHART_BYTES);
      train_palette_buf = reinterpret_cast<u32*>(bump_take(TRAIN_PALETTE_BYTES));
      train_load_textures();
      w.loop_state = TRAIN_LOOP_SETUP;
      w.load_state = 7;
      return 0;
    }
    case 7: return static_cast<int>(train_main());
    default: w.load_state = 0; return 0;
  }
}

void train_mode_term() { font_bank_release(0); }

void SetPreRead_Train() {}

void train_boot() {}

u8 train_is_menu_open() { return g_work.result_popup_open; }

void train_seam_install() {
  PlaySeam s{};
  s.train_is_menu_open = train_is_menu_open;
  play_seam_set(s);
}
