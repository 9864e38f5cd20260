// The music select's pictures: the sheets of texture bank 3 and the
// resident sprite pack that the song wheel's screen draws (letters and
// folder plate, titles, information and difficulty panels, sort labels,
// read-out digits, join prompt, special rows and banners, the NEW mark),
// and the song banners of the banner pack, each designed from the song's
// title, artist and genre.
#pragma once

#include "tools/pic/pic.h"

#include <string>
#include <vector>

// A sheet: its sprite number, size, picture type and canvas.
struct SelSheet {
  int id;
  u32 type;
  Pic pic;
};
std::vector<SelSheet> selart_sheets();

struct SelSong {
  int dance;
  std::string title, artist, genre;
  int bpm;
  u32 seed;
};
// The wheel's strip (162 by 48) and the large banner (256 by 80).
Pic selart_strip(const SelSong& s);
Pic selart_banner(const SelSong& s);
// The random entry's pair.
Pic selart_random_strip();
Pic selart_random_banner();

// selart_draw.cpp: shared strokes.
// Text filled top to bottom from c0 to c1 over a dark outline.
void sel_text(Pic* p, PicFace face, int size, float x, float base, const std::string& text, u32 c0, u32 c1,
              int edge, PicAlign align = PIC_LEFT);
// Text fitted into a box (the largest size up to max_size), centred.
void sel_text_box(Pic* p, PicFace face, const std::string& text, int x, int y, int w, int h, int max_size, u32 c0,
                  u32 c1, int edge, PicAlign align = PIC_CENTRE);
// A glossy bar: body gradient, a light upper half and a frame.
void sel_gloss(Pic* p, float x, float y, float w, float h, float r, u32 top, u32 bottom, u32 frame);
// Clears a rectangle to transparent.
void sel_clear(Pic* p, int x, int y, int w, int h);
