// The style select (front-end state 0): single, versus or double, on three
// cards with the current one raised, an information frame naming the
// style and the number of stages, and an illustration with the dancer
// figures; 21 frames of fade-in, 48 of entrance, then the choice; after
// it 48 frames of exit and 20 of fade-out.
#include "src/CS/fe_flow.h"

#include "core/sound.h"              // SdRequest
#include "core/sys_w.h"              // s_counter, u_counter, entry_bit
#include "data/savedata.h"           // MaxStage
#include "render/gs_pkt.h"           // GS_FLG_SEMI
#include "render/gs_prim.h"          // gs_sprite_scaled
#include "render/prim.h"             // pobj_*
#include "render/spr.h"              // spr_use
#include "src/AM/q840/play/game_w.h"
#include "src/CS/fe_parts/fe_parts.h"
#include "src/CS/modes.h"            // clut_upload_mono

#include <algorithm> // clamp, min

namespace {

// Runs the style choice on one work record, which init fills and update advances. Frames since
// entry select the fade-in, entrance and resting phases; frames since the decision select the exit
// and fade-out. Each phase becomes a time and duration that level_of scales: up to 4096 is the
// entrance, 4096 is rest, and 4096 to 8192 is the exit. The drawing functions place their parts
// from that level. The chosen style is kept in g_game_w.style, and since update draws before it
// reads input, a new choice shows on the next call. Init must come first, because it builds the
// list the cursor walks.
struct StyleSelWork {
  s32 cursor;
  s32 move;
  s32 list[5];
  s32 count;
  s32 enter_time;
  s32 decide_time;
  s32 hop;
};

constexpr int SPR_TITLE = 39, SPR_SUBTITLE = 40, SPR_FRAME = 41, SPR_CARDS = 42, SPR_FIGURES = 43, SPR_PANEL = 44,
              SPR_TEXTS = 45;
constexpr int DECIDED_CLOCK = 1800;

StyleSelWork& work_of(void* w) { return *static_cast<StyleSelWork*>(w); }

// Maps a style to its card and texture row: 5 is versus (1), 2 is double (2), and anything else
// falls back to single (0).
int card_of(int style) { return style == 5 ? 1 : style == 2 ? 2 : 0; }
int clampi(int v, int lo, int hi) { return std::clamp(v, lo, hi); }

// The result is not clamped, because the exit depends on passing 4096: time 60 of 48 gives 5120. A
// zero duration counts as complete.
int level_of(int time, int duration) { return duration ? time * 4096 / duration : 4096; }

void quad(int id, f32 x0, f32 y0, f32 x1, f32 y1, f32 u, f32 v, f32 w, f32 h, u32 z) {
  const tex_bind* known = spr_get(id);
  // An empty rectangle is dropped here, which is how the subtitle stays hidden while its half
  // width is 0.
  if (!known || known->state != 1 || x1 <= x0 || y1 <= y0) return;
  const tex_bind* e = spr_use(id);
  gs_sprite_scaled_rec s = {};
  s.x0.fd = x0, s.y0.fd = y0, s.x1.fd = x1, s.y1.fd = y1;
  s.z0 = s.z1 = z;
  s.w = w, s.h = h, s.u = e->px + u, s.v = e->py + v;
  s.r0 = s.g0 = s.b0 = s.a0 = 128;
  s.flg = GS_FLG_SEMI;
  gs_sprite_scaled(&s);
}

void style_title_disp(StyleSelWork&, int time, int duration) {
  int level = level_of(time, duration);
  // The title arrives in the first quarter of the entrance, moving from -592 to -292, and holds
  // there through the exit.
  int x = -592 + std::min(level, 1024) * 300 / 1024;
  fe_sprite(SPR_TITLE, x, -204, 0, 0, 262, 32, 20480);
  // The subtitle opens from its centre over the last quarter of the entrance (3072 to 4096) and
  // closes again by 5120, which is 12 frames into the exit.
  int s = clampi(level <= 4096 ? level - 3072 : 5120 - level, 0, 1024);
  f32 hw = s * 120.0f / 1024.0f;
  quad(SPR_SUBTITLE, -172 - hw, -172, -172 + hw, -156, 0, 0, 240, 16, 20480);
}

int style_info_disp(StyleSelWork&, int time, int duration, int count) {
  int level = level_of(time, duration);
  int style = g_game_w.style;
  int k = card_of(style);
  // The frame widens between levels 2048 and 3584, so it reaches its full 304 just as the text
  // below is allowed to appear.
  int w = clampi(level - 2048, 0, 1536) * 304 / 1536;
  fe_sprite(SPR_FRAME, -212, -140, 0, 0, w, 160, 12300);
  // The strips are stored in a different order from the cards (double, single, versus), so card_of
  // cannot index them.
  int strip = style == 2 ? 0 : style == 5 ? 2 : 1;
  fe_sprite(SPR_FRAME, -212, 20, 0, 160 + 48 * strip, w, style == 5 ? 56 : 48, 12300);
  // The text shows only on the fully open frame and is gone early in the exit: frame 6 gives 54 *
  // 4096 / 48 = 4608 and still draws, frame 7 does not.
  if (level >= 3584 && level <= 4096 + 512) {
    // The stage count comes from the card's option block: 1 to 5 stages.
    int stages = clampi(SaveData.Option.MaxStage[1] + 1, 1, 5);
    static const int k_digit_u[5] = {2, 60, 117, 172, 228};
    fe_sprite(SPR_CARDS, -120, -118, 0, 384, 80, 24, 12301);
    fe_sprite(SPR_CARDS, -40, -120, k_digit_u[stages - 1], 408, 32, 24, 12301);
    fe_sprite(SPR_CARDS, -166, -104, 0, 240 + 48 * k, 208, 48, 12301);
    fe_sprite(SPR_TEXTS, -184, -58, 0, 64 * k, 256, 64, 12301);
  }
  return count;
}

// The panel's slide: in from the right, past its place by 40 and back.
int panel_offset(int level) {
  if (level <= 1024) return 240 - level * 240 / 1024;
  if (level <= 1194) return -(level - 1024) * 40 / 170;
  if (level <= 1364) return -40 + (level - 1194) * 40 / 170;
  return 0;
}

// The figures' rise: from 188 below, 32 past the top and back.
int rise_offset(int level) {
  // The result is never positive, and it both lowers the figure's top and shortens its height. At
  // level 1536 it is -94, so half of the 188 rows show.
  if (level > 4096 || level >= 2388) return 0;
  if (level <= 1024) return -188;
  if (level <= 2048) return -188 + (level - 1024) * 188 / 1024;
  if (level <= 2218) return -(level - 2048) * 32 / 170;
  return -32 + (level - 2218) * 32 / 170;
}

// Picks whose figure leads: a player whose select is 2 or 4 comes first, then player 0 if either
// side has a style other than 0 or 7. With -1 the panel is drawn without figures.
int main_player() {
  const G_GAME_W_& g = g_game_w;
  auto alone = [&](int p) { return g.player[p].select == 2 || g.player[p].select == 4; };
  auto plays = [&](int p) { return g.player[p].mode.style != 0 && g.player[p].mode.style != 7; };
  if (alone(0)) return 0;
  if (alone(1)) return 1;
  return plays(0) || plays(1) ? 0 : -1;
}

void style_figure_disp(StyleSelWork&, int time, int duration) {
  int level = level_of(time, duration);
  int style = g_game_w.style;
  int k = card_of(style);
  bool single = style == 1;
  int p = panel_offset(level);
  int px = (single ? 126 : 102) + p;
  fe_sprite(SPR_PANEL, px, single ? -43 : -56, single ? 202 : 0, 0, single ? 158 : 202, 114, 12288);
  int m = main_player();
  if (m < 0) return;
  int r = rise_offset(level);
  int x, y0;
  if (m == 0) {
    x = px + (style == 5 ? 18 : 36);
    y0 = (style == 2 ? 58 : style == 5 ? 24 : 42) - 224;
  } else {
    x = style == 2 ? 146 : style == 5 ? 134 : 132;
    y0 = (style == 2 ? 50 : style == 5 ? 25 : 40) - 224;
  }
  int extra = style == 5 && m == 1 ? 2 : 0;
  // The offset is added to the height and subtracted from the top, so the bottom edge stays fixed
  // while the figure is uncovered from its head down.
  int h = 188 + r - extra;
  fe_sprite(SPR_FIGURES, x, y0 - r, 116 * k, 188 * m + extra, 116, h, 12289);
  // Versus adds the other player's figure one depth step above the first. It does not use the rise
  // offset, so it stands at its final place from the start.
  if (style == 5)
    fe_sprite(SPR_FIGURES, m == 1 ? 184 : 200, -174, 116, 188 * (1 - m) + (m == 0 ? 2 : 0), 116, m == 1 ? 188 : 186,
              12290);
}

void style_card_disp(StyleSelWork& w, int time, int duration) {
  int level = level_of(time, duration);
  // The cards slide in from 480 to the left and arrive at level 1536, 18 frames into the entrance.
  int slide = level < 4096 ? std::min(level, 1536) * 480 / 1536 - 480 : 0;
  int cur = card_of(g_game_w.style);
  int hop = 0;
  // The hop runs from 0 to 16: it climbs to 4 pixels at count 8 and is back to 0 at 16. A count of
  // -1 means no hop.
  if (w.hop >= 0) {
    int v = w.hop * 256;
    hop = v < 2048 ? v * 4 / 2048 : 4 - (v - 2048) / 512;
  }
  for (int k = 0; k < 3; k++) {
    int cx = -194 + 138 * k + slide, cy = k == 1 ? 128 : 84;
    int h = 80;
    // On the exit the cards not chosen shrink about their centre line and vanish by level 5120,
    // while the chosen one stays for the fade.
    if (level > 4096 && k != cur) h = clampi(5120 - level, 0, 1024) * 80 / 1024;
    int raise = k == cur ? hop : 0;
    fe_sprite(SPR_CARDS, cx - 84, cy - h / 2 - raise, k == cur ? 168 : 0, 80 * k, 168, h, 12288);
  }
}

void elements(StyleSelWork& w, int time, int duration, int* count) {
  style_title_disp(w, time, duration);
  *count = style_info_disp(w, time, duration, *count);
  style_figure_disp(w, time, duration);
  style_card_disp(w, time, duration);
}

} // namespace

void style_select_init(void* p) {
  StyleSelWork& w = work_of(p);
  w = StyleSelWork{};
  bool both = (g_sys_w.entry_bit & 3) == 3;
  // Single is not offered when both entry bits are set, so a leftover single becomes versus before
  // the list is searched.
  if (both && g_game_w.style == 1) g_game_w.style = 5;
  // The -1 at each end stops the cursor: update tests the neighbour before moving, so it never
  // leaves the list.
  static const s32 k_one[5] = {-1, 1, 5, 2, -1}, k_both[4] = {-1, 5, 2, -1};
  w.count = both ? 4 : 5;
  for (int i = 0; i < w.count; i++) w.list[i] = both ? k_both[i] : k_one[i];
  // If the current style is not in the list the cursor stays on the first real entry, which update
  // then writes back as the style.
  w.cursor = 1;
  for (int i = 1; i < w.count; i++)
    if (w.list[i] == g_game_w.style) {
      w.cursor = i;
      break;
    }
  w.enter_time = static_cast<s32>(g_sys_w.s_counter);
  w.decide_time = -1;
  w.hop = -1;
  clut_upload_mono(0, 1021, 256);
}

int style_select_update(void* p) {
  StyleSelWork& w = work_of(p);
  pobj_set_kind(1, 15);
  pobj_set_blend(1, -1);
  pobj_set_layer(1, 12);
  // The count is passed through the drawing calls and handed to pobj_set_count at the end, so each
  // new part must take it and return it.
  int count = 0;
  int t = static_cast<int>(g_sys_w.s_counter) - w.enter_time;
  int d = w.decide_time < 0 ? -1 : static_cast<int>(g_sys_w.s_counter) - w.decide_time;
  if (t == 1 || d == 1) SdRequest(21);
  bool finished = false;
  if (t < 0) {
  } else if (t <= 20) {
    fe_wipe_draw(0, FE_WIPE_FADE, 0, t, 20);
    count = fe_back_disp(1, count);
  } else if (t <= 68) {
    count = fe_back_disp(1, count);
    count = fe_bar_disp(1, count, FE_BAR_STYLE, t - 20, 48);
    elements(w, t - 20, 48, &count);
  } else if (d < 0) {
    count = fe_back_disp(1, count);
    count = fe_bar_disp(1, count, FE_BAR_STYLE, 1, 1);
    elements(w, 1, 1, &count);
  } else if (d <= 48) {
    count = fe_back_disp(1, count);
    // Adding 48 continues the entrance clock past its end, so the exit starts from the resting
    // picture without a jump.
    count = fe_bar_disp(1, count, FE_BAR_STYLE, d + 48, 48);
    elements(w, d + 48, 48, &count);
  } else if (d <= 68) {
    fe_wipe_draw(1, FE_WIPE_FADE, 0, d - 48, 20);
    count = fe_back_disp(1, count);
    count = fe_bar_disp(1, count, FE_BAR_STYLE, 2, 1);
    elements(w, 2, 1, &count);
  } else {
    fe_wipe_draw(1, FE_WIPE_FADE, 0, 1, 1);
    count = fe_back_disp(1, count);
    count = fe_bar_disp(1, count, FE_BAR_STYLE, 2, 1);
    finished = true;
  }
  pobj_set_count(1, count);
  pobj_set_blend(1, 0);
  pobj_disp(1);
  if (g_sys_w.u_counter == DECIDED_CLOCK + 2) SdRequest(g_game_w.style == 2 ? 89 : g_game_w.style == 5 ? 88 : 87);
  // Input waits until the entrance is over and u_counter has reached 10; until then the result is
  // 0.
  if (g_sys_w.u_counter < 10 || t < 69) return 0;
  if (w.hop != -1 && ++w.hop >= 17) w.hop = -1;
  if (finished) return 4;
  // Past the decided clock the pads are no longer read, so the style cannot change during the
  // exit.
  if (g_sys_w.u_counter >= DECIDED_CLOCK + 1) return 3;
  int sum = 0;
  bool decide = false;
  for (int pl = 0; pl < 2; pl++) {
    // Both players steer one cursor: opposite presses cancel, and two presses the same way still
    // move it one card.
    sum += fe_right_trg(pl) - fe_left_trg(pl);
    decide = decide || fe_decide_trg(pl);
  }
  if (sum != 0) {
    int step = sum > 0 ? 1 : -1;
    if (w.list[w.cursor + step] != -1) w.move = step;
  }
  if (w.move != 0) {
    SdRequest(10);
    w.cursor += w.move;
    w.move = 0;
    w.hop = 0;
  }
  // The style is written after the move and before the decision, so a move and a decide in the
  // same frame settle on the new card.
  g_game_w.style = static_cast<s8>(w.list[w.cursor]);
  // A press jumps the clock to the value that running out of time reaches, so both end through the
  // same path. The time is recorded once, which starts the exit.
  if (decide) g_sys_w.u_counter = DECIDED_CLOCK;
  if (g_sys_w.u_counter >= DECIDED_CLOCK && w.decide_time == -1) w.decide_time = static_cast<s32>(g_sys_w.s_counter);
  return g_sys_w.u_counter == DECIDED_CLOCK ? 2 : 1;
}

void style_select_finish(void*) {}
