// The movie playback: six 1 MB clip slots loaded from the data pack in the
// order the stage set-up planned, the clip the background asks for opened
// on IPU channel 0, single frames decoded and uploaded for the clip player,
// and one error flag that turns the background to the song's picture.
//
// Needs: the movie decoder (ipu_dec.h), the disc reader, the catalogue.
#pragma once

#include "platform/types.h"

constexpr int MOVIE_SLOTS = 6;
constexpr u32 MOVIE_SLOT_SIZE = 1u << 20;
constexpr int MOVIE_LIST = 128;
constexpr u32 MOVIE_VRAM = 0x2600; // GS block of the decoded picture

// The planned load order of clip labels, -1 ends it (the stage set-up's).
extern s16 movie_label_list[MOVIE_LIST];

struct movie_slot {
  u32 use;    // use count
  s32 label;  // -1 none
  u32 loaded;
};

struct movie_work {
  const s16* list;   // the planned load order
  movie_slot slot[MOVIE_SLOTS];
  u32 list_pos;      // next entry of the list to load
  u32 loading;       // slot of the read in progress
  s32 current;       // clip open on channel 0, -1 none
  s32 last_request;  // label of the last load request, -1 none
  u32 load_state;    // 2 next label, 3 reading, 4 waiting for a free slot, 5 list done
  u32 active;        // 0 until a clip has been opened or channel 1 selected
  u32 ch1;           // frames come from channel 1
  s32 pending;       // asked for before it was loaded, -1 none
  u32 error;
  u32 base;          // the movie area: slot s at base + s MB
};

// Sets up the area at `base`; returns its size (six slots and the work).
u32 movie_init(u32 base);
// The special ending's own area: base, active, error cleared.
void movie_set_work(u32 base);
// The decoder for the play background, on the bump area.
void movie_ipu_setup();
void movie_load_step();
void movie_play(int label);
// Shows one frame on a channel (a negative frame sends the last picture
// again); `nocheck` skips the loaded-slot test of channel 0.
void movie_frame(int ch, int frame, int nocheck = 0);
// -1 when not active, else 1 with channel 1 selected, else 0.
int movie_channel();
int movie_error();
// The first code (extra clip name) that contains `name`, -1 for none.
int movie_find_code(const char* name);
int movie_find_extra_clip(const char* name);
// The work, for the tests and the special ending.
movie_work* movie_get_work();
