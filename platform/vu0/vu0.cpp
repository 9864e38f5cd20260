// The vector unit's macro operations in single precision on the host (the
// small per-vertex ones are inline in vu0.h). Each operation works on local
// copies so that outputs may alias inputs.
#include "platform/vu0/vu0.h"

#include <cmath>   // std::sin, std::cos, std::ldexp
#include <cstring> // memmove

// Scaling by 2^frac_bits comes before the truncation, so the fraction bits survive it: 1.53 with 4
// bits is 24.48 and gives 24, and -1.53 gives -24.
s32 libvu0_ftoi_fixed(float f, int frac_bits) { return libvu0_ftoi(std::ldexp(f, frac_bits)); }

void libvu0_ftoi_vector(libvu0_ivector out, const libvu0_fvector v, int frac_bits) {
  for (int i = 0; i < 4; i++) out[i] = libvu0_ftoi_fixed(v[i], frac_bits);
}

void libvu0_add_vector(libvu0_fvector out, const libvu0_fvector a, const libvu0_fvector b) {
  for (int i = 0; i < 4; i++) out[i] = a[i] + b[i];
}

void libvu0_sub_vector(libvu0_fvector out, const libvu0_fvector a, const libvu0_fvector b) {
  // The fourth component is subtracted too, so the difference of two points with w = 1 has w = 0
  // and libvu0_apply_matrix then leaves the translation out.
  for (int i = 0; i < 4; i++) out[i] = a[i] - b[i];
}

void libvu0_scale_vector(libvu0_fvector out, const libvu0_fvector v, float s) {
  for (int i = 0; i < 4; i++) out[i] = v[i] * s;
}

void libvu0_outer_product(libvu0_fvector out, const libvu0_fvector a, const libvu0_fvector b) {
  float x = a[1] * b[2] - a[2] * b[1];
  float y = a[2] * b[0] - a[0] * b[2];
  float z = a[0] * b[1] - a[1] * b[0];
  out[0] = x;
  out[1] = y;
  out[2] = z;
  out[3] = 0.0f;
}

void libvu0_clamp_vector(libvu0_fvector out, const libvu0_fvector v, float lo, float hi) {
  // A NaN component fails both comparisons and passes through unchanged.
  for (int i = 0; i < 4; i++) out[i] = v[i] < lo ? lo : (v[i] > hi ? hi : v[i]);
}

void libvu0_unit_matrix(libvu0_fmatrix m) {
  for (int i = 0; i < 4; i++)
    for (int k = 0; k < 4; k++) m[i][k] = i == k ? 1.0f : 0.0f;
}

void libvu0_copy_matrix(libvu0_fmatrix out, const libvu0_fmatrix in) { std::memmove(out, in, sizeof(libvu0_fmatrix)); }

void libvu0_transpose_matrix(libvu0_fmatrix out, const libvu0_fmatrix in) {
  // Filling `out` directly would overwrite elements still to be read when it is also `in`.
  libvu0_fmatrix t;
  for (int i = 0; i < 4; i++)
    for (int k = 0; k < 4; k++) t[i][k] = in[k][i];
  libvu0_copy_matrix(out, t);
}

namespace {

// Rotates the (a, b) components of every row: a' = c a - s b, b' = s a + c b.
void rot_rows(libvu0_fmatrix out, const libvu0_fmatrix in, float angle, int a, int b) {
  float c = std::cos(angle), s = std::sin(angle);
  libvu0_fmatrix t;
  libvu0_copy_matrix(t, in);
  for (int i = 0; i < 4; i++) {
    // Both old values are read first, as the second formula needs the a from before the turn. Row
    // 3 turns as well, so the rotation acts after `in`, translation included.
    float va = t[i][a], vb = t[i][b];
    t[i][a] = c * va - s * vb;
    t[i][b] = s * va + c * vb;
  }
  libvu0_copy_matrix(out, t);
}

} // namespace

void libvu0_rot_matrix_x(libvu0_fmatrix out, const libvu0_fmatrix in, float angle) { rot_rows(out, in, angle, 1, 2); }
// About Y: (c x + s z, y, -s x + c z), the pair (z, x) turned the same way.
void libvu0_rot_matrix_y(libvu0_fmatrix out, const libvu0_fmatrix in, float angle) { rot_rows(out, in, angle, 2, 0); }
void libvu0_rot_matrix_z(libvu0_fmatrix out, const libvu0_fmatrix in, float angle) { rot_rows(out, in, angle, 0, 1); }

void libvu0_mul_matrix(libvu0_fmatrix out, const libvu0_fmatrix a, const libvu0_fmatrix b) {
  libvu0_fmatrix t;
  // Row k equals libvu0_apply_matrix of b[k] through a. With b moving x by 1 and a doubling x then
  // adding 5, row 3 gets 1 * 2 + 5 = 7.
  for (int k = 0; k < 4; k++)
    for (int i = 0; i < 4; i++)
      t[k][i] = b[k][0] * a[0][i] + b[k][1] * a[1][i] + b[k][2] * a[2][i] + b[k][3] * a[3][i];
  libvu0_copy_matrix(out, t);
}

void libvu0_camera_matrix(libvu0_fmatrix m, const libvu0_fvector p, const libvu0_fvector zd,
                          const libvu0_fvector yd) {
  libvu0_fvector x, y, z;
  libvu0_normalize(z, zd);
  // yd need not be perpendicular to zd, hence the normalisation of x; y needs none, being the
  // product of two perpendicular unit vectors. If yd is parallel to zd, x is zero and the matrix
  // fills with non-numbers.
  libvu0_outer_product(x, yd, z);
  libvu0_normalize(x, x);
  libvu0_outer_product(y, z, x);
  libvu0_fmatrix t;
  for (int j = 0; j < 3; j++) {
    t[j][0] = x[j];
    t[j][1] = y[j];
    t[j][2] = z[j];
    t[j][3] = 0.0f;
  }
  // Moves p to the origin: with p = (0, 0, -10) looking along +z, the world's origin lands at z =
  // 10.
  t[3][0] = -libvu0_inner_product(p, x);
  t[3][1] = -libvu0_inner_product(p, y);
  t[3][2] = -libvu0_inner_product(p, z);
  t[3][3] = 1.0f;
  libvu0_copy_matrix(m, t);
}

void libvu0_view_screen_matrix(libvu0_fmatrix m, float scrz, float ax, float ay, float cx, float cy,
                               float zmin, float zmax, float nearz, float farz) {
  // Solves az / z + bz for the two depth limits, so nearz and farz must differ. For depths 0 to
  // 100 between z = 1 and 5, az = 125 and bz = -25: 125 - 25 = 100 near, 25 - 25 = 0 far.
  float az = farz * nearz * (zmax - zmin) / (farz - nearz);
  float bz = (zmin * farz - zmax * nearz) / (farz - nearz);
  libvu0_fmatrix t = {
      {ax * scrz, 0.0f, 0.0f, 0.0f},
      {0.0f, ay * scrz, 0.0f, 0.0f},
      {cx, cy, bz, 1.0f},
      {0.0f, 0.0f, az, 0.0f},
  };
  libvu0_copy_matrix(m, t);
}

void libvu0_normal_light_matrix(libvu0_fmatrix m, const libvu0_fvector l0, const libvu0_fvector l1,
                                const libvu0_fvector l2) {
  const float* l[3] = {l0, l1, l2};
  libvu0_fmatrix t;
  // Row 3 and column 3 stay those of the unit matrix, so a normal with w = 1 comes out as (d0, d1,
  // d2, 1), the form libvu0_light_color_matrix expects.
  libvu0_unit_matrix(t);
  for (int i = 0; i < 3; i++) {
    libvu0_fvector n;
    libvu0_normalize(n, l[i]);
    // The minus makes a normal pointing against li give +1.
    for (int j = 0; j < 3; j++) t[j][i] = -n[j];
  }
  libvu0_copy_matrix(m, t);
}

void libvu0_light_color_matrix(libvu0_fmatrix m, const libvu0_fvector c0, const libvu0_fvector c1,
                               const libvu0_fvector c2, const libvu0_fvector a) {
  libvu0_fmatrix t;
  libvu0_copy_vector(t[0], c0);
  libvu0_copy_vector(t[1], c1);
  libvu0_copy_vector(t[2], c2);
  // The intensities' final 1 adds this row whole: d0 = 0.5 with c0 = 100 and a = 20 gives 70.
  libvu0_copy_vector(t[3], a);
  libvu0_copy_matrix(m, t);
}
