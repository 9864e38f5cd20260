// The information releases: the checks that decide, at fixed points of the
// game, which information texts (0-137) are released, the release hook
// itself (it records nothing: the information mode reads the flag bytes of
// SaveData.InfoData as other code leaves them), and the translations
// between text numbers and the dancers, courses and songs they are about.
#pragma once

#include "platform/types.h"

struct music_info;

constexpr int INFO_DANCER_TEXTS = 18; // texts 65-82
constexpr int INFO_SONG_TEXTS = 30;   // texts 86-115
constexpr int INFO_ORDER_COUNT = 130;

extern const s32 info_dancer_tab[INFO_DANCER_TEXTS];
extern const u16 info_song_tab[INFO_SONG_TEXTS];
extern const u32 tblInfoOrder[INFO_ORDER_COUNT];

// Releases information text n (a hook that records nothing).
void info_release(int text);
// Texts 119 and 120 together.
void info_release_pair();

// The checks, by where the game calls them.
void info_check_play_count();    // the song end's enter
void info_check_song_select();   // music select decided a song
void info_check_after_stage();   // after the unlocks of a stage
void info_check_after_records(); // the end of the song-record update
void info_check_nonstop();       // after each player of a nonstop course record
void info_check_oni();           // after each player of a course-with-lives record
void info_check_challenge();     // the challenge selection
int info_check_lesson_clear();   // the lesson module (while it is loaded)
void info_check_edit_end();      // training mode's start
void ReleaseInformation_AllSongsUnlocked();
// Empty hooks.
void info_hook_menu();
void info_hook_edit_load();
void info_hook_edit_save();

// Lookups; -1 or null for a text number that is about nothing of the kind.
int get_dancer_id_by_infotext_num(int text);
int get_course_id_by_infotxt_num(int text);
int get_infotxt_num_by_mip(const music_info* p);
music_info* get_minfo_by_infotxt_num(int text);
int get_table_no_by_infotxt_num(int text);
// 1 when any text the information mode lists is marked new.
int IsNewInfoAtLeastOne();
