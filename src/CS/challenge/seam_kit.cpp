// Stand-ins for the display kit's fade, backgrounds, texts, task panel and
// button row until the kit's own file is in: plain versions that keep the
// screens' state moving and draw them simply.
#include "src/CS/challenge/chal_scr.h"
#include "src/CS/challenge/chal_sys.h"

#include "core/sys_w.h"  // g_sys_w.s_counter
#include "render/font.h"     // font_put_kanji
#include "render/gs_state.h" // font_set_z

#include <cstring> // strlen

namespace {
// Draws the fade, the backgrounds, the subject text and the button row from state kept in the
// shared ChalWork. Setters write that state, while chal_sys_fade, chal_disp_bg and
// chal_disp_subject_text both draw it and move it on by a step. Each of these three therefore
// belongs in a frame once, as a second call would double its speed.
constexpr s32 FADE_Z = 65535, BG_Z = 4088, TEXT_LINE = 22, TEXT_LINES = 6;
constexpr int SPR_BG = 178, SPR_STRIP = 183, SPR_ICON = 26, SPR_WORDS = 203;
} // namespace

// Comes before the first fade, because the in and out starters leave spd and z as they are.
void chal_sys_fade_init() {
  auto& f = chal_get_work()->fade_env;
  f.type = 0, f.spd = 4.0f, f.a = 0, f.z = FADE_Z;
}
void chal_sys_fade_in_init() {
  auto& f = chal_get_work()->fade_env;
  f.type = 1, f.a = 128;
}
void chal_sys_fade_out_init() {
  auto& f = chal_get_work()->fade_env;
  f.type = 2, f.a = 0;
}
void chal_sys_fade_set(s32 type) { chal_get_work()->fade_env.type = type; }
int chal_is_sys_fade_off() { return chal_get_work()->fade_env.type == 0 ? 1 : 0; }

void chal_sys_fade() {
  auto& f = chal_get_work()->fade_env;
  // The limits are strict: at speed 4 a fade-out reaches 128 on the 32nd call and goes back to
  // type 0 on the 33rd. Alpha then stays 128, so the black fill is still drawn after the fade
  // counts as off.
  if (f.type == 2 && (f.a += f.spd) > 128) f.a = 128, f.type = 0;
  if (f.type == 1 && (f.a -= f.spd) < 0) f.a = 0, f.type = 0;
  if (f.a > 0) chal_fill(-320, -224, 640, 448, f.z, 0, 0, 0, static_cast<s32>(f.a));
}

void chal_set_bg(s32 kind, s32 frames) {
  ChalWork* w = chal_get_work();
  // Negative frames make both kinds equal, which switches at once; otherwise bg_kind[0] keeps the
  // old background for chal_disp_bg to blend from.
  if (frames < 0) w->bg_kind[0] = kind;
  w->bg_kind[1] = kind;
  w->bg_frame = frames < 0 ? 0 : frames;
  w->bg_cnt = 0;
}

void chal_disp_bg() {
  ChalWork* w = chal_get_work();
  s32 a = 128;
  if (w->bg_kind[0] != w->bg_kind[1]) {
    w->bg_cnt++;
    // With bg_frame 4 the old background gets alpha 96, 64 and 32, and the fourth call ends the
    // blend. With bg_frame 0 the test already fails at count 1, so the division is not reached.
    if (w->bg_cnt < w->bg_frame) a = 128 - 128 * w->bg_cnt / w->bg_frame;
    else w->bg_kind[0] = w->bg_kind[1];
  }
  auto draw = [](s32 kind, s32 alpha) {
    if (alpha <= 0) return;
    if (kind == 1) chal_fill(-320, -224, 640, 448, BG_Z, 0, 0, 0, alpha);
    else chal_put(SPR_BG, -320, -224, 0, 0, 640, 448, BG_Z, 128, alpha);
  };
  draw(w->bg_kind[0], a);
  if (w->bg_kind[0] != w->bg_kind[1]) draw(w->bg_kind[1], 128 - a);
}

s32 chal_disp_text(const char* text, s32 z, s32 flags, s32 x, s32 y, s32 width) {
  font_set_z(z);
  // Columns of 11 pixels: a width of 580 gives 52, and a two-byte character takes two of them.
  s32 per_line = width / 11;
  char line[512];
  u32 n = 0, count = 0;
  int lines = 0;
  const char* p = text;
  auto flush = [&] {
    line[n] = 0;
    if (n > 0 && lines < TEXT_LINES) font_put_kanji(line, (flags & 0x4400) | 0x200, static_cast<f32>(x), static_cast<f32>(y));
    n = 0, count = 0;
    lines++;
    y += TEXT_LINE;
  };
  while (*p != 0 && lines < TEXT_LINES) {
    while (*p == ' ') p++;
    const char* word = p;
    u32 bytes = 0, wc = 0;
    while (word[bytes] != 0 && word[bytes] != ' ') {
      // A high byte just before the terminator counts as a single byte, so the scan can't step
      // over the end of the string.
      bool two = static_cast<u8>(word[bytes]) >= 0x80 && word[bytes + 1] != 0;
      bytes += two ? 2 : 1;
      wc += two ? 2 : 1;
    }
    if (bytes == 0) break;
    // Breaks only a line that already holds something, so a word wider than the line is kept
    // whole.
    if (count > 0 && static_cast<s32>(count + wc) > per_line) flush();
    // Strictly less, which leaves flush a byte for its terminator.
    if (n + bytes < sizeof line) {
      std::memcpy(line + n, word, bytes);
      n += bytes, count += wc;
    }
    p = word + bytes;
  }
  if (n > 0) flush();
  return y - TEXT_LINE;
}

s32 chal_disp_text_for_id(s32 id, s32 z, s32 flags, s32 x, s32 y, s32 width) {
  return chal_disp_text(chal_get_message_data_addr(id), z, flags, x, y, width);
}

void chal_set_subject_text(f32 cur_y, f32 dst_y, f32 speed) {
  auto& t = chal_get_work()->text_w;
  t.cur_y = cur_y, t.dst_y = dst_y, t.speed = speed;
}

void chal_disp_subject_text(s32 mode, s32 n) {
  ChalWork* w = chal_get_work();
  auto& t = w->text_w;
  s32 cy = static_cast<s32>(t.cur_y);
  // The strip is left out once it rests at y 224 or lower, the bottom edge of the screen.
  if (!(cy == static_cast<s32>(t.dst_y) && cy >= 224)) {
    chal_put(SPR_STRIP, -320, cy, 0, 0, 640, 118, 40960);
    if (mode != 0) chal_disp_text_for_id(n, 40960, 0, -292, cy + 11, 580);
    else if (n == CHAL_VS_ROW) chal_disp_text(w->mess_str, 40960, 0, -292, cy + 11, 580);
    else chal_disp_text_for_id(static_cast<s32>(chal_data_get_message_id(n)) + CHAL_MSG_TASK_BASE, 40960, 0, -292, cy + 11, 580);
  }
  // Moves by at most speed, and lands exactly on dst_y when that is no further away than one step.
  f32 d = t.dst_y - t.cur_y;
  if (d > t.speed) t.cur_y += t.speed;
  else if (d < -t.speed) t.cur_y -= t.speed;
  else t.cur_y = t.dst_y;
}

void chal_disp_button_bg(s32 y) { chal_fill(-320, y, 640, 32, 4096, 0, 0, 0, 64); }

void chal_disp_button(s32 kind, s32 x, s32 y, s32 z) {
  static const char* const k_rows[] = {"I5T0 I1T1 I0T3", "I4!I5T2 I1T1 I0T3", "I1T1 I0T3", "I1I0T3", "I1"};
  static const s32 k_icon_w[] = {24, 24, 24, 24, 44, 44}, k_label_w[] = {44, 44, 136, 44};
  if (kind < 0 || kind > 4) return;
  const char* row = k_rows[kind];
  auto width = [&](char c, char n) {
    return c == 'I' ? k_icon_w[n - '0'] + 4 : c == 'T' ? k_label_w[n - '0'] + 4 : c == ' ' ? 32 : -4;
  };
  s32 total = 0;
  // The row is measured before drawing so that it can be centred on x: "I1" is 24 + 4 = 28 wide
  // and starts at x - 14.
  for (const char* c = row; *c; c += (*c == 'I' || *c == 'T') ? 2 : 1) total += width(c[0], c[1]);
  s32 br = (g_sys_w.s_counter & 32) == 0 ? 128 : 64;
  s32 at = x - total / 2;
  for (const char* c = row; *c; c += (*c == 'I' || *c == 'T') ? 2 : 1) {
    if (c[0] == 'I') chal_put(SPR_ICON + (c[1] - '0'), at, y, 0, 0, k_icon_w[c[1] - '0'], 24, z, br);
    if (c[0] == 'T') chal_put(SPR_WORDS, at, y, 0, 24 * (c[1] - '0'), k_label_w[c[1] - '0'], 24, z, br);
    at += width(c[0], c[1]);
  }
}

// Play's loads of the versus game: nothing to load here.
void chal_func_init_play_pre_load() {}
int chal_func_play_pre_load() { return 1; }
