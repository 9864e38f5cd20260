// The song banners: for every song a wheel strip (a light plate that the
// wheel tints by the song's category, its title, and its artist on the
// lower band the cursor row shows) and a large banner whose backdrop is
// drawn from the song's genre, with its title, artist and tempo.
#include "tools/mkselart/selart.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws a strip and a large banner for a song, and a fixed pair for the random entry. Both song
// pictures look up the genre's hues and motif in one table. The strip uses them as they are, while
// the banner seeds a generator from the song, takes a hue shift from it first and then hands the
// same generator to motif. Painting runs from back to front: backdrop, motif, dark band, words,
// tag and frame, so a step moved earlier would be covered by the later ones.
const u32 INK = pic_rgba(255, 255, 255);
const u32 DARK = pic_rgba(16, 18, 34);

// Both hues are degrees on the colour wheel. The drawing code adds offsets to them without
// wrapping, so pic_hsv can receive values outside 0 to 360: eurobeat's 330 with a shift of 10 and
// the gradient's 25 makes 365.
struct GenreLook {
  const char* genre;
  float hue;      // the backdrop's hue
  float accent;   // the motif's hue
  int motif;
};

// Stored as a plain int in GenreLook. The switch in motif has no default, so a new value without a
// case there would draw no motif.
enum { M_SPEED, M_WAVES, M_GRID, M_DOTS, M_BOLT, M_STRIPES, M_SUN, M_BARS, M_HORIZON, M_ZIGZAG, M_TILES, M_BLOCKS,
       M_CURVES, M_SPRAY };

// The first entry is also the fallback for a genre that is not listed, so putting another one
// first changes how such songs look.
const GenreLook k_looks[] = {
    {"eurobeat", 330, 30, M_SPEED},   {"trance", 240, 190, M_WAVES},  {"techno", 160, 110, M_GRID},
    {"jpop", 320, 50, M_DOTS},        {"hardcore", 0, 50, M_BOLT},    {"rock", 15, 40, M_STRIPES},
    {"latin", 35, 55, M_SUN},         {"house", 275, 45, M_BARS},     {"synthwave", 300, 30, M_HORIZON},
    {"dnb", 180, 150, M_ZIGZAG},      {"disco", 285, 200, M_TILES},   {"breakbeat", 50, 0, M_BLOCKS},
    {"waltz", 175, 45, M_CURVES},     {"hiphop", 25, 200, M_SPRAY},
};

// The comparison is exact and the table is in lower case: "Rock" does not match "rock" and gets
// the first entry.
const GenreLook& look_of(const std::string& genre) {
  for (const GenreLook& l : k_looks)
    if (genre == l.genre) return l;
  return k_looks[0];
}

// A small generator of the song's own: the same song draws the same.
struct Rng {
  u32 s;
  // One step of a linear congruential generator, with the multiplication wrapping at 32 bits. The
  // lowest eight bits are dropped because they repeat after short periods in such a generator. The
  // 16 bits above them are divided by 65535, so the result runs from 0 to 1 with both ends
  // possible.
  float next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>((s >> 8) & 0xFFFF) / 65535.0f;
  }
};

// Draws over the backdrop already on the canvas. Each call of next() moves the song's generator
// on, so adding, removing or reordering calls in a case changes the banners of the songs with that
// motif.
void motif(Pic* p, const GenreLook& g, Rng* r, float shift) {
  // Both colours are translucent, so the backdrop shows through. The second is 30 degrees further
  // round the wheel, paler and fainter, and the cases mostly alternate between the two.
  u32 a = pic_hsv(g.accent + shift, 0.75f, 1.0f, 150);
  u32 b = pic_hsv(g.accent + shift + 30, 0.5f, 1.0f, 100);
  int w = p->w, h = p->h;
  switch (g.motif) {
  case M_SPEED:
    for (int i = 0; i < 14; i++) {
      // Streaks that rise 20 pixels while running 60 to 140 pixels to the right, so they all lean
      // the same way at slightly different angles.
      float y = r->next() * h, x = r->next() * w;
      pic_line(p, x, y, x + 60 + 80 * r->next(), y - 20, 2.5f + 3 * r->next(), i % 2 ? a : b);
    }
    break;
  case M_WAVES:
    for (int k = 0; k < 6; k++)
      for (int x = 0; x < w; x += 2) {
        // The end of a segment uses the same formula as the start of the next, two pixels on, so
        // the curve has no breaks. The swing grows from 8 pixels on the first wave to 28 on the
        // sixth, and k also moves the phase.
        float y0 = h * 0.5f + std::sin(x * 0.04f + k + shift) * (8 + 4 * k);
        float y1 = h * 0.5f + std::sin((x + 2) * 0.04f + k + shift) * (8 + 4 * k);
        pic_line(p, static_cast<float>(x), y0, x + 2.0f, y1, 1.2f, k % 2 ? a : b);
      }
    break;
  case M_GRID:
    for (int x = 0; x < w; x += 16) pic_line(p, static_cast<float>(x), 0, static_cast<float>(x), static_cast<float>(h), 1, b);
    for (int y = 0; y < h; y += 16) pic_line(p, 0, static_cast<float>(y), static_cast<float>(w), static_cast<float>(y), 1, b);
    for (int i = 0; i < 10; i++) {
      // The random value picks a whole cell before it is scaled back to pixels: 0.5 on a width of
      // 256 gives cell 8, at x 128. The 13-pixel fill starts 2 pixels in, which keeps it off the
      // grid lines on both sides.
      int x = static_cast<int>(r->next() * (w / 16)) * 16, y = static_cast<int>(r->next() * (h / 16)) * 16;
      pic_fill_rect(p, x + 2, y + 2, 13, 13, a);
    }
    break;
  case M_DOTS:
    for (int i = 0; i < 24; i++) {
      float x = r->next() * w, y = r->next() * h, rr = 3 + 9 * r->next();
      if (i % 3 == 0) pic_star(p, x, y, rr, a);
      else pic_circle(p, x, y, rr, i % 2 ? a : b);
    }
    break;
  case M_BOLT:
    for (int k = 0; k < 3; k++) {
      // The bolts start near 40, 120 and 200 with up to 20 pixels of play. Their points reach from
      // x - 6 to x + 22, so on a 256-pixel banner they stay between 34 and 242.
      float x = 40 + k * 80 + 20 * r->next();
      float pts[12] = {x, 0, x + 18, 0, x + 6, h * 0.45f, x + 22, h * 0.45f, x - 6, static_cast<float>(h), x + 2,
                       h * 0.55f};
      pic_polygon(p, pts, 6, a);
    }
    break;
  case M_STRIPES:
    // Each bar leans 40 pixels to the right on its way up, so the count starts left of the canvas
    // to reach the upper left corner too. With a pitch of 22 and up to 10 pixels of play, bars 10
    // wide do not touch.
    for (int i = -4; i < 16; i++) {
      float x = i * 22.0f + 10 * r->next();
      float pts[8] = {x, static_cast<float>(h), x + 10, static_cast<float>(h), x + 50, 0, x + 40, 0};
      pic_polygon(p, pts, 4, i % 2 ? a : b);
    }
    break;
  case M_SUN: {
    float cx = w * 0.82f, cy = h * 0.55f;
    for (int i = 0; i < 18; i++) {
      // Eighteen rays 20 degrees apart, each about 7 degrees wide. Their length of 300 is more
      // than the banner's width, so they run off the canvas in every direction. The song's shift
      // turns the whole fan by at most 0.15 radians.
      float t = i * 3.14159f / 9 + shift * 0.01f;
      float pts[6] = {cx, cy, cx + 300 * std::cos(t), cy + 300 * std::sin(t), cx + 300 * std::cos(t + 0.12f),
                      cy + 300 * std::sin(t + 0.12f)};
      pic_polygon(p, pts, 3, b);
    }
    pic_circle(p, cx, cy, 22, a);
    break;
  }
  case M_BARS:
    for (int i = 0; i < 22; i++) {
      // Heights run from 10 to h - 4, which is 76 on the 80-pixel banner, so the tallest bar still
      // leaves a gap at the top.
      float bh = 10 + (h - 14) * r->next();
      pic_fill_rect(p, 4 + i * 12, h - static_cast<int>(bh), 8, static_cast<int>(bh), i % 3 ? b : a);
    }
    break;
  case M_HORIZON: {
    pic_circle(p, w * 0.7f, h * 0.5f, 26, pic_hsv(g.accent + 20, 0.8f, 1.0f, 150));
    // The floor of the scene: level lines every 5 pixels below 0.6 of the height, then lines that
    // fan out from one point on that horizon and reach the bottom edge 40 pixels apart.
    for (int y = static_cast<int>(h * 0.6f); y < h; y += 5) pic_line(p, 0, static_cast<float>(y), static_cast<float>(w), static_cast<float>(y), 1, a);
    for (int i = -8; i <= 8; i++) pic_line(p, w * 0.7f, h * 0.6f, w * 0.7f + i * 40, static_cast<float>(h), 1, a);
    break;
  }
  case M_ZIGZAG:
    for (int k = 0; k < 4; k++)
      for (int x = 0; x < w; x += 16) {
        // Four rows 18 pixels apart. Each 16-pixel step goes down 8 and back up to the row's own
        // height, so the next step joins on.
        float y = 10 + k * 18.0f;
        pic_line(p, static_cast<float>(x), y, x + 8.0f, y + 8, 2, k % 2 ? a : b);
        pic_line(p, x + 8.0f, y + 8, x + 16.0f, y, 2, k % 2 ? a : b);
      }
    break;
  case M_TILES:
    // About 45 tiles in a hundred are filled. A filled tile takes a second random value for its
    // hue, so changing the threshold also changes the pattern of the tiles after it.
    for (int y = 0; y < h; y += 10)
      for (int x = 0; x < w; x += 10)
        if (r->next() < 0.45f) pic_fill_rect(p, x + 1, y + 1, 8, 8, pic_hsv(g.accent + 60 * r->next(), 0.3f, 1.0f, 90));
    break;
  case M_BLOCKS:
    for (int i = 0; i < 16; i++) {
      int x = static_cast<int>(r->next() * w), y = static_cast<int>(r->next() * h);
      pic_fill_rect(p, x, y, 10 + static_cast<int>(30 * r->next()), 6 + static_cast<int>(14 * r->next()), i % 2 ? a : b);
    }
    break;
  case M_CURVES:
    // The rings' centre lies below the bottom edge, at 88 on an 80-pixel canvas, so only arcs of
    // them are seen.
    for (int k = 0; k < 5; k++) pic_ring(p, w * 0.85f, h * 1.1f, 30.0f + 22 * k, 1.5f, k % 2 ? a : b);
    break;
  case M_SPRAY:
    for (int i = 0; i < 140; i++) {
      // The exponent spreads the dots outward, since a plain random radius would crowd them at the
      // centre: 0.5 becomes about 0.66, or 40 of the 60 pixels. The height is squeezed to 0.6, so
      // a dot reaches at most 36 + 3 pixels from the middle row.
      float t = r->next() * 6.283f, d = std::pow(r->next(), 0.6f) * 60;
      pic_circle(p, w * 0.75f + std::cos(t) * d, h * 0.5f + std::sin(t) * d * 0.6f, 1 + 2 * r->next(), a);
    }
    break;
  }
}

// Changes only the ASCII letters a to z; other bytes, such as those of UTF-8 characters, pass
// through unchanged.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

} // namespace

// Uses the genre's hues without the song's shift, so strips of one genre share their colours. The
// plate takes the upper 32 rows and the band the 16 below.
Pic selart_strip(const SelSong& s) {
  const GenreLook& g = look_of(s.genre);
  Pic p = pic_new(162, 48, 0);
  // A light plate that takes the wheel's tint; the genre's colour in its tab.
  sel_gloss(&p, 0.5f, 0.5f, 161, 31, 6, pic_rgba(250, 250, 255), pic_rgba(176, 182, 200), pic_rgba(255, 255, 255));
  pic_round_rect(&p, 3, 3, 10, 26, 3, pic_hsv(g.hue, 0.7f, 0.95f));
  pic_round_rect(&p, 5, 5, 3, 22, 1.5f, pic_hsv(g.accent, 0.6f, 1.0f));
  // The title shrinks from size 19 until it fits 142 by 22 pixels. The baseline moves with the
  // size to keep capitals centred on row 16: size 19 puts it at 22.84.
  int size = pic_fit_size(PIC_SANS_BOLD, s.title, 142, 22, 19);
  pic_text(&p, PIC_SANS_BOLD, size, 17, 16 + size * 0.36f, s.title, DARK);
  // The lower band the cursor row shows: artist and tempo.
  pic_round_rect(&p, 2, 31, 158, 16, 5, pic_rgba(20, 24, 52, 235));
  std::string line = s.artist;
  // The artist's 112 pixels from x 8 end at 120, which leaves the space up to 156 for the tempo,
  // set from the right.
  int asz = pic_fit_size(PIC_SANS, line, 112, 13, 11);
  pic_text(&p, PIC_SANS, asz, 8, 43, line, pic_rgba(220, 230, 255));
  pic_text(&p, PIC_SANS_BOLD, 10, 156, 43, std::to_string(s.bpm) + " BPM", pic_hsv(g.accent, 0.5f, 1.0f), PIC_RIGHT);
  return p;
}

Pic selart_banner(const SelSong& s) {
  const GenreLook& g = look_of(s.genre);
  Rng r{s.seed ^ 0x9E3779B9u};
  // The generator's first value becomes a hue shift from -15 to 15, so songs of one genre differ a
  // little: 0.9 gives 12. It must be drawn before motif, which goes on from the same state.
  float shift = (r.next() - 0.5f) * 30;
  Pic p = pic_new(256, 80, 0);
  pic_gradient(&p, 0, 0, 256, 80, pic_hsv(g.hue + shift, 0.75f, 0.55f), pic_hsv(g.hue + shift + 25, 0.85f, 0.14f));
  motif(&p, g, &r, shift);
  // A dark band for the words, then the words.
  Pic band = pic_new(256, 80, 0);
  // The band starts at row 36 and deepens from alpha 40 to 170, so the words stand out while the
  // motif still shows through.
  pic_gradient(&band, 0, 36, 256, 44, pic_rgba(0, 0, 0, 40), pic_rgba(0, 0, 0, 170));
  pic_blit(&p, band, 0, 0);
  sel_text_box(&p, PIC_SANS_BOLD, s.title, 8, 22, 240, 38, 30, INK, pic_hsv(g.accent, 0.35f, 1.0f), 2);
  sel_text_box(&p, PIC_SANS, s.artist, 10, 58, 170, 18, 14, pic_rgba(235, 240, 255), pic_rgba(190, 200, 230), 1,
               PIC_LEFT);
  // The genre tag at the top right.
  std::string tag = upper(s.genre);
  // The tag grows to the left from a fixed right edge at 250, with 6 pixels of padding on each
  // side. Text 40 wide makes a plate of 52 that starts at 198, with the text from 204 to 244.
  int tw = pic_text_width(PIC_SANS_BOLD, 11, tag) + 12;
  pic_round_rect(&p, 250.0f - tw, 5, static_cast<float>(tw), 15, 7, pic_rgba(10, 10, 20, 190));
  pic_text(&p, PIC_SANS_BOLD, 11, 244.0f - (tw - 12), 16, tag, pic_hsv(g.accent, 0.5f, 1.0f));
  pic_frame_rect(&p, 0, 0, 256, 80, 1, pic_rgba(255, 255, 255, 120));
  return p;
}

// Keeps the size, plate and band of a song's strip, with fixed colours and words in place of a
// song's.
Pic selart_random_strip() {
  Pic p = pic_new(162, 48, 0);
  sel_gloss(&p, 0.5f, 0.5f, 161, 31, 6, pic_rgba(220, 200, 255), pic_rgba(120, 80, 200), INK);
  sel_text_box(&p, PIC_SANS_BOLD, "RANDOM", 10, 3, 142, 26, 20, INK, pic_rgba(255, 230, 120), 1);
  pic_round_rect(&p, 2, 31, 158, 16, 5, pic_rgba(20, 24, 52, 235));
  sel_text_box(&p, PIC_SANS, "any song may come up", 6, 32, 150, 14, 11, pic_rgba(220, 230, 255), INK, 0);
  return p;
}

Pic selart_random_banner() {
  Pic p = pic_new(256, 80, 0);
  pic_gradient(&p, 0, 0, 256, 80, pic_rgba(150, 90, 250), pic_rgba(30, 10, 70));
  // There is no song to take a seed from, so the scatter of question marks starts from a fixed
  // one. They are translucent, have no outline and are drawn before the words, which stay on top.
  Rng r{12345};
  for (int i = 0; i < 18; i++)
    sel_text(&p, PIC_SANS_BOLD, 12 + static_cast<int>(20 * r.next()), r.next() * 240, 14 + r.next() * 70, "?",
             pic_rgba(255, 255, 255, 80), pic_rgba(200, 180, 255, 60), 0);
  sel_text_box(&p, PIC_SANS_BOLD, "RANDOM", 16, 10, 224, 44, 40, INK, pic_rgba(255, 230, 120), 2);
  sel_text_box(&p, PIC_SANS, "one of the songs, by chance", 16, 54, 224, 20, 14, pic_rgba(230, 220, 255), INK, 1);
  return p;
}
