// The decode of one motion part into a skeleton node, in its two channel
// formats (three angles, or a bone direction with a twist), and the blend
// of two motions' parts through the direction form, turning the twist the
// shorter way round. The file is read through bounded little-endian reads;
// a channel's keys are searched by the format library.
#include "src/AM/q840/doll/doll_decode.h"

#include "src/AM/q840/doll/doll_motion.h"    // doll_plan
#include "src/AM/q840/doll/fmt/doll_fmt.h"   // motset_channel

namespace {

constexpr float TWO_PI = 6.2831855f;

// The offset is checked first so that size - off cannot wrap below zero. With 100 bytes, a read of
// 4 at offset 98 fails because only 2 are left.
bool inside(MsetView v, u32 off, u32 len) { return v.f && off <= v.size && len <= v.size - off; }

// A read outside the file gives 0, which the callers below treat as an absent entry. The top byte
// is widened before its shift so that it does not run into an int's sign bit.
u32 rd32(MsetView v, u32 off) {
  if (!inside(v, off, 4)) return 0;
  return v.f[off] | v.f[off + 1] << 8 | v.f[off + 2] << 16 | static_cast<u32>(v.f[off + 3]) << 24;
}

u16 rd16(MsetView v, u32 off) { return inside(v, off, 2) ? static_cast<u16>(v.f[off] | v.f[off + 1] << 8) : 0; }

u8 rd8(MsetView v, u32 off) { return inside(v, off, 1) ? v.f[off] : 0; }

// The frame nbframe itself is valid, so a motion has nbframe + 1 frames. A missing wave or a frame
// outside that range reads as 0.
s16 channel(MsetView v, u32 wave, s32 nbframe, s32 frame, bool step) {
  if (wave == 0 || frame < 0 || frame > nbframe || !inside(v, wave, 6)) return 0;
  return motset_channel(v.f, wave + 4, frame, step);
}

} // namespace

// The file starts with a table of MOT_DANCES 32-bit offsets; 0 means no such dance.
u32 mset_dance(MsetView v, int i) { return i >= 0 && i < MOT_DANCES ? rd32(v, 4 * static_cast<u32>(i)) : 0; }

s32 mset_dir_count(MsetView v, u32 dir) { return dir ? static_cast<s16>(rd16(v, dir + 2)) : 0; }

// Entries are 8 bytes each from byte 12, and their offsets count from the directory itself: entry
// 2 is read at dir + 28.
u32 mset_dir_motion(MsetView v, u32 dir, int k) {
  if (!dir || k < 0 || k >= mset_dir_count(v, dir)) return 0;
  return dir + rd32(v, dir + 12 + 8 * static_cast<u32>(k));
}

s32 mset_nbparts(MsetView v, u32 m) { return m ? rd16(v, m + 4) : 0; }
s32 mset_nbframe(MsetView v, u32 m) { return m ? rd16(v, m + 6) : 0; }

// Part offsets count from the motion's start. Part 0 belongs to the root node, which is why
// callers with a body part index pass idx + 1.
u32 mset_part(MsetView v, u32 m, int q) {
  if (!m || q < 0 || q >= mset_nbparts(v, m)) return 0;
  return m + rd32(v, m + 12 + 4 * static_cast<u32>(q));
}

int mset_hastrans(MsetView v, u32 part) { return part && rd8(v, part + 2) == 1; }
s32 mset_nbwave(MsetView v, u32 part) { return part ? static_cast<s32>(rd32(v, part + 4)) : 0; }

u32 mset_wave(MsetView v, u32 part, int k) {
  if (!part || k < 0 || k >= mset_nbwave(v, part)) return 0;
  return part + rd32(v, part + 12 + 4 * static_cast<u32>(k));
}

// The kind is the wave's first byte. An absent wave gives -1, since 0 is a real kind.
int mset_wave_kind(MsetView v, u32 wave) { return wave ? rd8(v, wave) : -1; }

s16 decodeBody(MsetView v, u32 wave, s32 nbframe, s32 frame) { return channel(v, wave, nbframe, frame, false); }

// For model change values, which are numbers to pick and not positions to move between.
s16 decodeStep(MsetView v, u32 wave, s32 nbframe, s32 frame) { return channel(v, wave, nbframe, frame, true); }

namespace {

// 4096 is 1.0. The translation is left as it was.
void identity_rotation(PsMatrix* m) {
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++) m->m[i][k] = i == k ? 4096 : 0;
}

// Wraps over nbframe + 1 frames: with nbframe 10, frame 10 stays, 11 becomes 0 and 23 becomes 1.
// Negative frames become 0.
s32 wrap_frame(s32 frame, s32 nbframe) { return frame > nbframe ? frame % (nbframe + 1) : (frame < 0 ? 0 : frame); }

enum { FMT_NONE, FMT_ROTATE, FMT_VECTOR };

// The kind of the part's first wave decides the format; a missing part ends up as FMT_NONE.
int part_format(MsetView v, u32 part) {
  int k = mset_wave_kind(v, mset_wave(v, part, 0));
  return k == 0 ? FMT_ROTATE : (k == 1 ? FMT_VECTOR : FMT_NONE);
}

// The direction a scratch node holds in column 1 of its rotation.
PsSVector column1(const _GsCOORDINATE2* n) { return {n->coord.m[0][1], n->coord.m[1][1], n->coord.m[2][1], 0}; }

// One part's translation and bone direction into a scratch node; its model
// change value.
s16 decodeMimeParam(MsetView v, u32 md, _GsCOORDINATE2* node, int idx, s32 frame) {
  u32 part = mset_part(v, md, idx + 1);
  s32 nbframe = mset_nbframe(v, md);
  auto body = [&](int k) { return decodeBody(v, mset_wave(v, part, k), nbframe, frame); };
  auto step = [&](int k) { return decodeStep(v, mset_wave(v, part, k), nbframe, frame); };
  s32 nbwave = mset_nbwave(v, part);
  int fmt = part_format(v, part);
  PsSVector dir{0, 4096, 0, 0};
  s16 value = 0;
  if (fmt == FMT_ROTATE) {
    if (mset_hastrans(v, part))
      for (int k = 0; k < 3; k++) node->coord.t[k] = body(3 + k);
    s32 x = body(0), z = body(2);
    // This is where the X and Z angles take the bone's Y axis. The Y angle turns the bone about
    // that very axis and drops out, so twist() fetches it separately. For x = 0 and z = 1024 (a
    // quarter turn) the result is (-4096, 0, 0).
    dir = {ps_sat16(-ps1rsin(z)), ps_sat16((ps1rcos(z) * ps1rcos(x)) >> 12), ps_sat16((ps1rcos(z) * ps1rsin(x)) >> 12), 0};
    // The number of waves tells whether a model change value exists: three angles plus one, or
    // with three translation waves as well. Other counts give 0.
    value = nbwave == 4 ? step(3) : (nbwave == 7 ? step(6) : 0);
  } else if (fmt == FMT_VECTOR) {
    if (mset_hastrans(v, part))
      for (int k = 0; k < 3; k++) node->coord.t[k] = body(4 + k);
    dir = {body(1), body(2), body(3), 0};
    value = nbwave == 5 ? step(4) : (nbwave == 8 ? step(7) : 0);
  } else {
    // The identity leaves (0, 4096, 0) in column 1, so the blend still finds a valid direction,
    // and the translation stays.
    identity_rotation(&node->coord);
    return 0;
  }
  node->coord.m[0][1] = dir.vx;
  node->coord.m[1][1] = dir.vy;
  node->coord.m[2][1] = dir.vz;
  return value;
}

// The twist of a part: the Y angle of the rotate format, wave 0 of the
// vector format.
s32 twist(MsetView v, u32 md, int idx, s32 frame) {
  u32 part = mset_part(v, md, idx + 1);
  int fmt = part_format(v, part);
  if (fmt == FMT_NONE) return 0;
  return decodeBody(v, mset_wave(v, part, fmt == FMT_ROTATE ? 1 : 0), mset_nbframe(v, md), frame);
}

} // namespace

void decodeRotateFormat(PsMatrix* m, const PsVector* trans, const PsSVector* rot) {
  // Saved before m is overwritten, so a null trans leaves the node its own offset.
  s32 t[3] = {m->t[0], m->t[1], m->t[2]};
  if (trans) t[0] = trans->vx, t[1] = trans->vy, t[2] = trans->vz;
  libvu0_fmatrix rx, ry, rz, f;
  CreateRotMatrixX(rx, TWO_PI * rot->vx / 4096.0f);
  CreateRotMatrixY(ry, TWO_PI * rot->vy / 4096.0f);
  CreateRotMatrixZ(rz, TWO_PI * rot->vz / 4096.0f);
  libvu0_mul_matrix(f, rz, ry);
  libvu0_mul_matrix(f, rx, f);
  convert_matrix_dx2ps(f, m);
  for (int k = 0; k < 3; k++) m->t[k] = static_cast<s16>(t[k]);
}

void decodeVectorFormat(PsMatrix* mm, const PsVector* trans, const PsSVector* dir, s16 rotate) {
  s32 keep[3] = {mm->t[0], mm->t[1], mm->t[2]};
  // A zero direction has none to normalise: the bone stays along its axis.
  PsSVector y{0, 4096, 0, 0};
  VectorNormalSS(dir, &y);
  PsSVector z{0, 0, 4096, 0};
  // Builds a Z axis at right angles to the bone by turning the bone's YZ part a quarter turn. A
  // bone exactly along X has no YZ part and keeps the preset Z axis, which is already
  // perpendicular.
  if (y.vy != 0 || y.vz != 0) {
    PsSVector yz{0, y.vy, y.vz, 0}, n{};
    VectorNormalSS(&yz, &n);
    z = {0, static_cast<s16>(-n.vz), n.vy, 0};
  }
  PsVector yl{y.vx, y.vy, y.vz, 0}, zl{z.vx, z.vy, z.vz, 0}, x{};
  OuterProduct12(&yl, &zl, &x);
  PsMatrix p{};
  const s32 col[3][3] = {{x.vx, x.vy, x.vz}, {yl.vx, yl.vy, yl.vz}, {zl.vx, zl.vy, zl.vz}};
  for (int c = 0; c < 3; c++)
    for (int i = 0; i < 3; i++) p.m[i][c] = ps_sat16(col[c][i]);
  libvu0_fmatrix ry, pf, f;
  CreateRotMatrixY(ry, -TWO_PI * rotate / 4096.0f);
  convert_matrix_ps2dx(pf, &p);
  libvu0_mul_matrix(f, ry, pf);
  PsMatrix out;
  convert_matrix_dx2ps(f, &out);
  TransposeMatrix(&out, mm);
  // Without a translation the node keeps its own (its bone's rest offset).
  if (trans)
    mm->t[0] = trans->vx, mm->t[1] = trans->vy, mm->t[2] = trans->vz;
  else
    mm->t[0] = keep[0], mm->t[1] = keep[1], mm->t[2] = keep[2];
}

// Poses one node from one motion and returns its model change value. An idx of -1 selects part 0,
// the root; a part the motion lacks gets the identity rotation and 0.
s16 decodeAnimation(MsetView v, u32 md, _GsCOORDINATE2* coord2, int idx, s32 frame) {
  int q = idx + 1;
  if (q >= mset_nbparts(v, md)) {
    identity_rotation(&coord2->coord);
    return 0;
  }
  s32 nbframe = mset_nbframe(v, md);
  frame = wrap_frame(frame, nbframe);
  u32 part = mset_part(v, md, q);
  auto body = [&](int k) { return decodeBody(v, mset_wave(v, part, k), nbframe, frame); };
  int fmt = part_format(v, part);
  // n walks the waves in file order: three or four for the rotation, three of kind 6 for a
  // translation if present, then one of kind 10 for the model change.
  int n = 0;
  PsSVector rot{}, dir{};
  s16 tw = 0;
  if (fmt == FMT_ROTATE) {
    rot = {body(0), body(1), body(2), 0};
    n = 3;
  } else if (fmt == FMT_VECTOR) {
    tw = body(0);
    dir = {body(1), body(2), body(3), 0};
    n = 4;
  }
  PsVector trans{};
  bool has_trans = false;
  if (mset_wave_kind(v, mset_wave(v, part, n)) == 6) {
    trans = {body(n), body(n + 1), body(n + 2), 0};
    // The flag decides whether the translation is used, but its three waves are skipped either way
    // so that n lands on the model change.
    has_trans = mset_hastrans(v, part);
    n += 3;
  }
  s16 value = 0;
  u32 mc = mset_wave(v, part, n);
  if (mset_wave_kind(v, mc) == 10) value = decodeStep(v, mc, nbframe, frame);
  const PsVector* t = has_trans ? &trans : nullptr;
  if (fmt == FMT_ROTATE)
    decodeRotateFormat(&coord2->coord, t, &rot);
  else if (fmt == FMT_VECTOR)
    decodeVectorFormat(&coord2->coord, t, &dir, tw);
  else {
    identity_rotation(&coord2->coord);
    if (t) coord2->coord.t[0] = t->vx, coord2->coord.t[1] = t->vy, coord2->coord.t[2] = t->vz;
  }
  // Part 16 counts its values from 1; mimeAnimation does the same at pidx 15, so blended and
  // unblended frames agree.
  if (q == 16) value = static_cast<s16>(value + 1);
  return value;
}

int mimeAnimation_local(_GsCOORDINATE2* dst, const _GsCOORDINATE2* src1, const _GsCOORDINATE2* src2, int hastrans,
                        s32 rot1, s32 rot2, s32 w1, s32 w2) {
  // With no weight at all, the first node's translation and twist stand, which also avoids a
  // division by zero.
  s32 sum = w1 + w2;
  PsVector t{src1->coord.t[0], src1->coord.t[1], src1->coord.t[2], 0};
  if (hastrans && sum != 0) {
    s32* c[3] = {&t.vx, &t.vy, &t.vz};
    for (int k = 0; k < 3; k++)
      *c[k] = static_cast<s32>((static_cast<s64>(src1->coord.t[k]) * w1 + static_cast<s64>(src2->coord.t[k]) * w2) / sum);
  }
  PsSVector d1 = column1(src1), d2 = column1(src2), dir{};
  // The average need not have unit length; decodeVectorFormat normalises it.
  LoadAverageShort12(&d1, &d2, w1, w2, &dir);
  // Opposite directions can blend to nothing: keep the first.
  if (dir.vx == 0 && dir.vy == 0 && dir.vz == 0) dir = d1;
  // Turns of 4096 are added so the twists lie within half a turn. For 100 and 4000 the first
  // becomes 4196, and equal weights give 4098, just past zero, instead of 2050 on the far side.
  if (rot2 < rot1 && rot1 - rot2 > 2048)
    rot2 += 4096;
  else if (rot2 - rot1 > 2048)
    rot1 += 4096;
  s16 tw = sum != 0 ? static_cast<s16>((static_cast<s64>(rot1) * w1 + static_cast<s64>(rot2) * w2) / sum) : static_cast<s16>(rot1);
  decodeVectorFormat(&dst->coord, &t, &dir, tw);
  return 1;
}

s16 mimeAnimation(MsetView v, _GsCOORDINATE2* coord2, u32 md1, s32 frame1, u32 md2, s32 frame2, int pidx,
                  s32 weight) {
  s32 w = weight < 0 ? 0 : (weight > 4096 ? 4096 : weight);
  // Each motion wraps by its own length, as the two may differ.
  s32 f1 = wrap_frame(frame1, mset_nbframe(v, md1)), f2 = wrap_frame(frame2, mset_nbframe(v, md2));
  int q = pidx + 1;
  if (q >= mset_nbparts(v, md1) || q >= mset_nbparts(v, md2)) {
    identity_rotation(&coord2->coord);
    return 0;
  }
  // Scratch copies start from the node, so a part without translation waves keeps the node's rest
  // offset, and both motions are decoded before the node is written.
  _GsCOORDINATE2 s1 = *coord2, s2 = *coord2;
  s16 r1 = decodeMimeParam(v, md1, &s1, pidx, f1);
  s16 r2 = decodeMimeParam(v, md2, &s2, pidx, f2);
  if (pidx == 15) r1 = static_cast<s16>(r1 + 1), r2 = static_cast<s16>(r2 + 1);
  s32 t1 = twist(v, md1, pidx, f1), t2 = twist(v, md2, pidx, f2);
  // The first motion alone decides whether translations are blended. Without one, the node's own
  // offset is kept.
  mimeAnimation_local(coord2, &s1, &s2, mset_hastrans(v, mset_part(v, md1, q)), t1, t2, w, 4096 - w);
  // A model change value cannot be averaged, so the heavier motion supplies it; on a tie the first
  // does.
  return w >= 4096 - w ? r1 : r2;
}

void dancer_motion_decode(int pid, _GsCOORDINATE2* coord2, u8* model_change) {
  const doll_motion_plan& p = *doll_plan(pid);
  MsetView v{p.file, p.file_len};
  // A copy, so the weights can be adjusted below without touching the plan.
  one_motion_w m[2] = {p.motion[0], p.motion[1]};
  // A motion its directory lacks: the current one keeps the last pose, the
  // previous one gives way to the current.
  if (!v.f || !m[0].mdata) return;
  if (!m[1].mdata) {
    m[0].weight = 4096;
    m[1].weight = 0;
  }
  // The heavier motion goes first into the blend; on a tie the current one does.
  int dom = m[0].weight < m[1].weight ? 1 : 0;
  // Clearing flg marks the node's matrix as needing to be worked out again. The root takes the
  // current motion alone, without a blend.
  coord2[1].flg = 0;
  decodeAnimation(v, m[0].mdata, &coord2[1], -1, m[0].frame);
  for (int q = 0; q < DOLL_PARTS; q++) {
    _GsCOORDINATE2* node = &coord2[2 + q];
    node->flg = 0;
    // At full weight the part is decoded directly. Below that, the blend uses the dominant weight
    // and its complement to 4096, not the other motion's own weight: 3072 mixes 3072 to 1024.
    s16 value = m[dom].weight >= 4096
                    ? decodeAnimation(v, m[dom].mdata, node, q, m[dom].frame)
                    : mimeAnimation(v, node, m[dom].mdata, m[dom].frame, m[1 - dom].mdata, m[1 - dom].frame, q,
                                    m[dom].weight);
    model_change[q] = static_cast<u8>(value);
  }
}
