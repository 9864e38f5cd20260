// The motion set file read in place. Every read goes through a bounded
// little-endian reader over the file's length; mset_check walks the whole
// file once so that the decode's searches stay inside it and end:
//   offset table  u32[17] dance directories (0: none)
//   directory     magic[2], s16 nbmdt, s32, then nbmdt {u32 name, u32 motion} from its start
//   motion        u32 size, u16 nbparts, u16 nbframe, u32 table offset, u32 parts[nbparts]
//   part          u8 id, format, hastrans, parent; u32 nbwave, u32 table offset, u32 waves[nbwave], 0
//   wave          u8 kind, 3 pad; body: u16 shift_bit, u16 tbl[nbframe / 256 + 1], keys {u16 time, s16 data}
// A channel's keys rise strictly in time and end on the motion's last
// frame; entry k of its table starts the search for frames 256 k on.
#include "src/AM/q840/doll/doll_motion.h"

#include <cstdio>  // snprintf
#include <cstring> // memcpy

namespace {

constexpr u32 NAME_MAX_LEN = 15;
constexpr u32 WAVES_MAX = 8;

bool inside(MsetView v, u32 off, u32 len) { return off <= v.size && len <= v.size - off; }

u32 rd32(MsetView v, u32 off) {
  if (!inside(v, off, 4)) return 0;
  return v.f[off] | v.f[off + 1] << 8 | v.f[off + 2] << 16 | static_cast<u32>(v.f[off + 3]) << 24;
}

u16 rd16(MsetView v, u32 off) { return inside(v, off, 2) ? static_cast<u16>(v.f[off] | v.f[off + 1] << 8) : 0; }

u8 rd8(MsetView v, u32 off) { return inside(v, off, 1) ? v.f[off] : 0; }

// The wave's body and its search: K from the table, then forward to the
// first key E at or after the frame; S the key before it.
struct Keys {
  s16 s_data, e_data;
  s32 s_time, e_time;
  int shift;
};

bool find_keys(MsetView v, u32 wave, s32 nbframe, s32 frame, Keys* k) {
  if (wave == 0 || frame < 0 || frame > nbframe) return false;
  u32 body = wave + 4;
  u32 key = body + rd16(v, body + 2 + 2 * static_cast<u32>(frame >> 8));
  u32 s = key;
  // The check bounds this walk: the last key's time is nbframe >= frame.
  for (u32 e = key + 4; inside(v, e, 4); s = e, e += 4) {
    if (rd16(v, e) >= frame) {
      k->s_time = rd16(v, s);
      k->s_data = static_cast<s16>(rd16(v, s + 2));
      k->e_time = rd16(v, e);
      k->e_data = static_cast<s16>(rd16(v, e + 2));
      k->shift = rd16(v, body) & 15;
      return true;
    }
  }
  return false;
}

bool fail(char* why, int len, const char* what, u32 at) {
  if (why && len > 0) std::snprintf(why, static_cast<size_t>(len), "%s at byte %u", what, at);
  return false;
}

bool name_ok(MsetView v, u32 off) {
  for (u32 i = 0; i <= NAME_MAX_LEN; i++) {
    if (!inside(v, off + i, 1)) return false;
    if (v.f[off + i] == 0) return i > 0;
  }
  return false;
}

bool check_wave(MsetView v, u32 wave, s32 nbframe, char* why, int len) {
  u32 body = wave + 4;
  u32 ntbl = static_cast<u32>(nbframe >> 8) + 1;
  if ((wave & 3) || !inside(v, wave, 4 + 2 + 2 * ntbl)) return fail(why, len, "a wave lies outside the file", wave);
  if (rd16(v, body) > 15) return fail(why, len, "a wave's shift is past 15", wave);
  u32 first = rd16(v, body + 2);
  if (first < 2 + 2 * ntbl || (first & 1)) return fail(why, len, "a wave's keys overlap its table", wave);
  // Walk the keys to the last frame, rising strictly.
  u32 nkeys = 0;
  s32 last = -1;
  for (u32 k = body + first;; k += 4, nkeys++) {
    if (!inside(v, k, 4)) return fail(why, len, "a wave's keys run past the file", wave);
    s32 t = rd16(v, k);
    if (t <= last) return fail(why, len, "a wave's keys are not in time order", k);
    if (t > nbframe) return fail(why, len, "a wave's key lies past the motion's last frame", k);
    last = t;
    if (t == nbframe) break;
  }
  if (nkeys == 0) return fail(why, len, "a wave has a single key", wave);
  // Each search start is a key at or before its block, and not the last.
  for (u32 b = 0; b < ntbl; b++) {
    u32 at = rd16(v, body + 2 + 2 * b);
    if (at < first || (at - first) % 4 || (at - first) / 4 >= nkeys)
      return fail(why, len, "a wave's search table points outside its keys", wave);
    if (rd16(v, body + at) > static_cast<s32>(256 * b))
      return fail(why, len, "a wave's search table starts past its block", wave);
  }
  return true;
}

bool check_part(MsetView v, u32 part, s32 nbframe, char* why, int len) {
  if ((part & 3) || !inside(v, part, 12)) return fail(why, len, "a part lies outside the file", part);
  u32 nbwave = rd32(v, part + 4);
  if (nbwave > WAVES_MAX) return fail(why, len, "a part has too many waves", part);
  if (!inside(v, part + 12, 4 * (nbwave + 1)) || rd32(v, part + 12 + 4 * nbwave) != 0)
    return fail(why, len, "a part's wave list is not ended", part);
  if (rd32(v, part + 8) != 12) return fail(why, len, "a part's wave table is not where it belongs", part);
  for (u32 k = 0; k < nbwave; k++) {
    u32 w = rd32(v, part + 12 + 4 * k);
    if (w > v.size - part) return fail(why, len, "a wave lies outside the file", part);
    if (!check_wave(v, part + w, nbframe, why, len)) return false;
  }
  // The groups the decode reads: a rotation of 3 or 4 waves, then 3 of
  // translation, then a model change; nothing else.
  auto kind = [&](u32 k) { return k < nbwave ? rd8(v, part + rd32(v, part + 12 + 4 * k)) : 255; };
  u32 n = 0;
  if (kind(0) == 0) n = 3;
  else if (kind(0) == 1) n = 4;
  if (n > nbwave) return fail(why, len, "a part's rotation lacks waves", part);
  for (u32 k = 1; k < n; k++)
    if (kind(k) != kind(0)) return fail(why, len, "a part's rotation waves differ in kind", part);
  if (kind(n) == 6) {
    if (n + 3 > nbwave || kind(n + 1) != 6 || kind(n + 2) != 6) return fail(why, len, "a part's translation lacks waves", part);
    n += 3;
  }
  if (kind(n) == 10) n++;
  if (n != nbwave) return fail(why, len, "a part has waves the decode does not read", part);
  return true;
}

bool check_motion(MsetView v, u32 m, char* why, int len) {
  if ((m & 3) || !inside(v, m, 12)) return fail(why, len, "a motion lies outside the file", m);
  u32 nbparts = rd16(v, m + 4);
  s32 nbframe = rd16(v, m + 6);
  if (nbframe < 1) return fail(why, len, "a motion has no frames", m);
  if (rd32(v, m + 8) != 12 || !inside(v, m + 12, 4 * nbparts)) return fail(why, len, "a motion's part table lies outside the file", m);
  for (u32 q = 0; q < nbparts; q++) {
    u32 p = rd32(v, m + 12 + 4 * q);
    if (p > v.size - m) return fail(why, len, "a part lies outside the file", m);
    if (!check_part(v, m + p, nbframe, why, len)) return false;
  }
  return true;
}

} // namespace

bool mset_check(MsetView v, char* why, int why_len) {
  if (!v.f || v.size < 4 * DOLL_DANCES || v.size > DOLL_MOTION_FILE_MAX)
    return fail(why, why_len, "the file is too short or too long", v.size);
  for (int i = 0; i < DOLL_DANCES; i++) {
    u32 d = rd32(v, 4 * static_cast<u32>(i));
    if (d == 0) continue;
    if ((d & 3) || d < 4 * DOLL_DANCES || !inside(v, d, 8)) return fail(why, why_len, "a dance directory lies outside the file", d);
    s32 n = static_cast<s16>(rd16(v, d + 2));
    if (n < 0 || !inside(v, d + 8, 8 * static_cast<u32>(n))) return fail(why, why_len, "a directory's entries run past the file", d);
    for (s32 k = 0; k < n; k++) {
      u32 name = rd32(v, d + 8 + 8 * static_cast<u32>(k)), mot = rd32(v, d + 12 + 8 * static_cast<u32>(k));
      if (name > v.size - d || !name_ok(v, d + name)) return fail(why, why_len, "a motion's name is not inside the file", d);
      if (mot > v.size - d) return fail(why, why_len, "a motion lies outside the file", d);
      if (!check_motion(v, d + mot, why, why_len)) return false;
    }
  }
  return true;
}

u32 mset_dance(MsetView v, int i) { return i >= 0 && i < DOLL_DANCES ? rd32(v, 4 * static_cast<u32>(i)) : 0; }

s32 mset_dir_count(MsetView v, u32 dir) { return dir ? static_cast<s16>(rd16(v, dir + 2)) : 0; }

const char* mset_dir_name(MsetView v, u32 dir, int k) {
  if (!dir || k < 0 || k >= mset_dir_count(v, dir)) return nullptr;
  u32 off = dir + rd32(v, dir + 8 + 8 * static_cast<u32>(k));
  return name_ok(v, off) ? reinterpret_cast<const char*>(v.f + off) : nullptr;
}

u32 mset_dir_motion(MsetView v, u32 dir, int k) {
  if (!dir || k < 0 || k >= mset_dir_count(v, dir)) return 0;
  return dir + rd32(v, dir + 12 + 8 * static_cast<u32>(k));
}

s32 mset_nbparts(MsetView v, u32 m) { return m ? rd16(v, m + 4) : 0; }
s32 mset_nbframe(MsetView v, u32 m) { return m ? rd16(v, m + 6) : 0; }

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

int mset_wave_kind(MsetView v, u32 wave) { return wave ? rd8(v, wave) : -1; }

s16 decodeBody(MsetView v, u32 wave, s32 nbframe, s32 frame) {
  Keys k;
  if (!find_keys(v, wave, nbframe, frame, &k)) return 0;
  s32 s = k.s_data >> k.shift;
  if (k.s_data == k.e_data || frame == k.s_time) return static_cast<s16>(s);
  if (frame == k.e_time) return static_cast<s16>(k.e_data >> k.shift);
  s32 dt = static_cast<s16>(frame - k.s_time), span = static_cast<s16>(k.e_time - k.s_time);
  s32 dv = (k.e_data - k.s_data) >> k.shift;
  return static_cast<s16>(dv * dt / span + s);
}

s16 decodeStep(MsetView v, u32 wave, s32 nbframe, s32 frame) {
  Keys k;
  if (!find_keys(v, wave, nbframe, frame, &k)) return 0;
  return static_cast<s16>(k.s_data >> k.shift);
}
