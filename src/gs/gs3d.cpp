// The 3D layer's state and matrices: the projection, the camera built from
// its position and looked-at point, and the light matrices for a model.
#include "src/gs/gs3d.h"

#include "render/render.h" // gsInit3d

#include <cmath>   // std::sqrt, std::trunc
#include <cstring> // memcmp, memcpy, memset

Gs3dWork gs3dwork;
Gs3dWork* gs3d = &gs3dwork;

namespace {

void set4(libvu0_fvector v, float x, float y, float z, float w) {
  v[0] = x;
  v[1] = y;
  v[2] = z;
  v[3] = w;
}

// The rotation by rot: about x, then y, then z.
void rot_xyz(libvu0_fmatrix r, const libvu0_fvector rot) {
  libvu0_unit_matrix(r);
  libvu0_rot_matrix_x(r, r, rot[0]);
  libvu0_rot_matrix_y(r, r, rot[1]);
  libvu0_rot_matrix_z(r, r, rot[2]);
}

// The matrices that depend only on the camera, the projection and the
// light directions, kept with the inputs they were made from: the dancers
// set a model matrix for every object of a frame under one camera, and a
// result is reused only when its inputs are the same to the bit.
struct CameraCache {
  bool valid;
  libvu0_fvector cam_p, eye_p, cam_yd, cam_rot; // inputs
  libvu0_fmatrix view_screen;
  libvu0_fvector cam_zd; // results
  libvu0_fmatrix world_view, world_screen;
};
struct LightCache {
  bool valid;
  libvu0_fvector lgt_vec[3]; // input
  libvu0_fmatrix normal_light; // result
};
CameraCache g_camera;
LightCache g_light;

bool same(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

void light_matrices(const libvu0_fmatrix local_world) {
  Gs3dWork& w = *gs3d;
  libvu0_light_color_matrix(w.light_color, w.lgt_col[0], w.lgt_col[1], w.lgt_col[2], w.lgt_amb);
  LightCache& c = g_light;
  if (!c.valid || !same(c.lgt_vec, w.lgt_vec, sizeof c.lgt_vec)) {
    std::memcpy(c.lgt_vec, w.lgt_vec, sizeof c.lgt_vec);
    libvu0_normal_light_matrix(c.normal_light, w.lgt_vec[0], w.lgt_vec[1], w.lgt_vec[2]);
    c.valid = true;
  }
  libvu0_copy_matrix(w.normal_light, c.normal_light);
  libvu0_mul_matrix(w.local_light, w.normal_light, local_world);
}

// The camera's direction, world_view, and the world-to-screen matrix.
const CameraCache& camera_matrices() {
  Gs3dWork& w = *gs3d;
  CameraCache& c = g_camera;
  if (c.valid && same(c.cam_p, w.cam_p, sizeof c.cam_p) && same(c.eye_p, w.eye_p, sizeof c.eye_p) &&
      same(c.cam_yd, w.cam_yd, sizeof c.cam_yd) && same(c.cam_rot, w.cam_rot, sizeof c.cam_rot) &&
      same(c.view_screen, w.view_screen, sizeof c.view_screen))
    return c;
  libvu0_copy_vector(c.cam_p, w.cam_p);
  libvu0_copy_vector(c.eye_p, w.eye_p);
  libvu0_copy_vector(c.cam_yd, w.cam_yd);
  libvu0_copy_vector(c.cam_rot, w.cam_rot);
  libvu0_copy_matrix(c.view_screen, w.view_screen);
  libvu0_sub_vector(c.cam_zd, w.eye_p, w.cam_p);
  libvu0_normalize(c.cam_zd, c.cam_zd);
  sceVu0RotCameraMatrix(c.world_view, w.cam_p, c.cam_zd, w.cam_yd, w.cam_rot);
  libvu0_mul_matrix(c.world_screen, w.view_screen, c.world_view);
  c.valid = true;
  return c;
}

} // namespace

void gsInit3d() {
  std::memset(&gs3dwork, 0, sizeof gs3dwork);
  gs3d = &gs3dwork;
  set4(gs3d->cam_p, 0, 0, -25, 0);
  set4(gs3d->cam_zd, 0, 0, 1, 1);
  set4(gs3d->cam_yd, 0, 1, 0, 1);
  set4(gs3d->cam_rot, 0, 0, 0, 0);
}

void gs3dSetFrustum(float ox, float oy, float scale, float scrz) {
  libvu0_view_screen_matrix(gs3d->view_screen, scrz, scale, 0.94f * scale, 2048.0f + ox, 2048.0f + oy, 1.0f,
                            4095.9375f, 1.0f, 65536.0f);
}

void sceVu0RotCameraMatrix(libvu0_fmatrix m, const libvu0_fvector p, const libvu0_fvector zd,
                           const libvu0_fvector yd, const libvu0_fvector rot) {
  libvu0_fmatrix r;
  rot_xyz(r, rot);
  libvu0_fvector rp, rz, ry;
  libvu0_apply_matrix(rp, r, p);
  libvu0_apply_matrix(rz, r, zd);
  libvu0_apply_matrix(ry, r, yd);
  libvu0_camera_matrix(m, rp, rz, ry);
}

void gs3dSetRenderMatrix(const libvu0_fmatrix local_world) {
  Gs3dWork& w = *gs3d;
  light_matrices(local_world);
  const CameraCache& c = camera_matrices();
  libvu0_copy_vector(w.cam_zd, c.cam_zd);
  libvu0_copy_matrix(w.world_view, c.world_view);
  libvu0_mul_matrix(w.local_screen, c.world_screen, local_world);
}

void gs3dSetRenderUnitMatrix() {
  libvu0_fmatrix unit;
  libvu0_unit_matrix(unit);
  gs3dSetRenderMatrix(unit);
}

void gs3dSetLightMatrix(const libvu0_fmatrix local_world) { light_matrices(local_world); }

void gs3dSetLightAmbient(float r, float g, float b, float a) { set4(gs3d->lgt_amb, r, g, b, a); }

void gs3dSetLightVector(int id, float x, float y, float z) {
  if (id >= 0 && id < 3) set4(gs3d->lgt_vec[id], x, y, z, 0);
}

void gs3dSetLightColor(int id, float r, float g, float b, float a) {
  if (id >= 0 && id < 3) set4(gs3d->lgt_col[id], r, g, b, a);
}

float dist3d(const libvu0_fvector v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

float frd(float a, float b) { return b * std::trunc(a / b); }
