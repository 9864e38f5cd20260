// The song table and its lookups: one music_info record per song, the
// index by dance number, the title table and the selectable-song, popularity
// and random lists built from them.
//
// The tables themselves (minfo_tab, minfo_select_track_tab,
// minfo_special_set, tblMusicData) are data compiled from the song
// catalogue; this header is their one declaration. Records in memory hold
// 8-byte pointers, so only the members before the title pointers keep their
// console offsets.
#pragma once

#include "platform/types.h"

#include <cstddef> // offsetof

// Rows of minfo_tab: 66 songs, one placeholder, eight empty rows.
constexpr int MINFO_TAB_COUNT = 75;
// Rows that carry a title and a preview code (the songs and the placeholder).
constexpr int MINFO_SONG_ROWS = 67;
// Slots of the dance-number index.
constexpr int MINFO_DANCE_MAX = 128;
// Rows of the title table; row 0 is empty.
constexpr int MUSIC_DATA_COUNT = 629;

// The record kind of every song row; only this kind enters the index.
constexpr s8 MINFO_KIND_SONG = 5;
// A record kind that music select never offers.
constexpr s8 MINFO_KIND_CLOSED = 6;

// `special` bits.
constexpr u32 MINFO_SP_NO_LIST = 0x2;           // left out of popularity and random lists
constexpr u32 MINFO_SP_EXTRA1 = 0x20;           // song of the first extra stage
constexpr u32 MINFO_SP_EXTRA2 = 0x40;           // song of the second extra stage
constexpr u32 MINFO_SP_LAST_STAGE = 0x20000000; // selectable on the last stage

// Radar kinds (the five arrays of a record).
enum { RADAR_MAX_SPM, RADAR_AVG_SPM, RADAR_AVG_JPM, RADAR_CHAOS, RADAR_FREEZE, RADAR_KINDS };

struct music_info {
  char base_name[6];   // four letters, an optional digit, NUL
  s8 kind;             // 5 for every song
  s8 album;            // album code; -1 on the placeholder
  s16 dance_num;       // 1-127: pack item, popularity and select-table key
  s16 order;           // sort order (the dance number)
  u32 main_track;      // 0
  u32 select_track;    // preview sound code, filled by minfo_init
  u16 bpm_max;         // highest tempo shown
  u16 bpm_min;         // lowest tempo shown
  u16 verm_num;        // edit number, also the record's LinkNum
  u16 pcseq_num;       // 0
  u64 hide;            // unlock rule id 1-63, 0 = always available
  s16 adjust_mc;       // timing adjustment added to the tempo map
  u32 difficulty[2];   // [0] single, [1] double: nibble d = rating of difficulty d
  u32 special;         // MINFO_SP_* and other flag bits
  u16 max_spm[9];      // radar kind 0, entry style * 4 + difficulty
  u16 avg_spm[9];      // radar kind 1
  u16 avg_jpm[9];      // radar kind 2
  u16 chaos_v[9];      // radar kind 3
  u16 freez_v[9];      // radar kind 4
  const char* title;   // song title, set by minfo_init
  const char* l_name;  // the record's own base_name, set by minfo_init
};

static_assert(offsetof(music_info, kind) == 6);
static_assert(offsetof(music_info, dance_num) == 8);
static_assert(offsetof(music_info, main_track) == 12);
static_assert(offsetof(music_info, bpm_max) == 20);
static_assert(offsetof(music_info, verm_num) == 24);
static_assert(offsetof(music_info, hide) == 32);
static_assert(offsetof(music_info, adjust_mc) == 40);
static_assert(offsetof(music_info, difficulty) == 44);
static_assert(offsetof(music_info, special) == 52);
static_assert(offsetof(music_info, max_spm) == 56);
static_assert(offsetof(music_info, freez_v) == 128);
static_assert(sizeof(music_info) == (sizeof(void*) == 4 ? 160 : 168));

// One row of the title table.
struct _tag_cMusicData {
  s32 link_num;              // the song's edit number
  const char* base_name;     // null on an empty row
  const char* music_name;    // title
  const char* music_name_mc; // title as the memory card shows it
  const char* artist_name;
};

// The catalogue's tables.
extern music_info minfo_tab[MINFO_TAB_COUNT];
extern const u32 minfo_select_track_tab[MINFO_SONG_ROWS];
extern const char* const minfo_special_set[3];
extern const _tag_cMusicData tblMusicData[MUSIC_DATA_COUNT];

extern s32 minfo_count;
extern music_info* minfo_dance_index[MINFO_DANCE_MAX];
extern char minfo_path_root[32];

// Start-up completion: titles, preview codes and the dance-number index.
void minfo_init();

// Record lookups; each returns null when there is no such record.
music_info* minfo_get(int row);
music_info* minfo_get_by_dance(int dance_num);
music_info* minfo_get_by_verm(u16 verm_num);
music_info* minfo_get_by_kind(int kind, int dance_num);
music_info* minfo_find_base_name(const char* name);
music_info* minfo_find_base_name_in(music_info* table, const char* name);
const _tag_cMusicData* GetMusicData_by_index(u32 row);
const _tag_cMusicData* GetMusicData_by_link_num(u32 number);
const _tag_cMusicData* GetMusicData_by_base_name(const char* name);

int minfo_index_of_dance(int dance_num);
int minfo_get_verm_by_dance(int dance_num);

// Charts and ratings.
int minfo_get_foot(const music_info* p, int style, int difficulty);
int minfo_has_chart(const music_info* p, int style, int difficulty);
int minfo_is_chart_available(const music_info* p, int style, int k);

// Groove radar.
int minfo_radar_min(int kind);
int minfo_radar_max(int kind);
int minfo_get_radar(const music_info* p, int style, int difficulty, int kind);

// Groups and visibility.
int minfo_group_code(const music_info* p);
int minfo_get_group(const music_info* p);
int minfo_group_panel_index(const music_info* p);
int minfo_is_hidden(const music_info* p);
int minfo_played_two_of_set();

// Song lists.
void minfo_make_select_table();
int minfo_list_by_popularity(int order_flag, int max, int* out);
int minfo_list_random(int album_filter, int difficulty_filter, int max, int* out);

// Pack loads into the bump area; the address of the decoded data or 0, and
// its length in `len` when given.
u8* minfo_load_steps(const music_info* p, u32* len = nullptr);
u8* minfo_load_bk_data(const music_info* p, u32* len = nullptr);

// The sprite sets of the screens: the registry reloaded with the play and
// challenge screens' group, the result screens' group (after the font
// slot's reset) or the ranking's group.
void sprset_play_load();
void sprset_result_load();
void sprset_rank_load();
// The banners of the songs of the resident banner pack as sprites 172 +
// row, decoded at `load_addr` (the bump pointer and the sprites' decode
// address moved there for the time being); banners whose offsets do not
// lie inside the pack are skipped. The number registered.
int minfo_banner_register_at(u32 load_addr);
// The registry reloaded with the banners' group (the music select's: the
// result screens' group, and then the message-window picture as texture
// slot 232), then the banners decoded in the song-audio area.
void minfo_banner_register();
void minfo_banner_register_msel();
void minfo_attract_hook();

// Asset paths: kind 0 the chart file, 4-7 pictures and the background data,
// others the song folder's base path. dst holds MINFO_PATH_MAX characters;
// a base name of anything but letters and digits gives the empty path.
// Returns dst.
constexpr int MINFO_PATH_MAX = 64;
enum { MINFO_PATH_CHART = 0, MINFO_PATH_NM = 4, MINFO_PATH_TA = 5, MINFO_PATH_TH = 6, MINFO_PATH_BK = 7 };
char* minfo_make_path(char* dst, const char* base, int kind);
