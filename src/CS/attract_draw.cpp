// The attract scenes' drawing: the picture fade of the full-screen
// pictures, the two logos with the mosaic that reveals the second, the
// title pictures sliding in, picture 43 while a demonstration loads,
// picture 19 and the banner strip.
#include "src/CS/attract.h"

#include "core/util.h"         // screen_tint_rect
#include "core/mem_map.h"      // SD_MEM_SONG_ADDR
#include "data/minfo.h"        // minfo_get, minfo_banner_register_at
#include "data/popular.h"      // popular_get
#include "platform/ee/ee.h"    // ee_addr
#include "render/gs_pkt.h"     // gs_set_reg, GS_TARGET_CH0
#include "render/gs_prim.h"    // gs_sprite
#include "render/prim.h"       // sprite_set_grey, sprite_set_abr
#include "render/spr.h"        // spr_use, spr_image_size
#include "render/tex.h"        // tex_register, tex_use, tex_select_on
#include "select/banner.h"     // the banner cache
#include "src/AM/q840/play/game_w.h"

#include <algorithm> // clamp

namespace {

constexpr int SPR_40 = 40, SPR_39 = 39, SPR_48 = 48, SPR_49 = 49, SPR_50 = 50, SPR_43 = 43, SPR_19 = 19;
constexpr u32 MOSAIC_START = 32736;
constexpr u32 LOGO_Z = 256, TITLE_Z = 8192;
constexpr int BACK_LAYER = 15, PICT_LAYER = 12;

u32 g_mask = MOSAIC_START;
int g_steps;

int clamp_b(int b) { return std::clamp(b, 0, 128); }

// A full-screen tint of grey t (0..255) over the frame.
void tint(int t, bool add) {
  t = std::clamp(t, 0, 255);
  if (t > 0) screen_tint_rect(t, t, t, add ? 1 : 0);
}

} // namespace

void attract_slot_quad(int slot, int b, u32 z) {
  tex_slot t{};
  if (tex_use(&t, slot) < 0) return;
  tex_select_on(slot, GS_TARGET_CH0);
  gs_sprite_rec r{};
  r.x0.fd = -static_cast<f32>(t.w / 2);
  r.y0.fd = -static_cast<f32>(t.h / 2);
  r.z0 = z;
  r.w = t.w;
  r.h = t.h;
  r.r0 = r.g0 = r.b0 = static_cast<u8>(clamp_b(b));
  r.a0 = 128;
  r.flg = GS_TARGET_CH0;
  gs_sprite(&r);
}

int attract_fade_phase(int u, int end) {
  if (u < 16) return u * 256;
  if (u > end - 16) return 8192 - (end - u) * 256;
  return 4096;
}

int attract_fade_bright(int p) { return clamp_b(p < 4096 ? p * 128 / 4096 : (8192 - p) * 128 / 4096); }

void attract_picture_disp(int id, int u, int end, int tint_ways, bool add) {
  int p = attract_fade_phase(u, end);
  int b = attract_fade_bright(p);
  sprite_set_grey(0, BACK_LAYER, b, -320, -224, spr_use(id), 0, 0, 640, 448);
  bool in = p < 4096, out = p > 4096;
  if ((in && (tint_ways & TINT_IN)) || (out && (tint_ways & TINT_OUT))) tint((128 - b) * 2, add);
}

// --- the logos

void attract_logo_init() {
  for (int i = 0; i < 2; i++) {
    u32 at = ee_addr(g_game_w.last_data_addr);
    u32 size = spr_image_size(at, i == 0 ? SPR_40 : SPR_39);
    if (size == 0) continue;
    tex_register(at, i, size);
    g_game_w.last_data_addr += size;
  }
  attract_mosaic_reset();
}

void attract_mosaic_reset() {
  g_mask = MOSAIC_START;
  g_steps = 0;
}

int attract_logo_mosaic_step(int u) {
  int b = u >= 599 ? 128 - (u - 598) * 4 : 128;
  // The mask halves or doubles only when the step count changes, so it
  // stays between the plain picture and the 32-texel blocks.
  if (u % 4 == 0) {
    if (u < 599 && g_steps < 5) {
      g_steps++;
      g_mask >>= 1;
    } else if (u >= 599 && b < 97 && g_steps > 0) {
      g_steps--;
      g_mask <<= 1;
    }
  }
  return b;
}

u64 attract_mosaic_clamp(u32 m) { return static_cast<u64>(m) * (1ull << 24) + static_cast<u64>(m) * 16 + 15; }
u32 attract_logo_mask() { return g_mask; }
int attract_logo_steps() { return g_steps; }

void attract_logo_disp(int u) {
  if (u < 301) {
    int b = u * 4;
    if (u >= 269) b = 128 - (u - 268) * 4;
    attract_slot_quad(0, b, LOGO_Z);
    return;
  }
  if (u < 331) return;
  int b = attract_logo_mosaic_step(u);
  gs_set_reg(attract_mosaic_clamp(g_mask), GS_CLAMP_1, GS_TARGET_CH0);
  attract_slot_quad(1, b, LOGO_Z);
  gs_set_reg(0, GS_CLAMP_1, GS_TARGET_CH0);
}

// --- the title pictures

void attract_title_slide(int u, int which, int* x, int* y) {
  int q = u * 4096 / 48;
  if (which == SPR_50) {
    int s = std::clamp(q - 1024, 0, 1024);
    *x = 320 - s * 640 / 1024;
    *y = s * 160 / 1024 - 305;
  } else {
    int s = std::clamp(q - 2048, 0, 1024);
    *x = s * 640 / 1024 - 668;
    *y = 236 - s * 240 / 1024;
  }
}

void attract_title_disp(int u) {
  int p = attract_fade_phase(u, 360);
  int b = attract_fade_bright(p);
  sprite_set_grey(0, BACK_LAYER, b, -320, -224, spr_use(SPR_48), 0, 0, 640, 448);
  int x, y;
  attract_title_slide(u, SPR_50, &x, &y);
  sprite_set_grey(1, PICT_LAYER, b, x, y, spr_use(SPR_50), 0, 0, 360, 288);
  attract_title_slide(u, SPR_49, &x, &y);
  sprite_set_grey(2, PICT_LAYER - 1, b, x, y, spr_use(SPR_49), 0, 0, 360, 220);
  if (p != 4096) tint((128 - b) * 2, false);
}

// --- picture 43 while a demonstration loads

void attract_load_picture_disp(int u) {
  int b = u >= 449 ? 128 - (u - 448) * 6 : 128;
  if (b < 0) return;
  sprite_set_grey(0, BACK_LAYER, b, -320, -224, spr_use(SPR_43), 0, 0, 640, 448);
  if (u < 32) tint((32 - u) * 8, true);
}

// --- picture 19, additive

void attract_picture19_disp(int u) {
  int p = attract_fade_phase(u, 480);
  int b = attract_fade_bright(p);
  sprite_set_abr(0, BACK_LAYER, 1, b, b, b, -320, -224, spr_use(SPR_19), 0, 0, 640, 448);
}

// --- the banner strip: the most popular songs with their places

namespace {

constexpr int STRIP_TOP = -94, STRIP_BOTTOM = 158, ROW_PITCH = 42, ROW_H = 32, ROW_SHOWN = 7;
constexpr int SPR_STRIP_BASE = 171; // song k's wheel strip is sprite 171 + k
StripRow g_rows[ATTRACT_STRIP_ROWS];
int g_row_count;

} // namespace

void attract_banner_reset() {
  // The songs by popularity over every period, best first (the song
  // table's order among equals). Picture 48 has badges for five places,
  // so the list holds the five best.
  g_row_count = 0;
  int order[128] = {};
  int score[128] = {};
  int n = 0;
  for (int row = 0; n < 128; row++) {
    const music_info* m = minfo_get(row);
    if (!m) break;
    if (m->special & MINFO_SP_NO_LIST) continue; // left out of the popularity lists
    order[n] = m->dance_num;
    score[n] = popular_get(m->dance_num, 4);
    n++;
  }
  for (int i = 0; i < n && g_row_count < ATTRACT_STRIP_PLACES; i++) {
    int best = i;
    for (int j = i + 1; j < n; j++)
      if (score[j] > score[best]) best = j;
    std::rotate(order + i, order + best, order + best + 1);
    std::rotate(score + i, score + best, score + best + 1);
    g_rows[g_row_count] = {1, static_cast<u8>(g_row_count + 1), 0, static_cast<u32>(order[i])};
    g_row_count++;
  }
  // The rows' banners as sprites, decoded in the song area.
  minfo_banner_register_at(SD_MEM_SONG_ADDR);
}

const StripRow* attract_banner_rows(int* n) {
  *n = g_row_count;
  return g_rows;
}

int attract_strip_row_level(int y, int level, bool flag) {
  if (level < 128) return level;
  if (y < -72 && !flag) return std::max(0, 128 - 2 * (-72 - y));
  if (y >= 95) return std::max(0, 128 - 2 * (y - 94));
  return 128;
}

int attract_banner_disp(int u, int p) {
  int level = p <= 4096 ? (p - 64) / 16 : (8128 - p) / 16;
  level = std::clamp(level, 0, 128);
  const tex_bind* pic = spr_use(SPR_48);
  sprite_set_grey(0, BACK_LAYER, level, -320, -224, pic, 0, 0, 640, 448);
  int slot = 1;
  // Beside the strip, the badges of the backdrop.
  for (int i = 0; i < 42; i++)
    slot = sprite_set_grey(slot, PICT_LAYER, level, 80 + 37 * (i % 5), 36 * (i / 5) - 129, pic, 32 * (i % 5),
                           32 * (i / 5), 32, 32);
  if (u < 60) return 0;
  // 3 pixels a frame for the first 14 entries, then 1 a frame.
  int t = u - 60;
  int scroll = t < 14 * 14 ? t * 3 : 14 * ROW_PITCH + (t - 14 * 14);
  int first = scroll / ROW_PITCH;
  if (first >= g_row_count) return 1;
  // The banners the visible rows show, asked of the cache.
  for (int k = 0; k < ROW_SHOWN; k++) {
    int i = first + k;
    bool song = i < g_row_count && g_rows[i].kind == 1 && g_rows[i].banner != 0;
    banner_want(BANNER_KIND_NM, k, song ? static_cast<int>(g_rows[i].banner) : BANNER_NONE, -1);
  }
  banner_load_kind(BANNER_KIND_NM);
  for (int k = 0; k < ROW_SHOWN; k++) {
    int i = first + k;
    if (i >= g_row_count) break;
    int y = STRIP_TOP + ROW_PITCH * k - scroll % ROW_PITCH;
    // Only the band -94..158 is drawn: a row partly outside is cut.
    int top = std::max(y, STRIP_TOP), bottom = std::min(y + ROW_H, STRIP_BOTTOM);
    if (bottom <= top) continue;
    int cut = top - y, h = bottom - top;
    const StripRow& r = g_rows[i];
    int kind = r.kind == 1 && r.banner == 0 ? 4 : r.kind;
    int place = std::clamp(static_cast<int>(r.place), 1, ATTRACT_STRIP_PLACES);
    int b = attract_strip_row_level(y, level, r.flag != 0);
    // A row below full brightness is drawn again, additively.
    for (int pass = 0; pass < (b < 128 ? 2 : 1); pass++) {
      int mode = pass == 0 ? -1 : 1;
      slot = sprite_set_abr(slot, PICT_LAYER - 1, mode, b, b, b, -240, top, pic, 32 * ((place - 1) % 5),
                            32 * ((place - 1) / 5) + cut, 32, h);
      if (kind >= 1 && kind <= 3) {
        int down = kind == 1 ? 96 : kind == 2 ? 32 : 64;
        slot = sprite_set_abr(slot, PICT_LAYER - 1, mode, b, b, b, -208, top, pic, 32 * ((place - 1) % 5),
                              32 * ((place - 1) / 5) + down + cut, 32, h);
      }
      // Song rows only: the list holds no courses.
      bool cached = kind == 1 && banner_find_slot(static_cast<int>(r.banner), BANNER_KIND_NM, -1) >= 0;
      const tex_bind* banner = cached ? spr_use(SPR_STRIP_BASE + static_cast<int>(r.banner)) : nullptr;
      if (banner && banner->pw > 0)
        slot = sprite_set_abr(slot, PICT_LAYER - 1, mode, b, b, b, -176, top, banner, 0, cut,
                              kind == 1 || kind == 4 ? 162 : 192, h);
    }
  }
  return 0;
}
