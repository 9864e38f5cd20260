// The character select's pictures (texture bank 2, sprites 46-49), drawn in
// full in the front end's look: the plate, balloon, cursor frame, NEW mark
// and marker pieces; the invitation to join; the side tags, the dancers'
// names and the notices; and the variant icons, each costume's head and
// shoulders rendered from its own model in the toon style. The names and
// the costumes come from the dancers' descriptions (content/dancers).
// `art chara` lines name them; the sprite number says which.
#include "tools/mksprites/art_chara.h"

#include "tools/mkdoll/mkdoll.h" // doll_read_costumes, doll_build_model, doll_skin, doll_portrait

#include <algorithm> // min, max
#include <cstdio>    // fprintf

#ifndef VL_DANCERS_TXT
#define VL_DANCERS_TXT "content/dancers/dancers.txt"
#endif

namespace {

constexpr u32 k_ink = pic_rgba(8, 10, 30, 235);
constexpr u32 k_white = pic_rgba(255, 255, 255);
const u32 k_side_colour[2] = {pic_rgba(240, 80, 60), pic_rgba(50, 130, 250)};

// The first costume of each line of the selection grid, top to bottom.
constexpr int k_line_first[8] = {0, 3, 6, 9, 12, 16, 20, 23};

u32 darker(u32 c, float f) { return pic_mix(c, pic_rgba(0, 0, 0, pic_a(c)), f); }
u32 lighter(u32 c, float f) { return pic_mix(c, pic_rgba(255, 255, 255, pic_a(c)), f); }

void fitted(Pic* p, const std::string& s, float x, float y, float w, float h, int max, u32 c, int edge) {
  int size = pic_fit_size(PIC_SANS_BOLD, s, static_cast<int>(w) - 2 * edge - 2, static_cast<int>(h) - 2 * edge,
                          std::min(max, static_cast<int>(h)));
  float base = y + (h + size * 0.72f) / 2.0f;
  pic_text_outlined(p, PIC_SANS_BOLD, size, x + w / 2.0f, base, s, c, k_ink, edge, PIC_CENTRE);
}

void gloss(Pic* p, float x, float y, float w, float h, float r, u32 c) {
  pic_panel(p, x, y, w, h, r, lighter(c, 0.2f), darker(c, 0.55f), k_white);
  pic_round_rect(p, x + 2, y + 1.5f, w - 4, h * 0.42f, std::max(1.0f, r - 1), pic_rgba(255, 255, 255, 55));
}

const std::vector<DollCostume>& costumes() {
  static std::vector<DollCostume> list;
  static bool read = false;
  if (!read) {
    read = true;
    std::string error;
    if (!doll_read_costumes(VL_DANCERS_TXT, &list, &error)) {
      std::fprintf(stderr, "mksprites: %s\n", error.c_str());
      list.clear();
    }
  }
  return list;
}

// A character's name without its costume number.
std::string line_name(int line) {
  for (const DollCostume& c : costumes())
    if (c.id == k_line_first[line]) {
      std::string n = c.name;
      while (!n.empty() && n.back() >= '0' && n.back() <= '9') n.pop_back();
      return n;
    }
  return "DANCER " + std::to_string(line + 1);
}

// 46: the plate (a tag strip over a name well), the balloon (drawn in nine
// pieces, so only its corners keep their size), the cursor frame, the NEW
// mark and the marker above the icons.
void pieces(Pic* p) {
  gloss(p, 0.5f, 0.5f, 151, 61, 10, pic_rgba(46, 52, 112));
  pic_round_rect(p, 9, 24, 134, 28, 6, pic_rgba(10, 12, 34, 220));
  pic_round_frame(p, 9, 24, 134, 28, 6, 1.5f, pic_rgba(120, 200, 255));
  for (int i = 0; i < 5; i++) pic_circle(p, 118.0f + 6 * i, 12, 2, pic_hsv(190.0f + 25 * i, 0.6f, 1.0f));

  pic_round_rect(p, 1, 63, 150, 94, 20, pic_rgba(10, 12, 40, 200));
  pic_round_rect(p, 4, 66, 144, 88, 17, pic_rgba(250, 250, 255, 235));
  pic_gradient(p, 8, 70, 136, 40, pic_rgba(255, 255, 255, 0), pic_rgba(200, 215, 255, 60));

  pic_round_frame(p, 1, 159, 46, 46, 8, 4.5f, k_ink);
  pic_round_frame(p, 2, 160, 44, 44, 7, 3, pic_rgba(255, 226, 60));
  pic_round_frame(p, 4.5f, 162.5f, 39, 39, 5, 1, pic_rgba(255, 255, 200));

  pic_round_rect(p, 66, 159, 30, 15, 6, k_ink);
  pic_round_rect(p, 67, 160, 28, 13, 5, pic_rgba(255, 60, 110));
  fitted(p, "NEW", 67, 160, 28, 13, 12, k_white, 0);

  float tri[6] = {12, 207, 36, 207, 24, 222};
  pic_polygon(p, tri, 3, k_ink);
  float in[6] = {15, 209, 33, 209, 24, 219};
  pic_polygon(p, in, 3, pic_rgba(255, 226, 60));
}

// 47: the invitation to join.
void join(Pic* p) {
  gloss(p, 1, 1, 206, 110, 14, pic_rgba(30, 36, 90));
  pic_round_frame(p, 5, 5, 198, 102, 11, 2, pic_rgba(255, 226, 60, 200));
  fitted(p, "PRESS START", 12, 14, 184, 40, 34, pic_rgba(255, 236, 120), 2);
  fitted(p, "TO JOIN IN!", 12, 54, 184, 26, 22, k_white, 2);
  pic_round_rect(p, 80, 84, 48, 16, 7, k_ink);
  pic_round_rect(p, 81, 85, 46, 14, 6, pic_rgba(90, 96, 130));
  fitted(p, "START", 81, 85, 46, 14, 11, k_white, 0);
}

// 48: the side tags, the names by grid line (columns of four lines), the
// no-dancer notice and the dash of a side without a dancer.
void names(Pic* p) {
  for (int s = 0; s < 2; s++) {
    float x = 130.0f * s;
    pic_round_rect(p, x + 2, 2, 60, 20, 9, k_ink);
    pic_round_rect(p, x + 3, 3, 58, 18, 8, k_side_colour[s]);
    pic_round_rect(p, x + 5, 4, 54, 7, 4, pic_rgba(255, 255, 255, 70));
    fitted(p, s ? "2P" : "1P", x + 3, 3, 58, 18, 16, k_white, 1);
    pic_gradient(p, static_cast<int>(x) + 66, 11, 60, 2, k_side_colour[s], pic_fade(k_side_colour[s], 0), true);
  }
  for (int line = 0; line < 9; line++) {
    float x = 130.0f * (line / 4), y = 24.0f + 24 * (line % 4);
    std::string n = line < 8 ? line_name(line) : "NO DANCER";
    fitted(p, n, x + 2, y + 1, 126, 22, 20, line < 8 ? pic_rgba(255, 246, 200) : pic_rgba(190, 196, 220), 2);
  }
  fitted(p, "NO DANCER", 4, 121, 122, 22, 18, pic_rgba(255, 130, 130), 2);
  for (int i = 0; i < 5; i++) pic_round_rect(p, 27.0f + 16 * i, 154, 10, 4, 2, pic_rgba(200, 206, 230));
}

// 49: one icon per costume, its row the character, its column the costume.
void icons(Pic* p) {
  for (const DollCostume& c : costumes()) {
    int row = doll_icon_row(c.id), col = doll_icon_column(c.id);
    if (row < 0) continue;
    float x = static_cast<float>(col * DOLL_ICON_CELL), y = static_cast<float>(row * DOLL_ICON_CELL);
    u32 back = pic_mix(c.top, pic_rgba(20, 24, 60), 0.55f);
    pic_round_rect(p, x + 1, y + 1, 34, 34, 6, k_ink);
    pic_panel(p, x + 2, y + 2, 32, 32, 5, lighter(back, 0.25f), darker(back, 0.5f), lighter(c.accent, 0.3f));
    Pic face = doll_portrait(doll_build_model(c), doll_skin(c), DOLL_ICON_CELL - 6);
    for (int j = 0; j < face.h; j++)
      for (int i = 0; i < face.w; i++) {
        u32 px = face.px[static_cast<size_t>(j * face.w + i)];
        pic_plot(p, static_cast<int>(x) + 3 + i, static_cast<int>(y) + 3 + j, px | 0xFF000000u, pic_a(px) / 255.0f);
      }
  }
}

} // namespace

bool chara_art_known(const std::string& name) { return name == "chara"; }

bool chara_art_draw(const SpriteDef& d, Pic* p) {
  if (d.art != "chara") return false;
  switch (d.id) {
    case 46: pieces(p); return true;
    case 47: join(p); return true;
    case 48: names(p); return true;
    case 49: icons(p); return true;
    default: return false;
  }
}
