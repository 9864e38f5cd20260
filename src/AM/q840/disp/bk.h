// The play background: the stage's set-up of the song's background events
// and clip slots, the movie index built at boot, the song pictures' reads,
// and the background manager that each frame shows the picture, the camera
// picture or the clips the events choose.
//
// Background data of a song is a chain of chunks (core/chart/chart.h); the
// chunk of type 5 holds, after its n beats, n four-byte event entries and
// the clip-name list (u32 count, then one u32 per name: six letters of five
// bits each, first letter lowest, a value of 27 or more ends the name).
//
// Event entry: byte 0 bits 4-7 command, bits 2-3 direction (0 hold, 1 and
// 3 forward, 2 backward), bits 0-1 play mode (0, 1 loop, 2 ping-pong, 3
// restart); byte 1 clip number, low part; byte 2 start frame, or for
// command 4 beats per pass; byte 3 clip number, high part (clip number =
// byte 1 + 155 x byte 3).
//
// Needs: the clip player, the movie playback and its catalogue, the
// spectrum analysis and display, the song clock's tempo map, the disc
// reader, the sprite registry.
#pragma once

#include "core/disc_entry.h" // DiscFileEntry
#include "platform/types.h"

// --- clip slots
constexpr int BK_SONG_SLOTS = 19;
constexpr int BK_NAME_LEN = 6;
// An empty slot: a name without a code. Choosing it keeps the running clip.
constexpr s32 BK_NO_CLIP = -2;
constexpr s32 BK_SPECIAL_LABEL = -1;

struct bk_clip_slot {
  s32 label;    // clip label, BK_NO_CLIP when empty
  s32 index;    // the movie index entry, -1 none
  u32 sector, size;
  char name[BK_NAME_LEN + 1];
};

struct bk_clip_table_t {
  bk_clip_slot song[BK_SONG_SLOTS + 1]; // the one after the last is cleared
  s32 song_count;
  bk_clip_slot special;
  bk_clip_slot common[10];
  s32 common_count;
  bk_clip_slot extra[139];
  s32 extra_count;
};
extern bk_clip_table_t bk_clip_table;

// --- event tracking
struct bk_timing {
  s32 now;        // beat units
  s32 event_beat;
  s32 event_frame; // half the frame count at the event's first frame, -1 before
};

struct bk_event_state_t {
  const u8* cursor; // the head entry of the current event
  bk_timing tm;
  u16 clip;
  s8 run_known;
  s16 index, run_length, repeat, step, interval, mode;
};
extern bk_event_state_t bk_event_state;
extern u32 bk_first_event_frame;

// The event chunk found by the set-up, null when the song has none; its
// entries are working data (the manager and the set-up rewrite bytes).
struct bk_events {
  u8* chunk;     // the chunk's start
  u32 param;
  u32 n;         // events
  const u8* beats;
  u8* entries;   // 4 x n bytes
};
extern bk_events bk_event_list;
// The event list the manager reads: null when none.
const bk_events* bk_list();

// --- stage_bk_setup.cpp
// Reads `len` bytes of background data at `data` (null or 0: none).
void stage_bk_setup(u8* data, u32 len);
// The load plan of an event list (the set-up's step), `ps` when the song's
// extra clips are numbered in event order from `extra_first`, `special` the
// song's bit that keeps a run's planned labels. Writes at most 127 labels
// and the -1 that ends them into `out` (128), equal neighbours not yet
// collapsed; returns the labels written.
int bk_plan(u8* entries, const u8* beats, u32 n, const char (*names)[BK_NAME_LEN + 1], int name_count, bool ps,
            int extra_first, bool special, s16* out);
// Copies `in` (-1 ended) to `out` (128) with each run of equal neighbours
// reduced to one label.
void bk_plan_collapse(const s16* in, s16* out);
// Unpacks one packed name into six letters and a zero.
void bk_name_unpack(u32 packed, char out[BK_NAME_LEN + 1]);
// Clip number of an entry.
inline int bk_clip_number(const u8* e) { return e[1] + 155 * e[3]; }

// --- movie_index.cpp
constexpr int MOVIE_INDEX_ENTRIES = 689;
struct movie_index_entry {
  u32 code, sector, size;
};
extern movie_index_entry movie_index[MOVIE_INDEX_ENTRIES];
void movie_index_build();
u32 movie_code_pack(const char* code);
int movie_index_find(u32 code, u32* sector, u32* size);
int movie_code_index(const char* name);

// The songs' background pictures, dance number 1 to 66 (pack files 119 on).
constexpr int BK_PICTURES = 66;
constexpr u32 BK_PICTURE_FILE = 119;
constexpr int BK_PICTURE_SPRITE = 166;
// The room the stage load keeps for a picture: its file's area.
constexpr u32 BK_PICTURE_ROOM = 0x40000;
const DiscFileEntry* xxxx_bk_tm2_tbl(int n);
int sysSetMusicBk(u32 dst, int n);
int sysWaitMusicBk();

// --- bk_disp.cpp
void play_bk_disp();
void play_bk_stop();
void play_bk_overlay(int level, int mode);
// The brightness factor in percent from the save data's option, 25..100.
int bk_bright_percent();
// One frame of event tracking (camera off, now at or past the first beat):
// returns the head command of the current event.
int bk_track_events(s32 now);
// The clip selection by the current clip number.
void bk_select_clip();

// The background's entries in the play machine's table.
void play_bk_seam_install();
