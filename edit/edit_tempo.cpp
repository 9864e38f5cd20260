// Beat and time over the edited song's tempo map, the song lookups by song
// slot, the list of songs that can be edited (sorted by title), and the
// banner of a song decoded for the editor's screens.
//
// The banner pack is outside input: every offset is checked against the
// pack, the decoder gets the bytes left in the pack and the capacity of the
// banner buffer.
#include "edit/edit.h"

#include "core/filepack.h"      // lz_decode_edit
#include "core/mem_map.h"       // the banner pack's area
#include "core/util.h"          // str_sort_compare
#include "data/minfo.h"         // minfo_get, GetMusicData_by_link_num
#include "platform/ee/ee.h"     // ee_ptr
#include "platform/le.h"        // le_get32
#include "render/tex.h"         // tex_register
#include "data/banner_pack.h"   // the banner pack's layout

#include <algorithm> // swap
#include <cstring>   // memset

EditTempo edit_tempo_table[EDIT_TEMPO_MAX];
s32 edit_tempo_count;
s32 edit_song_list[EDIT_SONG_SLOTS];
u8 edit_banner_flag;

namespace {

constexpr s32 LONG_SPAN_MEASURES = 81;
constexpr s32 HALVED_FROM = 0x3C000; // 60 measures
constexpr int SONG_NOT_EDITABLE = 487;
constexpr int BANNER_SLOT = 52;

// Entries before the end entry (beat -1), within the table.
int entries(const EditTempo* t) {
  int n = 0;
  while (n < EDIT_TEMPO_MAX && t[n].beat != -1) n++;
  return n;
}

} // namespace

s32 edit_tempo_time_to_beat(const EditTempo* table, s32 time) {
  int n = entries(table);
  if (n == 0 || time < table[0].time) return 0;
  if (n == 1) return table[0].beat;
  int i = n - 2;
  for (int j = 0; j + 1 < n; j++)
    if (table[j].time <= time && time < table[j + 1].time) {
      i = j;
      break;
    }
  s64 b0 = table[i].beat, b1 = table[i + 1].beat;
  s64 t0 = table[i].time, t1 = table[i + 1].time;
  if ((b1 - b0) / 4096 >= LONG_SPAN_MEASURES && time > (t0 + t1) / 2) {
    b0 = (b0 + b1) / 2;
    t0 = (t0 + t1) / 2;
  }
  if (t1 == t0) return static_cast<s32>(b0);
  return static_cast<s32>(b0 + (b1 - b0) * (time - t0) / (t1 - t0));
}

s16 edit_tempo_beat_to_time(const EditTempo* table, s32 beat) {
  int n = entries(table);
  if (n == 0) return 0;
  if (n == 1 || beat < table[0].beat) return table[0].time;
  int j = n - 1;
  for (int k = 1; k < n; k++)
    if (table[k].beat > beat) {
      j = k;
      break;
    }
  s32 b0 = table[j - 1].beat, b1 = table[j].beat;
  s32 t0 = table[j - 1].time, t1 = table[j].time;
  s64 time;
  if (beat < HALVED_FROM) {
    u64 den = static_cast<u32>(b1 - b0);
    if (den == 0) return static_cast<s16>(t0);
    u64 num = static_cast<u64>(static_cast<u32>(beat - b0)) * static_cast<u64>(static_cast<u32>(t1 - t0));
    time = t0 + static_cast<s64>(static_cast<u32>(num / den));
  } else {
    s64 den = (b1 - b0) >> 1;
    if (den == 0) return static_cast<s16>(t0);
    time = t0 + static_cast<s64>((beat - b0) >> 1) * (t1 - t0) / den;
  }
  return static_cast<s16>(time);
}

s32 edit_time_to_beat(s32 time) { return edit_tempo_time_to_beat(edit_tempo_table, time); }

music_info* edit_song_record(int slot) { return minfo_get(slot); }

int edit_song_verm(int slot) {
  const music_info* m = edit_song_record(slot);
  return m == nullptr ? -1 : static_cast<s16>(m->verm_num);
}

const char* edit_song_title(int slot) {
  int verm = edit_song_verm(slot);
  if (verm < 0) return nullptr;
  const _tag_cMusicData* row = GetMusicData_by_link_num(static_cast<u32>(verm));
  return row == nullptr ? nullptr : row->music_name;
}

bool edit_song_present() { return edit_song_record(edit_get_work()->song_slot) != nullptr; }

int edit_song_list_build() {
  std::memset(edit_song_list, 0, sizeof edit_song_list);
  int count = 0;
  for (int slot = 0; slot < EDIT_SONG_SLOTS; slot++) {
    int verm = edit_song_verm(slot);
    // An empty slot has no title to sort by and no chart to edit.
    if (verm < 0 || verm == SONG_NOT_EDITABLE) continue;
    edit_song_list[count++] = slot;
  }
  auto title = [](int slot) {
    const char* t = edit_song_title(slot);
    return t == nullptr ? "" : t;
  };
  for (int i = 0; i + 1 < count; i++)
    for (int j = count - 1; j > i; j--)
      if (str_sort_compare(title(edit_song_list[j]), title(edit_song_list[j - 1])) < 0)
        std::swap(edit_song_list[j], edit_song_list[j - 1]);
  edit_get_work()->song_count = count;
  return count;
}

int edit_song_list_get(int pos) {
  if (pos < 0 || pos >= EDIT_SONG_SLOTS) return -1;
  return edit_song_list[pos];
}

int edit_banner_load(int item) {
  constexpr u32 pack_bytes = RES_CHART_PACK_ADDR - RES_BANNER_PACK_ADDR;
  if (item < 0 || item >= BANNER_PACK_SONGS) return -1;
  const u8* pack = ee_ptr(RES_BANNER_PACK_ADDR, pack_bytes);
  u8* dst = ee_ptr(EDIT_BANNER_ADDR, EDIT_BANNER_BYTES);
  if (pack == nullptr || dst == nullptr) return -1;
  u32 at = le_get32(pack + 4 * static_cast<u32>(item));
  if (at > pack_bytes - BANNER_ITEM_HEAD) return -1;
  u32 data = le_get32(pack + at + 4 * BANNER_PICTURE_LARGE);
  if (data >= pack_bytes - at) return -1;
  s32 n = lz_decode_edit(pack + at + data, pack_bytes - at - data, dst, EDIT_BANNER_BYTES);
  if (n <= 0) return -1;
  return tex_register(EDIT_BANNER_ADDR, static_cast<int>(edit_get_work()->tex_base) + BANNER_SLOT,
                      static_cast<u32>(n)) == 1
             ? 0
             : -1;
}

int edit_banner_load_by_verm(int verm_num) {
  edit_banner_flag = 0;
  for (int slot = 0; slot < EDIT_SONG_SLOTS; slot++) {
    const music_info* m = edit_song_record(slot);
    if (m == nullptr) return -1;
    if (static_cast<s16>(m->verm_num) != verm_num) continue;
    edit_banner_flag = 1;
    edit_banner_load(m->dance_num - 1);
    return 1;
  }
  return 0;
}
