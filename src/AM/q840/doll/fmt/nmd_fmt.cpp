// The NMD model check. The layout (little-endian, 4-byte aligned, byte
// offsets):
//   header (32)   u32 id, flag (0: offsets), nobj, nregion, st_idxv, st_idxn,
//                 sharedv_top, sharedn_top
//   objects (12)  u32 region_top (from offset 32), n_region, s32 scale
//   regions (48)  u32 type, vert_top, n_vert, n_calcv, n_sharev, normal_top,
//                 n_normal, n_calcn, n_sharen, primitive_top, preset_top,
//                 n_primitive; the list offsets count from the object's
//                 region table
//   vertex, normal (8)  s16 x, y, z, pad (pad: the shared index of a copy)
//   face (12)     u16 n0, v0, n1, v1, n2, v2
//   preset (12)   u8 u0, v0; u16 clut; u8 u1, v1; u16 tpage; u8 u2, v2; u16 p0
#include "src/AM/q840/doll/fmt/doll_fmt.h"

#include "src/AM/q840/doll/fmt/fmt_reader.h" // FmtReader

namespace {

typedef FmtReader Model;

// What one object publishes to the shared buffers and needs of the template area.
struct ObjectUse {
  u32 sharev, sharen;
  u32 template_bytes;
};

// A list of `n` 8-byte entries whose first `calc` are computed here and the
// rest copy shared entries below `base`.
bool check_shared_list(const Model& m, u64 at, u32 n, u32 calc, u32 base, const char* what) {
  if (!m.fits(at, static_cast<u64>(n) * NMD_VERTEX, what)) return false;
  for (u32 i = calc; i < n; i++)
    if (m.w16(static_cast<u32>(at) + NMD_VERTEX * i + 6) >= base) {
      *m.why = "a shared entry is used before it is published";
      return false;
    }
  return true;
}

bool check_object(const Model& m, u32 obj, u32 basev, u32 basen, ObjectUse* use) {
  u64 table64 = NMD_HEADER + static_cast<u64>(m.w32(obj));
  if (table64 > m.len) {
    *m.why = "a region table runs past the end";
    return false;
  }
  u32 table = static_cast<u32>(table64);
  u32 n = m.w32(obj + 4);
  *use = {};
  if (n == 0) {
    *m.why = "an object has no region";
    return false;
  }
  if (!m.fits(table, static_cast<u64>(n) * NMD_REGION, "a region table runs past the end")) return false;
  for (u32 i = 0; i < n; i++) {
    u32 reg = table + NMD_REGION * i;
    u32 type = m.w32(reg) & 0xFF;
    u32 nv = m.w32(reg + 8), cv = m.w32(reg + 12), sv = m.w32(reg + 16);
    u32 nn = m.w32(reg + 24), cn = m.w32(reg + 28), sn = m.w32(reg + 32);
    u32 nprim = m.w32(reg + 44);
    if (type != NMD_TEXTURED && type != NMD_FLAT) {
      *m.why = "a region is of a kind the drawing does not know";
      return false;
    }
    if (nv > NMD_MAX_REGION_VERTS || nn > NMD_MAX_REGION_VERTS || cv > nv || cn > nn || sv > cv || sn > cn ||
        nn < nv) {
      *m.why = "a region's vertex or normal counts are past their bounds";
      return false;
    }
    u32 bv = basev + use->sharev, bn = basen + use->sharen;
    if (!check_shared_list(m, static_cast<u64>(table) + m.w32(reg + 4), nv, cv, bv, "a vertex list runs past the end") ||
        !check_shared_list(m, static_cast<u64>(table) + m.w32(reg + 20), nn, cn, bn, "a normal list runs past the end"))
      return false;
    u64 faces64 = static_cast<u64>(table) + m.w32(reg + 36);
    if (!m.fits(faces64, static_cast<u64>(nprim) * NMD_FACE, "a face list runs past the end")) return false;
    u32 faces = static_cast<u32>(faces64);
    for (u32 f = 0; f < nprim; f++)
      for (u32 c = 0; c < 3; c++)
        if (m.w16(faces + NMD_FACE * f + 2 + 4 * c) >= nv) {
          *m.why = "a face names a vertex its region lacks";
          return false;
        }
    u32 presets = type == NMD_TEXTURED ? nprim : 1;
    if (!m.fits(static_cast<u64>(table) + m.w32(reg + 40), static_cast<u64>(presets) * NMD_PRESET, "a preset list runs past the end"))
      return false;
    use->sharev += sv;
    use->sharen += sn;
    use->template_bytes += 8 + nprim * 2 * (type == NMD_TEXTURED ? NMD_GT3_PACKET : NMD_G3_PACKET);
  }
  return true;
}

} // namespace

bool nmd_check(const u8* model, u32 len, int lst, const char** why) {
  Model m{model, len, why};
  if (lst < 0 || lst > 1) {
    *why = "names no object list";
    return false;
  }
  const u8* list = nmd_chara_lst[lst];
  if (!m.fits(0, NMD_HEADER, "shorter than its header")) return false;
  u32 nobj = m.w32(8);
  if (m.w32(4) != 0 || nobj != list[0]) {
    *why = nobj != list[0] ? "its objects do not match the object list" : "it is already mapped";
    return false;
  }
  if (!m.fits(NMD_HEADER, static_cast<u64>(nobj) * NMD_OBJECT, "its object table runs past the end")) return false;
  // The drawing order: parts 0-15, one object each; for the head its bare
  // object, then a face. Every choice of a part publishes as many entries.
  u32 basev = 0, basen = 0, templates = 0;
  u32 obj = 0;
  for (int part = 0; part < 16; part++) {
    u32 first = obj;
    ObjectUse want = {};
    u32 head_v = 0, head_n = 0;
    while (obj < nobj && list[1 + 2 * obj] == part) {
      bool head_face = part == 15 && obj > first;
      ObjectUse use;
      if (!check_object(m, NMD_HEADER + NMD_OBJECT * obj, basev + (head_face ? head_v : 0),
                        basen + (head_face ? head_n : 0), &use))
        return false;
      templates += use.template_bytes;
      if (part == 15 && obj == first) {
        head_v = use.sharev;
        head_n = use.sharen;
      } else if (obj == first || (part == 15 && obj == first + 1)) {
        want = use;
      } else if (use.sharev != want.sharev || use.sharen != want.sharen) {
        *why = "a part's alternatives publish different shared entries";
        return false;
      }
      obj++;
    }
    if (obj == first) {
      *why = "a body part has no object";
      return false;
    }
    basev += head_v + want.sharev;
    basen += head_n + want.sharen;
  }
  if (basev > NMD_MAX_SHARED || basen > NMD_MAX_SHARED) {
    *why = "it publishes more shared entries than a frame holds";
    return false;
  }
  if (templates > DOLL_PACKET_BYTES) {
    *why = "its templates do not fit a slot's area";
    return false;
  }
  return true;
}
