// The training menu: its items and values with the auto-repeat, the option
// sub-menu, the Step list, the song change with its banner and title, the
// help slots, the label table, and the settings turned into the play
// records (train_apply_options).
#include "train/train.h"
#include "train/train_draw.h"
#include "train/train_labels.h"

#include "core/filepack.h"           // lz_decode_edit
#include "core/mem_map.h"            // RES_BANNER_PACK_ADDR, RES_CHART_PACK_ADDR
#include "core/pad.h"                // PAD_*
#include "core/sound.h"              // SdRequest
#include "core/util.h"               // cyc_prev, cyc_next, rand_next
#include "data/banner_pack.h"        // BANNER_PACK_SONGS, BANNER_ITEM_HEAD, BANNER_PICTURE_LARGE
#include "data/minfo.h"              // music_info, minfo_is_hidden, GetMusicData_by_base_name
#include "edit/edit.h"               // edit_song_list_get, edit_song_record
#include "edit/edit_lib.h"           // edit_lib_get_work
#include "platform/ee/ee.h"          // ee_ptr, ee_addr
#include "platform/le.h"             // le_get32
#include "render/gs_state.h"         // gs_fade_start_far, gs_fade_step, gs_fade_get_tag
#include "render/tex.h"              // tex_register
#include "src/AM/q840/play/game_w.h" // g_game_w

#include <cstring> // memset, strncpy

namespace {

TrainWork& tw() { return *train_get_work(); }

constexpr u16 VERM_THREE_BEAT = 428;
constexpr u16 VERM_THREE_BEAT_MENU = 138;
constexpr int THREE_BEAT_EXTRA_BARS = 15;
constexpr int ITEMS = 10;
// The order is the cursor's order on the menu, and ITEMS must equal the number of entries, since
// the cursor wraps by it.
enum { ITEM_SONG, ITEM_PLAYER, ITEM_STEP, ITEM_ASSIST, ITEM_OPTION, ITEM_BAR_START, ITEM_BAR_END, ITEM_START,
       ITEM_EDIT, ITEM_EXIT };
enum { OPT_SPEED, OPT_BOOST, OPT_APPEARANCE, OPT_TURN, OPT_OTHERS, OPT_SCROLL, OPT_FREEZE, OPTS };

const u8 k_speed_table[6] = {2, 3, 4, 6, 10, 16};
const u8 k_seq_kind[5] = {7, 1, 2, 3, 6};
const u8 k_turn_transfer[4] = {1, 2, 3, 4};


// The direction words of the held word, in the order they are tested.
bool dir_held(u32 bit) { return (train_pad_held & bit) != 0; }

// Hold handling shared by the inputs: a new press restarts the count; the
// result of the repeat decision.
int repeat_for(u32 bit) {
  TrainWork& w = tw();
  // train_menu_frame has already raised the count in this frame, so a new press has to put it back
  // to 0 or the first step would be lost.
  if (train_pad_trigger & bit) w.hold_count = 0;
  return train_hold_repeat(w.hold_count);
}

// Resets both ranges to the whole song, so the chart must be loaded first. The chart figures count
// 4096 to a bar while a three-beat bar takes 3072; more bars fit, hence the added 15: a last bar
// of 46 becomes 61.
void bars_from_chart(bool three_beat_rule) {
  TrainWork& w = tw();
  const music_info* m = train_song_record();
  w.first_bar = static_cast<u8>(w.chart_first_bar);
  w.bar_start = static_cast<u8>(w.first_bar + 1);
  int max = w.chart_bars + w.first_bar;
  if (three_beat_rule && m && (m->verm_num == VERM_THREE_BEAT_MENU || m->verm_num == VERM_THREE_BEAT)) {
    w.three_beat = 1;
    max += THREE_BEAT_EXTRA_BARS;
  }
  w.bar_max = w.bar_end = static_cast<u8>(max);
  train_bar_range[0] = train_bar_range[1] = {w.bar_start, w.bar_max};
}

} // namespace

// Stores the tag as well as starting the fade. While fade_tag is set the inputs do nothing, and
// train_menu_frame acts on the tag when the fade is done. The calls here use dir 1 to leave a
// screen and 0 to enter one.
void train_fade(int dir, int tag) {
  tw().fade_tag = static_cast<u8>(tag);
  gs_fade_start_far(dir, 0, tag);
}

void train_idle_count() {
  TrainWork& w = tw();
  if (w.help_idle < 1024) w.help_idle++;
  if (w.title_idle < 1024) w.title_idle++;
}

void train_help_scroll_reset() {
  tw().help_idle = 0;
  tw().help_x = -286;
}

// Null means that no song is chosen; w.song is -1 until the first set-up finds one to show.
// Callers have to test the result.
music_info* train_song_record() { return tw().song < 0 ? nullptr : edit_song_record(tw().song); }

const char* train_label(int list, int index) {
  if (list < 0 || list >= TRAIN_LABEL_LISTS || index < 0 || index >= k_train_labels[list].count) return nullptr;
  return k_train_labels[list].s[index];
}

// Decides whether a held direction acts in this frame: at 0, then every 8 frames from 24 to 64,
// then every 4 from 68. The result 3 marks the fast stage, which the bar items use to shorten
// their scroll.
int train_hold_repeat(u64 count) {
  int r = 0;
  if (count == 0) r = 1;
  else if (count >= 65 && count % 4 == 0) r = 3;
  else if (count >= 17 && count % 8 == 0) r = 2;
  tw().repeat_kind = static_cast<u8>(r);
  return r;
}

// The two slots take turns, so the former text stays in the other slot while the new one comes in.
void train_help_show(int id) {
  TrainWork& w = tw();
  w.help_slot = 1 - w.help_slot;
  w.help_id[w.help_slot] = id;
}

void train_help_refresh() {
  const TrainWork& w = tw();
  int id = 0;
  switch (w.cursor) {
    case ITEM_SONG: id = 0; break;
    case ITEM_PLAYER: id = w.player + 1; break;
    // Step 1 to 4 give help 5 to 8, right after the four player texts and before the Assist texts
    // from 9, so a new value would run into the next group.
    case ITEM_STEP: id = w.edit_chosen ? 45 : w.step == 0 ? 46 : w.step + 4; break;
    case ITEM_ASSIST: id = 9 + w.assist; break;
    case ITEM_OPTION: id = 17; break;
    case ITEM_BAR_START: id = 18; break;
    case ITEM_BAR_END: id = 19; break;
    case ITEM_START: id = w.range_choice ? 20 : 21; break;
    case ITEM_EDIT: id = 22; break;
    default: id = 23; break;
  }
  train_help_show(id);
}

// Writes the menu's settings into the play records of both sides alike, apart from the styles. It
// can be called repeatedly, and has to run before a chart load, but it may draw a new shuffle each
// time.
void train_apply_options() {
  TrainWork& w = tw();
  music_info* m = train_song_record();
  if (m == nullptr) return;
  G_GAME_W_& g = g_game_w;
  g.mip = m;
  g.music = m->dance_num;
  // A row holds the game's style, then that of side 0 and side 1. 0 and 7 in the last column mean
  // that the second side does not play.
  static const u8 k_styles[4][3] = {{1, 1, 0}, {5, 5, 5}, {5, 5, 5}, {2, 2, 7}};
  const u8* st = k_styles[w.player & 3];
  g.style = static_cast<s8>(st[0]);
  g.player[0].mode.style = st[1];
  g.player[1].mode.style = st[2];
  u8 transfer = 1;
  if (w.turn < 4) {
    transfer = k_turn_transfer[w.turn];
  } else {
    // A drawn shuffle, 6 to 13, is kept while the cursor stands on Others, so changing that option
    // does not also reorder the arrows. In other places a new one is drawn.
    bool keep = w.cursor == ITEM_OPTION && w.option_cursor == OPT_OTHERS && w.shuffle_value >= 6;
    if (!keep) w.shuffle_value = 6 + rand_next() % 8;
    transfer = static_cast<u8>(w.shuffle_value);
  }
  for (g_each_w& pl : g.player) {
    play_mode& pm = pl.mode;
    pm.seq_kind = k_seq_kind[w.step < 5 ? w.step : 0];
    pm.seq_transfer = transfer;
    pm.thinout = w.others == 1;
    pm.vivid = w.others == 2 ? 0 : 1;
    pm.anime = w.others == 3;
    pm.dark = w.others == 4;
    pm.hidden = w.appearance & 3;
    pm.soft = 0;
    pm.mcard_seq = w.edit_chosen;
    pm.speed = k_speed_table[w.speed < 6 ? w.speed : 0];
    pm.boost = w.boost & 1;
    // The menu stores the option as off, the play record as on, hence the inversion.
    pm.freeze = 1 - (w.freeze_off & 1);
    pm.scroll = w.scroll & 1;
  }
}

// Lists the steps the song has, one 4-bit field per step, and picks the entry to stand on. 0x10753
// gives the beginner step, 1, 2 and 3. keep is 1 for a song change and 0 for a player change or
// the first set-up.
void train_build_step_list(const music_info* m, int player, int keep) {
  TrainWork& w = tw();
  for (s32& s : w.step_list) s = -1;
  w.step_count = 0;
  if (m == nullptr) return;
  u32 d = m->difficulty[player == TRAIN_DOUBLE ? 1 : 0];
  for (int i = 0; i < 4; i++)
    if ((d >> (4 * i)) & 15) w.step_list[w.step_count++] = 1 + i;
  if (player != TRAIN_DOUBLE && ((d >> 16) & 15)) {
    // Moves from the back, so no entry is overwritten before it has been copied; the beginner step
    // then goes in front.
    for (int i = w.step_count; i > 0; i--) w.step_list[i] = w.step_list[i - 1];
    w.step_list[0] = TRAIN_BEGINNER;
    w.step_count++;
  }
  int fallback = 0;
  auto search = [&](int v, int* at) {
    for (int i = w.step_count - 1; i >= 0; i--) {
      if (w.step_list[i] != v) continue;
      // With no remembered step nothing matches here, and the list falls back to its first entry.
      if (keep == 0 && w.step_preferred == 0) continue;
      // On a song change the challenge step is not taken at once. It is noted as the fallback and
      // chosen when the remembered step does not match either.
      if (keep == 1 && v == TRAIN_CHALLENGE) {
        fallback = i;
        continue;
      }
      *at = i;
      return true;
    }
    return false;
  };
  int at = 0;
  // The current step is tried first, then the remembered one, then the fallback. If step 3 is both
  // current and remembered and the new song lacks it, entry 0 is used.
  if (search(w.step, &at)) w.step_index = at;
  else if (w.step == w.step_preferred) w.step_index = fallback;
  else if (search(w.step_preferred, &at)) w.step_index = at;
  else w.step_index = fallback;
  // Remembers the step as it was on entry. Callers copy the chosen entry into w.step after this
  // function, so a forced substitute is not stored at this point.
  if (w.step <= 4 && w.step != w.step_preferred) w.step_preferred = w.step;
}

namespace {

void take_step_entry() {
  TrainWork& w = tw();
  int i = w.step_index >= 0 && w.step_index < 5 ? w.step_index : 0;
  // An entry of -1 means that the song has no such chart; the former step then stays.
  if (w.step_list[i] >= 0) w.step = static_cast<u8>(w.step_list[i]);
}

} // namespace

// Moves to the next song that is not hidden, wrapping at both ends: with 50 songs, position 49
// plus 1 goes to 0. On -1 w.song is unchanged, and the caller treats the press as having no
// effect.
int train_song_step(int dir) {
  TrainWork& w = tw();
  if (w.song_count <= 0) return -1;
  // One pass over the list at most: a list of hidden songs stops here.
  for (int tries = 0; tries < w.song_count; tries++) {
    w.song_pos = static_cast<s16>(w.song_pos + dir);
    if (w.song_pos < 0) w.song_pos = static_cast<s16>(w.song_count - 1);
    if (w.song_pos > w.song_count - 1) w.song_pos = 0;
    int s = edit_song_list_get(w.song_pos);
    const music_info* m = edit_song_record(s);
    if (m == nullptr) return -1;
    if (minfo_is_hidden(m)) continue;
    w.song = static_cast<s16>(s);
    train_build_step_list(m, w.player, 1);
    take_step_entry();
    return s;
  }
  return -1;
}

// Finds the song's item through the table at the head of the pack, then the large picture through
// the item's own table, and unpacks it. Each failure returns before the texture is registered.
void train_load_banner() {
  const music_info* m = train_song_record();
  if (m == nullptr || train_banner_buf == nullptr) return;
  // The banner pack is taken to end where the chart pack begins, so the two addresses in the
  // memory map give its size.
  constexpr u32 pack_bytes = RES_CHART_PACK_ADDR - RES_BANNER_PACK_ADDR;
  int item = m->dance_num - 1;
  if (item < 0 || item >= BANNER_PACK_SONGS) return;
  const u8* pack = ee_ptr(RES_BANNER_PACK_ADDR, pack_bytes);
  if (pack == nullptr) return;
  // Both offsets come from the disc: each is checked against the pack.
  u32 at = le_get32(pack + 4 * static_cast<u32>(item));
  // Written as a subtraction on the constant side: at plus the head size could wrap for a large
  // offset and pass. The test also keeps pack_bytes - at below from going negative.
  if (at > pack_bytes - BANNER_ITEM_HEAD) return;
  u32 data = le_get32(pack + at + 4 * BANNER_PICTURE_LARGE);
  if (data >= pack_bytes - at) return;
  s32 n = lz_decode_edit(pack + at + data, pack_bytes - at - data, train_banner_buf, TRAIN_BANNER_BYTES);
  if (n <= 0) return;
  tex_register(ee_addr(train_banner_buf), TRAIN_BANNER_TEX, static_cast<u32>(n));
}

void train_song_title() {
  TrainWork& w = tw();
  const music_info* m = train_song_record();
  w.title_x = 270;
  if (m == nullptr) return;
  const _tag_cMusicData* row = GetMusicData_by_base_name(m->base_name);
  const char* t = row && row->music_name ? row->music_name : m->base_name;
  std::strncpy(w.title, t, sizeof w.title - 1);
  // strncpy writes no terminator when the name fills the buffer, so the last byte is set by hand.
  w.title[sizeof w.title - 1] = '\0';
}

// Brings settings, chart, bars and title over to the new song. The bars come from the figures of
// the chart load and must follow it; a record with verm_num 0 is left alone, as in
// train_run_setup.
void train_song_changed() {
  TrainWork& w = tw();
  const music_info* m = train_song_record();
  if (m == nullptr || m->verm_num == 0) return;
  // Cleared first, because bars_from_chart sets it for three-beat songs and does not reset it for
  // the others.
  w.three_beat = 0;
  for (g_each_w& pl : g_game_w.player) pl.mode.edseq_id = -1;
  train_apply_options();
  train_load_chart();
  bars_from_chart(true);
  train_song_title();
  train_apply_options();
}

// One branch is taken per frame, with up and down before left and right, then CIRCLE, CROSS and
// START. Changes that need a new chart are only noted on the way and carried out once at the end.
void train_input() {
  TrainWork& w = tw();
  train_idle_count();
  music_info* m = train_song_record();
  if (m == nullptr) return;
  if (w.fade_tag != 0) {
    w.hold_count = 0;
    return;
  }
  bool song_changed = false, reload = false;
  if (dir_held(PAD_UP) || dir_held(PAD_DOWN)) {
    u32 bit = dir_held(PAD_UP) ? PAD_UP : PAD_DOWN;
    if (!(train_pad_trigger & bit)) train_help_scroll_reset();
    if (repeat_for(bit)) {
      // Adding 9 is one step up in a list of 10 without going below zero: 0 becomes 9.
      w.cursor = static_cast<u8>(bit == PAD_UP ? (w.cursor + 9) % ITEMS : (w.cursor + 1) % ITEMS);
      w.song_armed = 1;
      SdRequest(TRAIN_SD_CURSOR);
      SdRequest(TRAIN_SE_CURSOR);
      if (w.cursor == ITEM_OPTION) {
        w.option_armed = 1;
        SdRequest(TRAIN_SE_OPEN);
      }
      train_help_refresh();
    }
  } else if (dir_held(PAD_LEFT) || dir_held(PAD_RIGHT)) {
    bool left = dir_held(PAD_LEFT);
    u32 bit = left ? PAD_LEFT : PAD_RIGHT;
    if (!(train_pad_trigger & bit)) {
      if (w.cursor == ITEM_SONG) w.title_idle = 0;
      else train_help_scroll_reset();
    }
    int rep = repeat_for(bit);
    if (rep) {
      w.arrow_side = left ? 1 : 2;
      w.arrow_timer = 2;
      int d = left ? -1 : 1;
      switch (w.cursor) {
        case ITEM_SONG:
          if (train_song_step(d) < 0) break;
          w.edit_chosen = 0;
          if (w.player == TRAIN_COUPLE) w.player = TRAIN_SINGLE;
          w.range_choice = 1;
          w.preview_count = 0;
          train_load_banner();
          SdRequest(TRAIN_SE_SONG);
          song_changed = true;
          break;
        case ITEM_PLAYER:
          if (w.edit_chosen) break;
          w.player = static_cast<u8>((w.player + (left ? 3 : 1)) % 4);
          // Couple cannot be reached by stepping through the values: coming from the right it
          // turns into single, from the left into versus.
          if (w.player == TRAIN_COUPLE) w.player = left ? TRAIN_SINGLE : TRAIN_VERSUS;
          if (w.player == TRAIN_DOUBLE) w.turn = 0;
          train_build_step_list(m, w.player, 0);
          take_step_entry();
          train_help_refresh();
          SdRequest(TRAIN_SE_VALUE);
          reload = true;
          break;
        case ITEM_STEP:
          // A song without a chart leaves nothing to step through.
          if (w.edit_chosen || w.step_count <= 0) break;
          // step_count is added before the remainder so that a step left from entry 0 gives the
          // last entry and not -1.
          w.step_index = (w.step_index + d + w.step_count) % w.step_count;
          take_step_entry();
          train_help_refresh();
          SdRequest(TRAIN_SE_VALUE);
          reload = true;
          break;
        case ITEM_ASSIST:
          w.assist = static_cast<u8>((w.assist + (left ? 6 : 1)) % 7);
          train_help_refresh();
          SdRequest(TRAIN_SE_VALUE);
          break;
        case ITEM_BAR_START: {
          // The start stays between first_bar + 1 and bar_max - 1, and the end between first_bar +
          // 2 and bar_max, so the start can remain below the end.
          bool ok = left ? w.bar_start > w.first_bar + 1 : w.bar_start < w.bar_max - 1;
          if (!ok) {
            SdRequest(TRAIN_SE_REFUSE);
            break;
          }
          w.bar_start = static_cast<u8>(w.bar_start + d);
          // The start pushes the end ahead of it: moving from 9 to 10 with the end at 10 puts the
          // end at 11. The limit above leaves room for that.
          if (!left && w.bar_start >= w.bar_end) w.bar_end = static_cast<u8>(w.bar_start + 1);
          w.range_choice = 1;
          w.fast_scroll = rep == 3;
          // The scroll lasts 8 frames, or 4 in the fast stage, which matches the time between two
          // repeats; the sign gives the direction.
          w.bar_scroll = static_cast<s16>(d * (w.fast_scroll ? 4 : 8));
          SdRequest(TRAIN_SE_BAR);
          break;
        }
        case ITEM_BAR_END: {
          bool ok = left ? w.bar_end > w.first_bar + 2 : w.bar_end < w.bar_max;
          if (!ok) {
            SdRequest(TRAIN_SE_REFUSE);
            break;
          }
          w.bar_end = static_cast<u8>(w.bar_end + d);
          if (left && w.bar_end <= w.bar_start) {
            w.bar_start = static_cast<u8>(w.bar_end - 1);
            w.fast_scroll = rep == 3;
            w.bar_scroll = static_cast<s16>(w.fast_scroll ? -4 : -8);
          }
          w.range_choice = 1;
          SdRequest(TRAIN_SE_BAR);
          break;
        }
        case ITEM_START:
          if ((left && w.range_choice == 1) || (!left && w.range_choice == 0)) {
            w.range_choice = left ? 0 : 1;
            SdRequest(TRAIN_SE_VALUE);
            train_help_refresh();
          } else {
            SdRequest(TRAIN_SE_REFUSE);
          }
          break;
        default: break;
      }
    }
  } else if (train_pad_trigger & PAD_CIRCLE) {
    switch (w.cursor) {
      case ITEM_EXIT:
        train_fade(1, TRAIN_TAG_EXIT);
        SdRequest(TRAIN_SE_BACK);
        break;
      case ITEM_EDIT:
        // Refused until the card screen has nearly faded out, so that it cannot be reopened while
        // it is still visible. The work record is cleared now, and train_card_open runs when the
        // fade is done.
        if (w.card_alpha < 16) {
          train_fade(1, TRAIN_TAG_CARD_OPEN);
          std::memset(edit_lib_get_work(), 0, sizeof(EditLibWork));
          SdRequest(TRAIN_SD_MUSIC_END);
          SdRequest(TRAIN_SE_DECIDE);
        }
        break;
      case ITEM_OPTION:
        w.options_open = 1;
        w.option_cursor = 0;
        w.option_armed = 1;
        train_help_show(24);
        train_help_scroll_reset();
        SdRequest(TRAIN_SE_MOVE);
        break;
      case ITEM_START:
        // The merged pad word does not tell who pressed, so the first pad is asked again. The
        // answer decides which side plays and whose counter Assist follows.
        w.from_second_pad = (pad_trigger(0) & (PAD_CIRCLE | PAD_CROSS)) ? 0 : 1;
        train_fade(1, TRAIN_TAG_RUN);
        SdRequest(TRAIN_SD_MUSIC_END);
        SdRequest(TRAIN_SE_DECIDE);
        break;
      case ITEM_SONG:
        if (!w.song_armed) {
          w.song_armed = 1;
          SdRequest(TRAIN_SE_OPEN);
        }
        break;
      default: break;
    }
  } else if (train_pad_trigger & PAD_CROSS) {
    // On the song and option items the first CROSS only disarms the item; a second one leaves the
    // menu.
    if (w.cursor == ITEM_SONG && w.song_armed) {
      w.song_armed = 0;
      SdRequest(TRAIN_SE_CANCEL);
    } else if (w.cursor == ITEM_OPTION && w.option_armed) {
      w.option_armed = 0;
      SdRequest(TRAIN_SE_CANCEL);
    } else {
      train_fade(1, TRAIN_TAG_EXIT);
      SdRequest(TRAIN_SD_MUSIC_END);
      SdRequest(TRAIN_SE_BACK);
    }
  } else if (train_pad_trigger & PAD_START) {
    w.from_second_pad = (pad_trigger(0) & PAD_START) ? 0 : 1;
    train_fade(1, TRAIN_TAG_RUN);
    SdRequest(TRAIN_SD_BGM_STOP);
    SdRequest(TRAIN_SE_DECIDE);
  }
  // The track is requested four frames after a song change. In the fast repeat the count returns
  // to 0 every fourth frame before this test, so songs passed quickly are not requested. Wrapping
  // to 48 keeps the value 4 from coming round again.
  if (w.preview_count == 4) SdRequest(m->select_track);
  if (++w.preview_count > 96) w.preview_count = 48;
  // A song change loads the chart itself, hence the else: one frame does not decode twice.
  if (song_changed) train_song_changed();
  else if (reload) {
    train_apply_options();
    train_load_chart();
  }
}

// Turn, Others and Freeze change the chart and reload it at the end. Speed, Boost, Appearance and
// Scroll are just stored here and reach the play records with the next train_apply_options, at the
// latest in the run set-up.
void train_option_input() {
  TrainWork& w = tw();
  train_idle_count();
  if (train_song_record() == nullptr) return;
  if (w.fade_tag != 0) {
    w.hold_count = 0;
    return;
  }
  bool reload = false;
  if (dir_held(PAD_UP) || dir_held(PAD_DOWN)) {
    u32 bit = dir_held(PAD_UP) ? PAD_UP : PAD_DOWN;
    if (repeat_for(bit)) {
      w.option_cursor = static_cast<u8>(bit == PAD_UP ? cyc_prev(w.option_cursor, OPTS) : cyc_next(w.option_cursor, OPTS));
      SdRequest(TRAIN_SE_CURSOR);
      train_help_scroll_reset();
      // First help text of each option; the current value is added to it, so Turn 3 shows 34.
      // Speed has a single text for its six values.
      static const int k_help[OPTS] = {24, 25, 27, 31, 36, 41, 43};
      int v[OPTS] = {0, w.boost, w.appearance, w.turn, w.others, w.scroll, w.freeze_off};
      train_help_show(k_help[w.option_cursor] + (w.option_cursor == OPT_SPEED ? 0 : v[w.option_cursor]));
    }
  } else if (dir_held(PAD_LEFT) || dir_held(PAD_RIGHT)) {
    bool left = dir_held(PAD_LEFT);
    if (repeat_for(left ? PAD_LEFT : PAD_RIGHT)) {
      w.arrow_side = left ? 1 : 2;
      w.arrow_timer = 2;
      int help = -1;
      switch (w.option_cursor) {
        case OPT_SPEED: w.speed = static_cast<u8>(left ? cyc_prev(w.speed, 6) : cyc_next(w.speed, 6)); break;
        case OPT_BOOST:
          w.boost ^= 1;
          help = 25 + w.boost;
          break;
        case OPT_APPEARANCE:
          w.appearance = static_cast<u8>((w.appearance + (left ? 3 : 1)) % 4);
          help = 27 + w.appearance;
          break;
        case OPT_TURN:
          // Double play offers just two values, 0 and 2, which is why choosing double in the menu
          // also resets the turn.
          if (w.player == TRAIN_DOUBLE) w.turn = w.turn == 0 ? 2 : 0;
          else w.turn = static_cast<u8>(left ? cyc_prev(w.turn, 5) : cyc_next(w.turn, 5));
          help = 31 + w.turn;
          reload = true;
          break;
        case OPT_OTHERS: {
          // RIGHT: OFF, LITTLE, DARK, OFF; LEFT the reverse.
          static const u8 k_right[5] = {1, 4, 4, 4, 0}, k_left[5] = {4, 0, 0, 0, 1};
          w.others = (left ? k_left : k_right)[w.others < 5 ? w.others : 0];
          help = 36 + w.others;
          reload = true;
          break;
        }
        case OPT_SCROLL:
          w.scroll ^= 1;
          help = 41 + w.scroll;
          break;
        default:
          w.freeze_off ^= 1;
          help = 43 + w.freeze_off;
          reload = true;
          break;
      }
      SdRequest(TRAIN_SE_VALUE);
      if (help >= 0) train_help_show(help);
    }
  } else if (train_pad_trigger & PAD_CROSS) {
    w.options_open = 0;
    w.option_armed = 0;
    SdRequest(TRAIN_SE_CANCEL);
    train_help_show(17);
  } else if ((train_pad_trigger & PAD_CIRCLE) && w.option_cursor == OPT_TURN && w.turn == 4) {
    w.shuffle_value = 0; // a new draw
    train_help_scroll_reset();
    SdRequest(TRAIN_SE_VALUE);
    reload = true;
  }
  if (reload) {
    train_apply_options();
    train_load_chart();
  }
}

// Counters and levels move first, then the screen is drawn, then a finished fade is handled, and
// input comes last. A press therefore shows in the next frame, and a frame that leaves the menu
// takes no input.
u8 train_menu_frame() {
  TrainWork& w = tw();
  w.anim_clock += 16;
  w.hold_count++;
  // The picture darkens over 12 frames while a fade leads away from the menu, and brightens again
  // otherwise.
  if (w.fade_tag != 0 && w.fade_tag != TRAIN_TAG_MENU) {
    if (w.dim_level < 12) w.dim_level++;
  } else if (w.dim_level > 0) {
    w.dim_level--;
  }
  // Entry 1 always follows the chosen bars.
  train_bar_range[1] = {w.bar_start, w.bar_end};
  if (w.bar_scroll > 0) w.bar_scroll--;
  else if (w.bar_scroll < 0) w.bar_scroll++;
  if (w.arrow_timer > 0) w.arrow_timer--;
  // The card and menu levels cross-fade.
  if (w.card_open) {
    // A full change takes 22 frames. The test for less than 7 on the way down keeps the level from
    // going below zero.
    w.card_alpha = std::min(w.card_alpha + 6, 128);
    w.menu_alpha = w.menu_alpha < 7 ? 0 : w.menu_alpha - 6;
  } else {
    w.card_alpha = w.card_alpha < 7 ? 0 : w.card_alpha - 6;
    w.menu_alpha = std::min(w.menu_alpha + 6, 128);
  }
  train_menu_draw(&w);
  train_card_draw(&w);
  train_dim_draw(w);
  u8 next = TRAIN_LOOP_MENU;
  // The fade is advanced here only while a tag is set, so clearing fade_tag also ends the stepping
  // and lets input through again.
  if (w.fade_tag != 0 && gs_fade_step() != 0) {
    switch (gs_fade_get_tag()) {
      case TRAIN_TAG_MENU: w.fade_tag = 0; break;
      case TRAIN_TAG_RUN:
        w.fade_tag = 0;
        next = TRAIN_LOOP_RUN_SETUP;
        break;
      case TRAIN_TAG_CARD_OPEN: train_card_open(); break;
      case TRAIN_TAG_CARD_CLOSE: train_card_close(); break;
      case TRAIN_TAG_CARD_IN: w.fade_tag = 0; break;
      case TRAIN_TAG_EXIT: next = TRAIN_LOOP_EXIT; break;
      default: w.fade_tag = 0; break;
    }
  }
  if (next != TRAIN_LOOP_MENU) return next;
  // One input handler runs per frame: the card screen goes before the option sub-menu, and that
  // before the main menu.
  if (w.card_open) train_card_frame();
  else if (w.options_open) train_option_input();
  else train_input();
  return TRAIN_LOOP_MENU;
}
