// mkanime: the instructor's animation files of the beginner play and the
// demonstration.
//   mkanime --out DIR [--png DIR]
//
// Writes DIR/anime_1p.bin and anime_2p.bin (the two sides' instructors)
// and demo_1p.bin and demo_2p.bin (the demonstration's). Each file holds 19
// animations of 40 frames; frame f of animation a is a 4-bit picture, LZ-B
// packed, in the 3,072-byte block 40 a + f. The figure is a flat-shaded
// dancer seen from behind, standing in the middle of the mat: idle; a step
// to the left, down, up and right panel; the left-right and down-up jumps.
// Each move comes as a new step (the foot travels from the middle and lands
// on its panel on frame 39, the beat), the held pose, and the same step
// repeated (the foot lifts off its panel and lands again). The two sides
// wear the two players' colours, the demonstration the attract's.
#include "host/cli.h"
#include "tools/lz/lz_encode.h"
#include "tools/pic/pic.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int W = 128, H = 180;
constexpr int ANIMES = 19, FRAMES = 40;
constexpr size_t BLOCK = 3072;

// Where the panels lie in the picture (the figure's texels map onto the
// mat's panels at twice their size).
struct Pt {
  float x, y;
};
const Pt k_centre = {72, 126};
const Pt k_panel[4] = {{34, 122}, {70, 160}, {76, 92}, {112, 122}}; // left, down, up, right

struct Outfit {
  u32 shirt, shirt_shade, trousers, shoes, skin, hair;
};

const Outfit k_outfits[4] = {
    {pic_rgba(40, 120, 230), pic_rgba(24, 76, 160), pic_rgba(40, 44, 70), pic_rgba(240, 240, 250),
     pic_rgba(232, 184, 150), pic_rgba(60, 36, 24)},
    {pic_rgba(236, 70, 60), pic_rgba(160, 40, 36), pic_rgba(52, 40, 48), pic_rgba(250, 236, 200),
     pic_rgba(226, 176, 140), pic_rgba(30, 24, 20)},
    {pic_rgba(60, 200, 110), pic_rgba(30, 130, 70), pic_rgba(36, 52, 60), pic_rgba(255, 220, 60),
     pic_rgba(232, 184, 150), pic_rgba(90, 54, 30)},
    {pic_rgba(250, 180, 40), pic_rgba(190, 120, 20), pic_rgba(60, 40, 80), pic_rgba(255, 255, 255),
     pic_rgba(226, 176, 140), pic_rgba(40, 28, 20)},
};

float ease(float t) { return t * t * (3 - 2 * t); }
Pt lerp(Pt a, Pt b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// The two feet and the body's lift for one frame.
struct Pose {
  Pt foot[2]; // left, right
  float lift; // pixels the body rises
  float lean; // pixels the shoulders shift sideways
};

// The moves: which foot takes which panel (-1 none).
struct Move {
  int left_panel, right_panel;
};
const Move k_moves[7] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 2}, {-1, 3}, {0, 3}, {1, 2}};

Pose pose_of(int anime, int f) {
  float t = f / float(FRAMES - 1);
  int move = anime == 0 ? 0 : (anime - 1) / 3 + 1;
  int sub = anime == 0 ? 0 : (anime - 1) % 3;
  const Move& m = k_moves[move];
  Pt rest[2] = {{k_centre.x - 14, k_centre.y}, {k_centre.x + 14, k_centre.y}};
  Pose p{{rest[0], rest[1]}, 0, 0};
  bool jump = m.left_panel >= 0 && m.right_panel >= 0;
  for (int s = 0; s < 2; s++) {
    int panel = s == 0 ? m.left_panel : m.right_panel;
    if (panel < 0) continue;
    Pt on = k_panel[panel];
    Pt from = rest[s];
    float raise = 0;
    if (sub == 0) {
      // Travels from the middle and lands on the beat.
      p.foot[s] = lerp(from, on, ease(t));
      raise = 10 * std::sin(3.14159f * t);
    } else if (sub == 1) {
      p.foot[s] = on;
    } else {
      // Lifts off its panel and lands again on the beat.
      p.foot[s] = on;
      raise = 12 * std::sin(3.14159f * t);
    }
    p.foot[s].y -= raise;
    p.lean += (on.x - from.x) * 0.18f * (sub == 1 ? 1 : ease(t));
  }
  if (jump) p.lift = (sub == 1 ? 0 : 9 * std::sin(3.14159f * t));
  if (move == 0) p.lift = 2 * std::sin(6.28318f * t); // idle: a bounce on the beat
  if (sub == 1 && move != 0) p.lift = 1.5f * std::sin(6.28318f * t);
  return p;
}

void limb(Pic* p, Pt a, Pt b, float thick, u32 c) {
  pic_line(p, a.x, a.y, b.x, b.y, thick, c);
  pic_circle(p, a.x, a.y, thick / 2, c);
  pic_circle(p, b.x, b.y, thick / 2, c);
}

// The knee of a leg from hip to foot, bent outward by the leg's shortening.
Pt knee(Pt hip, Pt foot, float len, float side) {
  float dx = foot.x - hip.x, dy = foot.y - hip.y;
  float d = std::sqrt(dx * dx + dy * dy);
  Pt mid = {(hip.x + foot.x) / 2, (hip.y + foot.y) / 2};
  float bend = d < 2 * len ? std::sqrt(len * len - d * d / 4) : 0;
  float nx = d > 0 ? -dy / d : 0, ny = d > 0 ? dx / d : 0;
  if (nx * side < 0) nx = -nx, ny = -ny;
  return {mid.x + nx * bend, mid.y + ny * bend};
}

Pic draw(const Pose& ps, const Outfit& o, int f) {
  Pic p = pic_new(W, H, 0);
  // The shadow on the mat.
  float mx = (ps.foot[0].x + ps.foot[1].x) / 2;
  u32 shadow = pic_rgba(0, 0, 0, 90);
  float shadow_xy[8] = {mx - 26, k_centre.y + 2, mx + 26, k_centre.y + 2, mx + 20, k_centre.y + 12,
                        mx - 20, k_centre.y + 12};
  pic_polygon(&p, shadow_xy, 4, shadow);
  Pt hip = {mx + ps.lean * 0.3f, 78 - ps.lift + std::fabs(ps.foot[0].x - ps.foot[1].x) * 0.06f};
  Pt hips[2] = {{hip.x - 9, hip.y}, {hip.x + 9, hip.y}};
  // Legs and shoes.
  for (int s = 0; s < 2; s++) {
    Pt k = knee(hips[s], ps.foot[s], 26, s == 0 ? -1 : 1);
    limb(&p, hips[s], k, 11, o.trousers);
    limb(&p, k, {ps.foot[s].x, ps.foot[s].y - 6}, 10, o.trousers);
    pic_round_rect(&p, ps.foot[s].x - 8, ps.foot[s].y - 8, 16, 10, 4, o.shoes);
  }
  // Torso: a flat shirt with its shaded side.
  Pt sh = {hip.x + ps.lean, hip.y - 44};
  float torso[8] = {hips[0].x - 2, hip.y + 4, hips[1].x + 2, hip.y + 4, sh.x + 17, sh.y, sh.x - 17, sh.y};
  pic_polygon(&p, torso, 4, o.shirt);
  float shade[8] = {hip.x + ps.lean * 0.5f, hip.y + 4, hips[1].x + 2, hip.y + 4, sh.x + 17, sh.y, sh.x + ps.lean * 0.2f, sh.y};
  pic_polygon(&p, shade, 4, o.shirt_shade);
  // Arms swing against the step.
  float swing = std::sin(6.28318f * f / FRAMES) * 6 - ps.lean * 0.6f;
  for (int s = 0; s < 2; s++) {
    float side = s == 0 ? -1 : 1;
    Pt shoulder = {sh.x + 16 * side, sh.y + 4};
    Pt elbow = {shoulder.x + 8 * side + swing * 0.3f, shoulder.y + 20};
    Pt hand = {elbow.x + 2 * side - swing * side * 0.5f, elbow.y + 18 - std::fabs(swing) * 0.5f};
    limb(&p, shoulder, elbow, 8, o.shirt);
    limb(&p, elbow, hand, 7, o.skin);
  }
  // Neck and head, from behind: hair over most of it.
  limb(&p, {sh.x, sh.y}, {sh.x, sh.y - 8}, 8, o.skin);
  pic_circle(&p, sh.x + 11, sh.y - 16, 3, o.skin);
  pic_circle(&p, sh.x - 11, sh.y - 16, 3, o.skin);
  pic_circle(&p, sh.x, sh.y - 18, 11, o.hair);
  return p;
}

bool write_file(const std::string& path, const Outfit& o, const std::string& png_dir, std::string* err) {
  std::vector<u8> file(ANIMES * FRAMES * BLOCK, 0);
  for (int a = 0; a < ANIMES; a++)
    for (int f = 0; f < FRAMES; f++) {
      Pic p = draw(pose_of(a, f), o, f);
      std::vector<u8> packed = lzb_encode(pic_tcb_from(p, 4));
      if (packed.size() > BLOCK) {
        *err = path + ": animation " + std::to_string(a) + " frame " + std::to_string(f) + " packs to " +
               std::to_string(packed.size()) + " bytes, more than its block";
        return false;
      }
      std::copy(packed.begin(), packed.end(), file.begin() + static_cast<long>((a * FRAMES + f) * BLOCK));
      if (!png_dir.empty() && (f % 13 == 0 || f == FRAMES - 1)) {
        std::string name = path.substr(path.find_last_of('/') + 1);
        if (!pic_png_write(png_dir + "/" + name + "_" + std::to_string(a) + "_" + std::to_string(f) + ".png", p, err))
          return false;
      }
    }
  if (!pic_file_write(path, file)) {
    *err = "cannot write " + path;
    return false;
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws the instructor's animation files: anime_1p.bin, anime_2p.bin, demo_1p.bin and demo_2p.bin "
               "(19 animations of 40 frames, each a 4-bit LZ-B picture in its 3,072-byte block).",
               "mkanime"};
  cli_setup(app);
  std::string out, png;
  app.add_option("--out", out, "the folder to write the files to")->type_name("DIR")->required();
  app.add_option("--png", png, "also write some frames as PNG files here")->type_name("DIR");
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  const char* names[4] = {"anime_1p.bin", "anime_2p.bin", "demo_1p.bin", "demo_2p.bin"};
  for (int i = 0; i < 4; i++) {
    std::string err;
    if (!write_file(out + "/" + names[i], k_outfits[i], png, &err)) {
      std::fprintf(stderr, "mkanime: %s\n", err.c_str());
      return 1;
    }
  }
  return 0;
}
