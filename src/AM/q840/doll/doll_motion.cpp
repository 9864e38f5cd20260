// The dancer's motion per slot: the skeleton, the segment table built from
// the dance tables, the bar-by-bar segment choice, and the decode of this
// frame's pose (one motion, or two cross-faded) into the skeleton.
//
// A motion that its directory lacks leaves the pose as it was; a set that
// was refused has no directories, so its dancers keep their rest pose.
#include "src/AM/q840/doll/doll_motion.h"

#include <cstdio>  // fprintf
#include <cstdlib> // rand
#include <cstring> // strcmp, strncmp, strlen, snprintf

namespace {

const char* const k_dance_name[DOLL_DANCE_NAMES] = {
    "normal", "capoera1", "hiphop1", "hiphop2", "hopping1", "jazz1", "jazz2", "lock1", "mhouse1", "n31",
    "sino_",  "soul1",    "thouse2", "thouse3", "y11",      "y31",   "",      "",      "",      ""};

const char* const k_dset[DOLL_MOTION_SETS][5] = {
    {"normal", "jazz2", "jazz1", "hiphop1", "lock1"},    {"normal", "lock1", "hiphop1", "hiphop2", "mhouse1"},
    {"normal", "y11", "y31", "hiphop2", "mhouse1"},      {"normal", "thouse2", "thouse3", "hopping1", "capoera1"},
    {"normal", "sino_", "mhouse1", "hopping1", "hiphop2"}, {"normal", "jazz2", "jazz1", "soul2", "n31"},
    {"normal", "thouse2", "thouse3", "hiphop1", "mhouse1"}, {"normal", "sino_", "n31", "mhouse1", "soul1"},
};

struct DanceCon {
  const char* name;
  const char* tail[4];
};
const DanceCon k_dance_con[] = {
    {"normal", {"dummy", "dummy", "dummy", "dummy"}},
    {"hopping1", {"abcde", "efghi", "ijklm", ""}},
    {"y31", {"abc", "cdef", "fghijk", "klm"}},
    {"n31", {"abcde", "ef", "fghijklm", ""}},
    {"mhouse1", {"abcde", "efghi", "ijklm", ""}},
    {"jazz1", {"abcde", "efg", "ghijk", "klm"}},
    {"jazz2", {"abcde", "ef", "fghijklm", ""}},
    {"sino_", {"abcd", "defgh", "hijklm", ""}},
    {"lock1", {"abc", "cdef", "fghijk", "klm"}},
    {"thouse3", {"abcdefg", "ghijklm", "", ""}},
    {"thouse2", {"abcdef", "fgh", "hijklm", ""}},
    {"soul1", {"abcd", "defgh", "hijk", "klm"}},
    {"hiphop2", {"abcd", "defg", "ghi", "ijklm"}},
    {"soul2", {"abcd", "defg", "ghi", "ijklm"}},
    {"hiphop1", {"abcde", "efghi", "ijkln", ""}},
    {"capoera1", {"abcde", "efghijk", "klm", ""}},
    {"y11", {"abcdef", "fghi", "ijklm", ""}},
};

const dance_set k_normal_dance_set[9] = {
    {SEG_OPENING, {"normal_00", "normal_00"}}, {SEG_NORMAL, {"normal_m1", "normal_m1"}},
    {SEG_NORMAL, {"normal_m3", "normal_m3"}},  {SEG_NORMAL, {"normal_m4", "normal_m4"}},
    {SEG_NORMAL, {"normal_m5", "normal_m5"}},  {SEG_NORMAL, {"normal_f2", "normal_f2"}},
    {SEG_NORMAL, {"normal_f3", "normal_f3"}},  {SEG_NORMAL, {"normal_f4", "normal_f4"}},
    {SEG_NORMAL, {"normal_f5", "normal_f5"}},
};

// Body part parents (-1: the body root) and rest translations.
struct Bone {
  int parent;
  s32 t[3];
};
const Bone k_skeleton[DOLL_PARTS] = {
    {-1, {0, -1061, 0}}, {0, {-77, 128, -24}}, {1, {0, 408, 1}},     {2, {0, 404, 0}},
    {0, {77, 128, -24}}, {4, {0, 408, 1}},     {5, {0, 404, 0}},     {0, {0, 0, 0}},
    {7, {-146, -297, 12}}, {8, {4, 305, -17}}, {7, {146, -297, 12}}, {10, {-4, 305, -17}},
    {7, {0, -314, -7}},  {9, {0, 208, 0}},     {11, {0, 208, 0}},    {12, {0, -119, 0}},
};

struct Slot {
  dancer_motion_w w;
  u32* buf = nullptr; // flag word, then the file
  u32 file_len = 0;
  u32 dance[DOLL_DANCES] = {};
  dance_set seg[DOLL_SEGMENTS] = {};
  s32 top[17] = {};
  int motiontype = 0;
};
Slot g_slot[DOLL_SLOTS];

struct RandState {
  int unison;
  s32 common;
} g_rand;

Slot& slot(int pid) { return g_slot[pid >= 0 && pid < DOLL_SLOTS ? pid : 0]; }

s32 next_rand() { return g_rand.unison ? g_rand.common : std::rand(); }

// The motion named `name` in the dance directory its name starts with.
void look_up(int pid, const char* name, one_motion_w* m) {
  Slot& s = slot(pid);
  MsetView v = dancer_motion_view(pid);
  u32 dir = get_dance_mpack(pid, name);
  s.w.mpack = dir;
  m->m_id = -1;
  m->mdata = 0;
  for (int k = 0; k < mset_dir_count(v, dir); k++) {
    const char* n = mset_dir_name(v, dir, k);
    if (n && std::strncmp(n, name, 16) == 0) {
      m->m_id = k;
      m->mdata = mset_dir_motion(v, dir, k);
      return;
    }
  }
}

} // namespace

dancer_motion_w* dancer_motion_get(int pid) { return &slot(pid).w; }

void dancer_motion_bind(int pid, u32* buf, u32 file_len) {
  Slot& s = slot(pid);
  s.buf = buf;
  s.file_len = file_len;
}

MsetView dancer_motion_view(int pid) {
  const Slot& s = slot(pid);
  if (!s.buf || s.buf[0] != MSET_CHECKED) return {nullptr, 0};
  return {reinterpret_cast<const u8*>(s.buf + 1), s.file_len};
}

void dancer_motion_set_rand(int unison, s32 common_rand) { g_rand = {unison, common_rand}; }

void set_dance_motion_pack_tab(int pid) {
  Slot& s = slot(pid);
  for (u32& d : s.dance) d = 0;
  if (!s.buf) return;
  if (s.buf[0] == MSET_UNCHECKED) {
    char why[96] = "";
    MsetView v{reinterpret_cast<const u8*>(s.buf + 1), s.file_len};
    if (mset_check(v, why, sizeof why)) {
      s.buf[0] = MSET_CHECKED;
    } else {
      s.buf[0] = MSET_REFUSED;
      std::fprintf(stderr, "dancer %d: motion set refused: %s\n", pid, why);
    }
  }
  MsetView v = dancer_motion_view(pid);
  if (!v.f) return;
  for (int i = 0; i < DOLL_DANCES; i++) s.dance[i] = mset_dance(v, i);
  s.w.mpack = s.dance[0];
}

u32 get_dance_mpack(int pid, const char* dname) {
  const Slot& s = slot(pid);
  for (int i = 0; i < DOLL_DANCE_NAMES; i++) {
    const char* n = k_dance_name[i];
    if (!n[0]) return 0;
    if (std::strncmp(n, dname, std::strlen(n)) == 0) return i < DOLL_DANCES ? s.dance[i] : 0;
  }
  return 0;
}

int dancer_motion_setup(int pid, int motion_id) {
  Slot& s = slot(pid);
  dancer_motion_w& w = s.w;
  s.motiontype = motion_id >= 0 && motion_id < DOLL_MOTION_SETS ? motion_id : 0;
  GsInitCoordinate2(nullptr, &w.coord2[0]);
  GsInitCoordinate2(&w.coord2[0], &w.coord2[1]);
  for (int p = 0; p < DOLL_PARTS; p++) {
    const Bone& b = k_skeleton[p];
    GsInitCoordinate2(&w.coord2[b.parent + 2], &w.coord2[2 + p]);
    for (int k = 0; k < 3; k++) w.coord2[2 + p].coord.t[k] = b.t[k];
    w.model_change[p] = 0;
  }
  w.last_dance_id = -1;
  w.cur_dance_id = 0;
  w.cur_p_counter = 4096;
  w.last_p_counter = 0;
  w.dance_class = 0;
  w.motion[0] = {-1, 0, 0, 0, 4096};
  w.motion[1] = {-1, 0, 0, 0, 0};
  init_dance_motion(pid);
  return 1;
}

void init_dance_motion(int pid) {
  Slot& s = slot(pid);
  s.seg[0] = k_normal_dance_set[0];
  for (int i = 0; i < 4; i++) s.seg[1 + i] = k_normal_dance_set[(pid == 0 ? 1 : 5) + i];
  int next = 5, tops = 0;
  for (int col = 1; col <= 4; col++) {
    const char* dance = k_dset[s.motiontype][col];
    const DanceCon* con = nullptr;
    for (const DanceCon& c : k_dance_con)
      if (std::strcmp(c.name, dance) == 0) {
        con = &c;
        break;
      }
    if (!con) continue;
    for (const char* tail : con->tail) {
      int len = static_cast<int>(std::strlen(tail));
      if (len < 2) continue;
      for (int i = 0; i + 1 < len && next < DOLL_SEGMENTS; i++) {
        dance_set& d = s.seg[next];
        d.kind = i == 0 ? SEG_CHAIN_FIRST : (i == len - 2 && len >= 3 ? SEG_CHAIN_LAST : SEG_CHAIN);
        std::snprintf(d.motion_name[0], 16, "%s%c", dance, tail[i]);
        std::snprintf(d.motion_name[1], 16, "%s%c", dance, tail[i + 1]);
        if (i == 0 && tops < 16) s.top[tops++] = next;
        next++;
      }
    }
  }
  s.top[16] = tops;
}

const dance_set* dancer_segments(int pid) { return slot(pid).seg; }
const s32* dancer_chain_tops(int pid) { return slot(pid).top; }

void set_dance_motion(int pid) {
  Slot& s = slot(pid);
  dancer_motion_w& w = s.w;
  s32 cur = w.cur_p_counter, last = w.last_p_counter, frac = cur & 4095;
  s32 r = next_rand();
  if (cur >= -8191 && (last >> 12) < (cur >> 12)) {
    s32 d = w.cur_dance_id;
    if (w.last_dance_id < 0) {
      w.last_dance_id = d;
    } else {
      w.last_dance_id = d;
      s32 kind = s.seg[d].kind;
      s32 count = s.top[16];
      if (kind == SEG_CHAIN_LAST || kind == SEG_NORMAL)
        w.cur_dance_id = count > 0 ? s.top[(r % count + count) % count] : 0;
      else if (kind == SEG_OPENING)
        w.cur_dance_id = d + 1 + (r & 1);
      else
        w.cur_dance_id = d + 1 < DOLL_SEGMENTS ? d + 1 : 0;
    }
    w.coord2[0].coord = w.coord2[1].workm;
    w.coord2[0].flg = 0;
  }
  one_motion_w& m0 = w.motion[0];
  one_motion_w& m1 = w.motion[1];
  look_up(pid, s.seg[w.cur_dance_id].motion_name[0], &m0);
  MsetView v = dancer_motion_view(pid);
  m0.frame = (frac * mset_nbframe(v, m0.mdata)) >> 12;
  m0.weight = 4096;
  if (w.last_dance_id < 0) {
    m1.m_id = m0.m_id;
    m1.mdata = m0.mdata;
    m1.frame = m0.frame;
    m1.weight = 0;
    return;
  }
  look_up(pid, s.seg[w.last_dance_id].motion_name[1], &m1);
  if (m1.mdata == m0.mdata) {
    m1.frame = m0.frame;
    m1.weight = 0;
    return;
  }
  m1.frame = (frac * mset_nbframe(v, m1.mdata)) >> 12;
  s32 w1 = 4096 - 4 * (frac - 1024);
  m1.weight = w1 < 0 ? 0 : (w1 > 4096 ? 4096 : w1);
  m0.weight = 4096 - m1.weight;
}

void dancer_motion_decode(int pid) {
  dancer_motion_w& w = slot(pid).w;
  MsetView v = dancer_motion_view(pid);
  one_motion_w m[2] = {w.motion[0], w.motion[1]};
  // A motion its directory lacks: the current one keeps the last pose, the
  // previous one gives way to the current.
  if (!v.f || !m[0].mdata) return;
  if (!m[1].mdata) {
    m[0].weight = 4096;
    m[1].weight = 0;
  }
  int dom = m[0].weight < m[1].weight ? 1 : 0;
  w.coord2[1].flg = 0;
  decodeAnimation(v, m[0].mdata, &w.coord2[1], -1, m[0].frame);
  for (int p = 0; p < DOLL_PARTS; p++) {
    _GsCOORDINATE2* node = &w.coord2[2 + p];
    node->flg = 0;
    s16 value = m[dom].weight >= 4096
                    ? decodeAnimation(v, m[dom].mdata, node, p, m[dom].frame)
                    : mimeAnimation(v, node, m[dom].mdata, m[dom].frame, m[1 - dom].mdata, m[1 - dom].frame, p,
                                    m[dom].weight);
    w.model_change[p] = static_cast<u8>(value);
  }
}
