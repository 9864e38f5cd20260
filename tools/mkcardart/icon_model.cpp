// The save icon's model, its file and a preview renderer: a card standing
// on a round base, its face showing the folder's picture, and a step arrow
// above it that rises between the two animation shapes.
#include "tools/mkcardart/icon_model.h"

#include <algorithm> // min, max
#include <cmath>     // sin, cos
#include <cstring>   // memcpy

namespace {

// Builds a save icon as a plain triangle list, turns it into the icon file's bytes and draws
// previews of it. The build step lays out the card and the arrow first, then gives the base
// whatever triangles are left, so a caller can aim at an exact file size by way of the size
// functions. One texture serves the whole model: the card's front samples the face picture and the
// other parts sample a white spot tinted by vertex colour. Writer and renderer both read the
// finished model without changing it.
constexpr u32 HEADER_BYTES = 20, ANIM_BYTES = 20, FRAME_BYTES = 16, KEY_BYTES = 8;
// Each shape's position takes four s16 values (8 bytes); the other 16 bytes are normal 8, texture
// position 4 and colour 4. With two shapes a vertex is 32 bytes and a triangle 96. These sizes
// must match what icon_file_write emits, or the size functions give wrong answers.
constexpr u32 VERTEX_BYTES = ICON_SHAPES * 8 + 16;
constexpr u32 TEXTURE_BYTES = ICON_TEX * ICON_TEX * 2;
// With the present constants this comes to 20 + 20 + 16 + 64 + 32,768 = 32,888 bytes.
constexpr u32 FIXED_BYTES = HEADER_BYTES + ANIM_BYTES + FRAME_BYTES + KEY_BYTES * ICON_KEYS + TEXTURE_BYTES;

// Where the untextured parts sample: the white rows under the face.
constexpr float WHITE_U = 0.5f, WHITE_V = 0.9f;
// The card's face fills the top 96 rows of the picture.
constexpr float FACE_V = 96.0f / ICON_TEX;

// A tint multiplied into the texel, where 128 leaves the texel as it is.
struct Colour {
  u8 r, g, b;
};

// Collects triangles without an index: corners shared by neighbours are stored again, because the
// file wants three full vertices per triangle.
struct Builder {
  std::vector<IconVertex> v;
  void tri(const IconVertex& a, const IconVertex& b, const IconVertex& c) {
    v.push_back(a);
    v.push_back(b);
    v.push_back(c);
  }
  // Corners top-left, top-right, bottom-left, bottom-right.
  void quad(const IconVertex& tl, const IconVertex& tr, const IconVertex& bl, const IconVertex& br) {
    // Both halves share the top-right to bottom-left diagonal and turn the same way round.
    tri(tl, tr, bl);
    tri(bl, tr, br);
  }
};

// Fills both animation shapes at once. They differ only by rise, which is subtracted because y
// points down; at the default of 0 the vertex stands still.
IconVertex vert(float x, float y, float z, const float n[3], float u, float v, Colour c, float rise = 0) {
  IconVertex p = {};
  p.pos[0][0] = x, p.pos[0][1] = y, p.pos[0][2] = z;
  p.pos[1][0] = x, p.pos[1][1] = y - rise, p.pos[1][2] = z;
  std::memcpy(p.normal, n, sizeof p.normal);
  p.u = u, p.v = v;
  p.r = c.r, p.g = c.g, p.b = c.b, p.a = 128;
  return p;
}

// The card: a slab whose front face is a grid over the picture's face.
void card(Builder* b) {
  const float cx = 0, cy = -0.1f, hw = 0.8f, hh = 0.6f, hd = 0.07f;
  const Colour face = {128, 128, 128}, back = {34, 44, 96}, rim = {92, 112, 200};
  const float nf[3] = {0, 0, -1}, nb[3] = {0, 0, 1};
  const int gx = 8, gy = 6;
  for (int j = 0; j < gy; j++)
    for (int i = 0; i < gx; i++) {
      // Grid corner (a, c) gives both the position and the texture position, so the face spreads
      // evenly over the slab. Corner (8, 6) lies at x 0.8, y 0.5 and samples u 1, v 0.75, the
      // lower edge of the face's rows.
      auto at = [&](int a, int c) {
        float x = cx - hw + 2 * hw * a / gx, y = cy - hh + 2 * hh * c / gy;
        return vert(x, y, -hd, nf, static_cast<float>(a) / gx, FACE_V * c / gy, face);
      };
      b->quad(at(i, j), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1));
    }
  const int bx = 4, by = 3;
  for (int j = 0; j < by; j++)
    for (int i = 0; i < bx; i++) {
      // x runs from right to left here, so that the corner named top-left is the top-left one for
      // someone looking from behind.
      auto at = [&](int a, int c) {
        float x = cx + hw - 2 * hw * a / bx, y = cy - hh + 2 * hh * c / by;
        return vert(x, y, hd, nb, WHITE_U, WHITE_V, back);
      };
      b->quad(at(i, j), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1));
    }
  // The four sides: top and bottom in gx pieces, left and right in gy.
  const float nt[3] = {0, -1, 0}, nd[3] = {0, 1, 0}, nl[3] = {-1, 0, 0}, nr[3] = {1, 0, 0};
  for (int i = 0; i < gx; i++) {
    float x0 = cx - hw + 2 * hw * i / gx, x1 = cx - hw + 2 * hw * (i + 1) / gx;
    b->quad(vert(x0, cy - hh, hd, nt, WHITE_U, WHITE_V, rim), vert(x1, cy - hh, hd, nt, WHITE_U, WHITE_V, rim),
            vert(x0, cy - hh, -hd, nt, WHITE_U, WHITE_V, rim), vert(x1, cy - hh, -hd, nt, WHITE_U, WHITE_V, rim));
    b->quad(vert(x0, cy + hh, -hd, nd, WHITE_U, WHITE_V, rim), vert(x1, cy + hh, -hd, nd, WHITE_U, WHITE_V, rim),
            vert(x0, cy + hh, hd, nd, WHITE_U, WHITE_V, rim), vert(x1, cy + hh, hd, nd, WHITE_U, WHITE_V, rim));
  }
  for (int j = 0; j < gy; j++) {
    float y0 = cy - hh + 2 * hh * j / gy, y1 = cy - hh + 2 * hh * (j + 1) / gy;
    b->quad(vert(cx - hw, y0, hd, nl, WHITE_U, WHITE_V, rim), vert(cx - hw, y0, -hd, nl, WHITE_U, WHITE_V, rim),
            vert(cx - hw, y1, hd, nl, WHITE_U, WHITE_V, rim), vert(cx - hw, y1, -hd, nl, WHITE_U, WHITE_V, rim));
    b->quad(vert(cx + hw, y0, -hd, nr, WHITE_U, WHITE_V, rim), vert(cx + hw, y0, hd, nr, WHITE_U, WHITE_V, rim),
            vert(cx + hw, y1, -hd, nr, WHITE_U, WHITE_V, rim), vert(cx + hw, y1, hd, nr, WHITE_U, WHITE_V, rim));
  }
}

// The step arrow above the card, pointing up; it rises in shape 1.
void arrow(Builder* b) {
  const float rise = 0.14f, hd = 0.05f;
  const Colour gold = {128, 100, 24}, edge = {110, 70, 16};
  // Outline clockwise from the tip: wing, notch, tail, tail, notch, wing.
  const float px[7] = {0, 0.3f, 0.12f, 0.12f, -0.12f, -0.12f, -0.3f};
  const float py[7] = {-1.24f, -0.94f, -0.94f, -0.78f, -0.78f, -0.94f, -0.94f};
  const float nf[3] = {0, 0, -1}, nb[3] = {0, 0, 1};
  // Front and back corners share the outline's indices. Both get the same rise, as do the edge
  // quads below, so the arrow moves as one solid piece.
  auto f = [&](int i) { return vert(px[i], py[i], -hd, nf, WHITE_U, WHITE_V, gold, rise); };
  auto k = [&](int i) { return vert(px[i], py[i], hd, nb, WHITE_U, WHITE_V, gold, rise); };
  // The head is the triangle of tip and wings, and the shaft is the quad between the notches and
  // the tail. The back repeats them with left and right exchanged.
  b->tri(f(0), f(1), f(6));
  b->quad(f(5), f(2), f(4), f(3));
  b->tri(k(0), k(6), k(1));
  b->quad(k(2), k(5), k(3), k(4));
  for (int i = 0; i < 7; i++) {
    int j = (i + 1) % 7;
    float dx = px[j] - px[i], dy = py[j] - py[i];
    float len = std::sqrt(dx * dx + dy * dy);
    // The edge direction turned a quarter way points outward because the outline runs clockwise on
    // screen. From the tip to the right wing the step is (0.3, 0.3), which gives about (0.71,
    // -0.71): right and up.
    const float n[3] = {dy / len, -dx / len, 0};
    b->quad(vert(px[i], py[i], -hd, n, WHITE_U, WHITE_V, edge, rise), vert(px[j], py[j], -hd, n, WHITE_U, WHITE_V, edge, rise),
            vert(px[i], py[i], hd, n, WHITE_U, WHITE_V, edge, rise), vert(px[j], py[j], hd, n, WHITE_U, WHITE_V, edge, rise));
  }
}

// The round base under the card: a fan of n segments.
void base(Builder* b, u32 n) {
  const float y = 0.52f, r = 1.0f;
  const float up[3] = {0, -1, 0};
  for (u32 i = 0; i < n; i++) {
    float a0 = 6.2831853f * i / n, a1 = 6.2831853f * (i + 1) / n;
    // A ring of lighter colour at the rim.
    Colour c = (i / 4) % 2 ? Colour{36, 92, 112} : Colour{44, 104, 126};
    b->tri(vert(0, y, 0, up, WHITE_U, WHITE_V, {60, 128, 150}),
           vert(r * std::cos(a0), y, r * std::sin(a0), up, WHITE_U, WHITE_V, c),
           vert(r * std::cos(a1), y, r * std::sin(a1), up, WHITE_U, WHITE_V, c));
  }
}

void put16(std::vector<u8>* out, s32 v) {
  u16 u = static_cast<u16>(static_cast<s16>(std::clamp(v, -32768, 32767)));
  out->push_back(static_cast<u8>(u));
  out->push_back(static_cast<u8>(u >> 8));
}
void put32(std::vector<u8>* out, u32 v) {
  for (int i = 0; i < 4; i++) out->push_back(static_cast<u8>(v >> (8 * i)));
}
void putf(std::vector<u8>* out, float f) {
  u32 u;
  std::memcpy(&u, &f, 4);
  put32(out, u);
}
// Rounds to the nearest 1/4,096: 1.0 becomes 4,096 and 0.9 becomes 3,686.
s32 fixed(float f) { return static_cast<s32>(std::lround(f * 4096.0f)); }

} // namespace

u32 icon_file_bytes(u32 vertices) { return FIXED_BYTES + VERTEX_BYTES * vertices; }

// Inverse of icon_file_bytes for whole triangles: 52,088 bytes less the fixed 32,888 leaves
// 19,200, which is 200 triangles. The lower bound is tested first because the unsigned subtraction
// would otherwise wrap.
u32 icon_triangles_for(u32 bytes) {
  if (bytes < FIXED_BYTES || (bytes - FIXED_BYTES) % (3 * VERTEX_BYTES) != 0) return 0;
  return (bytes - FIXED_BYTES) / (3 * VERTEX_BYTES);
}

IconModel icon_model_build(const Pic& face, u32 triangles) {
  IconModel m;
  // The texture starts white so that the rows under the face stay white for the untextured parts.
  // A face picture reaching down to row 115 would discolour them.
  m.texture = pic_new(ICON_TEX, ICON_TEX, pic_rgba(255, 255, 255));
  pic_blit(&m.texture, face, 0, 0);
  Builder b;
  card(&b);
  arrow(&b);
  // Must be counted after the card and arrow and before the base. They take 176 + 20 = 196
  // triangles, so a request for 200 gives the base 4 segments. A request of 196 or fewer still
  // gets 3, and the model then has 199 triangles whatever was asked.
  u32 fixed_tris = static_cast<u32>(b.v.size() / 3);
  base(&b, triangles > fixed_tris ? triangles - fixed_tris : 3);
  m.vertices = std::move(b.v);
  return m;
}

// Fields go out strictly in file order, with no offsets stored, so adding or moving one shifts
// everything after it. The texture must hold at least 128 x 128 pixels, since the loop at the end
// reads that many without checking.
std::vector<u8> icon_file_write(const IconModel& m) {
  std::vector<u8> out;
  put32(&out, 0x00010000);
  put32(&out, ICON_SHAPES);
  put32(&out, 0x07);
  putf(&out, 1.0f);
  put32(&out, static_cast<u32>(m.vertices.size()));
  for (const IconVertex& v : m.vertices) {
    for (int s = 0; s < ICON_SHAPES; s++) {
      for (int k = 0; k < 3; k++) put16(&out, fixed(v.pos[s][k]));
      put16(&out, 4096);
    }
    for (int k = 0; k < 3; k++) put16(&out, fixed(v.normal[k]));
    put16(&out, 0);
    put16(&out, fixed(v.u));
    put16(&out, fixed(v.v));
    for (u8 c : {v.r, v.g, v.b, v.a}) out.push_back(c);
  }
  put32(&out, 1);
  put32(&out, ICON_FRAME_LENGTH);
  putf(&out, 1.0f);
  put32(&out, 0);
  put32(&out, 1);
  put32(&out, 1); // the frame animates shape 1
  put32(&out, ICON_KEYS);
  put32(&out, 0);
  put32(&out, 0);
  for (int k = 0; k < ICON_KEYS; k++) {
    float t = static_cast<float>(ICON_FRAME_LENGTH) * k / (ICON_KEYS - 1);
    putf(&out, t);
    // A raised cosine over the eight keys: 0, 0.19, 0.61, 0.95, 0.95, 0.61, 0.19, 0. It begins and
    // ends at 0, so a repeat joins without a jump, and no key falls on the exact middle where the
    // weight would be 1.
    putf(&out, 0.5f - 0.5f * std::cos(6.2831853f * k / (ICON_KEYS - 1)));
  }
  for (int y = 0; y < ICON_TEX; y++)
    for (int x = 0; x < ICON_TEX; x++) {
      u32 c = m.texture.px[static_cast<size_t>(y) * ICON_TEX + x];
      // Keeps the top five bits of each colour, red lowest, and one bit of alpha. Opaque (255, 70,
      // 90) becomes 31, 8 and 11, packed as 0xAD1F.
      u32 t = pic_r(c) >> 3 | (pic_g(c) >> 3) << 5 | (pic_b(c) >> 3) << 10 | (pic_a(c) >= 128 ? 0x8000u : 0u);
      out.push_back(static_cast<u8>(t));
      out.push_back(static_cast<u8>(t >> 8));
    }
  return out;
}

// A small software rasteriser with a depth buffer and no perspective. The shape indexes the
// position array directly, so it must be 0 or 1.
Pic icon_model_render(const IconModel& m, int shape, int w, int h) {
  Pic p = pic_new(w, h, pic_rgba(16, 18, 34));
  pic_gradient(&p, 0, 0, w, h, pic_rgba(40, 44, 80), pic_rgba(10, 10, 20));
  std::vector<float> depth(static_cast<size_t>(w) * h, 1e9f);
  // Turned a little to the right and seen from a little above.
  const float ay = 0.45f, ax = 0.32f, scale = static_cast<float>(std::min(w, h)) * 0.36f;
  // Turns about the vertical axis, then tilts about the horizontal one. The z returned is unscaled
  // and serves only to compare depth, smaller being nearer.
  auto project = [&](const float* v, float* out) {
    float x = v[0] * std::cos(ay) - v[2] * std::sin(ay);
    float z = v[0] * std::sin(ay) + v[2] * std::cos(ay);
    float y = v[1] * std::cos(ax) - z * std::sin(ax);
    z = v[1] * std::sin(ax) + z * std::cos(ax);
    out[0] = w / 2.0f + x * scale;
    out[1] = h / 2.0f + y * scale;
    out[2] = z;
  };
  const float light[3] = {-0.4f, -0.7f, -0.6f};
  for (size_t t = 0; t + 2 < m.vertices.size(); t += 3) {
    const IconVertex* v[3] = {&m.vertices[t], &m.vertices[t + 1], &m.vertices[t + 2]};
    float s[3][3];
    for (int i = 0; i < 3; i++) project(v[i]->pos[shape], s[i]);
    // Twice the triangle's signed area on screen. Triangles seen edge-on are skipped, as the
    // weights below divide by it.
    float area = (s[1][0] - s[0][0]) * (s[2][1] - s[0][1]) - (s[2][0] - s[0][0]) * (s[1][1] - s[0][1]);
    if (std::fabs(area) < 1e-6f) continue;
    const float* n = v[0]->normal;
    // The normal goes through the same two turns as the positions; changing one without the other
    // would break the test for faces turned away. Only the first vertex's normal is used, so a
    // triangle is shaded evenly.
    float nx = n[0] * std::cos(ay) - n[2] * std::sin(ay), nz = n[0] * std::sin(ay) + n[2] * std::cos(ay);
    float ny = n[1] * std::cos(ax) - nz * std::sin(ax);
    nz = n[1] * std::sin(ax) + nz * std::cos(ax);
    if (nz > 0.05f) continue; // faces turned away
    float lit = 0.45f + 0.55f * std::max(0.0f, -(nx * light[0] + ny * light[1] + nz * light[2]));
    // The box is cut to the picture, which keeps the pixel and depth writes in bounds; a triangle
    // wholly outside leaves the loops empty.
    int x0 = std::max(0, static_cast<int>(std::min({s[0][0], s[1][0], s[2][0]})));
    int x1 = std::min(w - 1, static_cast<int>(std::max({s[0][0], s[1][0], s[2][0]})) + 1);
    int y0 = std::max(0, static_cast<int>(std::min({s[0][1], s[1][1], s[2][1]})));
    int y1 = std::min(h - 1, static_cast<int>(std::max({s[0][1], s[1][1], s[2][1]})) + 1);
    for (int y = y0; y <= y1; y++)
      for (int x = x0; x <= x1; x++) {
        float px = x + 0.5f, py = y + 0.5f;
        // Weights of the three corners at the pixel's centre. Dividing by the signed area makes
        // them positive inside for either winding, so the order of a triangle's corners does not
        // matter here.
        float b0 = ((s[1][0] - px) * (s[2][1] - py) - (s[2][0] - px) * (s[1][1] - py)) / area;
        float b1 = ((s[2][0] - px) * (s[0][1] - py) - (s[0][0] - px) * (s[2][1] - py)) / area;
        float b2 = 1 - b0 - b1;
        if (b0 < 0 || b1 < 0 || b2 < 0) continue;
        float z = b0 * s[0][2] + b1 * s[1][2] + b2 * s[2][2];
        float& d = depth[static_cast<size_t>(y) * w + x];
        // On equal depth the triangle drawn first stays.
        if (z >= d) continue;
        d = z;
        float u = b0 * v[0]->u + b1 * v[1]->u + b2 * v[2]->u, vv = b0 * v[0]->v + b1 * v[1]->v + b2 * v[2]->v;
        // Takes the nearest texel; the clamp keeps u = 1 in column 127 instead of reading past the
        // row.
        int tx = std::clamp(static_cast<int>(u * ICON_TEX), 0, ICON_TEX - 1);
        int ty = std::clamp(static_cast<int>(vv * ICON_TEX), 0, ICON_TEX - 1);
        u32 tc = m.texture.px[static_cast<size_t>(ty) * ICON_TEX + tx];
        float cr = (b0 * v[0]->r + b1 * v[1]->r + b2 * v[2]->r) / 128.0f;
        float cg = (b0 * v[0]->g + b1 * v[1]->g + b2 * v[2]->g) / 128.0f;
        float cb = (b0 * v[0]->b + b1 * v[1]->b + b2 * v[2]->b) / 128.0f;
        auto ch = [&](u32 t, float k) { return static_cast<u32>(std::clamp(t * k * lit, 0.0f, 255.0f)); };
        p.px[static_cast<size_t>(y) * w + x] = pic_rgba(ch(pic_r(tc), cr), ch(pic_g(tc), cg), ch(pic_b(tc), cb));
      }
  }
  return p;
}
