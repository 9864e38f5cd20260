// The preview sheet of a costume: the dancer in a pose seen from the front,
// the side and the back, drawn in the toon style (flat texture colours, a
// darker shade away from the light, a black outline), with its name.
#include "tools/mkdoll/mkdoll.h"

#include <algorithm> // std::min, std::max
#include <cmath>     // std::floor
#include <limits>

namespace {

constexpr int k_view_w = 220, k_view_h = 330;
constexpr float k_scale = 0.165f; // pixels per model unit

// A pose for the sheet: one arm raised, a knee bent, the head turned a little.
void pose(s16 rot[17][3]) {
  auto deg = [](float d) { return static_cast<s16>(d * 4096 / 360); };
  for (int q = 0; q < 17; q++) rot[q][0] = rot[q][1] = rot[q][2] = 0;
  rot[9][2] = deg(35);   // left upper arm out
  rot[10][0] = deg(-70); // left forearm bent up
  rot[11][2] = deg(-150); // right arm raised
  rot[12][0] = deg(-20);
  rot[2][0] = deg(-25);  // left thigh forward
  rot[3][0] = deg(40);   // knee bent
  rot[4][0] = deg(-15);
  rot[5][2] = deg(-6);
  rot[13][1] = deg(12);  // neck turned
}

struct Raster {
  Pic* pic;
  std::vector<float> depth;
  std::vector<int> id;
  int ox, oy, w, h;
};

void triangle(Raster& r, const float p[3][3], const float uv[3][2], const Pic& skin, float light, int id) {
  float minx = std::min({p[0][0], p[1][0], p[2][0]}), maxx = std::max({p[0][0], p[1][0], p[2][0]});
  float miny = std::min({p[0][1], p[1][1], p[2][1]}), maxy = std::max({p[0][1], p[1][1], p[2][1]});
  float area = (p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[2][0] - p[0][0]) * (p[1][1] - p[0][1]);
  if (std::fabs(area) < 1e-6f) return;
  for (int y = std::max(0, static_cast<int>(miny)); y <= std::min(r.h - 1, static_cast<int>(maxy) + 1); y++)
    for (int x = std::max(0, static_cast<int>(minx)); x <= std::min(r.w - 1, static_cast<int>(maxx) + 1); x++) {
      float px = x + 0.5f, py = y + 0.5f;
      float w0 = ((p[1][0] - px) * (p[2][1] - py) - (p[2][0] - px) * (p[1][1] - py)) / area;
      float w1 = ((p[2][0] - px) * (p[0][1] - py) - (p[0][0] - px) * (p[2][1] - py)) / area;
      float w2 = 1 - w0 - w1;
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      float z = w0 * p[0][2] + w1 * p[1][2] + w2 * p[2][2];
      int i = y * r.w + x;
      if (z >= r.depth[i]) continue;
      r.depth[i] = z;
      r.id[i] = id;
      int u = static_cast<int>(w0 * uv[0][0] + w1 * uv[1][0] + w2 * uv[2][0]);
      int v = static_cast<int>(w0 * uv[0][1] + w1 * uv[1][1] + w2 * uv[2][1]);
      u32 c = skin.px[static_cast<size_t>(std::clamp(v, 0, skin.h - 1) * skin.w + std::clamp(u, 0, skin.w - 1))];
      float f = light > 0.35f ? 1.0f : 0.72f;
      pic_plot(r.pic, r.ox + x, r.oy + y, pic_rgba(static_cast<u32>(pic_r(c) * f), static_cast<u32>(pic_g(c) * f),
                                                   static_cast<u32>(pic_b(c) * f)));
    }
}

// Where a view puts the model: model point (wx, wy) lands on pixel (cx, cy)
// of a w x h raster, `scale` pixels a model unit; `view` 0 front, 1 side, 2 back.
struct ViewPlace {
  int w, h;
  float scale, wx, wy, cx, cy;
  int view;
  int edge; // outline width, pixels
};

// Calls each(part, world positions, world normals, region) for the chosen
// objects of the model in frames f: the first object of each part, and the
// head's first face.
template <class F>
void each_region(const DollModel& m, const DollFrames& f, F each) {
  std::vector<float> shared_pos(3 * 96, 0), shared_n(3 * 96, 0);
  int next_shared = 0, last_part = -1, seen = 0;
  for (const DollObject& o : m.objects) {
    seen = o.part == last_part ? seen + 1 : 0;
    last_part = o.part;
    if (seen > (o.part == 15 ? 1 : 0)) continue;
    const float(*R)[3] = f.r[o.part + 1];
    const float* T = f.t[o.part + 1];
    for (const DollRegion& reg : o.regions) {
      std::vector<float> wp(3 * reg.verts.size()), wn(3 * reg.verts.size());
      for (size_t i = 0; i < reg.verts.size(); i++) {
        const DollVert& v = reg.verts[i];
        if (static_cast<int>(i) >= reg.n_calc) {
          int sh = reg.shared_ref[i - static_cast<size_t>(reg.n_calc)];
          for (int k = 0; k < 3; k++) wp[3 * i + k] = shared_pos[3 * sh + k], wn[3 * i + k] = shared_n[3 * sh + k];
          continue;
        }
        for (int k = 0; k < 3; k++) {
          wp[3 * i + k] = T[k] + v.x * R[0][k] + v.y * R[1][k] + v.z * R[2][k];
          wn[3 * i + k] = v.nx * R[0][k] + v.ny * R[1][k] + v.nz * R[2][k];
        }
      }
      for (int i = 0; i < reg.n_share; i++, next_shared++)
        for (int k = 0; k < 3; k++)
          shared_pos[3 * next_shared + k] = wp[3 * i + k], shared_n[3 * next_shared + k] = wn[3 * i + k];
      each(o.part, wp, wn, reg);
    }
  }
}

void draw_view(Pic* sheet, int ox, int oy, const DollModel& m, const Pic& skin, const DollFrames& f,
               const ViewPlace& vp) {
  Raster r{sheet, std::vector<float>(static_cast<size_t>(vp.w * vp.h), std::numeric_limits<float>::max()),
           std::vector<int>(static_cast<size_t>(vp.w * vp.h), -1), ox, oy, vp.w, vp.h};
  auto to_screen = [&](const float w[3], float out[3]) {
    float x = w[0], z = w[2];
    if (vp.view == 1) x = -w[2], z = w[0];
    if (vp.view == 2) x = -w[0], z = -w[2];
    out[0] = vp.cx + (x - vp.wx) * vp.scale;
    out[1] = vp.cy + (w[1] - vp.wy) * vp.scale;
    out[2] = z;
  };
  // The light comes from the front, above and to the left.
  const float light[3] = {-0.45f, -0.6f, -0.66f};
  int id = 0;
  each_region(m, f, [&](int, const std::vector<float>& wp, const std::vector<float>& wn, const DollRegion& reg) {
    for (const DollFace& fc : reg.faces) {
      float p[3][3], uv[3][2], nl = 0;
      for (int c = 0; c < 3; c++) {
        to_screen(&wp[3 * static_cast<size_t>(fc.v[c])], p[c]);
        uv[c][0] = fc.uv[c][0];
        uv[c][1] = fc.uv[c][1];
        for (int k = 0; k < 3; k++) nl += wn[3 * static_cast<size_t>(fc.v[c]) + static_cast<size_t>(k)] * light[k] / 3;
      }
      triangle(r, p, uv, skin, nl, id);
    }
    id++;
  });
  // The outline: where the depth steps or the drawn region changes.
  int thick = vp.edge;
  for (int y = thick; y < vp.h - thick; y++)
    for (int x = thick; x < vp.w - thick; x++) {
      int i = y * vp.w + x;
      bool inside = r.id[i] >= 0;
      bool edge = false;
      for (int d : {-thick, thick, -thick * vp.w, thick * vp.w}) {
        int j = i + d;
        if (inside != (r.id[j] >= 0)) edge = true;
        else if (inside && std::fabs(r.depth[i] - r.depth[j]) > 60) edge = true;
      }
      if (edge && (inside || r.id[i - thick] >= 0 || r.id[i - thick * vp.w] >= 0))
        pic_plot(sheet, ox + x, oy + y, pic_rgba(16, 12, 20));
    }
}

} // namespace

Pic doll_preview(const DollCostume& c, const DollModel& m, const Pic& skin) {
  Pic sheet = pic_new(3 * k_view_w + 40, k_view_h + 70, pic_rgba(34, 30, 58));
  pic_gradient(&sheet, 0, 0, sheet.w, sheet.h, pic_rgba(58, 46, 96), pic_rgba(20, 18, 36));
  s16 rot[17][3];
  pose(rot);
  DollFrames f = doll_frames(rot);
  const char* label[3] = {"FRONT", "SIDE", "BACK"};
  for (int v = 0; v < 3; v++) {
    int ox = 10 + v * (k_view_w + 10), oy = 50;
    pic_round_rect(&sheet, static_cast<float>(ox), static_cast<float>(oy), k_view_w, k_view_h, 10,
                   pic_rgba(236, 232, 244));
    pic_fill_rect(&sheet, ox + 20, oy + k_view_h - 14, k_view_w - 40, 4, pic_rgba(190, 184, 210));
    draw_view(&sheet, ox, oy, m, skin, f, ViewPlace{k_view_w, k_view_h, k_scale, 0, 0, k_view_w / 2.0f, k_view_h - 12.0f, v, 1});
    pic_text(&sheet, PIC_SANS, 14, static_cast<float>(ox + 10), static_cast<float>(oy + 20), label[v],
             pic_rgba(90, 80, 120));
  }
  pic_text_outlined(&sheet, PIC_SANS_BOLD, 28, 14, 38, c.name, pic_rgba(255, 236, 120), pic_rgba(20, 16, 30), 2);
  return sheet;
}

Pic doll_portrait(const DollModel& m, const Pic& skin, int size) {
  // The rest pose with the head turned a little towards the light.
  s16 rot[17][3] = {};
  rot[13][1] = static_cast<s16>(-14 * 4096 / 360);
  rot[16][1] = static_cast<s16>(-8 * 4096 / 360);
  DollFrames f = doll_frames(rot);
  float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
  each_region(m, f, [&](int part, const std::vector<float>& wp, const std::vector<float>&, const DollRegion&) {
    if (part != 15) return;
    for (size_t i = 0; i + 2 < wp.size(); i += 3) {
      lo[0] = std::min(lo[0], wp[i]), hi[0] = std::max(hi[0], wp[i]);
      lo[1] = std::min(lo[1], wp[i + 1]), hi[1] = std::max(hi[1], wp[i + 1]);
    }
  });
  // Drawn four times larger, then averaged down: the head fills the upper
  // part, the shoulders the bottom edge.
  constexpr int k_over = 4;
  int big = size * k_over;
  float head = std::max(hi[1] - lo[1], 1.0f);
  Pic raster = pic_new(big, big, 0);
  draw_view(&raster, 0, 0, m, skin, f,
            ViewPlace{big, big, big * 0.7f / head, (lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, big / 2.0f, big * 0.4f, 0, 3});
  Pic out = pic_new(size, size, 0);
  for (int y = 0; y < size; y++)
    for (int x = 0; x < size; x++) {
      float acc[4] = {0, 0, 0, 0};
      for (int j = 0; j < k_over; j++)
        for (int i = 0; i < k_over; i++) {
          u32 c = raster.px[static_cast<size_t>((y * k_over + j) * big + x * k_over + i)];
          float a = pic_a(c) / 255.0f;
          acc[0] += pic_r(c) * a, acc[1] += pic_g(c) * a, acc[2] += pic_b(c) * a, acc[3] += a;
        }
      if (acc[3] <= 0) continue;
      out.px[static_cast<size_t>(y * size + x)] =
          pic_rgba(static_cast<u32>(acc[0] / acc[3]), static_cast<u32>(acc[1] / acc[3]), static_cast<u32>(acc[2] / acc[3]),
                   static_cast<u32>(255 * acc[3] / (k_over * k_over)));
    }
  return out;
}
