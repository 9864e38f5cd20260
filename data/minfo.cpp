// The song table's start-up completion and its lookups: by row, dance
// number, edit number, kind and base name; the title table's getters; chart
// availability, foot ratings, the groove radar, groups and visibility.
//
// Needs the catalogue's tables (data/minfo.h), the unlock bits of the save
// data and the players' stage histories. The song lists and the pack loads
// are in minfo_list.cpp and minfo_pack.cpp.
#include "data/minfo.h"

#include "data/savedata.h"              // SaveData.HideFlag
#include "src/AM/q840/play/game_w.h"    // g_game_w

#include <cstring> // strcmp, strncmp

s32 minfo_count;
music_info* minfo_dance_index[MINFO_DANCE_MAX];
char minfo_path_root[32];

namespace {

const char k_no_title[] = "";

// The base name as a lookup key: empty, or starting with '#', or with a
// fifth character that is neither the end nor a digit, matches nothing.
bool base_name_key_ok(const char* name) {
  if (name[0] == '\0' || name[0] == '#') return false;
  for (int i = 0; i < 4; i++)
    if (name[i] == '\0') return true;
  return name[4] == '\0' || (name[4] >= '0' && name[4] <= '9');
}

int nibble(const music_info* p, int style, int difficulty) {
  if (style < 0 || style > 1 || difficulty < 0 || difficulty > 7) return 0;
  return (p->difficulty[style] >> (4 * difficulty)) & 0xF;
}

const u16* radar_array(const music_info* p, int kind) {
  switch (kind) {
    case RADAR_MAX_SPM: return p->max_spm;
    case RADAR_AVG_SPM: return p->avg_spm;
    case RADAR_AVG_JPM: return p->avg_jpm;
    case RADAR_CHAOS: return p->chaos_v;
    default: return p->freez_v;
  }
}

} // namespace

void minfo_init() {
  minfo_count = MINFO_TAB_COUNT;
  for (int row = 0; row < MINFO_SONG_ROWS; row++) {
    music_info& m = minfo_tab[row];
    char key[sizeof m.base_name];
    std::memcpy(key, m.base_name, sizeof key);
    key[sizeof key - 1] = '\0';
    const _tag_cMusicData* t = GetMusicData_by_base_name(key);
    m.title = (t != nullptr && t->music_name != nullptr) ? t->music_name : k_no_title;
    m.l_name = m.base_name;
    m.select_track = minfo_select_track_tab[row];
  }
  for (auto& slot : minfo_dance_index) slot = nullptr;
  for (int row = 0; row < MINFO_TAB_COUNT; row++) {
    music_info& m = minfo_tab[row];
    if (m.kind == MINFO_KIND_SONG && m.dance_num >= 0 && m.dance_num < MINFO_DANCE_MAX)
      minfo_dance_index[m.dance_num] = &m;
  }
}

music_info* minfo_get(int row) {
  return (row >= 0 && row < MINFO_TAB_COUNT) ? &minfo_tab[row] : nullptr;
}

music_info* minfo_get_by_dance(int dance_num) {
  return (dance_num >= 0 && dance_num < MINFO_DANCE_MAX) ? minfo_dance_index[dance_num] : nullptr;
}

music_info* minfo_get_by_verm(u16 verm_num) {
  for (auto& m : minfo_tab)
    if (m.verm_num == verm_num) return &m;
  return nullptr;
}

music_info* minfo_get_by_kind(int kind, int dance_num) {
  for (auto& m : minfo_tab) {
    if (m.base_name[0] == '\0') break;
    if (m.kind == kind && m.dance_num == dance_num) return &m;
  }
  return nullptr;
}

music_info* minfo_find_base_name(const char* name) { return minfo_find_base_name_in(minfo_tab, name); }

// The table is read up to its first row with an empty base name; a table
// other than minfo_tab must end with such a row.
music_info* minfo_find_base_name_in(music_info* table, const char* name) {
  if (name == nullptr || !base_name_key_ok(name)) return nullptr;
  for (music_info* m = table; m->base_name[0] != '\0'; m++) {
    if (std::strncmp(m->base_name, name, 5) == 0) return m;
    if (table == minfo_tab && m == &minfo_tab[MINFO_TAB_COUNT - 1]) break;
  }
  return nullptr;
}

const _tag_cMusicData* GetMusicData_by_index(u32 row) {
  return row < MUSIC_DATA_COUNT ? &tblMusicData[row] : nullptr;
}

const _tag_cMusicData* GetMusicData_by_link_num(u32 number) {
  for (const auto& t : tblMusicData)
    if (t.base_name != nullptr && t.link_num == static_cast<s32>(number & 0xFFFF)) return &t;
  return nullptr;
}

const _tag_cMusicData* GetMusicData_by_base_name(const char* name) {
  if (name == nullptr) return nullptr;
  for (const auto& t : tblMusicData)
    if (t.base_name != nullptr && std::strcmp(t.base_name, name) == 0) return &t;
  return nullptr;
}

int minfo_index_of_dance(int dance_num) {
  if (dance_num <= 0) return -1; // empty rows carry dance number 0
  for (int row = 0; row < MINFO_TAB_COUNT; row++)
    if (minfo_tab[row].dance_num == dance_num) return row;
  return -1;
}

int minfo_get_verm_by_dance(int dance_num) {
  const music_info* p = minfo_get_by_dance(dance_num);
  return p != nullptr ? p->verm_num : 0;
}

int minfo_get_foot(const music_info* p, int style, int difficulty) {
  return p != nullptr ? nibble(p, style, difficulty) * 10 : 0;
}

// Without a record (an open slot of a course being ordered) every chart
// counts as there, except a double beginner chart.
int minfo_has_chart(const music_info* p, int style, int difficulty) {
  if (p != nullptr) return nibble(p, style, difficulty) != 0;
  if (style == 1 && difficulty == 4) return 0;
  return g_game_w.oni_order_step != 0;
}

int minfo_is_chart_available(const music_info* p, int style, int k) {
  if (k == 3) return 0;
  if (p != nullptr) {
    if (k == 4 || k == 6) return 1;
    if (k == 5) return g_game_w.oni_nonstop_mode != 2;
    if (k == 7) return nibble(p, style, 4) != 0;
    return nibble(p, style, k) != 0;
  }
  if (style == 1 && k == 7) return 0;
  if (g_game_w.oni_order_step == 0) return 0;
  return k != 5 || g_game_w.oni_nonstop_mode != 2;
}

int minfo_radar_min(int kind) { return (kind >= 0 && kind < RADAR_KINDS) ? 0 : -1; }

int minfo_radar_max(int kind) {
  static const int k_full_scale[RADAR_KINDS] = {640, 374, 67, 3832, 8000};
  return (kind >= 0 && kind < RADAR_KINDS) ? k_full_scale[kind] : -1;
}

int minfo_get_radar(const music_info* p, int style, int difficulty, int kind) {
  if (p == nullptr || style < 0 || style > 1 || difficulty < 0 || difficulty > 3 || kind < 0 ||
      kind >= RADAR_KINDS)
    return -1;
  return radar_array(p, kind)[style * 4 + difficulty];
}

int minfo_group_code(const music_info*) { return 2; }
int minfo_get_group(const music_info* p) { return minfo_group_code(p); }

int minfo_group_panel_index(const music_info* p) {
  if (p == nullptr) return 0;
  switch (minfo_get_group(p)) {
    case 0: return 0;
    case 1: return 2;
    case 2: return 1;
    case 4: return 6;
    case 5: return 5;
    case 6: return 7;
    default: return 4;
  }
}

// A song stays hidden until the unlock rule of its `hide` id has fired
// (rule id i is bit i-1 of HideFlag).
int minfo_is_hidden(const music_info* p) {
  if (p == nullptr) return -1;
  if (p->hide == 0) return 0;
  u64 bit = p->hide - 1;
  if (bit >= 96) return 1;
  return (SaveData.HideFlag[bit / 32] >> (bit % 32)) & 1 ? 0 : 1;
}

int minfo_played_two_of_set() {
  const music_info* set[3];
  for (int i = 0; i < 3; i++) set[i] = minfo_find_base_name(minfo_special_set[i]);
  bool seen[3] = {false, false, false};
  for (const g_each_w& pl : g_game_w.player) {
    if (pl.mode.style == 0 || pl.mode.style == 7) continue;
    u32 n = pl.play_stage <= 7 ? pl.play_stage : 6;
    for (u32 h = 0; h < n; h++)
      for (int i = 0; i < 3; i++)
        if (set[i] != nullptr && pl.his[h].music == set[i]->dance_num) seen[i] = true;
    if (seen[0] + seen[1] + seen[2] >= 2) return 1;
  }
  return 0;
}
