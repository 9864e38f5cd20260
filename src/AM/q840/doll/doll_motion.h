// The dancers' motion plan (see doll_motion.cpp) as the decoder and the
// display step read it.
#pragma once

#include "src/AM/q840/doll/doll_decode.h" // DOLL_NODES
#include "src/AM/q840/doll/doll_int.h"

constexpr int DOLL_SEGMENTS = 80;

// One motion segment: its kind (1 inside a chain, 2 the opening, 3 a
// chain's first, 4 a chain's last, 5 a "normal" after the opening), the
// motion played and the motion it ends on.
struct dance_set {
  s32 kind;
  char motion_name[2][16];
};

// One playing motion: its index in the directory (-1 none), its frame, its
// byte offset in the motion set file and last frame, and its weight.
struct one_motion_w {
  s32 m_id;
  s32 frame;
  u32 mdata;
  s32 weight;
  s32 nbframe;
};

struct doll_motion_plan {
  const u8* file;              // the slot's checked motion set (null: the rest pose)
  u32 file_len;                // its bytes
  u32 dir[MOT_DANCES];         // per dance index, its directory's offset (0 none)
  s32 motiontype;              // the slot's motion set
  dance_set seg[DOLL_SEGMENTS];
  s32 nseg;
  s32 top[17];                 // chain starts; [16] their number
  s32 cur_dance_id, last_dance_id;
  s32 cur_p_counter, last_p_counter;
  one_motion_w motion[2];      // [0] current, [1] the previous segment's end
  u8 model_change[16];
  s32 bar_changed;             // 1 on the frame a bar began
  _GsCOORDINATE2 coord2[DOLL_NODES]; // the skeleton (doll_coord)
};

doll_motion_plan* doll_plan(int pid);
void init_dance_motion(int pid);
// The skeleton at rest: the placement root, the body root and the parts
// with their parents and rest translations.
void doll_skeleton_init(_GsCOORDINATE2* coord2);
// The directory offset of the first dance name that begins `dname`, or 0.
u32 get_dance_mpack(int pid, const char* dname);
// This frame's segment, motions, frames and weights; `r` is the random
// number of the frame (the common one when the dancers dance in unison).
void set_dance_motion(int pid, s32 r);
