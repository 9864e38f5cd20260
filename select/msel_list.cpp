// The music select's list model: the title order, the song list in the
// four sort modes with the title order's letter folders and the roulette's
// inserted candidates, the cursor, folder open, close and shift, the wheel
// wrap and the record cache.
//
// The lists are bounded (list 128, full_list 250, folders 50): a build, an
// insertion or a folder opening that would pass a bound stops at it.
#include "select/msel.h"
#include "select/msel_course.h" // the course list
#include "select/msel_edit.h"   // the edit lists

#include "core/sound.h"              // snd_request
#include "core/util.h"               // str_sort_compare, save_chart_*
#include "data/minfo.h"              // the song table
#include "data/popular.h"            // popular_get
#include "data/unlock.h"             // minfo_all_unlocked
#include "select/msel_int.h"         // MSEL_SE_*
#include "src/AM/q840/play/game_w.h" // g_game_w

#include <utility> // swap

// Turns the song table into the rows the wheel scrolls over, in two layers. full_list holds the
// sorted entries of the current order; list holds what the wheel shows, which in title order is a
// code per folder plus the songs copied in from the open one. msel_make_alphabet_order must run
// before a title-order build, or every song falls under '#'. Wheel positions count MSEL_ROW units
// from the start of list, so a change of length above the cursor has to move them too.
const _tag_cMusicData* alphabet_order_table[MSEL_SONGS];
s32 alphabet_order_count;

namespace {

constexpr u32 SP_RANDOM = 0x2;
constexpr u32 SP_CAT2 = 0x20;
constexpr u32 SP_CAT1 = 0x40;
constexpr u32 SP_ROULETTE = 0x80;
constexpr u32 SP_CAT7 = 0x2000000;
constexpr u32 SP_CAT6 = 0x4000000;
constexpr u32 SP_CAT3 = 0x8000000;
// The row of the name table that the title order leaves out.
constexpr s32 NAME_ROW_SKIPPED = 487;
// A letter no title gives: the fold's first comparison always opens a folder.
constexpr int NO_LETTER = -1;

bool in_order_edit() { return g_game_w.oni_order_step >= 2 && g_game_w.oni_order_step <= 5; }

const char* title_of(const _tag_cMusicData* row) { return row && row->music_name ? row->music_name : ""; }

// The position of a song's name row in the title order, -1 when absent.
int title_position(const music_info* p) {
  for (int i = 0; i < alphabet_order_count; i++)
    if (alphabet_order_table[i] && alphabet_order_table[i]->link_num == p->verm_num) return i;
  return -1;
}

int find_in_list(const msel_work* w, int code) {
  for (u32 i = 0; i < w->list_count; i++)
    if (w->list[i] == code) return static_cast<int>(i);
  return -1;
}

} // namespace

// The first matching bit wins, so a song with both SP_CAT7 and SP_RANDOM is 7. The build sorts
// these numbers downward: 7 leads, songs with none of the bits come between 6 and 3 as 5, and a
// song with SP_RANDOM alone closes the order as 0.
int msel_song_category(const music_info* p) {
  if (p->special & SP_CAT7) return 7;
  if (p->special & SP_CAT6) return 6;
  if (p->special & SP_CAT3) return 3;
  if (p->special & SP_CAT2) return 2;
  if (p->special & SP_CAT1) return 1;
  if (p->special & SP_RANDOM) return 0;
  return 5;
}

// Folds case, so "abc" and "ABC" both give 'A'. Null, an empty title, digits and non-ASCII bytes
// give '#'; the u8 cast keeps high bytes from turning negative.
int msel_title_letter(const char* title) {
  int c = static_cast<u8>(title ? title[0] : 0);
  if (c >= 'A' && c <= 'Z') return c;
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  return '#';
}

void msel_make_alphabet_order() {
  const _tag_cMusicData* rows[MSEL_SONGS];
  int n = 0;
  for (int i = 0; i < MSEL_SONGS; i++) {
    const music_info* p = minfo_get(i);
    if (!p || p->verm_num == 0 || p->verm_num == 65535) continue;
    // The first name row whose link_num matches decides, and a null row ends the search. A song
    // without a row is simply left out of the title order.
    for (u32 k = 0;; k++) {
      const _tag_cMusicData* row = GetMusicData_by_index(k);
      if (!row) break;
      if (row->link_num != p->verm_num) continue;
      if (row->link_num != NAME_ROW_SKIPPED && n < MSEL_SONGS) rows[n++] = row;
      break;
    }
  }
  // Selection by the smallest title; the earlier row wins a tie.
  bool taken[MSEL_SONGS] = {};
  for (int out = 0; out < n; out++) {
    int best = -1;
    for (int i = 0; i < n; i++)
      if (!taken[i] && (best < 0 || str_sort_compare(title_of(rows[i]), title_of(rows[best])) < 0)) best = i;
    taken[best] = true;
    alphabet_order_table[out] = rows[best];
  }
  // Clears what an earlier, longer order may have left behind the new end.
  for (int i = n; i < MSEL_SONGS; i++) alphabet_order_table[i] = nullptr;
  alphabet_order_count = n;
}

// The order of the passes matters: collect, sort, insert the roulette's entries, append the edit
// data, then fold or copy into list. Entries added after the sort have no key, only a letter for
// the fold. full_list and letter stay parallel by index, so each move has to shift both.
void msel_build_list(msel_work* w) {
  // Order steps 2 to 5 pick from the songs, so they get the song list even while the nonstop mode
  // is on.
  if (g_game_w.oni_nonstop_mode != 0 && !in_order_edit()) {
    msel_course_build_list(w);
    return;
  }
  if (w->edit_play || w->card_list) {
    msel_edit_build_list(w);
    return;
  }
  int mode = g_game_w.music_select_mode;
  s32 key[MSEL_FULL_MAX];
  s32 letter[MSEL_FULL_MAX];
  w->full_count = 0;
  for (int n = 0; n < MSEL_SONGS; n++) {
    if (g_game_w.oni_order_step != 0 && n == MSEL_RANDOM_SONG) continue;
    if (g_game_w.music_table[n] != 1) continue;
    const music_info* p = minfo_get_by_dance(n);
    if (!p) continue;
    w->roulette_mark[n] = 0;
    if ((p->special & SP_RANDOM) && mode != 1) continue;
    if (w->full_count >= MSEL_FULL_MAX) break;
    int k = w->full_count++;
    w->full_list[k] = static_cast<u16>(n);
    letter[k] = 1;
    switch (mode) {
    case 2: {
      int pos = title_position(p);
      // The sort runs downward, so the position is mirrored: 0 gives 127 and 3 gives 124. A song
      // missing from the title order ties with the first title at 127 and takes the letter '#'.
      key[k] = 127 - (pos < 0 ? 0 : pos);
      letter[k] = msel_title_letter(pos < 0 ? nullptr : title_of(alphabet_order_table[pos]));
      break;
    }
    // Mirrored as well, so the slowest song leads: a bpm_max of 120 gives 9879, ahead of 9819 for
    // 180.
    case 3: key[k] = 9999 - p->bpm_max; break;
    case 4: key[k] = popular_get(n, 4); break;
    default: key[k] = msel_song_category(p); break;
    }
  }
  // Neighbouring pairs swap only when the first key is smaller: stable.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 0; i + 1 < w->full_count; i++)
      if (key[i] < key[i + 1]) {
        std::swap(key[i], key[i + 1]);
        std::swap(letter[i], letter[i + 1]);
        std::swap(w->full_list[i], w->full_list[i + 1]);
        swapped = true;
      }
  }
  bool course = g_game_w.oni_nonstop_mode != 0;
  bool song_list = !w->edit_play && !w->card_list && (!course || in_order_edit());
  if (song_list) {
    if (w->roulette_state == 0) {
      bool add = in_order_edit() || mode == 1;
      if (add && w->full_count < MSEL_FULL_MAX) {
        // During order editing the entry carries its own code as its letter, which keeps it out of
        // the letter folders in title order.
        letter[w->full_count] = in_order_edit() ? MSEL_ROULETTE : 1;
        w->full_list[w->full_count++] = MSEL_ROULETTE;
      }
    } else if (w->roulette_state > 0 && !minfo_all_unlocked()) {
      int p = 0;
      bool first = true;
      for (int i = 0; i < MSEL_SONGS && w->full_count < MSEL_FULL_MAX; i++) {
        u32 a = 123u * static_cast<u32>(i), b = 1234u * static_cast<u32>(i);
        const music_info* m = minfo_get_by_dance(i);
        if (g_game_w.music_table[i] != 1 || !m) continue;
        if ((m->special & (SP_ROULETTE | SP_CAT2)) != (SP_ROULETTE | SP_CAT2)) continue;
        if (g_game_w.extra_stage && m == g_game_w.mip) continue;
        u32 count = static_cast<u32>(w->full_count);
        if (count == 0) {
          p = 0;
        } else if (first) {
          // The first candidate lands at a place taken from the entry time; the later ones are
          // spread out from there, so one visit to the screen gives one arrangement.
          p = static_cast<int>((w->enter_time + a) % count);
        } else {
          // Each further candidate goes an even 2 to 2q rows past the last, wrapped at the current
          // length. With count 40, q is 10; for song 3, b is 3702 and b % q is 2, so p moves on by
          // 6.
          u32 q = count / 4 < 1 ? 1 : count / 4;
          p = static_cast<int>((static_cast<u32>(p) + 2 + 2 * (b % q)) % count);
        }
        first = false;
        // Shifts from the end down so no entry is overwritten. The loop's bound on full_count
        // leaves room for the one extra slot.
        for (int j = w->full_count; j > p; j--) {
          w->full_list[j] = w->full_list[j - 1];
          letter[j] = letter[j - 1];
        }
        w->full_list[p] = static_cast<u16>(i);
        letter[p] = 1;
        w->roulette_mark[i] = 1;
        w->full_count++;
      }
    }
  }
  // The edit data closes the song list in every order.
  if (song_list && msel_edit_entry_offered() && w->full_count < MSEL_FULL_MAX) {
    letter[w->full_count] = MSEL_EDIT_DATA;
    w->full_list[w->full_count++] = MSEL_EDIT_DATA;
  }
  w->list_count = 0;
  if (mode == 2 && song_list) {
    int prev = NO_LETTER;
    int last = -1;
    for (int i = 0; i < w->full_count; i++) {
      // A folder is a run of equal letters: folder_start and folder_count describe a slice of
      // full_list, not of list. At the folder bound no new run opens, and the remaining entries
      // count into the last folder.
      if (letter[i] != prev && w->list_count < MSEL_FOLDER_MAX) {
        int k = static_cast<int>(w->list_count);
        w->folder_key[k] = static_cast<u16>(letter[i]);
        w->folder_start[k] = static_cast<u16>(i);
        w->folder_count[k] = 0;
        // The roulette and the edit data stand as themselves among the folders.
        bool own = letter[i] == MSEL_ROULETTE || letter[i] == MSEL_EDIT_DATA;
        w->list[w->list_count++] = static_cast<u16>(own ? letter[i] : MSEL_FOLDER + k);
        prev = letter[i];
        last = k;
      }
      if (last >= 0) w->folder_count[last]++;
    }
  } else {
    for (int i = 0; i < w->full_count && w->list_count < MSEL_LIST_MAX; i++) w->list[w->list_count++] = w->full_list[i];
  }
}

// Accepts positions outside the list. With 10 entries, -MSEL_ROW becomes 9 * MSEL_ROW and gives
// entry 9. An empty list gives 0, which is then no valid index.
u32 msel_cursor_of(const msel_work* w, s32 pos) {
  if (w->list_count == 0) return 0;
  s64 n = static_cast<s64>(w->list_count) * MSEL_ROW;
  s64 m = pos % n;
  if (m < 0) m += n; // floored: left from the first entry reaches the last
  return static_cast<u32>(m / MSEL_ROW);
}

u16 msel_entry_at(const msel_work* w, s32 pos) {
  if (w->list_count == 0) return 0xFFFF;
  return w->list[msel_cursor_of(w, pos)];
}

// Expects a freshly built list in title order: list[k] matches folder k only while no folder is
// open. A song not found in full_list leaves index at 0 and so selects the first folder.
void msel_place_cursor(msel_work* w) {
  int music = g_game_w.music;
  if (music >= MSEL_SONGS || w->edit_play) {
    w->cursor = 0;
  } else {
    w->cursor = 0;
    if (g_game_w.music_select_mode == 2) {
      int index = 0;
      for (int i = 0; i < w->full_count; i++)
        if (w->full_list[i] == music) {
          index = i;
          break;
        }
      for (u32 k = 0; k < w->list_count && k < MSEL_FOLDER_MAX; k++) {
        int start = w->folder_start[k], count = w->folder_count[k];
        if (index < start || index >= start + count) continue;
        int code = static_cast<int>(w->list[k]);
        if (code >= MSEL_FOLDER && code != w->open_folder) {
          // open_folder is written after the call because msel_folder_open refuses to work unless
          // it is still -1.
          msel_folder_open(w, code);
          w->open_folder = code;
        }
        break;
      }
    }
    // Runs after the opening, since only then is the song itself in list. There is no early exit,
    // so the last of several equal entries gets the cursor.
    for (u32 i = 0; i < w->list_count; i++)
      if (w->list[i] == music) w->cursor = i;
  }
  w->wheel_from = w->wheel_target = w->wheel_pos = static_cast<s32>(w->cursor) * MSEL_ROW;
  w->move_t = 0;
}

// Copies the folder's slice of full_list in behind its code. In a list A, B, C, opening B with 3
// songs moves C from 2 to 5 and fills 2 to 4. It needs a resting wheel and leaves open_folder to
// the caller.
void msel_folder_open(msel_work* w, int code) {
  int k = code - MSEL_FOLDER;
  if (k < 0 || k >= MSEL_FOLDER_MAX) return;
  if (w->wheel_target != w->wheel_pos || w->open_folder != -1 || w->edit_play) return;
  int i = find_in_list(w, code);
  if (i < 0) return;
  int count = w->folder_count[k];
  int start = w->folder_start[k];
  if (start + count > w->full_count) count = w->full_count > start ? w->full_count - start : 0;
  if (count > MSEL_LIST_MAX - static_cast<int>(w->list_count)) count = MSEL_LIST_MAX - static_cast<int>(w->list_count);
  for (int j = static_cast<int>(w->list_count) - 1; j > i; j--) w->list[j + count] = w->list[j];
  for (int j = 0; j < count; j++) w->list[i + 1 + j] = w->full_list[start + j];
  w->list_count += static_cast<u32>(count);
  // sort_anim is 16 when the sort label is at rest, so a folder opened during the label's slide
  // makes no sound.
  if (w->sort_anim == 16) snd_request(MSEL_SE_FOLDER);
}

// Removes folder_count entries behind the code without testing that they are its songs, so the
// folder must be open. open_folder stays as it was.
void msel_folder_close(msel_work* w, int code) {
  int k = code - MSEL_FOLDER;
  if (k < 0 || k >= MSEL_FOLDER_MAX) return;
  if (w->wheel_target != w->wheel_pos || w->edit_play) return;
  int i = find_in_list(w, code);
  if (i < 0) return;
  int count = w->folder_count[k];
  int after = static_cast<int>(w->list_count) - i - 1;
  if (count > after) count = after;
  for (int j = i + 1; j + count < static_cast<int>(w->list_count); j++) w->list[j] = w->list[j + count];
  w->list_count -= static_cast<u32>(count);
  snd_request(MSEL_SE_FOLDER);
}

// Keeps the wheel on the same entry after a folder above it has closed: 5 removed songs take 5
// rows off all three positions. A folder at or below code moves nothing.
void msel_folder_shift(msel_work* w, int closed, int code) {
  int c = closed - MSEL_FOLDER;
  if (w->edit_play || c < 0 || c >= MSEL_FOLDER_MAX || closed >= code) return;
  s32 d = w->folder_count[c] * MSEL_ROW;
  w->wheel_from -= d;
  w->wheel_target -= d;
  w->wheel_pos -= d;
}

// Moves the three positions together, so a running scroll keeps its distance. It corrects by one
// list length per call, which is enough while wheel_pos is less than a length outside.
void msel_wheel_wrap(msel_work* w) {
  s32 n = static_cast<s32>(w->list_count) * MSEL_ROW;
  if (n == 0) return;
  if (w->wheel_pos < 0) {
    w->wheel_from += n, w->wheel_target += n, w->wheel_pos += n;
  } else if (w->wheel_pos >= n) {
    w->wheel_from -= n, w->wheel_target -= n, w->wheel_pos -= n;
  }
}

// The save calls take no player, so both players get the same record. A negative level means no
// record here and is stored as level 255 with score 0xFFFFFFFF.
void msel_cache_records(msel_work* w) {
  static const int k_kinds[5] = {1, 2, 3, 6, 7};
  for (int s = 0; s < MSEL_SONGS; s++)
    for (int st = 0; st < 2; st++)
      for (int d = 0; d < 5; d++) {
        s32 level = save_chart_byte_get(s, st + 1, k_kinds[d]);
        s32 score = save_chart_score_get(s, st + 1, k_kinds[d]);
        for (int p = 0; p < 2; p++) {
          w->record_level[s][st][d][p] = static_cast<u8>(level < 0 ? 255 : level);
          w->record_score[s][st][d][p] = static_cast<u32>(level < 0 ? -1 : score);
        }
      }
}
