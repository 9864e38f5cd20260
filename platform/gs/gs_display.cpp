// The display: the two read circuits take their frame buffers from local
// memory (DISPFB1/2) into their rectangles of the screen (DISPLAY1/2); the
// merge circuit lays circuit 1 over circuit 2 or the background colour
// with a fixed alpha or circuit 1's own (PMODE). The host sees the screen
// as 640 by 448 pixels: 2,560 video clocks from clock 636 across, and the
// 448 frame lines from line 50 down in interlaced modes (224 lines from
// line 25, each shown twice, otherwise).
//
// In interlaced mode with FFMD 1 each field reads its circuit's buffer
// line by line, so a 224-line buffer fills the field; with FFMD 0 a field
// reads every other line of a 448-line buffer, and both fields together
// show the whole buffer.
//
// The pictures are made a line at a time from the registers decoded once:
// each circuit's buffer columns per picture pixel are worked out once, a
// row whose columns step one pixel at a time is read a column row (eight
// pixels) at a time, and a line that shows the same buffer rows as the line
// before it is a copy of it. With the fast path off, each pixel goes the
// plain way (compose_line), which the tests compare the lines with.
//
// Needs: local memory and the privileged registers.
// Leaves out: the analog output (no flicker filter, no colour bars).
#include "platform/gs/gs_int.h"

#include <emmintrin.h> // SSE2

#include <algorithm> // min
#include <cstring>   // memcpy

namespace {

constexpr u32 REF_DX = 636;   // video clock of the picture's left edge
constexpr u32 REF_DY = 50;    // frame line of its top edge (interlaced)
constexpr u32 REF_DY_NI = 25; // the same, non-interlaced

struct DisplayWork {
  u8 picture[GS_PICTURE_W * GS_PICTURE_H * 4]; // the kept picture of host_gs_scanout
};
DisplayWork g_disp;

struct Circuit {
  bool on;
  u32 psm;
  GsRows rows;
  u32 dbx, dby;
  u32 dx, dy, magh, magv, dw, dh;
};

Circuit circuit(bool on, u64 dispfb, u64 display) {
  Circuit c;
  c.on = on;
  c.psm = gs_get(dispfb, DISPFB_PSM);
  gs_rows_init(&c.rows, c.psm, gs_get(dispfb, DISPFB_FBP) * 32, gs_get(dispfb, DISPFB_FBW));
  c.dbx = gs_get(dispfb, DISPFB_DBX), c.dby = gs_get(dispfb, DISPFB_DBY);
  c.dx = gs_get(display, DISPLAY_DX), c.dy = gs_get(display, DISPLAY_DY);
  c.magh = gs_get(display, DISPLAY_MAGH) + 1, c.magv = gs_get(display, DISPLAY_MAGV) + 1;
  c.dw = gs_get(display, DISPLAY_DW), c.dh = gs_get(display, DISPLAY_DH);
  return c;
}

// The buffer row circuit c shows on picture line py, or -1.
s32 buffer_row(const Circuit& c, u32 py, bool interlaced, bool ffmd) {
  if (!c.on) return -1;
  s32 line = interlaced ? static_cast<s32>(REF_DY + py) : static_cast<s32>(REF_DY_NI + py / 2);
  s32 r = line - static_cast<s32>(c.dy);
  if (r < 0 || r > static_cast<s32>(c.dh)) return -1;
  if (interlaced && ffmd) r >>= 1;
  return static_cast<s32>(c.dby) + r / static_cast<s32>(c.magv);
}

// One circuit's pixel as RGBA, alpha 0x80 meaning one.
u32 read_pixel(const Circuit& c, u32 base, u32 yx, u32 bx) {
  u32 a = (base + (c.rows.xt[bx & 2047] ^ yx)) & c.rows.mask;
  switch (c.psm) {
  case GS_PSMCT24: return (gs_vram32()[a] & 0xFFFFFF) | 0x80000000u;
  case GS_PSMCT16: case GS_PSMCT16S: return gs_expand16(gs_vram16()[a], 0, 0x80, 0);
  default: return gs_vram32()[a];
  }
}

// Circuit 1's pixel p over `lower`, weighed out of 255 by the fixed alpha
// or p's own (ALP 255 and pixel alpha 0x80 are whole).
u32 merge_pixel(u32 p, u32 lower, bool fixed_alpha, u32 alp) {
  u32 w = fixed_alpha ? alp : std::min<u32>(p >> 24, 0x80) * 255 / 0x80;
  u32 out = 0;
  for (int sh = 0; sh < 24; sh += 8)
    out |= ((((p >> sh) & 0xFF) * w + ((lower >> sh) & 0xFF) * (255 - w) + 127) / 255) << sh;
  return out;
}

void compose_line(u32 py, u8* row) {
  u64 pmode = gs_priv_read(GS_PMODE), smode2 = gs_priv_read(GS_SMODE2), bg = gs_priv_read(GS_BGCOLOR);
  bool interlaced = gs_get(smode2, SMODE2_INT), ffmd = gs_get(smode2, SMODE2_FFMD);
  Circuit c1 = circuit(gs_get(pmode, PMODE_EN1), gs_priv_read(GS_DISPFB1), gs_priv_read(GS_DISPLAY1));
  Circuit c2 = circuit(gs_get(pmode, PMODE_EN2), gs_priv_read(GS_DISPFB2), gs_priv_read(GS_DISPLAY2));
  s32 r1 = buffer_row(c1, py, interlaced, ffmd), r2 = buffer_row(c2, py, interlaced, ffmd);
  u32 b1 = 0, y1 = 0, b2 = 0, y2 = 0;
  if (r1 >= 0) gs_row(&c1.rows, static_cast<u32>(r1), &b1, &y1);
  if (r2 >= 0) gs_row(&c2.rows, static_cast<u32>(r2), &b2, &y2);
  bool over_bg = gs_get(pmode, PMODE_SLBG);
  bool fixed_alpha = gs_get(pmode, PMODE_MMOD);
  u32 alp = gs_get(pmode, PMODE_ALP);
  u32 bgc = gs_get(bg, BGCOLOR_R) | gs_get(bg, BGCOLOR_G) << 8 | gs_get(bg, BGCOLOR_B) << 16;
  for (u32 px = 0; px < GS_PICTURE_W; px++) {
    u32 vck = REF_DX + 4 * px;
    auto column = [vck](const Circuit& c) -> s32 {
      s32 cx = static_cast<s32>(vck) - static_cast<s32>(c.dx);
      if (cx < 0 || cx > static_cast<s32>(c.dw)) return -1;
      return static_cast<s32>(c.dbx) + cx / static_cast<s32>(c.magh);
    };
    u32 lower = bgc;
    s32 x2 = r2 >= 0 ? column(c2) : -1;
    if (!over_bg && x2 >= 0) lower = read_pixel(c2, b2, y2, static_cast<u32>(x2));
    u32 out = lower;
    s32 x1 = r1 >= 0 ? column(c1) : -1;
    if (x1 >= 0) out = merge_pixel(read_pixel(c1, b1, y1, static_cast<u32>(x1)), lower, fixed_alpha, alp);
    out = (out & 0xFFFFFF) | 0xFF000000u;
    std::memcpy(row + 4 * px, &out, 4);
  }
}

// The registers of a picture decoded once, and each circuit's buffer
// column per picture pixel (-1 outside its rectangle).
struct Screen {
  bool interlaced, ffmd, over_bg, fixed_alpha;
  u32 alp, bgc;
  Circuit c[2];
  s32 col[2][GS_PICTURE_W];
  bool steps[2]; // the columns shown step by one from the first
  s32 first[2], count[2]; // the first picture pixel shown and how many
};

void screen_init(Screen* s) {
  u64 pmode = gs_priv_read(GS_PMODE), smode2 = gs_priv_read(GS_SMODE2), bg = gs_priv_read(GS_BGCOLOR);
  s->interlaced = gs_get(smode2, SMODE2_INT), s->ffmd = gs_get(smode2, SMODE2_FFMD);
  s->c[0] = circuit(gs_get(pmode, PMODE_EN1), gs_priv_read(GS_DISPFB1), gs_priv_read(GS_DISPLAY1));
  s->c[1] = circuit(gs_get(pmode, PMODE_EN2), gs_priv_read(GS_DISPFB2), gs_priv_read(GS_DISPLAY2));
  s->over_bg = gs_get(pmode, PMODE_SLBG), s->fixed_alpha = gs_get(pmode, PMODE_MMOD);
  s->alp = gs_get(pmode, PMODE_ALP);
  s->bgc = gs_get(bg, BGCOLOR_R) | gs_get(bg, BGCOLOR_G) << 8 | gs_get(bg, BGCOLOR_B) << 16;
  for (int k = 0; k < 2; k++) {
    const Circuit& c = s->c[k];
    s->first[k] = -1, s->count[k] = 0, s->steps[k] = true;
    for (u32 px = 0; px < GS_PICTURE_W; px++) {
      s32 cx = static_cast<s32>(REF_DX + 4 * px) - static_cast<s32>(c.dx);
      s32 x = cx < 0 || cx > static_cast<s32>(c.dw) ? -1 : static_cast<s32>(c.dbx) + cx / static_cast<s32>(c.magh);
      s->col[k][px] = x;
      if (x < 0) continue;
      if (s->first[k] < 0) s->first[k] = static_cast<s32>(px);
      // The shown pixels must be one run, each one column on.
      if (static_cast<s32>(px) != s->first[k] + s->count[k] || x != s->col[k][s->first[k]] + s->count[k])
        s->steps[k] = false;
      s->count[k]++;
    }
  }
}

// Circuit k's pixels of its buffer row r as RGBA (alpha 0x80 one) in
// out[first .. first + count); false when it shows nothing (r is -1).
bool circuit_line(const Screen& s, int k, s32 r, u32* out) {
  const Circuit& c = s.c[k];
  if (r < 0 || s.count[k] == 0) return false;
  u32 base, yx;
  gs_row(&c.rows, static_cast<u32>(r), &base, &yx);
  const u32a* v32 = gs_vram32();
  const u32* xt = c.rows.xt;
  u32 mask = c.rows.mask;
  s32 px = s.first[k], end = px + s.count[k];
  bool words = c.psm == GS_PSMCT32 || c.psm == GS_PSMCT24;
  if (words && s.steps[k]) {
    // A column row of a 32-bit buffer is a 64-byte line whose row holds
    // words 0, 1, 4, 5, 8, 9, 12 and 13 (or the next two of each pair).
    u32 fill = c.psm == GS_PSMCT24 ? 0x80000000u : 0;
    __m128i keep = _mm_set1_epi32(c.psm == GS_PSMCT24 ? 0xFFFFFF : -1), set = _mm_set1_epi32(static_cast<int>(fill));
    s32 x = s.col[k][px];
    for (; px < end; px++, x++) {
      if ((x & 7) == 0 && px + 8 <= end && x + 8 <= 2048) {
        u32 a = (base + (xt[x] ^ yx)) & mask;
        if ((a & 13) == 0 && ((xt[x + 7] ^ yx) - (xt[x] ^ yx)) == 13) {
          const __m128i* q = reinterpret_cast<const __m128i*>(v32 + a);
          __m128i lo = _mm_unpacklo_epi64(_mm_loadl_epi64(q), _mm_loadl_epi64(q + 1));
          __m128i hi = _mm_unpacklo_epi64(_mm_loadl_epi64(q + 2), _mm_loadl_epi64(q + 3));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(out + px), _mm_or_si128(_mm_and_si128(lo, keep), set));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(out + px + 4), _mm_or_si128(_mm_and_si128(hi, keep), set));
          px += 7, x += 7;
          continue;
        }
      }
      out[px] = read_pixel(c, base, yx, static_cast<u32>(x));
    }
    return true;
  }
  for (; px < end; px++)
    if (s.col[k][px] >= 0) out[px] = read_pixel(c, base, yx, static_cast<u32>(s.col[k][px]));
  return true;
}

// merge_pixel of four pixels p[i] over lower[i], into lower (the alpha
// byte left to the caller): each channel's sum x of at most 255 * 255 + 127
// divided by 255 as (x + 1 + (x >> 8)) >> 8, exact below 65,535.
void merge4(const u32* p, u32* lower, bool fixed_alpha, u32 alp) {
  __m128i z = _mm_setzero_si128();
  __m128i pv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i lv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower));
  __m128i wlo, whi;
  if (fixed_alpha) {
    wlo = whi = _mm_set1_epi16(static_cast<short>(alp));
  } else {
    // min(a, 0x80) * 255 / 0x80 in the low half of each pixel's word.
    __m128i a = _mm_min_epi16(_mm_srli_epi32(pv, 24), _mm_set1_epi32(0x80));
    __m128i w = _mm_srli_epi16(_mm_mullo_epi16(a, _mm_set1_epi32(255)), 7);
    wlo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(_mm_unpacklo_epi16(w, w), 0), 0);
    whi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(_mm_unpackhi_epi16(w, w), 0), 0);
  }
  __m128i all = _mm_set1_epi16(255), half = _mm_set1_epi16(127), one = _mm_set1_epi16(1);
  auto channels = [&](__m128i p16, __m128i l16, __m128i w) {
    __m128i x = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(p16, w), _mm_mullo_epi16(l16, _mm_sub_epi16(all, w))), half);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
  };
  __m128i lo = channels(_mm_unpacklo_epi8(pv, z), _mm_unpacklo_epi8(lv, z), wlo);
  __m128i hi = channels(_mm_unpackhi_epi8(pv, z), _mm_unpackhi_epi8(lv, z), whi);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(lower), _mm_packus_epi16(lo, hi));
}

// Picture line py from the decoded registers; `last` holds the buffer rows
// of the line made before it into `prev` (or null), which py copies when it
// shows the same rows.
void screen_line(const Screen& s, u32 py, u8* row, s32 last[2], const u8* prev) {
  s32 r[2];
  for (int k = 0; k < 2; k++) r[k] = buffer_row(s.c[k], py, s.interlaced, s.ffmd);
  if (prev && r[0] == last[0] && r[1] == last[1]) {
    std::memcpy(row, prev, GS_PICTURE_W * 4);
    return;
  }
  last[0] = r[0], last[1] = r[1];
  u32 p1[GS_PICTURE_W], p2[GS_PICTURE_W];
  bool on1 = circuit_line(s, 0, r[0], p1);
  bool whole = s.fixed_alpha && s.alp == 255;
  // Circuit 1 whole across the line hides circuit 2 (as the game shows).
  bool hidden = on1 && whole && s.steps[0] && s.count[0] == GS_PICTURE_W;
  bool on2 = !s.over_bg && !hidden && circuit_line(s, 1, r[1], p2);
  alignas(16) u32 out[GS_PICTURE_W];
  for (u32 px = 0; px < GS_PICTURE_W; px++) out[px] = on2 && s.col[1][px] >= 0 ? p2[px] : s.bgc;
  if (on1) {
    s32 px = s.first[0], end = px + s.count[0];
    if (s.steps[0] && whole) {
      std::memcpy(out + px, p1 + px, static_cast<size_t>(end - px) * 4);
    } else if (s.steps[0]) {
      for (; px + 4 <= end; px += 4) merge4(p1 + px, out + px, s.fixed_alpha, s.alp);
      for (; px < end; px++) out[px] = merge_pixel(p1[px], out[px], s.fixed_alpha, s.alp);
    } else {
      for (; px < end; px++)
        if (s.col[0][px] >= 0) out[px] = whole ? p1[px] : merge_pixel(p1[px], out[px], s.fixed_alpha, s.alp);
    }
  }
  __m128i rgb = _mm_set1_epi32(0xFFFFFF), opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (u32 px = 0; px < GS_PICTURE_W; px += 4) {
    __m128i* q = reinterpret_cast<__m128i*>(out + px);
    _mm_store_si128(q, _mm_or_si128(_mm_and_si128(_mm_load_si128(q), rgb), opaque));
  }
  std::memcpy(row, out, sizeof out);
}

// Lines py0, py0 + step, ... of the picture into rgba (640 by 448).
void picture_lines(u8* rgba, u32 py0, u32 step) {
  if (!gs_fast_enabled()) {
    for (u32 py = py0; py < GS_PICTURE_H; py += step) compose_line(py, rgba + py * GS_PICTURE_W * 4);
    return;
  }
  Screen s;
  screen_init(&s);
  s32 last[2] = {-1, -1};
  const u8* prev = nullptr;
  for (u32 py = py0; py < GS_PICTURE_H; py += step) {
    u8* row = rgba + py * GS_PICTURE_W * 4;
    screen_line(s, py, row, last, prev);
    prev = row;
  }
}

} // namespace

void host_gs_display_read(u8* rgba) { picture_lines(rgba, 0, 1); }

void host_gs_scanout(int field) { picture_lines(g_disp.picture, static_cast<u32>(field & 1), 2); }

const u8* host_gs_picture() { return g_disp.picture; }
