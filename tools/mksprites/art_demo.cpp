// The demonstration play's pictures: six captions that explain a step, a
// jump, a freeze arrow held, two held, one let go too early and missed
// steps with the gauge, beside the two pointers (picture 149); the title
// band (151) and the prompt band (150); the calm background tile (36),
// which repeats seamlessly in both directions.
#include "tools/mksprites/art_demo.h"

#include <cmath> // sinf, sqrtf
#include <functional>
#include <map>

namespace {

const u32 k_white = pic_rgba(255, 255, 255);
const u32 k_ink = pic_rgba(10, 12, 36);
const float k_pi = 3.14159265f;

// One line of outlined text, fitted into w by h and centred on cx.
void line(Pic* p, PicFace face, float cx, int y, int w, int h, const std::string& text, u32 c, int edge) {
  int size = pic_fit_size(face, text, w - 2 * edge, h - 2 * edge, h);
  float base = y + (h + size * 0.72f) / 2.0f;
  pic_text_outlined(p, face, size, cx, base, text, c, k_ink, edge, PIC_CENTRE);
}

// --- 149: captions of 216 by 64 in two columns, the pointers at x 432.
struct Caption {
  const char* head;
  const char* body;
  u32 colour;
};
const Caption k_captions[6] = {
    {"STEP!", "STEP ON THE PANEL AS ITS ARROW REACHES THE TOP", pic_rgba(255, 226, 90)},
    {"JUMP!", "TWO ARROWS AT ONCE: LAND ON BOTH PANELS", pic_rgba(255, 150, 210)},
    {"FREEZE ARROW", "KEEP THE PANEL PRESSED UNTIL THE TAIL ENDS", pic_rgba(120, 255, 170)},
    {"TWO FREEZES", "HOLD BOTH PANELS DOWN TO THE VERY END", pic_rgba(120, 230, 255)},
    {"TOO EARLY!", "LET GO BEFORE THE END AND THE FREEZE IS LOST", pic_rgba(255, 170, 90)},
    {"MISSED STEPS", "EACH MISS DRAINS THE GAUGE. EMPTY IT AND IT'S OVER", pic_rgba(255, 110, 110)},
};

// The body text in one or two lines, split at the space nearest the middle.
void body(Pic* p, float cx, int y, int w, const std::string& text) {
  size_t mid = text.size() / 2, cut = std::string::npos;
  for (size_t d = 0; d <= mid && cut == std::string::npos; d++) {
    if (mid + d < text.size() && text[mid + d] == ' ') cut = mid + d;
    else if (d <= mid && text[mid - d] == ' ') cut = mid - d;
  }
  if (cut == std::string::npos) {
    line(p, PIC_SANS_BOLD, cx, y, w, 18, text, k_white, 1);
    return;
  }
  line(p, PIC_SANS_BOLD, cx, y, w, 18, text.substr(0, cut), k_white, 1);
  line(p, PIC_SANS_BOLD, cx, y + 18, w, 18, text.substr(cut + 1), k_white, 1);
}

void pointer(Pic* p, int x0, int y0, const std::string& label, u32 c) {
  // A ring behind the arrow pointing up at the lane's arrow, and its word;
  // every pixel is either solid or clear, as the overlay draws it opaque.
  pic_ring(p, x0 + 40.0f, y0 + 34.0f, 33, 3, pic_mix(c, k_white, 0.5f));
  pic_arrow(p, x0 + 8.0f, y0 + 2.0f, 64, 2, c, k_ink);
  pic_fill_rect(p, x0 + 30, y0 + 56, 20, 10, c);
  pic_frame_rect(p, x0 + 29, y0 + 56, 22, 11, 1, k_ink);
  pic_round_rect(p, x0 + 4.0f, y0 + 68.0f, 72, 26, 8, k_ink);
  pic_round_rect(p, x0 + 6.0f, y0 + 70.0f, 68, 22, 7, pic_mix(c, k_white, 0.25f));
  line(p, PIC_SANS_BOLD, x0 + 40.0f, y0 + 70, 64, 22, label, k_white, 2);
}

void demo_captions(Pic* p) {
  for (int k = 0; k < 6; k++) {
    int x = 216 * (k & 1), y = 64 * (k >> 1);
    const Caption& c = k_captions[k];
    // A slim plate so the caption reads over the lanes before its window opens.
    pic_round_rect(p, x + 2.0f, y + 2.0f, 212, 60, 10, pic_rgba(8, 14, 52));
    pic_round_frame(p, x + 2.0f, y + 2.0f, 212, 60, 10, 2, c.colour);
    line(p, PIC_SANS_BOLD, x + 108.0f, y + 3, 200, 24, c.head, c.colour, 2);
    body(p, x + 108.0f, y + 26, 204, c.body);
  }
  pointer(p, 432, 0, "STEP", pic_rgba(255, 200, 60));
  pointer(p, 432, 96, "JUMP", pic_rgba(255, 110, 200));
  // The overlay draws this sheet opaque: edge pixels become solid or clear.
  for (u32& px : p->px) px = pic_a(px) >= 96 ? (px | 0xFF000000u) : 0;
}

// A band: a glossy gradient with bright rims and arrows pointing in from
// both sides.
void band(Pic* p, u32 top, u32 bottom) {
  int w = p->w, h = p->h;
  pic_gradient(p, 0, 0, w, h, top, bottom);
  pic_gradient(p, 0, 0, w, h / 2, pic_fade(k_white, 70), pic_fade(k_white, 0));
  pic_fill_rect(p, 0, 0, w, 3, pic_mix(top, k_white, 0.7f));
  pic_fill_rect(p, 0, h - 3, w, 3, pic_mix(bottom, k_ink, 0.6f));
  float s = h * 0.42f;
  for (int k = 0; k < 3; k++) {
    u32 c = pic_fade(k_white, static_cast<u32>(200 - 55 * k));
    pic_arrow(p, 8.0f + k * (s * 0.7f), (h - s) / 2, s, 3, c, pic_fade(k_ink, 120));
    pic_arrow(p, w - 8.0f - s - k * (s * 0.7f), (h - s) / 2, s, 0, c, pic_fade(k_ink, 120));
  }
}

void demo_title_band(Pic* p) {
  band(p, pic_rgba(240, 70, 160), pic_rgba(90, 30, 170));
  line(p, PIC_SANS_BOLD, 240, 8, 300, 54, "HOW TO PLAY", pic_rgba(255, 240, 120), 3);
  line(p, PIC_SANS_BOLD, 240, 62, 300, 26, "A ONE-MINUTE DANCE LESSON", k_white, 2);
}

void demo_prompt_band(Pic* p) {
  band(p, pic_rgba(40, 170, 240), pic_rgba(20, 60, 160));
  line(p, PIC_SANS_BOLD, 240, 6, 330, 28, "WATCH THE ARROWS RISE", k_white, 2);
  line(p, PIC_SANS_BOLD, 240, 34, 330, 24, "AND STEP AS THEY REACH THE TOP", pic_rgba(255, 240, 140), 2);
}

// --- 36: soft diagonal waves and rings, periodic over the tile.
float wrap_dist(float a, float b, float period) {
  float d = std::fabs(a - b);
  return d > period / 2 ? period - d : d;
}

void demo_tile(Pic* p) {
  const u32 deep = pic_rgba(16, 26, 66), light = pic_rgba(34, 70, 120);
  for (int y = 0; y < p->h; y++)
    for (int x = 0; x < p->w; x++) {
      float wave = 0.5f + 0.5f * std::sin(2 * k_pi * (x + y) / 64.0f);
      float t = 0.25f + 0.35f * wave;
      for (float c : {32.0f, 96.0f}) {
        float dx = wrap_dist(static_cast<float>(x), c, 128), dy = wrap_dist(static_cast<float>(y), c, 128);
        float r = std::sqrt(dx * dx + dy * dy);
        float ring = std::fabs(r - 20.0f);
        if (ring < 2.5f) t += 0.35f * (1 - ring / 2.5f);
        if (r < 4) t += 0.3f * (1 - r / 4);
      }
      p->px[y * p->w + x] = pic_mix(deep, light, t > 1 ? 1 : t);
    }
}

const std::map<std::string, std::function<void(Pic*)>>& table() {
  static const std::map<std::string, std::function<void(Pic*)>> t = {
      {"demo_captions", demo_captions},
      {"demo_title_band", demo_title_band},
      {"demo_prompt_band", demo_prompt_band},
      {"demo_tile", demo_tile},
  };
  return t;
}

} // namespace

bool demo_art_known(const std::string& name) { return table().count(name) != 0; }

bool demo_art_draw(const std::string& name, Pic* p) {
  auto it = table().find(name);
  if (it == table().end()) return false;
  it->second(p);
  return true;
}
