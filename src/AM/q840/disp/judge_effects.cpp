// What the lanes show of the play core's decisions: the judgement word with
// its pop, shake and sink, the freeze result words, the combo count, the
// bursts at the step zone, and the lane intro level that slides lane parts
// into place over the beats before the first arrow.
//
// Needs: the play records, the word sheet (sprite 40, which also holds the
// combo digits), the arrow sheet and the large burst, the lane geometry.
// In the solo camera game the hand lanes' words come from the camera games'
// module, and their bursts are handed to it.
#include "src/AM/q840/disp/lane.h"
#include "src/AM/q840/disp/lane_int.h"

#include "core/ovl_entry.h" // the camera games' hand lanes
#include "core/sys_w.h" // g_sys_w.s_counter
#include "render/spr.h" // spr_use

#include <algorithm> // min, max, clamp

namespace {

constexpr int RING = 10;

struct Burst {
  u32 code;   // low byte 1..6, bit 16 the large burst
  u32 start;  // s_counter when pushed; 0 empty
  u8 lanes[8];
  u8 mask;
  u8 colour;
};

struct FlashSlot {
  u32 start;
  u8 kind; // 0 free, 1, 2 OK, 3 NG
  u8 panels;
};

struct EffectsWork {
  Burst ring[2][RING];
  int pos[2];
  FlashSlot flash[2][2];
};
EffectsWork g_fx;

// The word sheet's cells: v and half the width of word id 1..9.
struct Word {
  int v, half;
};
const Word k_words[10] = {{0, 0},    {286, 97}, {0, 96},   {30, 68},  {60, 49},
                          {90, 38},  {120, 53}, {150, 43}, {180, 36}, {210, 74}};
constexpr int COMBO_V = 240, COMBO_W = 100, COMBO_H = 26;
constexpr int DIGIT_W = 22, DIGIT_H = 38, DIGIT_PITCH = 40;

u8 colour_kind(u32 code) {
  switch (code & 0xFF) {
  case 1: return 8;
  case 2: return 1;
  case 3: return 2;
  case 4: return 3;
  case 5:
  case 6: return 1;
  default: return 0;
  }
}

// The x of lane k of player p for the words and bursts.
int lane_x(int p, int k, s32 level) {
  if (lane_shared_chart()) return lane_shared_side_x(p, level) + 64 * k;
  return lane_side_origin(p) + lane_offset(k);
}

int word(int obj, int count, int id, int x, int y, int w, int h, int r, int g, int b) {
  const tex_bind* e = spr_use(SPR_WORDS);
  return lane_obj_put(obj, count, e, 0, k_words[id].v, 2 * k_words[id].half, 28, x, y, w, h, r, g, b, 0, 0, -1);
}

// A player's record, or null outside the buffer.
const sequence* record_of(int p, int record) {
  if (record < 0 || record >= SEQUENCE_MAX) return nullptr;
  return &lane_player(p).sequence_buff[record];
}

bool solo_layout() { return (g_game_w.eyetoy_flag & 8) != 0; }

// Judgement word `id` with counter c, centred on x.
int judge_word(int obj, int count, int p, int id, int c, int cx);

} // namespace

void judge_effects_reset() { g_fx = EffectsWork{}; }

int lane_judge_disp(int obj, int count, int p) {
  const play_w& w = lane_work(p);
  if (solo_layout()) {
    // The hands' words, beside the feet's; the module's best level shows
    // as the second.
    for (int hand = 0; hand < 2; hand++) {
      int id = MgSoloGetJudgeMessage(hand);
      count = judge_word(obj, count, p, id == 1 ? 2 : id, MgSoloGetJudgeMessageCt(hand), hand ? 218 : -218);
    }
  }
  return judge_word(obj, count, p, w.message_id, w.message_ct, lane_centre_x(p));
}

namespace {

int judge_word(int obj, int count, int p, int id, int c, int cx) {
  if (id < 1 || id > 6 || c < 5) return count;
  int a = lane_pop(c), w0 = 2 * k_words[id].half;
  int width = w0, height = 28, level = 128, shake = 0, sink = 0;
  static const int k_shake[8] = {-3, -1, 0, 1, 3, 1, 0, -1};
  switch (id) {
  case 1:
  case 2: width = w0 + 8 * a, height = 28 + 6 * a, level = 128 + 32 * a; break;
  case 3: width = w0 + 6 * a, height = 28 + 4 * a; break;
  case 5: shake = k_shake[c % 8]; break;
  case 6: sink = 2 * (4 * (36 - c) / 9); break;
  default: break;
  }
  int r = level, g = level, b = level;
  if (id == 1 && a == 0) {
    switch (g_sys_w.s_counter % 3) {
    case 2: r = g = 112; break;
    case 1: g = b = 112; break;
    default: break;
    }
  }
  int cy = lane_reverse(p) ? 14 : -50;
  return word(obj, count, id, cx + shake - width / 2, cy - height / 2 + sink, width, height, r, g, b);
}

} // namespace

int lane_flash_disp(int obj, int count, int p) {
  if (lane_is_demo()) return count;
  s32 level_in = lane_shared_chart() ? lane_intro_level() : 0;
  for (FlashSlot& s : g_fx.flash[p & 1]) {
    int r = static_cast<s32>(s.start - g_sys_w.s_counter) + 36;
    if (r < 1) {
      s.kind = 0;
      continue;
    }
    int id, width, height = 28, level = 128;
    switch (s.kind) {
    case 2: {
      int a = lane_pop(r);
      id = 7, width = 86 + 8 * a, height = 28 + 6 * a, level = 128 + 32 * a;
      break;
    }
    case 3: id = 8, width = 72; break;
    case 1: id = 9, width = 148; break;
    default: continue;
    }
    int sum = 0, n = 0;
    for (int k = 0; k < 8; k++)
      if (s.panels >> k & 1) sum += lane_x(p, k, level_in), n++;
    int x = n ? sum / n : lane_centre_x(p);
    int cy = lane_reverse(p) ? 46 : -82;
    count = word(obj, count, id, x - (width - 2 * k_words[id].half) / 2, cy - height / 2, width, height, level,
                 level, level);
    if (s.kind == 1) s.kind = 0; // shown for one frame
  }
  return count;
}

int lane_combo_disp(int obj, int count, int p) {
  const play_w& w = lane_work(p);
  int c = w.message_ct;
  if (solo_layout()) c = std::max({c, MgSoloGetJudgeMessageCt(0), MgSoloGetJudgeMessageCt(1)});
  s32 combo = g_game_w.oni_nonstop_mode ? w.cur_great_combo_total : w.cur_great_combo;
  if (combo < 4) return count;
  combo = std::min<s32>(combo, 99999);
  int a = std::max(0, (c - 32) / 2);
  s32 scale = combo <= 100 ? 4096 + 160 * (combo / 10) : combo <= 999 ? 6144 : combo <= 9999 ? 5120 : 4096;
  s32 grow = scale * (a + 6) / 6;
  int dw = (22 * grow) >> 12, dh = (38 * grow) >> 12;
  int base = lane_reverse(p) ? -20 : 44;
  int cx = lane_centre_x(p);
  const tex_bind* e = spr_use(SPR_WORDS);
  static const s32 k_places[5] = {10000, 1000, 100, 10, 1};
  bool lead = true;
  for (int i = 0; i < 5; i++) {
    int d = combo / k_places[i] % 10;
    if (lead && d == 0) continue;
    lead = false;
    count = lane_obj_put(obj, count, e, COMBO_DIGIT_U, DIGIT_PITCH * d, DIGIT_W, DIGIT_H, cx - dw * (5 - i),
                         base - dh, dw, dh, 128, 128, 128, 0, 0, -1);
  }
  int ww = COMBO_W * (a + 6) / 6, wh = COMBO_H * (a + 6) / 6;
  return lane_obj_put(obj, count, e, 0, COMBO_V, COMBO_W, COMBO_H, cx + 4, base - wh, ww, wh, 128, 128, 128, 0, 0,
                      -1);
}

int lane_burst_disp(int obj, int count, int p) {
  p &= 1;
  int lanes = lane_eight_style(p) ? 8 : 4;
  bool shared = lane_shared_chart();
  s32 level_in = shared ? lane_intro_level() : 0;
  for (Burst& b : g_fx.ring[p]) {
    if (b.start == 0 || (b.code & 0xFF) == 0) continue;
    s32 e = static_cast<s32>(g_sys_w.s_counter - b.start);
    bool large = (b.code & 0x10000) != 0;
    int d = large ? 9 : 12;
    int t = 22 * e / d;
    if (t > 22) {
      b.start = 0;
      continue;
    }
    int s = (22 - t) * (22 - t) / 2;
    int r = 0, g = 0, bl = 0;
    switch (b.colour) {
    case 1: r = s, g = s, bl = s / 4; break;
    case 2: r = s / 4, g = s, bl = 3 * s / 4; break;
    case 3: r = s / 4, g = s, bl = s / 4; break;
    case 4: r = s, g = s / 4, bl = s / 4; break;
    case 5: r = s / 4, g = s, bl = s; break;
    case 6: r = s, g = s / 4, bl = s; break;
    case 7: r = s / 4, g = s / 4, bl = s; break;
    case 8: r = g = bl = s; break;
    default: break;
    }
    int z = large ? 2 * t : 5 * t / 4, h = z / 2;
    int y = (lane_reverse(p) ? LANE_ZONE_Y_REVERSE : LANE_ZONE_Y) - h;
    for (int k = 0; k < lanes; k++) {
      if (b.lanes[k] != 1 || !(b.mask >> k & 1)) continue;
      int x = lane_x(p, k, level_in) - h, by = y;
      if (solo_layout() && k >= 4) {
        // The hand lanes' bursts are the camera games' module's, told once.
        if (e == 0) MgSoloBurstDisp(k != 4, x, by, (b.code & 0xFF) == 3);
        continue;
      }
      if (shared && (b.code & 0xFF) == 4) x = 64 * k - 128 - h, by = 110 - h;
      if (large)
        count = lane_obj_put(obj, count, spr_use(SPR_BURST), 0, 0, 63, 63, x, by, 64 + z, 64 + z, r, g, bl, 0, 0, 1);
      else
        count = lane_obj_put(obj, count, spr_use(SPR_ARROWS), 64 * (k % 4), 0, 64, 64, x, by, 64 + z, 64 + z, r, g,
                             bl, 3, 5, 1);
    }
  }
  return count;
}

void lane_flash_set(int p, int panels, int kind) {
  for (FlashSlot& s : g_fx.flash[p & 1])
    if (s.kind == 0) {
      s = {g_sys_w.s_counter, static_cast<u8>(kind), static_cast<u8>(panels)};
      return;
    }
}

void judge_burst_push(int p, int record, int code, int mask) {
  p &= 1;
  int& pos = g_fx.pos[p];
  pos = (pos + 1) % RING;
  Burst& b = g_fx.ring[p][pos];
  b = Burst{};
  b.code = static_cast<u32>(code);
  b.colour = colour_kind(b.code);
  b.start = g_sys_w.s_counter;
  b.mask = static_cast<u8>(mask);
  const sequence* r = record_of(p, record);
  const note_status* row = r ? lane_row_of(*r) : nullptr;
  if (!row) return;
  if (lane_shared_chart() && (code & 0xFF) == 4) {
    const sequence* other = r->op_note_ct >= 0 ? record_of(1, r->op_note_ct) : nullptr;
    const note_status* prow = other ? lane_row_of(*other) : nullptr;
    for (int k = 0; k < 8; k++) b.lanes[k] = prow && row->state[k] == 1 && prow->state[k] == 1 ? 1 : 0;
    return;
  }
  for (int k = 0; k < 8; k++) b.lanes[k] = row->state[k];
}

void judge_burst_push_all(int p, int record, int code) { judge_burst_push(p, record, code, 255); }

s32 lane_intro_level() {
  if (g_game_w.state != 2 && g_game_w.state != 4) return 4096;
  s32 m = 65000;
  for (const g_each_w& pl : g_game_w.player)
    for (int i = 0; i < SEQUENCE_MAX; i++) {
      const sequence& r = pl.sequence_buff[i];
      if (r.kind == SEQ_KIND_END) break;
      if (r.kind < 0) continue;
      m = std::min(m, r.beat_count);
      break;
    }
  return std::clamp(lane_work(0).beat_counter + 5120 - m, 0, 4096);
}
