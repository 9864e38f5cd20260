// The lane palette: the 256 colours through which the arrow sheet is drawn
// (the four arrow colour sets with their beat-driven ramps and lights, the
// step zone's grey, the two white silhouettes), built from the beat
// position once a frame and sent to CLUT slot 3.
//
// Needs: the draw state's first load buffer and rectangle, sprite 39's
// registry entry for the CLUT place, the packet channel 0 for the send,
// the integer sine.
// Leaves out: the builder for one player on both controllers, a layout
// this system never has.
#include "src/AM/q840/disp/lane.h"
#include "src/AM/q840/disp/lane_int.h"

#include "core/util.h"       // isin
#include "platform/ee/ee.h"  // ee_addr
#include "render/draw_buf.h" // g_draw_w.li_rect, li_buff
#include "render/gs_pkt.h"   // gs_pkt_send_clut256
#include "render/prim.h"     // PRIM_CLUT_BASE
#include "render/spr.h"      // spr_use

#include <cstdlib> // abs

namespace {

constexpr u32 OPAQUE = 0x80;
constexpr int LANE_CLUT_SLOT = 3;

u32* table() { return static_cast<u32*>(g_draw_w.li_buff[0]); }

// Colour j of a 16-colour palette at base b, as the GS reads a 256-entry
// table for 4-bit pictures.
void put_at(int base, int j, u32 r, u32 g, u32 b, u32 alpha = OPAQUE) {
  table()[base + j + (j >= 8 ? 8 : 0)] = (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16 | alpha << 24;
}
int base_of(int n) { return 32 * (n / 2) + 8 * (n % 2); }
void put(int n, int j, u32 r, u32 g, u32 b, u32 alpha = OPAQUE) { put_at(base_of(n), j, r, g, b, alpha); }
void grey(int n, int j, u32 v, u32 alpha = OPAQUE) { put(n, j, v, v, v, alpha); }

int ramp_d(int j) { return 1024 * (j - 5) / 9; }

s32 wrap(s32 t) {
  s32 r = t & 4095;
  return t < 0 && r != 0 ? r - 4096 : r;
}

void step_zone(s32 pos) {
  put(4, 0, 0, 0, 0, 0);
  grey(4, 1, pos < 0 ? 32 : 224);
  for (int j = 2; j <= 4; j++) grey(4, j, 8, 0);
  for (int j = 5; j <= 13; j++) {
    int level = pos < 0 ? j + 8 : (pos & 1023) < 256 ? j + 16 : j + 4;
    grey(4, j, static_cast<u32>(8 * level));
  }
}

void lights(int base, int lit, u32 off) {
  put_at(base, 0, 0, 0, 0, 0);
  put_at(base, 1, 8, 8, 8);
  for (int i = 0; i < 3; i++) {
    u32 v = i < lit ? 248 : off;
    put_at(base, 2 + i, v, v, v);
  }
}

void ramp_set(s32 pos, int lit) {
  for (int n = 0; n < 4; n++) {
    int base = g_lane.palette_base[0][n];
    lights(base, lit, 80);
    for (int j = 5; j <= 13; j++) {
      s32 lv[3];
      const int phase[3] = {1000 + 750 * n, 2000 + 800 * n, 3000 + 850 * n};
      for (int c = 0; c < 3; c++) {
        s32 l = (isin(wrap(pos - ramp_d(j) + phase[c])) + 5900) >> 8;
        if (pos < 0 && g_game_w.state != 7) l = (l * (pos < -2048 ? 2048 : pos + 4096)) >> 12;
        l = (l * (20 + 2 * (j - 5))) >> 5;
        lv[c] = l >= 31 ? 30 : l;
      }
      put_at(base, j, static_cast<u32>(8 * (lv[0] + 1)), static_cast<u32>(8 * (lv[1] + 1)),
             static_cast<u32>(8 * (lv[2] + 1)));
    }
  }
}

void option_set(s32 pos, int lit) {
  for (int n = 0; n < 4; n++) {
    int base = g_lane.palette_base[0][n];
    put_at(base, 0, 0, 0, 0, 0);
    put_at(base, 1, 8, 8, 8);
    for (int i = 0; i < 3; i++)
      if (i < lit) put_at(base, 2 + i, 248, 248, 248);
      else put_at(base, 2 + i, 56, 56, 152);
    for (int j = 5; j <= 13; j++) {
      s32 c = (((isin(2 * pos - ramp_d(j) + 3072) + 5900) >> 8) * (20 + 4 * (j - 5))) >> 5;
      if (c > 31) c = 31;
      u32 h = static_cast<u32>(c / 2), uc = static_cast<u32>(c);
      switch (n) {
      case 0: put_at(base, j, 248, 8 * (8 * uc / 10), 0); break;
      case 1: put_at(base, j, 8 * (16 + h), 0, 8 * (31 - h)); break;
      case 2: put_at(base, j, 0, 8 * uc, 248); break;
      default: put_at(base, j, 8 * (31 - h), 0, 8 * (16 + h)); break;
      }
    }
  }
}

void note_set(s32 pos, int lit) {
  static const u32 k_lit[4][3] = {{248, 128, 128}, {248, 248, 128}, {128, 128, 248}, {128, 248, 128}};
  for (int n = 0; n < 4; n++) {
    int base = g_lane.palette_base[0][n];
    put_at(base, 0, 0, 0, 0, 0);
    put_at(base, 1, 8, 8, 8);
    for (int i = 0; i < 3; i++)
      if (i < lit) put_at(base, 2 + i, k_lit[n][0], k_lit[n][1], k_lit[n][2]);
      else put_at(base, 2 + i, 8, 8, 8, 0);
    for (int j = 5; j <= 13; j++) {
      s32 v = isin(pos - ramp_d(j));
      u32 s = static_cast<u32>(std::abs((24 * v) >> 12));
      u32 s2 = static_cast<u32>(std::abs((16 * v) >> 12));
      switch (n) {
      case 0: put_at(base, j, 248, 8 * (24 - s), 8 * (24 - s)); break;
      case 1: put_at(base, j, 8 * (15 + s2), 8 * (15 + s2), 40); break;
      case 2: put_at(base, j, 8 * (24 - s), 8 * (24 - s), 248); break;
      default: put_at(base, j, 8 * (24 - s), 248, 8 * (24 - s)); break;
      }
    }
  }
}

void battle_set(s32 pos, int lit) {
  static const u32 k_edge[3][3] = {{0, 0, 0}, {128, 0, 0}, {0, 128, 0}};
  static const u32 k_off[3][3] = {{0, 0, 0}, {64, 0, 0}, {0, 64, 0}};
  for (int r = 0; r < 3; r++) {
    int base = g_lane.palette_base[r][0];
    put_at(base, 0, 0, 0, 0);
    put_at(base, 1, k_edge[r][0], k_edge[r][1], k_edge[r][2], 0);
    for (int i = 0; i < 3; i++)
      if (i < lit) put_at(base, 2 + i, 248, 248, 248);
      else put_at(base, 2 + i, k_off[r][0], k_off[r][1], k_off[r][2], 0);
    for (int j = 5; j <= 13; j++) {
      s32 s = isin(4 * pos - 1110 - 222 * (j - 5));
      u32 k7 = static_cast<u32>(13 + 7 * s / 4096), k8 = static_cast<u32>(8 + 8 * s / 4096);
      switch (r) {
      case 0: put_at(base, j, 8 * k7, 8 * k7, 248); break;
      case 1: put_at(base, j, 248, 8 * k8, 8 * k8); break;
      default: put_at(base, j, 8 * k8, 216, 8 * k8); break;
      }
    }
  }
}

bool anime_option() {
  for (const g_each_w& pl : g_game_w.player)
    if (pl.mode.style != 0 && pl.mode.style != 7 && pl.mode.anime != 0) return true;
  return false;
}

void send() {
  gs_pkt_send_clut256(PRIM_CLUT_BASE + 4u * (LANE_CLUT_SLOT - 1), ee_addr(table()), GS_TARGET_CH0);
}

} // namespace

void lane_palette_build(s32 pos) {
  const tex_bind* e = spr_use(SPR_ARROWS);
  gs_rect16& r = g_draw_w.li_rect[0];
  if (r.y == e->cy) return; // built this frame
  r = {e->cx, e->cy, 80, 1};
  step_zone(pos);
  int lit = ((pos >> 8) + 3) & 3;
  if (lane_shared_chart())
    battle_set(pos, lit);
  else if (g_game_w.step_mark_color == 1)
    note_set(pos, lit);
  else if (anime_option())
    option_set(pos, lit);
  else
    ramp_set(pos, lit);
  if (pos < 0) {
    put(5, 0, 0, 0, 0, 0);
    put(5, 1, 112, 88, 160);
    for (int j = 2; j <= 13; j++) grey(5, j, 248);
    put(6, 0, 0, 0, 0, 0);
    grey(6, 1, 144);
    for (int j = 2; j <= 13; j++) grey(6, j, 240);
    r.w = static_cast<s16>(r.w + 32);
  }
  send();
}
