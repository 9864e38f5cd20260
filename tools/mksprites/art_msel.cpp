// The song wheel's plates of the edit entries and their banners, drawn in
// full in the wheel's look: a glossy plate with a row of lights and a
// bold name, within the 166 pixels the wheel shows of a row, and 256 by 80
// banners with a sloping pattern, the name and a line saying what the
// entry does. `art msel_row` and `art msel_banner` lines name them; the
// picture's purpose says which entry it is.
#include "tools/mksprites/art_msel.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr u32 k_ink = pic_rgba(8, 10, 24, 235);
constexpr u32 k_white = pic_rgba(255, 255, 255);
// The part of a row the wheel shows.
constexpr int ROW_SHOWN = 166;

u32 darker(u32 c, float f) { return pic_mix(c, pic_rgba(0, 0, 0, pic_a(c)), f); }
u32 lighter(u32 c, float f) { return pic_mix(c, pic_rgba(255, 255, 255, pic_a(c)), f); }

struct Entry {
  const char* key;   // in the picture's purpose
  const char* name;  // on the row
  const char* title; // on the banner
  const char* line;  // what the entry does
  u32 colour;
  char icon;         // c card, h hearts, n arrows
};

const Entry k_entries[] = {
    {"195", "EDIT DATA", "EDIT DATA", "play your own steps from the card", pic_rgba(40, 190, 170), 'c'},
    {"196", "COURSES", "COURSES", "songs back to back, with lives", pic_rgba(230, 90, 60), 'h'},
    {"197", "NONSTOP", "NONSTOP", "a course of songs without a break", pic_rgba(60, 130, 240), 'n'},
};

// Library bank n's colour: the edit data's, turned a little further each bank.
u32 bank_colour(int n) { return pic_hsv(170.0f + 28.0f * static_cast<float>(n - 1), 0.7f, 0.85f); }

// The bank named in a purpose ("library bank 3", "special banner 121"), 0 none.
int bank_of(const std::string& purpose, int id) {
  int n = 0;
  if (std::sscanf(purpose.c_str(), "library bank %d", &n) == 1 && n >= 1 && n <= 5) return n;
  if (id >= 119 && id <= 123) return id - 118;
  return 0;
}

const Entry* entry_of(const SpriteDef& d) {
  static const int k_banner_ids[3] = {116, 114, 117}; // 195, 196, 197
  for (int i = 0; i < 3; i++)
    if (d.purpose.find(k_entries[i].key) != std::string::npos || d.id == k_banner_ids[i]) return &k_entries[i];
  return nullptr;
}

void fitted(Pic* p, const std::string& s, int x, int y, int w, int h, int max, u32 c, int edge) {
  int size = pic_fit_size(PIC_SANS_BOLD, s, w - 2 * edge - 2, h - 2 * edge, std::min(max, h));
  float base = y + (h + size * 0.72f) / 2.0f;
  pic_text_outlined(p, PIC_SANS_BOLD, size, x + w / 2.0f, base, s, c, k_ink, edge, PIC_CENTRE);
}

void gloss(Pic* p, float x, float y, float w, float h, float r, u32 c) {
  pic_panel(p, x, y, w, h, r, lighter(c, 0.2f), darker(c, 0.55f), k_white);
  pic_round_rect(p, x + 2, y + 1.5f, w - 4, h * 0.45f, std::max(1.0f, r - 1), pic_rgba(255, 255, 255, 60));
}

// A memory card: a body with a cut corner and its contacts.
void card_icon(Pic* p, float x, float y, float s, u32 c) {
  float pts[10] = {x, y, x + s * 0.55f, y, x + s * 0.75f, y + s * 0.2f, x + s * 0.75f, y + s, x, y + s};
  pic_polygon(p, pts, 5, k_ink);
  float in[10] = {x + 1.5f, y + 1.5f, x + s * 0.55f - 0.5f, y + 1.5f, x + s * 0.75f - 1.5f, y + s * 0.2f + 0.5f,
                  x + s * 0.75f - 1.5f, y + s - 1.5f, x + 1.5f, y + s - 1.5f};
  pic_polygon(p, in, 5, lighter(c, 0.55f));
  for (int i = 0; i < 3; i++) pic_fill_rect(p, static_cast<int>(x + 3 + 3.5f * i), static_cast<int>(y + s - 6), 2, 4, k_ink);
}

void heart(Pic* p, float cx, float cy, float r, u32 c) {
  pic_circle(p, cx - r * 0.5f, cy - r * 0.2f, r * 0.55f, c);
  pic_circle(p, cx + r * 0.5f, cy - r * 0.2f, r * 0.55f, c);
  float tri[6] = {cx - r * 1.02f, cy, cx + r * 1.02f, cy, cx, cy + r * 1.05f};
  pic_polygon(p, tri, 3, c);
}

void icon(Pic* p, char kind, float x, float y, float s, u32 c) {
  switch (kind) {
  case 'c': card_icon(p, x, y, s, c); break;
  case 'h':
    heart(p, x + s / 2, y + s / 2 - 1, s / 2.4f + 1.2f, k_ink);
    heart(p, x + s / 2, y + s / 2 - 1, s / 2.4f, pic_rgba(255, 90, 110));
    break;
  default:
    pic_arrow(p, x, y + s * 0.1f, s * 0.8f, 3, lighter(c, 0.5f), k_ink);
    pic_arrow(p, x + s * 0.35f, y + s * 0.1f, s * 0.8f, 3, lighter(c, 0.7f), k_ink);
    break;
  }
}

// A row plate: its lights, its icon and its name, all within the shown part.
void row(Pic* p, const std::string& name, u32 c, char kind, const std::string& number) {
  gloss(p, 1, 1, ROW_SHOWN - 3, 33, 8, c);
  for (int i = 0; i < 8; i++) pic_circle(p, 12 + 20.0f * i, 31, 1.8f, i % 2 ? pic_rgba(255, 250, 190) : pic_rgba(60, 40, 40, 200));
  icon(p, kind, 8, 6, 20, c);
  int text_x = 32, text_w = ROW_SHOWN - 3 - text_x - (number.empty() ? 6 : 30);
  fitted(p, name, text_x, 3, text_w, 24, 20, k_white, 2);
  if (number.empty()) return;
  // The bank's number on a round badge at the right end.
  float bx = ROW_SHOWN - 19.0f, by = 16;
  pic_circle(p, bx, by, 12, k_ink);
  pic_circle(p, bx, by, 10.5f, lighter(c, 0.65f));
  fitted(p, number, static_cast<int>(bx) - 10, static_cast<int>(by) - 10, 20, 20, 18, darker(c, 0.6f), 0);
}

void banner(Pic* p, const std::string& title, const std::string& line, u32 c, char kind) {
  pic_gradient(p, 0, 0, 256, 80, lighter(c, 0.1f), darker(c, 0.75f));
  for (int x = 0; x < 256; x += 32) {
    float pts[8] = {static_cast<float>(x), 80, x + 16.0f, 0, x + 28.0f, 0, x + 12.0f, 80};
    pic_polygon(p, pts, 4, pic_rgba(255, 255, 255, 28));
  }
  pic_frame_rect(p, 0, 0, 256, 80, 2, lighter(c, 0.6f));
  icon(p, kind, 14, 14, 32, c);
  fitted(p, title, 52, 8, 192, 44, 36, k_white, 2);
  fitted(p, line, 12, 52, 232, 22, 15, lighter(c, 0.75f), 1);
}

void draw_row(const SpriteDef& d, Pic* p) {
  if (int n = bank_of(d.purpose, d.id)) {
    row(p, "BANK", bank_colour(n), 'c', std::to_string(n));
  } else if (const Entry* e = entry_of(d)) {
    row(p, e->name, e->colour, e->icon, "");
  }
}

void draw_banner(const SpriteDef& d, Pic* p) {
  if (int n = bank_of(d.purpose, d.id)) {
    banner(p, "LIBRARY BANK " + std::to_string(n), "load its edits from the memory card", bank_colour(n), 'c');
  } else if (const Entry* e = entry_of(d)) {
    banner(p, e->title, e->line, e->colour, e->icon);
  }
}

} // namespace

bool msel_art_known(const std::string& name) { return name == "msel_row" || name == "msel_banner"; }

bool msel_art_draw(const SpriteDef& d, Pic* p) {
  if (d.art == "msel_row") draw_row(d, p);
  else if (d.art == "msel_banner") draw_banner(d, p);
  else return false;
  return true;
}
