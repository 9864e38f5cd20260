// The dancer's body decode: one motion part into a skeleton node, in its two
// channel formats (three angles, or a bone direction with a twist), and the
// blend of two motions' parts through the direction form, turning the twist
// the shorter way round.
//
// It reads a motion set file in place, through offsets, after the format
// check passed it (motset_check): the readers below stay inside the file's
// length and answer 0 for what is not there; the channel search relies on
// the check's key order to end.
#pragma once

#include "src/AM/q840/doll/ps_math.h" // _GsCOORDINATE2, PsMatrix, PsSVector

#include "platform/types.h"

constexpr int DOLL_NODES = 18; // 0 placement root, 1 body root, 2 + p body part p
constexpr int DOLL_PARTS = 16;

// A checked motion set file.
struct MsetView {
  const u8* f;
  u32 size;
};

// The offset of dance i's directory (0: none).
u32 mset_dance(MsetView v, int i);
s32 mset_dir_count(MsetView v, u32 dir);
// Entry k of a directory: its motion's offset (0: none).
u32 mset_dir_motion(MsetView v, u32 dir, int k);
s32 mset_nbparts(MsetView v, u32 motion);
s32 mset_nbframe(MsetView v, u32 motion);
// Part q of a motion (0: none), its hastrans, its wave count and wave k
// (0 past the last wave), a wave's kind (-1 none).
u32 mset_part(MsetView v, u32 motion, int q);
int mset_hastrans(MsetView v, u32 part);
s32 mset_nbwave(MsetView v, u32 part);
u32 mset_wave(MsetView v, u32 part, int k);
int mset_wave_kind(MsetView v, u32 wave);
// A channel's value at a frame, interpolated; the step value (no
// interpolation). A missing wave or a frame outside 0 to nbframe gives 0.
s16 decodeBody(MsetView v, u32 wave, s32 nbframe, s32 frame);
s16 decodeStep(MsetView v, u32 wave, s32 nbframe, s32 frame);

// One part of a motion decoded into a node (idx -1: the body root); gives
// the part's model change value (the head's plus 1).
s16 decodeAnimation(MsetView v, u32 md, _GsCOORDINATE2* coord2, int idx, s32 frame);
void decodeRotateFormat(PsMatrix* m, const PsVector* trans, const PsSVector* rot);
void decodeVectorFormat(PsMatrix* mm, const PsVector* trans, const PsSVector* dir, s16 rotate);
// Part pidx of motion md1 at frame1 blended with md2 at frame2, md1 weighing
// `weight` of 4,096; gives the model change value of the heavier.
s16 mimeAnimation(MsetView v, _GsCOORDINATE2* coord2, u32 md1, s32 frame1, u32 md2, s32 frame2, int pidx,
                  s32 weight);
int mimeAnimation_local(_GsCOORDINATE2* dst, const _GsCOORDINATE2* src1, const _GsCOORDINATE2* src2, int hastrans,
                        s32 rot1, s32 rot2, s32 w1, s32 w2);

// The slot's skeleton nodes 1-17 (`coord2` holds DOLL_NODES) and model
// change values this frame from its motion plan: the current motion, blended
// with the previous segment's end while that one still weighs. A slot without
// a checked set or without a current motion keeps its pose.
void dancer_motion_decode(int pid, _GsCOORDINATE2* coord2, u8* model_change);
