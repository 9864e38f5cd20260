// What the course mode's files share: the clamps of course rows that may
// come from the memory card, the song of a stage, the deciding player and
// the option copies between stages and players.
#pragma once

#include "src/AM/q840/play/game_w.h"
#include "src/AM/q840/play/onimode.h"

// The highest turn setting: a row of the turn tables (shuffle is 6 + 0-7).
constexpr u8 ONI_TRANSFER_MAX = 13;

// Stage slots of a course and the stages it plays, both at most 20.
u32 oni_stage_slots(const oni_course& c);
u32 oni_stages_to_play(const oni_course& c);
// A chart kind (1, 2, 3, 6 or 7; any other reads as 2), both nibbles of a
// stage's kinds, a turn setting inside the turn tables (else 1).
int oni_clamp_kind(int kind);
u8 oni_clamp_kinds(u8 both);
u8 oni_clamp_transfer(u8 t);
// The song a stage names, null when no song has that number.
music_info* oni_song_of(u32 link_num);
bool oni_song_exists(const music_info* p);
// The song table's difficulty column of a chart kind.
int oni_column_of_kind(int kind);
// The player whose style decides single or double charts, and whether he
// (or either player) plays double.
int oni_deciding_player();
bool oni_deciding_double();
bool oni_any_double();
// The saved order an order course's edits also go to; null for course 32.
oni_course* oni_saved_order(int id);
// A stage's options into a player's and back; a shuffle stage draws its
// turn from the seed.
void oni_options_to_player(const oni_mode& m, play_mode& pm, u32 shuffle_seed);
void oni_options_from_player(const play_mode& pm, oni_mode& m);
// The plain setting of nonstop options.
bool oni_plain(const play_mode& m);
void oni_set_plain(play_mode& m);

// Draws before a scan takes over: random song and column draws stop after
// this many tries and take the first fitting row instead.
constexpr int ONI_DRAW_TRIES = 256;
