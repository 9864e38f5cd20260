// The challenge record screen, opened from the board's records line: every
// subject's first clear (count and time) and plays (count and time), with
// a mark for a perfect clear and the totals row, in a list that slides in
// from the right and scrolls a row at a time.
#include "src/CS/challenge/chal_scr.h"

#include "core/pad.h"        // pad_held, pad_trigger, the button bits
#include "core/sound.h"      // SdRequest
#include "data/savedata.h"   // SaveData.challenge
#include "render/font.h"     // font_puts, the text flags
#include "render/gs_state.h" // font_set_z, font_set_alpha

#include <algorithm> // clamp, min
#include <cmath>     // fabs
#include <cstdio>    // snprintf

namespace {

constexpr u32 SE_SCROLL = 100, SE_CLOSE = 21, SD_MUSIC_STOP = 0xF100, BGM_RECORDS = 0x56E0016;
constexpr s32 Z = 28672, ROW = 32;
constexpr f32 TOP_Y = -160, BOTTOM_Y = -1446;
constexpr int SPR_PERFECT = 148;

// The list's rows in the 12-pixel system font: fifty rows of figures are
// more than the Shift-JIS path holds in a frame.
constexpr s32 LIST_FONT = 2 << 4;
void text(const char* s, s32 flags, f32 x, f32 y, s32 a = 128) {
  font_set_z(Z);
  font_set_alpha(static_cast<u32>(a));
  font_puts(s, flags | LIST_FONT | FONT_Z | FONT_ALPHA, x, y + 6);
}

void count_time(s32 count, s32 seconds, f32 col, f32 y, s32 a) {
  char buf[32];
  if (count == 0) {
    text("---      -----", 0, col, y, a);
    return;
  }
  std::snprintf(buf, sizeof buf, "%6d", count);
  text(buf, FONT_RIGHT, col + 64, y, a);
  std::snprintf(buf, sizeof buf, "%3d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  text(buf, FONT_RIGHT, col + 201, y, a);
}

void step_toward(f32* v, f32 dst, f32 spd) {
  if (*v < dst) *v = std::min(dst, *v + spd);
  else if (*v > dst) *v = std::max(dst, *v - spd);
}

void page(ChalWork* w, f32 slide) {
  auto& r = w->record_w;
  f32 ox = r.ox + slide;
  chal_disp_text_for_id(CHAL_MSG_HEAD_FIRST_CLEAR, Z, 0, static_cast<s32>(ox + 90), -202, 640);
  chal_disp_text_for_id(CHAL_MSG_HEAD_PLAYS, Z, 0, static_cast<s32>(ox + 425), -202, 640);
  chal_fill(-320 + static_cast<s32>(slide), -167, 640, 4, Z, 200, 170, 60, 128);
  char buf[16];
  for (int i = 0; i <= CHAL_SUBJECTS; i++) {
    f32 y = r.oy + ROW * i;
    if (y >= 154 || i == CHAL_SUBJECTS) {
      // The totals row takes the place of the first row that reaches the
      // bottom.
      chal_fill(-320 + static_cast<s32>(slide), 154, 640, 2, Z, 200, 170, 60, 128);
      chal_fill(-320 + static_cast<s32>(slide), 157, 640, 2, Z, 200, 170, 60, 128);
      chal_disp_text_for_id(CHAL_MSG_TOTAL, Z, 0, static_cast<s32>(ox + 50), 162, 100);
      const s32* t = w->total_record;
      count_time(t[0], t[1], ox + 174, 162, r.all_clear ? 128 : 64);
      count_time(t[2], t[3], ox + 174 + 235, 162, 128);
      if (r.all_perfect) chal_put(SPR_PERFECT, static_cast<s32>(ox + 110), 162, 0, 0, 24, 24, Z + 4);
      break;
    }
    if (y < TOP_Y) continue;
    const ChalSubjectRecord& s = SaveData.challenge.subject[i];
    text(chal_get_message_data_addr(CHAL_MSG_SUBJECT), 0, ox, y);
    std::snprintf(buf, sizeof buf, "%3d", i + 1);
    text(buf, 0, ox + 103, y);
    if (chal_get_subject_perfect_clear(i)) chal_put(SPR_PERFECT, static_cast<s32>(ox + 154), static_cast<s32>(y), 0, 0, 24, 24, Z + 4);
    count_time(std::min<s32>(s.first_clear_count, 9999), std::min<s32>(s.first_clear_time, 35999), ox + 174, y, 128);
    count_time(std::min<s32>(s.play_count, 9999), std::min<s32>(s.play_time, 35999), ox + 174 + 235, y, 128);
    chal_fill(-320 + static_cast<s32>(slide), static_cast<s32>(y) + 27, 640, 2, Z, 90, 90, 140, 128);
  }
}

} // namespace

void chal_record_init() {
  ChalWork* w = chal_get_work();
  auto& r = w->record_w;
  r.step = 0;
  r.timer = 0;
  r.ox = r.dstx = -315;
  r.oy = 194;
  r.dsty = TOP_Y;
  r.spdx = 2;
  r.spdy = 12;
  chal_bgm_init();
  chal_bgm_set(BGM_RECORDS);
  chal_calc_total_record();
  r.all_clear = r.all_perfect = 1;
  for (int i = 0; i < CHAL_SUBJECTS; i++) {
    if (SaveData.challenge.subject[i].first_clear_count == 0) r.all_clear = 0;
    if (!chal_get_subject_perfect_clear(i)) r.all_perfect = 0;
  }
}

int chal_record_main() {
  ChalWork* w = chal_get_work();
  auto& r = w->record_w;
  f32 slide = 0;
  switch (r.step) {
    case 0:
      slide = std::max(0.0f, 640.0f - 640.0f * r.timer / 20.0f);
      r.timer += 1;
      if (r.oy == r.dsty) r.spdy = 8, r.step = 1;
      break;
    case 1: {
      u32 held = pad_held(w->start_pid == 1 ? 1 : 0);
      if (r.oy == r.dsty) {
        f32 want = r.dsty;
        if (held & PAD_UP) want += ROW;
        else if (held & PAD_DOWN) want -= ROW;
        want = std::clamp(want, BOTTOM_Y, TOP_Y);
        if (want != r.dsty && std::fabs(want - r.oy) <= 64) {
          r.dsty = want;
          SdRequest(SE_SCROLL);
        }
      }
      w->pad_w.decide = w->pad_w.cancel = 0;
      for (int p = 0; p < 2; p++) {
        u32 t = pad_trigger(p);
        w->pad_w.decide += (t & PAD_CIRCLE) != 0;
        w->pad_w.cancel += (t & PAD_CROSS) != 0;
      }
      if (w->pad_w.decide || w->pad_w.cancel) {
        SdRequest(SE_CLOSE);
        r.timer = 0;
        r.step = 2;
      }
      chal_disp_button(3, 0, 196, 40960);
      break;
    }
    case 2: {
      int sprite = w->bg_kind[0] == 1 ? 179 : 178;
      chal_put(sprite, -320, -224, 0, 0, 640, 448, 40960, 128, std::min(128, static_cast<s32>(128 * r.timer / 20)));
      r.timer += 1;
      if (r.timer > 20) r.step = 3;
      break;
    }
    default:
      SdRequest(SD_MUSIC_STOP);
      chal_bgm_init();
      return 1;
  }
  step_toward(&r.ox, r.dstx, r.spdx);
  step_toward(&r.oy, r.dsty, r.spdy);
  page(w, slide);
  return 0;
}
