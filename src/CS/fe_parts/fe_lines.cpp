// The light streaks behind the music select: 16 Gouraud line strips that
// drift sideways, odd streaks to the right and even ones to the left, each
// placed afresh off-screen once its trailing vertex has crossed the screen.
#include "src/CS/fe_parts/fe_parts.h"

#include "render/gs_pkt.h"           // GS_FLG_SEMI
#include "render/gs_prim.h"          // gs_line_strip_g
#include "src/AM/q840/play/game_w.h" // g_game_w.line_data

#include <cstdlib> // rand

namespace {

constexpr int LINES = 16;
constexpr int VERTS = 8;
constexpr f32 LINE_STEP = 7.5f;

bool moves_right(int i) { return (i & 1) != 0; }

void place(int i, int z) {
  line_w& l = g_game_w.line_data[i];
  l.num = 1 + (std::rand() & 1);
  f32 spacing = static_cast<f32>(std::rand() % 224 + 800) / 8.0f;
  f32 x = static_cast<f32>(std::rand() % 1024 + 320);
  f32 y = static_cast<f32>(std::rand() % 330 - 140);
  for (int k = 0; k < VERTS; k++) {
    f32 xk = moves_right(i) ? -x : x;
    u8 a = (k == 0 || k == VERTS - 1) ? 0 : 50;
    l.line_a[k] = {xk, y, z, 0, 100, 128, a};
    l.line_b[k] = {xk, y + 1, z, 0, 100, 128, a};
    l.line_c[k] = {xk, y + 2, z, 0, 100, 128, a};
    x += spacing;
  }
}

} // namespace

void fe_lines_init(int z) {
  for (int i = 0; i < LINES; i++) place(i, z);
}

void fe_lines_move(int z) {
  for (int i = 0; i < LINES; i++) {
    line_w& l = g_game_w.line_data[i];
    f32 step = moves_right(i) ? LINE_STEP : -LINE_STEP;
    for (int k = 0; k < VERTS; k++) {
      l.line_a[k].x += step;
      l.line_b[k].x = l.line_c[k].x = l.line_a[k].x;
      l.line_b[k].a = l.line_c[k].a = l.line_a[k].a;
    }
    f32 tail = l.line_a[VERTS - 1].x;
    if (moves_right(i) ? tail > 320.0f : tail < -320.0f) place(i, z);
  }
}

void fe_lines_draw() {
  for (int i = 0; i < LINES; i++) {
    const line_w& l = g_game_w.line_data[i];
    const line_vertex* strips[3] = {l.line_a, l.line_b, l.line_c};
    for (int s = 0; s < l.num && s < 3; s++) {
      gs_vertex_rec v[VERTS];
      for (int k = 0; k < VERTS; k++) {
        const line_vertex& src = strips[s][k];
        v[k].x0.fd = src.x;
        v[k].y0.fd = src.y;
        v[k].z0 = static_cast<u32>(src.z);
        v[k].r0 = src.r, v[k].g0 = src.g, v[k].b0 = src.b, v[k].a0 = src.a;
      }
      gs_vertex_list list = {v, VERTS, GS_FLG_SEMI};
      gs_line_strip_g(&list);
    }
  }
}
