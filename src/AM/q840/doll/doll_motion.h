// The dancer's motion: the skeleton of 18 coordinate nodes, the motion set
// file (dances, each a directory of one-bar motions of keyframe channels),
// the per-slot table of motion segments along each dance's letter chains,
// the choice of this bar's segment from the play counter, the decode of
// both channel formats into the skeleton and the cross-fade of two motions.
//
// A motion set is outside input: it is checked whole once, while its
// buffer's flag word is 0, and refused sets leave their dancers in their
// rest pose. The file is read in place through offsets checked against its
// length; nothing in it is rewritten and no pointer is kept in it.
#pragma once

#include "src/AM/q840/doll/ps_math.h" // _GsCOORDINATE2, PsMatrix, PsSVector

#include "platform/types.h"

constexpr int DOLL_SLOTS = 3;
constexpr int DOLL_NODES = 18;        // 0 placement root, 1 body root, 2 + p body part p
constexpr int DOLL_PARTS = 16;
constexpr int DOLL_DANCES = 17;       // entries of a motion set's offset table
constexpr int DOLL_DANCE_NAMES = 20;
constexpr int DOLL_SEGMENTS = 80;
constexpr int DOLL_MOTION_SETS = 8;
constexpr u32 DOLL_MOTION_BUFFER = 347136; // flag word and file
constexpr u32 DOLL_MOTION_FILE_MAX = DOLL_MOTION_BUFFER - 4;

// Motion buffer flag word: 0 loaded and unchecked, 1 checked, 2 refused.
enum { MSET_UNCHECKED = 0, MSET_CHECKED = 1, MSET_REFUSED = 2 };

// Segment kinds.
enum { SEG_CHAIN = 1, SEG_OPENING = 2, SEG_CHAIN_FIRST = 3, SEG_CHAIN_LAST = 4, SEG_NORMAL = 5 };

// One motion of a blend. `mdata` is the motion's offset in the slot's file
// (0: none).
struct one_motion_w {
  s32 m_id;    // index in its directory, -1 none
  s32 frame;   // 0 to nbframe
  u32 state;   // not used
  u32 mdata;   // the motion, as an offset into the file
  s32 weight;  // 0 to 4,096
};

struct dancer_motion_w {
  _GsCOORDINATE2 coord2[DOLL_NODES];
  u8 model_change[DOLL_PARTS];
  s32 cur_dance_id;
  s32 last_dance_id;
  one_motion_w motion[2]; // [0] current segment's motion, [1] previous segment's end motion
  u32 mpack;              // the directory looked up last (offset, 0 none)
  s32 cur_p_counter;
  s32 last_p_counter;
  s32 dance_class;
  f32 adj_x, adj_z; // not used
};

struct dance_set {
  s32 kind;
  char motion_name[2][16]; // played, and ended on
};

// A motion set read in place: the file after the buffer's flag word.
struct MsetView {
  const u8* f;
  u32 size;
};

// doll_mset.cpp: the file.
// Checks a whole motion set; on failure writes why into `why` (may be null).
bool mset_check(MsetView v, char* why, int why_len);
// The offset of dance i's directory (0: none).
u32 mset_dance(MsetView v, int i);
s32 mset_dir_count(MsetView v, u32 dir);
// Entry k of a directory: its name (null if outside) and motion offset.
const char* mset_dir_name(MsetView v, u32 dir, int k);
u32 mset_dir_motion(MsetView v, u32 dir, int k);
s32 mset_nbparts(MsetView v, u32 motion);
s32 mset_nbframe(MsetView v, u32 motion);
// Part q of a motion (0: none), its hastrans, its wave count and wave k
// (0 past the last wave).
u32 mset_part(MsetView v, u32 motion, int q);
int mset_hastrans(MsetView v, u32 part);
s32 mset_nbwave(MsetView v, u32 part);
u32 mset_wave(MsetView v, u32 part, int k);
int mset_wave_kind(MsetView v, u32 wave);
// A channel's value at a frame, interpolated; the step value (no
// interpolation). A missing wave gives 0.
s16 decodeBody(MsetView v, u32 wave, s32 nbframe, s32 frame);
s16 decodeStep(MsetView v, u32 wave, s32 nbframe, s32 frame);

// doll_motion.cpp: slots, segments, decode.
dancer_motion_w* dancer_motion_get(int pid);
// The slot's motion buffer: word 0 the flag, the file of `file_len` bytes after it.
void dancer_motion_bind(int pid, u32* buf, u32 file_len);
MsetView dancer_motion_view(int pid);
// The random numbers of the segment choice: with `unison` set every
// dancer uses `common_rand`.
void dancer_motion_set_rand(int unison, s32 common_rand);
void set_dance_motion_pack_tab(int pid);
int dancer_motion_setup(int pid, int motion_id);
void init_dance_motion(int pid);
u32 get_dance_mpack(int pid, const char* dname);
void set_dance_motion(int pid);
void dancer_motion_decode(int pid);
const dance_set* dancer_segments(int pid);
const s32* dancer_chain_tops(int pid); // [0..15] chain starts, [16] their count

// One part of a motion decoded into a node (idx -1: the body root).
s16 decodeAnimation(MsetView v, u32 md, _GsCOORDINATE2* coord2, int idx, s32 frame);
void decodeRotateFormat(PsMatrix* m, const PsVector* trans, const PsSVector* rot);
void decodeVectorFormat(PsMatrix* mm, const PsVector* trans, const PsSVector* dir, s16 rotate);
s16 mimeAnimation(MsetView v, _GsCOORDINATE2* coord2, u32 md1, s32 frame1, u32 md2, s32 frame2, int pidx,
                  s32 weight);
int mimeAnimation_local(_GsCOORDINATE2* dst, const _GsCOORDINATE2* src1, const _GsCOORDINATE2* src2, int hastrans,
                        s32 rot1, s32 rot2, s32 w1, s32 w2);
