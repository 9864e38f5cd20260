// The special ending of the arcade game's play flow: the ending movie full
// width at half the display rate, then the closing picture (sprite 42)
// fading in, holding and fading out; either player can cut it short.
//
// Needs: the movie decoder and playback, the disc reader, sprites and
// primitive layers, the pads.
#pragma once

#include "platform/types.h"

#include "core/mem_map.h" // LOAD_AREA_ADDR

// The ending movie's pack file, read to its fixed place before it opens.
constexpr u32 ENDING_MOVIE_FILE = 475;
constexpr u32 ENDING_MOVIE_ADDR = LOAD_AREA_ADDR + 288 * 1024;
constexpr u32 ENDING_MOVIE_ROOM = 12u << 20;
constexpr u32 ENDING_IPU_WORK = LOAD_AREA_ADDR + 32 * 1024; // before the movie
constexpr int ENDING_PICTURE = 42;

struct ending_disp_work {
  s32 step;            // 2 start, 3 open the movie, 13 wait for an odd frame, 15 running
  s32 movie_step;      // 0: the movie is opened in step 3
  s32 movie_load_flag; // 1 once the movie is open
  s32 mv_tex_info_idx;
  s32 loading_timer;
  s32 hn;
  s32 s_count_0;       // s_counter - 2 when the movie starts
  s32 s_count_1;       // fade-out level: 128, falling once a skip started
  s32 fn;
  s16 mov_w, mov_h;
  s32 read_state;      // the movie file's read: 0 to start, 1 reading, 2 done, -1 none
};

// What frame d of the scene shows with the fade-out level s_count_1: the
// movie's level (0: not drawn; -1: decoded and drawn at level 0), the
// closing picture's level (0: not drawn), or the end.
struct EndingFrame {
  int movie;
  int picture;
  bool done;
};
EndingFrame ending_frame(int d, int s_count_1);

void special_ending_disp_init(void* work);
// 1 while running, 4 when done.
int special_ending_disp_step(void* work);
void sp_ending_get_bk_movie_prim(int level);
// Hands the two entries to the play machine.
void movie_seam_install();
