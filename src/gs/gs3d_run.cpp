// The 3D layer's runs: vertex records gathered in the scratch memory, then
// projected in one loop by the kernel of their layout and written as one
// PACKED GIF packet (ST, RGBAQ, XYZ2 per vertex, or RGBAQ, XYZ2).
//
// The off-screen test keeps a three-bit history over the run: a vertex that
// is out, or either of the two before it, carries ADC, so that no triangle
// of a strip or list touching an out vertex is drawn.
#include "src/gs/gs3d.h"

#include "render/gs_pkt.h"  // gs_pkt_take, gs_gif_tag, gs_qword_ints
#include "render/gs_regs.h" // gs_gif_regs

#include "platform/gs/gs.h" // register numbers

#include <cstddef> // ptrdiff_t
#include <cstdio>  // fprintf
#include <cstdlib> // abort
#include <emmintrin.h> // SSE2

namespace {

alignas(16) libvu0_fvector g_scratch[GS3D_SCRATCH_QWC];

// Quadwords per vertex record, by layout.
constexpr int k_vbuf_size[3] = {2, 3, 4};

// The entries of a record: position first, then the normal, colour and
// texture quadwords that the layout has (-1: none).
struct Layout {
  int normal, colour, texture;
};
constexpr Layout k_layouts[3] = {{-1, 1, -1}, {-1, 1, 2}, {1, 2, 3}};

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "gs3d: %s\n", what);
  std::abort();
}

float* end_of_scratch() { return &g_scratch[0][0] + GS3D_SCRATCH_QWC * 4; }

// The next entry of a kind: stops the program when the run has outgrown
// the scratch memory (its callers' runs are bounded by their models).
float* step(float** p) {
  float* at = *p;
  std::ptrdiff_t left = end_of_scratch() - at;
  if (left < 4) fault("a run's records outgrew the scratch memory");
  *p = left >= gs3d->vsize * 4 ? at + gs3d->vsize * 4 : end_of_scratch();
  return at;
}

// The lit colour of a record for the lit layout: the normal's three light
// intensities (none below 0) through the colour matrix, times the colour.
void light(const float* normal, const float* colour, libvu0_fvector out) {
  const libvu0_fvector n = {normal[0], normal[1], normal[2], 0.0f};
  libvu0_fvector d;
  libvu0_apply_matrix(d, gs3d->local_light, n);
  for (int i = 0; i < 3; i++)
    if (d[i] < 0.0f) d[i] = 0.0f;
  d[3] = 1.0f;
  libvu0_fvector c;
  libvu0_apply_matrix(c, gs3d->light_color, d);
  for (int i = 0; i < 4; i++) out[i] = c[i] * colour[i];
}

__m128 lanes(int a, int b, int c, int d) { return _mm_castsi128_ps(_mm_setr_epi32(a, b, c, d)); }

// Projects the run's records into q: per vertex ST (textured layouts),
// RGBAQ and XYZ2. Each vertex runs on SSE2 lanes with the unit's
// operations in its order: P = x row0 + y row1 + z row2 + row3,
// Q = 1 / P.w, X, Y, Z = P.x Q, P.y Q, P.z Q.
void project(gs_qword* q) {
  const Gs3dWork& w = *gs3d;
  const Layout& lay = k_layouts[w.vnct];
  const host_vu0_rows m = host_vu0_rows_of(w.local_screen);
  const __m128 xyz = lanes(-1, -1, -1, 0), xy = lanes(-1, -1, 0, 0), rgb = xyz;
  const __m128 one_w = _mm_setr_ps(0, 0, 0, 1.0f), one_z = _mm_setr_ps(0, 0, 1.0f, 0);
  const __m128 zero = _mm_setzero_ps(), top = _mm_set1_ps(255.0f), sixteen = _mm_set1_ps(16.0f);
  // Out when X <= 0, Y <= 0, P.w <= 1, X >= 4,096 or Y >= 4,096 (a NaN
  // bound never compares).
  const float nan = NAN;
  const __m128 low = _mm_setr_ps(0.0f, 0.0f, nan, 1.0f), high = _mm_setr_ps(4096.0f, 4096.0f, nan, nan);
  u32 history = 0;
  for (int i = 0; i < w.pnum; i++) {
    const float* rec = g_scratch[i * w.vsize];
    __m128 p = host_vu0_apply_point(m, _mm_loadu_ps(rec));
    float pw = _mm_cvtss_f32(_mm_shuffle_ps(p, p, 0xFF));
    __m128 qv = _mm_set1_ps(1.0f / pw);
    // (X, Y, Z, P.w): P times (Q, Q, Q, 1).
    __m128 d = _mm_mul_ps(p, _mm_or_ps(_mm_and_ps(qv, xyz), one_w));
    bool out = (_mm_movemask_ps(_mm_or_ps(_mm_cmple_ps(d, low), _mm_cmpge_ps(d, high))) & 0xB) != 0;
    history = ((history << 1) | (out ? 1u : 0u)) & 7u;

    if (lay.texture >= 0) {
      // (u Q, v Q, Q, 0).
      __m128 t = _mm_or_ps(_mm_and_ps(_mm_loadu_ps(rec + lay.texture * 4), xy), one_z);
      _mm_storeu_ps(reinterpret_cast<float*>(q++), _mm_and_ps(_mm_mul_ps(t, qv), xyz));
    }
    libvu0_fvector col;
    const float* c = rec + lay.colour * 4;
    if (lay.normal >= 0)
      light(rec + lay.normal * 4, c, col);
    else
      libvu0_copy_vector(col, c);
    // r, g, b limited to [0, 255] (a NaN passes), a as it is.
    __m128 cv = _mm_loadu_ps(col);
    __m128 below = _mm_and_ps(_mm_cmplt_ps(cv, zero), rgb), above = _mm_and_ps(_mm_cmpgt_ps(cv, top), rgb);
    cv = _mm_andnot_ps(below, cv);
    cv = _mm_or_ps(_mm_andnot_ps(above, cv), _mm_and_ps(above, top));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(q++), host_vu0_ftoi4(cv));
    __m128i xyz2 = host_vu0_ftoi4(_mm_mul_ps(sixteen, d));
    if (history)
      xyz2 = _mm_or_si128(_mm_and_si128(xyz2, _mm_setr_epi32(-1, -1, -1, 0)), _mm_setr_epi32(0, 0, 0, 0x8000));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(q++), xyz2);
  }
}

} // namespace

libvu0_fvector* gs3d_scratch() { return g_scratch; }

int gs3d_run_capacity(int vnct) { return vnct >= 0 && vnct < 3 ? GS3D_SCRATCH_QWC / k_vbuf_size[vnct] : 0; }

void gs3dBegin(int packet, int vnct, u32 prim) {
  if (vnct < 0 || vnct > 2) fault("a run's vertex layout is not 0, 1 or 2");
  Gs3dWork& w = *gs3d;
  w.pkind = packet;
  w.vnct = vnct;
  w.vsize = k_vbuf_size[vnct];
  w.prim = prim;
  w.pnum = 0;
  const Layout& lay = k_layouts[vnct];
  w.vp = g_scratch[0];
  w.np = g_scratch[lay.normal >= 0 ? lay.normal : 0];
  w.cp = g_scratch[lay.colour];
  w.tp = g_scratch[lay.texture >= 0 ? lay.texture : 0];
}

void gs3dVertex(float x, float y, float z) {
  if (gs3d->pnum >= gs3d_run_capacity(gs3d->vnct)) fault("a run has more vertices than the scratch memory holds");
  float* p = step(&gs3d->vp);
  p[0] = x;
  p[1] = y;
  p[2] = z;
  p[3] = 1.0f;
  gs3d->pnum++;
}

void gs3dColor(float r, float g, float b, float a) {
  float* p = step(&gs3d->cp);
  p[0] = r;
  p[1] = g;
  p[2] = b;
  p[3] = a;
}

void gs3dTexture(float u, float v) {
  if (k_layouts[gs3d->vnct].texture < 0) return; // the layout has no texture entry
  float* p = step(&gs3d->tp);
  p[0] = u;
  p[1] = v;
  p[2] = 1.0f;
  p[3] = 0.0f;
}

void gs3dEnd() {
  const Gs3dWork& w = *gs3d;
  bool textured = w.vnct != GS3D_VC;
  u32 nreg = textured ? 3 : 2;
  u32 n = nreg * static_cast<u32>(w.pnum) + 1;
  gs_qword* q = gs_pkt_take(w.pkind, n);
  if (!q) return;
  u64 regs = textured ? gs_gif_regs({GS_ST, GS_RGBAQ, GS_XYZ2}) : gs_gif_regs({GS_RGBAQ, GS_XYZ2});
  q[0] = {gs_gif_tag(static_cast<u32>(w.pnum), 1, 1, w.prim, GIF_FLG_PACKED, nreg), regs};
  project(q + 1);
}
