// The clip player's rules (set-up, play, frame, end and range tests) and
// its drawing in the eight tile layouts.
#include "src/AM/q840/disp/clip_player.h"

#include "src/AM/q840/disp/bk.h" // bk_bright_percent
#include "src/AM/q840/disp/ipu_dec.h"
#include "src/AM/q840/disp/movie_play.h"

#include "data/minfo.h"      // music_info
#include "data/savedata.h"   // SaveData.Option.BgBright
#include "platform/gs/gs.h"  // GS_TEX1_1, GS_PSMCT32
#include "render/draw_buf.h" // g_draw_w.li_rect
#include "render/gs_pkt.h"   // gs_set_reg, GS_TARGET_CH0
#include "render/gs_prim.h"  // gs_quad_ft
#include "render/tex.h"      // tex_register_vram, tex_select, vram_set_bases
#include "src/AM/q840/play/game_w.h"
#include "src/fft/fft_disp.h" // BkEffectTypeSet, BkEffectColSet, FFTDisp

#include <cstdlib> // rand

namespace {

// The one clip state that every function here shares. clip_init makes it usable and clip_stop sets
// state 0, after which clip_reset, clip_set_frame, clip_get of anything but the state, and
// clip_step refuse to work. On each frame the caller sets or keeps the current frame, clip_draw
// shows the channel's picture, and clip_step requests the frame and advances.
clip_work g_clip_w;

// The size words of the upload rectangles the picture's columns use.
void clear_rects() {
  // One upload rectangle per 16-pixel column, starting at slot 2: width 304 clears slots 2 to 20.
  // It reads the stored width, so it must run before that width changes.
  int n = g_clip_w.width / 16;
  for (int i = 2; i < 2 + n && i < DRAW_UPLOAD_SLOTS; i++) g_draw_w.li_rect[i].w = g_draw_w.li_rect[i].h = 0;
}

gs_xy fx(float v) {
  gs_xy r;
  r.fd = v;
  return r;
}

} // namespace

const clip_work* clip_get_work() { return &g_clip_w; }

int clip_is_large() {
  const music_info* m = g_game_w.mip;
  if (!m) return 0;
  return m->verm_num == 0x702E || m->verm_num == 0x7013 || (m->special & 1) ? 1 : 0;
}

void clip_init() {
  clip_work& c = g_clip_w;
  c.state = 1;
  c.cur = 0;
  bool large = clip_is_large();
  c.width = static_cast<s16>(large ? 320 : 304);
  c.height = static_cast<s16>(large ? 240 : 176);
  // On the very first call frames is still 0, so the range test in clip_set_play rejects the step
  // of 1; that is why step is set again below.
  clip_set_play(1, 2, 1);
  c.frames = 80;
  c.cur = 0;
  c.flags = 0;
  c.step = 1;
  // A large picture needs 1,280 blocks; 960 would let textures overwrite
  // its bottom rows.
  vram_set_bases(large ? CLIP_VRAM_LARGE : CLIP_VRAM_SMALL, 0);
}

int clip_reset(int width, int height, int format) {
  clip_work& c = g_clip_w;
  if (c.state == 0) return -1;
  c.state = 1;
  c.cur = 0;
  c.flags = 0;
  clear_rects();
  // A size or format out of range keeps the old size, yet the call still returns 0.
  if (format >= 0 && format < 9 && width >= 0 && width <= 320 && height >= 0 && height <= 240) {
    c.width = static_cast<s16>(width);
    c.height = static_cast<s16>(height);
  }
  return 0;
}

int clip_set_play(int step, int interval, int mode) {
  clip_work& c = g_clip_w;
  // Steps as large as the frame count are ignored, which leaves the old direction in place.
  if (step > -c.frames && step < c.frames) c.step = static_cast<s16>(step);
  if (interval >= 0) {
    // Interval 0 selects the default of 2 and a negative one keeps both interval and tick. A tick
    // of 0 makes the next clip_step advance at once.
    c.interval = static_cast<s16>(interval == 0 ? 2 : interval);
    c.tick = 0;
  }
  if (mode != -1) c.mode = static_cast<u16>(mode);
  c.flags = 0;
  return 0;
}

int clip_set_frames(int, int frames) {
  g_clip_w.frames = static_cast<s16>(frames);
  return g_clip_w.frames;
}

int clip_set_frame(int frame) {
  if (g_clip_w.state == 0) return -1;
  // Negative frames are ignored without an error. There is no upper test; clip_step brings a frame
  // past the end back into range.
  if (frame < 0) return 0;
  g_clip_w.cur = static_cast<s16>(frame);
  return 0;
}

void clip_clear_flags() { g_clip_w.flags = 0; }

int clip_get(int selector) {
  const clip_work& c = g_clip_w;
  if (selector == 0) return c.state;
  // Once stopped, every selector but 0 gives -1, which play_bk_disp takes as no clip to draw when
  // it asks for the frame.
  if (c.state == 0) return -1;
  switch (selector) {
  case 1: case 3: return c.cur;
  case 2: return c.frames;
  case 5: return c.flags;
  case 8: return c.step;
  default: return -1;
  }
}

void clip_step() {
  clip_work& c = g_clip_w;
  int ch = movie_channel();
  if (ch < 0 || c.state == 0) return;
  c.state = 3;
  int last = c.frames - 1;
  if (c.step >= 0 && c.cur >= last) {
    // A large clip running forward stays on its last frame and raises no flag, so clip_end never
    // restarts it.
    if (clip_is_large()) c.cur = static_cast<s16>(last);
    else c.flags |= CLIP_AT_END;
  } else if (c.step < 0 && c.cur <= 0) {
    c.flags |= CLIP_AT_END;
  }
  // Reached when the last advance left the range and no caller has set a new frame. With 80
  // frames, position 80 becomes 78 in ping-pong, 0 in loop and 79 in hold; restart falls through
  // to the reset to 0 below.
  if (c.cur < 0 || c.cur > last) {
    c.flags |= CLIP_WRAPPED;
    switch (c.mode & 3) {
    case 2:
      c.step = static_cast<s16>(-c.step);
      c.cur = static_cast<s16>(c.cur < 0 ? 1 : c.frames - 2);
      break;
    case 1:
      c.cur = static_cast<s16>(c.frames > 0 ? ((c.cur + c.frames) % c.frames + c.frames) % c.frames : 0);
      break;
    case 0:
      c.cur = static_cast<s16>(c.cur < 0 ? 0 : last);
      break;
    default:
      break;
    }
    if (c.cur < 0 || c.cur > last) c.cur = 0;
  }
  // The frame is requested on every call, but the position moves only on every interval-th tick.
  // It may go to -1 or to the frame count, which the next call or clip_end resolves.
  if (c.interval > 0 && c.tick % c.interval == 0) {
    movie_frame(ch, c.cur);
    c.cur = static_cast<s16>(c.cur + c.step);
  } else {
    movie_frame(ch, c.cur);
    // The last frame has not had its full time yet. At interval 2, frame 79 is first requested on
    // an odd tick, where the flag is dropped, and again on the even tick that advances, where it
    // stays.
    if (c.cur >= last) c.flags &= static_cast<u16>(~CLIP_AT_END);
  }
  c.tick++;
}

bool clip_quad(int ch, int w, int h, float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1,
               int level) {
  const ipu_ctx* x = ipu_get_ctx(ch);
  if (!x || !ipu_usable(ch)) return false;
  const u32 desc[7] = {x->vram, GS_PSMCT32, 0, 0, static_cast<u32>(w), static_cast<u32>(h), 0};
  if (!tex_register_vram(desc, CLIP_TEX_SLOT)) return false;
  tex_select_on(-1, GS_TARGET_CH0); // the slot's TEX0 is sent again
  tex_select(CLIP_TEX_SLOT);
  gs_set_reg(0x20, GS_TEX1_1, GS_TARGET_CH0);
  gs_quad_ft_rec q{};
  q.x0 = fx(x0), q.y0 = fx(y0), q.x1 = fx(x1), q.y1 = fx(y0), q.x2 = fx(x0), q.y2 = fx(y1), q.x3 = fx(x1), q.y3 = fx(y1);
  q.z0 = q.z1 = q.z2 = q.z3 = 256;
  q.s0 = s0, q.t0 = t0, q.s1 = s1, q.t1 = t0, q.s2 = s0, q.t2 = t1, q.s3 = s1, q.t3 = t1;
  q.q0 = q.q1 = q.q2 = q.q3 = 1.0f;
  u8 g = static_cast<u8>(level < 0 ? 0 : level > 255 ? 255 : level);
  q.r0 = q.g0 = q.b0 = g;
  q.a0 = 128;
  q.flg = GS_TARGET_CH0;
  gs_quad_ft(&q);
  gs_set_reg(0, GS_TEX1_1, GS_TARGET_CH0);
  return true;
}

int clip_draw(int level) {
  clip_work& c = g_clip_w;
  int state = g_game_w.state;
  int b = state == 23 || state == 37 || state == 38 ? level : level * bk_bright_percent() / 100;
  int ch = movie_channel();
  if (ch < 0) return 0;
  const ipu_ctx* x = ipu_get_ctx(ch);
  if (!x || !ipu_usable(ch)) return 0; // channel 1 is never opened: nothing to draw
  float tw = static_cast<float>(1u << x->lw), th = static_cast<float>(1u << x->lh);
  bool large = clip_is_large();
  // Only this song keeps a tiled layout; for others kind 0 draws one full-screen tile.
  if (!g_game_w.mip || g_game_w.mip->verm_num != 0x7012) g_game_w.bk_ef_kind = 0;
  float s0, t0, s1, t1;
  if (large) {
    s0 = 1 / tw, t0 = 1 / th, s1 = (x->width - 1) / tw, t1 = (x->height - 1) / th;
  } else {
    // Cuts 36 columns from each side and one row from top and bottom, leaving 232 x 174 texels, a
    // 4:3 picture.
    s0 = 36 / tw, t0 = 1 / th, s1 = 268 / tw, t1 = 175 / th;
  }
  struct Layout {
    int cols, rows;
    float x0, dx, w, y0, dy, h; // tile (c, r): x0 + dx c .. + w, y0 + dy r .. + h
    bool fft;
  };
  // Indexed by bk_ef_kind. The last four leave part of the screen free and have FFTDisp draw after
  // the tiles; kind 5, for example, puts columns at -320 to -120 and 120 to 320.
  static const Layout k_layouts[8] = {
      {1, 1, -320, 640, 640, -224, 448, 448, false},
      {2, 2, -320, 320, 320, -224, 224, 224, false},
      {3, 3, -320, 213.333f, 213.333f, -224, 149.333f, 149.333f, false},
      {4, 4, -320, 160, 160, -224, 112, 112, false},
      {1, 3, -107, 0, 214, -224, 149.333f, 149.333f, true},
      {2, 3, -320, 440, 200, -228, 140, 140, true},
      {3, 1, -320, 213.333f, 213.333f, -75, 0, 150, true},
      {3, 2, -320, 213.333f, 213.333f, -224, 298.667f, 149.333f, true},
  };
  int kind = g_game_w.bk_ef_kind;
  if (kind < 0 || kind > 7) return 0;
  const Layout& l = k_layouts[kind];
  for (int r = 0; r < l.rows; r++)
    for (int col = 0; col < l.cols; col++) {
      float px = l.x0 + l.dx * col, py = l.y0 + l.dy * r;
      clip_quad(ch, large ? 320 : 304, large ? 240 : 176, px, py, px + l.w, py + l.h, s0, t0, s1, t1, b);
    }
  if (l.fft) FFTDisp();
  (void)c;
  return 0;
}

int clip_stop() {
  clip_work& c = g_clip_w;
  if (c.state == 0) return -1;
  // Uses the width still stored from the clip. The texture base then returns to 0, giving up the
  // blocks clip_init kept.
  clear_rects();
  c.state = 0;
  vram_set_bases(0, 0);
  return 0;
}

void clip_pick_effect() {
  int k;
  // Draws again until the layout differs from the present one. The 8 must match the number of
  // entries in k_layouts.
  do {
    k = std::rand() % 8;
  } while (k == g_game_w.bk_ef_kind);
  g_game_w.bk_ef_kind = static_cast<s8>(k);
  BkEffectTypeSet();
  BkEffectColSet();
  g_game_w.bk_ef_reset = 1;
}
