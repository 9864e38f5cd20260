// The demonstration's overlay on three primitive objects: the captions and
// pointers with the captions' text window (object 1, layer 3), the curtain
// and the title and prompt bands (object 2, layer 4), and the
// calm scrolling background (object 3, layer 15). The captions follow the
// active player's beat; the curtain follows the scene clock.
#include "src/AM/q840/play/demo.h"

#include "core/sys_w.h"              // g_sys_w
#include "render/draw_buf.h"         // g_draw_w.buffer_id
#include "render/prim.h"             // primitive objects
#include "render/spr.h"              // spr_use
#include "src/AM/q840/play/game_w.h" // g_game_w

#include <cmath>            // cosf
#include <initializer_list> // the jump's two lanes

const DemoCaptionRow k_demo_captions[DEMO_CAPTION_ROWS] = {
    {0, 0, 0, 0},        {5376, 1, 7, 7},  {5760, 1, 1, 3},  {8448, 1, 8, 8},  {8832, 1, 2, 5},
    {11776, 1, 3, 3},    {16384, 0, 3, 3}, {18944, 1, 4, 5}, {23552, 0, 4, 5}, {26112, 1, 5, 3},
    {30720, 0, 5, 3},    {33280, 1, 6, 6}, {43008, 0, 0, 0},
};

namespace {

enum { OBJ_CAPTION = 1, OBJ_CURTAIN = 2, OBJ_BACK = 3 };
enum { SPR_FILLER = 17, SPR_EDGE = 18, SPR_TILE = 36, SPR_CAPTIONS = 149, SPR_PROMPT = 150, SPR_TITLE = 151 };
constexpr int STRIPS = 14, STRIP_H = 32, COVER_MAX = 768, CLOSE_FROM = 2311;
// Picture 149: six captions of 216 by 64 in two columns, the two pointers
// of 80 by 96 beside them.
constexpr int CAPTION_W = 216, CAPTION_H = 64, POINTER_W = 80, POINTER_H = 96, POINTER_U = 432;
// The demonstration's lanes stand on the other player's side: lane 0's
// left edge at x 48 while player 1 plays, -304 while player 2 does.
constexpr int LANE_X_P1 = 48, LANE_X_P2 = -304, LANE_STEP = 64, RECEPTOR_Y = -178;
constexpr float k_pi = 3.14159265f;

// The objects draw their records last to first: each list is built front
// to back.
struct Batch {
  int obj;
  int n = 0;
};

prim_rec* next_rec(Batch& b) {
  if (b.n >= POBJ_RECORDS) return nullptr;
  prim_rec* r = &pobj_get(g_draw_w.buffer_id, b.obj)->prims[b.n];
  *r = prim_rec{};
  return r;
}

// A piece of a picture stretched over (x, y, w, h), opaque unless `semi`.
void piece(Batch& b, int id, int u, int v, int tw, int th, int x, int y, int w, int h, bool semi = false) {
  if (w <= 0 || h <= 0) return;
  tex_bind* e = spr_use(id);
  prim_rec* r = e->pw > 0 ? next_rec(b) : nullptr;
  if (r == nullptr) return;
  int c = g_demo_play.brightness;
  r->code = PRIM_FT4;
  pobj_prim_set_tex(b.obj, b.n, e->id);
  pobj_prim_set_xywh(b.obj, b.n, x, y, w, h);
  pobj_prim_set_uvwh(b.obj, b.n, u, v, tw, th, e->clut, semi ? 0 : -1);
  pobj_prim_set_rgb(b.obj, b.n, c, c, c);
  b.n++;
}

void rect(Batch& b, int x, int y, int w, int h, int red, int green, int blue, bool semi) {
  prim_rec* r = w > 0 && h > 0 ? next_rec(b) : nullptr;
  if (r == nullptr) return;
  int c = g_demo_play.brightness;
  r->code = PRIM_RECT;
  r->tex = -1;
  r->r = static_cast<u8>(red * c / 128), r->g = static_cast<u8>(green * c / 128), r->b = static_cast<u8>(blue * c / 128);
  r->semi = semi ? 1 : 0;
  r->rect = {static_cast<s16>(x), static_cast<s16>(y), static_cast<s16>(w), static_cast<s16>(h)};
  b.n++;
}

// 0 at the start of an ease, 1 at its end.
float ease(int t, int d) {
  if (t <= 0) return 0;
  if (t >= d) return 1;
  return (1 - std::cos(k_pi * static_cast<float>(t) / static_cast<float>(d))) / 2;
}

void caption_walk(s32 beat) {
  DemoPlayWork& w = g_demo_play;
  while (w.caption_index < DEMO_CAPTION_ROWS && beat >= k_demo_captions[w.caption_index].beat) {
    const DemoCaptionRow& c = k_demo_captions[w.caption_index];
    w.caption_on = static_cast<u8>(c.show);
    if (c.show == 0) w.lamps = 0;
    w.caption_kind = static_cast<s16>(c.kind);
    w.caption_pos = static_cast<s16>(c.pos);
    w.caption_index++;
    w.caption_age = -1;
  }
  w.caption_age = w.caption_on ? w.caption_age + 1 : -1;
}

int caption_x(int pos) {
  switch (pos) {
  case 2:
  case 6: return 142;
  case 3: return 206;
  case 4: return 270;
  case 5: return 64;
  default: return 78;
  }
}

// The pointer under each arrow of its row: the step's UP, the jump's LEFT
// and RIGHT.
void pointers(Batch& b, int kind, int t, int p2) {
  if (t >= 64) return;
  int dy = static_cast<int>(-64 * (1 - ease(t, 16)));
  int lane_x = p2 ? LANE_X_P2 : LANE_X_P1;
  int u = POINTER_U, v = kind == 7 ? 0 : POINTER_H;
  int y = RECEPTOR_Y + 96 + dy;
  if (kind == 7) {
    piece(b, SPR_CAPTIONS, u, v, POINTER_W, POINTER_H, lane_x + 2 * LANE_STEP - 8, y, POINTER_W, POINTER_H);
    return;
  }
  for (int k : {0, 3}) piece(b, SPR_CAPTIONS, u, v, POINTER_W, POINTER_H, lane_x + k * LANE_STEP - 8, y, POINTER_W, POINTER_H);
}

void text_caption(Batch& front, int kind, int pos, int t, int p2) {
  int cx = caption_x(pos) - (p2 ? 352 : 0);
  // x is the caption's centre over its lane, y its top edge under the
  // step zone.
  int cy = (pos == 6 ? -172 : -108) + CAPTION_H / 2;
  float in = ease(t, 32);
  int dx = static_cast<int>(420 * (1 - in));
  int dy = 0;
  if (kind <= 2) {
    if (t >= 192) return;
    dx += static_cast<int>(420 * ease(t - 160, 32));
  } else if (t >= 32) {
    dy = static_cast<int>(8 + 16 * std::cos(2 * k_pi * static_cast<float>((t - 32) % 32) / 32.0f)) - 8;
  }
  int x = cx - CAPTION_W / 2 + dx, y = cy - CAPTION_H / 2 + dy;
  int u = ((kind - 1) & 1) * CAPTION_W, v = ((kind - 1) >> 1) * CAPTION_H;
  piece(front, SPR_CAPTIONS, u, v, CAPTION_W, CAPTION_H, x, y, CAPTION_W, CAPTION_H);
  // The text window unfolds from its middle line; its records follow the
  // caption's in the same object, so they are drawn first, behind it.
  int from = kind <= 5 ? 32 : 96;
  int h = static_cast<int>((CAPTION_H + 16) * ease(t - from, 16));
  if (h <= 0) return;
  int wy = cy + dy - h / 2;
  // Its rims, then the window's plain rectangle behind the caption.
  rect(front, x - 10, wy, CAPTION_W + 20, 2, 150, 210, 255, false);
  rect(front, x - 10, wy + h - 2, CAPTION_W + 20, 2, 150, 210, 255, false);
  rect(front, x - 12, wy, CAPTION_W + 24, h, 8, 20, 60, false);
}

void captions(Batch& front) {
  const DemoPlayWork& w = g_demo_play;
  if (!w.caption_on || w.caption_age < 0) return;
  int p2 = demo_active_player() == 1;
  if (w.caption_kind >= 7)
    pointers(front, w.caption_kind, w.caption_age, p2);
  else if (w.caption_kind >= 1)
    text_caption(front, w.caption_kind, w.caption_pos, w.caption_age, p2);
}

void curtain(Batch& b, int u) {
  for (int i = 0; i < STRIPS; i++) {
    int c = demo_curtain_width(i, u);
    if (c <= 0) continue;
    int y = -224 + STRIP_H * i;
    bool odd = i & 1;
    int v = i == 0 ? 0 : i == STRIPS - 1 ? 64 : 32;
    int px = odd ? 320 - c : c - 448;
    piece(b, SPR_EDGE, odd ? 0 : 128, v, 128, STRIP_H, px, y, 128, STRIP_H);
    if (odd)
      piece(b, SPR_FILLER, 0, 0, 16, 16, 448 - c, y, c - 128, STRIP_H);
    else
      piece(b, SPR_FILLER, 0, 0, 16, 16, -320, y, c - 128, STRIP_H);
  }
}

void bands(Batch& b, s32 beat) {
  int h = demo_title_band_h(beat);
  if (h > 0) piece(b, SPR_TITLE, 0, 0, 480, 96, -240, -24 - h / 2, 480, h);
  h = demo_prompt_band_h(beat);
  if (h > 0) piece(b, SPR_PROMPT, 0, 0, 480, 64, -240, -16 - h / 2, 480, h);
}

void background(Batch& b) {
  int o = static_cast<int>(g_sys_w.s_counter & 127);
  for (int j = 0; j < 5; j++)
    for (int i = 0; i < 6; i++) piece(b, SPR_TILE, 0, 0, 128, 128, -320 - o + 128 * i, -224 - o + 128 * j, 128, 128);
}

void object_begin(int obj, int layer, int blend) {
  pobj_set_kind(obj, POBJ_KIND_RAW);
  pobj_set_layer(obj, layer);
  pobj_set_blend(obj, blend);
  pobj_set_color(obj, g_demo_play.brightness, g_demo_play.brightness, g_demo_play.brightness);
}

void object_end(const Batch& b) {
  pobj_set_count(b.obj, b.n);
  pobj_disp(b.obj);
}

} // namespace

int demo_curtain_width(int i, int u) {
  int o = (i & 1) ? i : 13 - i;
  int w = u < CLOSE_FROM ? COVER_MAX - 16 * u + 40 * o : 40 * (14 - (i < 8 ? i : 13 - i)) + 16 * (u - 2340);
  return w < 0 ? 0 : w > COVER_MAX ? COVER_MAX : w;
}

int demo_title_band_h(s32 beat) {
  if (beat < 2048) return 96;
  if (beat >= 2304) return 0;
  return 96 * (2304 - beat) / 256;
}

int demo_prompt_band_h(s32 beat) {
  if (beat < 2304 || beat >= 4608) return 0;
  if (beat < 2560) return 64 * (beat - 2304) / 256;
  if (beat < 4352) return 64;
  return 64 * (4608 - beat) / 256;
}

void demo_overlay_disp() {
  s32 beat = g_game_w.player[demo_active_player()].play_work.beat_counter;
  caption_walk(beat);
  object_begin(OBJ_CAPTION, 3, -1);
  object_begin(OBJ_CURTAIN, 4, 0);
  object_begin(OBJ_BACK, 15, -1);
  Batch front{OBJ_CAPTION}, mid{OBJ_CURTAIN}, back{OBJ_BACK};
  curtain(mid, static_cast<int>(g_sys_w.u_counter));
  bands(mid, beat);
  captions(front);
  background(back);
  object_end(front);
  object_end(mid);
  object_end(back);
}
