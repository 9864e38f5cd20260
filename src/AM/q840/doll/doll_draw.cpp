// The dancer's model drawing. Once per character change the NMD model is
// relocated in place (offsets become main-memory addresses) and a template
// block per object keeps each textured face's texel coordinates; every
// frame the part matrices come from the skeleton, each region's vertices
// are projected (and lit, for the plain style and the toon overlay) into
// the scratch buffers, and GS packets go straight into packet channel 0.
//
// Vertices and lighting results shared between regions are published in
// drawing order (parts 0-15, the head's bare object before its face) to the
// shared buffers and copied by index by later regions; the loader's model
// check guarantees the bounds (96 a region, 96 a frame) and the order.
#include "src/AM/q840/doll/doll_draw.h"

#include "src/AM/q840/doll/doll_motion.h" // doll_plan: model_change

#include "core/util.h"       // rand_next
#include "platform/ee/ee.h"  // ee_ptr
#include "platform/gs/gs.h"  // registers
#include "render/gs_pkt.h"   // channel 0, gs_gif_tag
#include "render/gs_regs.h"  // gs_gif_regs
#include "render/gs_state.h" // gs_reg_get
#include "render/tex.h"      // tex_use_now
#include "src/gs/gs3d.h"     // the camera, matrices and lights

#include <emmintrin.h>  // SSE2
#include <cstring>      // memcpy, memset
#include <type_traits>  // integral_constant

namespace {

dancer_model_w g_model[DOLL_SLOTS];

// The drawing state shared by all dancers.
const u32* g_prim_tbl;
float g_shadow_bri;
libvu0_fvector g_lc[2] = {{0, 0, 0, 127}, {0, 0, 0, 0}};
libvu0_fvector g_lct[2] = {{0, 0, 0, 127}, {0, 0, 0, 0}};

// Scratch buffers.
libvu0_ivector g_wk[DOLL_SCRATCH];
libvu0_ivector g_lw[DOLL_SCRATCH];
libvu0_ivector g_share_outline[DOLL_SCRATCH];
libvu0_ivector g_sharev[DOLL_SCRATCH];
libvu0_ivector g_sharen[DOLL_SCRATCH];
libvu0_fvector g_tmp[256];
libvu0_ivector* g_sharewk = g_sharev;
libvu0_ivector* g_sharenk = g_sharen;

struct NmdRegion {
  u32 type, vert_top, n_vert, n_calcv, n_sharev, normal_top, n_normal, n_calcn, n_sharen, primitive_top, preset_top,
      n_primitive;
};

u32 rd32(u32 addr) {
  u32 v;
  std::memcpy(&v, ee_ptr(addr, 4), 4);
  return v;
}
void wr32(u32 addr, u32 v) { std::memcpy(ee_ptr(addr, 4), &v, 4); }

NmdRegion region_at(u32 addr) {
  NmdRegion r;
  std::memcpy(&r, ee_ptr(addr, sizeof r), sizeof r);
  return r;
}

// Entries [first, end) (x, y, z, pad) of an 8-byte vertex or normal list,
// checked against main memory at once: entry i at 8 * (i - first).
const u8* entries(u32 list, u32 first, u32 end) {
  return end > first ? ee_ptr(list + 8 * first, 8 * (end - first)) : nullptr;
}

DANCER_CTRL_W_& C() { return *doll_ctrl(); }

// Templates of one region's faces after its header: two identical records
// each, the textured ones carrying the preset's three texel words.
u32 preset_gt3(u32 dop, u32 prim_no, u32 prsp) {
  for (u32 f = 0; f < prim_no; f++) {
    u8 rec[NMD_GT3_PACKET] = {};
    rec[0] = 0x34;
    std::memcpy(rec + 12, ee_ptr(prsp + 12 * f, 4), 4);
    std::memcpy(rec + 24, ee_ptr(prsp + 12 * f + 4, 4), 4);
    std::memcpy(rec + 36, ee_ptr(prsp + 12 * f + 8, 4), 4);
    for (int k = 0; k < 2; k++) std::memcpy(ee_ptr(dop + (2 * f + k) * NMD_GT3_PACKET, NMD_GT3_PACKET), rec, sizeof rec);
  }
  return dop + 2 * prim_no * NMD_GT3_PACKET;
}

u32 preset_g3(u32 dop, u32 prim_no) {
  u8 rec[NMD_G3_PACKET] = {};
  rec[0] = 0x30;
  for (u32 f = 0; f < 2 * prim_no; f++) std::memcpy(ee_ptr(dop + f * NMD_G3_PACKET, NMD_G3_PACKET), rec, sizeof rec);
  return dop + 2 * prim_no * NMD_G3_PACKET;
}

u32 preset_object(dancer_obj& o, u32 addr) {
  o.packet = addr;
  u32 table = rd32(o.tmd), n = rd32(o.tmd + 4);
  for (u32 i = 0; i < n; i++) {
    NmdRegion r = region_at(table + NMD_REGION * i);
    u32 hdr = addr;
    wr32(hdr + 4, r.n_primitive);
    u32 kind = r.type & 0xFF;
    addr = hdr + 8;
    if (kind == NMD_TEXTURED) addr = preset_gt3(addr, r.n_primitive, r.preset_top);
    else if (kind == NMD_FLAT) addr = preset_g3(addr, r.n_primitive);
    wr32(hdr, i + 1 < n ? addr : 0);
  }
  return addr;
}

// ---- the writers ----
//
// A projected entry (x, y, z, w as s32) is already its XYZ2 quadword and a
// lighting result its RGBAQ, so the writers move whole 16-byte entries on
// SSE2 lanes, changing only Z (+ dz) and the third corner's fourth word.

__m128i load(const s32* e) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(e)); }
void store(gs_qword* q, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(q), v); }

// The fourth word of a quadword.
__m128i w_lane() { return _mm_setr_epi32(0, 0, 0, -1); }

// A writer's loop made once per culling kind (1 and 2 the two windings,
// anything else none), so that the kind is settled outside the loop.
template <typename Loop>
u32 by_cull(int cull, Loop&& loop) {
  if (cull == 1) return loop(std::integral_constant<int, 1>{});
  if (cull == 2) return loop(std::integral_constant<int, 2>{});
  return loop(std::integral_constant<int, 0>{});
}

// One face as it goes out: its corners' vertex indices and XYZ2
// quadwords, Z raised by the pass's dz (a wrapping add, as the unit's),
// the third corner's fourth word carrying the face's merged ADC and the
// culling mark. Inlined into every writer's loop so the corners stay in
// registers.
struct Face {
  u32 v[3];
  __m128i xyz[3];
};

template <int cull>
[[gnu::always_inline]] inline Face face_of(const u16* corners, u32 corner_step, const libvu0_ivector* wk, s32 dz) {
  Face out;
  const s32* p[3];
  for (int k = 0; k < 3; k++) {
    u16 v;
    std::memcpy(&v, corners + k * corner_step, 2);
    out.v[k] = v;
    p[k] = wk[v];
  }
  s32 mark = 0;
  if constexpr (cull == 1 || cull == 2) {
    s32 t = doll_winding(p[0], p[1], p[2]);
    if constexpr (cull == 2) t = -t;
    if (t >= 0) mark = 0x8000;
  }
  const __m128i add = _mm_setr_epi32(0, 0, dz, 0);
  __m128i a = load(p[0]), b = load(p[1]), c = load(p[2]);
  __m128i w = _mm_and_si128(_mm_or_si128(a, b), w_lane());
  out.xyz[0] = _mm_add_epi32(a, add);
  out.xyz[1] = _mm_add_epi32(b, add);
  out.xyz[2] = _mm_or_si128(_mm_add_epi32(_mm_or_si128(c, w), add), _mm_setr_epi32(0, 0, 0, mark));
  return out;
}

// A face's three UV quadwords (16 u, 16 v, 0, 0) from its corners' texel
// pairs, `step` bytes apart.
struct FaceUv {
  __m128i q[3];
};

[[gnu::always_inline]] inline FaceUv uv_of(const u8* t, u32 step) {
  u16 c[3];
  for (int k = 0; k < 3; k++) std::memcpy(&c[k], t + k * step, 2);
  u64 pairs = c[0] | static_cast<u64>(c[1]) << 16 | static_cast<u64>(c[2]) << 32;
  const __m128i zero = _mm_setzero_si128();
  // Bytes to halfwords: u0 v0 u1 v1 u2 v2 0 0; then to words, times 16.
  __m128i h = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<s64>(pairs)), zero);
  __m128i c01 = _mm_slli_epi32(_mm_unpacklo_epi16(h, zero), 4);
  FaceUv out;
  out.q[0] = _mm_unpacklo_epi64(c01, zero);
  out.q[1] = _mm_unpackhi_epi64(c01, zero);
  out.q[2] = _mm_slli_epi32(_mm_unpackhi_epi16(h, zero), 4);
  return out;
}

// Room for a region's packets: false (the full channel reported) when the
// most they can take does not fit.
gs_qword* room(u32 most) { return gs_pkt_reserve(GS_TARGET_CH0, most) ? gs_pkt_ptr(GS_TARGET_CH0) : nullptr; }

u32 commit(u32 n) {
  gs_pkt_advance(GS_TARGET_CH0, n);
  return n;
}

// Without a character's table every quarter of the texture has the
// antialiased word.
const u32 k_plain_tbl[16] = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
                             0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};

// The textured faces in batches of one attribute each (the attribute word
// of the texture quarter of the face's first corner): per corner UV, then
// RGBAQ when lit, then XYZ2.
template <bool lit>
u32 textured_batches(gs_qword* q, const doll_region_view& r, int cull, u32 prmask) {
  constexpr u32 nreg = lit ? 3 : 2;
  const u64 regs = lit ? gs_gif_regs({GS_UV, GS_RGBAQ, GS_XYZ2}) : gs_gif_regs({GS_UV, GS_XYZ2});
  const u32* tbl = g_prim_tbl ? g_prim_tbl : k_plain_tbl;
  // The view's fields in locals: the packet stores could alias them.
  const u16* faces = r.faces;
  const u8* texels = r.texels;
  const libvu0_ivector *wk = r.wk, *lw = r.lw;
  const u32 n = r.n_face, fs = r.face_step, cs = r.corner_step, tfs = r.texel_face_step, tcs = r.texel_corner_step;
  // A table of one word (as every character's is) makes the region one
  // batch: only the first face's quarter is looked up.
  bool one_word = true;
  for (int k = 1; k < 16; k++) one_word = one_word && tbl[k] == tbl[0];
  return by_cull(cull, [&](auto kind) {
    u32 at = 0, tag = 0, corners = 0, attr = 0;
    for (u32 f = 0; f < n; f++) {
      const u8* t = texels + f * tfs;
      if (f == 0 || !one_word) {
        u32 a = prmask & tbl[4 * (t[1] / 64) + t[0] / 64];
        if (f == 0 || a != attr) {
          if (f != 0) q[tag] = {gs_gif_tag(corners, 1, 1, attr | 0x11B, GIF_FLG_PACKED, nreg), regs};
          tag = at++;
          corners = 0;
          attr = a;
        }
      }
      Face fc = face_of<decltype(kind)::value>(faces + f * fs, cs, wk, lit ? 2 : 0);
      FaceUv fu = uv_of(t, tcs);
      for (int k = 0; k < 3; k++) {
        store(&q[at++], fu.q[k]);
        if (lit) store(&q[at++], load(lw[fc.v[k]]));
        store(&q[at++], fc.xyz[k]);
      }
      corners += 3;
    }
    if (n) q[tag] = {gs_gif_tag(corners, 1, 1, attr | 0x11B, GIF_FLG_PACKED, nreg), regs};
    return at;
  });
}

gs_qword colour_tag(u32 prim, int cr, int cg, int cb, gs_qword* q) {
  q[1] = gs_qword_ints(cr, cg, cb, 127);
  return {gs_gif_tag(1, 1, 1, prim, GIF_FLG_PACKED, 1), gs_gif_regs({GS_RGBAQ})};
}

} // namespace

u32 drawGT3(const doll_region_view& r, int cull, u32 prmask, int c) {
  gs_qword* q = room(2 + r.n_face * 7);
  if (!q) return 0;
  q[0] = colour_tag(3, c, c, c, q);
  return commit(2 + textured_batches<false>(q + 2, r, cull, prmask));
}

u32 drawGT3L(const doll_region_view& r, int cull, u32 prmask) {
  gs_qword* q = room(r.n_face * 10);
  if (!q) return 0;
  return commit(textured_batches<true>(q, r, cull, prmask));
}

u32 drawG3core(const doll_region_view& r, int cull, int cr, int cg, int cb, u32 prmask) {
  gs_qword* q = room(3 + 3 * r.n_face);
  if (!q) return 0;
  q[0] = colour_tag(3 | (prmask & 0x8B), cr, cg, cb, q);
  q[2] = {gs_gif_tag(3 * r.n_face, 1, 1, prmask & 0x8B, GIF_FLG_PACKED, 1), gs_gif_regs({GS_XYZ2})};
  const u16* faces = r.faces;
  const libvu0_ivector* wk = r.wk;
  const u32 n = r.n_face, fs = r.face_step, cs = r.corner_step;
  return commit(by_cull(cull, [&](auto kind) {
    u32 at = 3;
    for (u32 f = 0; f < n; f++) {
      Face fc = face_of<decltype(kind)::value>(faces + f * fs, cs, wk, 0);
      for (int k = 0; k < 3; k++) store(&q[at++], fc.xyz[k]);
    }
    return at;
  }));
}

u32 drawG3L(const doll_region_view& r, int cull, u32 prmask) {
  gs_qword* q = room(1 + 6 * r.n_face);
  if (!q) return 0;
  q[0] = {gs_gif_tag(3 * r.n_face, 1, 1, prmask & 0x8B, GIF_FLG_PACKED, 2), gs_gif_regs({GS_RGBAQ, GS_XYZ2})};
  const u16* faces = r.faces;
  const libvu0_ivector *wk = r.wk, *lw = r.lw;
  const u32 n = r.n_face, fs = r.face_step, cs = r.corner_step;
  return commit(by_cull(cull, [&](auto kind) {
    u32 at = 1;
    for (u32 f = 0; f < n; f++) {
      Face fc = face_of<decltype(kind)::value>(faces + f * fs, cs, wk, 2);
      for (int k = 0; k < 3; k++) {
        store(&q[at++], load(lw[fc.v[k]]));
        store(&q[at++], fc.xyz[k]);
      }
    }
    return at;
  }));
}

u32 drawLcore(const doll_region_view& r, int cr, int cg, int cb, u32 prmask) {
  gs_qword* q = room(3 + 6 * r.n_face);
  if (!q) return 0;
  q[0] = colour_tag(1, cr, cg, cb, q);
  q[2] = {gs_gif_tag(6 * r.n_face, 1, 1, prmask & 0x89, GIF_FLG_PACKED, 1), gs_gif_regs({GS_XYZ2})};
  u32 at = 3;
  static const int k_line[6] = {0, 1, 1, 2, 2, 0};
  const u16* faces = r.faces;
  const libvu0_ivector* wk = r.wk;
  const u32 n = r.n_face, fs = r.face_step, cs = r.corner_step;
  for (u32 f = 0; f < n; f++) {
    Face fc = face_of<0>(faces + f * fs, cs, wk, 0);
    // Every line of the face carries the face's merged fourth word.
    __m128i w = _mm_and_si128(fc.xyz[2], w_lane());
    for (int k : k_line) store(&q[at++], _mm_or_si128(_mm_andnot_si128(w_lane(), fc.xyz[k]), w));
  }
  return commit(at);
}

void doll_set_prim_tbl(const u32* tbl) { g_prim_tbl = tbl; }

dancer_model_w* doll_model(int pid) { return &g_model[pid]; }

void NMDMapModelingData(u32 p) {
  wr32(p + 16, 0);
  wr32(p + 20, 0);
  if (rd32(p + 4) != 0) return;
  wr32(p + 4, 1);
  wr32(p + 24, rd32(p + 24) + p);
  wr32(p + 28, rd32(p + 28) + p);
  u32 nobj = rd32(p + 8);
  for (u32 o = 0; o < nobj; o++) {
    u32 obj = p + NMD_HEADER + NMD_OBJECT * o;
    u32 table = rd32(obj) + p + NMD_HEADER;
    wr32(obj, table);
    u32 n = rd32(obj + 4);
    for (u32 i = 0; i < n; i++) {
      u32 reg = table + NMD_REGION * i;
      for (u32 field : {4u, 20u, 36u, 40u}) wr32(reg + field, rd32(reg + field) + table);
    }
  }
}

void dancer_model_setup(int pid, int chara) {
  dancer_model_w& md = g_model[pid];
  std::memset(&md, 0, sizeof md);
  u32 data = C().nmd_buff[pid];
  if (data == 0) return; // refused: the slot draws nothing
  NMDMapModelingData(data);
  md.packet = doll_packet_addr(pid);
  md.header = data;
  md.model = data + NMD_HEADER;
  md.chara = static_cast<u16>(chara);
  md.winkcnt = static_cast<s16>(rand_next() % 120 + 60);
  md.scale = 0.01f * get_dancer_scale(chara);
  md.prim_tbl = get_primdt_tbl(chara);
  md.hide = 0;
  const u8* lst = nmd_chara_lst[get_chara_lst_id(chara)];
  for (int p = 0; p < 16; p++) md.entry[p] = DOLL_OBJS;
  u32 a = md.packet;
  int n = lst[0];
  for (int o = 0; o < n && o < DOLL_OBJS; o++) {
    md.obj[o].tmd = md.model + NMD_OBJECT * static_cast<u32>(o);
    a = preset_object(md.obj[o], a);
    int p = lst[1 + 2 * o];
    if (p < 16) {
      if (o < md.entry[p]) md.entry[p] = o;
      md.obj[o].coord2 = &doll_coord(pid)[2 + p];
    }
  }
  md.entry[16] = n;
}

void doll_models_clear() { std::memset(g_model, 0, sizeof g_model); }

void pre_draw_dancer_model(int pid) {
  dancer_model_w& md = g_model[pid];
  if (!md.header) return;
  u8* change = doll_plan(pid)->model_change;
  _GsCOORDINATE2* nodes = doll_coord(pid);
  for (int p = 0; p < 16; p++) {
    s32 most = md.entry[p + 1] - md.entry[p] - 1;
    if (most < 0) most = 0; // a part without alternatives
    if (change[p] > most) change[p] = static_cast<u8>(most);
    PsGsGetLs(&nodes[2 + p], md.m[p]);
    for (int k = 0; k < 3; k++) md.m[p][3][k] *= md.scale;
  }
  wr32(md.header + 16, 0);
  wr32(md.header + 20, 0);
  md.x = md.m[0][3][0];
  md.y = md.m[0][3][1];
  md.z = md.m[0][3][2];
}

namespace {

// The drawing of one object: the slot, the part and the pass.
struct Pass {
  dancer_model_w* md;
  u8* hp; // the model header, checked once for the dancer
};

u32 get32(const u8* p) {
  u32 v;
  std::memcpy(&v, p, 4);
  return v;
}
void put32(u8* p, u32 v) { std::memcpy(p, &v, 4); }

// The writers' view of a region: its face records in the model and, for
// a pass that draws textures, the first of each face's two template
// records, read in place. Each face's corners are the records' halfwords
// 1, 3 and 5; the template's (u, v) pairs lie at bytes 12, 24 and 36.
doll_region_view region_view(const NmdRegion& r, u32 tmpl, bool textures) {
  u32 n = r.n_primitive < 4096 ? r.n_primitive : 4096;
  static_assert(NMD_FACE == 12 && NMD_GT3_PACKET == 40);
  doll_region_view v{nullptr, nullptr, n, g_wk, g_lw};
  if (!n) return v;
  v.faces = reinterpret_cast<const u16*>(ee_ptr(r.primitive_top, NMD_FACE * n) + 2);
  v.face_step = NMD_FACE / 2, v.corner_step = 2;
  if (textures && (r.type & 0xFF) == NMD_TEXTURED) {
    v.texels = ee_ptr(tmpl + 8, 2 * NMD_GT3_PACKET * (n - 1) + NMD_GT3_PACKET) + 12;
    v.texel_face_step = 2 * NMD_GT3_PACKET, v.texel_corner_step = 12;
  }
  return v;
}

// Copies of shared entries and the publishing of this region's first ones.
void share(libvu0_ivector* out, libvu0_ivector* shared, u32 list, u32 n_calc, u32 n, u32 n_share, u32 idx_field,
           u8* hp) {
  u32 end = n < DOLL_SCRATCH ? n : DOLL_SCRATCH;
  const u8* list_at = entries(list, n_calc, end);
  for (u32 i = n_calc; i < end; i++) {
    s16 e[4];
    std::memcpy(e, list_at + 8 * (i - n_calc), 8);
    u32 at = static_cast<u16>(e[3]);
    if (at < DOLL_SCRATCH) std::memcpy(out[i], shared[at], sizeof out[i]);
  }
  u32 idx = get32(hp + idx_field);
  for (u32 k = 0; k < n_share && idx + k < DOLL_SCRATCH; k++) std::memcpy(shared[idx + k], out[k], sizeof out[k]);
  put32(hp + idx_field, idx + n_share);
}

void VertCulcU(u8* hp, const NmdRegion& r, float sx, float sy, float sz) {
  u32 n = r.n_calcv < DOLL_SCRATCH ? r.n_calcv : DOLL_SCRATCH;
  const u8* list_at = entries(r.vert_top, 0, n);
  // (vx sx, vy sy, vz sz, 1) on SSE2 lanes: the s16 widened to floats
  // exactly, one product a lane, 1.0 put in the fourth.
  const __m128 scale = _mm_setr_ps(sx, sy, sz, 0.0f);
  const __m128 xyz_lanes = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
  const __m128 one_w = _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f);
  for (u32 i = 0; i < n; i++) {
    __m128i e = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(list_at + 8 * i));
    __m128 f = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(e, e), 16));
    _mm_storeu_ps(g_tmp[i], _mm_or_ps(_mm_and_ps(_mm_mul_ps(f, scale), xyz_lanes), one_w));
  }
  if (n) xyz_make(g_wk, gs3d->local_screen, g_tmp, static_cast<int>(n));
  share(g_wk, g_sharewk, r.vert_top, r.n_calcv, r.n_vert, r.n_sharev, 16, hp);
}

void normals_into_tmp(const NmdRegion& r, u32 first, u32 n) {
  const u8* list_at = entries(r.normal_top, 0, n);
  for (u32 i = 0; i < n; i++) {
    s16 e[4];
    std::memcpy(e, list_at + 8 * i, 8);
    libvu0_fvector v = {static_cast<float>(e[0]), static_cast<float>(e[1]), static_cast<float>(e[2]), 0.0f};
    libvu0_normalize(g_tmp[first + i], v);
  }
}

const u8* region_colour(const NmdRegion& r) { return ee_ptr(r.preset_top, 3); }

void NormCulcG3U(u8* hp, const NmdRegion& r) {
  u32 n = r.n_calcn < DOLL_SCRATCH ? r.n_calcn : DOLL_SCRATCH;
  if (n) {
    if ((r.type & 0xFF) == NMD_FLAT) {
      const u8* c = region_colour(r);
      g_tmp[0][0] = c[0], g_tmp[0][1] = c[1], g_tmp[0][2] = c[2];
    } else {
      g_tmp[0][0] = g_tmp[0][1] = g_tmp[0][2] = 128;
    }
    g_tmp[0][3] = 127;
    normals_into_tmp(r, 1, n);
    rgb_make(g_lw, gs3d->local_screen, g_tmp, gs3d->local_light, gs3d->light_color, static_cast<int>(n));
  }
  share(g_lw, g_sharenk, r.normal_top, r.n_calcn, r.n_normal, r.n_sharen, 20, hp);
}

void NormCulcG3US(u8* hp, const NmdRegion& r) {
  u32 n = r.n_calcn < DOLL_SCRATCH ? r.n_calcn : DOLL_SCRATCH;
  if (n) {
    normals_into_tmp(r, 0, n);
    libvu0_fvector* rows = g_lct;
    if ((r.type & 0xFF) == NMD_FLAT) {
      const u8* c = region_colour(r);
      for (int k = 0; k < 3; k++) g_lc[1][k] = c[k] * g_shadow_bri;
      rows = g_lc;
    }
    a_make(g_lw, gs3d->local_screen, g_tmp, gs3d->local_light, rows, static_cast<int>(n));
  }
  share(g_lw, g_sharenk, r.normal_top, r.n_calcn, r.n_normal, r.n_sharen, 20, hp);
}

constexpr u32 ALL = 0xFFFFFFFFu;

void NMDSortObject5(const Pass& ps, const dancer_obj& o, int id, int render) {
  dancer_model_w& md = *ps.md;
  u32 table = rd32(o.tmd), n = rd32(o.tmd + 4);
  u32 tmpl = o.packet;
  s32 bright = C().bright;
  for (u32 i = 0; i < n && tmpl; i++) {
    NmdRegion r = region_at(table + NMD_REGION * i);
    u32 kind = r.type & 0xFF;
    int cull = (r.type & NMD_TWO_SIDED) ? 0 : 1;
    float s = md.scale;
    // The outline and wire-frame passes draw no textures.
    doll_region_view v = region_view(r, tmpl, render != 1 && render != 4);
    if (render == 1) {
      float g = s * md.sscale;
      VertCulcU(ps.hp, r, g * md.einf.x, g * md.einf.y, g * md.einf.z);
      if (md.einf.disp) drawG3core(v, 2, 0, 0, 0, ALL);
    } else if (render == 2) {
      gs3dSetLightMatrix(md.m[id]);
      VertCulcU(ps.hp, r, s, s, s);
      if (kind == NMD_FLAT) {
        const u8* c = region_colour(r);
        drawG3core(v, cull, c[0] * bright / 100, c[1] * bright / 100, c[2] * bright / 100, ALL);
      } else if (kind == NMD_TEXTURED) {
        drawGT3(v, cull, ALL, 128 * bright / 100);
      }
      if (C().shadow) {
        u64 test = gs_reg_get(GS_TEST_1);
        gs_set_reg((test & ~0x3FFFull) | 0x20D, GS_TEST_1, GS_TARGET_CH0);
        gs3dSetLightVector(0, 1.0f, -0.2f, 0.4f);
        gs3dSetLightMatrix(md.m[id]);
        NormCulcG3US(ps.hp, r);
        if (kind == NMD_FLAT) drawG3L(v, cull, ALL & ~0x80u);
        else if (kind == NMD_TEXTURED) drawGT3L(v, cull, ALL & ~0x80u);
        gs_set_reg(test, GS_TEST_1, GS_TARGET_CH0);
      }
    } else if (render == 4) {
      VertCulcU(ps.hp, r, s, s, s);
      drawLcore(v, 192, 192, 192, ALL);
    } else {
      VertCulcU(ps.hp, r, s, s, s);
      NormCulcG3U(ps.hp, r);
      if (kind == NMD_FLAT) drawG3L(v, cull, ALL);
      else if (kind == NMD_TEXTURED) drawGT3L(v, cull, ALL);
    }
    tmpl = rd32(tmpl);
  }
}

void plain_lights(float b) {
  gs3dSetLightColor(0, 0.8f * b, 0.8f * b, 0.8f * b, 0);
  gs3dSetLightColor(1, 0.3f * b, 0.8f * b, 0.3f * b, 0);
  gs3dSetLightColor(2, 0.3f * b, 0.3f * b, 0.8f * b, 0);
  gs3dSetLightVector(0, 0, 1.5f, 0.5f);
  gs3dSetLightVector(1, 1.5f, -0.5f, 0.5f);
  gs3dSetLightVector(2, -1.5f, -0.5f, 0.5f);
  gs3dSetLightAmbient(0.5f * b, 0.5f * b, 0.5f * b, 1.0f);
}

void nmd_model_disp(const Pass& ps, const dancer_obj& o, int id, int render) {
  dancer_model_w& md = *ps.md;
  float b = static_cast<float>(C().bright) / 100.0f;
  if (C().effect == 1) {
    plain_lights(b);
    gs3dSetRenderMatrix(md.m[id]);
    g_sharewk = g_sharev, g_sharenk = g_sharen;
    NMDSortObject5(ps, o, id, 4);
  } else if (render) {
    gs3dSetRenderMatrix(md.m[id]);
    u32 sv = get32(ps.hp + 16), sn = get32(ps.hp + 20);
    g_sharewk = g_share_outline;
    NMDSortObject5(ps, o, id, 1);
    put32(ps.hp + 16, sv);
    put32(ps.hp + 20, sn);
    g_sharewk = g_sharev, g_sharenk = g_sharen;
    NMDSortObject5(ps, o, id, 2);
  } else {
    plain_lights(b);
    gs3dSetRenderMatrix(md.m[id]);
    g_sharewk = g_sharev, g_sharenk = g_sharen;
    NMDSortObject5(ps, o, id, 0);
  }
}

} // namespace

void draw_dancer_model(int pid, int toon) {
  dancer_model_w& md = g_model[pid];
  if (!md.header) return;
  libvu0_fvector d;
  if (C().playmode == 4) {
    gs3d->cam_p[0] = md.x + md.sel_ox, gs3d->cam_p[1] = md.sel_oy, gs3d->cam_p[2] = md.z + md.sel_oz;
    gs3d->eye_p[0] = md.x + md.sel_ox, gs3d->eye_p[1] = md.sel_oy, gs3d->eye_p[2] = md.z;
    d[0] = 0, d[1] = 0, d[2] = md.sel_oz, d[3] = 0;
    md.hide = 0;
  } else {
    d[0] = gs3d->cam_p[0] - md.x, d[1] = gs3d->cam_p[1] - md.y, d[2] = gs3d->cam_p[2] - md.z, d[3] = 0;
  }
  md.dist = dist3d(d);
  md.sscale = 1.05f + 0.0006f * md.dist;
  if (md.dist < DOLL_CLOSE) md.hide = 1;
  if (md.hide) return;
  float sb = get_shadow_bri(md.chara);
  for (int k = 0; k < 3; k++) g_lct[1][k] = 1.27f * static_cast<float>(C().bright) * sb;
  g_shadow_bri = 0.01f * static_cast<float>(C().bright) * sb;
  g_prim_tbl = md.prim_tbl;
  tex_use_now(DANCER_TEX_SLOT + pid);
  gs_set_reg(0x20, GS_TEX1_1, GS_TARGET_CH0);
  gs_set_reg(5, GS_CLAMP_1, GS_TARGET_CH0);
  const u8* change = doll_plan(pid)->model_change;
  Pass ps{&md, ee_ptr(md.header, NMD_HEADER)};
  for (int p = 0; p < 16; p++) {
    md.id = static_cast<u8>(p);
    const float* e = get_edge_info(md.chara, p);
    md.einf = {e[0], e[1], e[2], 1};
    if (md.entry[p] >= DOLL_OBJS) continue;
    if (p == 15) nmd_model_disp(ps, md.obj[md.entry[15]], p, toon);
    int o = md.entry[p] + change[p];
    if (o < DOLL_OBJS) nmd_model_disp(ps, md.obj[o], p, toon);
  }
  gs_set_reg(0, GS_TEX1_1, GS_TARGET_CH0);
  gs_set_reg(gs_reg_get(GS_CLAMP_1), GS_CLAMP_1, GS_TARGET_CH0);
}
