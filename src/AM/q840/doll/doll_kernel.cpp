// The dancer's vector-unit kernels: the projection of a region's vertices
// into GS XYZ2 quadwords (with ADC for corners off the drawing area or
// behind the camera), the plain style's three-light colours and the toon
// overlay's alpha from light 0. Floats in, integers out, every conversion
// truncating as the unit's ftoi does.
#include "src/AM/q840/doll/doll_draw.h"

namespace {

s32 clamp_byte(float v) {
  s32 i = libvu0_ftoi(v);
  return i < 0 ? 0 : (i > 255 ? 255 : i);
}

} // namespace

void xyz_make(libvu0_ivector* out, const libvu0_fmatrix m, const libvu0_fvector* in, int n) {
  for (int i = 0; i < n; i++) {
    const libvu0_fvector v = {in[i][0], in[i][1], in[i][2], 1.0f};
    libvu0_fvector p;
    libvu0_apply_matrix(p, m, v);
    float x = p[0] / p[3], y = p[1] / p[3], z = p[2] / p[3];
    out[i][0] = libvu0_ftoi(16.0f * x);
    out[i][1] = libvu0_ftoi(16.0f * y);
    out[i][2] = libvu0_ftoi(16.0f * z);
    bool off = x <= 0.0f || x >= 4096.0f || y <= 0.0f || y >= 4096.0f || p[3] <= 1.0f;
    out[i][3] = off ? 0x8000 : libvu0_ftoi(16.0f * p[3]);
  }
}

void rgb_make(libvu0_ivector* out, const libvu0_fmatrix, const libvu0_fvector* in, const libvu0_fmatrix light,
              const libvu0_fmatrix color, int n) {
  const float* mat = in[0];
  for (int i = 0; i < n; i++) {
    const float* nv = in[1 + i];
    float d[3];
    for (int k = 0; k < 3; k++) {
      d[k] = nv[0] * light[0][k] + nv[1] * light[1][k] + nv[2] * light[2][k];
      if (d[k] < 0.0f) d[k] = 0.0f;
    }
    float c[4];
    for (int k = 0; k < 4; k++) c[k] = (d[0] * color[0][k] + d[1] * color[1][k] + d[2] * color[2][k] + color[3][k]) * mat[k];
    for (int k = 0; k < 3; k++) out[i][k] = clamp_byte(c[k]);
    out[i][3] = libvu0_ftoi(c[3]);
  }
}

void a_make(libvu0_ivector* out, const libvu0_fmatrix, const libvu0_fvector* in, const libvu0_fmatrix light,
            const libvu0_fvector* color, int n) {
  for (int i = 0; i < n; i++) {
    const float* nv = in[i];
    float d = nv[0] * light[0][0] + nv[1] * light[1][0] + nv[2] * light[2][0];
    if (d < 0.0f) d = 0.0f;
    float c[4];
    for (int k = 0; k < 4; k++) c[k] = d * color[0][k] + color[1][k];
    for (int k = 0; k < 3; k++) out[i][k] = clamp_byte(c[k]);
    out[i][3] = libvu0_ftoi(c[3]);
  }
}

s32 doll_winding(const libvu0_ivector a, const libvu0_ivector b, const libvu0_ivector c) {
  s64 t = static_cast<s64>(c[0] - b[0]) * (b[1] - a[1]) - static_cast<s64>(c[1] - b[1]) * (b[0] - a[0]);
  return t < 0 ? -1 : (t > 0 ? 1 : 0);
}
