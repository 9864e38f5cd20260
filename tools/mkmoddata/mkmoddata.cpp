// mkmoddata: writes a mode module's data file from its description.
//
//   mkmoddata --in FILE.txt --out FILE.bin [--preview FILE.png]
//
// The description's lines (`#` starts a comment):
//   card TITLE              the title card's words
//   colours R G B R G B     the card's gradient, top and bottom
//   icon NAME               the card's emblem (see k_icons)
//   text WORDS...           the next string of the module, from 0 up
//   picture NAME            a further picture drawn by this tool (see k_pictures)
//   picture frost_MOTIF     a frost game's back picture (jungle, cobweb,
//                           snow, space, bubbles, ghosts): 320 x 240,
//                           32-bit, its file packed as one LZ-A stream
// The title card, when there is one, is picture 0; further pictures follow
// in their order (256 colours each, the frost pictures 32-bit).
// The texts are one row, read by every language. --preview writes the card
// (or the first further picture) as a PNG for review.
#include "host/cli.h"                    // the command line
#include "src/modules/common/mod_data.h" // the data file's layout and writer
#include "render/tcb/tcb.h"               // TCB_T8, tcb_write
#include "src/modules/mg_camera/frost_motif.h" // the frost pictures
#include "tools/lz/lz_encode.h"          // lza_encode: the frost pictures packed
#include "tools/pic/pic.h"               // canvas, shapes, text, picture files

#include <cmath>   // cosf, sinf, fabs, sqrt
#include <cstdio>  // fprintf
#include <cstdlib> // exit, strtoul
#include <fstream>
#include <sstream>
#include <string>
#include <utility> // move
#include <vector>

namespace {

constexpr int CARD_W = 352;
constexpr int CARD_H = 72;
constexpr u32 k_ink = pic_rgba(255, 255, 255);
constexpr u32 k_edge = pic_rgba(10, 16, 40);

std::string g_name;

[[noreturn]] void fail(int line, const std::string& message) {
  std::fprintf(stderr, "mkmoddata: %s:%d: %s\n", g_name.c_str(), line, message.c_str());
  std::exit(1);
}

// Emblems, drawn in the square (x, y, s).
void icon_star(Pic* p, float x, float y, float s) { pic_star(p, x + s / 2, y + s / 2, s * 0.45f, pic_rgba(255, 215, 60)); }
void icon_runner(Pic* p, float x, float y, float s) {
  u32 c = pic_rgba(255, 240, 220);
  pic_circle(p, x + s * 0.62f, y + s * 0.16f, s * 0.1f, c);
  pic_line(p, x + s * 0.58f, y + s * 0.28f, x + s * 0.45f, y + s * 0.58f, s * 0.09f, c);
  pic_line(p, x + s * 0.45f, y + s * 0.58f, x + s * 0.62f, y + s * 0.9f, s * 0.08f, c);
  pic_line(p, x + s * 0.45f, y + s * 0.58f, x + s * 0.22f, y + s * 0.82f, s * 0.08f, c);
  pic_line(p, x + s * 0.55f, y + s * 0.34f, x + s * 0.8f, y + s * 0.48f, s * 0.07f, c);
  pic_line(p, x + s * 0.55f, y + s * 0.34f, x + s * 0.3f, y + s * 0.4f, s * 0.07f, c);
}
void icon_coconut(Pic* p, float x, float y, float s) {
  for (int i = 0; i < 5; i++) {
    float a = 3.6f + 0.45f * i;
    pic_line(p, x + s / 2, y + s * 0.3f, x + s / 2 + std::cos(a) * s * 0.45f, y + s * 0.3f + std::sin(a) * s * 0.25f,
             s * 0.07f, pic_rgba(60, 190, 80));
  }
  pic_circle(p, x + s * 0.38f, y + s * 0.66f, s * 0.2f, pic_rgba(120, 70, 30));
  pic_circle(p, x + s * 0.64f, y + s * 0.7f, s * 0.18f, pic_rgba(140, 85, 40));
}
void icon_arrows(Pic* p, float x, float y, float s) {
  pic_arrow(p, x, y + s * 0.25f, s * 0.5f, 0, pic_rgba(255, 90, 160), k_edge);
  pic_arrow(p, x + s * 0.5f, y + s * 0.25f, s * 0.5f, 3, pic_rgba(90, 200, 255), k_edge);
}
void icon_heart(Pic* p, float x, float y, float s) {
  u32 c = pic_rgba(255, 80, 100);
  pic_circle(p, x + s * 0.33f, y + s * 0.38f, s * 0.2f, c);
  pic_circle(p, x + s * 0.67f, y + s * 0.38f, s * 0.2f, c);
  const float v[6] = {x + s * 0.14f, y + s * 0.45f, x + s * 0.86f, y + s * 0.45f, x + s * 0.5f, y + s * 0.88f};
  pic_polygon(p, v, 3, c);
}
void icon_trophy(Pic* p, float x, float y, float s) {
  u32 c = pic_rgba(250, 200, 60);
  pic_round_rect(p, x + s * 0.25f, y + s * 0.12f, s * 0.5f, s * 0.42f, s * 0.18f, c);
  pic_ring(p, x + s * 0.22f, y + s * 0.3f, s * 0.12f, s * 0.05f, c);
  pic_ring(p, x + s * 0.78f, y + s * 0.3f, s * 0.12f, s * 0.05f, c);
  pic_fill_rect(p, static_cast<int>(x + s * 0.45f), static_cast<int>(y + s * 0.5f), static_cast<int>(s * 0.1f),
                static_cast<int>(s * 0.22f), c);
  pic_round_rect(p, x + s * 0.28f, y + s * 0.72f, s * 0.44f, s * 0.14f, s * 0.04f, c);
}
void icon_gear(Pic* p, float x, float y, float s) {
  u32 c = pic_rgba(200, 210, 230);
  for (int i = 0; i < 8; i++) {
    float a = i * 0.785398f;
    pic_line(p, x + s / 2, y + s / 2, x + s / 2 + std::cos(a) * s * 0.44f, y + s / 2 + std::sin(a) * s * 0.44f,
             s * 0.14f, c);
  }
  pic_circle(p, x + s / 2, y + s / 2, s * 0.32f, c);
  pic_circle(p, x + s / 2, y + s / 2, s * 0.12f, pic_rgba(40, 50, 80));
}
void icon_infinity(Pic* p, float x, float y, float s) {
  pic_ring(p, x + s * 0.3f, y + s / 2, s * 0.2f, s * 0.08f, pic_rgba(120, 230, 255));
  pic_ring(p, x + s * 0.7f, y + s / 2, s * 0.2f, s * 0.08f, pic_rgba(120, 230, 255));
}
void icon_hand(Pic* p, float x, float y, float s) {
  u32 c = pic_rgba(255, 210, 170);
  pic_round_rect(p, x + s * 0.25f, y + s * 0.42f, s * 0.5f, s * 0.46f, s * 0.14f, c);
  for (int i = 0; i < 4; i++)
    pic_round_rect(p, x + s * (0.25f + 0.13f * i), y + s * (0.1f + (i == 0 || i == 3 ? 0.08f : 0.0f)), s * 0.11f,
                   s * 0.42f, s * 0.05f, c);
  pic_round_rect(p, x + s * 0.06f, y + s * 0.45f, s * 0.24f, s * 0.1f, s * 0.05f, c);
}
void icon_blocks(Pic* p, float x, float y, float s) {
  const u32 c[4] = {pic_rgba(240, 80, 80), pic_rgba(80, 200, 90), pic_rgba(80, 140, 250), pic_rgba(250, 210, 60)};
  const int cells[8][2] = {{0, 2}, {1, 2}, {2, 2}, {1, 1}, {2, 0}, {3, 0}, {3, 1}, {3, 2}};
  for (int i = 0; i < 8; i++)
    pic_round_rect(p, x + s * 0.04f + cells[i][0] * s * 0.23f, y + s * 0.18f + cells[i][1] * s * 0.23f, s * 0.21f,
                   s * 0.21f, s * 0.04f, c[i / 2]);
}
void icon_apple(Pic* p, float x, float y, float s) {
  pic_circle(p, x + s * 0.4f, y + s * 0.58f, s * 0.28f, pic_rgba(230, 50, 50));
  pic_circle(p, x + s * 0.6f, y + s * 0.58f, s * 0.28f, pic_rgba(230, 50, 50));
  pic_line(p, x + s * 0.5f, y + s * 0.32f, x + s * 0.56f, y + s * 0.1f, s * 0.06f, pic_rgba(110, 70, 30));
  const float leaf[8] = {x + s * 0.56f, y + s * 0.2f, x + s * 0.8f, y + s * 0.08f, x + s * 0.86f, y + s * 0.16f,
                         x + s * 0.6f, y + s * 0.28f};
  pic_polygon(p, leaf, 4, pic_rgba(70, 180, 70));
}

struct Icon {
  const char* name;
  void (*draw)(Pic*, float, float, float);
};
const Icon k_icons[] = {{"star", icon_star},   {"runner", icon_runner},     {"coconut", icon_coconut},
                        {"arrows", icon_arrows}, {"heart", icon_heart},     {"trophy", icon_trophy},
                        {"gear", icon_gear},   {"infinity", icon_infinity}, {"hand", icon_hand},
                        {"blocks", icon_blocks}, {"apple", icon_apple}};

struct Card {
  std::string title;
  u32 top = pic_rgba(60, 110, 220), bottom = pic_rgba(12, 28, 90);
  const Icon* icon = nullptr;
};

Pic draw_card(const Card& c) {
  Pic p = pic_new(CARD_W, CARD_H);
  pic_panel(&p, 2, 2, CARD_W - 4.0f, CARD_H - 4.0f, 18, c.top, c.bottom, pic_rgba(230, 235, 255));
  for (int i = 0; i < 6; i++)
    pic_line(&p, 250.0f + 22 * i, 6, 210.0f + 22 * i, CARD_H - 6.0f, 5, pic_fade(k_ink, 28));
  if (c.icon) c.icon->draw(&p, 12, 8, CARD_H - 16.0f);
  float left = c.icon ? CARD_H + 4.0f : 16.0f;
  int size = pic_fit_size(PIC_SANS_BOLD, c.title, static_cast<int>(CARD_W - left - 16), CARD_H - 24, 40);
  pic_text_outlined(&p, PIC_SANS_BOLD, size, left + (CARD_W - left - 12) / 2, CARD_H / 2.0f + size * 0.36f, c.title,
                    k_ink, k_edge, 2, PIC_CENTRE);
  return p;
}

// Further pictures a module draws with. The camera game's hand sheet,
// 256 x 128 in 64 x 64 cells (the layout mg_camera.cpp reads):
//   row 0: the left and right hand's targets, the left and right hand's
//          arrows;
//   row 1: the arrows' glow, the burst's spark ring, its brighter kind,
//          and the halo of a lit target.
// The hands' colours are pink (left) and blue (right), as on the module's
// screen.
constexpr u32 k_hand_colour[2] = {pic_rgba(255, 90, 160), pic_rgba(90, 200, 255)};

// A soft round glow: alpha falling from `inner` at radius r0 to 0 at r1.
void soft_disc(Pic* p, float cx, float cy, float r0, float r1, u32 c, float inner) {
  for (int y = static_cast<int>(cy - r1); y <= static_cast<int>(cy + r1); y++)
    for (int x = static_cast<int>(cx - r1); x <= static_cast<int>(cx + r1); x++) {
      float d = std::sqrt((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy));
      if (d >= r1) continue;
      float t = d <= r0 ? 1.0f : 1.0f - (d - r0) / (r1 - r0);
      pic_plot(p, x, y, c, inner * t * t);
    }
}

// A target: a dark disc inside the hand's ring, the hand raised on it.
void hand_target(Pic* p, float x, int h) {
  pic_circle(p, x + 32, 32, 29, pic_rgba(40, 50, 90));
  pic_ring(p, x + 32, 32, 28, 5, k_hand_colour[h]);
  pic_ring(p, x + 32, 32, 30.5f, 1.2f, pic_rgba(230, 235, 255, 200));
  pic_ring(p, x + 32, 32, 23, 1.0f, pic_fade(k_hand_colour[h], 120));
  icon_hand(p, x + 14, 13, 36);
}

// A hand arrow: a ball in the hand's colour, lit from above, with an
// upward arrow and the hand on it, in a light outline.
void hand_arrow(Pic* p, float x, int h) {
  u32 c = k_hand_colour[h];
  pic_circle(p, x + 32, 33, 28, pic_rgba(20, 24, 48));
  pic_circle(p, x + 32, 32, 26, pic_mix(c, pic_rgba(0, 0, 0), 0.25f));
  pic_circle(p, x + 32, 30, 23, c);
  pic_circle(p, x + 28, 22, 11, pic_mix(c, pic_rgba(255, 255, 255), 0.35f));
  pic_ring(p, x + 32, 32, 26.5f, 2.0f, pic_rgba(245, 245, 255));
  pic_arrow(p, x + 14, 12, 36, 2, pic_rgba(245, 245, 255), pic_rgba(20, 24, 48));
}

// A ring of sparks: four-pointed stars and dots round the cell's middle.
void spark_ring(Pic* p, float x, float y, u32 spark, u32 glow, int sparks) {
  soft_disc(p, x + 32, y + 32, 18, 31, glow, 0.35f);
  for (int i = 0; i < sparks; i++) {
    float a = 6.2831853f * i / sparks, r = i % 2 ? 22.0f : 25.0f;
    float sx = x + 32 + r * std::cos(a), sy = y + 32 + r * std::sin(a), s = i % 2 ? 3.0f : 5.0f;
    pic_line(p, sx - s, sy, sx + s, sy, 1.4f, spark);
    pic_line(p, sx, sy - s, sx, sy + s, 1.4f, spark);
    pic_circle(p, sx, sy, 1.6f, pic_rgba(255, 255, 255));
  }
}

Pic draw_hands() {
  Pic p = pic_new(256, 128);
  for (int h = 0; h < 2; h++) {
    hand_target(&p, 64.0f * h, h);
    hand_arrow(&p, 128 + 64.0f * h, h);
  }
  soft_disc(&p, 32, 96, 22, 31, pic_rgba(255, 250, 220), 0.9f);
  spark_ring(&p, 64, 64, pic_rgba(235, 245, 255), pic_rgba(200, 225, 255), 12);
  spark_ring(&p, 128, 64, pic_rgba(255, 240, 120), pic_rgba(255, 220, 90), 16);
  soft_disc(&p, 224, 96, 26, 32, pic_rgba(230, 190, 70), 1.0f);
  pic_ring(&p, 224, 96, 28, 2.5f, pic_rgba(255, 240, 170));
  return p;
}

// The frost game's cover, drawn above the frost: a frosted window frame
// with icicles hanging from its top bar and snow along its sill, the
// inside clear. The camera's pictures are 320 x 240 and show texels (1, 8)
// to (318, 231) over the whole screen, so the frame stands inside those.
Pic draw_cover() {
  constexpr int W = 320, H = 240, L = 1, T = 8, R = 319, B = 232;
  constexpr int BAR = 14, SIDE = 11;
  Pic p = pic_new(W, H);
  const u32 wood_hi = pic_rgba(236, 244, 255), wood_lo = pic_rgba(150, 178, 214), edge = pic_rgba(70, 96, 140);
  // The frame: top bar, sill and sides, lit from above, with a dark inner
  // edge and a bright outer line.
  pic_gradient(&p, L, T, R - L, BAR, wood_hi, wood_lo);
  pic_gradient(&p, L, B - BAR, R - L, BAR, wood_hi, wood_lo);
  pic_gradient(&p, L, T, SIDE, B - T, wood_hi, wood_lo, true);
  pic_gradient(&p, R - SIDE, T, SIDE, B - T, wood_lo, wood_hi, true);
  pic_frame_rect(&p, L + SIDE, T + BAR, R - L - 2 * SIDE, B - T - 2 * BAR, 2, edge);
  pic_frame_rect(&p, L, T, R - L, B - T, 1, pic_rgba(255, 255, 255));
  // Ice crystals feathering in from the four inside corners.
  const float corner[4][3] = {{L + SIDE + 2.0f, T + BAR + 2.0f, 1}, {R - SIDE - 2.0f, T + BAR + 2.0f, -1},
                              {L + SIDE + 2.0f, B - BAR - 2.0f, 1}, {R - SIDE - 2.0f, B - BAR - 2.0f, -1}};
  for (int c = 0; c < 4; c++) {
    float cx = corner[c][0], cy = corner[c][1], sx = corner[c][2], sy = c < 2 ? 1.0f : -1.0f;
    for (int i = 0; i < 5; i++) {
      float a = 0.15f + 0.3f * i, len = 34.0f - 4 * i;
      float ex = cx + sx * std::cos(a) * len, ey = cy + sy * std::sin(a) * len;
      pic_line(&p, cx, cy, ex, ey, 1.6f, pic_rgba(235, 245, 255, 200));
      for (int k = 1; k < 4; k++) {
        float t = k / 4.0f, bx = cx + (ex - cx) * t, by = cy + (ey - cy) * t, b = 7.0f * (1 - t) + 2;
        pic_line(&p, bx, by, bx + sx * std::cos(a + 0.8f) * b, by + sy * std::sin(a + 0.8f) * b, 1.0f,
                 pic_rgba(225, 240, 255, 170));
        pic_line(&p, bx, by, bx + sx * std::cos(a - 0.8f) * b, by + sy * std::sin(a - 0.8f) * b, 1.0f,
                 pic_rgba(225, 240, 255, 170));
      }
    }
  }
  // Snow heaped along the sill.
  for (float x = L + 4.0f; x < R - 4; x += 13)
    pic_circle(&p, x, B - BAR + 1.0f, 5.0f + 2.5f * std::sin(x * 0.37f) * std::sin(x * 0.37f),
               pic_rgba(250, 252, 255));
  // Icicles from the top bar, longer towards the middle, each with a light
  // stripe and a clear tip.
  u32 seed = 12345;
  auto next = [&seed](float lo, float hi) {
    seed = seed * 1103515245u + 12345u;
    return lo + (hi - lo) * static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
  };
  for (float x = L + SIDE + 4.0f; x < R - SIDE - 4;) {
    float w = next(4, 9), mid = 1.0f - std::fabs(x - W / 2.0f) / (W / 2.0f);
    float len = next(8, 18) + 26 * mid * next(0.3f, 1.0f);
    float top = T + BAR - 1.0f;
    const float v[6] = {x, top, x + w, top, x + w * next(0.35f, 0.65f), top + len};
    pic_polygon(&p, v, 3, pic_rgba(205, 228, 250, 225));
    pic_line(&p, x + w * 0.3f, top + 1, v[4], top + len * 0.8f, 1.2f, pic_rgba(255, 255, 255, 235));
    pic_circle(&p, v[4], top + len - 1, 1.2f, pic_rgba(240, 250, 255, 150));
    x += w + next(2, 9);
  }
  return p;
}

struct Picture {
  const char* name;
  Pic (*draw)();
  u32 type; // the picture file's type: 16 colours, or 256 for the large ones
};
const Picture k_pictures[] = {{"hands", draw_hands, TCB_T8}, {"cover", draw_cover, TCB_T8}};

// The frost pictures' names after "frost_", by motif.
const char* const k_frost[FROST_MOTIFS] = {"jungle", "cobweb", "snow", "space", "bubbles", "ghosts"};

// Frost picture `motif` as a 32-bit picture file packed as one LZ-A stream;
// its pixels also as a Pic for the preview.
std::vector<u8> frost_picture(int motif, Pic* preview) {
  std::vector<u32> px(FROST_MOTIF_W * FROST_MOTIF_H);
  frost_motif_draw(motif, px.data());
  std::vector<u8> file(tcb_file_bytes(TCB_CT32, FROST_MOTIF_W, FROST_MOTIF_H, 0));
  u32 n = tcb_write(file.data(), static_cast<u32>(file.size()), TCB_CT32, FROST_MOTIF_W, FROST_MOTIF_H,
                    reinterpret_cast<const u8*>(px.data()), nullptr, 0);
  file.resize(n);
  *preview = pic_new(FROST_MOTIF_W, FROST_MOTIF_H);
  for (size_t i = 0; i < px.size(); i++) {
    u32 a = px[i] >> 24;
    preview->px[i] = (px[i] & 0xFFFFFF) | (a >= 128 ? 255 : a * 2) << 24;
  }
  return lza_encode(file);
}

u32 number(const std::string& s, int line) {
  if (s.empty() || s.size() > 3 || s.find_first_not_of("0123456789") != std::string::npos) fail(line, "\"" + s + "\" is not 0-255");
  u32 v = static_cast<u32>(std::strtoul(s.c_str(), nullptr, 10));
  if (v > 255) fail(line, "\"" + s + "\" is not 0-255");
  return v;
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Writes a mode module's data file from its description.", "mkmoddata"};
  cli_setup(app);
  std::string in, out, preview;
  app.add_option("--in", in, "the description")->type_name("FILE.txt")->required();
  app.add_option("--out", out, "the data file to write")->type_name("FILE.bin")->required();
  app.add_option("--preview", preview, "write the title card as a PNG file for review")->type_name("FILE.png");
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  g_name = in.substr(in.find_last_of('/') + 1);
  std::ifstream f(in);
  if (!f) fail(0, "cannot read it");
  Card card;
  ModDataDesc desc;
  desc.rows.resize(1);
  std::vector<Pic> extra;                // the further pictures, for the preview
  std::vector<std::vector<u8>> extra_file; // and as the data file holds them
  std::string text;
  for (int line = 1; std::getline(f, text); line++) {
    if (size_t hash = text.find('#'); hash != std::string::npos) text.resize(hash);
    std::istringstream words(text);
    std::string key, rest;
    if (!(words >> key)) continue;
    std::getline(words >> std::ws, rest);
    while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    if (key == "card") {
      card.title = rest;
    } else if (key == "colours") {
      std::istringstream v(rest);
      std::string c[6];
      for (std::string& s : c)
        if (!(v >> s)) fail(line, "colours take six numbers");
      card.top = pic_rgba(number(c[0], line), number(c[1], line), number(c[2], line));
      card.bottom = pic_rgba(number(c[3], line), number(c[4], line), number(c[5], line));
    } else if (key == "icon") {
      card.icon = nullptr;
      for (const Icon& i : k_icons)
        if (rest == i.name) card.icon = &i;
      if (!card.icon) fail(line, "no icon \"" + rest + "\"");
    } else if (key == "text") {
      desc.rows[0].push_back(rest);
    } else if (key == "picture") {
      const Picture* pic = nullptr;
      for (const Picture& p : k_pictures)
        if (rest == p.name) pic = &p;
      int motif = -1;
      for (int m = 0; m < FROST_MOTIFS; m++)
        if (rest == std::string("frost_") + k_frost[m]) motif = m;
      if (!pic && motif < 0) fail(line, "no picture \"" + rest + "\"");
      if (pic) {
        extra.push_back(pic->draw());
        extra_file.push_back(pic_tcb_from(extra.back(), pic->type));
      } else {
        extra.emplace_back();
        extra_file.push_back(frost_picture(motif, &extra.back()));
      }
    } else {
      fail(line, "unknown line \"" + key + "\"");
    }
  }
  Pic c;
  if (!card.title.empty()) {
    c = draw_card(card);
    desc.picts.push_back(pic_tcb_from(c, 5));
  }
  for (std::vector<u8>& file : extra_file) desc.picts.push_back(std::move(file));
  std::vector<u8> bytes;
  std::string error;
  if (!mod_data_write(desc, &bytes, &error)) fail(0, error);
  if (!pic_file_write(out, bytes)) fail(0, "cannot write " + out);
  // A data file of texts alone has nothing to preview.
  bool has_picture = !card.title.empty() || !extra.empty();
  if (!preview.empty() && has_picture && !pic_png_write(preview, card.title.empty() ? extra.at(0) : c, &error))
    fail(0, error);
  return 0;
}
