// gs3d_smoke: draws one fixed 3D scene every frame through the 3D layer: a
// textured floor grid of 14-vertex strips fading out with distance, crossed
// by an upright strip whose lower part lies under the floor and is hidden by
// the depth test. It takes the host's options (--headless, --frames,
// --shot, ...); gs3d_smoke_test checks its picture at probe points.
#include "tests/render/smoke_checker.h" // the floor tile
#include "tests/support/smoke_host.h"   // the host side

#include "core/vsync.h"      // vsync_init
#include "render/gs_pkt.h"   // channels, register writes
#include "render/gs_prim.h"  // gs_rect
#include "render/gs_state.h" // GS start-up, display step
#include "src/gs/gs3d.h"     // the 3D layer

#include "platform/gs/gs.h" // registers, fields

namespace {

FrameSyncWork g_frame_sync;

constexpr u32 FLOOR_ADDR = 0x00400000; // the floor tile (the checker) in main memory
constexpr u32 FLOOR_TBP = 9728;        // its blocks in the texture area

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
  smoke_checker_use(FLOOR_ADDR, FLOOR_TBP);
  draw_floor();
  draw_strip();
}

void smoke_entry(void*) {
  smoke_checker_make(FLOOR_ADDR);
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
