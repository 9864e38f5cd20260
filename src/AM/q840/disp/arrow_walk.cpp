// The arrow walk: once a frame and player, the chart records still on
// screen become arrows. Each row's distance in beats turns into a screen y
// by the scroll speed and the boost option, the reverse scroll mirrors it,
// the appearance options and the failure fade give each arrow a level and
// a glow, and the colour rule its palette. Tap arrows are drawn from
// prepared sprites at priority 10; rows with a freeze arrow go to the
// freeze drawer.
//
// Needs: the play records, the lane geometry and the bursts (lane files),
// the primitive executor, the pad's vibration, the save data's options.
// Leaves out: the camera game's hand lanes.
#include "src/AM/q840/disp/lane.h"
#include "src/AM/q840/disp/lane_int.h"

#include "core/pad.h"        // pad_vibrate
#include "core/sys_w.h"      // g_sys_w.s_counter, u_counter
#include "core/util.h"       // isin, icos
#include "data/savedata.h"   // Option.Vibration, DPlay, KeyConfig
#include "render/draw_buf.h" // g_draw_w.buffer_id
#include "render/prim.h"     // prim_rec, prim_exec
#include "render/spr.h"      // spr_use

#include <algorithm> // min, max, clamp
#include <cstdlib>   // abs

namespace {

constexpr int LIST_FULL = 35; // a lane list this long ends the walk

struct WalkWork {
  prim_rec pool[2][8][LANE_LIST_MAX]; // per frame buffer, lane slot
  LaneEntry list[8][LANE_LIST_MAX];
  int count[8];
};
WalkWork g_walk;

// The prepared sprites of lane k of player p: an eight-lane style uses the
// first side's slots for all eight lanes.
int pool_slot(int p, int k, int lanes) { return lanes == 8 ? k : 4 * (p & 1) + (k & 3); }

int appearance(int p) {
  if (lane_is_demo()) return 0;
  const play_mode& m = lane_player(p).mode;
  bool rev = m.scroll != 0;
  switch (m.hidden) {
  case 1: return rev ? 2 : 1;
  case 2: return rev ? 1 : 2;
  case 3: return m.dark ? 5 : rev ? 4 : 3;
  case 4: return rev ? 7 : 6;
  default: return 0;
  }
}

// The distance in 1/1024 pixel of a row d beat units away, kept within
// the range the screen tests can tell apart.
s32 fixed_y(s32 v, s32 d) {
  s64 y = static_cast<s64>(v) * d + LANE_ZONE_FIXED;
  return static_cast<s32>(std::clamp<s64>(y, -(1ll << 30), 1ll << 30));
}

s32 boost_y(int boost, s32 y, s32 d) {
  const s32 k = 458752; // 448 pixels
  s32 dist = y - LANE_ZONE_FIXED;
  if (boost == 0) return y;
  if (dist <= 0) return 2 * dist + LANE_ZONE_FIXED;
  switch (boost) {
  case 1: return dist < k ? 276480 - lane_muldiv(dist - k, dist - k, k) : y;
  case 2: return dist < k ? lane_muldiv(dist, dist, k) + LANE_ZONE_FIXED : y;
  default: {
    u32 rate = static_cast<u32>(512 + ((isin(static_cast<int>(32 * g_sys_w.s_counter)) * 256) >> 12));
    return static_cast<s32>((static_cast<u32>(d) * rate) >> 4) + LANE_ZONE_FIXED;
  }
  }
}

} // namespace

int lane_row_y(int p, s32 d) {
  s32 fy = fixed_y(lane_get_scroll_speed(p), d);
  if (!lane_is_demo()) fy = boost_y(lane_player(p).mode.boost, fy, d);
  if (lane_reverse(p)) fy = -64512 - fy;
  return fy >> 10;
}

namespace {

// Visibility A (0..384) and the fade level B of an arrow at screen y.
void visibility(int m, int y, bool rev, int* a, int* b) {
  auto t = [](int x) { return 128 * x / 68; };
  auto u = [](int x) { return 16 * x / 5; };
  *b = 128;
  switch (m) {
  case 0: {
    *a = 256;
    int x = rev ? y - LANE_ZONE_Y_REVERSE : LANE_ZONE_Y - y;
    if (x > 0) *b = std::max(0, 128 - 2 * x);
    break;
  }
  case 1: *a = std::clamp(128 + t(y - 8), 0, 256); break;
  case 2: *a = std::clamp(128 - t(y + 80), 0, 256); break;
  case 3:
  case 4:
    *a = m == 3 ? 384 - u(LANE_ZONE_Y - y) : 384 + u(LANE_ZONE_Y_REVERSE - y);
    if (*a > 384) *a = 0;
    else if (*a < 256) *a = 256;
    break;
  case 6: *a = std::max(0, 128 - t(std::abs(y - 8))); break;
  case 7: *a = std::max(0, 128 - t(std::abs(y + 80))); break;
  default: *a = 0; break;
  }
}

// The main level and glow level of a visibility (the tap arrows' rule,
// also the freeze arrows' for their fade level).
void levels_of(int a, int* main, int* glow) {
  if (a <= 0) *main = 0, *glow = 0;
  else if (a < 128) *main = 0, *glow = 180 * a / 128;
  else if (a <= 256) *main = 128, *glow = 180 * (256 - a) / 128;
  else *main = std::max(0, 385 - a), *glow = 0;
}

void vibrate(int p) {
  const _tag_cKMB8Option& o = SaveData.Option;
  int endless = g_game_w.endless_flag;
  auto buzz = [](int port) { pad_vibrate(port, 1, 128, 2); };
  if (lane_player(0).mode.style == 2 || lane_player(1).mode.style == 2) {
    if (o.DPlay != 1) return;
    if (o.KeyConfig[1] == 1) {
      if (endless & 1) {
        if (!(endless & 2)) buzz(0);
      } else {
        buzz(p);
      }
    } else {
      buzz(0);
      buzz(1);
    }
    return;
  }
  buzz((endless & 3) == 3 ? 1 : (endless & 1) ? 0 : p);
}

bool mirrored(const note_status& a, const note_status& b) {
  static const int k_maps[3][4] = {{3, 1, 2, 0}, {0, 2, 1, 3}, {3, 2, 1, 0}};
  for (const auto& map : k_maps) {
    bool same = true;
    for (int k = 0; k < 4; k++)
      if ((a.state[k] == 1) != (b.state[map[k]] == 1)) same = false;
    if (same) return true;
  }
  return false;
}

void add(int k, int x, int y, int blend, int level, int pal) {
  int& n = g_walk.count[k];
  if (n >= LANE_LIST_MAX) return;
  g_walk.list[k][n++] = {static_cast<s16>(x), static_cast<s16>(y), static_cast<s16>(blend), static_cast<s16>(level),
                         static_cast<s16>(pal)};
}

} // namespace

int lane_arrow_list(int k, const LaneEntry** out) {
  *out = g_walk.list[k & 7];
  return g_walk.count[k & 7];
}

void lane_arrow_init() {
  const tex_bind* e = spr_use(SPR_ARROWS);
  bool solo = (g_game_w.eyetoy_flag & 8) != 0;
  int lanes = lane_any_eight() ? 8 : 4;
  for (int b = 0; b < 2; b++)
    for (int slot = 0; slot < 8; slot++) {
      int p = lanes == 8 ? 0 : slot / 4, k = lanes == 8 ? slot : slot % 4;
      bool semi = lane_player(p).mode.hidden != 0 || (solo && lane_player(1).mode.hidden != 0);
      for (prim_rec& r : g_walk.pool[b][slot]) {
        r = prim_rec{};
        prim_set_sprt(&r);
        prim_set_tex(&r, e->id);
        prim_set_semitrans(&r, semi ? 1 : 0);
        r.sprt.x = static_cast<s16>(lane_side_origin(p) + lane_offset(k));
        r.sprt.y = LANE_ZONE_Y;
        r.sprt.u = static_cast<s16>(64 * (k % 4));
        r.sprt.v = 0;
        r.sprt.w = r.sprt.h = 64;
        r.r = r.g = r.b = 128;
        prim_spr_set_clut(&r, 3);
        prim_spr_set_pal(&r, 0);
        prim_spr_set_abr(&r, 1);
      }
    }
  judge_effects_reset();
  for (int p = 0; p < 2; p++) {
    g_lane.disp_nct[p] = -1;
    g_lane.frozen_beat[p] = 0;
    g_lane.dead_frames[p] = 0;
  }
  g_lane.battle_beat = 0;
}

int lane_arrow_disp(int obj, int count, int p) {
  p &= 1;
  g_each_w& pl = g_game_w.player[p];
  const play_w& w = pl.play_work;
  const play_mode& mode = pl.mode;
  bool demo = lane_is_demo();
  int m = appearance(p);
  int lanes = lane_any_eight() ? 8 : 4;
  int origin = lane_side_origin(p);
  bool rev = lane_reverse(p);
  bool solo = (g_game_w.eyetoy_flag & 8) != 0;
  bool shared = mode.seq_kind == 5;
  s32 intro = shared ? lane_intro_level() : 0;
  int side = 2 * p - 1;

  s32 start = g_lane.disp_nct[p] != -1 && g_lane.disp_nct[p] <= w.disp_nct ? g_lane.disp_nct[p] : w.disp_nct;
  g_lane.disp_nct[p] = -1;
  if (start < 0) start = 0;
  s32 v = lane_get_scroll_speed(p);

  // A failed player's arrows stop, and in a course with lives or a
  // challenge fade out.
  bool dead_fade = (g_game_w.oni_nonstop_mode == 1 || g_game_w.challenge_flag) && w.dead;
  bool frozen = (g_game_w.state == 5 && g_game_w.failed) || dead_fade;
  int fade_r = 0, fade_g = 256;
  s32 beat = w.beat_counter;
  if (frozen) {
    int n = g_sys_w.u_counter;
    if (dead_fade) n = ++g_lane.dead_frames[p];
    fade_r = n <= 10 ? 256 * n / 10 : std::min(512, 256 + (n - 10) * 64 / 3);
    if (dead_fade && fade_r > 256) fade_g = 512 - fade_r;
    if (g_lane.frozen_beat[p] == 0) g_lane.frozen_beat[p] = w.beat_counter;
    beat = g_lane.frozen_beat[p];
  } else {
    g_lane.frozen_beat[p] = 0;
  }

  for (int& c : g_walk.count) c = 0;
  bool full = false;
  const sequence* seq = pl.sequence_buff;
  for (s32 n = start; n < SEQUENCE_MAX && !full; n++) {
    const sequence& r = seq[n];
    if (r.kind == SEQ_KIND_END || r.next_change == 0) break;
    if (r.kind < 0) continue;
    if (r.hold_stat[0] == SEQ_NO_HOLD && n < w.disp_nct) continue;
    const note_status* row = lane_row_of(r);
    if (!row) continue;
    u32 f = 0;
    for (int k = 0; k < 8; k++)
      if (row->state[k] == 1) f = std::max(f, row->length[k]);
    s32 d = r.beat_count - beat;
    s32 fy = fixed_y(v, d);
    if (!demo) fy = boost_y(mode.boost, fy, d);
    int y = fy >> 10;
    if (y >= 225) break;
    s32 tail_all = static_cast<s32>(std::min<s64>((static_cast<s64>(v) * f) >> 8, 1 << 20));
    if (y + 64 + tail_all < -224) continue;
    if (rev) {
      fy = -64512 - fy;
      y = fy >> 10;
    }

    if (f > 0) {
      if (g_lane.disp_nct[p] == -1) g_lane.disp_nct[p] = n;
      for (int k = 0; k < lanes; k++) {
        if (row->state[k] != 1) continue;
        s32 len = static_cast<s32>(std::min<u32>(row->length[k], 1u << 20));
        int x = origin + lane_offset(k), top = y, tail = 0, hold = 0;
        if (r.judge_count == SEQ_NOT_JUDGED) {
          tail = (v * len) >> 8;
          top = rev ? y - tail : y;
        } else if (r.hold_length[k] == 0 && r.judge_count != SEQ_MISSED) {
          s32 e = (beat - r.beat_count) >> 2;
          if (e >= len) continue;
          tail = (v * (len - e)) >> 8;
          top = rev ? LANE_ZONE_Y_REVERSE - tail : LANE_ZONE_Y;
          hold = r.hold_stat[k];
          if (g_game_w.state == 4 && SaveData.Option.Vibration == 2) vibrate(p);
        } else {
          s32 held = static_cast<s32>(std::min<u32>(r.hold_length[k], 1u << 20));
          if (held >= len) continue;
          tail = (v * (len - held)) >> 8;
          top = rev ? y - ((v * len) >> 8) : y + ((v * held) >> 8);
          hold = r.hold_stat[k];
        }
        count = lane_freeze_disp(obj, count, p, x, top, tail, k, hold, m, fade_g);
      }
      continue;
    }

    // A tap row: its colour, and whether it still shows.
    int c = 0;
    if (mode.vivid != 0 && !lane_shared_chart()) {
      int q = r.beat_count & 1023;
      if (g_game_w.step_mark_color == 0) c = ((q + 220) >> 8) & 3;
      else if (g_game_w.step_mark_color == 1) c = q == 0 ? 0 : q == 512 ? 2 : (q == 256 || q == 768) ? 1 : 3;
    }
    int e = r.judge_count - r.music_count;
    if (e >= -14 && e <= 13) continue; // stepped in time: gone at once
    int a, b;
    visibility(m, y, rev, &a, &b);
    if (frozen && fade_r > 256) a = std::min(a, 512 - fade_r);
    if (a <= 0) continue;
    int main, glow;
    levels_of(a, &main, &glow);

    // The shared chart's arc and its meeting line.
    int ay = y;
    const note_status* partner = nullptr;
    if (shared) {
      if (fy < 112640 && fy > -51200) ay = ((160 * icos((112640 - fy) / 160)) >> 12) - 50;
      if (r.op_note_ct >= 0 && r.op_note_ct < SEQUENCE_MAX) partner = lane_row_of(lane_player(1).sequence_buff[r.op_note_ct]);
      if (p == 0) {
        // Where the arrow stood a frame earlier, at the same scroll rate, so
        // that every arrow crosses the meeting line exactly once.
        int before = static_cast<int>((static_cast<s64>(r.beat_count - g_lane.battle_beat) * v + LANE_ZONE_FIXED) >> 10);
        if (ay < 111 && before >= 111) judge_burst_push(0, n, 4, 255);
      }
    }
    bool half = partner && (partner == row || mirrored(*row, *partner));
    for (int k = 0; k < lanes; k++) {
      if (g_walk.count[k] >= LIST_FULL) {
        full = true;
        break;
      }
      if (row->state[k] != 1) continue;
      if (solo && k >= 4) continue; // the camera game's hand lanes
      int x = origin + lane_offset(k);
      if (shared) {
        s32 spread = side * ((133 * intro) >> 12);
        if (fy >= 112640) x = -128 + 64 * k;
        else if (fy > -51200) x = -128 + ((spread * isin((112640 - fy) / 160)) >> 12) + 64 * k;
        else x = spread - 128 + 64 * k;
      }
      int blend = b == 128 || (g_game_w.eyetoy_flag & 2) ? -1 : 4;
      int level = blend == -1 ? main : b;
      if (half || (partner && ay >= 111 && partner->state[k] == 1)) blend = 0;
      bool swap = k % 4 == 2;
      if (swap && main) add(k, x, ay, blend, level, c);
      if (glow > 0) add(k, x, ay, 1, glow, 6);
      if (!swap && main) add(k, x, ay, blend, level, c);
    }
  }
  if (shared && p == 0) g_lane.battle_beat = lane_work(0).beat_counter;

  // The lists into the prepared sprites of this frame's buffer.
  const tex_bind* e = spr_use(SPR_ARROWS);
  int buf = g_draw_w.buffer_id & 1;
  for (int k = 0; k < lanes; k++) {
    prim_rec* pool = g_walk.pool[buf][pool_slot(p, k, lanes)];
    int n = g_walk.count[k];
    for (int i = 0; i < n; i++) {
      const LaneEntry& en = g_walk.list[k][i];
      prim_rec& s = pool[i];
      prim_set_tex(&s, e->id);
      s.sprt.x = en.x, s.sprt.y = en.y;
      s.sprt.u = static_cast<s16>(e->px + 64 * (k % 4));
      s.sprt.v = e->py;
      s.r = s.g = s.b = static_cast<u8>(std::clamp<int>(en.level, 0, 255));
      prim_spr_set_clut(&s, 3);
      prim_spr_set_pal(&s, en.pal);
      prim_spr_set_abr(&s, en.blend);
    }
    if (k % 4 == 2)
      for (int i = 0; i < n; i++) prim_exec(LANE_PRIO_ARROW, &pool[i]);
    else
      for (int i = n - 1; i >= 0; i--) prim_exec(LANE_PRIO_ARROW, &pool[i]);
  }
  return count;
}
