// The picture toolkit of the content tools: an RGBA canvas with antialiased
// shapes (rectangles, rounded panels and frames, gradients, circles and
// rings, lines, polygons, arrows), text through FreeType with the DejaVu
// fonts, quantisation to 16 or 256 colours, PNG files, and conversion to
// and from the system's picture file (render/tcb).
//
// Colours are 0xAABBGGRR with alpha 255 opaque; pictures hold them the GS's
// way, with 0x80 as full alpha, and the conversion scales between the two.
#pragma once

#include "platform/types.h"

#include <string> // file names, messages
#include <vector> // pixels, palettes, picture bytes

struct Pic {
  int w = 0, h = 0;
  std::vector<u32> px; // rows top to bottom
};

constexpr u32 pic_rgba(u32 r, u32 g, u32 b, u32 a = 255) { return r | g << 8 | b << 16 | a << 24; }
constexpr u32 pic_r(u32 c) { return c & 0xFF; }
constexpr u32 pic_g(u32 c) { return (c >> 8) & 0xFF; }
constexpr u32 pic_b(u32 c) { return (c >> 16) & 0xFF; }
constexpr u32 pic_a(u32 c) { return c >> 24; }
// c with its alpha multiplied by a / 255.
u32 pic_fade(u32 c, u32 a);
// The colour t (0..1) of the way from a to b.
u32 pic_mix(u32 a, u32 b, float t);
// A colour by hue (0..360), saturation and value (0..1).
u32 pic_hsv(float h, float s, float v, u32 a = 255);

// pic_draw.cpp: the canvas and its shapes. Coordinates are pixels; shapes
// given by float coordinates are antialiased by their coverage.
Pic pic_new(int w, int h, u32 fill = 0);
// Blends c over the pixel with the coverage cov (0..1).
void pic_plot(Pic* p, int x, int y, u32 c, float cov = 1.0f);
void pic_fill_rect(Pic* p, int x, int y, int w, int h, u32 c);
void pic_frame_rect(Pic* p, int x, int y, int w, int h, int thick, u32 c);
// Vertical (or horizontal) gradient from c0 to c1.
void pic_gradient(Pic* p, int x, int y, int w, int h, u32 c0, u32 c1, bool horizontal = false);
void pic_round_rect(Pic* p, float x, float y, float w, float h, float radius, u32 c);
void pic_round_frame(Pic* p, float x, float y, float w, float h, float radius, float thick, u32 c);
// A rounded panel: a vertical gradient body, a light top edge and a frame.
void pic_panel(Pic* p, float x, float y, float w, float h, float radius, u32 top, u32 bottom, u32 frame);
void pic_circle(Pic* p, float cx, float cy, float r, u32 c);
void pic_ring(Pic* p, float cx, float cy, float r, float thick, u32 c);
void pic_line(Pic* p, float x0, float y0, float x1, float y1, float thick, u32 c);
// A filled polygon of n points (x, y pairs), even-odd rule.
void pic_polygon(Pic* p, const float* xy, int n, u32 c);
// The signed distance from (px, py) to the polygon's edge: negative inside.
float pic_polygon_distance(const float* xy, int n, float px, float py);
// An arrow in a square of side s at (x, y) pointing 0 left, 1 down, 2 up,
// 3 right, filled with c and outlined with `edge`.
void pic_arrow(Pic* p, float x, float y, float s, int dir, u32 c, u32 edge);
// A five-pointed star centred on (cx, cy).
void pic_star(Pic* p, float cx, float cy, float r, u32 c);
// Copies src over dst at (x, y), blending by src's alpha.
void pic_blit(Pic* dst, const Pic& src, int x, int y);

// pic_text.cpp: text. Fonts are named by their DejaVu face; PIC_GOTHIC is a
// Japanese Gothic covering JIS X 0208.
enum PicFace { PIC_SANS, PIC_SANS_BOLD, PIC_MONO, PIC_MONO_BOLD, PIC_SERIF_BOLD, PIC_GOTHIC, PIC_FACES };
enum PicAlign { PIC_LEFT, PIC_CENTRE, PIC_RIGHT };
// One code point as UTF-8.
std::string pic_utf8(u32 code);
// Width in pixels of UTF-8 text at a pixel size.
int pic_text_width(PicFace face, int size, const std::string& text);
// Draws text with its baseline at y; x is the left edge, centre or right
// edge by `align`. The result is the width drawn.
int pic_text(Pic* p, PicFace face, int size, float x, float y, const std::string& text, u32 c,
             PicAlign align = PIC_LEFT);
// Text with a dark outline of `edge` pixels, for labels over any colour.
int pic_text_outlined(Pic* p, PicFace face, int size, float x, float y, const std::string& text, u32 c,
                      u32 edge_colour, int edge, PicAlign align = PIC_LEFT);
// A single glyph's coverage (0..255), w by h, placed with its cell's
// top-left at (0, 0) and its baseline at `baseline`; monochrome hinting when
// `crisp`; centred across w when x_off is negative; narrowed by x_scale. For
// glyph sheets.
std::vector<u8> pic_glyph(PicFace face, int size, u32 code, int w, int h, int baseline, bool crisp, int x_off = 0,
                          float x_scale = 1.0f);
// The largest pixel size whose text fits w by h.
int pic_fit_size(PicFace face, const std::string& text, int w, int h, int max_size);

// pic_quant.cpp: colour reduction. Quantises to at most n colours (median
// cut over RGBA); index i of the result uses palette entry indices[i].
struct PicIndexed {
  int w = 0, h = 0;
  std::vector<u8> index;
  std::vector<u32> palette;
};
PicIndexed pic_quantise(const Pic& p, int n);
// Each pixel's nearest colour of a given palette.
PicIndexed pic_map_to(const Pic& p, const std::vector<u32>& palette);
// A grey drawing as 16 shade indices over `palette`: 0 where it is clear
// (alpha below 100), 1 for its outline (grey below 40), 2-15 by grey level.
PicIndexed pic_shade_indexed(const Pic& grey, const std::vector<u32>& palette);

// pic_png.cpp: PNG files (8-bit RGBA). A reader refuses a picture wider or
// taller than PIC_PNG_MAX_SIDE before it makes room for its pixels.
constexpr int PIC_PNG_MAX_SIDE = 4096;
bool pic_png_read(const std::string& path, Pic* out, std::string* error);
// The same for a PNG file's bytes; `name` heads the messages.
bool pic_png_read_bytes(const u8* data, size_t size, const std::string& name, Pic* out, std::string* error);
bool pic_png_write(const std::string& path, const Pic& p, std::string* error);

// pic_tcb.cpp: the system's picture file. Direct types 1-3 take the canvas;
// indexed types 4-5 take an indexed picture whose palette has 16 or 256
// colours (a 4-bit picture may carry 256: sixteen palettes of 16).
std::vector<u8> pic_tcb_direct(const Pic& p, u32 type);
std::vector<u8> pic_tcb_indexed(const PicIndexed& p, u32 type);
// Quantises as the type needs and writes the picture.
std::vector<u8> pic_tcb_from(const Pic& p, u32 type);
// Decodes a picture file to a canvas (palette p of a 4-bit picture with 256
// colours); false with a message for a damaged file.
bool pic_tcb_decode(const u8* data, u32 len, int palette, Pic* out, std::string* error);

// File helpers.
bool pic_file_read(const std::string& path, std::vector<u8>* out);
bool pic_file_write(const std::string& path, const std::vector<u8>& data);
