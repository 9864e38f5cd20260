// The drawing kit's texts: message texts word-wrapped in the kanji font,
// and the task-text panel that slides over the play background.
//
// A text is split at blanks, which are break opportunities and are not
// drawn. A word longer than a whole line is broken at the line's width,
// keeping each two-byte character whole, so that it is drawn rather than
// pushing the lines after it down.
#include "src/CS/challenge/chal_disp.h"
#include "src/CS/challenge/chal.h"

#include "render/font.h"     // font_put_kanji, FONT_Z, FONT_CENTRE, FONT_RIGHT
#include "render/gs_state.h" // font_set_z

#include <cmath>   // fabsf
#include <cstring> // strlen

namespace {

constexpr s32 LINE_STEP = 22;
constexpr s32 COUNT_PITCH = 11;
constexpr int SPR_TASK_PANEL = 183;
constexpr u32 Z_TASK_PANEL = 40960;
constexpr s32 TASK_MESSAGE_BASE = 46;

// The count of the character at s: 2 for a two-byte Shift-JIS character
// (lead byte 0x80 or more, when its second byte is there), else 1.
int char_bytes(const char* s) { return static_cast<u8>(s[0]) >= 0x80 && s[1] != '\0' ? 2 : 1; }

struct Wrap {
  char (*lines)[128];
  int cap;
  int n = 0;
  int len = 0;   // bytes of the current line
  int count = 0; // its count
  bool open = false;
  void flush() {
    if (open && n < CHAL_TEXT_LINES) lines[n][len] = '\0';
    if (open) n++;
    len = count = 0;
    open = false;
  }
  void put(const char* c, int bytes) {
    open = true;
    if (n >= CHAL_TEXT_LINES) return;
    for (int k = 0; k < bytes && len + 1 < cap; k++) lines[n][len++] = c[k];
    count += bytes;
  }
};

} // namespace

int chal_text_wrap(const char* text, s32 width, char (*lines)[128], int cap) {
  if (text == nullptr || cap < 1) return 0;
  if (cap > 128) cap = 128;
  const s32 max = width / COUNT_PITCH > 0 ? width / COUNT_PITCH : 1;
  Wrap w{lines, cap};
  const char* p = text;
  while (*p != '\0' && w.n < CHAL_TEXT_LINES) {
    if (*p == ' ') {
      p++;
      continue;
    }
    const char* end = p;
    int count = 0;
    while (*end != '\0' && *end != ' ') {
      int b = char_bytes(end);
      count += b;
      end += b;
    }
    if (w.open && w.count + count > max) w.flush();
    if (count <= max) {
      w.put(p, static_cast<int>(end - p));
    } else {
      // A word wider than a line: as much as fits on each line.
      for (const char* c = p; c < end && w.n < CHAL_TEXT_LINES;) {
        int b = char_bytes(c);
        if (w.open && w.count + b > max) w.flush();
        w.put(c, b);
        c += b;
      }
    }
    p = end;
  }
  w.flush();
  return w.n < CHAL_TEXT_LINES ? w.n : CHAL_TEXT_LINES;
}

s32 chal_disp_text(const char* text, s32 z, s32 flags, s32 x, s32 y, s32 width) {
  char lines[CHAL_TEXT_LINES][128];
  int n = chal_text_wrap(text, width, lines, 128);
  font_set_z(z);
  s32 f = (flags & (FONT_CENTRE | FONT_RIGHT)) | FONT_Z;
  for (int i = 0; i < n; i++)
    font_put_kanji(lines[i], f, static_cast<f32>(x), static_cast<f32>(y + LINE_STEP * i));
  return n > 0 ? y + LINE_STEP * (n - 1) : y;
}

s32 chal_disp_text_for_id(s32 id, s32 z, s32 flags, s32 x, s32 y, s32 width) {
  return chal_disp_text(chal_get_message_data_addr(id), z, flags, x, y, width);
}

void chal_set_subject_text(f32 cur_y, f32 dst_y, f32 speed) {
  auto& t = chal_get_work()->text_w;
  t.cur_y = cur_y;
  t.dst_y = dst_y;
  t.speed = speed;
}

void chal_disp_subject_text(s32 mode, s32 n) {
  ChalWork* w = chal_get_work();
  auto& t = w->text_w;
  s32 cur = static_cast<s32>(t.cur_y);
  if (static_cast<f32>(cur) == t.dst_y && cur >= 224) return;
  chal_disp_cell(SPR_TASK_PANEL, 0, 0, 640, 118, -320, t.cur_y, 640, 118, Z_TASK_PANEL, 128, 128);
  const char* text;
  if (mode != 0) text = chal_get_message_data_addr(n);
  else if (n == CHAL_VS_ROW) text = w->mess_str;
  else if (n >= 0 && n < CHAL_SUBJECTS)
    text = chal_get_message_data_addr(static_cast<s32>(chal_data_get_message_id(n)) + TASK_MESSAGE_BASE);
  else text = "";
  chal_disp_text(text, Z_TASK_PANEL, 0, -292, static_cast<s32>(t.cur_y) + 11, 580);
  f32 d = t.dst_y - t.cur_y;
  if (std::fabs(d) < t.speed) t.cur_y = t.dst_y;
  else t.cur_y += d > 0 ? t.speed : -t.speed;
}
