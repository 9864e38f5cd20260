// The training screens' common elements: picture cells and flat boxes in
// the sorted layers, the dimming, the help line with its cross-fade and
// scroll, the message lines, the song title in its clip, the wipe bands,
// the label atlas, the backdrop with its palette animation and the
// pop-up window.
#include "train/train.h"
#include "train/train_draw.h"
#include "train/train_labels.h"

#include "core/util.h"                // isin
#include "platform/ee/ee.h"           // ee_addr
#include "render/font.h"              // font_put_kanji
#include "render/gs_pkt.h"            // gs_pkt_send_clut256, gs_set_layer
#include "render/gs_prim.h"           // gs_sprite_scaled, gs_rect
#include "render/gs_state.h"          // gs_scissor_rect, font_set_*
#include "render/tex.h"               // tex_use, tex_select_on, tex_cur_reset
#include "src/AM/q840/play/game_w.h"  // g_game_w, sequence, note_status
#include "src/CS/cs_font/cs_font.h"   // CSXX20Puts, csxx20_len

#include <algorithm> // clamp, min, max
#include <cstring>   // memcpy, strlen

namespace {

// Draws the parts the training screens share, from TrainWork and the pack's pictures. Train_pic
// and train_fill turn pixel positions into primitives, and the dimming, labels, wipe and pop-ups
// are built on them. The screen's origin is its centre, so a full screen runs from (-320, -224)
// over 640 x 448. The help line and the title also step their own scroll and fade while drawing,
// so a second call in a frame would run them at double speed. Train_chart_arrows draws nothing: it
// turns chart records into a list of arrows for its caller.
u8 c8(s32 v) { return static_cast<u8>(std::clamp(v, 0, 255)); }

// Picture numbers are relative to tex_base, so a slot number must not be passed where a picture
// number is expected.
int slot_of(int n) { return train_get_work()->tex_base + n; }


constexpr int HELP_BAND_H = 36;
constexpr int HELP_CHAR_W = 11;
// At 11 pixels a character, 55 characters make 605 pixels and stand still, while 56 make 616 and
// scroll.
constexpr s32 HELP_SCROLL_WIDTH = 607;
constexpr s32 IDLE_SCROLL = 121;
// The help text lies at Z_HELP + 16 and the messages at Z_HELP + 32, both below the dimming.
constexpr u32 Z_HELP = 0xE000, Z_DIM = 0xF800;

// A text line of the pack cut at its first '#', zero-terminated.
void line_copy(int n, char* out, u32 cap) {
  // Needs a cap of at least 1. A missing line gives an empty string, and a long one is cut to cap
  // - 1 bytes to leave room for the terminator.
  u32 len = 0;
  const char* s = train_text_line(n, &len);
  out[0] = '\0';
  if (s == nullptr) return;
  len = std::min(len, cap - 1);
  std::memcpy(out, s, len);
  out[len] = '\0';
}

} // namespace

bool train_screens_ready() { return train_pack != nullptr && train_pack_size > 0; }

void train_pic(int n, f32 x, f32 y, f32 w, f32 h, s32 u, s32 v, s32 tw, s32 th, u32 z, s32 grey, s32 alpha,
               int pal) {
  // Empty or invisible cells end here, before a texture slot is touched.
  if (w <= 0 || h <= 0 || tw <= 0 || th <= 0 || alpha <= 0) return;
  int slot = slot_of(n);
  tex_slot t{};
  // A slot that cannot be used drops the picture without a report to the caller.
  if (tex_use(&t, slot) < 0) return;
  tex_select_on(slot, GS_TARGET_CH0);
  gs_sprite_scaled_rec r{};
  r.x0 = gs_xy_screen(x), r.y0 = gs_xy_screen(y);
  r.x1 = gs_xy_screen(x + w), r.y1 = gs_xy_screen(y + h);
  r.z0 = r.z1 = z;
  // The target size is given by the two corners; w and h of the record are the size of the source
  // cell, and the two together set the scale.
  r.w = static_cast<f32>(tw), r.h = static_cast<f32>(th);
  r.u = static_cast<f32>(u), r.v = static_cast<f32>(v);
  r.r0 = r.g0 = r.b0 = c8(grey);
  r.a0 = c8(alpha);
  // The palette number sits in bits 4-7 of the flags: palette 3 adds 0x30. Higher bits of pal are
  // dropped.
  r.flg = GS_TARGET_CH0 | GS_FLG_SEMI | ((pal & 15) << 4);
  gs_sprite_scaled(&r);
}

void train_pic_at(int n, f32 x, f32 y, s32 u, s32 v, s32 w, s32 h, u32 z, s32 grey, s32 alpha, int pal) {
  train_pic(n, x, y, static_cast<f32>(w), static_cast<f32>(h), u, v, w, h, z, grey, alpha, pal);
}

void train_fill(f32 x, f32 y, f32 w, f32 h, u32 z, s32 r, s32 g, s32 b, s32 alpha) {
  if (w <= 0 || h <= 0 || alpha <= 0) return;
  gs_rect_rec q{};
  q.x0 = gs_xy_screen(x), q.y0 = gs_xy_screen(y);
  q.z0 = z;
  q.w = w, q.h = h;
  q.r0 = c8(r), q.g0 = c8(g), q.b0 = c8(b), q.a0 = c8(alpha);
  q.flg = GS_TARGET_CH0 | GS_FLG_SEMI;
  gs_rect(&q);
}

// The period must be above 0, as it is a divisor. 4096 steps make a full turn: with a period of
// 30, frame 45 is 15 into the period, or step 2048, half a turn. Taking the remainder first keeps
// the product small however long the clock has run.
f32 train_wave(const TrainWork& w, int frames) {
  // anim_clock advances by 16 a frame.
  u64 f = w.anim_clock / 16;
  return static_cast<f32>(isin(static_cast<int>((f % static_cast<u64>(frames)) * 4096 / static_cast<u64>(frames)))) /
         4096.0f;
}

void train_dim_draw(const TrainWork& w) {
  if (w.dim_level <= 0 || !train_screens_ready()) return;
  // The dimming stops growing at level 12, which is alpha 96 of 128, so the screen beneath stays
  // visible.
  train_fill(-320, -224, 640, 448, Z_DIM, 0, 0, 0, std::min(w.dim_level, 12) * 8);
}

// The level is passed on as the alpha, so 0 draws nothing yet still returns true when the cell
// exists.
bool train_label_sprite(int x, int y, int index, int group, int level, u32 priority) {
  int u = 0, v = 0, cw = 0;
  if (!train_atlas_place(group, index, &u, &v, &cw)) return false;
  train_pic_at(TRAIN_PIC_ATLAS, static_cast<f32>(x - cw / 2), static_cast<f32>(y), u, v, cw, TRAIN_ATLAS_CELL_H,
               priority, 128, level);
  return true;
}

s32 train_help_next_x(s32 x, s32 idle, s32 width) {
  if (width < HELP_SCROLL_WIDTH || idle < IDLE_SCROLL) return x;
  x -= 2;
  if (x + width < -320) x = 320;
  return x;
}

// Both slots are laid out at once so that the old line can fade out under the new one. A full
// change takes 16 frames, 128 in steps of 8.
void train_help_draw(TrainWork* w, int y) {
  char text[2][TRAIN_TEXT_LINE + 1];
  s32 width[2];
  for (int s = 0; s < 2; s++) {
    line_copy(w->help_id[s], text[s], sizeof text[s]);
    width[s] = HELP_CHAR_W * static_cast<s32>(std::strlen(text[s]));
  }
  int cur = w->help_slot & 1;
  // The new slot rises by 8 a frame, the other falls.
  for (int s = 0; s < 2; s++)
    w->help_alpha[s] = s == cur ? std::min(w->help_alpha[s] + 8, 128) : std::max(w->help_alpha[s] - 8, 0);
  // One help_x serves both slots and follows the width of the current one.
  w->help_x = train_help_next_x(w->help_x, w->help_idle, width[cur]);
  train_fill(-320, static_cast<f32>(y), 640, HELP_BAND_H, Z_HELP, 4, 12, 24, 96);
  train_fill(-320, static_cast<f32>(y), 640, 1, Z_HELP, 90, 220, 255, 96);
  for (int s = 0; s < 2; s++) {
    if (w->help_alpha[s] <= 0 || text[s][0] == '\0') continue;
    // A line that fits stands centred; a long one runs from help_x.
    bool runs = width[s] >= HELP_SCROLL_WIDTH;
    // A long line on its way out is held at -286, as help_x already belongs to the new line. A
    // short line of 10 characters is 110 pixels wide and starts at -55.
    f32 x = runs ? static_cast<f32>(s == cur ? w->help_x : -286) : static_cast<f32>(-width[s] / 2);
    font_set_rgba(128, 128, 128, static_cast<u32>(std::min(w->help_alpha[s], 128)));
    font_set_z(static_cast<s32>(Z_HELP + 16));
    font_put_kanji(text[s], FONT_Z | FONT_ALPHA | FONT_COLOUR, x, static_cast<f32>(y + 7));
  }
  font_state_reset();
}

// A line counts only when its '#' is reached, so AB#CD#E gives two lines and drops the E. Two '#'
// in a row give an empty line, which still takes its place on the screen.
int train_message_lines(const char* text, u32 len, char (*lines)[64], int max) {
  int n = 0;
  u32 start = 0;
  for (u32 i = 0; i < len && n < max; i++) {
    if (text[i] == '\0') break;
    if (text[i] != '#') continue;
    // Cuts to 63 bytes to leave room for the terminator; start still moves past the whole line.
    u32 l = std::min<u32>(i - start, 63);
    std::memcpy(lines[n], text + start, l);
    lines[n][l] = '\0';
    n++;
    start = i + 1;
  }
  return n;
}

// Lines stand 22 pixels apart, so one more line lifts the top by 11 and the block keeps its
// centre. Three lines start at 121 with the card panel at 40, and at 101 with it at 0.
int train_message_top(int lines, s32 card_panel) { return 143 - (40 - card_panel) / 2 - 11 * (lines - 1); }

// The groups share one text table, each with its own first line, and a number past the table draws
// nothing. A block given by the caller replaces the table's text; it must end in a zero or hold
// TRAIN_TEXT_LINE bytes, since that much may be read.
void train_message(int message, int group, const char* block) {
  static const int k_first[3] = {0, TRAIN_CARD_LINE, TRAIN_POPUP_LINE};
  if (group < 0 || group > 2 || message < 0) return;
  int n = message + k_first[group];
  if (n >= TRAIN_TEXT_LINES) return;
  const char* s = block;
  u32 len = TRAIN_TEXT_LINE;
  if (s == nullptr) {
    s = train_text_line(n, &len);
    if (s == nullptr) return;
    // The '#' that ends the line's last display line is part of it.
    len = std::min<u32>(len + 1, TRAIN_TEXT_LINE);
  }
  char lines[8][64];
  int count = train_message_lines(s, len, lines, 8);
  int top = train_message_top(count, train_get_work()->card_panel);
  font_set_z(static_cast<s32>(Z_HELP + 32));
  for (int i = 0; i < count; i++)
    font_put_kanji(lines[i], FONT_Z | FONT_CENTRE, 0, static_cast<f32>(top + 22 * i - 11));
  font_state_reset();
}

s16 train_title_next_x(s16 x, s32 idle, int length) {
  if (idle < IDLE_SCROLL) return x;
  x = static_cast<s16>(x + 1);
  // The way to travel grows with the title: 10 characters restart from 0 once x has passed 436.
  if (x > 16 * length + 276) x = 0;
  return x;
}

void train_title_draw(TrainWork* w, u32 z, s32 alpha) {
  // The title may fill its field without a terminator, so the length is bounded and the copy has
  // one byte more.
  int len = static_cast<int>(strnlen(w->title, sizeof w->title));
  w->title_x = train_title_next_x(w->title_x, w->title_idle, len);
  char title[sizeof w->title + 1];
  std::memcpy(title, w->title, static_cast<size_t>(len));
  title[len] = '\0';
  gs_rect16 clip = {-2, -175, 288, 23};
  gs_set_layer(z, 8);
  gs_scissor_rect(&clip, GS_TARGET_LAYER);
  // The offset is subtracted, so the title moves left as title_x grows.
  CSXX20Puts(static_cast<s16>(286 - w->title_x), -174, title, 128, static_cast<s32>(z), 0, alpha,
             slot_of(TRAIN_PIC_FONT20), CS_FONT_SEMI);
  // The clip is opened again in the same layer, or what is drawn there next would be cut to the
  // title's box.
  gs_set_layer(z, 8);
  gs_scissor_full(GS_TARGET_LAYER);
}

void train_wipe_draw(const TrainWork& w, u32 z) {
  const TrainWipe& b = w.wipe;
  // The band count and the values of each band are limited before use, which keeps the index
  // within 20 bands and the fills within the screen's width plus one edge step.
  int n = std::clamp(b.count, 0, 20);
  for (int i = 0; i < n; i++) {
    s32 travel = std::clamp(b.travel[i], 0, 640);
    if (travel <= 0) continue;
    f32 y = static_cast<f32>(b.y[i]), h = static_cast<f32>(std::clamp(b.height[i], 0, 64));
    // Halved because the record's alpha runs to 255 while 128 is full for the blend.
    s32 a = std::clamp(b.alpha[i], 0, 255) / 2;
    s32 a2 = std::clamp(b.alpha2[i], 0, 255) / 2;
    // The last 30 pixels of the travel belong to the edge. At 100 the body is 70 wide with edge
    // strips from 70 to 95; at 12 there is no body and three strips start at 0, 5 and 10. With
    // alphas 120 and 0 the six strips step 100, 80, 60, 40, 20, 0.
    f32 body = static_cast<f32>(std::max(travel - 30, 0));
    train_fill(-320, y, body, h, z, 14, 60, 100, a);
    // The shaded edge: 30 pixels stepping down to the second alpha.
    for (int k = 0; k < 6 && body + 5 * k < travel; k++)
      train_fill(-320 + body + 5 * k, y, 5, h, z, 90, 220, 255, a2 + (a - a2) * (5 - k) / 6);
  }
}

// The high four bits of n pick a row and the low four a shade. Rows lie 256 steps apart, so the 16
// rows cover one full turn of 4096. As anim_clock gains 16 a frame, the colours repeat after 256
// frames.
u32 train_palette_colour(u64 clock, int n) {
  int row = (n >> 4) & 15, shade = n & 15;
  int a = static_cast<int>((clock + static_cast<u64>(row) * 256) & 4095);
  s32 sr = isin((a + 2048) & 4095), sg = isin((a + 700) & 4095), sb = isin(a);
  // Before shading, red runs 40-100, green 90-200 and blue 140-255. The shade then scales by
  // 24/256 up to 249/256, so no channel spills into its neighbour when packed.
  s32 r = 40 + (sr + 4096) * 60 / 8192, g = 90 + (sg + 4096) * 110 / 8192, b = 140 + (sb + 4096) * 115 / 8192;
  s32 level = 24 + 15 * shade;
  r = r * level / 256, g = g * level / 256, b = b * level / 256;
  return static_cast<u32>(r) | static_cast<u32>(g) << 8 | static_cast<u32>(b) << 16 | 0x80u << 24;
}

void train_palette_anim(const TrainWork& w) {
  int slot = w.tex_base + TRAIN_PIC_BACKDROP;
  tex_slot t{};
  // A backdrop with fewer than 256 colours is left alone, as the upload below always sends 256.
  if (train_palette_buf == nullptr || tex_use(&t, slot) < 0 || t.colors < 256) return;
  // A 256-colour CLUT lies as 16 x 16 pixels with bits 3 and 4 of the
  // index swapped.
  for (int p = 0; p < 256; p++) {
    // Place 8 takes colour 16 and place 16 takes colour 8, while 0 and 24 keep their own.
    int i = (p & ~0x18) | ((p & 8) << 1) | ((p & 16) >> 1);
    train_palette_buf[p] = train_palette_colour(w.anim_clock, i);
  }
  // Through gs_pkt_ref_image after gs_pkt_close, into the slot's palette area.
  gs_pkt_send_clut256(gs_get(t.regTex0, TEX0_CBP), ee_addr(train_palette_buf), GS_TARGET_CH0);
  // The slot's TEX0 again, so that the new colours are loaded.
  tex_cur_reset();
  tex_select_on(slot, GS_TARGET_CH0);
}

void train_backdrop(const TrainWork& w, bool animated, u32 z) {
  int slot = w.tex_base + TRAIN_PIC_BACKDROP;
  tex_slot t{};
  if (tex_use(&t, slot) < 0) return;
  // The palette goes out before the slot is selected and the sprite drawn, so the backdrop shows
  // this frame's colours.
  if (animated) train_palette_anim(w);
  tex_select_on(slot, GS_TARGET_CH0);
  // Opaque, in the first channel: behind everything the layers hold.
  gs_sprite_rec r{};
  r.x0 = gs_xy_screen(-320), r.y0 = gs_xy_screen(-224);
  r.z0 = z;
  r.w = 640, r.h = 448;
  r.r0 = r.g0 = r.b0 = 128;
  r.a0 = 128;
  r.flg = GS_TARGET_CH0;
  gs_sprite(&r);
}

void train_popup_size(int level, int* w, int* h) {
  // Levels outside 0-16 are clamped: level 8 gives 120 x 100 and level 16 the full 240 x 200.
  int l = std::clamp(level, 0, 16);
  *w = 240 * l / 16;
  *h = 200 * l / 16;
}

// The parts use z to z + 2, so content laid over the window needs a higher priority.
void train_popup_window(int level, int cy, u32 z) {
  int w = 0, h = 0;
  train_popup_size(level, &w, &h);
  if (w <= 0 || h <= 0) return;
  f32 x = static_cast<f32>(-w / 2), y = static_cast<f32>(cy - h / 2);
  // The window fades in as it grows, 8 a level, and reaches 128 at level 16.
  s32 a = 8 * std::clamp(level, 0, 16);
  train_pic(TRAIN_PIC_WINDOW, x, y, static_cast<f32>(w), static_cast<f32>(h), 0, 0, 192, 180, z, 128, a);
  // The glowing edges above and below.
  train_pic(TRAIN_PIC_EDGES, x, y - 6, static_cast<f32>(w), 12, 0, 4, 96, 12, z + 1, 128, a);
  train_pic(TRAIN_PIC_EDGES, x, y + static_cast<f32>(h) - 6, static_cast<f32>(w), 12, 0, 24, 96, 12, z + 1, 128, a);
  // Below 48 pixels a side the corner pieces would crowd each other. They appear from level 4, at
  // 60 x 50; level 3 is still 45 x 37.
  if (w >= 48 && h >= 48) {
    for (int c = 0; c < 4; c++) {
      // Bit 0 of c picks right and bit 1 bottom. Each corner stands 2 pixels outside the window,
      // and its 48 x 56 cell is drawn at half size.
      f32 cx = c % 2 ? x + static_cast<f32>(w) - 22 : x - 2, cyy = c / 2 ? y + static_cast<f32>(h) - 26 : y - 2;
      train_pic(TRAIN_PIC_CORNERS, cx, cyy, 24, 28, 48 * (c % 2), 56 * (c / 2), 48, 56, z + 2, 128, a);
    }
  }
}

void train_popup_rows(const TrainWork& w, const int* rows, int n, int cursor, int level, u32 z) {
  // The words wait until the window is fully open, as their places are fixed and do not grow with
  // it.
  if (level < 16) return;
  f32 wave = train_wave(w, 30);
  for (int i = 0; i < n; i++) {
    f32 y = static_cast<f32>(-80 + 40 * i);
    bool on = i == cursor;
    train_pic_at(TRAIN_PIC_ROW_BAR, -144, y, 0, 0, 288, 32, z, on ? 128 : 80, 128);
    // The chosen word swings between grey 96 and 160 over 30 frames; the others rest at 64.
    s32 level_word = on ? 128 - static_cast<s32>(32 * wave) : 64;
    train_pic_at(TRAIN_PIC_WORDS, -90, y, 0, 32 * rows[i], 180, 32, z + 1, level_word, 128);
  }
}

// Walks player 0's chart, then player 1's, and returns the number of arrows written. When out is
// full it stops at once, so a small cap cuts player 1 first.
int train_chart_arrows(const TrainWork& w, int from, int to, int (*colour)(const TrainWork&, const sequence&),
                       bool (*keep)(int y, int body), TrainArrow* out, int cap) {
  s32 unit = train_bar_unit();
  s32 row_h = w.three_beat ? 96 : 128;
  // Eight steps of bar_scroll move the picture by one bar, or four with fast_scroll: a scroll of 4
  // shifts a 128-pixel bar by 64 or by 128.
  s32 shift = w.bar_scroll * row_h / (w.fast_scroll ? 4 : 8);
  // Bars count from 1 and the range is half open: from 3 to 5 covers bars 3 and 4.
  s32 begin = unit * (from - 1), end = unit * (to - 1);
  int n = 0;
  for (int p = 0; p < 2; p++) {
    const g_each_w& pl = g_game_w.player[p];
    if (pl.mode.style == 0 || pl.mode.style == 7) continue;
    int zx = train_zone_x(w.player, p);
    int lanes = pl.mode.style == 2 ? 8 : 4;
    // To the end marker, and never past the record table.
    for (int i = 0; i < SEQUENCE_MAX; i++) {
      const sequence& r = pl.sequence_buff[i];
      if (r.kind == SEQ_KIND_END) break;
      // The kind indexes note_status_table below, so a record outside the table is passed over and
      // the walk goes on.
      if (r.kind < 0 || r.kind >= NOTE_ROWS) continue;
      if (r.beat_count < begin || r.beat_count >= end) continue;
      const note_status& row = g_game_w.note_status_table[r.kind];
      // A record half a bar after begin lies at -120 + 64 = -56 before the shift.
      int y = -120 + (r.beat_count - begin) * row_h / unit + shift;
      int c = colour(w, r);
      for (int k = 0; k < lanes; k++) {
        if (row.state[k] != 1) continue;
        // A length of 256 makes 32 pixels. The cap of 65536 keeps the product in range and the
        // body at 8192 or less, which fits the arrow's s16.
        s32 body = static_cast<s32>(std::min<u32>(row.length[k], 1u << 16) * 32 / 256);
        if (!keep(y, body)) continue;
        if (n >= cap) return n;
        out[n++] = {static_cast<s16>(zx + 32 * k), static_cast<s16>(y), static_cast<s16>(body), static_cast<u8>(k),
                    static_cast<u8>(c)};
      }
    }
  }
  return n;
}
