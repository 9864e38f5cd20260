// The card prompt of the edit-play list: a bank entry checks the card's
// edit library (state 1), asks whether to load the bank (state 4), loads
// it (state 2) or shows why it cannot (state 3, a message that closes by
// itself after two seconds). Its window grows from nothing and settles
// with a damped swing; the messages are written in the kanji font, which
// is unpacked the first time a prompt opens.
#include "select/msel_edit.h"

#include "core/mem_map.h"            // LOAD_AREA_ADDR, SD_MEM_SONG_ADDR
#include "core/pad.h"                // pad_trigger
#include "core/sound.h"              // snd_request
#include "data/cmes.h"               // cmes_window
#include "data/mc_mem.h"             // the Shift-JIS work buffer
#include "platform/ee/ee.h"          // ee_ptr, ee_addr
#include "render/font.h"             // font_put_kanji, font_load_bank
#include "render/font_bank.h"        // FONT_BANK0_BYTES
#include "render/gs_state.h"         // font_set_grey, font_set_z
#include "render/tex.h"              // tex_register
#include "select/msel.h"             // msel_work
#include "select/msel_int.h"         // sounds
#include "src/AM/q840/play/game_w.h" // g_game_w

#include <cmath> // sinf

namespace {

enum { CARD_OFF = 0, CARD_CHECK = 1, CARD_LOAD = 2, CARD_MESSAGE = 3, CARD_QUESTION = 4 };
enum { MSG_SEARCH = 0, MSG_LOAD_Q = 1, MSG_LOADING = 2, MSG_CHECK_FAIL = 3, MSG_LOAD_FAIL = 4, MSG_NO_DATA = 5,
       MSG_NO_CARD = 6, MSG_UNFORMATTED = 7 };
constexpr u32 SE_PROMPT = 0x6B, SE_CURSOR = 100, SE_CANCEL = 0xE;
constexpr int MESSAGE_FRAMES = 120;

// The window: its centre, its sizes, their growth a frame, and the phases
// their settling swings start from and fall by.
constexpr f32 WIN_Y = 108;
constexpr f32 WIN_W = 320, WIN_H = 92;
constexpr f32 GROW_W = 40, GROW_H = 11.5f;
constexpr f32 SWING_W = 25.132736f, SWING_H = 18.849552f, SWING_STEP = 0.5235987f;
constexpr u32 Z_WINDOW = 40000;
// The texture slot of the window's picture, above the sprites' slots.
constexpr int WINDOW_SLOT = 232;
// The glyph bank lies unpacked after the select's own data in the load
// area (its pictures reach well past the banner cache), below the song
// area.
constexpr u32 FONT_BANK_END = SD_MEM_SONG_ADDR;

const char* const k_messages[8] = {
    // データ検索中・・・
    "\x83\x66\x81\x5B\x83\x5E\x8C\x9F\x8D\xF5\x92\x86\x81\x45\x81\x45\x81\x45",
    // ロードしますか？
    "\x83\x8D\x81\x5B\x83\x68\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48",
    // ロード中です
    "\x83\x8D\x81\x5B\x83\x68\x92\x86\x82\xC5\x82\xB7",
    // チェックに失敗しました
    "\x83\x60\x83\x46\x83\x62\x83\x4E\x82\xC9\x8E\xB8\x94\x73\x82\xB5\x82\xDC\x82\xB5\x82\xBD",
    // ロードに失敗しました
    "\x83\x8D\x81\x5B\x83\x68\x82\xC9\x8E\xB8\x94\x73\x82\xB5\x82\xDC\x82\xB5\x82\xBD",
    // データがありません
    "\x83\x66\x81\x5B\x83\x5E\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1",
    // 差されていません
    "\x8D\xB7\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1",
    // フォーマットされていません
    "\x83\x74\x83\x48\x81\x5B\x83\x7D\x83\x62\x83\x67\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1",
};
// メモリーカード(PS2)が
const char* const k_card_line = "\x83\x81\x83\x82\x83\x8A\x81\x5B\x83\x4A\x81\x5B\x83\x68" "(PS2)" "\x82\xAA";

bool any_trigger(u32 mask) {
  for (int p = 0; p < 2; p++)
    if (msel_player_active(p) && (pad_trigger(p) & mask)) return true;
  return false;
}

void show(msel_work* w, int state, int message) {
  w->card_state = static_cast<u8>(state);
  w->card_message = static_cast<u8>(message);
  w->card_timer = 0;
  msel_card_prompt_reset(w);
}

// The check's answer: a card error, the banks it holds, or still running.
void check_step(msel_work* w) {
  int r = msel_edit_lib().edit_lib_size_check_msel();
  if (r == 0) return;
  if (r == -3) {
    show(w, CARD_MESSAGE, MSG_NO_CARD);
    snd_request(SE_PROMPT);
  } else if (r == -2) {
    show(w, CARD_MESSAGE, MSG_UNFORMATTED);
  } else if (r < 0) {
    show(w, CARD_MESSAGE, MSG_CHECK_FAIL);
  } else {
    // The card says how many banks its library holds: never more than five.
    w->bank_count = static_cast<u8>(msel_clamp(r - 1, 0, MSEL_LIB_BANKS));
    if (w->bank_count == 0 || w->bank_count < w->lib_bank) {
      show(w, CARD_MESSAGE, MSG_NO_DATA);
    } else {
      show(w, CARD_QUESTION, MSG_LOAD_Q);
      w->card_yes = 1;
    }
    snd_request(SE_PROMPT);
  }
}

void load_step(msel_work* w) {
  if (w->lib_bank < 1 || w->lib_bank > MSEL_LIB_BANKS) {
    show(w, CARD_MESSAGE, MSG_LOAD_FAIL);
    return;
  }
  int r = msel_edit_lib().edit_play_load_bank(w->lib_bank - 1);
  if (r == 0) return;
  if (r < 0) {
    show(w, CARD_MESSAGE, MSG_LOAD_FAIL);
    return;
  }
  w->card_state = CARD_OFF;
  w->card_list = 0;
  g_game_w.lib_loaded = 1;
  g_game_w.lib_sel_num = static_cast<u8>(w->lib_bank);
  msel_edit_rebuild(w);
  w->move_t = 16;
}

void message_step(msel_work* w) {
  if (any_trigger(PAD_CIRCLE)) {
    snd_request(MSEL_SE_DECIDE);
    w->card_state = CARD_OFF;
  } else if (any_trigger(PAD_CROSS)) {
    snd_request(SE_CANCEL);
    w->card_state = CARD_OFF;
  } else if (++w->card_timer >= MESSAGE_FRAMES) {
    w->card_state = CARD_OFF;
  }
}

void question_step(msel_work* w) {
  if (any_trigger(PAD_LEFT | PAD_RIGHT)) {
    w->card_yes = !w->card_yes;
    snd_request(SE_CURSOR);
  }
  if (!any_trigger(PAD_CIRCLE)) return;
  snd_request(MSEL_SE_DECIDE);
  if (w->card_yes) {
    w->card_state = CARD_LOAD;
    w->card_message = MSG_LOADING;
    msel_edit_lib().edit_card_job_reset();
  } else {
    w->card_state = CARD_OFF;
  }
}

// The kanji font and the window's picture: unpacked and registered once
// the first prompt opens.
void font_step(msel_work* w) {
  if (w->font_step == 0) {
    if (g_game_w.mode_select_beginner || (g_game_w.eyetoy_flag & 0x01)) return;
    if (g_game_w.last_data_addr == nullptr) return;
    u32 at = (ee_addr(g_game_w.last_data_addr) + 15) & ~15u;
    if (at < LOAD_AREA_ADDR || at > FONT_BANK_END - FONT_BANK0_BYTES) return;
    tex_register(CMES_WINDOW_ADDR, WINDOW_SLOT);
    if (!font_load_bank(0, ee_ptr(at, FONT_BANK0_BYTES))) return;
    g_game_w.last_data_addr = ee_ptr(at + FONT_BANK0_BYTES, 1);
    w->font_step = 1;
  }
  if (w->font_step == 1 && font_bank_done()) {
    font_bank_bind(0);
    font_kanji_set_work(MC_KANJI_WORK_ADDR, MC_KANJI_STRINGS, MC_KANJI_WORK_BYTES);
    w->font_step = 2;
    w->font_ready = 1;
  }
}

f32 drawn_size(f32 grown, f32 target, f32 a) { return grown < target ? grown : target + a * std::sin(a); }

void text(const char* s, f32 x, f32 y, int grey) {
  font_set_grey(static_cast<u32>(grey));
  font_set_z(static_cast<s32>(Z_WINDOW + 2));
  font_put_kanji(s, FONT_COLOUR | FONT_Z | FONT_CENTRE, x, y);
}

} // namespace

const char* msel_card_message(int message) { return message >= 0 && message < 8 ? k_messages[message] : nullptr; }

void msel_card_prompt_reset(msel_work* w) {
  w->prompt_w = w->prompt_h = 0;
  w->prompt_aw = SWING_W;
  w->prompt_ah = SWING_H;
}

void msel_card_prompt_grow(msel_work* w) {
  if (w->prompt_w < WIN_W) w->prompt_w = w->prompt_w + GROW_W > WIN_W ? WIN_W : w->prompt_w + GROW_W;
  else w->prompt_aw = w->prompt_aw > SWING_STEP ? w->prompt_aw - SWING_STEP : 0;
  if (w->prompt_h < WIN_H) w->prompt_h = w->prompt_h + GROW_H > WIN_H ? WIN_H : w->prompt_h + GROW_H;
  else w->prompt_ah = w->prompt_ah > SWING_STEP ? w->prompt_ah - SWING_STEP : 0;
}

void msel_card_update(msel_work* w) {
  const MselEditLib& lib = msel_edit_lib();
  if (lib.edit_card_tick() == 1 && w->card_list && w->card_message != MSG_LOAD_FAIL) {
    w->card_list = 0;
    msel_edit_rebuild(w);
  }
  if (w->card_state == CARD_OFF) return;
  font_step(w);
  switch (w->card_state) {
  case CARD_CHECK: check_step(w); break;
  case CARD_LOAD: load_step(w); break;
  case CARD_MESSAGE: message_step(w); break;
  case CARD_QUESTION: question_step(w); break;
  default: w->card_state = CARD_OFF; break;
  }
  msel_card_prompt_grow(w);
}

void msel_card_prompt_draw(msel_work* w) {
  if (w->card_state == CARD_OFF) return;
  f32 ww = drawn_size(w->prompt_w, WIN_W, w->prompt_aw);
  f32 hh = drawn_size(w->prompt_h, WIN_H, w->prompt_ah);
  cmes_window(0, WIN_Y, static_cast<int>(ww), static_cast<int>(hh), 128, Z_WINDOW, WINDOW_SLOT);
  if (w->prompt_w < WIN_W || w->prompt_h < WIN_H || !w->font_ready) return;
  const char* m = msel_card_message(w->card_message);
  if (!m) return;
  if (w->card_message == MSG_NO_CARD || w->card_message == MSG_UNFORMATTED) {
    text(k_card_line, 0, 86, 128);
    text(m, 0, 108, 128);
  } else {
    text(m, 0, 97, 128);
  }
  if (w->card_state == CARD_QUESTION) {
    text("YES", -32, 124, w->card_yes ? 128 : 64);
    text("NO", 32, 124, w->card_yes ? 64 : 128);
  }
}
