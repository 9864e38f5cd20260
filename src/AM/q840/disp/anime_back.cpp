// The instructor screen's drawing: each side's figure (one decoded frame a
// display frame), the markers flashing on the mat's panels, the glow lying
// on the panels of a held freeze, the mat and the banner.
#include "src/AM/q840/disp/anime.h"

#include "core/filepack.h"  // lz_decode
#include "core/sys_w.h"     // g_sys_w.u_counter
#include "platform/ee/ee.h" // ee_ptr
#include "platform/gs/gs.h" // GS_TEX1_1
#include "platform/vu0/vu0.h" // the glow's rotation
#include "render/gs_pkt.h"  // gs_set_reg
#include "render/gs_prim.h" // gs_quad_ft, gs_sprite
#include "render/prim.h"    // the primitive layers
#include "render/spr.h"     // spr_use
#include "render/tex.h"     // tex_register, tex_use, tex_select
#include "src/AM/q840/play/game_w.h"

#include <cstring> // memset

// The set functions only record an animation, a phase or a panel mask in the three work records
// below; back_anime_step and back_anime_disp act on them later. The step decodes each requested
// frame into one of the side's two picture buffers, taken in turn, and registers it as that side's
// texture. The display call issues the glow, the figures, the layer holding markers and mat, and
// then the banner, leaving out the glow, figure and markers of a side that anime_side_shown
// rejects. back_anime_init has to run first, since the others rely on its -1 marks and frame
// count.
anime_obj_work back_anime_w;
marker_anime_db marker_anime_w;
frz_eff_work frz_eff_w;

const s16 marker_anime_posx_tab[8] = {-330, -262, -244, -176, -80, 6, -12, 74};
const s16 marker_anime_posy_tab[8] = {4, 70, -58, 4, 4, 70, -58, 4};
const frz_eff_pos frz_eff_info[8] = {{-212, 52, 1.05f}, {-132, 132, 1.1f}, {-118, -14, 1.0f}, {-36, 52, 1.05f},
                                     {36, 52, 1.05f},   {132, 132, 1.1f},  {118, -14, 1.0f},  {212, 52, 1.05f}};
const s16 marker_anime_tex_tab[7] = {52, 53, 54, 55, 56, 57, 58};

namespace {

constexpr int k_layer = 0;
constexpr int SPR_MAT_INST = 35;
constexpr int SPR_MAT = 50;
constexpr int SPR_BANNER = 37;
constexpr int SPR_GLOW = 59;
constexpr float GLOW_TILT = 0.6108651f; // 35 degrees about the x axis

gs_xy fx(float v) {
  gs_xy r;
  r.fd = v;
  return r;
}

// The four buffers lie back to back, two for each side: side 1, id 1 is the fourth, at 0x1480000 +
// 3 * 0x8000 = 0x1498000.
u32 picture_buffer(int side, int id) {
  return ANIME_PICTURE_1P + static_cast<u32>(2 * side + id) * ANIME_PICTURE_ROOM;
}

// A textured quad of the selected texture, corners top left, top right,
// bottom left, bottom right.
void quad(const float* xy, float s0, float t0, float s1, float t1, u8 r, u8 g, u8 b, u8 a, u32 z, s32 flg) {
  gs_quad_ft_rec q{};
  q.x0 = fx(xy[0]), q.y0 = fx(xy[1]), q.x1 = fx(xy[2]), q.y1 = fx(xy[3]);
  q.x2 = fx(xy[4]), q.y2 = fx(xy[5]), q.x3 = fx(xy[6]), q.y3 = fx(xy[7]);
  q.z0 = q.z1 = q.z2 = q.z3 = z;
  q.s0 = s0, q.t0 = t0, q.s1 = s1, q.t1 = t0, q.s2 = s0, q.t2 = t1, q.s3 = s1, q.t3 = t1;
  // With q at 1 in each corner, s and t act as plain texture coordinates without perspective, so
  // callers pass fractions of the texture's full size.
  q.q0 = q.q1 = q.q2 = q.q3 = 1.0f;
  q.r0 = r, q.g0 = g, q.b0 = b, q.a0 = a;
  q.flg = flg;
  gs_quad_ft(&q);
}

// The glow's corners lie flat on the mat: a rotation about the x axis on
// the vector unit, applied to (x, y, 0); x stays, y shortens by the tilt's
// cosine.
void tilt(float x, float y, float* ox, float* oy) {
  libvu0_fmatrix unit, m;
  libvu0_unit_matrix(unit);
  libvu0_rot_matrix_x(m, unit, GLOW_TILT);
  libvu0_fvector v = {x, y, 0, 1}, o;
  libvu0_apply_matrix(o, m, v);
  *ox = o[0];
  *oy = o[1];
}

int clamp_level(int b) { return b < 0 ? 0 : b > 255 ? 255 : b; }

} // namespace

bool anime_side_shown(int side) {
  const play_mode& m = g_game_w.player[side].mode;
  if (m.style == 0 || m.style == 7) return false;
  int st = g_game_w.state;
  // In these three states only a side whose seq_kind is 7 keeps its figure; in other states the
  // style test alone decides. The driver's play_anime_step asks the same question, so a side that
  // is not drawn gets no new requests from it either.
  if ((st == 2 || st == 4 || st == 5) && m.seq_kind != 7) return false;
  return true;
}

void back_anime_init() {
  back_anime_w = anime_obj_work{};
  for (int s = 0; s < 2; s++) {
    anime_db& d = back_anime_w.db[s];
    d.begin_block = 0;
    // -1 means that no picture has been decoded yet, so the figure is not drawn; in req_anime it
    // means that nothing is requested, so the step skips the side.
    d.cur_id = -1;
    d.req_anime = -1;
    d.total_anime = ANIME_FRAMES;
    d.size = 0;
    d.buff = picture_buffer(s, 0);
  }
  marker_anime_w = marker_anime_db{};
  frz_eff_w = frz_eff_work{};
}

// The mode selects the mat sprite and the layer priority in back_anime_disp. back_anime_init
// clears it, so this call must come after the init.
void back_anime_set_inst_mode() { back_anime_w.mode = 1; }
void back_anime_set_normal_anime(int side) { back_anime_w.db[side & 1].begin_block = 0; }
void back_anime_finish() {}

void back_anime_set_anime(int side, int number, int phase) {
  anime_db& d = back_anime_w.db[side & 1];
  // The double modulo wraps negative numbers as well: -1 becomes animation 18, so the block number
  // stays inside the file.
  d.begin_block = static_cast<u64>((number % ANIME_COUNT + ANIME_COUNT) % ANIME_COUNT);
  int p = phase < 0 ? 0 : phase > 4095 ? 4095 : phase;
  // The phase runs over 4096 steps, so 2048 gives frame 20 of 40 and the clamped maximum of 4095
  // gives 39, never 40.
  d.req_anime = static_cast<s32>((static_cast<u64>(p) * d.total_anime) >> 12);
}

int down_load_anime(int side, u32 area) {
  anime_db& d = back_anime_w.db[side & 1];
  if (d.req_anime < 0) return -1;
  // The frame's block lies inside the side's area; its picture decodes into
  // the buffer the next frame shows, bounded by both.
  u32 frame = static_cast<u32>(d.req_anime) % ANIME_FRAMES;
  // Animation 3, frame 20 is block 40 * 3 + 20 = 140, at byte offset 430,080.
  u32 block = ANIME_FRAMES * static_cast<u32>(d.begin_block % ANIME_COUNT) + frame;
  // The target is the buffer that cur_id does not name, so the picture shown last is not
  // overwritten. cur_id itself is advanced by back_anime_step with the same formula; the two must
  // change together.
  int next = d.cur_id < 0 ? 0 : (d.cur_id + 1) % 2;
  d.buff = picture_buffer(side & 1, next);
  s32 n = lz_decode(ee_ptr(area + block * ANIME_BLOCK, ANIME_BLOCK), ANIME_BLOCK, ee_ptr(d.buff, ANIME_PICTURE_ROOM),
                    ANIME_PICTURE_ROOM);
  if (n <= 0) return -1;
  d.size = static_cast<u64>(n);
  return tex_register(d.buff, ANIME_TEX_1P + (side & 1), static_cast<u32>(n)) ? 0 : -1;
}

void back_anime_step() {
  for (int s = 0; s < 2; s++) {
    anime_db& d = back_anime_w.db[s];
    // A request is not used up: the side's frame is decoded again on each step until another is
    // set.
    if (d.req_anime < 0) continue;
    down_load_anime(s, anime_area(s));
    d.cur_id = d.cur_id < 0 ? 0 : (d.cur_id + 1) % 2;
  }
  back_anime_w.every_q++;
}

void marker_anime_set(int side, int mask) { marker_anime_w.flash_bit[side & 1] = static_cast<u64>(mask); }

void marker_anime_reset(int side) {
  marker_anime_w.flash_bit[side & 1] = 0;
  marker_anime_w.ct[side & 1] = 0;
}

void marker_anime_set_ct(int side, int phase) {
  // This is the figure's 40-frame scale, as 40 / 4096 equals 5 / 512, so markers and figure run in
  // step: phase 2048 gives 20.
  int ct = (5 * phase) >> 9;
  marker_anime_w.ct[side & 1] = ct < 0 ? 0 : ct > 39 ? 39 : ct;
}

marker_frame marker_anime_frame(int ct, int brightness) {
  marker_frame f;
  // Each sprite holds six cells, two across and three down. Frame 27 takes table entry 4, sprite
  // 56, at u 256 and v 160, with level 128 * 13 / 20 = 83. From frame 20 on the marker is additive
  // and fades from 128 to 6 at frame 39.
  f.sprite = marker_anime_tex_tab[(ct / 6) % 7];
  f.u = 256 * (ct & 1);
  f.v = 160 * ((ct % 6) / 2);
  f.additive = ct >= 20;
  f.level = ct < 20 ? brightness : 128 * (40 - ct) / 20;
  return f;
}

// count is the layer's first free element; the return value is the next one, from which the caller
// goes on with the mat.
int marker_anime_disp(int layer, int count, int brightness) {
  for (int s = 0; s < 2; s++) {
    if (!anime_side_shown(s) || marker_anime_w.flash_bit[s] == 0) continue;
    marker_frame f = marker_anime_frame(marker_anime_w.ct[s], brightness);
    tex_bind* t = spr_use(f.sprite);
    if (!t || t->state != 1) continue;
    for (int k = 0; k < 4; k++) {
      if (!(marker_anime_w.flash_bit[s] >> k & 1) || count >= PRIM_LAYER_ELEMS) continue;
      int i = 4 * s + k;
      prim_layer_set_tex(layer, count, t->id);
      prim_layer_set_xy(layer, count, marker_anime_posx_tab[i], marker_anime_posy_tab[i] - 16);
      prim_layer_set_uvwh(layer, count, t->px + f.u, t->py + f.v, 256, 160, t->clut, f.additive ? 1 : 0);
      prim_layer_set_rgb(layer, count, f.level, f.level, f.level);
      prim_layer_set_pal(layer, count, 0, 0);
      count++;
    }
  }
  return count;
}

void freeze_eff_set(int side, int mask) {
  frz_eff_w.freeze_bit[side & 1] = static_cast<u64>(mask);
  // One switch serves both sides, so a new mask on either side puts the glow out until
  // freeze_eff_on is called.
  frz_eff_w.onoff = 0;
}
void freeze_eff_on() { frz_eff_w.onoff = 1; }
void freeze_eff_off() { frz_eff_w.onoff = 0; }

void freeze_eff_corners(int w, int h, int panel, float out[8]) {
  const frz_eff_pos& p = frz_eff_info[panel & 7];
  float hw = w * p.scale / 2, hh = h * p.scale / 2;
  const float c[8] = {-hw, -hh, hw, -hh, -hw, hh, hw, hh};
  for (int i = 0; i < 4; i++) {
    // The tilt is applied about the panel's centre, before the position is added; the other way
    // round it would also pull the panel's y towards zero. A half height of 64 shortens to about
    // 52.
    tilt(c[2 * i], c[2 * i + 1], &out[2 * i], &out[2 * i + 1]);
    out[2 * i] += p.x;
    out[2 * i + 1] += p.y;
  }
}

void freeze_eff_disp(int brightness) {
  // The glow blinks: hidden for five counts of u_counter, then shown for five.
  if (!frz_eff_w.onoff || g_sys_w.u_counter % 10 < 5) return;
  tex_bind* t = spr_use(SPR_GLOW);
  tex_slot ts;
  if (!t || t->state != 1 || tex_use(&ts, t->id) < 0) return;
  // Brightness 128 gives full colour 255 and 64 gives 127; higher values would overflow the byte
  // without the clamp.
  u8 c = static_cast<u8>(clamp_level(255 * brightness / 128));
  for (int s = 0; s < 2; s++) {
    if (!anime_side_shown(s)) continue;
    for (int k = 0; k < 4; k++) {
      if (!(frz_eff_w.freeze_bit[s] >> k & 1)) continue;
      float xy[8];
      freeze_eff_corners(ts.w, ts.h, 4 * s + k, xy);
      tex_select(t->id);
      quad(xy, 0, 0, ts.w / ts.rw, ts.h / ts.rh, c, c, 0, 64, 8192, GS_TARGET_CH0 | GS_FLG_SEMI);
    }
  }
}

void back_anime_disp(int brightness) {
  int b = clamp_level(brightness);
  prim_layer_open(k_layer, 1);
  prim_layer_set_prio(k_layer, back_anime_w.mode ? 14 : 15);
  prim_layer_enable_header(k_layer, 16, 0, 608, 448);
  prim_layer_start(k_layer, 0);
  freeze_eff_disp(b);
  static const float k_box[2][4] = {{-272, -190, -32, 162}, {34, -190, 274, 162}};
  for (int s = 0; s < 2; s++) {
    const anime_db& d = back_anime_w.db[s];
    if (d.cur_id < 0 || !anime_side_shown(s)) continue;
    int slot = ANIME_TEX_1P + s;
    tex_slot ts;
    if (tex_use(&ts, slot) < 0) continue;
    const float* r = k_box[s];
    const float xy[8] = {r[0], r[1], r[2], r[1], r[0], r[3], r[2], r[3]};
    tex_select(slot);
    // 32 sets the GS's bilinear magnification, as about 119 x 175 texels are stretched over a 240
    // x 352 box. The register is put back to 0 after the quad so that later drawing does not
    // inherit the filter.
    gs_set_reg(32, GS_TEX1_1, GS_TARGET_CH0);
    quad(xy, 1 / ts.rw, 1 / ts.rh, 120 / ts.rw, 176 / ts.rh, static_cast<u8>(b), static_cast<u8>(b),
         static_cast<u8>(b), 128, 8192, GS_TARGET_CH0);
    gs_set_reg(0, GS_TEX1_1, GS_TARGET_CH0);
  }
  // Markers take the first elements and the mat follows from n, so the total passed to
  // prim_layer_count covers both.
  int n = marker_anime_disp(k_layer, 0, b);
  tex_bind* mat = spr_use(back_anime_w.mode ? SPR_MAT_INST : SPR_MAT);
  if (mat && mat->state == 1)
    for (int u = 0; u <= 512 && n < PRIM_LAYER_ELEMS; u += 128, n++) {
      // Five strips of 128 pixels cover the 640-pixel width, from x -320 to 320.
      prim_layer_set_tex(k_layer, n, mat->id);
      prim_layer_set_xy(k_layer, n, u - 320, -224);
      prim_layer_set_uvwh(k_layer, n, mat->px + u, mat->py, 128, 448, mat->clut, 0);
      prim_layer_set_rgb(k_layer, n, b, b, b);
      prim_layer_set_pal(k_layer, n, 0, 0);
    }
  prim_layer_count(k_layer, n);
  prim_layer_set_blend(k_layer, 0);
  prim_layer_disp(k_layer);
  tex_bind* banner = spr_use(SPR_BANNER);
  tex_slot bs;
  if (banner && banner->state == 1 && tex_use(&bs, banner->id) >= 0) {
    tex_select(banner->id);
    gs_sprite_rec r{};
    r.x0 = fx(-320), r.y0 = fx(-224);
    r.z0 = 12288;
    r.w = 640, r.h = 50;
    r.u = banner->px, r.v = banner->py;
    // The banner stays at level 128 whatever the brightness passed in.
    r.r0 = r.g0 = r.b0 = r.a0 = 128;
    r.flg = GS_TARGET_CH0 | GS_FLG_SEMI;
    gs_sprite(&r);
  }
}
