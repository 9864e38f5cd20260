// The challenge end roll, shown once a side's fifty subjects are cleared:
// on the left the side's end picture opens in a frame and scrolls through
// its two halves; on the right every subject's first clear rolls up with
// the totals. Each part waits for the player's confirmation once, then
// plays out, and the screen fades back to the board.
#include "src/CS/challenge/chal_scr.h"

#include "core/pad.h"        // pad_trigger, the button bits
#include "core/sound.h"      // SdRequest
#include "data/savedata.h"   // SaveData.challenge
#include "render/font.h"     // font_puts, the text flags
#include "render/gs_state.h" // font_set_z

#include <algorithm> // min, max
#include <cmath>     // sinf
#include <cstdio>    // snprintf

namespace {

constexpr s32 Z = 49152, Z_DARK = 45056;
constexpr u32 SE_DECIDE = 3, BGM_ROLL = 0x56E0016;
constexpr int SPR_FRAME = 184, SPR_PERFECT = 148;
constexpr f32 WIN_X = -276, WIN_Y = -182, WIN = 248, MID_X = -152, MID_Y = -58;

struct Clip {
  f32 x0, y0, x1, y1;
};

// A 1:1 cell of a sprite at (x, y), cut to the clip.
void put_clipped(int sprite, f32 x, f32 y, f32 u, f32 v, f32 w, f32 h, const Clip& c, s32 br, s32 a) {
  f32 x0 = std::max(x, c.x0), y0 = std::max(y, c.y0), x1 = std::min(x + w, c.x1), y1 = std::min(y + h, c.y1);
  if (x1 <= x0 || y1 <= y0) return;
  chal_put_scaled(sprite, x0, y0, x1, y1, static_cast<s32>(u + x0 - x), static_cast<s32>(v + y0 - y),
                  static_cast<s32>(x1 - x0), static_cast<s32>(y1 - y0), Z, br, a);
}

int half_sprite(int lower) { return (chal_get_work()->endroll_w.kind == 1 ? 194 : 192) + lower; }

void frame(f32 w, f32 h, s32 a) {
  if (a <= 0) return;
  ChalStretchRect r = {static_cast<s32>(MID_X - w / 2) - 4, static_cast<s32>(MID_Y - h / 2) - 4,
                       static_cast<s32>(w) + 8, static_cast<s32>(h) + 8, 0, 0, 9, 48, 9, 128, std::min(a, 128), Z + 8, 1};
  chal_stretch_sprite(SPR_FRAME);
  chal_disp_nobashi_wh(&r);
}

// The whole picture with its top at `top`, cut to the clip.
void picture(f32 top, const Clip& c, s32 a = 128) {
  put_clipped(half_sprite(0), WIN_X, top, 0, 0, WIN, WIN, c, 128, a);
  put_clipped(half_sprite(1), WIN_X, top + WIN, 0, 0, WIN, WIN, c, 128, a);
}

// The list's rows in the 12-pixel system font: a screenful of rows is more
// than the Shift-JIS path holds in a frame.
void text(const char* s, s32 flags, f32 x, f32 y) {
  if (y < -240 || y > 230) return;
  font_set_z(Z);
  font_puts(s, flags | (2 << 4) | FONT_Z, x, y + 6);
}

void id_text(int id, s32 flags, f32 x, f32 y) {
  if (y < -240 || y > 230) return;
  chal_disp_text_for_id(id, Z, flags, static_cast<s32>(x), static_cast<s32>(y), 300);
}

// The record list's rows below its top: subject i's row, and the totals.
f32 row_y(int i) { return 40.0f + 30.0f * i + 16.0f * (i / 10); }
constexpr f32 TOTALS_Y = 40.0f + 30.0f * 49 + 16.0f * 4 + 100.0f;
constexpr f32 END_Y = TOTALS_Y + 140.0f + 50.0f;

void record_list(f32 top) {
  char buf[32];
  id_text(CHAL_MSG_HEAD_FIRST_CLEAR, 0x400, 144, top);
  for (int i = 0; i < CHAL_SUBJECTS; i++) {
    f32 y = top + row_y(i);
    if (y < -240 || y > 230) continue;
    const ChalSubjectRecord& s = SaveData.challenge.subject[i];
    text(chal_get_message_data_addr(CHAL_MSG_SUBJECT), 0, 0, y);
    std::snprintf(buf, sizeof buf, "%d", i + 1);
    text(buf, 0x400, 100, y);
    if (chal_get_subject_perfect_clear(i)) chal_put(SPR_PERFECT, 120, static_cast<s32>(y), 0, 0, 24, 24, Z + 4);
    else text("---", 0, 120, y);
    std::snprintf(buf, sizeof buf, "%4d", std::min<int>(s.first_clear_count, 9999));
    text(buf, 0x4000, 195, y);
    int t = std::min<int>(s.first_clear_time, 35999);
    std::snprintf(buf, sizeof buf, "%2d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
    text(buf, 0x4000, 288, y);
  }
  const s32* tr = chal_get_work()->total_record;
  f32 y = top + TOTALS_Y;
  id_text(CHAL_MSG_ROLL_CLEAR_COUNT, 0, 10, y);
  std::snprintf(buf, sizeof buf, "%6d", tr[0]);
  text(buf, 0x4000, 288, y + 50);
  id_text(CHAL_MSG_ROLL_CLEAR_TIME, 0, 10, y + 90);
  std::snprintf(buf, sizeof buf, "%3d:%02d:%02d", tr[1] / 3600, tr[1] / 60 % 60, tr[1] % 60);
  text(buf, 0x4000, 288, y + 140);
  id_text(CHAL_MSG_ROLL_END, 0x400, 144, top + END_Y);
}

void advance(ChalRollPart& p) {
  p.step++;
  p.sstep = 0;
  p.timer = 0;
}

} // namespace

void chal_endroll_init() {
  ChalWork* w = chal_get_work();
  auto& e = w->endroll_w;
  e.step = 0;
  e.timer = e.fade = e.dfade = 0;
  for (ChalRollPart* p : {&e.panel, &e.record}) {
    p->step = p->sstep = 0;
    p->timer = 0;
  }
  chal_bgm_set(BGM_ROLL);
  chal_calc_total_record();
}

// Panel steps: 0 wait, 1 the frame opens, 2 open, 3 the clip grows down,
// 4 the picture rises to the top, 5 waits, 6 scrolls through, 7 the lower
// half fades, 8 done.
int chal_endroll_panel_disp() {
  ChalWork* w = chal_get_work();
  ChalRollPart& p = w->endroll_w.panel;
  const Clip screen = {-320, -224, 320, 224};
  p.timer += 1;
  switch (p.step) {
    case 0:
      if (p.timer >= 60) advance(p);
      return 0;
    case 1: {
      f32 s = std::min(WIN, 2.0f * p.timer);
      f32 hs = s / 2;
      s32 br = 128 + static_cast<s32>(127.0f * std::sin(1.5707963f * s / WIN));
      put_clipped(half_sprite(0), WIN_X, WIN_Y, 0, 0, WIN, WIN, {MID_X - hs, MID_Y - hs, MID_X + hs, MID_Y + hs}, br,
                  128);
      frame(s, s, static_cast<s32>(128.0f * s / 48.0f));
      if (s >= WIN) advance(p);
      return 0;
    }
    case 2:
      picture(WIN_Y, {WIN_X, WIN_Y, WIN_X + WIN, WIN_Y + WIN});
      frame(WIN, WIN, 128);
      if (p.timer >= 60) {
        w->endroll_w.step = 1;
        advance(p);
        p.stimer = 0;
        p.y0 = 0;
      }
      return 0;
    case 3: {
      // The clip's bottom moves down by 0.5 n in the n-th frame.
      p.y0 = std::min(224.0f - (WIN_Y + WIN), p.y0 + 0.5f * p.timer);
      p.stimer += 1;
      picture(WIN_Y, {WIN_X, WIN_Y, WIN_X + WIN, WIN_Y + WIN + p.y0});
      frame(WIN, WIN, 128 - static_cast<s32>(p.stimer));
      if (WIN_Y + WIN + p.y0 >= 224.0f) {
        f32 faded = p.stimer;
        advance(p);
        p.stimer = faded;
        p.x0 = WIN_Y;
      }
      return 0;
    }
    case 4:
      p.stimer += 1;
      p.x0 = std::max(-224.0f, p.x0 - 0.5f);
      picture(p.x0, screen);
      frame(WIN, WIN, 128 - static_cast<s32>(p.stimer));
      if (p.x0 <= -224.0f) advance(p);
      return 0;
    case 5: picture(p.x0, screen); return 1;
    case 6: {
      p.x0 -= 0.5f;
      f32 clip_top = std::min(WIN_Y, -224.0f + 0.25f * p.timer);
      picture(p.x0, {-320, clip_top, 320, 224});
      if (p.x0 + WIN < WIN_Y) advance(p);
      return 0;
    }
    case 7: {
      s32 a = p.timer <= 60 ? 128 : std::max(0, 128 - static_cast<s32>((p.timer - 60) * 128 / 60));
      put_clipped(half_sprite(1), WIN_X, WIN_Y, 0, 0, WIN, WIN, screen, 128, a);
      if (p.timer >= 120) advance(p);
      return 1;
    }
    default: return 1;
  }
}

// Record steps: 0 not started, 1 waits 60 frames, 2 rolls up to the
// totals, 3 waits, 4 rolls on to the last line, 5 done.
int chal_endroll_record_disp() {
  ChalWork* w = chal_get_work();
  ChalRollPart& r = w->endroll_w.record;
  r.timer += 1;
  switch (r.step) {
    case 0: return 0;
    case 1:
      r.y0 = 224;
      if (r.timer >= 60) advance(r);
      return 0;
    case 2:
      r.y0 -= 0.5f;
      if (r.y0 + TOTALS_Y <= -150.0f) advance(r);
      break;
    case 3: break;
    case 4:
      r.y0 -= 0.8f;
      if (r.y0 + END_Y < -150.0f) advance(r);
      break;
    default: break;
  }
  record_list(r.y0);
  return r.step == 3 || r.step >= 5 ? 1 : 0;
}

int chal_endroll_main() {
  ChalWork* w = chal_get_work();
  auto& e = w->endroll_w;
  int panel = chal_endroll_panel_disp();
  int record = chal_endroll_record_disp();
  int done = 0;
  switch (e.step) {
    case 1:
      e.dfade = 128;
      e.step = 2;
      advance(e.record);
      break;
    case 2:
      if (panel && record) {
        chal_disp_button(3, 140, 176, Z);
        bool pressed = false;
        for (int p = 0; p < 2; p++) pressed = pressed || (pad_trigger(p) & (PAD_CIRCLE | PAD_CROSS)) != 0;
        if (pressed) {
          advance(e.panel);
          advance(e.record);
          SdRequest(SE_DECIDE);
          e.step = 3;
        }
      }
      break;
    case 3:
      if (panel && record) e.step = 4;
      break;
    case 4:
      e.dfade = 0;
      w->disp_top_subj = 25;
      w->scroll_cnt = 20480;
      e.step = 5;
      break;
    case 5: done = e.fade == 0 ? 1 : 0; break;
    default: break;
  }
  if (e.fade < e.dfade) e.fade = std::min(e.dfade, e.fade + 1);
  else if (e.fade > e.dfade) e.fade = std::max(e.dfade, e.fade - 1);
  chal_fill(-320, -224, 640, 448, Z_DARK, 0, 0, 0, static_cast<s32>(e.fade));
  e.timer += 1;
  return done;
}
