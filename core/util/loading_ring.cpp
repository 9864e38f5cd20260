// The loading ring: a shaded disc of 65 spokes drawn into packet channel 0
// 276 pixels right of and 180 below the screen centre, growing from nothing
// to 127 pixels over 256 frames while it fades, with a light that runs round
// once every 64 frames.
#include "core/util.h"

#include "render/render.h" // gs_pkt_ptr, gs_pkt_advance, gs_pkt_room

namespace {

s16 g_phase; // 0..255

// GIF tag: 130 vertices of RGBAQ and XYZ2, packed, end of packet, with a
// Gouraud-shaded anti-aliased triangle strip (PRIM 0x8C).
constexpr u64 RING_VERTS = 130;
constexpr u64 PRIM_STRIP_GOURAUD_AA = 0x8C;
constexpr u64 GIF_EOP = 1ull << 15;
constexpr u64 GIF_PRE = 1ull << 46;
constexpr u64 RING_TAG_LO = RING_VERTS | GIF_EOP | GIF_PRE | PRIM_STRIP_GOURAUD_AA << 47 | 2ull << 60;
constexpr u64 RING_TAG_HI = 0x51; // RGBAQ (1), then XYZ2 (5)

// Centre in the GS's 1/16-pixel units.
constexpr int CENTRE_X = 16 * 2324;
constexpr int CENTRE_Y = 16 * 2228;

gs_qword* put_colour(gs_qword* q, int r, int g, int b, int a) {
  q->lo = static_cast<u64>(r) | static_cast<u64>(g) << 32;
  q->hi = static_cast<u64>(b) | static_cast<u64>(a) << 32;
  return q + 1;
}

gs_qword* put_xyz(gs_qword* q, int x, int y) {
  q->lo = static_cast<u64>(x & 0xFFFF) | static_cast<u64>(y & 0xFFFF) << 32;
  q->hi = 0; // depth 0
  return q + 1;
}

} // namespace

void loading_ring_reset() { g_phase = 0; }
int loading_ring_phase() { return g_phase; }

void loading_ring_draw() {
  int phase = g_phase;
  int r = phase / 2;
  g_phase = static_cast<s16>((phase + 1) % 256);
  // The tag and two quadwords per vertex; a full channel draws no ring.
  if (gs_pkt_room(0) < 1 + 2 * RING_VERTS) return;
  gs_qword* start = gs_pkt_ptr(0);
  gs_qword* q = start;
  *q++ = {RING_TAG_LO, RING_TAG_HI};
  for (int i = 0; i <= 64; i++) {
    int v = 160 + isin(64 * (i - phase)) * 64 / 4096 - 2 * phase;
    if (v < 0) v = 0;
    q = put_colour(q, 2 * v / 3, 3 * v / 4, v, 127);
    q = put_xyz(q, CENTRE_X + r * icos(64 * i) / 256, CENTRE_Y + r * isin(64 * i) / 256);
    q = put_colour(q, 0, 0, 0, 127);
    q = put_xyz(q, CENTRE_X, CENTRE_Y);
  }
  gs_pkt_advance(0, static_cast<u32>(q - start));
}
