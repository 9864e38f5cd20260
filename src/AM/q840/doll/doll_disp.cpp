// The dancers' frame: pending character changes, each dancer's motion for
// the song position, placement on camera cuts, the camera, the drawing with
// the fade-in before the song and the dimming of the dancers out of focus,
// blinking, a soft floor patch under each dancer, and the depth clear that
// leaves the later 2D drawing of the frame over the dancers.
#include "src/AM/q840/doll/doll_draw.h"

#include "src/AM/q840/doll/doll_motion.h" // doll_plan, set_dance_motion

#include "core/util.h"       // rand_next
#include "platform/gs/gs.h"  // registers
#include "render/gs_pkt.h"   // channel 0
#include "render/gs_regs.h"  // GS_TEST_DEPTH_ONLY, GS_ALPHA_SOURCE
#include "render/tex.h"      // tex_use_now
#include "src/gs/gs3d.h"     // runs, matrices

#include <cmath> // sqrtf, truncf

namespace {

DANCER_CTRL_W_& C() { return *doll_ctrl(); }

bool holds(int pid) { return C().chr_id[pid] < CHARA_NONE; }

s32 clamp(s32 v, s32 lo, s32 hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Distance from the centre per number of dancers, before bar 3 and after,
// and the start angle (4,096 a turn).
const float k_rad[8][2] = {{0.0f, 0.0f},   {0.18f, 0.231f}, {0.30f, 0.27918f}, {0.25f, 0.341f},
                           {0.26f, 0.411268f}, {0.27f, 0.484f}, {0.28f, 0.55f},  {0.29f, 0.631653f}};
// Slots step on from the start angle by 4096 / n. With two dancers, slot 0 is at 3072 and slot 1
// at 5120, a turn plus 1024, so they face each other across the centre.
const s16 k_ofs[8] = {0, 3072, 3414, 3584, 0, 0, 0, 0};

} // namespace

void ps2dancerSetPidBright(int pid, s32 bright) { C().pid_bri[pid] = bright; }

// draw_dancer_model reads these offsets only in playmode 4. dancer_model_setup zeroes the whole
// model record, so they have to be set again after a character change.
void ps2dancerSetSelOfs(int pid, float ox, float oy, float oz) {
  dancer_model_w& m = *doll_model(pid);
  m.sel_ox = ox, m.sel_oy = oy, m.sel_oz = oz;
}

void ps2dancerSetFloor(int sw) { C().floor = static_cast<s8>(sw); }
void ps2dancerSetToon(int sw) { C().toon = static_cast<s8>(sw); }

// Keeps the previous counter so that ps2dancerDispStep can tell whether the song moved; a second
// call with the same value makes the two equal and holds the blink for that frame.
void ps2dancerSetPlayCounter(int pid, s32 counter) {
  doll_motion_plan& p = *doll_plan(pid);
  p.last_p_counter = p.cur_p_counter;
  p.cur_p_counter = counter;
}

void ps2dancerSetAllPlayCounter(s32 counter) {
  for (int p = 0; p < DOLL_SLOTS; p++) ps2dancerSetPlayCounter(p, counter);
}

void ps2dancerAdjPos(int pid) {
  int n = C().chr_num;
  if (n <= 0 || n > 8) return;
  int c = C().chr_id[pid];
  float s = get_dancer_scale(c < CHARA_NONE ? c : 0);
  float r = k_rad[n - 1][doll_plan(pid)->cur_p_counter < 8192 ? 0 : 1];
  s32 a = k_ofs[n - 1] + (4096 / n) * pid;
  _GsCOORDINATE2& root = doll_coord(pid)[0];
  // Dividing by the character's scale cancels the scale pre_draw_dancer_model applies to
  // translations, so large and small characters stand on the same ring.
  root.coord.t[0] = static_cast<s32>(std::trunc((1.0f / s) * (r * static_cast<float>(-ps1rsin(a)))));
  root.coord.t[2] = static_cast<s32>(std::trunc((1.0f / s) * (r * static_cast<float>(-ps1rcos(a)))));
  root.flg = 0;
}

s32 doll_scene_bright() {
  if (C().playmode != 0) return 80;
  s32 c = doll_plan(0)->cur_p_counter, base = C().base_bri;
  if (c >= 0) return base;
  // Before the song the counter is negative and the light rises with it: with base 100, -800 gives
  // 50, and -1600 gives 0, which is raised to 10. The product is taken in 64 bits so a far
  // negative counter cannot overflow it.
  return clamp(base + static_cast<s32>(static_cast<s64>(c) * base / 1600), 10, 100);
}

// Leaves its result in the shared shadow and bright fields, which draw_dancer_model reads, so it
// must run just before each dancer's draw. With three or more dancers and one in focus, the others
// lose a quarter of the base brightness.
void doll_dancer_shade(int pid, s32 bri, int see_pid) {
  s32 d = 0;
  if (C().chr_num < 3) {
    C().shadow = 1;
  } else if (see_pid >= 0) {
    C().shadow = see_pid == pid ? 1 : 0;
    if (see_pid != pid) d = -(C().base_bri / 4);
  } else {
    C().shadow = 0;
  }
  C().bright = C().playmode == 4 ? clamp(C().pid_bri[pid], 0, 100) : clamp(bri + d, 10, 100);
}

void ps2dancerDispStep() {
  if (ps2dancerGetEntryNum() == 0) return;
  s32 bri = doll_scene_bright();
  C().common_rand = rand_next();
  s32 cut = ps2dancerCameraPreStep();
  for (int pid = 0; pid < DOLL_SLOTS; pid++) {
    if (C().chgstep[pid]) ps2dancerChangeStep(pid);
    // chgstep is read again because ps2dancerChangeStep may have just changed it; a slot still
    // changing is neither posed nor drawn.
    if (!holds(pid) || C().chgstep[pid]) continue;
    set_dance_motion(pid, C().unison ? C().common_rand : rand_next());
    dancer_model_w& md = *doll_model(pid);
    if (cut) {
      // Outside playmode 4, a dancer hidden for being closer than DOLL_CLOSE stays hidden until a
      // cut clears the flag here.
      md.hide = 0;
      ps2dancerAdjPos(pid);
    }
    doll_motion_plan& plan = *doll_plan(pid);
    dancer_motion_decode(pid, plan.coord2, plan.model_change);
    if (plan.cur_p_counter != plan.last_p_counter) {
      md.winkcnt--;
      // The count passes through 5 to 0, so a blink lasts six counted frames, and only where the
      // motion chose face 1.
      if (md.winkcnt < 6 && plan.model_change[15] == 1) plan.model_change[15] = 2;
      if (md.winkcnt < 1) md.winkcnt = static_cast<s16>(rand_next() % 120 + 60);
    }
    // Must follow the blink, as it limits model_change to the alternatives the model has.
    pre_draw_dancer_model(pid);
  }
  ps2dancerCameraStep();
  const camera_w& cam = *GetDancerCameraW();
  for (int pid = 0; pid < DOLL_SLOTS; pid++) {
    if (!holds(pid) || C().chgstep[pid]) continue;
    doll_dancer_shade(pid, bri, cam.see_pid);
    draw_dancer_model(pid, C().toon);
  }
  if (C().floor)
    for (int pid = 0; pid < DOLL_SLOTS; pid++)
      if (holds(pid)) draw_floor(pid, bri);
  C().vcnt++;
  clear_zbuf();
}

int doll_floor_alpha(float ex, float ez) {
  float e = std::sqrt(ex * ex + ez * ez);
  // Full up to distance 2, then linear to nothing at 10: a distance of 6 gives 63.
  s32 a = static_cast<s32>(127.0f * (8.0f - (e - 2.0f)) / 8.0f);
  return clamp(a, 0, 127);
}

// The sign tells which side of the floor plane is seen. It projects through the current
// local_screen, so the render matrix must be set first.
s32 get_floor_cull(float y) {
  const libvu0_fvector in[3] = {{0, y, 0, 1}, {1, y, 0, 1}, {0, y, 1, 1}};
  libvu0_ivector out[3];
  xyz_make(out, gs3d->local_screen, in, 3);
  return doll_winding(out[0], out[1], out[2]);
}

void draw_floor(int pid, s32 bri) {
  const dancer_model_w& md = *doll_model(pid);
  if (md.hide) return;
  float cx = frd(md.x, 5), cz = frd(md.z, 5);
  float rgb = static_cast<float>((bri + 100) / 2) * 1.27f;
  float px[7], pz[7];
  for (int i = 0; i < 7; i++) px[i] = cx + 5.0f * (i - 3), pz[i] = cz + 5.0f * (i - 3);
  gs3dSetRenderUnitMatrix();
  s32 t = get_floor_cull(0.5f);
  if (t < 0) gs_ztest_set(1);
  gs_set_reg(GS_ALPHA_SOURCE, GS_ALPHA_1, GS_TARGET_CH0);
  tex_use_now(DANCER_FLOOR_SLOT);
  for (int i = 0; i < 6; i++) {
    gs3dBegin(0, GS3D_VCT, 0x5C);
    for (int j = 0; j < 7; j++) {
      for (int k = 0; k < 2; k++) {
        float x = px[i + k], z = pz[j];
        gs3dTexture(static_cast<float>(k), static_cast<float>(j));
        gs3dVertex(x, 0.5f, z);
        float a = static_cast<float>(doll_floor_alpha(x - md.x, z - md.z));
        gs3dColor(rgb, rgb, rgb, a);
      }
    }
    gs3dEnd();
  }
  if (t < 0) gs_ztest_reset();
}

// Draws a full-area sprite at Z 0, the farthest depth under the GS's usual greater-or-equal test.
// The depth-only test goes first in the packet, and gs_ztest_reset follows it so later drawing
// does not inherit that test.
void clear_zbuf() {
  if (!gs_pkt_reserve(GS_TARGET_CH0, 6)) return;
  gs_qword* q = gs_pkt_ptr(GS_TARGET_CH0);
  q[0] = {gs_gif_tag(1, 1, 0, 0, GIF_FLG_PACKED, 2), gs_gif_regs({GIF_REG_AD, GS_RGBAQ})};
  q[1] = {GS_TEST_DEPTH_ONLY, GS_TEST_1};
  q[2] = gs_qword_ints(0, 0, 0, 0x80);
  q[3] = {gs_gif_tag(1, 1, 1, GS_PRIM_SPRITE, GIF_FLG_PACKED, 2), gs_gif_regs({GS_XYZ2, GS_XYZ2})};
  // The 640 x 448 drawing area in 12.4 fixed point.
  q[4] = gs_qword_ints(1728 * 16, 1824 * 16, 0, 0);
  q[5] = gs_qword_ints(2368 * 16, 2272 * 16, 0, 0);
  gs_pkt_advance(GS_TARGET_CH0, 6);
  gs_ztest_reset();
}
