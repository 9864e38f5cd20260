// The dancers' motion plan: the dance tables, the per-slot table of motion
// segments built from a motion set's four dances, the choice of the segment
// for the current bar, and the frames and fade weights of the current and
// the previous motion. A motion set is used only once its check has passed;
// its offsets are resolved with bounds, never stored as pointers.
#include "src/AM/q840/doll/doll_motion.h"

#include "core/util.h"      // rand_next
#include "platform/ee/ee.h" // ee_ptr
#include "platform/le.h"    // le_get16, le_get32

#include <cstring> // strcmp, strlen, strncpy

namespace {

doll_motion_plan g_plan[DOLL_SLOTS];

void append(doll_motion_plan& p, s32 kind, const char* dance, char a, char b) {
  if (p.nseg >= DOLL_SEGMENTS) return;
  dance_set& s = p.seg[p.nseg++];
  s.kind = kind;
  size_t n = std::strlen(dance);
  for (int k = 0; k < 2; k++) {
    std::memset(s.motion_name[k], 0, sizeof s.motion_name[k]);
    std::memcpy(s.motion_name[k], dance, n < 14 ? n : 14);
    s.motion_name[k][n < 14 ? n : 14] = k == 0 ? a : b;
  }
}

// Looks `name` up in directory `dir` of the slot's set: the motion's byte
// offset in the file and its index, or -1.
s32 find_motion(const u8* file, u32 dir, const char* name, u32* motion) {
  if (dir == 0) return -1;
  s32 n = static_cast<s16>(le_get16(file + dir + 2));
  for (s32 e = 0; e < n; e++) {
    u32 ent = dir + MOT_DIR_HEADER + MOT_DIR_ENTRY * static_cast<u32>(e);
    if (std::strcmp(reinterpret_cast<const char*>(file + dir + le_get32(file + ent)), name) == 0) {
      *motion = dir + le_get32(file + ent + 4);
      return e;
    }
  }
  return -1;
}

void look_up(int pid, const char* name, one_motion_w* m) {
  doll_motion_plan& p = g_plan[pid];
  u32 dir = get_dance_mpack(pid, name);
  u32 at = 0;
  m->m_id = p.file ? find_motion(p.file, dir, name, &at) : -1;
  m->mdata = m->m_id >= 0 ? at : 0;
  m->nbframe = m->m_id >= 0 ? le_get16(p.file + at + 6) : 0;
}

} // namespace

doll_motion_plan* doll_plan(int pid) { return &g_plan[pid]; }
_GsCOORDINATE2* doll_coord(int pid) { return g_plan[pid].coord2; }

void doll_skeleton_init(_GsCOORDINATE2* n) {
  // Per body part its parent part (-1: the body root) and rest translation.
  static const s8 k_parent[DOLL_PARTS] = {-1, 0, 1, 2, 0, 4, 5, 0, 7, 8, 7, 10, 7, 9, 11, 12};
  static const s16 k_rest[DOLL_PARTS][3] = {{0, -1061, 0}, {-77, 128, -24}, {0, 408, 1},    {0, 404, 0},
                                            {77, 128, -24}, {0, 408, 1},    {0, 404, 0},    {0, 0, 0},
                                            {-146, -297, 12}, {4, 305, -17}, {146, -297, 12}, {-4, 305, -17},
                                            {0, -314, -7},  {0, 208, 0},    {0, 208, 0},    {0, -119, 0}};
  GsInitCoordinate2(nullptr, &n[0]);
  GsInitCoordinate2(&n[0], &n[1]);
  for (int p = 0; p < DOLL_PARTS; p++) {
    GsInitCoordinate2(&n[k_parent[p] < 0 ? 1 : 2 + k_parent[p]], &n[2 + p]);
    for (int k = 0; k < 3; k++) n[2 + p].coord.t[k] = k_rest[p][k];
  }
}

void set_dance_motion_pack_tab(int pid) {
  doll_motion_plan& p = g_plan[pid];
  std::memset(p.dir, 0, sizeof p.dir);
  p.file = nullptr;
  p.file_len = 0;
  int m = doll_motbuf_of(pid);
  if (m < 0 || !doll_motset_ready(m)) return; // refused: the rest pose
  p.file = ee_ptr(doll_mot_addr(m) + 4, DOLL_MOT_FILE_MAX);
  p.file_len = doll_ctrl()->mot_len[m];
  for (int i = 0; i < MOT_DANCES; i++) p.dir[i] = le_get32(p.file + 4 * i);
}

u32 get_dance_mpack(int pid, const char* dname) {
  for (int i = 0; i < 20; i++) {
    const char* n = motset_dance_name[i];
    if (n[0] == 0) return 0;
    if (std::strncmp(n, dname, std::strlen(n)) == 0) return i < MOT_DANCES ? g_plan[pid].dir[i] : 0;
  }
  return 0;
}

void init_dance_motion(int pid) {
  doll_motion_plan& p = g_plan[pid];
  p.nseg = 0;
  p.top[16] = 0;
  // The opening (kind 2), then the slot's four "normal" motions (kind 5),
  // each named twice.
  for (int i = 0; i < 5; i++) {
    const char* name = motset_normal_name[i == 0 ? 0 : (pid == 0 ? 0 : 4) + i];
    dance_set& s = p.seg[p.nseg++];
    s.kind = i == 0 ? 2 : 5;
    std::memset(s.motion_name, 0, sizeof s.motion_name);
    std::strncpy(s.motion_name[0], name, 15);
    std::strncpy(s.motion_name[1], name, 15);
  }
  for (int col = 1; col <= 4; col++) {
    const char* dance = motset_dset[p.motiontype & 7][col];
    for (const MotsetChain& row : motset_dance_con) {
      if (std::strcmp(row.name, dance) != 0) continue;
      for (const char* tail : row.tail) {
        size_t n = std::strlen(tail);
        if (n < 2) continue;
        for (size_t k = 0; k + 1 < n; k++) {
          s32 kind = k == 0 ? 3 : (n >= 3 && k + 2 == n) ? 4 : 1;
          if (k == 0 && p.top[16] < 16) p.top[p.top[16]++] = p.nseg;
          append(p, kind, dance, tail[k], tail[k + 1]);
        }
      }
      break;
    }
  }
}

int dancer_motion_setup(int pid, int motion_id) {
  doll_motion_plan& p = g_plan[pid];
  p.motiontype = motion_id;
  doll_skeleton_init(p.coord2);
  std::memset(p.model_change, 0, sizeof p.model_change);
  p.last_dance_id = -1;
  p.cur_dance_id = 0;
  p.cur_p_counter = 4096;
  p.last_p_counter = 0;
  p.motion[0] = {-1, 0, 0, 4096, 0};
  p.motion[1] = {-1, 0, 0, 0, 0};
  init_dance_motion(pid);
  return 1;
}

void set_dance_motion(int pid, s32 r) {
  doll_motion_plan& p = g_plan[pid];
  s32 cur = p.cur_p_counter, last = p.last_p_counter, frac = cur & 4095;
  p.bar_changed = 0;
  if (cur >= -8191 && (last >> 12) < (cur >> 12)) {
    s32 d = p.cur_dance_id;
    if (p.last_dance_id < 0) {
      p.last_dance_id = d;
    } else {
      p.last_dance_id = d;
      s32 kind = p.seg[d].kind;
      if ((kind == 4 || kind == 5) && p.top[16] > 0) p.cur_dance_id = p.top[r % p.top[16]];
      else if (kind == 2) p.cur_dance_id = d + 1 + r % 2;
      else p.cur_dance_id = d + 1 < p.nseg ? d + 1 : 0;
    }
    p.bar_changed = 1;
    // The placement root takes over where the body root ended the old motion.
    p.coord2[0].coord = p.coord2[1].workm;
    p.coord2[0].flg = 0;
  }
  one_motion_w& m0 = p.motion[0];
  one_motion_w& m1 = p.motion[1];
  look_up(pid, p.seg[p.cur_dance_id].motion_name[0], &m0);
  m0.frame = (frac * m0.nbframe) >> 12;
  m0.weight = 4096;
  if (p.last_dance_id < 0) {
    m1 = m0;
    m1.weight = 0;
    return;
  }
  look_up(pid, p.seg[p.last_dance_id].motion_name[1], &m1);
  if (m1.m_id == m0.m_id && m1.mdata == m0.mdata) {
    m1.frame = m0.frame;
    m1.weight = 0;
    return;
  }
  m1.frame = (frac * m1.nbframe) >> 12;
  s32 w = 4096 - 4 * (frac - 1024);
  m1.weight = w < 0 ? 0 : w > 4096 ? 4096 : w;
  m0.weight = 4096 - m1.weight;
}
