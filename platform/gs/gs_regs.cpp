// The GS register front end: stores every general register write, keeps
// the vertex queue and kicks primitives, starts CLUT loads and transfers,
// and takes a fan of a flat rectangle's four corners as one rectangle
// (gs_fan_rect).
//
// Needs: the CLUT buffer, the transfer unit, the drawing state and the
// primitive set-up.
// Leaves out: SIGNAL, FINISH and LABEL (stored, no event is raised).
#include "platform/gs/gs_int.h"

#include <cstddef>     // offsetof
#include <cstring>     // memcpy
#include <emmintrin.h> // SSE2: a vertex's fields made side by side

namespace {

// Registers at power-on: all zero but PRMODECONT, which starts with PRIM's
// attributes in force, and the Q latch at 1.
constexpr GsRegs power_on() {
  GsRegs r{};
  r.r[GS_PRMODECONT] = 1;
  r.q_latch = 1.0f;
  r.state_dirty = true;
  return r;
}

// The attributes in force: PRIM's own, or PRMODE's when PRMODECONT says so.
u64 effective_prim() {
  u64 prim = g_gs.r[GS_PRIM];
  if (gs_get(g_gs.r[GS_PRMODECONT], PRMODECONT_AC)) return prim;
  return (prim & 7) | (g_gs.r[GS_PRMODE] & 0x7F8);
}

// Vertices each primitive type takes, and how many stay queued after one
// is drawn (strips keep the last two, a fan its first and last).
struct KickRule {
  int need;
  int keep;
};
constexpr KickRule k_rules[8] = {
    {1, 0}, // point
    {2, 0}, // line
    {2, 1}, // line strip
    {3, 0}, // triangle
    {3, 2}, // triangle strip
    {3, 2}, // triangle fan
    {2, 0}, // sprite
    {0, 0}, // reserved: draws nothing
};

void draw(u64 prim, const GsVertex* q) {
  gs_draw_prepare(prim);
  switch (gs_get(prim, PRIM_PRIM)) {
  case GS_PRIM_POINT: gs_draw_point(q); break;
  case GS_PRIM_LINE: case GS_PRIM_LINESTRIP: gs_draw_line(q); break;
  case GS_PRIM_TRI: case GS_PRIM_TRISTRIP: case GS_PRIM_TRIFAN: gs_draw_triangle(q); break;
  case GS_PRIM_SPRITE: gs_draw_sprite(q); break;
  default: break;
  }
}

// The vertex a write of `v` to vertex register `reg` queues, stored at
// *x. (Made in three stores of its fields side by side, from the colour,
// ST and UV registers, which lie side by side too.)
__attribute__((always_inline)) inline void make_vertex(u32 reg, u64 v, GsVertex* x) {
  static_assert(GS_ST == GS_RGBAQ + 1 && GS_UV == GS_RGBAQ + 2, "RGBAQ, ST, UV in a row");
  static_assert(offsetof(GsVertex, rgba) == 12 && offsetof(GsVertex, u) == 28 && offsetof(GsVertex, f) == 36,
                "x y z rgba, s t q u, v f");
  static_assert(XYZ_X.pos == 0 && XYZ_X.len == 16 && XYZ_Y.pos == 16 && XYZ_Y.len == 16 && XYZ_Z.pos == 32 &&
                    XYZF_Z.pos == 32 && XYZF_Z.len == 24 && RGBAQ_Q.pos == 32 && ST_S.pos == 0 && ST_T.pos == 32 &&
                    UV_U.pos == 0 && UV_U.len == 14 && UV_V.pos == 16 && UV_V.len == 14,
                "the fields as the lanes take them");
  bool with_fog = reg == GS_XYZF2 || reg == GS_XYZF3;
  const __m128i zero = _mm_setzero_si128();
  auto reg64 = [](u32 r) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&g_gs.r[r])); };
  __m128i xyz = _mm_cvtsi64_si128(static_cast<long long>(v)), rgbaq = reg64(GS_RGBAQ);
  // x and y, z (24 bits with fog), then rgba.
  __m128i z = _mm_srli_epi64(xyz, 32);
  if (with_fog) z = _mm_and_si128(z, _mm_cvtsi32_si128(0xFFFFFF));
  __m128i xyzc = _mm_unpacklo_epi64(_mm_unpacklo_epi16(xyz, zero), _mm_unpacklo_epi32(z, rgbaq));
  // s and t, q, then u; v, then fog.
  __m128i uv = _mm_and_si128(_mm_unpacklo_epi16(reg64(GS_UV), zero), _mm_set1_epi32(0x3FFF));
  __m128i stqu = _mm_unpacklo_epi64(reg64(GS_ST), _mm_unpacklo_epi32(_mm_srli_epi64(rgbaq, 32), uv));
  u32 f = static_cast<u32>(with_fog ? gs_get(v, XYZF_F) : gs_get(g_gs.r[GS_FOG], FOG_F));
  __m128i vf = _mm_unpacklo_epi32(_mm_srli_si128(uv, 4), _mm_cvtsi32_si128(static_cast<int>(f)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(x), xyzc);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&x->s), stqu);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(&x->v), vf);
}

// A vertex register write: XYZ2 and XYZF2 may draw, XYZ3 and XYZF3 (and a
// PACKED vertex with ADC set) only queue the vertex.
// (The vertex is made in its place in the queue.)
void vertex(u32 reg, u64 v) {
  u64 prim = effective_prim();
  u32 type = gs_get(prim, PRIM_PRIM);
  const KickRule& rule = k_rules[type];
  if (rule.need == 0) return;
  GsVertex* q = g_gs.queue;
  int n = g_gs.nqueue;
  make_vertex(reg, v, &q[n]);
  g_gs.nqueue = ++n;
  if (n < rule.need) return;
  if (reg == GS_XYZ2 || reg == GS_XYZF2) draw(prim, q);
  switch (type) {
  case GS_PRIM_LINESTRIP: q[0] = q[1]; break;
  case GS_PRIM_TRISTRIP: q[0] = q[1], q[1] = q[2]; break;
  case GS_PRIM_TRIFAN: q[1] = q[2]; break;
  default: break;
  }
  g_gs.nqueue = rule.keep;
}

// TEX2 changes only the CLUT fields of TEX0 (and its PSM).
constexpr u64 TEX2_FIELDS = gs_val(TEX0_PSM, ~0ull) | gs_val(TEX0_CBP, ~0ull) | gs_val(TEX0_CPSM, ~0ull) |
                            gs_val(TEX0_CSM, ~0ull) | gs_val(TEX0_CSA, ~0ull) | gs_val(TEX0_CLD, ~0ull);

void tex0(u32 reg, u64 v) {
  g_gs.r[reg] = v;
  g_gs.state_dirty = true;
  gs_clut_tex0(v);
}

} // namespace

void gs_reg_write(u32 reg, u64 v) {
  // (A vertex's colour and texture coordinates, most of the writes, are
  // only stored: taken before the switch.)
  static_assert(GS_ST == GS_RGBAQ + 1 && GS_UV == GS_RGBAQ + 2, "RGBAQ, ST, UV in a row");
  if (reg - GS_RGBAQ <= GS_UV - GS_RGBAQ) {
    g_gs.r[reg] = v;
    return;
  }
  switch (reg) {
  case GS_PRIM:
    g_gs.r[reg] = v;
    g_gs.nqueue = 0;
    return;
  case GS_XYZ2: case GS_XYZF2: case GS_XYZ3: case GS_XYZF3:
    gs_reg_vertex(reg, v);
    return;
  case GS_FOG:
    g_gs.r[reg] = v;
    return;
  case GS_TEX0_1: case GS_TEX0_2:
    tex0(reg, v);
    return;
  case GS_TEX2_1: case GS_TEX2_2: {
    g_gs.r[reg] = v;
    u32 t0 = reg == GS_TEX2_1 ? GS_TEX0_1 : GS_TEX0_2;
    tex0(t0, (g_gs.r[t0] & ~TEX2_FIELDS) | (v & TEX2_FIELDS));
    return;
  }
  case GS_TRXDIR:
    g_gs.r[reg] = v;
    gs_xfer_start();
    return;
  case GS_HWREG: {
    u8 b[8];
    std::memcpy(b, &v, 8);
    gs_xfer_data(b, 8);
    return;
  }
  case GS_TEXFLUSH:
    return; // textures are read straight from local memory
  case GS_BITBLTBUF: case GS_TRXPOS: case GS_TRXREG: case GS_TEXCLUT: case GS_PRMODECONT: case GS_PRMODE:
  case GS_SIGNAL: case GS_FINISH: case GS_LABEL:
    // No part of the drawing state derives from these (the attributes in
    // force are compared as a whole by gs_draw_prepare, and TEXCLUT is read
    // only by a CLUT load), so the state stays.
    g_gs.r[reg] = v;
    return;
  default:
    // (A number past the registers writes nothing: tested here only, the
    // cases above are all registers.)
    if (reg >= GS_REG_COUNT) return;
    g_gs.r[reg] = v;
    g_gs.state_dirty = true;
    return;
  }
}

void gs_reg_vertex(u32 reg, u64 v) {
  g_gs.r[reg] = v;
  vertex(reg, v);
}

bool gs_fan_rect(const u64* xyz) {
  u64 prim = effective_prim();
  if (!gs_fast_enabled() || gs_get(prim, PRIM_PRIM) != GS_PRIM_TRIFAN || g_gs.nqueue != 0) return false;
  if (gs_get(prim, PRIM_IIP) || gs_get(prim, PRIM_TME)) return false;
  GsVertex w[4];
  for (int k = 0; k < 4; k++) make_vertex(GS_XYZ2, xyz[k], &w[k]);
  // Corners 0 and 2 opposite, 1 and 3 beside them across or down first,
  // all at one depth.
  bool across = w[1].y == w[0].y && w[1].x == w[2].x && w[3].x == w[0].x && w[3].y == w[2].y;
  bool down = w[1].x == w[0].x && w[1].y == w[2].y && w[3].y == w[0].y && w[3].x == w[2].x;
  if (!(across || down) || w[1].z != w[0].z || w[2].z != w[0].z || w[3].z != w[0].z) return false;
  gs_draw_prepare(prim);
  const GsVertex corners[2] = {w[0], w[2]};
  if (!gs_draw_rect(corners)) {
    const GsVertex t1[3] = {w[0], w[1], w[2]}, t2[3] = {w[0], w[2], w[3]};
    gs_draw_triangle(t1);
    gs_draw_triangle(t2);
  }
  // What the four writes leave: the register, and the fan's first and last
  // vertex queued.
  g_gs.r[GS_XYZ2] = xyz[3];
  g_gs.queue[0] = w[0], g_gs.queue[1] = w[3], g_gs.queue[2] = w[3];
  g_gs.nqueue = 2;
  return true;
}

GsRegs g_gs = power_on();

void gs_regs_power_on() { g_gs = power_on(); }

u64 gs_reg_read(u32 reg) { return reg < GS_REG_COUNT ? g_gs.r[reg] : 0; }
