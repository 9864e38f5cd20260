// The dancer scene's camera: the projection, and one of ten shots that set
// the 3D layer's camera position and looked-at point every frame. In play
// the shot changes at bar starts by a random choice (one bar a shot, two
// for the rising orbit and the sweep), so the picture cuts with the music;
// the shot names the dancer in focus. A free camera on controller port 0
// replaces the shots when `debug` is set (the dancer viewer sets it).
#include "src/AM/q840/doll/doll_draw.h"

#include "src/AM/q840/doll/doll_motion.h" // doll_plan: the play counters

#include "core/pad.h"    // pad_held, PAD_*
#include "core/util.h"   // rand_next
#include "src/gs/gs3d.h" // cam_p, eye_p, gs3dSetFrustum

#include <cmath>   // sinf, cosf
#include <cstring> // memset

namespace {

// The one camera state. A shot with step 0 draws its random values on its first frame and keeps
// them here, so later frames only move along the chosen path.
camera_w g_cam;
constexpr float PI = 3.14159f;

DANCER_CTRL_W_& C() { return *doll_ctrl(); }

// r: a float in [0, 1), a fresh draw each call.
float r01() { return static_cast<float>(rand_next()) / 32768.0f; }

// Angles are in half turns, so 1.0 is 180 degrees; 1.3 becomes -0.7.
float wrap(float a) {
  while (a > 1.0f) a -= 2.0f;
  while (a < -1.0f) a += 2.0f;
  return a;
}

double wrapd(double a) {
  while (a > 1.0) a -= 2.0;
  while (a < -1.0) a += 2.0;
  return a;
}

void set3(libvu0_fvector v, float x, float y, float z) { v[0] = x, v[1] = y, v[2] = z; }

// Row 3 of a node's matrix is its translation; this is the mean y of nodes 7 and 12. Shots read it
// once, so the picture does not bob with the dance.
float chest_height(const dancer_model_w& m) { return 0.5f * (m.m[7][3][1] + m.m[12][3][1]); }

void look(const dancer_model_w& m, float h) { set3(gs3d->eye_p, m.x, h, m.z); }

// Picks a point 45 to 75 away at any yaw, with the pitch within 63 degrees. The stored value is an
// offset, and adding the dancer's current x and z makes the camera travel along.
void camera_s01(camera_w& cw, const dancer_model_w& m) {
  if (cw.step == 0) {
    float d = 3.0f * (15.0f + 10.0f * r01());
    float yaw = 2.0f * r01() - 1.0f;
    float pitch = 0.7f * r01() - 0.35f;
    doll_orbit(cw.pos, yaw, pitch, d);
    cw.height = chest_height(m);
    cw.step = 1;
  }
  set3(gs3d->cam_p, m.x + cw.pos[0], cw.height + cw.pos[1], m.z + cw.pos[2]);
  look(m, cw.height);
}

void camera_s02(camera_w& cw, const dancer_model_w& m) {
  if (cw.step == 0) {
    float neck = m.m[12][3][1];
    // The distance comes out between 30 and 90: a height of -5 gives e = 5 and a distance of 45.
    float e = 10.0f + neck;
    e = e < 0.0f ? 0.0f : (e > 20.0f ? 20.0f : e);
    // The zero w leaves out the matrix's translation, so only node 0's facing at the start of the
    // shot counts. The dancer's position is added below.
    const libvu0_fvector v = {0, 0, 3.0f * (10.0f + e), 0};
    libvu0_apply_matrix(cw.pos, m.m[0], v);
    cw.height = neck;
    cw.step = 1;
  }
  set3(gs3d->cam_p, m.x + cw.pos[0], cw.height, m.z + cw.pos[2]);
  gs3d->cam_p[3] = 0;
  look(m, cw.height);
}

void camera_s03(camera_w& cw, const dancer_model_w& m) {
  if (cw.step == 0) {
    float pitch1 = 0.4f * r01() - 0.2f;
    float yaw1 = 2.0f * r01() - 1.0f;
    doll_orbit(cw.pos, yaw1, pitch1, 75);
    float pitch2 = 0.4f * r01() - 0.2f;
    float s = 0.45f + 0.4f * r01();
    // The end point lies 0.45 to 0.85 half turns (81 to 153 degrees) to either side of the start.
    float yaw2 = wrap((rand_next() & 1) ? yaw1 + s : yaw1 - s);
    doll_orbit(cw.vec, yaw2, pitch2, 75);
    cw.height = chest_height(m);
    cw.step = 1;
  }
  // Reaches 1 after one bar of 4096 counts. The path is a straight line between two points 75
  // away, so the camera comes nearer halfway: about 53 for a level quarter turn.
  float t = static_cast<float>(cw.cnt) / 4096.0f;
  const float c[3] = {m.x, cw.height, m.z};
  for (int k = 0; k < 3; k++) gs3d->cam_p[k] = c[k] + (1.0f - t) * cw.pos[k] + t * cw.vec[k];
  look(m, cw.height);
}

void camera_ero(camera_w& cw, const dancer_model_w& m) {
  if (cw.step == 0) {
    cw.height = -15.0f * get_dancer_scale(m.chara);
    cw.rot[0] = 2.0f * r01() - 1.0f;
    cw.vec[0] = 2.0f * r01() - 1.0f;
    cw.step = 1;
  }
  // This shot lasts two bars, hence 8192. The height goes from 0 to -15 times the model's scale,
  // negative y being up, while the yaw turns by at most half a turn.
  float t = static_cast<float>(cw.cnt) / 8192.0f;
  float yaw = wrap(cw.rot[0] + cw.vec[0] * t);
  float h = cw.height * t;
  doll_orbit(cw.pos, yaw, 0, 30);
  set3(gs3d->cam_p, m.x + cw.pos[0], h, m.z + cw.pos[2]);
  look(m, h);
}

void camera_roll(camera_w& cw) {
  if (cw.step == 0) {
    // The pitch starts at 0.2 to 0.49 and moves at most to its own negative, so it stays short of
    // 0.5, the point straight overhead where the yaw loses its meaning.
    cw.rot[0] = 0.2f + 0.29f * r01();
    if (rand_next() % 100 < 50) cw.rot[0] = -cw.rot[0];
    cw.rot[1] = 2.0f * r01() - 1.0f;
    cw.vec[0] = 2.0f * cw.rot[0] * r01();
    cw.vec[1] = 2.0f * r01() - 1.0f;
    cw.vec[2] = 3.0f * (20.0f * r01());
    if (rand_next() % 100 < 50) cw.vec[1] = -cw.vec[1];
    cw.dir = rand_next() % 100 < 50 ? 1 : 0;
    cw.step = 1;
  }
  float t = static_cast<float>(cw.cnt) / 8192.0f;
  float yaw = wrap(cw.rot[1] + cw.vec[1] * t);
  float pitch = cw.rot[0] - cw.vec[0] * t;
  // Moves out or in depending on dir, between 54 and at most 114 from the scene's origin.
  float d = 54.0f + cw.vec[2] * (cw.dir == 1 ? t : 1.0f - t);
  doll_orbit(gs3d->cam_p, yaw, pitch, d);
  set3(gs3d->eye_p, 0, -10, 0);
  cw.see_pid = -1;
}

// The free camera shares rot with the orbit shots, and takes its distance and height from the
// values set in ps2dancerCameraInit.
void camera_tst(camera_w& cw, const dancer_model_w& m) {
  u32 held = pad_held(0);
  double ry = cw.rot[1], rx = cw.rot[0];
  if (held & PAD_LEFT) ry = wrapd(ry + 0.01);
  if (held & PAD_RIGHT) ry = wrapd(ry - 0.01);
  if (held & PAD_UP) rx = wrapd(rx + 0.01);
  if (held & PAD_DOWN) rx = wrapd(rx - 0.01);
  cw.rot[1] = static_cast<float>(ry), cw.rot[0] = static_cast<float>(rx);
  if ((held & PAD_L2) && cw.ddist > 14) cw.ddist -= 0.5f;
  if ((held & PAD_L1) && cw.ddist < 150) cw.ddist += 0.5f;
  if ((held & PAD_R1) && cw.dheight > -20) cw.dheight -= 0.05f;
  if ((held & PAD_R2) && cw.dheight < 0) cw.dheight += 0.05f;
  doll_orbit(cw.pos, cw.rot[1], cw.rot[0], cw.ddist);
  set3(gs3d->cam_p, m.x + cw.pos[0], cw.dheight + cw.pos[1], m.z + cw.pos[2]);
  look(m, cw.dheight);
}

void fixed_shot(float z) {
  gs3d->cam_p[0] = 0, gs3d->cam_p[1] = -10, gs3d->cam_p[2] = z, gs3d->cam_p[3] = 0;
  set3(gs3d->eye_p, 0, -10, 0);
}

} // namespace

void doll_orbit(libvu0_fvector out, float yaw, float pitch, float d) {
  float cp = std::cos(PI * pitch);
  out[0] = d * std::sin(PI * yaw) * cp;
  out[1] = -d * std::sin(PI * pitch);
  out[2] = d * std::cos(PI * yaw) * cp;
  out[3] = 0;
}

camera_w* GetDancerCameraW() { return &g_cam; }

// Run this after the dancers are entered, because it reads their character codes. Of the starting
// shots, only those of modes 0 and 2 are later replaced by random ones.
void ps2dancerCameraInit(float cx, float cy, float scale) {
  std::memset(&g_cam, 0, sizeof g_cam);
  g_cam.view_cx = cx;
  g_cam.view_cy = cy;
  g_cam.view_scale = scale;
  g_cam.view_scrz = 1400;
  g_cam.init1st = 1;
  s8 mode = C().playmode;
  g_cam.type = mode == 4 ? 9 : (mode == 0 || mode == 2 ? 5 : 8);
  g_cam.ddist = 60;
  g_cam.dheight = -9;
  // Packs the filled slots together, so slots 0 and 2 give {0, 2} with pnum 2 and a random index
  // below pnum hits a dancer.
  for (int p = 0; p < DOLL_SLOTS; p++)
    if (C().chr_id[p] < CHARA_NONE) g_cam.ent_pid[g_cam.pnum++] = static_cast<s8>(p);
}

void ps2dancerSetCameraPos(float cx, float cy) {
  g_cam.view_cx = cx;
  g_cam.view_cy = cy;
}

s32 change_camera_type(camera_w* cw, int nmea) {
  if (cw->curcnt < 8192) return 0;
  // A bar is 4096 counts, and a drop in the low 12 bits marks a new one: 0x2FF0 to 0x3010 goes
  // from 0xFF0 to 0x010. This needs steps shorter than a bar.
  if ((cw->curcnt & 0xFFF) < (cw->lastcnt & 0xFFF)) cw->measure++;
  if (cw->measure < nmea) return 0;
  s8 mode = C().playmode;
  if (mode != 0 && mode != 2) return 0;
  s16 old_type = cw->type;
  s8 old_pid = cw->pid;
  // Redraws until the shot or the dancer differs, so that a cut is visible; the limit of 100 tries
  // keeps it from hanging.
  for (int i = 0; i < 100; i++) {
    if (rand_next() % 100 < 4)
      cw->type = 6;
    else if (cw->pnum >= 3 && rand_next() % 100 < (mode == 0 ? 10 : 15))
      cw->type = 7;
    else {
      static const s16 k_tbl[3] = {1, 2, 3};
      cw->type = mode == 0 ? static_cast<s16>(rand_next() % 4) : k_tbl[rand_next() % 3];
    }
    // With no dancer entered the focus stays where it is.
    if (cw->type != 0 && cw->pnum > 0) cw->pid = cw->ent_pid[rand_next() % cw->pnum];
    if (cw->type != old_type || cw->pid != old_pid) break;
  }
  // Makes the new shot draw its values again and restarts its bar count and its clock.
  cw->step = 0;
  cw->measure = 0;
  cw->startcnt = cw->curcnt;
  return 1;
}

// Call this before ps2dancerCameraStep in a frame. It returns 1 on a cut and also on the first
// call after the init.
s32 ps2dancerCameraPreStep() {
  camera_w& cw = g_cam;
  cw.curcnt = doll_plan(0)->cur_p_counter;
  cw.lastcnt = doll_plan(0)->last_p_counter;
  s32 changed = change_camera_type(&cw, cw.type == 6 || cw.type == 7 ? 2 : 1);
  // Taken after the possible change, so a new shot starts at 0 on the frame of the cut.
  cw.cnt = cw.curcnt - cw.startcnt;
  if (cw.init1st) {
    cw.init1st = 0;
    return 1;
  }
  return changed;
}

void ps2dancerCameraStep() {
  camera_w& cw = g_cam;
  gs3dSetFrustum(cw.view_cx, cw.view_cy, cw.view_scale, cw.view_scrz);
  // The shots of the whole scene overwrite this with -1, meaning no single dancer is in focus.
  cw.see_pid = cw.pid;
  const dancer_model_w& m = *doll_model(cw.pid >= 0 && cw.pid < DOLL_SLOTS ? cw.pid : 0);
  if (cw.debug) {
    camera_tst(cw, m);
    return;
  }
  int n = cw.pnum - 1;
  // Turns one to three dancers into index 0 to 2, moving the fixed camera back as the group grows;
  // no dancer uses the first entry.
  n = n < 0 ? 0 : (n > 2 ? 2 : n);
  switch (cw.type) {
  case 0: {
    static const float k_far[3] = {66, 84, 87};
    fixed_shot(k_far[n]);
    cw.see_pid = -1;
    break;
  }
  case 1: camera_s01(cw, m); break;
  case 2: camera_s02(cw, m); break;
  case 3: camera_s03(cw, m); break;
  case 6: camera_ero(cw, m); break;
  case 7: camera_roll(cw); break;
  case 8:
    set3(gs3d->cam_p, m.x - 3, -12, m.z + 60);
    set3(gs3d->eye_p, m.x, -9.5f, m.z);
    break;
  case 9:
    fixed_shot(75);
    cw.see_pid = -1;
    break;
  default: {
    static const float k_near[3] = {66, 69, 75};
    fixed_shot(k_near[n]);
    cw.see_pid = -1;
    break;
  }
  }
}
