// gs3d_smoke: draws one fixed 3D scene every frame through the 3D layer: a
// textured floor grid of 14-vertex strips fading out with distance, crossed
// by an upright strip whose lower part lies under the floor and is hidden by
// the depth test. It takes the host's options (--headless, --frames,
// --shot, ...); gs3d_smoke_test checks its picture at probe points.
#include "tests/support/smoke_host.h" // the host side

#include "core/vsync.h"      // vsync_init
#include "render/gs_pkt.h"   // channels, register writes
#include "render/gs_prim.h"  // gs_rect
#include "render/gs_state.h" // GS start-up, display step
#include "src/gs/gs3d.h"     // the 3D layer

#include "platform/ee/ee.h" // ee_ptr
#include "platform/gs/gs.h" // registers, fields

namespace {

FrameSyncWork g_frame_sync;

constexpr u32 FLOOR_ADDR = 0x00400000; // the floor tile in main memory
constexpr u32 FLOOR_TBP = 9728;        // its blocks in the texture area
constexpr u32 FLOOR_SIZE = 64;

// A 64 by 64 tile of 8-pixel cells, white and orange, opaque.
void make_floor_tile() {
  u32* p = reinterpret_cast<u32*>(ee_ptr(FLOOR_ADDR, FLOOR_SIZE * FLOOR_SIZE * 4));
  for (u32 y = 0; y < FLOOR_SIZE; y++)
    for (u32 x = 0; x < FLOOR_SIZE; x++) p[y * FLOOR_SIZE + x] = ((x ^ y) & 8) ? 0x800080FFu : 0x80FFFFFFu;
}

void use_floor_tile() {
  gs_set_reg(gs_val(BITBLTBUF_DBP, FLOOR_TBP) | gs_val(BITBLTBUF_DBW, 1) | gs_val(BITBLTBUF_DPSM, GS_PSMCT32),
             GS_BITBLTBUF, 0);
  gs_set_reg(0, GS_TRXPOS, 0);
  gs_set_reg(gs_val(TRXREG_RRW, FLOOR_SIZE) | gs_val(TRXREG_RRH, FLOOR_SIZE), GS_TRXREG, 0);
  gs_set_reg(0, GS_TRXDIR, 0);
  gs_pkt_close(0);
  gs_pkt_ref_image(FLOOR_ADDR, FLOOR_SIZE * FLOOR_SIZE * 4 / 16, 0);
  gs_set_reg(0, GS_TEXFLUSH, 0);
  gs_set_reg(gs_val(TEX0_TBP0, FLOOR_TBP) | gs_val(TEX0_TBW, 1) | gs_val(TEX0_PSM, GS_PSMCT32) |
                 gs_val(TEX0_TW, 6) | gs_val(TEX0_TH, 6) | gs_val(TEX0_TCC, 1),
             GS_TEX0_1, 0);
}

gs_xy at(f32 v) {
  gs_xy x;
  x.fd = v;
  return x;
}

// The floor: the plane y = 2 from z -5 to 40, x -30 to 30, in 12 rows of
// 6 cells, each cell three tiles across and one deep; alpha 128 at the near
// edge, 0 at the far.
void draw_floor() {
  constexpr int ROWS = 12, COLS = 6;
  constexpr float Z0 = -5, Z1 = 40, X0 = -30, X1 = 30;
  u32 prim = GS_PRIM_TRISTRIP | 1u << PRIM_IIP.pos | 1u << PRIM_TME.pos | 1u << PRIM_ABE.pos;
  for (int r = 0; r < ROWS; r++) {
    gs3dBegin(0, GS3D_VCT, prim);
    for (int c = 0; c <= COLS; c++) {
      float x = X0 + (X1 - X0) * c / COLS;
      for (int k = 0; k < 2; k++) {
        int row = r + k;
        float z = Z0 + (Z1 - Z0) * row / ROWS;
        gs3dVertex(x, 2, z);
        gs3dColor(128, 128, 128, 128.0f * (ROWS - row) / ROWS);
        gs3dTexture(3.0f * c, static_cast<float>(row));
      }
    }
    gs3dEnd();
  }
}

// The upright strip at z 10, from 3 units above the floor to 3 below it.
void draw_strip() {
  gs3dBegin(0, GS3D_VC, GS_PRIM_TRISTRIP | 1u << PRIM_IIP.pos);
  for (int c = 0; c <= 4; c++) {
    float x = -4.0f + 2.0f * c;
    gs3dVertex(x, -3, 10);
    gs3dColor(220, 40, 40, 128);
    gs3dVertex(x, 5, 10);
    gs3dColor(220, 40, 40, 128);
  }
  gs3dEnd();
}

void draw_scene() {
  gs_rect_rec bg = {at(-320), at(-224), 1, 640, 448, 24, 32, 96, 128, 0};
  gs_rect(&bg);
  // Camera 10 units before the origin looking along +z.
  gs3d->cam_p[0] = 0, gs3d->cam_p[1] = 0, gs3d->cam_p[2] = -10;
  gs3d->eye_p[0] = 0, gs3d->eye_p[1] = 0, gs3d->eye_p[2] = 0;
  gs3dSetFrustum(0, 0, 1, 400);
  gs3dSetRenderUnitMatrix();
  use_floor_tile();
  draw_floor();
  draw_strip();
}

void smoke_entry(void*) {
  make_floor_tile();
  gs_init();
  vsync_init(&g_frame_sync);
  gs_pkt_bind();
  gs_state_defaults();
  for (;;) {
    gs_flip();
    gs_pkt_reset();
    draw_scene();
    gs_pkt_flush();
    gs_frame_end();
  }
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws one fixed 3D scene every frame through the 3D layer.", "gs3d_smoke"};
  return smoke_host_main(app, argc, argv, smoke_entry);
}
