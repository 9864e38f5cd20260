// The edit-play list: entry 195 at the end of the song list opens it; it
// holds the songs that have playable edits for the main player's edit
// style, then the library banks 1 to 5 (entries 194 down to 190). UP and
// DOWN choose one of the song's edit names, CIRCLE (or SELECT, which then
// goes on to the option select) plays it, a bank entry starts the card
// prompt, CROSS goes back to the song list. The card list (the card's
// banks, then ten empty places) is built here too; nothing switches it on.
#include "select/msel_edit.h"

#include "core/pad.h"                // pad_trigger, pad_repeat
#include "core/sound.h"              // snd_request, bgm_stop
#include "core/sys_w.h"              // g_sys_w
#include "data/minfo.h"              // the song table
#include "data/savedata.h"           // SaveData.Option.TimeLimit
#include "select/msel.h"             // msel_work
#include "select/msel_int.h"         // sounds
#include "src/AM/q840/play/game_w.h" // g_game_w

#include <cstring> // memset

namespace {

constexpr u32 SE_CURSOR = 100;
constexpr u32 BAR_EDIT_BANK = 0x10, BAR_EDIT_SONG = 0x20;
// The songs the edit-play list looks at, in dance-number order.
constexpr int FIRST_SONG = 1, LAST_SONG = 66;
constexpr int CARD_EMPTY_PLACES = 10;
constexpr int NAMES_SHOWN = 5;
constexpr s32 TIMER_CREEP_FROM = 5040;

bool bank_entry(int e) { return e >= MSEL_BANK_5 && e <= MSEL_BANK_1; }

u16 entry_under(const msel_work* w) { return w->list_count ? w->list[w->cursor] : MSEL_NO_ENTRY; }

bool any_active_trigger(u32 mask) {
  for (int p = 0; p < 2; p++)
    if (msel_player_active(p) && (pad_trigger(p) & mask)) return true;
  return false;
}

} // namespace

bool msel_edit_entry_offered() {
  const G_GAME_W_& g = g_game_w;
  // Beginner and camera play do not load the prompt's kanji font.
  return g.oni_nonstop_mode == 0 && !g.diet_flg && !g.extra_stage && !g.mode_select_beginner &&
         !(g.eyetoy_flag & 0x01);
}

void msel_edit_build_list(msel_work* w) {
  w->full_count = 0;
  if (w->card_list) {
    int banks = msel_clamp(w->bank_count, 0, MSEL_LIB_BANKS);
    for (int b = 0; b < banks; b++) w->full_list[w->full_count++] = static_cast<u16>(b);
    for (int i = 0; i < CARD_EMPTY_PLACES; i++) w->full_list[w->full_count++] = MSEL_NO_ENTRY;
  } else {
    int style = msel_edit_main_style();
    int first = -1;
    for (int n = FIRST_SONG; n <= LAST_SONG; n++) {
      const music_info* p = minfo_get_by_dance(n);
      if (!p) continue;
      int count = g_game_w.lib_loaded ? msel_edit_lib().edit_play_count(p->verm_num, style) : 0;
      w->edit_count = static_cast<u8>(msel_clamp(count, 0, MSEL_EDIT_NAMES));
      if (count <= 0) continue;
      if (first < 0) first = n;
      w->full_list[w->full_count++] = static_cast<u16>(n);
    }
    for (int e = MSEL_BANK_1; e >= MSEL_BANK_5; e--) w->full_list[w->full_count++] = static_cast<u16>(e);
    if (first >= 0) {
      g_game_w.music = static_cast<s16>(first);
      g_game_w.mip = minfo_get_by_dance(first);
    } else {
      g_game_w.lib_sel_num = 0;
    }
  }
  w->list_count = 0;
  for (int i = 0; i < w->full_count && w->list_count < MSEL_LIST_MAX; i++) w->list[w->list_count++] = w->full_list[i];
}

void msel_edit_rebuild(msel_work* w) {
  msel_banner_id = -1;
  msel_build_list(w);
  w->open_folder = -1;
  msel_place_cursor(w);
  if (w->edit_play) {
    g_game_w.music = static_cast<s16>(entry_under(w));
    g_game_w.mip = minfo_get_by_dance(g_game_w.music);
    msel_edit_follow(w);
  }
}

void msel_edit_enter(msel_work* w) {
  bool ok = msel_edit_entry_offered() && w->wheel_pos == w->wheel_target && w->sort_anim == 16 &&
            (w->roulette_state == MSEL_RL_IDLE || w->roulette_state == MSEL_RL_STOPPED);
  if (!ok) {
    snd_request(MSEL_SE_REFUSED);
    return;
  }
  w->edit_play = 1;
  snd_request(MSEL_SE_DECIDE);
  bgm_stop();
  w->bgm_code = -1;
  msel_edit_rebuild(w);
  w->wheel_from = w->wheel_target = w->wheel_pos = 0;
  w->move_t = 16;
}

void msel_edit_bank_decide(msel_work* w, int entry) {
  if (w->card_list) {
    if (entry == MSEL_NO_ENTRY || entry < 0 || entry >= MSEL_LIB_BANKS) return;
    // A card-list entry is a bank number from 0: the question loads it.
    w->lib_bank = entry + 1;
    w->card_state = 4;
    w->card_message = 1;
    w->card_yes = 1;
    msel_card_prompt_reset(w);
    snd_request(MSEL_SE_DECIDE);
    return;
  }
  if (!bank_entry(entry)) return;
  w->lib_bank = MSEL_BANK_1 + 1 - entry; // 194 is bank 1, 190 bank 5
  w->card_state = 1;
  w->card_message = 0;
  w->card_timer = 0;
  msel_card_prompt_reset(w);
  msel_edit_lib().edit_card_job_reset();
  snd_request(MSEL_SE_DECIDE);
}

void msel_edit_follow(msel_work* w) {
  w->edit_cursor = w->edit_top = 0;
  const music_info* p = g_game_w.music < MSEL_SONGS ? g_game_w.mip : nullptr;
  if (!p) {
    std::memset(msel_edit_names, 0, sizeof msel_edit_names);
    w->edit_names = 0;
    return;
  }
  w->edit_names = msel_edit_names_load(p->verm_num, msel_edit_main_style());
}

int msel_edit_input(msel_work* w) {
  if (!w->edit_play) return 0;
  if (any_active_trigger(PAD_CROSS)) {
    w->edit_play = 0;
    snd_request(MSEL_SE_SCREEN_IN);
    msel_edit_rebuild(w);
    return 1;
  }
  if (w->wheel_pos != w->wheel_target) return 0;
  int dir = 0;
  for (int p = 0; p < 2 && dir == 0; p++) {
    if (!msel_player_active(p)) continue;
    u32 rep = pad_repeat(p);
    if (rep & PAD_UP) dir = -1;
    else if (rep & PAD_DOWN) dir = 1;
  }
  if (dir == 0) return 0;
  int next = w->edit_cursor + dir;
  if (next < 0 || next >= w->edit_names) {
    snd_request(MSEL_SE_REFUSED);
    return 0;
  }
  w->edit_cursor = next;
  if (w->edit_cursor < w->edit_top) w->edit_top = w->edit_cursor;
  if (w->edit_cursor >= w->edit_top + NAMES_SHOWN) w->edit_top = w->edit_cursor - NAMES_SHOWN + 1;
  snd_request(SE_CURSOR);
  return 0;
}

void msel_edit_frame(msel_work* w) {
  g_game_w.bar_state &= ~(BAR_EDIT_BANK | BAR_EDIT_SONG);
  if (w->edit_play) {
    bool bank = bank_entry(entry_under(w)) || g_game_w.lib_sel_num == 0;
    g_game_w.bar_state |= bank ? BAR_EDIT_BANK : BAR_EDIT_SONG;
  }
  // The select timer stands still in the edit lists.
  if ((w->edit_play || w->card_list) && g_game_w.event_mode == 0 && SaveData.Option.TimeLimit != 0) {
    s32 u = static_cast<s32>(g_sys_w.u_counter);
    if (!(u >= TIMER_CREEP_FROM && (u - TIMER_CREEP_FROM) % 60 == 0)) g_sys_w.u_counter--;
  }
}

void msel_edit_commit(const msel_work* w) {
  (void)w;
  g_game_w.edit_total++;
  for (g_each_w& pl : g_game_w.player) {
    pl.mode.mcard_seq = 1;
    pl.mode.pccard_seq = 0;
    pl.mode.edseq_id = static_cast<s16>(g_game_w.music - 1);
  }
}
