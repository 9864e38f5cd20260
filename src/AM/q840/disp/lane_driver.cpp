// The lane driver: where the lanes of both players stand for every layout,
// the per-frame order in which everything of the lanes is drawn, the step
// zone with its press shrink, and the lane queries the play core asks.
//
// Needs: the play records, the primitive objects and layers, the sprite
// registry, the save data's colour option, the lane files beside it.
// Lanes 4 to 7 of the solo camera layout are the hands': their step zone is
// handed to the camera games' module, which draws it.
#include "src/AM/q840/disp/lane.h"
#include "src/AM/q840/disp/lane_int.h"

#include "core/ovl_entry.h"  // the camera games' hand lanes
#include "data/savedata.h"   // SaveData.Option.StepMarkColor
#include "render/draw_buf.h" // g_draw_w.buffer_id
#include "render/prim.h"     // primitive objects and layers
#include "render/spr.h"      // spr_use

#include <algorithm> // next_permutation, min, max, copy
#include <initializer_list>
#include <array>

// Turns the players' styles, camera flags and challenge state into lane positions, and uses those
// positions each frame to collect quads from both players into shared primitive objects.
// step_lane_init sets up colours and clipping before step_lane_disp runs, and step_lane_finish
// changes the clip setting again at the end. Within a frame, a running record count goes into each
// drawing helper and comes back advanced, so the second player's quads follow the first's. g_lane
// carries the state that outlives one call: the layer counts, the palette base and the kept chart
// record.
LaneWork g_lane;

namespace {

// Added to the solo origin of -128, the value -321 puts lanes 5 and 7 at x -449, left of the
// screen edge at -320. step_zone_disp relies on this to skip them, which leaves lanes 4 and 6 as
// the two hand targets.
const int k_solo_lane_offset[8] = {2, 65, 127, 190, -122, -321, 314, -321};
const s16 k_palette_base[3][4] = {{0, 8, 32, 40}, {8, 0, 0, 0}, {32, 0, 0, 0}};

// The 24 orderings of the four lanes in lexicographic order: row p gives
// the column of each lane.
const std::array<std::array<u8, 4>, 24>& arrow_position_pattern() {
  // Built once, on the first call. Row 0 is 0,1,2,3 and row 1 is 0,1,3,2; the last
  // next_permutation wraps back to sorted order, which does no harm because the loop ends there.
  static const auto k_rows = [] {
    std::array<std::array<u8, 4>, 24> rows{};
    std::array<u8, 4> r = {0, 1, 2, 3};
    for (auto& row : rows) {
      row = r;
      std::next_permutation(r.begin(), r.end());
    }
    return rows;
  }();
  return k_rows;
}

bool solo_layout() { return (g_game_w.eyetoy_flag & 8) != 0; }

// The step zone of player p into object 7, lanes from the last down to 0.
int step_zone_disp(int count, int p) {
  const play_w& w = lane_work(p);
  bool eight = (lane_eight_style(p)) || solo_layout();
  int lanes = eight ? 8 : 4;
  int r = eight ? 0 : 4 * p;
  bool shared = lane_player(p).mode.seq_kind == 5;
  s32 level = shared ? lane_intro_level() : 0;
  if (shared) {
    // In the shared chart both players' zones take the same arrow row, chosen by e instead of by
    // p. With e = -1, r is -4, and (k - 4) & 4 is 4 for lanes 0 to 3, so -1 picks the same texel
    // row, v 64, as e = 1.
    int e = 0;
    if (lane_player(0).select == 2 || lane_player(0).select == 4) e = 0;
    else if (lane_player(1).select == 2 || lane_player(1).select == 4) e = 1;
    else if ((lane_player(0).mode.style == 0 || lane_player(0).mode.style == 7) &&
             (lane_player(1).mode.style == 0 || lane_player(1).mode.style == 7))
      e = -1;
    r = eight ? 0 : 4 * e;
  }
  int y = lane_reverse(p) ? LANE_ZONE_Y_REVERSE : LANE_ZONE_Y;
  const tex_bind* e = spr_use(SPR_ARROWS);
  for (int k = lanes - 1; k >= 0; k--) {
    int x = shared ? lane_shared_side_x(p, level) + 64 * k : lane_side_origin(p) + lane_offset(k);
    if (solo_layout() && x < -320) continue;
    int s;
    s32 t = w.panel_count[k];
    if (shared) {
      // Blends both players' presses by the intro level. At level 0 each counts half, so two fresh
      // presses (6 and 6) give 49152 >> 14 = 3; at 4096 the partner's weight is 0 and only the
      // player's own press shrinks the arrow.
      s32 a = std::max(0, (t + 12 - w.music_counter) / 2);
      s32 b = std::max(0, (lane_work(p ^ 1).panel_count[k] + 12 - w.music_counter) / 2);
      s = (a * (4096 + level) + b * (4096 - level)) >> 14;
    } else {
      // A press on the current count gives 12 / 3 = 4, fading to 0 within 12 counts. At 4 the quad
      // is inset to 55 pixels, and its colour would reach 256, hence the cap at 255 below.
      s = std::max(0, (t + 12 - w.music_counter) / 3);
    }
    if (solo_layout() && k >= 4) {
      MgSoloStepZoneDisp(k != 4, x, y, s); // the hands' targets are the module's
      continue;
    }
    int c = std::min(255, 128 + 32 * s);
    count = lane_obj_put(LANE_OBJ_ZONE, count, e, 64 * (k % 4), 16 * ((k + r) & 4), 63, 63, x + s, y + s, 63 - 2 * s,
                         63 - 2 * s, c, c, c, 3, 4, -1);
  }
  return count;
}

void layer_open(int layer) {
  prim_layer_open(layer, 1);
  prim_layer_set_prio(layer, LANE_PRIO_BODY);
  prim_layer_enable_header(layer, LANE_CLIP_X, LANE_CLIP_Y, LANE_CLIP_W, LANE_CLIP_H);
  prim_layer_start(layer, 0);
  prim_layer_set_blend(layer, -1);
}

bool style_plays(int style) { return style != 0 && style != 7; }

// In the demonstrations the test looks at the other player's gauge flag, so at most one side is
// drawn: side 1 when player 0's flag is set, side 0 when only player 1's is.
bool player_drawn(int p) {
  const g_each_w& me = lane_player(p);
  if (lane_is_demo()) {
    const g_each_w& other = lane_player(p ^ 1);
    return other.gauge_disp_flag && !(p == 0 && me.gauge_disp_flag);
  }
  return me.gauge_disp_flag && style_plays(me.mode.style);
}

} // namespace

bool lane_eight_style(int p) {
  int style = lane_player(p).mode.style;
  int st = g_game_w.state;
  return (style == 2 || style == 10) && st != 3 && st != 38 && st != 21;
}

bool lane_any_eight() { return lane_eight_style(0) || lane_eight_style(1); }

// Four lanes of 64 are 256 wide, so subtracting 128 centres them on -176 or 176, giving origins
// -304 and 48. This must agree with lane_centre_x, which places words and combo over the same
// lanes.
int lane_side_origin(int p) {
  if (g_game_w.eyetoy_flag & (2 | 8)) return -128;
  if (lane_any_eight()) return -256;
  return (2 * (p & 1) - 1) * 176 - 128;
}

int lane_offset(int k) {
  k &= 7;
  if (solo_layout()) return k_solo_lane_offset[k];
  if (g_game_w.challenge_flag) {
    int pattern = chal_get_arrow_pos_pattern();
    // Pattern 25 stacks every lane in one column at the middle of the four; any other value
    // outside 0 to 23 falls back to the plain order.
    if (pattern == 25) return 96;
    if (pattern < 0 || pattern > 23) pattern = 0;
    return 64 * arrow_position_pattern()[pattern][k & 3];
  }
  return 64 * k;
}

// Both groups start at -128 when the level is 0 and end 133 pixels to either side, at -261 and 5,
// when it reaches 4096.
int lane_shared_side_x(int p, s32 level) { return -128 + (2 * (p & 1) - 1) * ((133 * level) >> 12); }

bool lane_reverse(int p) { return lane_player(p).mode.scroll != 0 && !lane_is_demo(); }

int lane_centre_x(int p) {
  if ((lane_eight_style(p)) || (g_game_w.eyetoy_flag & (2 | 8))) return 0;
  if (lane_eight_style(p ^ 1)) return -128;
  return p == 0 ? -176 : 176;
}

const note_status* lane_row_of(const sequence& r) {
  if (r.kind < 0 || r.kind >= NOTE_ROWS) return nullptr;
  return &g_game_w.note_status_table[r.kind];
}

// Integer division leaves only a brief pop: 36 gives 21 / 8 = 2, 35 gives 14 / 8 = 1, and 34 or
// less gives 0.
int lane_pop(int c) { return std::max(0, (64 * (c - 33) / 9) / 8); }

int lane_obj_put(int obj, int n, const tex_bind* e, int u, int v, int tw, int th, int x, int y, int w, int h, int r,
                 int g, int b, int clut, int pal, int semi) {
  // A full object returns n unchanged, so callers can keep passing the count along without
  // checking it; the extra quads are simply not drawn.
  if (n < 0 || n >= POBJ_RECORDS) return n;
  prim_set_ft4(&pobj_get(g_draw_w.buffer_id, obj)->prims[n]);
  pobj_prim_set_tex(obj, n, e->id);
  pobj_prim_set_uvwh(obj, n, e->px + u, e->py + v, tw, th, e->clut, semi);
  pobj_prim_set_xywh(obj, n, x, y, w, h);
  pobj_prim_set_rgb(obj, n, r, g, b);
  pobj_prim_set_clut(obj, n, clut);
  pobj_prim_set_pal(obj, n, pal);
  return n + 1;
}

void step_lane_init() {
  g_game_w.step_mark_color = SaveData.Option.StepMarkColor;
  // A challenge can override the saved colour option, but only with rule 1 or 2; any other rule
  // leaves the player's choice in force.
  if (g_game_w.challenge_flag > 0) {
    int c = chal_get_step_mark_color();
    if (c == 2) g_game_w.step_mark_color = 1;
    else if (c == 1) g_game_w.step_mark_color = 0;
  }
  std::copy(&k_palette_base[0][0], &k_palette_base[0][0] + 12, &g_lane.palette_base[0][0]);
  lane_palette_build(-1);
  lane_arrow_init();
  const tex_bind* e = spr_use(SPR_ARROWS);
  for (int obj : {LANE_OBJ_BURST, LANE_OBJ_ZONE}) {
    pobj_set_kind(obj, POBJ_KIND_RAW);
    pobj_set_blend(obj, -1);
    pobj_set_color(obj, 128, 128, 128);
    pobj_set_rect(obj, e->px, e->py, e->pw, e->ph, e->clut);
    pobj_set_clut(obj, e->cx, e->cy);
    pobj_enable_header(obj, LANE_CLIP_X, LANE_CLIP_Y, LANE_CLIP_W, LANE_CLIP_H);
  }
}

void step_lane_disp() {
  // These counts must be cleared before the players are walked, since they describe one frame and
  // the layer counts are read back after the loop.
  g_lane.glow_count = 0;
  g_lane.layer_count[0] = g_lane.layer_count[1] = 0;
  layer_open(LANE_LAYER_P1);
  layer_open(LANE_LAYER_P1 + 1);
  lane_palette_build(lane_work(0).cur_p_counter);
  for (int obj : {LANE_OBJ_BURST, LANE_OBJ_ZONE, LANE_OBJ_WORD}) pobj_set_kind(obj, POBJ_KIND_RAW);
  int c6 = 0, c7 = 0, c8 = 0;
  for (int i = 0; i < 2; i++) {
    int p = i;
    if (lane_shared_chart()) {
      int d = 0;
      const g_each_w& p1 = lane_player(0);
      const g_each_w& p2 = lane_player(1);
      if (p1.select == 2 || p1.select == 4) d = 0;
      else if (p2.select == 2 || p2.select == 4) d = 1;
      else if (!style_plays(p1.mode.style) && !style_plays(p2.mode.style)) d = -1;
      // The stage number alternates which player goes first, and d shifts that by the selection.
      // In stage 3 with d = 0 the order is player 1, then 0. Only the parity matters, so d = -1
      // and d = 1 give the same order.
      p = (g_game_w.stage + i + d) & 1;
    }
    if (!player_drawn(p)) continue;
    const g_each_w& pl = lane_player(p);
    c8 = lane_judge_disp(LANE_OBJ_WORD, c8, p);
    c8 = lane_flash_disp(LANE_OBJ_WORD, c8, p);
    c6 = lane_burst_disp(LANE_OBJ_BURST, c6, p);
    lane_arrow_disp(LANE_OBJ_ZONE, c7, p);
    if (!pl.mode.dark || lane_is_demo()) c7 = step_zone_disp(c7, p);
    if (g_game_w.lesson_flag != 1 && !lane_is_demo() && !pl.combo_no_disp_flag)
      c7 = lane_combo_disp(LANE_OBJ_ZONE, c7, p);
  }
  spr_use(SPR_FREEZE);
  for (int p = 0; p < 2; p++) {
    // The layers were opened before the loop, but their sprite counts are known only now that both
    // players are done; a player who was not drawn keeps the count 0 set at the top.
    prim_layer_count(LANE_LAYER_P1 + p, g_lane.layer_count[p]);
    prim_layer_disp(LANE_LAYER_P1 + p);
  }
  const int objs[3][3] = {{LANE_OBJ_BURST, LANE_PRIO_ARROW, c6}, {LANE_OBJ_ZONE, LANE_PRIO_ZONE, c7},
                          {LANE_OBJ_WORD, LANE_PRIO_WORD, c8}};
  for (const auto& o : objs) {
    pobj_set_layer(o[0], o[1]);
    pobj_set_count(o[0], o[2]);
    pobj_disp(o[0]);
  }
}

void step_lane_finish() {
  pobj_enable_header(LANE_OBJ_BURST, -1, -1, -1, -1);
  pobj_enable_header(LANE_OBJ_ZONE, -1, -1, -1, -1);
}

// While the kept record is -1 the player's own position is returned and nothing is stored.
// Otherwise the kept value can only go down: kept 12 with own 9 stores 9, and a later own of 15
// still returns 9.
s32 lane_get_disp_nct(int p) {
  s32 own = lane_work(p).disp_nct;
  s32& kept = g_lane.disp_nct[p & 1];
  if (kept == -1) return own;
  if (own < kept) kept = own;
  return kept;
}

// Despite the name, this never moves the kept record forward: it adopts the player's position only
// when none is kept, and otherwise takes the lower of the two.
void lane_reset_disp_nct(int p) {
  s32 own = lane_work(p).disp_nct;
  s32& kept = g_lane.disp_nct[p & 1];
  kept = kept == -1 ? own : std::min(kept, own);
}

s32 lane_get_scroll_speed(int p) {
  if (lane_is_demo()) return 64;
  int speed = static_cast<int>(lane_player(p).mode.speed);
  return speed == 0 ? 16 : speed * 32;
}

s32 lane_muldiv(s32 a, s32 b, s32 c) {
  if (c == 0) return 0;
  bool negative = (a < 0) ^ (b < 0) ^ (c < 0);
  u32 ua = a < 0 ? 0u - static_cast<u32>(a) : static_cast<u32>(a);
  u32 ub = b < 0 ? 0u - static_cast<u32>(b) : static_cast<u32>(b);
  u32 uc = c < 0 ? 0u - static_cast<u32>(c) : static_cast<u32>(c);
  auto bits = [](u32 v) {
    int n = 0;
    for (; v; v >>= 1) n++;
    return n;
  };
  int la = bits(ua), lb = bits(ub);
  // e is how many bits the product would exceed 32 by. It is split between a and b in proportion
  // to their lengths, and c is shifted by the whole of e to keep the ratio. For 2^20 x 2^15 /
  // 2^10, e is 5, split 2 and 3, giving 2^30 / 2^5 = 2^25. Bits shifted out are lost, so large
  // operands give an approximate result.
  int e = la + lb - 32, sa = 0, sb = 0;
  if (e < 0) {
    e = 0;
  } else {
    sa = e * la / (la + lb);
    sb = e - sa;
  }
  // When c is too small to survive the shift, dividing by it would be a division by zero, so a is
  // divided first, at the cost of its remainder.
  u32 q = (uc >> e) != 0 ? ((ua >> sa) * (ub >> sb)) / (uc >> e) : ub * (ua / uc);
  return static_cast<s32>(negative ? 0u - q : q);
}

// 225 - 224 leaves a single 2^n: n = 12 with a + b = 1096 gives 4096 - 1096 = 3000. n must not
// exceed 23, or 225 << n no longer fits an int.
s32 lane_pow2_minus_sum(s32 a, s32 b, int n) { return (225 << n) + (-224 << n) - (a + b); }
