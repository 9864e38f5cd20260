// Joint positions of a motion read back from a motion set file: each part's
// channels at a frame, chained from the body root out along the skeleton.
// A part's rotation turns about Y first, then Z, then X; its translation is
// its rest place unless the part animates it.
#include "tools/mkdoll/mkdoll.h"

#include "platform/le.h" // le_get16, le_get32

#include <cmath>   // std::cos, std::sin
#include <cstring> // strcmp

namespace {

// Looks up a motion by name and turns a motion's frame, the rest pose or a given set of angles
// into world placements. In the 17-slot arrays slot 0 is the root and slot p + 1 is part p. The
// offset from doll_find_motion feeds doll_joints_at, where part_at decodes each slot and chain
// accumulates them; doll_frames makes the same walk but keeps the rotations. Parents precede their
// children in this table, so one forward pass is enough.
const int k_parent[16] = {-1, 0, 1, 2, 0, 4, 5, 0, 7, 8, 7, 10, 7, 9, 11, 12};
const float k_rest[16][3] = {
    {0, -1061, 0}, {-77, 128, -24}, {0, 408, 1},      {0, 404, 0},   {77, 128, -24}, {0, 408, 1},
    {0, 404, 0},   {0, 0, 0},       {-146, -297, 12}, {4, 305, -17}, {146, -297, 12}, {-4, 305, -17},
    {0, -314, -7}, {0, 208, 0},     {0, 208, 0},      {0, -119, 0},
};

struct M3 {
  float r[3][3]; // rows: the images of the axes
};

M3 ident() { return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}; }

// Row vector times matrix.
void apply(const M3& m, const float v[3], float out[3]) {
  for (int k = 0; k < 3; k++) out[k] = v[0] * m.r[0][k] + v[1] * m.r[1][k] + v[2] * m.r[2][k];
}

// a then b (a's rows mapped through b).
M3 then(const M3& a, const M3& b) {
  M3 o;
  for (int i = 0; i < 3; i++) apply(b, a.r[i], o.r[i]);
  return o;
}

// Turns the identity's rows one by one, so they become the images of the axes: a quarter turn on
// axis 2 takes the first row from (1, 0, 0) to (0, 1, 0).
M3 rot_axis(int axis, float a) {
  float c = std::cos(a), s = std::sin(a);
  M3 m = ident();
  for (int i = 0; i < 3; i++) {
    float* v = m.r[i];
    float x = v[0], y = v[1], z = v[2];
    if (axis == 0) v[1] = c * y - s * z, v[2] = s * y + c * z;
    else if (axis == 1) v[0] = c * x + s * z, v[2] = -s * x + c * z;
    else v[0] = c * x - s * y, v[1] = s * x + c * y;
  }
  return m;
}

// Rotation about Y, then Z, then X, from angles of 4,096 units a turn.
M3 rot_yzx(const s16 a[3]) {
  float k = 6.2831855f / 4096.0f;
  return then(then(rot_axis(1, a[1] * k), rot_axis(2, a[2] * k)), rot_axis(0, a[0] * k));
}

struct Local {
  M3 m;
  float t[3];
  int change;
};

Local part_at(const u8* file, u32 motion, int q, s32 frame, const float rest[3]) {
  Local l{ident(), {rest[0], rest[1], rest[2]}, 0};
  u32 nbparts = le_get16(file + motion + 4);
  // A part the motion does not list stays unturned at its rest place.
  if (static_cast<u32>(q) >= nbparts) return l;
  u32 part = motion + le_get32(file + motion + MOT_MOTION_HEADER + 4 * static_cast<u32>(q));
  u32 nbwave = le_get32(file + part + 4);
  bool hastrans = file[part + 2] == 1;
  auto wave = [&](u32 i) { return part + le_get32(file + part + MOT_PART_HEADER + 4 * i); };
  u32 n = 0;
  if (nbwave >= 3 && file[wave(0)] == MOT_ROTATE) {
    s16 a[3];
    for (u32 k = 0; k < 3; k++) a[k] = motset_channel(file, wave(k) + MOT_WAVE_HEADER, frame, false);
    l.m = rot_yzx(a);
    n = 3;
  }
  if (n + 3 <= nbwave && file[wave(n)] == MOT_TRANS) {
    if (hastrans)
      for (u32 k = 0; k < 3; k++) l.t[k] = motset_channel(file, wave(n + k) + MOT_WAVE_HEADER, frame, false);
    // Stepped over even when hastrans is false, so a model wave behind them is still found: at 6
    // after a rotation, at 3 without one.
    n += 3;
  }
  if (n < nbwave && file[wave(n)] == MOT_MODEL) l.change = motset_channel(file, wave(n) + MOT_WAVE_HEADER, frame, true);
  return l;
}

DollJoints chain(const Local local[17]) {
  DollJoints j{};
  M3 world[17];
  world[0] = local[0].m;
  for (int k = 0; k < 3; k++) j.p[0][k] = local[0].t[k];
  for (int p = 0; p < 16; p++) {
    // Part 0 hangs from slot 0, the root; part 4, whose parent is part 0, from slot 1.
    int parent = k_parent[p] < 0 ? 0 : k_parent[p] + 1;
    float t[3];
    // Only the parent's rotation turns the offset, so a part's own rotation moves its children and
    // not its own joint.
    apply(world[parent], local[p + 1].t, t);
    for (int k = 0; k < 3; k++) j.p[p + 1][k] = j.p[parent][k] + t[k];
    world[p + 1] = then(local[p + 1].m, world[parent]);
    j.change[p] = local[p + 1].change + (p == 15 ? 1 : 0);
  }
  return j;
}

} // namespace

// The first match in directory order wins, and *motion is left untouched when there is none. The
// name and motion offsets both count from the directory, so dir is added to make them offsets into
// the file.
bool doll_find_motion(const u8* file, u32 len, const std::string& name, u32* motion) {
  for (int i = 0; i < MOT_DANCES; i++) {
    u32 dir = le_get32(file + 4 * i);
    if (dir == 0 || dir >= len) continue;
    s32 n = static_cast<s16>(le_get16(file + dir + 2));
    for (s32 e = 0; e < n; e++) {
      u32 ent = dir + MOT_DIR_HEADER + MOT_DIR_ENTRY * static_cast<u32>(e);
      if (name == reinterpret_cast<const char*>(file + dir + le_get32(file + ent))) {
        *motion = dir + le_get32(file + ent + 4);
        return true;
      }
    }
  }
  return false;
}

s32 doll_motion_frames(const u8* file, u32 motion) { return le_get16(file + motion + 6); }

DollJoints doll_joints_at(const u8* file, u32 motion, s32 frame) {
  Local local[17];
  const float zero[3] = {0, 0, 0};
  s32 last = doll_motion_frames(file, motion);
  // The stored count is used as the last index, so a cycle is last + 1 frames long: with last =
  // 59, frame 59 stays and frame 60 becomes 0.
  if (frame > last) frame %= last + 1;
  for (int q = 0; q < 17; q++) local[q] = part_at(file, motion, q, frame, q == 0 ? zero : k_rest[q - 1]);
  return chain(local);
}

// With no rotations each joint is the sum of the rest offsets up to the root: part 1 lands at (0 -
// 77, -1061 + 128, 0 - 24) = (-77, -933, -24).
DollJoints doll_rest_joints() {
  Local local[17];
  for (int q = 0; q < 17; q++) {
    local[q] = {ident(), {0, 0, 0}, 0};
    if (q > 0)
      for (int k = 0; k < 3; k++) local[q].t[k] = k_rest[q - 1][k];
  }
  return chain(local);
}

DollFrames doll_frames(const s16 rot[17][3]) {
  Local local[17];
  for (int q = 0; q < 17; q++) {
    local[q] = {rot_yzx(rot[q]), {0, 0, 0}, 0};
    if (q > 0)
      for (int k = 0; k < 3; k++) local[q].t[k] = k_rest[q - 1][k];
  }
  DollFrames f{};
  M3 world[17];
  world[0] = local[0].m;
  for (int p = 0; p < 16; p++) {
    int parent = k_parent[p] < 0 ? 0 : k_parent[p] + 1;
    float t[3];
    apply(world[parent], local[p + 1].t, t);
    for (int k = 0; k < 3; k++) f.t[p + 1][k] = f.t[parent][k] + t[k];
    world[p + 1] = then(local[p + 1].m, world[parent]);
  }
  for (int q = 0; q < 17; q++)
    for (int i = 0; i < 3; i++)
      for (int k = 0; k < 3; k++) f.r[q][i][k] = world[q].r[i][k];
  return f;
}
