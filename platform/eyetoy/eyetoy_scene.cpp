// The synthetic camera's room and player: a person seen from the waist up
// before a bright wall, as a webcam on top of the television sees them.
//
// Four layers, drawn with soft (anti-aliased) edges from distance fields:
// the room (a lit wall, its corner, a shelf and a framed print), the body
// (shirt, neck, head, hair, face, with its soft shadow on the wall), the arms (sleeves and bare forearms,
// bent at the elbow towards the hands) and the hands (palms, fingers and
// thumbs). The picture is the layers laid over each other, softened a
// little, darkened towards the corners, scaled by the room's light and
// given grain, then turned into the camera's Y, Cb and Cr planes.
#include "platform/eyetoy/eyetoy.h"

#include <algorithm> // clamp, min, max
#include <cmath>     // sqrt
#include <cstring>   // memcpy
#include <vector>

namespace {

constexpr int W = EYETOY_W, H = EYETOY_H;

struct Rgb {
  float r, g, b;
};

// Lays colour c over pixel (x, y) of an RGBA layer with coverage a (0..1).
void put(u8* rgba, int x, int y, Rgb c, float a) {
  if (a <= 0 || x < 0 || y < 0 || x >= W || y >= H) return;
  a = std::min(a, 1.0f);
  u8* p = rgba + (y * W + x) * 4;
  float da = p[3] / 255.0f, oa = a + da * (1 - a);
  auto mix = [&](u8 d, float s) { return static_cast<u8>(std::clamp((s * a + d * da * (1 - a)) / oa, 0.0f, 255.0f)); };
  p[0] = mix(p[0], c.r);
  p[1] = mix(p[1], c.g);
  p[2] = mix(p[2], c.b);
  p[3] = static_cast<u8>(std::clamp(oa * 255.0f + 0.5f, 0.0f, 255.0f));
}

Rgb shade(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }

float seg_dist(float px, float py, float ax, float ay, float bx, float by, float* t) {
  float dx = bx - ax, dy = by - ay, l = dx * dx + dy * dy;
  float k = l > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / l, 0.0f, 1.0f) : 0.0f;
  if (t) *t = k;
  float ex = px - ax - k * dx, ey = py - ay - k * dy;
  return std::sqrt(ex * ex + ey * ey);
}

// A limb from a to b, radius ra at a and rb at b, lit from the upper left.
void capsule(u8* rgba, float ax, float ay, float bx, float by, float ra, float rb, Rgb c) {
  int x0 = static_cast<int>(std::min(ax, bx) - std::max(ra, rb) - 2), x1 = static_cast<int>(std::max(ax, bx) + std::max(ra, rb) + 2);
  int y0 = static_cast<int>(std::min(ay, by) - std::max(ra, rb) - 2), y1 = static_cast<int>(std::max(ay, by) + std::max(ra, rb) + 2);
  for (int y = std::max(y0, 0); y <= std::min(y1, H - 1); y++)
    for (int x = std::max(x0, 0); x <= std::min(x1, W - 1); x++) {
      float t;
      float d = seg_dist(x + 0.5f, y + 0.5f, ax, ay, bx, by, &t);
      float r = ra + (rb - ra) * t, a = r - d + 0.5f;
      if (a <= 0) continue;
      float across = std::clamp(d / std::max(r, 1.0f), 0.0f, 1.0f);
      put(rgba, x, y, shade(c, 1.0f - 0.28f * across * across), a);
    }
}

// An ellipse centred on (cx, cy), lit from the upper left.
void ellipse(u8* rgba, float cx, float cy, float rx, float ry, Rgb c, float light = 0.25f) {
  for (int y = std::max(static_cast<int>(cy - ry - 2), 0); y <= std::min(static_cast<int>(cy + ry + 2), H - 1); y++)
    for (int x = std::max(static_cast<int>(cx - rx - 2), 0); x <= std::min(static_cast<int>(cx + rx + 2), W - 1); x++) {
      float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry, q = std::sqrt(nx * nx + ny * ny);
      float a = (1 - q) * std::min(rx, ry) + 0.5f;
      if (a <= 0) continue;
      float lit = 1.0f + light * (-0.5f * nx - 0.6f * ny) - 0.15f * q * q;
      put(rgba, x, y, shade(c, lit), a);
    }
}

void rect(u8* rgba, int x0, int y0, int x1, int y1, Rgb c) {
  for (int y = std::max(y0, 0); y < std::min(y1, H); y++)
    for (int x = std::max(x0, 0); x < std::min(x1, W); x++) put(rgba, x, y, c, 1);
}

const Rgb SKIN = {200, 146, 116}, SHIRT = {38, 92, 150}, HAIR = {52, 36, 28};

// Screen units (x -320..320, y -240..240) to picture pixels.
float px_of(float x) { return (x + 320) / 2; }
float py_of(float y) { return (y + 240) / 2; }

const float SHOULDER_X[2] = {112, 208}, SHOULDER_Y = 136;
constexpr float UPPER = 58, FORE = 56;

// The elbow between the shoulder and the hand, bent outwards and down.
void elbow_of(int h, float hx, float hy, float* ex, float* ey) {
  float sx = SHOULDER_X[h], sy = SHOULDER_Y, dx = hx - sx, dy = hy - sy;
  float d = std::sqrt(dx * dx + dy * dy);
  if (d >= UPPER + FORE - 1 || d < 1) {
    *ex = sx + dx * UPPER / (UPPER + FORE);
    *ey = sy + dy * UPPER / (UPPER + FORE);
    return;
  }
  float a = (UPPER * UPPER - FORE * FORE + d * d) / (2 * d), k = std::sqrt(std::max(UPPER * UPPER - a * a, 0.0f));
  float mx = sx + dx * a / d, my = sy + dy * a / d;
  // The two bends; take the one further from the body's middle line and lower.
  float e1x = mx - dy * k / d, e1y = my + dx * k / d, e2x = mx + dy * k / d, e2y = my - dx * k / d;
  auto score = [&](float x, float y) { return std::abs(x - 160) + 0.5f * y; };
  bool first = score(e1x, e1y) >= score(e2x, e2y);
  *ex = first ? e1x : e2x;
  *ey = first ? e1y : e2y;
}

void draw_room(u8* rgba) {
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      // Light from a window at the upper left, falling off across the wall.
      float fx = x / static_cast<float>(W), fy = y / static_cast<float>(H);
      float k = 1.0f - 0.10f * fx - 0.06f * fy;
      Rgb wall = {246 * k, 241 * k, 230 * k};
      if (x < 22) wall = shade(wall, 0.86f + 0.004f * x); // the room's corner, in shade
      put(rgba, x, y, wall, 1);
    }
  // The corner's edge.
  rect(rgba, 21, 0, 23, H, {196, 190, 178});
  // A shelf on the left wall with a plant pot.
  rect(rgba, 23, 150, 70, 155, {150, 112, 80});
  rect(rgba, 23, 155, 70, 157, {120, 90, 64});
  ellipse(rgba, 44, 140, 10, 11, {176, 92, 60}, 0.3f);
  ellipse(rgba, 40, 124, 9, 8, {70, 130, 70}, 0.4f);
  ellipse(rgba, 50, 120, 8, 9, {62, 118, 64}, 0.4f);
  // A framed print high on the right.
  rect(rgba, 256, 18, 304, 70, {92, 70, 54});
  rect(rgba, 260, 22, 300, 66, {232, 226, 210});
  rect(rgba, 264, 40, 296, 62, {120, 160, 196});
  ellipse(rgba, 284, 34, 6, 6, {236, 196, 96}, 0.1f);
}

void draw_body(u8* rgba) {
  // Shirt: shoulders to the waist, widening a little at the chest.
  for (int y = 128; y < H; y++) {
    float t = (y - 128) / static_cast<float>(H - 128);
    float half = 50 + 8 * std::min(t * 3, 1.0f) - 10 * std::max(t - 0.5f, 0.0f);
    for (int x = 0; x < W; x++) {
      float d = std::abs(x + 0.5f - 160) - half, a = 0.5f - d;
      float lit = 1.0f - 0.25f * std::abs(x - 150) / 60.0f;
      put(rgba, x, y, shade(SHIRT, lit), a);
    }
  }
  capsule(rgba, SHOULDER_X[0], SHOULDER_Y, SHOULDER_X[1], SHOULDER_Y, 14, 14, SHIRT);
  // Neck and collar.
  capsule(rgba, 160, 104, 160, 126, 12, 13, shade(SKIN, 0.88f));
  ellipse(rgba, 160, 128, 15, 6, shade(SHIRT, 0.7f), 0.0f);
  // Head: hair behind, face, ears, hair on top, eyes, brows and mouth.
  ellipse(rgba, 160, 74, 30, 35, HAIR, 0.2f);
  ellipse(rgba, 131, 82, 5, 8, shade(SKIN, 0.9f));
  ellipse(rgba, 189, 82, 5, 8, shade(SKIN, 0.9f));
  ellipse(rgba, 160, 82, 26, 31, SKIN);
  ellipse(rgba, 160, 56, 28, 14, HAIR, 0.3f);
  for (int e = 0; e < 2; e++) {
    float ex = e ? 170 : 150;
    ellipse(rgba, ex, 80, 4.5f, 2.6f, {240, 236, 230}, 0.0f);
    ellipse(rgba, ex, 80, 2.2f, 2.2f, {50, 36, 30}, 0.0f);
    capsule(rgba, ex - 5, 73, ex + 5, 72.5f, 1.4f, 1.2f, HAIR);
  }
  capsule(rgba, 160, 84, 158, 92, 1.5f, 2.5f, shade(SKIN, 0.82f));
  capsule(rgba, 152, 100, 168, 100, 1.6f, 1.6f, {150, 70, 70});
}

void draw_arms(u8* rgba, const HostCamPose& pose) {
  for (int h = 0; h < 2; h++) {
    float hx = px_of(pose.hand_x[h]), hy = py_of(pose.hand_y[h]), ex, ey;
    elbow_of(h, hx, hy, &ex, &ey);
    // The sleeve reaches halfway to the elbow; the rest of the arm is bare.
    float mx = SHOULDER_X[h] + (ex - SHOULDER_X[h]) * 0.55f, my = SHOULDER_Y + (ey - SHOULDER_Y) * 0.55f;
    capsule(rgba, mx, my, ex, ey, 8.5f, 7.5f, SKIN);
    capsule(rgba, ex, ey, hx, hy, 7.5f, 5.5f, SKIN);
    capsule(rgba, SHOULDER_X[h], SHOULDER_Y, mx, my, 13, 10.5f, shade(SHIRT, 0.95f));
  }
}

void draw_hands(u8* rgba, const HostCamPose& pose) {
  for (int h = 0; h < 2; h++) {
    float hx = px_of(pose.hand_x[h]), hy = py_of(pose.hand_y[h]), ex, ey;
    elbow_of(h, hx, hy, &ex, &ey);
    // The hand points on along the forearm.
    float dx = hx - ex, dy = hy - ey, l = std::sqrt(dx * dx + dy * dy);
    if (l < 1) dx = 0, dy = -1, l = 1;
    dx /= l;
    dy /= l;
    float nx = -dy, ny = dx, side = h ? -1.0f : 1.0f;
    float cx = hx + dx * 7, cy = hy + dy * 7;
    ellipse(rgba, cx, cy, 8.5f, 8.5f, SKIN);
    for (int f = 0; f < 4; f++) {
      float o = (f - 1.5f) * 3.6f, len = f == 0 || f == 3 ? 8.0f : 10.0f;
      float bx = cx + dx * 6 + nx * o, by = cy + dy * 6 + ny * o;
      capsule(rgba, bx, by, bx + dx * len + nx * o * 0.25f, by + dy * len + ny * o * 0.25f, 2.0f, 1.7f, shade(SKIN, 1.02f - 0.03f * f));
    }
    float tx = cx + nx * 7 * side, ty = cy + ny * 7 * side;
    capsule(rgba, tx - dx * 3, ty - dy * 3, tx + dx * 4 + nx * 4 * side, ty + dy * 4 + ny * 4 * side, 2.4f, 2.0f, shade(SKIN, 0.95f));
  }
}

// The body's soft shadow on the wall behind it, cast by the lamp at the
// upper left: the body's outline moved right and down, blurred, darkening
// the wall by up to a fifth.
void cast_shadow(u8* room, const u8* body) {
  constexpr int DX = 9, DY = 5, R = 7;
  std::vector<float> a(W * H, 0.0f), b(W * H, 0.0f);
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      int sx = x - DX, sy = y - DY;
      a[y * W + x] = sx >= 0 && sy >= 0 ? body[(sy * W + sx) * 4 + 3] / 255.0f : 0.0f;
    }
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      float sum = 0;
      for (int k = -R; k <= R; k++) sum += a[y * W + std::clamp(x + k, 0, W - 1)];
      b[y * W + x] = sum / (2 * R + 1);
    }
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      float sum = 0;
      for (int k = -R; k <= R; k++) sum += b[std::clamp(y + k, 0, H - 1) * W + x];
      float k = 1.0f - 0.2f * sum / (2 * R + 1);
      for (int c = 0; c < 3; c++) room[(y * W + x) * 4 + c] = static_cast<u8>(room[(y * W + x) * 4 + c] * k);
    }
}

struct Cache {
  bool ready = false;
  std::vector<u8> base; // room and body
};
Cache g_cache;

u32 grain_hash(u32 a) {
  a ^= a >> 16;
  a *= 0x7FEB352Du;
  a ^= a >> 15;
  a *= 0x846CA68Bu;
  a ^= a >> 16;
  return a;
}

} // namespace

void host_cam_scene_layer(int layer, const HostCamPose& pose, u8* rgba) {
  std::memset(rgba, 0, W * H * 4);
  switch (layer) {
    case CAM_LAYER_ROOM: draw_room(rgba); break;
    case CAM_LAYER_BODY: draw_body(rgba); break;
    case CAM_LAYER_ARMS: draw_arms(rgba, pose); break;
    case CAM_LAYER_HANDS: draw_hands(rgba, pose); break;
  }
}

void host_cam_scene_draw(const HostCamPose& pose, u32 seed, u64 field, HostCamPicture* pic) {
  if (!g_cache.ready) {
    g_cache.base.assign(W * H * 4, 0);
    draw_room(g_cache.base.data());
    std::vector<u8> body(W * H * 4, 0);
    draw_body(body.data());
    cast_shadow(g_cache.base.data(), body.data());
    draw_body(g_cache.base.data());
    g_cache.ready = true;
  }
  static std::vector<u8> img;
  img = g_cache.base;
  draw_arms(img.data(), pose);
  draw_hands(img.data(), pose);
  float light = pose.light / 100.0f;
  u32 frame_seed = grain_hash(seed * 0x9E3779B9u ^ static_cast<u32>(field) ^ static_cast<u32>(field >> 32) * 0x85EBCA6Bu);
  static float cb_acc[EYETOY_CW * EYETOY_CH], cr_acc[EYETOY_CW * EYETOY_CH];
  std::fill(cb_acc, cb_acc + EYETOY_CW * EYETOY_CH, 0.0f);
  std::fill(cr_acc, cr_acc + EYETOY_CW * EYETOY_CH, 0.0f);
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      // A webcam's soft focus: the pixel with a quarter of its neighbours.
      float rgb[3];
      for (int c = 0; c < 3; c++) {
        int xl = std::max(x - 1, 0), xr = std::min(x + 1, W - 1), yu = std::max(y - 1, 0), yd = std::min(y + 1, H - 1);
        rgb[c] = 0.5f * img[(y * W + x) * 4 + c] +
                 0.125f * (img[(y * W + xl) * 4 + c] + img[(y * W + xr) * 4 + c] + img[(yu * W + x) * 4 + c] +
                           img[(yd * W + x) * 4 + c]);
      }
      float vx = (x - 160) / 160.0f, vy = (y - 120) / 120.0f;
      float k = light * (1.0f - 0.22f * (vx * vx + vy * vy) * 0.5f);
      float r = rgb[0] * k, g = rgb[1] * k, b = rgb[2] * k;
      float n = static_cast<float>(static_cast<int>(grain_hash(frame_seed + static_cast<u32>(y * W + x)) & 7) - 3.5f);
      float Y = 0.299f * r + 0.587f * g + 0.114f * b + n;
      pic->y[y * W + x] = static_cast<u8>(std::clamp(Y + 0.5f, 0.0f, 255.0f));
      int ci = (y / 2) * EYETOY_CW + x / 2;
      cb_acc[ci] += -0.168736f * r - 0.331264f * g + 0.5f * b;
      cr_acc[ci] += 0.5f * r - 0.418688f * g - 0.081312f * b;
    }
  for (int i = 0; i < EYETOY_CW * EYETOY_CH; i++) {
    pic->cb[i] = static_cast<u8>(std::clamp(128 + cb_acc[i] / 4 + 0.5f, 0.0f, 255.0f));
    pic->cr[i] = static_cast<u8>(std::clamp(128 + cr_acc[i] / 4 + 0.5f, 0.0f, 255.0f));
  }
}
