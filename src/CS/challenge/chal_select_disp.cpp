// The challenge select screen's drawing: the background, the guide text,
// the board with its turning panels, unlock markers, cursor, arrows and
// position bar, the information panel of the highlighted subject or
// versus game, the yes/no questions and the button guide.
#include "src/CS/challenge/chal_scr.h"

#include "core/sound.h"      // SdRequest
#include "data/savedata.h"   // SaveData.challenge
#include "render/font.h"     // font_put_kanji, FONT_COLOUR
#include "render/gs_pkt.h"   // gs_set_layer, gs_layer_get, GIFMARK_SLOT
#include "render/gs_regs.h"  // GS_ZTST_ALWAYS
#include "render/gs_state.h" // font_set_rgba, font_set_z, gs_reg_get
#include "render/spr.h"      // spr_get, spr_use, spr_get_load_addr, spr_set_load_addr
#include "render/tex.h"      // tex_slot_get
#include "src/gs/gs3d.h"     // gs3dSetFrustum, gs3dBegin .. gs3dEnd

#include <algorithm> // clamp, min, max
#include <cmath>     // cosf, fabsf
#include <cstdlib>   // rand

namespace {

constexpr int SPR_THUMB = 161, SPR_TITLE = 173, SPR_DIGITS = 177, SPR_FRAME = 182, SPR_CURSOR = 184, SPR_INFO = 185,
              SPR_INFO_VS = 186, SPR_LOCKED = 187, SPR_BLIND = 196, SPR_WIDE_CLOSED = 199, SPR_WIDE_RECORDS = 201,
              SPR_WIDE_ERASE = 202, SPR_STARS = 205, SPR_LABELS = 220, SPR_SET = 215, SPR_STAGE = 216;
// The gaps between these depths leave room for small offsets, such as Z_INFO + 8 to Z_INFO + 12,
// which stack parts inside one panel without reaching the next group.
constexpr s32 Z_FRAME = 24000, Z_PANEL = 24576, Z_MARK = 24600, Z_CURSOR = 24620, Z_INFO = 28672, Z_BUTTON = 40960,
              Z_ASK = 49160;
// The window holds five lines of PITCH, 5 * 50 = 250, so it ends at y = 68. A panel is 48 high,
// which leaves 2 pixels between neighbours.
constexpr s32 BOARD_TOP = -182, BOARD_H = 250, PITCH = 50;
constexpr u32 SE_TURN = 228, SE_UNLOCKABLE = 232;

// Shift-JIS words of the questions: "yes", "no".
const char k_yes[] = "\x82\xcd\x82\xa2\x81\x40";
const char k_no[] = "\x82\xa2\x82\xa2\x82\xa6";

// Asking player 0 is enough, because chal_style_finish writes style 5 to both players for a versus
// game.
bool versus() { return g_game_w.player[0].mode.style == 5; }

// How far a part has slid in (0..10), -1 once it is gone.
int slide(ChalWork* w) {
  // Coming in, frame 3 gives 3 and the value stays at 10 afterwards. Going out, frame 3 gives 7,
  // frame 10 gives 0 and frame 11 gives -1, so callers must test for a negative value before they
  // compute a position.
  u32 f = chal_func_get_obj_count(w);
  if (w->in_out == 0) return static_cast<int>(std::min<u32>(f, 10));
  return f > 10 ? -1 : static_cast<int>(10 - f);
}

// The range test stands first so that a number outside the subjects is never used for the state or
// the cell lookup.
bool locked_unlockable(ChalWork* w, int s) {
  return s >= 0 && s < CHAL_SUBJECTS && chal_get_subject_state(s) == 0 && chal_is_unlock_mode() &&
         chal_unlock_cell(w, w->cur_side, s) == 1;
}

// The 3D layer's projection for the board: one unit a pixel across the
// panels' plane, 0.94 of a pixel down, which the vertices' y undo.
constexpr f32 K_AY = 0.94f;
// Must run before panel_sub, because face_quad places its vertices at CHAL_PANEL_Z and counts on
// this projection.
void board_camera() {
  gs3dSetFrustum(0.0f, 0.0f, 1.0f, CHAL_PANEL_Z);
  gs3dSetRenderUnitMatrix();
}

// The face of a panel in a state: sprite and cell.
struct Face {
  int sprite;
  s32 u, v, w, br;
};
// Picks the picture by tex_idx first and by state second. A negative tex_idx means a wide strip of
// 248 pixels, the width of five panels with their gaps (5 * 50 - 2), and its state is ignored.
Face face_of(ChalWork* w, const ChalPanel& p, s32 state) {
  if (p.tex_idx < 0) {
    // -1 is the erase strip and -3 the records strip; any other negative value falls through to
    // the closed strip, which alone pulses, and just in unlock mode.
    int s = p.tex_idx == -1 ? SPR_WIDE_ERASE : p.tex_idx == -3 ? SPR_WIDE_RECORDS : SPR_WIDE_CLOSED;
    s32 br = s == SPR_WIDE_CLOSED && chal_is_unlock_mode() ? chal_pulse(w->syscnt, 48, 48) : 128;
    return {s, 0, 0, 248, br};
  }
  // The row is drawn anew at each call, from 0, 50, 100 or 150, so a locked panel flickers from
  // frame to frame.
  if (state == 0) return {SPR_LOCKED, 0, 50 * (std::rand() % 4), 48, 96};
  // The subject pictures are spread over two sprites per look: tex_idx 1 takes the second, giving
  // 189 instead of 188, or 193 instead of 192 in state 3.
  int half = p.tex_idx == 1 ? 1 : 0;
  int s = state == 3 ? 192 + half : 188 + half;
  return {s, static_cast<s32>(p.u), static_cast<s32>(p.v), 48, 128};
}

// A face as one textured quad of the 3D layer in the panels' layer, turned
// by `angle` about its vertical axis (kind 0) or its horizontal one (kind
// 1): the width or the height follows the cosine, the depth half the sine,
// and the projection widens the nearer edge. The rows outside the board's
// window are cut away first.
void face_quad(const Face& f, f32 x, f32 y, f32 angle, int kind, s32 br, s32 a) {
  constexpr s32 TH = 48;
  if (a <= 0) return;
  // The entry is looked up and its state tested before spr_use, so a sprite that is absent or not
  // in state 1 draws nothing.
  const tex_bind* known = spr_get(f.sprite);
  if (known == nullptr || known->state != 1) return;
  const tex_bind* e = spr_use(f.sprite);
  const tex_slot* slot = tex_slot_get(e->id);
  if (slot == nullptr || slot->rw <= 0 || slot->rh <= 0) return;
  // Cuts the panel to the window before it is turned. At y = -200 the visible part runs from -182
  // to -152, so 30 of the 48 rows are left, and t0 below starts 18 rows into the cell to match.
  f32 lo = std::max(y, static_cast<f32>(BOARD_TOP)), hi = std::min(y + TH, static_cast<f32>(BOARD_TOP + BOARD_H));
  if (hi <= lo) return;
  // The centre is that of the whole panel, not of its visible rows, so a panel that is partly cut
  // still turns about the same axis as its neighbours.
  f32 fw = static_cast<f32>(f.w), cx = x + fw / 2, cy = y + TH / 2.0f;
  f32 c = std::cos(angle), sn = std::sin(angle);
  f32 s0 = static_cast<f32>(e->px + f.u) / slot->rw, s1 = s0 + fw / slot->rw;
  f32 t0 = (static_cast<f32>(e->py + f.v) + lo - y) / slot->rh, t1 = t0 + (hi - lo) / slot->rh;
  f32 col = static_cast<f32>(std::clamp<s32>(br, 0, 255));
  // The run goes into the panels' layer with the face's slot marked on its
  // tag for the layers' flattening, between two writes of the depth test:
  // the board lies on the screen whatever depth the projection gives it.
  constexpr u32 RUN_QWC = 1 + 3 * 4;
  // The run takes 13 quadwords, one tag and three for each of four vertices; the four more leave
  // room for the two test writes that go into the same layer.
  gs_set_layer(static_cast<u32>(Z_PANEL), RUN_QWC + 4);
  gs_set_reg(gs_set(gs_reg_get(GS_TEST_1), TEST_ZTST, GS_ZTST_ALWAYS), GS_TEST_1, GS_TARGET_LAYER);
  gs_sort_layer* layer = gs_layer_get(gs_layer_current());
  // Read after the first test write and before gs3dBegin, so that it is the index of the run's own
  // tag.
  u32 at = layer->count;
  gs3dBegin(GS_TARGET_LAYER, GS3D_VCT, 0x5C);
  // Corners in strip order: top left, top right, bottom left, bottom right.
  for (int i = 0; i < 4; i++) {
    bool right = (i & 1) != 0, bottom = (i & 2) != 0;
    f32 ox = right ? fw / 2 : -fw / 2, oy = (bottom ? hi : lo) - cy, dz;
    if (kind == 0) {
      // The depth must be taken before the cosine shrinks the offset. For a 48 wide panel at a
      // quarter turn the right edge has ox = 24, so dz = 12 and ox becomes 0: the panel stands
      // edge on.
      dz = ox * sn / 2;
      ox *= c;
    } else {
      dz = oy * sn / 2;
      oy *= c;
    }
    gs3dTexture(right ? s1 : s0, bottom ? t1 : t0);
    gs3dColor(col, col, col, static_cast<f32>(a));
    gs3dVertex(cx + ox, (cy + oy) / K_AY, CHAL_PANEL_Z + dz);
  }
  gs3dEnd();
  // The tag is marked only if the layer grew by exactly the run's length; with any other growth
  // the entry at that index could be something else.
  if (layer->count == at + RUN_QWC) layer->data[at].lo |= gs_val(GIFMARK_SLOT, static_cast<u64>(e->id + 1));
  gs_set_reg(gs_reg_get(GS_TEST_1), GS_TEST_1, GS_TARGET_LAYER);
}

// Draws an outline 2 pixels thick. The side bars are 4 shorter than the square, so the corners are
// not blended twice. A square that reaches past the window is dropped whole, unlike the panels,
// which are cut.
void square(s32 cx, s32 cy, s32 size, s32 a) {
  s32 x = cx - size / 2, y = cy - size / 2;
  if (y < BOARD_TOP || y + size > BOARD_TOP + BOARD_H) return;
  chal_fill(x, y, size, 2, Z_MARK, 50, 210, 50, a);
  chal_fill(x, y + size - 2, size, 2, Z_MARK, 50, 210, 50, a);
  chal_fill(x, y + 2, 2, size - 4, Z_MARK, 50, 210, 50, a);
  chal_fill(x + size - 2, y + 2, 2, size - 4, Z_MARK, 50, 210, 50, a);
}

// Four nested squares of 48, 40, 32 and 24 pixels. Each inner one reads the pulse two counts ahead
// of the next outer one, so the glow travels outwards.
void unlock_marker(ChalWork* w, f32 x, f32 y) {
  for (int k = 0; k < 4; k++)
    square(static_cast<s32>(x) + 24, static_cast<s32>(y) + 24, 48 - 8 * k, chal_pulse(w->syscnt + 2 * k, 48, 48) - 48);
}

void panel_sub(ChalWork* w, s32 x, s32 y) {
  // The scroll position counts 4096 to a line. At 6144 the top line is 1 and the shift is 2048 *
  // 50 / 4096 = 25 pixels.
  s32 top = w->scroll_cnt / 4096;
  f32 shift = static_cast<f32>(w->scroll_cnt % 4096) * PITCH / 4096.0f;
  // During a scroll the first and last lines are both partly visible, which takes a sixth line;
  // face_quad cuts off what leaves the window.
  int lines = w->is_scroll ? 6 : 5;
  bool marked = false;
  for (int k = 0; k < lines; k++) {
    int l = top + k;
    // The bounds have to be tested before line_state is read, as top + k can run past the last
    // line.
    if (l < 0 || l > w->max_line || l >= 12 || w->line_state[l] == CHAL_LINE_NONE) continue;
    f32 ly = static_cast<f32>(y + PITCH * k) - shift;
    if (w->line_state[l] != CHAL_LINE_SUBJECTS) {
      int i = CHAL_SUBJECTS + (l > 10 ? 1 : 0);
      chal_disp_one_panel(w, &w->panel_w[i], i, static_cast<f32>(x), ly);
      continue;
    }
    for (int c = 0; c < 5; c++) {
      int i = 5 * l + c;
      f32 px = static_cast<f32>(x + PITCH * c);
      chal_disp_one_panel(w, &w->panel_w[i], i, px, ly);
      if (w->panel_w[i].unlock && chal_is_unlock_mode()) {
        unlock_marker(w, px, ly);
        marked = true;
      }
    }
  }
  bool on_subject = w->line_state[w->cur_line] == CHAL_LINE_SUBJECTS;
  // Sounds once in 48 counts, provided a marker was drawn this frame and the cursor itself rests
  // on a subject that can be unlocked.
  if (marked && on_subject && locked_unlockable(w, w->cur_subject) && w->event_kind != 3 && w->syscnt % 48 == 0)
    SdRequest(SE_UNLOCKABLE);
  // The cursor's place is worked out in whole lines from top, without the shift, so it is left out
  // while the board moves.
  if (!w->is_cursor_disp || w->is_scroll) return;
  s32 br = 104 + chal_pulse(w->syscnt, 24, 16) - 128;
  // The cursor picture is 66 pixels square around a 48 pixel panel, hence 9 pixels more on each
  // side. The wide cursor follows the same rule: 248 + 18 = 266.
  s32 cy = y + PITCH * (w->cur_line - top) - 9;
  if (on_subject) {
    chal_put(SPR_CURSOR, x + PITCH * w->cursor_x - 9, cy, 0, 0, 66, 66, Z_CURSOR, br);
  } else {
    ChalStretchRect r = {x - 9, cy, 266, 66, 0, 0, 24, 18, 24, br, 128, Z_CURSOR, 1};
    chal_stretch_sprite(SPR_CURSOR);
    chal_disp_nobashi_w(&r);
  }
}

void disp_panel(ChalWork* w) {
  u32 f = chal_func_get_obj_count(w);
  s32 x = -276;
  // Slides in 35 pixels a frame: -626 at frame 0, -311 at frame 9, and frame 10 would give -276,
  // the resting place, so there is no jump.
  if (w->in_out == 0 && f < 10) x = 35 * static_cast<s32>(f) - 626;
  if (w->in_out == 1) {
    // Once the board is out this returns before the loop below, so the turning panels stop
    // advancing as well.
    if (f >= 11) return;
    x = -276 - 35 * static_cast<s32>(f);
  }
  chal_put(SPR_FRAME, x - 38, -218, 0, 0, 330, 320, Z_FRAME);
  if (w->max_line >= 5) {
    // A board of more than five lines scrolls: the arrows' tabs.
    chal_put(SPR_FRAME, x + 97, -214, 0, 322, 56, 28, Z_FRAME + 1);
    chal_put(SPR_FRAME, x + 97, 70, 62, 322, 56, 28, Z_FRAME + 1);
  }
  // Advances the turns once per frame, before drawing. At 32 the new state becomes the old one and
  // the count returns to 0, ready for the next turn; the panel then shows now_st at angle 0, just
  // as the turn ended.
  for (ChalPanel& p : w->panel_w) {
    if (!p.change) continue;
    p.ct += p.speed;
    if (p.ct >= 32.0f) {
      p.change = 0;
      p.ct = 0;
      p.old_st = p.now_st;
      p.old_side = p.now_side;
    }
  }
  board_camera();
  panel_sub(w, x, BOARD_TOP);
  s32 top = w->scroll_cnt / 4096;
  s32 br = chal_pulse(w->syscnt, 64, 48);
  // max_line is the index of the last line and five lines fit, so with max_line 6 and top 1 the
  // last visible line is 5 and the down arrow shows.
  bool up = top != 0, down = top + 4 < w->max_line;
  if (up) chal_put(SPR_DIGITS, x + 113, -212, 0, 24, 24, 24, Z_CURSOR, br);
  if (down) chal_put(SPR_DIGITS, x + 113, 72, 26, 24, 24, 24, Z_CURSOR, br);
  // One segment if the board fits, two for a single line of scroll, three beyond that. The first
  // lights at the top, the last at the bottom, and the middle one stands for every place between.
  int segs = w->max_line >= 6 ? 3 : w->max_line == 5 ? 2 : 1;
  int lit = !up ? 0 : !down ? segs - 1 : segs / 2;
  for (int k = 0; k < segs; k++) {
    bool on = k == lit;
    chal_fill(x + 258, BOARD_TOP + 2 + 26 * k, 6, 24, Z_CURSOR, on ? 250 : 80, on ? 200 : 80, on ? 80 : 110, 128);
  }
}

// Writes from the right edge leftwards without leading zeros: 305 gives 5, 0, 3 and then stops.
// The first digit is exempt from the stop, so zero still shows as 0.
void disp_count(s32 n, s32 right, s32 y) {
  n = std::clamp(n, 0, 9999);
  for (int k = 0; k < 4; k++) {
    if (k > 0 && n == 0) break;
    chal_put(SPR_DIGITS, right - 18 * (k + 1), y, 18 * (n % 10), 0, 18, 24, Z_INFO + 8);
    n /= 10;
  }
}

void disp_subject_info(ChalWork* w) {
  int s = slide(w);
  if (s < 0) return;
  bool vs = versus();
  s32 dist = vs ? 350 : 470;
  // At slide 4 the panel is 470 * 6 / 10 = 282 pixels from its place. In versus the sign flips on
  // the way out, so it enters from the right and leaves to the left.
  s32 off = dist * (10 - s) / 10;
  if (vs && w->in_out == 1) off = -off;
  s32 bx = (vs ? -152 : 16) + off, py = BOARD_TOP;
  int subj = w->cur_subject;
  bool wide = !vs && w->line_state[w->cur_line] != CHAL_LINE_SUBJECTS;
  s32 state = chal_get_subject_state(std::clamp(subj, 0, CHAL_SUBJECTS));
  // Decides whether stars, counts, stretch, chart label and banner are withheld. Outside versus, a
  // subject in state 0 is still shown if it can be unlocked now; in versus, state 0 hides it for
  // type 0 only.
  bool hidden = wide || (vs ? (w->vs_subj.type == 0 && state == 0) : (state == 0 && !locked_unlockable(w, subj)));
  chal_put(SPR_TITLE, bx + 8, py - 36, 0, 0, 288, 32, Z_INFO);
  chal_put(vs ? SPR_INFO_VS : SPR_INFO, bx, py, 0, 0, 304, 232, Z_INFO);
  // The number.
  bool dashes = wide || (vs && (w->vs_subj.type != 0 || state == 0));
  for (int k = 0; k < 2; k++) {
    // Subject 6 is shown as 07, as the numbers start at one and the leading zero is kept. Offset
    // 180 is the cell behind the ten digits of 18 pixels.
    s32 d = (subj + 1) / (k == 0 ? 10 : 1) % 10;
    chal_put(SPR_DIGITS, bx + 60 + 18 * k, py + 46, dashes ? 180 : 18 * d, 0, 18, 24, Z_INFO + 8);
  }
  chal_put(SPR_LABELS, bx + 104, py + 46, 0, 24 * (3 + std::clamp<int>(w->cur_style, 0, 1)), 192, 24, Z_INFO + 8);
  if (vs) {
    // A negative stage_num, which the style menu stores for its fourth item, takes row 3; the
    // stage cell is then left out.
    int row = std::clamp(w->stage_num < 0 ? 3 : w->stage_idx, 0, 3);
    chal_put_scaled(SPR_SET, static_cast<f32>(bx), static_cast<f32>(py + 234), static_cast<f32>(bx + 120),
                    static_cast<f32>(py + 264), 0, 40 * row, 128, 40, Z_INFO + 8, 128, 128);
    if (w->stage_num > 0)
      chal_put(SPR_STAGE, bx + 124, py + 238, 24 * (std::clamp(w->stage, 0, 4) + 2), 0, 24, 24, Z_INFO + 8);
  } else {
    int row = wide || state <= 1 ? 1 : state == 2 ? 2 : 0;
    s32 br = !wide && state == 3 && chal_get_subject_perfect_clear(subj) ? 176 + chal_pulse(w->syscnt, 48, 32) - 128 : 128;
    chal_put_scaled(SPR_LABELS, static_cast<f32>(bx), static_cast<f32>(py + 238), static_cast<f32>(bx + 144),
                    static_cast<f32>(py + 256), 0, 24 * row, 192, 24, Z_INFO + 8, br, 128);
  }
  // Stars, counts, the stretch.
  int stars = vs ? 3 : 5;
  int filled = hidden ? 0 : static_cast<int>(chal_data_get_difficulty(std::clamp(subj, 0, CHAL_VS_ROW)));
  for (int k = 0; k < stars; k++)
    chal_put(SPR_STARS, bx + 100 + 26 * k, py + 72, k < filled ? 0 : 24, 0, 24, 24, Z_INFO + 8);
  const ChalSubjectRecord& r = SaveData.challenge.subject[std::clamp(subj, 0, 99)];
  disp_count(hidden ? 0 : r.clear_count, bx + 150, py + 96);
  disp_count(hidden ? 0 : r.play_count, bx + 290, py + 96);
  chal_put(SPR_STARS, bx + 100, py + 128, 0, 28, 184, 14, Z_INFO + 8);
  s32 bars = w->max_bar[std::clamp<int>(w->music_num, 0, 66)];
  if (!hidden && bars > 0) {
    // Turns a position into pixels on the 184 pixel bar: 4096 units make one bar, counted from
    // 8192. With 46 bars, position 49152 is 10 bars in and gives 40.
    auto at = [&](u32 b) { return std::clamp<s32>((static_cast<s32>(b) - 8192) * 184 / bars / 4096, 0, 184); };
    // An end of 0xFFFFFFFF means the end of the song and must be caught before the conversion,
    // which would read it as -1 and clamp it to 0.
    s32 x0 = at(w->bar_start), x1 = w->bar_end == 0xFFFFFFFFu ? 184 : at(w->bar_end);
    // An empty stretch is skipped, which also keeps the modulo below from dividing by zero.
    if (x1 > x0) {
      chal_put(SPR_STARS, bx + 100 + x0, py + 128, x0, 44, x1 - x0, 14, Z_INFO + 10);
      s32 lx = x0 + static_cast<s32>(w->syscnt * 2 % static_cast<u32>(x1 - x0));
      chal_put(SPR_STARS, bx + 100 + lx - 12, py + 123, 208, 32, 24, 24, Z_INFO + 12);
    }
  }
  // Rows of the label picture by chart kind; -1 draws no label. A hidden subject is given kind 0
  // and so gets none.
  static const int k_chart_row[8] = {-1, 6, 7, 8, -1, -1, 9, 5};
  int kind = hidden ? 0 : static_cast<int>(chal_data_get_seq_kind(std::clamp(subj, 0, CHAL_VS_ROW)));
  if (kind >= 0 && kind < 8 && k_chart_row[kind] >= 0)
    chal_put_scaled(SPR_LABELS, static_cast<f32>(bx + 156), static_cast<f32>(py + 238), static_cast<f32>(bx + 300),
                    static_cast<f32>(py + 256), 0, 24 * k_chart_row[kind], 192, 24, Z_INFO + 8, 128, 128);
  // The banner, registered for this frame behind the bump pointer.
  if (hidden) {
    chal_put_scaled(SPR_BLIND, static_cast<f32>(bx + 24), static_cast<f32>(py + 150), static_cast<f32>(bx + 280),
                    static_cast<f32>(py + 230), 0, 0, 256, 160, Z_INFO + 8, 128, 128);
    // Leaves before the load position and bump pointer are saved, as the blind needs no
    // registration.
    return;
  }
  // The registration decodes at the bump pointer and moves it; both it
  // and the load position go back, or every frame would leave another
  // banner's room behind until no room is left.
  u32 load = spr_get_load_addr();
  u8* bump = g_game_w.last_data_addr;
  if (chal_bind_th(w->music_num + 1, SPR_THUMB)) {
    chal_disp_th(SPR_THUMB, bx + 24, py + 150, 128, 128);
    chal_erace_bind(1);
  }
  spr_set_load_addr(load);
  g_game_w.last_data_addr = bump;
}

void disp_message(ChalWork* w) {
  // The line kind is checked before the subject's state, so on a wide line cur_subject has no
  // influence on the text.
  if (versus()) return chal_disp_subject_text(0, w->cur_subject);
  s32 line = w->line_state[w->cur_line];
  if (line == CHAL_LINE_ERASE) return chal_disp_subject_text(1, CHAL_MSG_GUIDE_ERASE);
  if (line == CHAL_LINE_RECORDS) return chal_disp_subject_text(1, CHAL_MSG_GUIDE_RECORDS);
  if (chal_get_subject_state(w->cur_subject) == 0)
    return chal_disp_subject_text(1, locked_unlockable(w, w->cur_subject) ? CHAL_MSG_GUIDE_UNLOCKABLE : CHAL_MSG_GUIDE_LOCKED);
  chal_disp_subject_text(0, w->cur_subject);
}

void yes_no(ChalWork* w, int answer, s32 y) {
  for (int k = 0; k < 2; k++) {
    // Answer 1 highlights yes; any other value highlights no.
    bool chosen = (k == 0) == (answer == 1);
    s32 br = chosen ? chal_pulse(w->syscnt, 64, 30) : 64;
    // One pulse drives all three channels, which keeps the hue steady: 96 gives 96, 84, 32.
    if (chosen) font_set_rgba(static_cast<u32>(br), static_cast<u32>(br * 7 / 8), static_cast<u32>(br / 3), 128);
    else font_set_rgba(64, 64, 64, 128);
    font_set_z(Z_ASK + 8);
    font_put_kanji(k == 0 ? k_yes : k_no, FONT_COLOUR | FONT_Z | FONT_CENTRE, k == 0 ? -60.0f : 60.0f,
                   static_cast<f32>(y));
  }
}

} // namespace

// Splits a turn of 32 counts into two quarter turns. At 8 the old face is at 45 degrees; at 24 the
// new face is at 135 + 180 = 315 degrees, which is -45, so it opens unmirrored. A count of zero or
// less shows the old face flat, so a turn can wait on a negative count.
ChalTurn chal_panel_turn(f32 ct) {
  if (ct <= 0) return {0, 1.0f, 0.0f};
  f32 a = 1.5707963f * ct / 16.0f;
  if (ct < 16.0f) return {0, std::fabs(std::cos(a)), a};
  a += 3.14159265f;
  return {1, std::fabs(std::cos(a)), a};
}

void chal_disp_one_panel(ChalWork* w, ChalPanel* p, int index, f32 x, f32 y) {
  bool turning = p->change != 0;
  // A panel at rest is treated as face 1 and so shows now_st, never old_st.
  ChalTurn t = turning ? chal_panel_turn(p->ct) : ChalTurn{1, 1.0f, 0.0f};
  if (turning && p->ct == 0 && p->rot_kind == 0) SdRequest(SE_TURN);
  s32 st = t.face == 0 ? p->old_st : p->now_st;
  Face f = face_of(w, *p, st);
  face_quad(f, x, y, t.angle, p->rot_kind, f.br, 128);
  if (p->unlock && index < CHAL_SUBJECTS) {
    // Lays the state 1 picture over the face just drawn, at the same angle and with a pulsing
    // alpha. It must come second: the depth test always passes, so the later quad wins.
    Face open = face_of(w, *p, 1);
    open.w = 48;
    face_quad(open, x, y, t.angle, p->rot_kind, 128, 48 + chal_pulse(w->syscnt, 36, 48) - 128);
  }
}

void chal_disp_ask_unlock(ChalWork* w, int answer) {
  chal_disp_genwnd(0, 130, 410, 100);
  chal_disp_text_for_id(CHAL_MSG_ASK_UNLOCK, Z_ASK, 0x400, 0, 99, 400);
  yes_no(w, answer, 146);
}

void chal_disp_ask_erase(ChalWork* w, int answer, int second) {
  s32 top = second ? -26 : -50;
  // The text goes first because the y it returns sizes the window. With top -50 and a return of
  // 10, yn is 44 and h is 150, so the window is centred at 9 and spans -66 to 84.
  s32 last = chal_disp_text_for_id(second ? CHAL_MSG_ASK_ERASE_AGAIN : CHAL_MSG_ASK_ERASE, Z_ASK, 0x400, 0, top, 320);
  s32 yn = last + 34;
  s32 h = yn + 40 - (top - 16);
  chal_disp_genwnd(0, top - 16 + h / 2, 380, h);
  yes_no(w, answer, yn);
}

void chal_select_disp(ChalWork* w) {
  // Scrolling is stepped before anything is drawn, so board, arrows and position bar agree within
  // the frame.
  chal_sel_scroll_step(w);
  chal_disp_bg();
  disp_message(w);
  if (!versus()) disp_panel(w);
  disp_subject_info(w);
  s32 kind = -1;
  if (versus()) {
    kind = w->step >= 2 ? 2 : -1;
  } else {
    // Event kinds without a case keep -1 and show no button guide.
    switch (w->event_kind) {
      case 0: kind = 1; break;
      case 1: kind = 2; break;
      case 2:
      case 6: kind = 0; break;
      default: break;
    }
  }
  // The guide follows the text's cursor: a cur_y of 40 puts it at 118 + 40 - 24 = 134.
  if (kind >= 0) chal_disp_button(kind, 0, 118 + static_cast<s32>(w->text_w.cur_y) - 24, Z_BUTTON);
}
