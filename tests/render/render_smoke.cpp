// render_smoke: draws one fixed scene every frame through the renderer's
// own calls (opaque rectangles, textured sprites, lines, blended drawing in
// the sorted layers, a layer blend mode and the full-screen fade) and shows
// it like the game: in the window, or headless with --shot. It takes the
// host's options (--headless, --frames, --shot, --shots-every, --clock) and,
// after --, the launcher's arguments, of which it uses the aspect.
// render_smoke_test checks its picture at probe points.
#include "tests/render/smoke_checker.h" // the checker picture
#include "tests/support/smoke_host.h"   // the host side

#include "core/vsync.h"      // vsync_init
#include "render/gs_pkt.h"   // channels, layers, register writes
#include "render/gs_prim.h"  // submitters
#include "render/gs_state.h" // GS start-up, display step, fade

#include "platform/gs/gs.h"              // registers, fields

namespace {

FrameSyncWork g_frame_sync;

constexpr u32 CHECKER_ADDR = 0x00400000; // the sprite picture in main memory
constexpr u32 CHECKER_TBP = 9728;        // its blocks in the texture area

gs_xy at(f32 v) {
  gs_xy x;
  x.fd = v;
  return x;
}

void make_checker() { smoke_checker_make(CHECKER_ADDR); }

// Uploads the checker in channel 0 and selects it for the sprites.
void use_checker() { smoke_checker_use(CHECKER_ADDR, CHECKER_TBP); }

void rect(f32 x, f32 y, f32 w, f32 h, u32 z, u8 r, u8 g, u8 b, u8 a, s32 flg) {
  gs_rect_rec rec = {at(x), at(y), z, w, h, r, g, b, a, flg};
  gs_rect(&rec);
}

void draw_scene() {
  // Background and opaque shapes in channel 0.
  rect(-320, -224, 640, 448, 1, 24, 32, 96, 128, 0);
  rect(-300, -200, 120, 80, 2, 220, 40, 40, 128, 0);
  rect(-160, -200, 120, 80, 2, 40, 200, 60, 128, 0);
  gs_tri_g_rec tri = {at(-300), at(0), at(-180), at(0), at(-240), at(-100), 3, 3, 3,
                      255, 0, 0, 128, 0, 255, 0, 128, 0, 0, 255, 128, 0};
  gs_tri_g(&tri);
  // Sprites of the checker: one at its size, one stretched.
  use_checker();
  gs_sprite_rec spr = {at(0), at(-200), 4, 64, 64, 0, 0, 128, 128, 128, 128, 0};
  gs_sprite(&spr);
  gs_sprite_scaled_rec big = {at(100), at(-200), at(228), at(-72), 4, 4, 32, 32, 0, 0, 128, 128, 128, 128, 0};
  gs_sprite_scaled(&big);
  // Lines: one across, one shaded from yellow to cyan, and a strip.
  gs_line_rec line = {at(-320), at(40), at(320), at(40), 5, 5, 255, 255, 255, 128, 0};
  gs_line(&line);
  gs_line_g_rec shaded = {at(-320), at(60), at(320), at(60), 5, 5, 255, 255, 0, 128, 0, 255, 255, 128, 0};
  gs_line_g(&shaded);
  static const gs_point_rec k_zigzag[5] = {
      {at(-300), at(120), 5}, {at(-250), at(80), 5}, {at(-200), at(120), 5}, {at(-150), at(80), 5},
      {at(-100), at(120), 5}};
  gs_line_strip_rec strip = {k_zigzag, 255, 128, 0, 128, 5, 0};
  gs_line_strip(&strip);
  // Blended drawing sorted by priority: the red square is asked first but
  // lies in a higher layer than the blue one, so it is drawn over it.
  rect(40, 80, 160, 100, 0x6000, 255, 0, 0, 64, GS_FLG_SEMI);
  rect(120, 120, 160, 100, 0x2000, 0, 0, 255, 128, GS_FLG_SEMI);
  // An additive layer: a grey square added to what lies below.
  gs_set_layer(0x9000, 2);
  gs_layer_blend(1);
  rect(-60, 120, 80, 80, 0x9000, 64, 64, 64, 128, GS_FLG_SEMI);
  gs_set_layer(0x9000, 2);
  gs_layer_blend_reset();
}

void smoke_entry(void*) {
  make_checker();
  gs_init();
  vsync_init(&g_frame_sync);
  gs_pkt_bind();
  gs_state_defaults();
  // A standing black fade at a quarter: everything is dimmed by 1/4.
  gs_fade_get()->alpha = 32.0f;
  gs_fade_start(1, 0, 0);
  for (;;) {
    gs_flip();
    gs_pkt_reset();
    draw_scene();
    gs_fade_disp();
    gs_pkt_flush();
    gs_frame_end();
  }
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws one fixed scene every frame through the renderer's own calls.", "render_smoke"};
  return smoke_host_main(app, argc, argv, smoke_entry);
}
