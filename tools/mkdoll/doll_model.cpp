// The dancers' models, built from a costume's description: each body part
// is lofted from rings around its bone in the part's own frame (origin at
// its joint, y down, the face looking along -z), the joints stitched by
// shared vertices (a child's first ring copies the ring its parent
// published), five hands a side and, over the bare head, four faces. The
// objects follow list 1 (parts 0-12 once, then both hands and the head five
// times each) and are written as an NMD model.
#include "tools/mkdoll/mkdoll.h"

#include "platform/le.h" // le_append16, le_append32

#include <algorithm> // std::max, std::swap
#include <cmath>     // std::cos, std::sin, std::sqrt
#include <map>       // the published rings by joint

namespace {

constexpr float k_pi = 3.14159265f;
constexpr int k_ring = 8; // vertices of a stitched ring

// The rest translation of each body part from its parent.
const float k_joint[16][3] = {
    {0, -1061, 0}, {-77, 128, -24}, {0, 408, 1},      {0, 404, 0},   {77, 128, -24}, {0, 408, 1},
    {0, 404, 0},   {0, 0, 0},       {-146, -297, 12}, {4, 305, -17}, {146, -297, 12}, {-4, 305, -17},
    {0, -314, -7}, {0, 208, 0},     {0, 208, 0},      {0, -119, 0},
};

struct Ring {
  float y, rx, rz, cx, cz;
  int cell; // texture cell of the band below this ring
};

// A region under construction: vertices that are published, computed or
// copied, in three groups that become one list in that order.
struct Builder {
  std::vector<DollVert> pub, calc;
  std::vector<int> copy_ref;         // shared index of each copied vertex
  std::vector<DollVert> copy_vert;   // where it lies at rest (for the normals and the preview)
  struct F {
    int g[3], i[3];
    float uv[3][2];
  };
  std::vector<F> faces;
  // Handles: group (0 published, 1 computed, 2 copied) and index.
  struct H {
    int g, i;
  };
  H add(int group, const DollVert& v, int ref = -1) {
    if (group == 0) pub.push_back(v);
    else if (group == 1) calc.push_back(v);
    else {
      copy_vert.push_back(v);
      copy_ref.push_back(ref);
    }
    return {group, static_cast<int>(group == 0 ? pub.size() : group == 1 ? calc.size() : copy_vert.size()) - 1};
  }
  const DollVert& at(H h) const { return h.g == 0 ? pub[h.i] : h.g == 1 ? calc[h.i] : copy_vert[h.i]; }
  // A face wound counter-clockwise seen from outside (right-handed, y down):
  // its corners are swapped when its winding disagrees with its normals.
  void tri(H a, H b, H c, const float uva[2], const float uvb[2], const float uvc[2]) {
    const DollVert &p = at(a), &q = at(b), &r = at(c);
    float ux = q.x - p.x, uy = q.y - p.y, uz = q.z - p.z, vx = r.x - p.x, vy = r.y - p.y, vz = r.z - p.z;
    float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    float dot = nx * (p.nx + q.nx + r.nx) + ny * (p.ny + q.ny + r.ny) + nz * (p.nz + q.nz + r.nz);
    F f{{a.g, b.g, c.g}, {a.i, b.i, c.i}, {{uva[0], uva[1]}, {uvb[0], uvb[1]}, {uvc[0], uvc[1]}}};
    if (dot < 0) {
      std::swap(f.g[1], f.g[2]);
      std::swap(f.i[1], f.i[2]);
      std::swap(f.uv[1][0], f.uv[2][0]);
      std::swap(f.uv[1][1], f.uv[2][1]);
    }
    faces.push_back(f);
  }
  DollRegion finish() const {
    DollRegion r;
    r.verts = pub;
    r.verts.insert(r.verts.end(), calc.begin(), calc.end());
    r.n_share = static_cast<int>(pub.size());
    r.n_calc = static_cast<int>(pub.size() + calc.size());
    r.verts.insert(r.verts.end(), copy_vert.begin(), copy_vert.end());
    r.shared_ref = copy_ref;
    int base[3] = {0, static_cast<int>(pub.size()), r.n_calc};
    for (const F& f : faces) {
      DollFace df;
      for (int k = 0; k < 3; k++) {
        df.v[k] = base[f.g[k]] + f.i[k];
        df.uv[k][0] = f.uv[k][0];
        df.uv[k][1] = f.uv[k][1];
      }
      r.faces.push_back(df);
    }
    return r;
  }
};

DollVert ring_vert(const Ring& r, int k, int segs) {
  float a = 2 * k_pi * static_cast<float>(k) / static_cast<float>(segs);
  float c = std::cos(a), s = std::sin(a);
  DollVert v{r.cx + r.rx * c, r.y, r.cz + r.rz * s, c / std::max(r.rx, 1.0f), 0, s / std::max(r.rz, 1.0f)};
  float n = std::sqrt(v.nx * v.nx + v.nz * v.nz);
  v.nx /= n;
  v.nz /= n;
  return v;
}

// Texel coordinates inside a cell.
void cell_uv(int cell, float fu, float fv, float out[2]) {
  DollCell c = doll_cell(cell);
  out[0] = static_cast<float>(c.x) + 0.5f + fu * static_cast<float>(c.w - 1);
  out[1] = static_cast<float>(c.y) + 0.5f + fv * static_cast<float>(c.h - 1);
}

// A published ring: where its shared entries start.
struct Published {
  int base;
  Ring ring;
};

// Lofts `rings` into `b`: ring 0 may be a copy of a published ring, and the
// last ring may be the builder's published ring starting at `publish` (or
// -1). Caps close the ends.
void loft(Builder& b, const std::vector<Ring>& rings, int segs, const Published* from, int publish, bool cap_top,
          bool cap_bottom, int cap_cell) {
  std::vector<std::vector<Builder::H>> h(rings.size());
  for (size_t i = 0; i < rings.size(); i++) {
    bool last = i + 1 == rings.size();
    // The last ring may close on a ring the builder already publishes.
    if (last && publish >= 0) {
      for (int k = 0; k < k_ring; k++) h[i].push_back({0, publish + k});
      continue;
    }
    int n = i == 0 && from ? k_ring : segs;
    for (int k = 0; k < n; k++) {
      DollVert v = ring_vert(rings[i], k, n);
      if (i == 0 && from) h[i].push_back(b.add(2, v, from->base + k));
      else h[i].push_back(b.add(1, v));
    }
  }
  for (size_t i = 0; i + 1 < rings.size(); i++) {
    int na = static_cast<int>(h[i].size()), nb = static_cast<int>(h[i + 1].size());
    int cell = rings[i].cell;
    float v0 = 0, v1 = 1;
    // Two rings of different counts are zipped by angle.
    int n = std::max(na, nb);
    for (int k = 0; k < n; k++) {
      int a0 = k * na / n, a1 = (k + 1) * na / n, b0 = k * nb / n, b1 = (k + 1) * nb / n;
      float u0 = static_cast<float>(k) / n, u1 = static_cast<float>(k + 1) / n;
      float ua[2], ub[2], uc[2], ud[2];
      cell_uv(cell, u0, v0, ua);
      cell_uv(cell, u1, v0, ub);
      cell_uv(cell, u0, v1, uc);
      cell_uv(cell, u1, v1, ud);
      if (a1 != a0) b.tri(h[i][a0], h[i][a1 % na], h[i + 1][b0 % nb], ua, ub, uc);
      if (b1 != b0) b.tri(h[i][a1 % na], h[i + 1][b1 % nb], h[i + 1][b0 % nb], ub, ud, uc);
    }
  }
  auto cap = [&](size_t i, bool top) {
    const Ring& r = rings[i];
    // The cap's normal points away from the neighbouring ring.
    const Ring& nb = rings[top ? 1 : rings.size() - 2];
    DollVert c{r.cx, r.y, r.cz, 0, r.y < nb.y ? -1.0f : 1.0f, 0};
    Builder::H hc = b.add(1, c);
    int n = static_cast<int>(h[i].size());
    float uc[2], ua[2], ub[2];
    cell_uv(cap_cell, 0.5f, 0.5f, uc);
    for (int k = 0; k < n; k++) {
      float a0 = 2 * k_pi * k / n, a1 = 2 * k_pi * (k + 1) / n;
      cell_uv(cap_cell, 0.5f + 0.45f * std::cos(a0), 0.5f + 0.45f * std::sin(a0), ua);
      cell_uv(cap_cell, 0.5f + 0.45f * std::cos(a1), 0.5f + 0.45f * std::sin(a1), ub);
      if (top) b.tri(hc, h[i][(k + 1) % n], h[i][k], uc, ub, ua);
      else b.tri(hc, h[i][k], h[i][(k + 1) % n], uc, ua, ub);
    }
  };
  if (cap_top) cap(0, true);
  if (cap_bottom) cap(rings.size() - 1, false);
}

// A closed ellipsoid (hair buns, an afro, fists) of `rows` x `segs`.
void blob(Builder& b, float cx, float cy, float cz, float rx, float ry, float rz, int rows, int segs, int cell) {
  std::vector<Ring> rings;
  for (int i = 1; i < rows; i++) {
    float a = k_pi * static_cast<float>(i) / static_cast<float>(rows);
    rings.push_back({cy - ry * std::cos(a), rx * std::sin(a), rz * std::sin(a), cx, cz, cell});
  }
  loft(b, rings, segs, nullptr, -1, true, true, cell);
}

struct Ctx {
  const DollCostume& c;
  DollModel m;
  std::map<int, Published> pub; // by the child part that copies the ring
  int next_shared = 0;
};

// The ring a child part copies: a horizontal ring around the child's bone
// top, in the parent's frame.
Ring joint_ring(int child, float r) {
  return {k_joint[child][1], r, r, k_joint[child][0], k_joint[child][2], CELL_SKIN};
}

void publish(Ctx& x, int child, const Ring& r) {
  x.pub[child] = {x.next_shared, r};
  x.next_shared += k_ring;
}

// Adds the published rings of `children` to the start of a builder.
void add_published(Ctx& x, Builder& b, std::initializer_list<std::pair<int, float>> children) {
  for (auto [child, r] : children) {
    Ring ring = joint_ring(child, r);
    publish(x, child, ring);
    for (int k = 0; k < k_ring; k++) b.add(0, ring_vert(ring, k, k_ring));
  }
}

// The child's first ring at its own origin: the copy of its parent's ring.
Ring copied_ring(const Ctx& x, int part, int cell) {
  Ring r = x.pub.at(part).ring;
  r.y = 0;
  r.cx = 0;
  r.cz = 0;
  r.cell = cell;
  return r;
}

void add_object(Ctx& x, int part, std::vector<DollRegion> regions) { x.m.objects.push_back({part, std::move(regions)}); }

bool sleeve_full(const DollCostume& c) { return c.top_style == "jacket" || c.top_style == "hoodie"; }

// --- the parts ---

void waist(Ctx& x) {
  const DollCostume& c = x.c;
  float B = c.build, H = c.hips * c.build;
  float baggy = c.bottom_style == "baggy" ? 1.12f : 1.0f;
  Builder b;
  add_published(x, b, {{1, 70 * B * baggy}, {4, 70 * B * baggy}, {7, 0}});
  // The chest's ring: the waist's top, published with the hips.
  x.pub[7].ring = {-40, 118 * H, 82 * B, 0, 0, CELL_TOP};
  for (int k = 0; k < k_ring; k++) b.pub[2 * k_ring + k] = ring_vert(x.pub[7].ring, k, k_ring);
  int band = c.top_style == "tank" || c.top_style == "vest" ? CELL_BOTTOM : CELL_BOTTOM;
  std::vector<Ring> rings = {{-40, 118 * H, 82 * B, 0, 0, band},
                             {30, 138 * H * baggy, 92 * B * baggy, 0, -4, band},
                             {110, 140 * H * baggy, 94 * B * baggy, 0, -6, band},
                             {170, 70 * B, 62 * B, 0, -10, band}};
  loft(b, rings, 9, nullptr, -1, false, true, CELL_BOTTOM);
  std::vector<DollRegion> regions = {b.finish()};
  if (c.bottom_style == "skirt") {
    Builder s;
    std::vector<Ring> sk = {{20, 145 * H, 100 * B, 0, -4, CELL_BOTTOM},
                            {180, 190 * H, 150 * B, 0, -6, CELL_BOTTOM},
                            {310, 236 * H, 186 * B, 0, -6, CELL_ACCENT}};
    loft(s, sk, 10, nullptr, -1, false, false, CELL_BOTTOM);
    DollRegion r = s.finish();
    // Both sides of a skirt are seen.
    regions.push_back(r);
  }
  add_object(x, 0, regions);
}

void thigh(Ctx& x, int part) {
  const DollCostume& c = x.c;
  float B = c.build, bag = c.bottom_style == "baggy" ? 1.25f : 1.0f;
  bool bare = c.bottom_style == "skirt";
  int upper = bare ? CELL_SKIN : CELL_BOTTOM;
  int lower = bare || c.bottom_style == "shorts" ? CELL_SKIN : CELL_BOTTOM;
  Builder b;
  add_published(x, b, {{part + 1, 50 * B * bag}});
  Ring top = copied_ring(x, part, upper);
  std::vector<Ring> rings = {top,
                             {110, 72 * B * bag, 74 * B * bag, 0, -4, upper},
                             {215, 62 * B * bag, 64 * B * bag, 0, -2, lower},
                             {330, 55 * B * bag, 57 * B * bag, 0, 0, lower},
                             joint_ring(part + 1, 50 * B * bag)};
  loft(b, rings, 8, &x.pub.at(part), 0, false, false, upper);
  add_object(x, part, {b.finish()});
}

void shin(Ctx& x, int part) {
  const DollCostume& c = x.c;
  float B = c.build, bag = c.bottom_style == "baggy" ? 1.35f : 1.0f;
  bool bare = c.bottom_style != "pants" && c.bottom_style != "baggy";
  int cell = bare ? CELL_SKIN : CELL_BOTTOM;
  Builder b;
  std::vector<Ring> rings = {copied_ring(x, part, cell),
                             {120, 56 * B * bag, 60 * B * bag, 0, 6, cell},
                             {300, 42 * B * bag, 44 * B * bag, 0, 2, bare ? CELL_ACCENT : cell},
                             {404, 36 * B * bag, 38 * B * bag, 0, 0, cell}};
  loft(b, rings, 8, &x.pub.at(part), -1, false, true, cell);
  add_object(x, part, {b.finish()});
}

void foot(Ctx& x, int part) {
  const DollCostume& c = x.c;
  float B = std::max(c.build, 0.95f);
  Builder b;
  std::vector<Ring> rings = {{-30, 42 * B, 44 * B, 0, 0, CELL_SHOES},
                             {60, 52 * B, 90 * B, 0, -40, CELL_ACCENT},
                             {121, 54 * B, 118 * B, 0, -62, CELL_SHOES}};
  loft(b, rings, 8, nullptr, -1, true, true, CELL_SHOES);
  add_object(x, part, {b.finish()});
}

void chest(Ctx& x) {
  const DollCostume& c = x.c;
  float B = c.build, W = c.build;
  float bulk = c.top_style == "jacket" || c.top_style == "hoodie" ? 1.08f : 1.0f;
  Builder b;
  add_published(x, b, {{8, 50 * B * bulk}, {10, 50 * B * bulk}, {12, 42}});
  int cell = CELL_TOP;
  std::vector<Ring> rings = {copied_ring(x, 7, cell),
                             {-120, 122 * W * bulk, 86 * B * bulk, 0, 2, cell},
                             {-200, 150 * W * bulk, 98 * B * bulk, 0, 4, cell},
                             {-265, 172 * W * bulk, 96 * B * bulk, 0, 8, cell},
                             {-305, 120 * W * bulk, 72 * B, 0, 4, c.top_style == "tank" ? CELL_SKIN : cell},
                             {-330, 52, 48, 0, -4, CELL_SKIN}};
  // The copied ring is the waist's top, lying at the waist's y = -40.
  rings[0].y = -40;
  loft(b, rings, 8, &x.pub.at(7), -1, false, true, CELL_SKIN);
  std::vector<DollRegion> regions = {b.finish()};
  if (c.top_style == "hoodie") {
    Builder h; // the hood folded on the back
    blob(h, 0, -300, 70, 100 * W, 45, 55, 3, 8, CELL_SLEEVE);
    regions.push_back(h.finish());
  } else if (c.top_style == "vest" || c.top_style == "jacket") {
    Builder h; // a collar
    std::vector<Ring> collar = {{-335, 70 * W, 62, 0, 4, CELL_ACCENT}, {-300, 95 * W, 80, 0, 8, CELL_ACCENT}};
    loft(h, collar, 8, nullptr, -1, false, false, CELL_ACCENT);
    regions.push_back(h.finish());
  }
  add_object(x, 7, regions);
}

void upper_arm(Ctx& x, int part) {
  const DollCostume& c = x.c;
  float B = c.build;
  bool sleeveless = c.top_style == "tank" || c.top_style == "vest";
  int top = sleeveless ? CELL_SKIN : CELL_SLEEVE;
  int low = sleeve_full(c) ? CELL_SLEEVE : CELL_SKIN;
  Builder b;
  add_published(x, b, {{part + 1, 38 * B}});
  std::vector<Ring> rings = {copied_ring(x, part, top),
                             {150, 45 * B, 43 * B, 0, -2, sleeveless ? CELL_SKIN : low},
                             joint_ring(part + 1, 38 * B)};
  loft(b, rings, 8, &x.pub.at(part), 0, false, false, top);
  add_object(x, part, {b.finish()});
}

void forearm(Ctx& x, int part) {
  const DollCostume& c = x.c;
  float B = c.build;
  int cell = sleeve_full(c) ? CELL_SLEEVE : CELL_SKIN;
  Builder b;
  add_published(x, b, {{part == 9 ? 13 : 14, 27 * B}});
  std::vector<Ring> rings = {copied_ring(x, part, cell),
                             {90, 40 * B, 38 * B, 0, 0, cell},
                             joint_ring(part == 9 ? 13 : 14, 27 * B)};
  loft(b, rings, 8, &x.pub.at(part), 0, false, false, cell);
  add_object(x, part, {b.finish()});
}

// One hand: shape 0 open, 1 fist, 2 pointing, 3 two fingers, 4 spread.
void hand(Ctx& x, int part, int shape) {
  const DollCostume& c = x.c;
  float B = c.build, side = part == 13 ? -1.0f : 1.0f;
  Builder b;
  bool closed = shape == 1 || shape == 2 || shape == 3;
  std::vector<Ring> palm = {copied_ring(x, part, CELL_SKIN),
                            {95, closed ? 34 * B : shape == 4 ? 46 * B : 38 * B, closed ? 28 * B : 16 * B, 0, -4,
                             CELL_SKIN}};
  if (!closed) palm.push_back({165, shape == 4 ? 50 * B : 34 * B, 11 * B, 0, 0, CELL_SKIN});
  loft(b, palm, 6, &x.pub.at(part), -1, false, true, CELL_SKIN);
  auto finger = [&](float fx, float len, float lean) {
    std::vector<Ring> f = {{95, 9 * B, 9 * B, fx, -6, CELL_SKIN}, {95 + len, 7 * B, 7 * B, fx + lean, -6, CELL_SKIN}};
    loft(b, f, 4, nullptr, -1, false, true, CELL_SKIN);
  };
  if (shape == 2) finger(-18 * B * side, 80, 0);
  if (shape == 3) {
    finger(-20 * B * side, 80, -16 * side);
    finger(0, 80, 8 * side);
  }
  // The thumb, on the side toward the body, tucked in on a closed hand.
  std::vector<Ring> thumb = {{40, 10 * B, 10 * B, 30 * side * B, -8, CELL_SKIN},
                             {closed ? 80.0f : 100.0f, 8 * B, 8 * B, (shape == 4 ? 66 : closed ? 24 : 42) * side * B,
                              closed ? -26.0f : -16.0f, CELL_SKIN}};
  loft(b, thumb, 3, nullptr, -1, false, true, CELL_SKIN);
  add_object(x, part, {b.finish()});
}

void neck(Ctx& x) {
  Builder b;
  std::vector<Ring> rings = {copied_ring(x, 12, CELL_SKIN), {-130, 40, 40, 0, 4, CELL_SKIN}};
  loft(b, rings, 8, &x.pub.at(12), -1, false, false, CELL_SKIN);
  add_object(x, 12, {b.finish()});
}

// The head's outline: rings from the chin (y 0) to the crown.
std::vector<Ring> head_rings(const DollCostume& c, float grow, int cell) {
  float s = c.head;
  float jaw = c.face_style == "sharp" ? 0.70f : c.face_style == "round" ? 0.92f : 0.82f;
  std::vector<Ring> r;
  const float prof[7][3] = {{10, jaw * 0.55f, 0.55f}, {-35, jaw, 0.86f}, {-95, 0.98f, 1.0f}, {-150, 1.0f, 1.02f},
                            {-200, 0.88f, 0.9f},      {-238, 0.58f, 0.6f},  {-256, 0.22f, 0.22f}};
  for (const auto& p : prof) r.push_back({p[0] * s * grow, 92 * s * grow * p[1], 100 * s * grow * p[2], 0, 6, cell});
  return r;
}

void hair(const DollCostume& c, std::vector<DollRegion>* regions) {
  float s = c.head;
  const std::string& st = c.hair_style;
  // The shell over the top of the head, from height `from` up.
  auto shell = [&](float from, float grow, int segs) {
    Builder b;
    std::vector<Ring> all = head_rings(c, grow, CELL_HAIR);
    std::vector<Ring> r = {{from * s, all[2].rx, all[2].rz, 0, 10, CELL_HAIR}};
    for (const Ring& x : all)
      if (x.y < from * s - 10) r.push_back(x);
    loft(b, r, segs, nullptr, -1, false, true, CELL_HAIR);
    regions->push_back(b.finish());
  };
  Builder b;
  if (st == "afro") {
    blob(b, 0, -195 * s, 48, 150 * s, 125 * s, 128 * s, 6, 10, CELL_HAIR);
  } else if (st == "mohawk") {
    std::vector<Ring> fin = {{-130 * s, 12, 90 * s, 0, 40, CELL_HAIR},
                             {-250 * s, 16, 105 * s, 0, 20, CELL_HAIR},
                             {-370 * s, 5, 70 * s, 0, 50, CELL_HAIR}};
    loft(b, fin, 6, nullptr, -1, false, true, CELL_HAIR);
  } else if (st == "cap") {
    shell(-120, 1.07f, 10);
    std::vector<Ring> r = {{-150 * s, 40 * s, 40 * s, 0, 150 * s, CELL_ACCENT},
                           {-150 * s, 75 * s, 85 * s, 0, 150 * s, CELL_ACCENT}};
    loft(b, r, 6, nullptr, -1, true, false, CELL_ACCENT);
  } else {
    shell(st == "bob" || st == "long" ? -135.0f : -110.0f, st == "spiky" ? 1.05f : 1.08f, 10);
  }
  if (st == "spiky") {
    for (int i = 0; i < 6; i++) {
      float a = 2 * k_pi * i / 6, cx = 60 * s * std::cos(a), cz = 10 + 60 * s * std::sin(a);
      std::vector<Ring> sp = {{-200 * s, 34 * s, 34 * s, cx * 0.8f, cz * 0.8f, CELL_HAIR},
                              {-330 * s, 3, 3, cx * 1.6f, cz * 1.6f, CELL_HAIR}};
      loft(b, sp, 4, nullptr, -1, false, true, CELL_HAIR);
    }
  } else if (st == "pony") {
    std::vector<Ring> tail = {{-200 * s, 34 * s, 34 * s, 0, 100 * s, CELL_HAIR},
                              {-120 * s, 44 * s, 40 * s, 0, 150 * s, CELL_HAIR},
                              {60 * s, 30 * s, 26 * s, 0, 172 * s, CELL_HAIR},
                              {190 * s, 6, 6, 0, 160 * s, CELL_HAIR}};
    loft(b, tail, 6, nullptr, -1, true, true, CELL_HAIR);
  } else if (st == "long") {
    std::vector<Ring> back = {{-150 * s, 104 * s, 80 * s, 0, 40 * s, CELL_HAIR},
                              {120 * s, 112 * s, 55 * s, 0, 72 * s, CELL_HAIR},
                              {240 * s, 100 * s, 36 * s, 0, 80 * s, CELL_HAIR}};
    loft(b, back, 8, nullptr, -1, false, true, CELL_HAIR);
  } else if (st == "buns") {
    blob(b, -82 * s, -228 * s, 10, 52 * s, 52 * s, 52 * s, 4, 5, CELL_HAIR);
    blob(b, 82 * s, -228 * s, 10, 52 * s, 52 * s, 52 * s, 4, 5, CELL_HAIR);
  } else if (st == "bob") {
    // Hanging at the sides and the back, open in front of the face.
    std::vector<Ring> fringe = {{-150 * s, 106 * s, 100 * s, 0, 36 * s, CELL_HAIR},
                                {20 * s, 116 * s, 104 * s, 0, 48 * s, CELL_HAIR}};
    loft(b, fringe, 10, nullptr, -1, false, false, CELL_HAIR);
  }
  if (!b.faces.empty()) regions->push_back(b.finish());
}

void head(Ctx& x) {
  const DollCostume& c = x.c;
  Builder b;
  loft(b, head_rings(c, 1.0f, CELL_SKIN), 10, nullptr, -1, true, true, CELL_SKIN);
  std::vector<DollRegion> regions = {b.finish()};
  hair(c, &regions);
  add_object(x, 15, regions);
  // The four faces: a gently curved patch over the front of the head.
  for (int f = 0; f < 4; f++) {
    Builder p;
    float s = c.head;
    const int cols = 3, rows = 2;
    std::vector<std::vector<Builder::H>> g(rows + 1);
    for (int i = 0; i <= rows; i++)
      for (int j = 0; j <= cols; j++) {
        float u = static_cast<float>(j) / cols - 0.5f, v = static_cast<float>(i) / rows;
        float a = u * 1.5f;
        float y = (-175 + 160 * v) * s, r = 100 * s * 1.035f * (1.0f - 0.18f * (v - 0.4f) * (v - 0.4f));
        DollVert vt{r * std::sin(a) * 0.92f, y, 6 - r * std::cos(a), std::sin(a), 0, -std::cos(a)};
        g[i].push_back(p.add(1, vt));
      }
    for (int i = 0; i < rows; i++)
      for (int j = 0; j < cols; j++) {
        float a[2], bb[2], cc[2], d[2];
        cell_uv(CELL_FACE0 + f, static_cast<float>(j) / cols, static_cast<float>(i) / rows, a);
        cell_uv(CELL_FACE0 + f, static_cast<float>(j + 1) / cols, static_cast<float>(i) / rows, bb);
        cell_uv(CELL_FACE0 + f, static_cast<float>(j) / cols, static_cast<float>(i + 1) / rows, cc);
        cell_uv(CELL_FACE0 + f, static_cast<float>(j + 1) / cols, static_cast<float>(i + 1) / rows, d);
        p.tri(g[i][j], g[i][j + 1], g[i + 1][j], a, bb, cc);
        p.tri(g[i][j + 1], g[i + 1][j + 1], g[i + 1][j], bb, d, cc);
      }
    add_object(x, 15, {p.finish()});
  }
}

s16 clamp16(float v) { return static_cast<s16>(std::max(-32768.0f, std::min(32767.0f, std::round(v)))); }

} // namespace

DollModel doll_build_model(const DollCostume& c) {
  Ctx x{c, {}, {}, 0};
  waist(x);
  thigh(x, 1);
  shin(x, 2);
  foot(x, 3);
  thigh(x, 4);
  shin(x, 5);
  foot(x, 6);
  chest(x);
  upper_arm(x, 8);
  forearm(x, 9);
  upper_arm(x, 10);
  forearm(x, 11);
  neck(x);
  for (int s = 0; s < 5; s++) hand(x, 13, s);
  for (int s = 0; s < 5; s++) hand(x, 14, s);
  head(x);
  return x.m;
}

int doll_model_triangles(const DollModel& m, bool drawn_only) {
  int n = 0, last_part = -1, seen = 0;
  for (const DollObject& o : m.objects) {
    seen = o.part == last_part ? seen + 1 : 0;
    last_part = o.part;
    // Drawn at once: each part's first object, and for the head one face.
    if (drawn_only && seen > (o.part == 15 ? 1 : 0)) continue;
    for (const DollRegion& r : o.regions) n += static_cast<int>(r.faces.size());
  }
  return n;
}

std::vector<u8> doll_model_bytes(const DollModel& m) {
  std::vector<u8> out;
  u32 nobj = static_cast<u32>(m.objects.size());
  u32 nreg = 0;
  for (const DollObject& o : m.objects) nreg += static_cast<u32>(o.regions.size());
  le_append32(&out, 0x30444D4E); // "NMD0"
  le_append32(&out, 0);
  le_append32(&out, nobj);
  le_append32(&out, nreg);
  le_append32(&out, 0);
  le_append32(&out, 0);
  le_append32(&out, 0);
  le_append32(&out, 0);
  // Object table, then per object its region table and the lists.
  size_t objtab = out.size();
  out.resize(out.size() + NMD_OBJECT * nobj);
  for (u32 i = 0; i < nobj; i++) {
    const DollObject& o = m.objects[i];
    u32 table = static_cast<u32>(out.size());
    le_put32(&out[objtab + NMD_OBJECT * i], table - NMD_HEADER);
    le_put32(&out[objtab + NMD_OBJECT * i + 4], static_cast<u32>(o.regions.size()));
    le_put32(&out[objtab + NMD_OBJECT * i + 8], 4096);
    out.resize(out.size() + NMD_REGION * o.regions.size());
    for (size_t k = 0; k < o.regions.size(); k++) {
      const DollRegion& r = o.regions[k];
      u32 reg = table + static_cast<u32>(NMD_REGION * k);
      u32 nv = static_cast<u32>(r.verts.size());
      auto put = [&](u32 field, u32 v) { le_put32(&out[reg + field], v); };
      put(0, (r.textured ? NMD_TEXTURED : NMD_FLAT) | (o.part == 0 && k == 1 ? NMD_TWO_SIDED : 0));
      // Vertices, then normals: copies carry their shared index. The model
      // is built facing -z and written mirrored in z, so that the dancer
      // faces the stage's cameras (+z) and its faces wind as the drawing's
      // culling expects.
      for (int pass = 0; pass < 2; pass++) {
        put(pass ? 20 : 4, static_cast<u32>(out.size()) - table);
        for (u32 v = 0; v < nv; v++) {
          const DollVert& d = r.verts[v];
          bool copy = static_cast<int>(v) >= r.n_calc;
          if (pass == 0) {
            le_append16(&out, static_cast<u16>(clamp16(d.x)));
            le_append16(&out, static_cast<u16>(clamp16(d.y)));
            le_append16(&out, static_cast<u16>(clamp16(-d.z)));
          } else {
            le_append16(&out, static_cast<u16>(clamp16(d.nx * 4096)));
            le_append16(&out, static_cast<u16>(clamp16(d.ny * 4096)));
            le_append16(&out, static_cast<u16>(clamp16(-d.nz * 4096)));
          }
          le_append16(&out, copy ? static_cast<u16>(r.shared_ref[v - static_cast<u32>(r.n_calc)]) : 0);
        }
      }
      put(8, nv);
      put(12, static_cast<u32>(r.n_calc));
      put(16, static_cast<u32>(r.n_share));
      put(24, nv);
      put(28, static_cast<u32>(r.n_calc));
      put(32, static_cast<u32>(r.n_share));
      put(36, static_cast<u32>(out.size()) - table);
      for (const DollFace& f : r.faces)
        for (int c = 0; c < 3; c++) {
          le_append16(&out, static_cast<u16>(f.v[c]));
          le_append16(&out, static_cast<u16>(f.v[c]));
        }
      put(40, static_cast<u32>(out.size()) - table);
      for (const DollFace& f : r.faces) {
        auto uv = [&](int c, int a) { return static_cast<u8>(std::max(0.0f, std::min(255.0f, f.uv[c][a]))); };
        out.push_back(uv(0, 0));
        out.push_back(uv(0, 1));
        le_append16(&out, 0);
        out.push_back(uv(1, 0));
        out.push_back(uv(1, 1));
        le_append16(&out, 0);
        out.push_back(uv(2, 0));
        out.push_back(uv(2, 1));
        le_append16(&out, 0);
      }
      put(44, static_cast<u32>(r.faces.size()));
    }
  }
  return out;
}
