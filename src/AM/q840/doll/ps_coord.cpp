// The float-matrix side of the skeleton: the axis rotations, the two matrix
// conversions and the walk up the coordinate hierarchy.
#include "src/AM/q840/doll/ps_math.h"

#include <cstdio>  // fprintf
#include <cstdlib> // abort

void CreateRotMatrixX(libvu0_fmatrix mat, float angle) {
  libvu0_unit_matrix(mat);
  libvu0_rot_matrix_x(mat, mat, angle);
}

void CreateRotMatrixY(libvu0_fmatrix mat, float angle) {
  libvu0_unit_matrix(mat);
  libvu0_rot_matrix_y(mat, mat, angle);
}

void CreateRotMatrixZ(libvu0_fmatrix mat, float angle) {
  libvu0_unit_matrix(mat);
  libvu0_rot_matrix_z(mat, mat, angle);
}

void convert_matrix_ps2dx(libvu0_fmatrix out, const PsMatrix* in) {
  for (int i = 0; i < 3; i++) {
    for (int k = 0; k < 3; k++) out[i][k] = static_cast<float>(in->m[i][k]) / 4096.0f;
    out[i][3] = 0.0f;
  }
  for (int k = 0; k < 3; k++) out[3][k] = static_cast<float>(in->t[k]);
  out[3][3] = 1.0f;
}

void convert_matrix_dx2ps(const libvu0_fmatrix in, PsMatrix* out) {
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++) out->m[i][k] = ps_sat16(libvu0_ftoi(4096.0f * in[i][k]));
  for (int k = 0; k < 3; k++) out->t[k] = libvu0_ftoi(in[3][k]);
}

void PsGsGetLs(_GsCOORDINATE2* coord, libvu0_fmatrix mat) {
  _GsCOORDINATE2* chain[PS_COORD_DEPTH_MAX];
  int n = 0;
  for (_GsCOORDINATE2* c = coord; c; c = c->super) {
    if (n == PS_COORD_DEPTH_MAX) {
      std::fprintf(stderr, "PsGsGetLs: coordinate chain deeper than %d (a loop?)\n", PS_COORD_DEPTH_MAX);
      std::abort();
    }
    chain[n++] = c;
  }
  _GsCOORDINATE2* root = chain[n - 1];
  if (root->flg == 0) {
    root->flg = 1;
    root->workm = root->coord;
  }
  bool computed = false;
  for (int i = n - 2; i >= 0; i--) {
    _GsCOORDINATE2* c = chain[i];
    computed = false;
    if (c->flg != 0) continue;
    libvu0_fmatrix parent, local;
    convert_matrix_ps2dx(parent, &chain[i + 1]->workm);
    c->flg = 1;
    convert_matrix_ps2dx(local, &c->coord);
    libvu0_mul_matrix(mat, parent, local);
    convert_matrix_dx2ps(mat, &c->workm);
    computed = true;
  }
  // A node that kept its workm (or the root itself) hands that back rather
  // than whatever the caller's matrix held.
  if (!computed) convert_matrix_ps2dx(mat, &coord->workm);
}
