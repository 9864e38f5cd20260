// The course screens' pictures of texture bank 3, drawn in full in the
// music select's look: dark glass panels with a bright rim, plates with
// white lettering, gold grade letters and stamps. Each picture follows the
// cells its catalogue lines give (`art course_*`).
#include "tools/mksprites/art_course.h"

#include <algorithm>
#include <cmath>

namespace {

// Paints a course picture straight onto the caller's canvas. course_art_draw looks the sprite's
// art name up in k_arts and runs the painter listed beside it. Some painters walk the sprite's
// cells and pick a shape from each cell's label, style and size; the title, panel, cursor, cleared
// and name painters lay themselves out from the canvas size. They share glass for the bodies and
// text_in for most lettering, and each paints back to front, so the order of its calls matters.
// Nothing is kept from one picture to the next.
constexpr u32 k_white = pic_rgba(255, 255, 255);
constexpr u32 k_ink = pic_rgba(16, 18, 40);

// The purpose text is data here: the exact lower-case word "nonstop" in it turns the hue from 205
// to 300 and also picks the subtitle's words, so rewording a catalogue line can recolour its
// picture.
bool nonstop(const SpriteDef& d) { return d.purpose.find("nonstop") != std::string::npos; }
float hue_of(const SpriteDef& d) { return nonstop(d) ? 300.0f : 205.0f; }

void text_in(Pic* p, const std::string& s, int x, int y, int w, int h, u32 c, int max = 40) {
  if (s.empty()) return;
  // Keeps 3 pixels free at either side and 2 above and below. The baseline takes letters as 0.72
  // of the size tall: in a cell 24 high, size 20 gives (24 + 14.4) / 2 = 19.2 below the top.
  int size = pic_fit_size(PIC_SANS_BOLD, s, w - 6, h - 4, max);
  pic_text_outlined(p, PIC_SANS_BOLD, size, x + w / 2.0f, y + (h + size * 0.72f) / 2.0f, s, c, k_ink, 1, PIC_CENTRE);
}

void glass(Pic* p, int x, int y, int w, int h, float hue, float light, float radius) {
  pic_panel(p, x + 0.5f, y + 0.5f, w - 1.0f, h - 1.0f, radius, pic_hsv(hue, 0.55f, 0.30f + light),
            pic_hsv(hue + 15, 0.75f, 0.08f + light / 2), pic_hsv(hue, 0.25f, 0.9f + light / 10));
  // The sheen is a quarter of the height, at most 8 and at least 1 pixel: a height of 20 gives 5,
  // and a height of 2 still gives 1 instead of 0.
  pic_gradient(p, x + 3, y + 2, std::max(1, w - 6), std::max(1, std::min(8, h / 4)), pic_rgba(255, 255, 255, 60),
               pic_rgba(255, 255, 255, 0));
}

// A labelled plate; the highlighted form (frame cells) glows.
void plate(Pic* p, const SpriteCell& c, float hue) {
  bool lit = c.style == CELL_FRAME;
  // The corner radius is held to a third of the height so that low plates keep straight sides: 18
  // high gives 6, 30 high gives 8.
  glass(p, c.x, c.y, c.w, c.h, lit ? hue + 30 : hue, lit ? 0.3f : 0.05f, std::min(8.0f, c.h / 3.0f));
  if (lit) pic_round_frame(p, c.x + 1.5f, c.y + 1.5f, c.w - 3.0f, c.h - 3.0f, std::min(7.0f, c.h / 3.0f), 2.0f,
                           pic_rgba(255, 240, 140));
  text_in(p, c.label, c.x + 2, c.y, c.w - 4, c.h, lit ? pic_rgba(255, 250, 210) : k_white);
}

// Vertical window frames: a lit edge and a glass body that stretches.
void frame_column(Pic* p, const SpriteCell& c, float hue) {
  pic_gradient(p, c.x, c.y, c.w, c.h, pic_hsv(hue, 0.6f, 0.28f, 230), pic_hsv(hue + 20, 0.7f, 0.10f, 230));
  if (c.style == CELL_FRAME) {
    pic_fill_rect(p, c.x + c.w / 2 - 1, c.y + 6, 3, c.h - 12, pic_hsv(hue, 0.25f, 1.0f));
    // Beads start 16 below the top, 24 apart, and stop 16 short of the bottom: a column 100 high
    // gets them at 16, 40 and 64.
    for (int y = c.y + 16; y < c.y + c.h - 16; y += 24) pic_circle(p, c.x + c.w / 2.0f, y + 0.5f, 2.5f, pic_hsv(hue + 40, 0.3f, 1.0f));
  }
  pic_fill_rect(p, c.x, c.y, c.w, 2, pic_hsv(hue, 0.3f, 0.95f));
  pic_fill_rect(p, c.x, c.y + c.h - 2, c.w, 2, pic_hsv(hue, 0.3f, 0.95f));
}

void arrow_shape(Pic* p, const SpriteCell& c, int dir) {
  // The arrow is a square as wide as the cell, centred on its height: a cell 16 by 24 starts it 4
  // pixels down.
  pic_arrow(p, c.x + 0.0f, c.y + (c.h - c.w) / 2.0f, static_cast<float>(c.w), dir, pic_rgba(255, 220, 60), k_ink);
}

void star_shape(Pic* p, const SpriteCell& c) {
  float r = std::min(c.w, c.h) / 2.0f;
  pic_star(p, c.x + c.w / 2.0f, c.y + c.h / 2.0f, r, k_ink);
  pic_star(p, c.x + c.w / 2.0f, c.y + c.h / 2.0f, r - 1.5f, pic_rgba(255, 230, 80));
}

void badge(Pic* p, const SpriteCell& c, int k) {
  static const u32 colours[5] = {pic_rgba(80, 220, 255), pic_rgba(255, 210, 40), pic_rgba(255, 90, 60),
                                 pic_rgba(80, 230, 90), pic_rgba(200, 90, 255)};
  pic_round_rect(p, c.x + 1.0f, c.y + 1.0f, c.w - 2.0f, c.h - 2.0f, 5.0f, k_ink);
  // The colours repeat after five, so badge 5 looks like badge 0.
  pic_round_rect(p, c.x + 2.0f, c.y + 2.0f, c.w - 4.0f, c.h - 4.0f, 4.0f, colours[k % 5]);
  text_in(p, c.label, c.x, c.y, c.w, c.h, k_white);
}

void digit_cell(Pic* p, const SpriteCell& c, u32 colour) {
  // Tighter margins than text_in, and the size may grow to the cell's height instead of stopping
  // at 40.
  int size = pic_fit_size(PIC_SANS_BOLD, c.label, c.w - 2, c.h - 1, c.h);
  pic_text_outlined(p, PIC_SANS_BOLD, size, c.x + c.w / 2.0f, c.y + (c.h + size * 0.72f) / 2.0f, c.label, colour,
                    k_ink, 1, PIC_CENTRE);
}

void draw_pieces(const SpriteDef& d, Pic* p) {
  float hue = hue_of(d);
  // Counts only the cells that end up as badges, so their order in the catalogue sets their
  // colours; a badge inserted early shifts the later ones.
  int badge_k = 0;
  for (const SpriteCell& c : d.cells) {
    // The first match wins, labels before sizes. An unlabelled frame cell of 24 by 24 therefore
    // becomes plain glass, not a badge, and takes no badge colour.
    if (c.label == "@arrowL") arrow_shape(p, c, 0);
    else if (c.label == "@arrowR") arrow_shape(p, c, 3);
    else if (c.label == "@star") star_shape(p, c);
    else if (c.label == "stage row") {
      glass(p, c.x, c.y, c.w, c.h, hue, 0.06f, 6.0f);
      // The dark well has a fixed place, columns 30 to 193 of the row, so the cell must be at
      // least 194 wide to hold it.
      pic_fill_rect(p, c.x + 30, c.y + 2, 164, c.h - 4, pic_rgba(0, 0, 0, 120));
    } else if (c.label.empty() && c.style == CELL_FRAME) {
      glass(p, c.x, c.y, c.w, c.h, hue + 20, 0.12f, 6.0f);
    } else if (c.w == 24 && c.h == 24) badge(p, c, badge_k++);
    else if (c.w == 28 && c.h == 24) digit_cell(p, c, pic_rgba(200, 240, 255));
    else if (c.w == 16 && c.h == 16) digit_cell(p, c, pic_rgba(255, 240, 120));
    else plate(p, c, hue);
  }
}

void draw_plates(const SpriteDef& d, Pic* p) {
  for (const SpriteCell& c : d.cells) {
    // Without a label, a cell is a window column when it is over three times as tall as wide, or
    // exactly 16 or 18 wide. At 20 wide, a height of 64 is a column but 60 is a plate.
    if (c.label.empty() && (c.h > 3 * c.w || c.w == 16 || c.w == 18)) frame_column(p, c, hue_of(d));
    else if (c.style == CELL_LEFT) {
      glass(p, c.x, c.y + 1, c.w, c.h - 2, hue_of(d), 0.02f, 6.0f);
      int size = pic_fit_size(PIC_SANS_BOLD, c.label, c.w - 16, c.h - 6, 20);
      pic_text_outlined(p, PIC_SANS_BOLD, size, c.x + 10.0f, c.y + (c.h + size * 0.72f) / 2.0f, c.label, k_white,
                        k_ink, 1);
    } else plate(p, c, hue_of(d));
  }
}

void draw_frames(const SpriteDef& d, Pic* p) {
  for (const SpriteCell& c : d.cells) frame_column(p, c, hue_of(d));
}

// A title band without cells: the purpose's words, large.
std::string title_words(const SpriteDef& d) {
  std::string s = d.purpose;
  // Each cut removes its first match, in this order: "course select title, nonstop" loses ",
  // nonstop", then " title", and ends as "COURSE SELECT". The leading space keeps " title" from
  // matching inside " subtitle".
  for (const char* cut : {", nonstop", " title", " subtitle"}) {
    size_t at = s.find(cut);
    if (at != std::string::npos) s.erase(at, std::string(cut).size());
  }
  // Must come after the cuts and before the capitals, since it compares the whole remaining text
  // in lower case.
  if (s == "course picture 99") s = "course";
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
  return s;
}

void draw_title(const SpriteDef& d, Pic* p) {
  float hue = hue_of(d);
  glass(p, 0, 0, p->w, p->h, hue, 0.08f, std::min(10.0f, p->h / 3.0f));
  for (int i = 0; i < 6; i++)
    pic_line(p, p->w - 60.0f + 10 * i, p->h + 0.0f, p->w - 40.0f + 10 * i, 0.0f, 3.0f, pic_hsv(hue + 30, 0.4f, 1.0f, 70));
  std::string words = title_words(d);
  // A subtitle drops the words taken from its purpose for one of two fixed lines. The lettering
  // comes after the slanted strokes, so a long title stays readable across them.
  if (d.purpose.find("subtitle") != std::string::npos) words = nonstop(d) ? "NONSTOP COURSES" : "COURSES WITH LIVES";
  text_in(p, words, 6, 0, p->w - 40, p->h, k_white, 26);
}

void draw_panel(const SpriteDef& d, Pic* p) {
  float hue = hue_of(d);
  glass(p, 0, 0, p->w, p->h, hue, 0.05f, 10.0f);
  // The frame is 84 high where there is room: a panel 60 high gets 48. Only panels over 120 high
  // get the heading and rule, measured from the bottom edge.
  pic_round_frame(p, 14.5f, 7.5f, p->w - 29.0f, std::min(84.0f, p->h - 12.0f), 4.0f, 2.0f, pic_hsv(hue, 0.2f, 0.95f));
  if (p->h > 120) {
    text_in(p, "STAGES", 20, p->h - 52, 110, 20, pic_rgba(200, 230, 255), 14);
    pic_fill_rect(p, 20, p->h - 30, p->w - 40, 2, pic_hsv(hue, 0.3f, 0.9f));
  }
}

void draw_cursor(const SpriteDef& d, Pic* p) {
  // Four frames, each a pixel further in. The mix runs 0, 0.25, 0.5, 0.75, so the outermost is
  // pure yellow and the innermost never quite reaches the orange.
  for (int i = 0; i < 4; i++)
    pic_round_frame(p, 1.5f + i, 1.5f + i, p->w - 3.0f - 2 * i, p->h - 3.0f - 2 * i, 10.0f, 1.5f,
                    pic_mix(pic_rgba(255, 240, 120), pic_rgba(255, 150, 40, 80), i / 4.0f));
  (void)d;
}

void draw_highlight(const SpriteDef& d, Pic* p) {
  for (const SpriteCell& c : d.cells) {
    pic_round_rect(p, c.x + 1.0f, c.y + 2.0f, c.w - 2.0f, c.h - 4.0f, 8.0f, pic_rgba(255, 230, 120, 110));
    pic_round_frame(p, c.x + 1.0f, c.y + 2.0f, c.w - 2.0f, c.h - 4.0f, 8.0f, 2.0f, pic_rgba(255, 250, 200, 220));
  }
}

void draw_cleared(const SpriteDef&, Pic* p) {
  float cx = p->w / 2.0f, cy = p->h / 2.0f, r = std::min(p->w, p->h) / 2.0f - 2;
  pic_ring(p, cx, cy, r, 5.0f, pic_rgba(255, 80, 60, 230));
  pic_ring(p, cx, cy, r - 8, 2.0f, pic_rgba(255, 80, 60, 200));
  for (int i = 0; i < 5; i++) {
    // Angles run from 1.2 to 1.8 pi. As y grows downwards this is the upper arc: the middle star,
    // at 1.5 pi, sits straight above the centre.
    float a = 3.14159f * (1.2f + 0.15f * i);
    pic_star(p, cx + std::cos(a) * (r - 14), cy + std::sin(a) * (r - 14), 4, pic_rgba(255, 200, 60));
  }
  pic_text_outlined(p, PIC_SANS_BOLD, 20, cx, cy + 7, "CLEAR", pic_rgba(255, 90, 60), k_white, 1, PIC_CENTRE);
}

void draw_grades(const SpriteDef& d, Pic* p) {
  for (const SpriteCell& c : d.cells) {
    if (c.label == "@star") {
      star_shape(p, c);
      continue;
    }
    pic_circle(p, c.x + c.w / 2.0f, c.y + c.h / 2.0f, c.w / 2.0f - 1, pic_rgba(30, 20, 60, 200));
    int size = pic_fit_size(PIC_SERIF_BOLD, c.label, c.w - 6, c.h - 8, 30);
    pic_text_outlined(p, PIC_SERIF_BOLD, size, c.x + c.w / 2.0f, c.y + (c.h + size * 0.72f) / 2.0f, c.label,
                      pic_rgba(255, 215, 60), pic_rgba(90, 40, 0), 1, PIC_CENTRE);
  }
}

void draw_name(const SpriteDef& d, Pic* p) {
  // Ids count from 124: 124 is hue 275 and letter A, 127 is hue 311 and letter D. A lower id would
  // give a character before A.
  float hue = 275.0f + 12.0f * static_cast<float>(d.id - 124);
  pic_panel(p, 0.5f, 0.5f, p->w - 1.0f, p->h - 1.0f, 6.0f, pic_hsv(hue, 0.55f, 0.55f), pic_hsv(hue, 0.75f, 0.18f),
            pic_hsv(hue, 0.25f, 1.0f));
  std::string name = std::string("MY COURSE ") + static_cast<char>('A' + d.id - 124);
  text_in(p, name, 4, 0, p->w - 8, p->h, k_white, 18);
}

void draw_marks(const SpriteDef& d, Pic* p) {
  for (const SpriteCell& c : d.cells) {
    // Only the start of the label is tested; any other label, even an empty one, gets the blue
    // tone.
    bool one = c.label.rfind("1P", 0) == 0;
    u32 tone = one ? pic_rgba(255, 120, 60) : pic_rgba(60, 160, 255);
    pic_round_rect(p, c.x + 1.0f, c.y + 1.0f, c.w - 2.0f, c.h - 2.0f, 8.0f, tone);
    pic_round_frame(p, c.x + 1.0f, c.y + 1.0f, c.w - 2.0f, c.h - 2.0f, 8.0f, 1.5f, k_white);
    text_in(p, c.label, c.x, c.y, c.w, c.h, k_white, 16);
  }
}

struct Art {
  const char* name;
  void (*draw)(const SpriteDef&, Pic*);
};
// Both public functions search this table, so a new picture needs just its entry here to be known
// and drawn.
constexpr Art k_arts[] = {
    {"course_pieces", draw_pieces}, {"course_plates", draw_plates},   {"course_frames", draw_frames},
    {"course_title", draw_title},   {"course_panel", draw_panel},     {"course_cursor", draw_cursor},
    {"course_highlight", draw_highlight}, {"course_cleared", draw_cleared}, {"course_grades", draw_grades},
    {"course_name", draw_name},     {"course_marks", draw_marks},
};

} // namespace

bool course_art_known(const std::string& name) {
  for (const Art& a : k_arts)
    if (name == a.name) return true;
  return false;
}

// The art name must match exactly; on false the canvas has not been touched.
bool course_art_draw(const SpriteDef& d, Pic* p) {
  for (const Art& a : k_arts)
    if (d.art == a.name) {
      a.draw(d, p);
      return true;
    }
  return false;
}
