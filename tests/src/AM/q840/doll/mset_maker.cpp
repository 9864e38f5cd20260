// Writes the motion set layout: offset table, directories with their
// names, motions, parts and waves with their 256-frame search tables.
#include "tests/src/AM/q840/doll/mset_maker.h"

#include <cstring> // memcpy

namespace {

// Builds a motion set in a growing byte vector. mk_mset reserves the offset table, then appends
// each dance's directory and, for each motion, its name and data, going down through write_motion
// and write_wave. A block is reserved first and its offsets are filled in once the child's
// position is known. These offsets count from the block that holds them, not from the file's
// start, and since growing can move the bytes, positions are kept as indices.
void put32(std::vector<u8>& f, size_t at, u32 v) {
  for (int i = 0; i < 4; i++) f[at + i] = static_cast<u8>(v >> (8 * i));
}
void put16(std::vector<u8>& f, size_t at, u16 v) {
  f[at] = static_cast<u8>(v);
  f[at + 1] = static_cast<u8>(v >> 8);
}
// Rounds the size up to a multiple of four, so every block starts aligned: 5 bytes take 8, and the
// padding is zero.
size_t grow(std::vector<u8>& f, size_t n) {
  size_t at = f.size();
  f.resize(at + ((n + 3) & ~size_t{3}), 0);
  return at;
}

size_t write_wave(std::vector<u8>& f, const MkWave& w, u16 nbframe) {
  size_t ntbl = nbframe / 256 + 1;
  // Keys follow the shift and table on a 4-byte boundary: 300 frames give 2 table entries, 6
  // bytes, so keys start at 8.
  size_t first = 2 + 2 * ntbl;
  first = (first + 3) & ~size_t{3};
  size_t at = grow(f, 4 + first + 4 * w.keys.size());
  f[at] = static_cast<u8>(w.kind);
  size_t body = at + 4;
  put16(f, body, static_cast<u16>(w.shift));
  for (size_t b = 0; b < ntbl; b++) {
    // Finds the last key at or before frame 256 * b, but stops at the last key but one so a key
    // follows it. Keys at 0, 200 and 300 give k = 1 for b = 1, stored as 8 + 4 = 12.
    size_t k = 0;
    while (k + 1 < w.keys.size() && w.keys[k + 1].first <= 256 * b && k + 2 < w.keys.size()) k++;
    put16(f, body + 2 + 2 * b, static_cast<u16>(first + 4 * k));
  }
  for (size_t k = 0; k < w.keys.size(); k++) {
    put16(f, body + first + 4 * k, w.keys[k].first);
    put16(f, body + first + 4 * k + 2, static_cast<u16>(w.keys[k].second));
  }
  return at;
}

size_t write_motion(std::vector<u8>& f, const MkMotion& m) {
  size_t at = grow(f, 12 + 4 * m.parts.size());
  put16(f, at + 4, static_cast<u16>(m.parts.size()));
  put16(f, at + 6, m.nbframe);
  put32(f, at + 8, 12);
  for (size_t q = 0; q < m.parts.size(); q++) {
    const MkPart& p = m.parts[q];
    size_t pa = grow(f, 12 + 4 * (p.waves.size() + 1));
    f[pa + 2] = static_cast<u8>(p.hastrans);
    put32(f, pa + 4, static_cast<u32>(p.waves.size()));
    put32(f, pa + 8, 12);
    for (size_t k = 0; k < p.waves.size(); k++) {
      size_t wa = write_wave(f, p.waves[k], m.nbframe);
      put32(f, pa + 12 + 4 * k, static_cast<u32>(wa - pa));
    }
    put32(f, at + 12 + 4 * q, static_cast<u32>(pa - at));
  }
  return at;
}

} // namespace

std::vector<u8> mk_mset(const std::vector<MkDance>& dances) {
  // 68 bytes hold 17 offsets, so an index must be 0 to 16; slots without a dance stay zero.
  std::vector<u8> f(68, 0);
  for (const MkDance& d : dances) {
    size_t dir = grow(f, 8 + 8 * d.motions.size());
    f[dir] = 'M';
    f[dir + 1] = 'D';
    put16(f, dir + 2, static_cast<u16>(d.motions.size()));
    put32(f, 4 * static_cast<size_t>(d.index), static_cast<u32>(dir));
    for (size_t k = 0; k < d.motions.size(); k++) {
      const std::string& n = d.motions[k].name;
      size_t na = grow(f, n.size() + 1);
      std::memcpy(&f[na], n.c_str(), n.size() + 1);
      put32(f, dir + 8 + 8 * k, static_cast<u32>(na - dir));
      size_t ma = write_motion(f, d.motions[k]);
      put32(f, dir + 12 + 8 * k, static_cast<u32>(ma - dir));
    }
  }
  return f;
}

MkWave mk_const(int kind, s16 value, u16 nbframe) { return {kind, 0, {{0, value}, {nbframe, value}}}; }

MkPart mk_rotate(s16 x, s16 y, s16 z, u16 nbframe) {
  return {0, {mk_const(0, x, nbframe), mk_const(0, y, nbframe), mk_const(0, z, nbframe)}};
}

MkMotion mk_rest(const std::string& name, u16 nbframe) {
  MkMotion m{name, nbframe, {}};
  for (int q = 0; q < 17; q++) m.parts.push_back(mk_rotate(0, 0, 0, nbframe));
  return m;
}
