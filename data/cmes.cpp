// The card message window's drawing and input: the window picture's load,
// the nine-piece frame, a message's lines with the KB figure, and the pads
// and sounds of the yes/no prompt and the OK notice.
//
// Needs the disc reader and the resident flags (the picture is the first
// resident file), the pads, the sound requests, the texture slots, the
// system font (English) and the Shift-JIS printer (Japanese) with glyph
// bank 0, which cmes_font_load_step unpacks into the shared load area.
#include "data/cmes.h"

#include "core/file.h"     // file_read, file_read_wait, disc_file
#include "core/pad.h"      // pad_trigger, button bits
#include "core/resident.h" // res_loaded_test, res_loaded_set
#include "core/sound.h"    // snd_request
#include "data/mc_mem.h"   // the Shift-JIS work buffer
#include "platform/ee/ee.h" // ee_ptr
#include "render/font_bank.h" // FONT_BANK0_BYTES
#include "render/render.h" // font_puts, font_put_kanji, tex_use, gs_sprite_scaled

#include <cstdio>  // snprintf
#include <cstring> // strlen

namespace {

// The record lives with its setters (cmes_state.cpp).
_tag_cCmes& g_cmes = *pCmes;

constexpr int SOUND_CANCEL = 94;
constexpr int SOUND_DECIDE = 3;
constexpr int SOUND_MOVE = 100;
constexpr int WIDTH_EN = 11, WIDTH_JA = 22;
constexpr int LINE_STEP = 22;
constexpr int LINE_TOP = 16;
constexpr int PROMPT_FROM_BOTTOM = 38;
constexpr int PROMPT_GAP = 66;
constexpr int LINE_BYTES = 160;

bool english() { return g_cmes.language != 0; }

// One piece: the texels (u, v, tw, th) stretched over the screen rectangle.
void piece(f32 x0, f32 y0, f32 w, f32 h, f32 u, f32 v, f32 tw, f32 th, int grey, u32 z) {
  if (w <= 0 || h <= 0) return;
  u8 g = static_cast<u8>(grey < 0 ? 0 : grey > 255 ? 255 : grey);
  gs_sprite_scaled_rec s = {gs_xy_screen(x0), gs_xy_screen(y0), gs_xy_screen(x0 + w), gs_xy_screen(y0 + h), z, z, tw, th, u, v, g, g, g, 0x80, GS_FLG_SEMI};
  gs_sprite_scaled(&s);
}

// The columns (or rows) of one side: the two edge cells and the stretched
// middle; a side of 32 or less, made even, leaves the middle out and gives
// each edge half of it.
struct Span {
  f32 first, middle, last; // screen sizes
  f32 edge_texels;         // texels of each edge cell drawn
};
Span span(int size) {
  if (size <= 2 * CMES_EDGE) {
    int even = size & ~1;
    f32 half = static_cast<f32>(even / 2);
    return {half, 0.0f, half, half};
  }
  return {static_cast<f32>(CMES_EDGE), static_cast<f32>(size - 2 * CMES_EDGE), static_cast<f32>(CMES_EDGE),
          static_cast<f32>(CMES_EDGE)};
}

void draw_text(const char* s, f32 x, f32 y, int grey, u32 z) {
  font_set_grey(static_cast<u32>(grey < 0 ? 0 : grey));
  font_set_z(static_cast<s32>(z));
  if (english())
    font_puts(s, FONT_PROP << 4 | FONT_COLOUR | FONT_Z | FONT_CENTRE, x, y);
  else
    font_put_kanji(s, FONT_COLOUR | FONT_Z | FONT_CENTRE, x, y);
}

void draw_word(const char* s, f32 x, f32 y, int grey, u32 z) {
  font_set_grey(static_cast<u32>(grey < 0 ? 0 : grey));
  font_set_z(static_cast<s32>(z));
  if (english())
    font_puts(s, FONT_PROP << 4 | FONT_COLOUR | FONT_Z, x, y);
  else
    font_put_kanji(s, FONT_COLOUR | FONT_Z, x, y);
}

} // namespace

int cmes_font_load_step(s32* step) {
  switch (*step) {
    case 0:
      if (font_load_bank(0, ee_ptr(LOAD_AREA_ADDR, FONT_BANK0_BYTES))) *step = 1;
      return 0;
    case 1:
      if (!font_bank_done()) return 0;
      font_bank_bind(0);
      font_kanji_set_work(MC_KANJI_WORK_ADDR, MC_KANJI_STRINGS, MC_KANJI_WORK_BYTES);
      *step = 2;
      return 1;
  }
  return 1;
}

void cmes_window_load_reset() { g_cmes.genwnd_step = 0; }

int cmes_window_load() {
  switch (g_cmes.genwnd_step) {
    case 0:
      if (res_loaded_test(0)) return 1;
      if (file_read(disc_file(CMES_WINDOW_FILE), CMES_WINDOW_ADDR)) g_cmes.genwnd_step = 1;
      return 0;
    case 1:
      if (!file_read_wait()) return 0;
      res_loaded_set(0);
      g_cmes.genwnd_step = 100;
      return 1;
    case 100:
      return 1;
  }
  return 0;
}

void cmes_window(f32 x, f32 y, int w, int h, int grey, u32 z, int slot) {
  tex_slot t;
  if (w <= 0 || h <= 0 || tex_use(&t, slot) < 0) return;
  Span sx = span(w), sy = span(h);
  f32 left = x - static_cast<f32>(w) / 2, top = y - static_cast<f32>(h) / 2;
  const f32 cols_u[3] = {0, CMES_EDGE, 2 * CMES_EDGE + CMES_EDGE - sx.edge_texels};
  const f32 cols_tw[3] = {sx.edge_texels, CMES_EDGE, sx.edge_texels};
  const f32 rows_v[3] = {0, CMES_EDGE, CMES_EDGE + CMES_MID_H + CMES_EDGE - sy.edge_texels};
  const f32 rows_th[3] = {sy.edge_texels, CMES_MID_H, sy.edge_texels};
  const f32 cols_w[3] = {sx.first, sx.middle, sx.last};
  const f32 rows_h[3] = {sy.first, sy.middle, sy.last};
  f32 py = top;
  for (int r = 0; r < 3; r++) {
    f32 px = left;
    for (int c = 0; c < 3; c++) {
      piece(px, py, cols_w[c], rows_h[r], cols_u[c], rows_v[r], cols_tw[c], rows_th[r], grey, z);
      px += cols_w[c];
    }
    py += rows_h[r];
  }
}

const char* const* cmes_lines(int id) {
  if (id < 0 || id >= MC_MESSAGES) return nullptr;
  if (english()) return mcMessageTbl_ENGLISH[id];
  int set = g_cmes.support_message_flag;
  if (set < 0 || set >= MC_JAPANESE_SETS) set = 0;
  return mcMessageTbl_JAPANESE[set][id];
}

void cmes_format_line(const char* line, int kb, char* out, int cap) {
  int n = 0;
  char digits[16] = "";
  if (kb > 0) std::snprintf(digits, sizeof digits, "%d", kb);
  for (const char* p = line; *p && n < cap - 1; p++) {
    if (*p != 7) {
      out[n++] = *p;
      continue;
    }
    for (const char* d = digits; *d && n < cap - 1; d++) out[n++] = *d;
  }
  out[n] = '\0';
}

void cmes_disp(f32 x, f32 y, int id, int grey, u32 z) {
  const char* const* lines = cmes_lines(id);
  if (!lines) return;
  cmes_window(x, y, g_cmes.genwnd_w, g_cmes.genwnd_h, grey, z, cmes_window_slot());
  f32 top = y - static_cast<f32>(g_cmes.genwnd_h) / 2;
  char buf[LINE_BYTES];
  for (int i = 0; i < MC_MESSAGE_LINES && lines[i]; i++) {
    cmes_format_line(lines[i], g_cmes.req_kb, buf, sizeof buf);
    draw_text(buf, x, top + LINE_TOP + static_cast<f32>(LINE_STEP * i), grey, z + 1);
  }
  if (g_cmes.yesno_draw != 1) return;
  const char* yes = english() ? "YES" : mcMessageYes_JAPANESE;
  const char* no = english() ? "NO" : mcMessageNo_JAPANESE;
  int prompt_w = english() ? static_cast<int>(std::strlen("YES")) * WIDTH_EN
                           : static_cast<int>(std::strlen(yes)) / 2 * WIDTH_JA;
  f32 py = top + static_cast<f32>(g_cmes.genwnd_h - PROMPT_FROM_BOTTOM);
  // The word under the cursor blinks, four frames on and four off; the
  // other stays at two thirds of the grey.
  bool lit = ((g_cmes.yesno_count >> 2) & 1) == 0;
  bool on_yes = g_cmes.yesno == 1;
  int dim = grey * 2 / 3;
  if (!on_yes || lit) draw_word(yes, x - static_cast<f32>(prompt_w + PROMPT_GAP), py, on_yes ? grey : dim, z + 1);
  if (on_yes || lit) draw_word(no, x + PROMPT_GAP, py, on_yes ? dim : grey, z + 1);
}

int cmes_yesno_step() {
  u32 cancel = english() ? (PAD_SELECT | PAD_TRIANGLE) : PAD_CROSS;
  u32 decide = english() ? (PAD_CIRCLE | PAD_CROSS) : PAD_CIRCLE;
  int result = CMES_UNDECIDED;
  for (int port = 0; port < 2 && result == CMES_UNDECIDED; port++) {
    u32 t = pad_trigger(port);
    if (t & cancel) {
      snd_request(SOUND_CANCEL);
      result = CMES_CANCEL;
    } else if (t & decide) {
      snd_request(SOUND_DECIDE);
      result = g_cmes.yesno == 1 ? CMES_YES : CMES_NO;
    } else if (t & (PAD_LEFT | PAD_RIGHT)) {
      int want = (t & PAD_LEFT) ? 1 : 0;
      if (g_cmes.yesno != want) {
        snd_request(SOUND_MOVE);
        g_cmes.yesno = want;
      }
      return CMES_UNDECIDED;
    }
  }
  if (result != CMES_UNDECIDED) {
    g_cmes.yesno_result = result;
    g_cmes.yesno_draw = 0;
  }
  return result;
}

int cmes_ok_step() {
  if (g_cmes.ok_count < g_cmes.ok_time1) return 0;
  bool over = g_cmes.ok_count >= g_cmes.ok_time2;
  if (!over) {
    u32 keys = PAD_TRIANGLE | PAD_CIRCLE | PAD_CROSS | PAD_SQUARE;
    over = ((pad_trigger(0) | pad_trigger(1)) & keys) != 0;
  }
  if (!over) return 0;
  g_cmes.ok_draw = 0;
  return 1;
}

