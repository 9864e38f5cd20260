// The beginner play's instructor screen: for each playing side a figure
// stepping on a dance mat, driven by the chart so that it moves towards the
// panel of the next beat's arrow during the beat before it; markers
// flashing on the mat's panels; and a glow under the panels whose freeze
// arrow is held. The load of the animation files, the back animation
// (figure, markers, glow, mat, banner) and the driver that picks the
// animations from the chart. The demonstration play uses the instruction
// mode of both.
//
// Animation file: 19 animations of 40 frames; frame f of animation a is an
// LZ-B packed picture in the 3,072-byte block 40 a + f.
#pragma once

#include "platform/types.h"

constexpr int ANIME_COUNT = 19;
constexpr int ANIME_FRAMES = 40;
constexpr u32 ANIME_BLOCK = 3072;
constexpr u32 ANIME_FILE_BYTES = ANIME_COUNT * ANIME_FRAMES * ANIME_BLOCK;
// The files of sides 1 and 2, and of the demonstration's two sides.
constexpr u32 ANIME_FILE_1P = 319;
constexpr u32 ANIME_FILE_2P = 321;
constexpr u32 ANIME_FILE_DEMO_1P = 260;
constexpr u32 ANIME_FILE_DEMO_2P = 261;
// Each side's animation area (over the dancers' and the movies' room,
// which beginner play does not use) and its two picture buffers.
constexpr u32 ANIME_AREA_1P = 0x1000000;
constexpr u32 ANIME_AREA_2P = 0x1240000;
constexpr u32 ANIME_PICTURE_1P = 0x1480000;
constexpr u32 ANIME_PICTURE_ROOM = 0x8000;
constexpr int ANIME_TEX_1P = 167;

struct anime_db {
  u64 size, total_anime, begin_block;
  u32 buff;
  s32 req_anime, cur_id;
  u32 prect, crect, can_block, tan_block;
};
struct anime_obj_work {
  u64 every_q;
  s32 mode;
  s32 kyoutai_flash_id;
  anime_db db[2];
};
struct marker_anime_db {
  u64 flash_bit[2];
  s32 ct[2];
  u64 every_q;
};
struct frz_eff_work {
  u64 freeze_bit[2];
  u64 onoff;
};
struct play_anime_db {
  s32 note_id, anime_id, sub_id, pre_counter, frz_end_cnt, frz_step;
};
struct play_anime_work {
  s32 mode;
  play_anime_db db[2];
};

extern anime_obj_work back_anime_w;
extern marker_anime_db marker_anime_w;
extern frz_eff_work frz_eff_w;
extern play_anime_work play_anime_w;
extern play_anime_work* paw_p;
extern const s8 anime_id_tbl[11];
extern const s16 marker_anime_posx_tab[8];
extern const s16 marker_anime_posy_tab[8];
struct frz_eff_pos {
  float x, y, scale;
};
extern const frz_eff_pos frz_eff_info[8];
extern const s16 marker_anime_tex_tab[7];

// --- anime_load.cpp
int sysReadAnimeInit2(int side);
int sysReadAnimeWait2(int side);
void SetBeginnerFlg1p(int value);
void SetBeginnerFlg2p(int value);
// The side's animation area.
u32 anime_area(int side);

// --- anime_back.cpp
void back_anime_init();
void back_anime_set_inst_mode();
void back_anime_set_normal_anime(int side);
void back_anime_finish();
void back_anime_set_anime(int side, int number, int phase);
void back_anime_step();
int down_load_anime(int side, u32 area);
void back_anime_disp(int brightness);
void marker_anime_set(int side, int mask);
void marker_anime_reset(int side);
void marker_anime_set_ct(int side, int phase);
int marker_anime_disp(int layer, int count, int brightness);
void freeze_eff_set(int side, int mask);
void freeze_eff_on();
void freeze_eff_off();
void freeze_eff_disp(int brightness);
// The marker's sprite and cell, and its level and blend, for frame ct.
struct marker_frame {
  int sprite, u, v, level;
  bool additive;
};
marker_frame marker_anime_frame(int ct, int brightness);
// The four corners of a panel's glow (w x h texture, panel 4 side + k):
// top left, top right, bottom left, bottom right, x and y.
void freeze_eff_corners(int w, int h, int panel, float out[8]);
// True when the side has a figure in this scene state.
bool anime_side_shown(int side);

// --- anime_play.cpp
void play_anime_init();
void play_anime_set_inst_mode();
void play_anime_finish();
void play_anime_step();
void play_anime_step_inst();

// The instructor's entries in the play machine's table.
void play_anime_seam_install();
