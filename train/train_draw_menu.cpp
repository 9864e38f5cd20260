// The training menu screen (the backdrop, the chart preview of the chosen
// bars, the overlay, the item list with its cursor, values and bar
// digits, the edit name, the option window, the help line and the slide-in
// panel) and the card screen of the edit-chart loader (the wipes, the
// folder tabs, the list of 30 entries with the cursor, the chosen entry's
// title and style, the side panel, the yes/no prompt and the messages).
#include "train/train.h"
#include "train/train_draw.h"
#include "train/train_labels.h"

#include "data/minfo.h"              // music_info, GetMusicData_by_base_name
#include "edit/edit.h"               // edit_song_record, EDIT_SONG_SLOTS
#include "edit/edit_lib.h"           // EditLibImage, EditLibWork, EditTitleBlock
#include "edit/edit_msg.h"           // edit_yesno_draw
#include "platform/le.h"             // le_get32
#include "src/AM/q840/play/game_w.h" // g_game_w, sequence, note_status
#include "src/CS/cs_font/cs_font.h"  // CSXX20Puts

#include <algorithm> // min, max, clamp
#include <cstring>   // memcpy, strlen, strchr

namespace {

// Draws the training menu and the edit-chart loader from the state in TrainWork, each through one
// entry point that does nothing until the screens are ready. The menu paints from the back:
// backdrop, chart preview, overlay picture, item rows, option window, help line and slide-in
// panel. The loader reads the shared edit library image and its cursor, and fades by its own
// alpha. Drawing also advances two animations, the option window's glow and the panel's travel, so
// their speed follows the number of draw calls. Title lookup and splitting are kept apart from the
// drawing.
constexpr u32 Z_PREVIEW = 0x1000, Z_OVERLAY = 0x2000, Z_FRAMES = 0x3000, Z_WINDOW = 0x4000, Z_SLIDE = 20480;
// The offsets added to these bases here reach at most 0x401, so groups spaced 0x1000 apart do not
// interleave. Z_SLIDE equals 0x5000, between the option window and the card screen.
constexpr u32 Z_CARD = 0x6000, Z_PROMPT = 40960;
// ZONE_TOP serves only as the upper cull limit; the step zone itself is drawn at PREVIEW_TOP,
// level with the first bar shown.
constexpr int PREVIEW_TOP = -120, ZONE_TOP = -178, PREVIEW_BOTTOM = 225;
constexpr int ITEM_TOP = -135, ITEM_STEP = 33;
constexpr int VALUE_X = 214;

// The slide-in panel: its travel (0-160) and whether it slides in.
struct SlidePanel {
  // Moves in steps of 8. The direction is not stored but worked out from the fade tag on each
  // draw.
  s32 travel;
};
// Starts at 0, which puts the panel just past the right edge, and keeps its position between
// draws.
SlidePanel g_slide;

// Rows count from 1: row 1 lies at -135 and row 9 at 129. Cursor 0, the song title, does not
// follow this spacing, so item_list places it itself.
int item_y(int cursor) { return ITEM_TOP + ITEM_STEP * (cursor - 1); }

// Fades an alpha by a level where 128 means full: scaled(64, 96) gives 48. The level is clamped,
// so a fade that overshoots either end does no harm.
s32 scaled(s32 a, s32 level) { return a * std::clamp(level, 0, 128) / 128; }

// Three digits of a bar number from the atlas, centred on x, x + 20, x + 40.
void bar_digits(int x, int y, int value, int level, u32 z) {
  // The clamp keeps each digit a valid index into the label list. A bar before the chart's first
  // one shows as 000, and leading zeros stay: 57 gives 0, 5, 7.
  int v = std::clamp(value, 0, 999);
  const int d[3] = {v / 100, v / 10 % 10, v % 10};
  for (int i = 0; i < 3; i++) train_label_sprite(x + 20 * i, y, d[i], TRAIN_LABEL_DIGITS, level, z);
}

// arrow_side is 1 for left and 2 for right, and counts only while arrow_timer runs.
void side_arrows(const TrainWork& w, int y, int left_x, int right_x, s32 a, u32 z) {
  for (int s = 0; s < 2; s++) {
    bool lit = w.arrow_timer > 0 && w.arrow_side == s + 1;
    train_pic(TRAIN_PIC_CURSOR, static_cast<f32>(s == 0 ? left_x : right_x), static_cast<f32>(y - 1), 22, 22,
              s == 0 ? 16 : 464, 42, 32, 32, z, lit ? 160 : 96, a);
  }
}

void preview_bars(const TrainWork& w, s32 row_h, s32 shift, s32 a) {
  // Starts one bar early so that the bar before bar_start can still show while the chart scrolls.
  for (int b = w.bar_start - 1; b <= w.bar_start + 3 && b <= w.bar_max; b++) {
    if (b < 1) continue;
    // With 128-pixel rows and no shift, bar_start lies at -120 and the next two at 8 and 136; the
    // bar before it, at -248, is culled until a shift brings it down.
    int y = PREVIEW_TOP + (b - w.bar_start) * row_h + shift;
    if (y < ZONE_TOP - 40 || y >= PREVIEW_BOTTOM) continue;
    int x0 = train_zone_x(w.player, 0);
    // With two zones a single line spans both, from -304 to -16.
    int x1 = w.player == TRAIN_SINGLE ? x0 + 128 : w.player == TRAIN_DOUBLE ? x0 + 256 : train_zone_x(w.player, 1) + 128;
    train_fill(static_cast<f32>(x0), static_cast<f32>(y + 15), static_cast<f32>(x1 - x0), 2, Z_PREVIEW, 90, 220,
               255, scaled(110, a));
    // The bar number to the lanes' left.
    int n = std::max(b - w.first_bar, 0);
    int digits = n >= 100 ? 3 : n >= 10 ? 2 : 1;
    // Goes from the units leftwards, 14 pixels a digit, so the number stays right-aligned: for 27
    // the 7 lies at x0 - 12 and the 2 at x0 - 26.
    for (int i = 0; i < digits; i++) {
      int d = i == 0 ? n % 10 : i == 1 ? n / 10 % 10 : n / 100;
      train_label_sprite(x0 - 12 - 14 * i, y + 6, d, TRAIN_LABEL_DIGITS, scaled(128, a), Z_PREVIEW + 1);
    }
  }
}

// Takes two passes so that every freeze body is down before the first arrow head. A body starts 16
// pixels down, at the middle of its head, and the head at z + 2 covers the joint.
void draw_arrows(const TrainArrow* arrows, int n, s32 a, u32 z) {
  for (int i = 0; i < n; i++) {
    const TrainArrow& r = arrows[i];
    if (r.body > 0) {
      train_pic(TRAIN_PIC_FREEZE, r.x, static_cast<f32>(r.y + 16), 32, static_cast<f32>(r.body), 32 * (r.panel & 3), 0,
                32, 224, z, 128, a, r.row);
    }
  }
  for (int i = 0; i < n; i++) {
    const TrainArrow& r = arrows[i];
    train_pic_at(TRAIN_PIC_ARROWS, r.x, r.y, 32 * (r.panel & 3), 0, 32, 32, z + 2, 128, a, r.row);
  }
}

void step_zone(const TrainWork& w, int y, s32 a, u32 z) {
  bool two = w.player == TRAIN_COUPLE || w.player == TRAIN_VERSUS;
  for (int p = 0; p < (two ? 2 : 1); p++) {
    int x = train_zone_x(w.player, p);
    train_pic_at(TRAIN_PIC_ARROWS, static_cast<f32>(x), static_cast<f32>(y), 0, 0, 128, 32, z, 70, a, 15);
  }
  // DOUBLE has one zone of eight panels, so the four-panel picture is repeated 128 pixels to the
  // right.
  if (w.player == TRAIN_DOUBLE)
    train_pic_at(TRAIN_PIC_ARROWS, static_cast<f32>(train_zone_x(w.player, 0) + 128), static_cast<f32>(y), 0, 0, 128,
                 32, z, 70, a, 15);
}

void item_list(TrainWork* w, s32 a) {
  f32 wave = train_wave(*w, 40);
  for (int c = 1; c <= 9; c++) {
    int y = item_y(c);
    // Rows 7, 8 and 9 have frames of their own, stacked 42 lines apart in the picture; row 8 reads
    // from v 170.
    int variant = c == 7 ? 3 : c == 8 ? 4 : c == 9 ? 5 : 0;
    train_pic(TRAIN_PIC_FRAMES, -16, static_cast<f32>(y - 6), 312, 31, 2, 2 + 42 * variant, 252, 36, Z_FRAMES, 128,
              scaled(128, a));
  }
  int sel = w->cursor;
  int cy = sel == 0 ? -177 : item_y(sel);
  train_pic(TRAIN_PIC_CURSOR, -22, static_cast<f32>(cy - 10), 336, 40, 0, 0, 512, 40, Z_FRAMES + 0x100,
            96 + static_cast<s32>(16 * wave), scaled(128, a));
  // Rows whose value can be stepped sideways get the arrows; 4, 8 and 9 have none.
  bool changes = sel == 0 || sel == 1 || sel == 2 || sel == 3 || sel == 5 || sel == 6 || sel == 7;
  // A chosen edit chart takes the arrows off Player and Step.
  if ((sel == 1 || sel == 2) && w->edit_chosen) changes = false;
  if (changes) {
    if (sel == 0) side_arrows(*w, cy, -22, 290, scaled(128, a), Z_FRAMES + 0x300);
    else side_arrows(*w, cy, VALUE_X - 84, VALUE_X + 68, scaled(128, a), Z_FRAMES + 0x300);
  }
  for (int c = 1; c <= 9; c++) train_label_sprite(60, item_y(c), c, 0, scaled(128, a), Z_FRAMES + 0x200);
  train_title_draw(w, Z_FRAMES + 0x200, scaled(128, a));
  // The values of Player, Step and Assist.
  train_label_sprite(VALUE_X, item_y(1), w->player, 2, scaled(128, a), Z_FRAMES + 0x200);
  // Index 5 of the step list is the word EDIT, shown in place of the stored step.
  train_label_sprite(VALUE_X, item_y(2), w->edit_chosen ? 5 : w->step, 3, scaled(128, a), Z_FRAMES + 0x200);
  train_label_sprite(VALUE_X, item_y(3), w->assist, 4, scaled(128, a), Z_FRAMES + 0x200);
  // The cursor highlight grows with its glow.
  int g = std::clamp<int>(w->cursor_glow, 0, 8);
  // The song row has no highlight. At full glow 8 the box is 320 x 35 at (-20, cy - 8) with alpha
  // 24 before the menu's fade.
  if (sel > 0 && g > 0)
    train_fill(static_cast<f32>(-16 - g / 2), static_cast<f32>(cy - 6 - g / 4), static_cast<f32>(312 + g),
               static_cast<f32>(31 + g / 2), Z_FRAMES + 0x280, 255, 255, 255, scaled(3 * g, a));
  // The depth test keeps what is drawn later at a higher priority.
  // The bar numbers, counted from the chart's first bar.
  bar_digits(229, item_y(5), w->bar_start - w->first_bar, scaled(128, a), Z_FRAMES + 0x300);
  bar_digits(229, item_y(6), w->bar_end - w->first_bar, scaled(128, a), Z_FRAMES + 0x300);
  // Row 7 shows the start and end of the chosen one of two stored ranges, with the fill below as
  // the dash between them.
  TrainBarRange r = train_bar_range[w->range_choice & 1];
  bar_digits(157, item_y(7), r.start - w->first_bar, scaled(128, a), Z_FRAMES + 0x300);
  bar_digits(229, item_y(7), r.end - w->first_bar, scaled(128, a), Z_FRAMES + 0x300);
  train_fill(214, static_cast<f32>(item_y(7) + 9), 8, 2, Z_FRAMES + 0x300, 255, 255, 255, scaled(128, a));
  // The edit chart's name, within its 8 characters.
  char name[9] = "NO DATA";
  if (w->edit_chosen) {
    // The stored name may fill all 8 characters without a terminator, hence the bounded length and
    // the ninth byte.
    size_t n = strnlen(w->edit_name, 8);
    std::memcpy(name, w->edit_name, n);
    name[n] = '\0';
  }
  CSXX20Puts(200, static_cast<s16>(item_y(8)), name, 128, static_cast<s32>(Z_FRAMES + 0x300), 0, scaled(128, a),
             w->tex_base + TRAIN_PIC_FONT20, CS_FONT_SEMI | CS_FONT_CENTRE);
}

void option_window(TrainWork* w, s32 a) {
  // Held in TrainWork so the window can go on drawing while it closes. It moves one step a call
  // and stands still while the menu's alpha is 0, since train_menu_draw then skips this method.
  u8& glow = w->glow[0];
  if (w->options_open) glow = static_cast<u8>(std::min(glow + 1, 8));
  else if (glow > 0) glow--;
  if (glow == 0) return;
  // Glow drives both slide and fade: at 1 the window is 280 pixels to the left with alpha 16, at 8
  // it is in place with alpha 128.
  f32 slide = static_cast<f32>(-(8 - glow) * 40);
  s32 wa = scaled(16 * glow, a);
  f32 x = -300 + slide, y = -140;
  train_pic(TRAIN_PIC_WINDOW, x, y, 360, 240, 0, 0, 192, 180, Z_WINDOW, 128, wa);
  // Must keep the order of the option names in label list 1, as index i picks the name, the value
  // and the value's list. freeze_off is inverted because the row reads Freeze Arrow: 0 shows ON.
  const int values[7] = {w->speed, w->boost, w->appearance, w->turn, w->others, w->scroll, 1 - (w->freeze_off & 1)};
  const int lists[7] = {6, 7, 8, 9, 10, 11, 7};
  for (int i = 0; i < 7; i++) {
    int ry = -124 + 32 * i;
    bool on = i == w->option_cursor;
    if (on) {
      train_pic(TRAIN_PIC_CURSOR, x + 8, static_cast<f32>(ry - 8), 344, 36, 0, 0, 512, 40, Z_WINDOW + 2, 112, wa);
      side_arrows(*w, ry, static_cast<int>(x) + 281 - 84 - 19 + 2, static_cast<int>(x) + 281 + 62 - 19 - 2, wa,
                  Z_WINDOW + 4);
    }
    train_label_sprite(static_cast<int>(x) + 100, ry, i, 1, wa, Z_WINDOW + 3);
    train_label_sprite(static_cast<int>(x + 281), ry, values[i], lists[i], wa, Z_WINDOW + 3);
  }
}

void slide_panel(const TrainWork& w) {
  // The panel leaves when the exit fade is tagged and otherwise comes in. At 16 units a draw the
  // full 160 takes ten draws.
  s32 target = w.fade_tag == TRAIN_TAG_EXIT ? 0 : 160;
  train_pic_at(TRAIN_PIC_SLIDE, static_cast<f32>(320 - g_slide.travel), -222, 0, 0, 160, 40, Z_SLIDE, 128,
               scaled(128, w.menu_alpha));
  // Stepped once after drawing and once more by the menu frame: two steps
  // a frame while the menu is shown.
  for (int step = 0; step < 2; step++)
    g_slide.travel = g_slide.travel < target ? std::min(g_slide.travel + 8, target)
                                             : std::max(g_slide.travel - 8, target);
}

// Gives null outside the library's bounds. Callers dereference the result only after entry_used,
// which makes the same bounds check, has passed.
const EditLibEntry* entry_at(int bank, int e) {
  if (bank < 0 || bank >= EDIT_LIB_BANKS || e < 0 || e >= EDIT_LIB_ENTRIES) return nullptr;
  return &edit_lib_get_image()->banks[bank].entries[e];
}

bool entry_used(int bank, int e) {
  if (bank < 0 || bank >= EDIT_LIB_BANKS || e < 0 || e >= EDIT_LIB_ENTRIES) return false;
  return edit_lib_get_image()->banks[bank].used[e] == 1;
}

// Shows the last two digits with a leading zero, so 7 reads 07.
void two_digits(int x, int y, int n, s32 a, u32 z) {
  const int d[2] = {n / 10 % 10, n % 10};
  for (int i = 0; i < 2; i++) train_pic(TRAIN_PIC_CELLS, static_cast<f32>(x + 10 * i), static_cast<f32>(y), 10, 12,
                                        212 + 12 * d[i], 46, 12, 14, z, 128, a);
}

void entry_info(const TrainWork& w, const EditLibWork& l, s32 a) {
  // Entries run down the columns: column 1, row 4 is entry 14, which the list numbers 15.
  int e = l.cursor_col * 10 + l.cursor_row;
  // Row 10 holds the folder buttons. Without this test column 0 there would come out as entry 10,
  // a real one in the next column.
  if (l.cursor_row >= 10 || !entry_used(l.bank, e)) return;
  const EditLibEntry& en = *entry_at(l.bank, e);
  char title[EDIT_TITLE_TEXT + 1];
  train_entry_title(en, title, sizeof title);
  char lines[2][32];
  // A single line is centred at y 50; two lines go at 41 and 58.
  int n = train_title_split(title, lines);
  for (int i = 0; i < n; i++)
    CSXX20Puts(-210, static_cast<s16>(n == 1 ? 50 : 41 + 17 * i), lines[i], 128, static_cast<s32>(Z_CARD + 0x300), 0,
               a, w.tex_base + TRAIN_PIC_FONT20, CS_FONT_SEMI);
  int style = en.header.style;
  // Maps the chart's style to the player list, stepping over VERSUS: 0 is SINGLE, 1 COUPLE, 2
  // DOUBLE. Higher styles show no label.
  if (style <= 2) train_label_sprite(240, 50, style == 0 ? 0 : style == 1 ? 1 : 3, 2, a, Z_CARD + 0x300);
}

} // namespace

// Left edge of a step zone; p matters only for the two-zone modes, COUPLE and VERSUS.
int train_zone_x(int player, int p) {
  switch (player) {
    case TRAIN_SINGLE: return -224;
    case TRAIN_DOUBLE: return -288;
    default: return p == 0 ? -304 : -144;
  }
}

int train_preview_arrows(const TrainWork& w, TrainArrow* out, int cap) {
  // Numbers the colours 1 to 4 by the position within 1024 units. Adding 220 makes positions just
  // short of a quarter count towards it: 0-35 gives 1, 36-291 gives 2, 292-547 gives 3, 548-803
  // gives 4, and from 804 it is 1 again. A step_mark_color of 2 gives every arrow colour 1.
  auto colour = [](const TrainWork&, const sequence& r) {
    return g_game_w.step_mark_color == 2 ? 1 : ((((r.beat_count & 1023) + 220) >> 8) & 3) + 1;
  };
  // Arrows that end above the step zone's line or start at 225 or lower
  // are left out.
  auto keep = [](int y, int body) { return y + 32 + body >= ZONE_TOP && y < PREVIEW_BOTTOM; };
  return train_chart_arrows(w, w.bar_start, std::min<int>(w.bar_start + 4, w.bar_max), colour, keep, out, cap);
}

void train_menu_draw(TrainWork* w) {
  if (!train_screens_ready()) return;
  s32 a = w->menu_alpha;
  train_backdrop(*w, true, 1);
  if (a > 0) {
    // Both heights come to 32 pixels a beat, for three or four beats a bar.
    s32 row_h = w->three_beat ? 96 : 128;
    // A bar's scroll is split into 4 steps when fast and 8 when not: bar_scroll 3 on a 128-pixel
    // row shifts by 96 or 48.
    s32 shift = w->bar_scroll * row_h / (w->fast_scroll ? 4 : 8);
    preview_bars(*w, row_h, shift, a);
    step_zone(*w, PREVIEW_TOP, scaled(128, a), Z_PREVIEW + 2);
    // Static to keep the array off the stack; it is refilled on each draw, and only the first n
    // arrows are valid.
    static TrainArrow arrows[TRAIN_ARROWS_MAX];
    int n = train_preview_arrows(*w, arrows, TRAIN_ARROWS_MAX);
    draw_arrows(arrows, n, scaled(128, a), Z_PREVIEW + 4);
    train_pic_at(TRAIN_PIC_MENU, -320, -224, 0, 0, 640, 448, Z_OVERLAY, 128, scaled(128, a));
    item_list(w, a);
    option_window(w, a);
    train_help_draw(w, 178);
  }
  // Outside the alpha test, so the panel keeps travelling even when the menu has faded out.
  slide_panel(*w);
}

// Prefers the title stored with the chart, then the name of the song it belongs to. The result is
// cut to cap and terminated, and is empty when neither is found; a cap of 0 leaves out untouched.
void train_entry_title(const EditLibEntry& e, char* out, u32 cap) {
  if (cap == 0) return;
  out[0] = '\0';
  const EditSeqHeader& h = e.header;
  const EditTitleBlock* b = reinterpret_cast<const EditTitleBlock*>(e.data);
  // The block is read only when the header flag, the tag at the start of the data and the present
  // bit all agree.
  if ((h.flags & EDIT_SEQ_TITLE) && le_get32(e.data) == EDIT_TITLE_BLOCK && (b->present & 1)) {
    size_t n = strnlen(b->title, EDIT_TITLE_TEXT);
    n = std::min<size_t>(n, cap - 1);
    std::memcpy(out, b->title, n);
    out[n] = '\0';
    // An empty stored title falls through to the song lookup.
    if (n > 0) return;
  }
  for (int s = 0; s < EDIT_SONG_SLOTS; s++) {
    const music_info* m = edit_song_record(s);
    // Both numbers are narrowed to 16 bits so that fields of different width or sign still match.
    if (m == nullptr || static_cast<s16>(m->verm_num) != static_cast<s16>(h.verm_num)) continue;
    const _tag_cMusicData* row = GetMusicData_by_base_name(m->base_name);
    // Falls back to the base name when the song has no data row or the row has no name.
    const char* t = row && row->music_name ? row->music_name : m->base_name;
    std::strncpy(out, t ? t : "", cap - 1);
    // strncpy adds no terminator when the name fills the space.
    out[cap - 1] = '\0';
    return;
  }
}

// Breaks a title before its first '(': "SONG (LONG MIX)" becomes "SONG" and "(LONG MIX)". Returns
// 1 or 2, and an empty title still gives one empty line.
int train_title_split(const char* title, char (*lines)[32]) {
  const char* paren = std::strchr(title, '(');
  size_t total = std::strlen(title);
  // A '(' at the very start does not split, as that would leave the first line empty.
  size_t cut = paren && paren != title ? static_cast<size_t>(paren - title) : total;
  int n = 0;
  for (int part = 0; part < 2; part++) {
    const char* s = part == 0 ? title : title + cut;
    size_t len = part == 0 ? cut : total - cut;
    if (part == 1 && len == 0) break;
    // A line left with a trailing blank before the '(' loses it.
    while (part == 0 && len > 0 && s[len - 1] == ' ' && cut < total) len--;
    char* o = lines[n++];
    // Keeps a line within 22 characters: 21 pass whole, while 22 or more become the first 19 and
    // three dots. The copy of 4 takes in the terminator.
    if (len >= 22) {
      std::memcpy(o, s, 19);
      std::memcpy(o + 19, "...", 4);
    } else {
      std::memcpy(o, s, len);
      o[len] = '\0';
    }
  }
  return n;
}

void train_card_draw(TrainWork* w) {
  if (!train_screens_ready()) return;
  s32 a = w->card_alpha;
  if (a <= 0) return;
  const EditLibWork& l = *edit_lib_get_work();
  // While the menu is still visible its own draw supplies the backdrop.
  if (w->menu_alpha <= 0) train_backdrop(*w, true, 1);
  train_wipe_draw(*w, Z_CARD);
  // The folder tabs over the list, the shown one lit.
  int banks = std::clamp<int>(edit_lib_get_image()->bank_count, 1, EDIT_LIB_BANKS);
  // Entries, tabs and cursor show only in these phases; in the others the 30 cells are drawn
  // empty.
  bool listed = w->card_phase == 4 || w->card_phase == 5;
  for (int t = 0; t < (listed ? banks : 0); t++)
    train_pic(TRAIN_PIC_CELLS, static_cast<f32>(-250 + 100 * t), -224, 94, 22, 2 + 100 * t, 112, 94, 26,
              Z_CARD + 0x100, t == l.bank ? 150 : 72, scaled(128, a));
  // The list frame: its top and bottom edges around the stretched middle.
  train_pic(TRAIN_PIC_CELLS, -258, -204, 578, 16, 2, 146, 508, 16, Z_CARD + 0x80, 128, scaled(128, a));
  // A strip 6 lines high is stretched to 210, filling the gap from -188 to 22 between the two
  // edges.
  train_pic(TRAIN_PIC_CELLS, -258, -188, 578, 210, 2, 164, 508, 6, Z_CARD + 0x80, 128, scaled(128, a));
  train_pic(TRAIN_PIC_CELLS, -258, 22, 578, 16, 2, 234, 508, 16, Z_CARD + 0x80, 128, scaled(128, a));
  if (listed) entry_info(*w, l, scaled(128, a));
  // The folder buttons on row 10.
  for (int b = 0; b < 2; b++) {
    // On row 10 the cursor's column selects a button instead of a list column.
    bool on = l.cursor_row == 10 && l.cursor_col == b;
    train_pic_at(TRAIN_PIC_CELLS, static_cast<f32>(188 * b - 250), 10, 210 + 150 * b, 2, 140, 30, Z_CARD + 0x100,
                 on ? 150 : 90, scaled(128, a));
  }
  // The 30 cells, the one under the cursor pulsing.
  for (int c = 0; c < 3; c++)
    for (int r = 0; r < 10; r++) {
      // Cell 14, column 1 and row 4, lies at (-62, -116).
      int e = c * 10 + r, x = 188 * c - 250, y = 21 * r - 200;
      bool cur = listed && l.cursor_row == r && l.cursor_col == c;
      bool used = listed && entry_used(l.bank, e);
      // The cursor's look wins over the used one, so an empty cell under the cursor is still
      // marked.
      int variant = cur ? 2 : used ? 1 : 0;
      s32 grey = cur ? 64 + l.pulse_a / 3 : 128;
      train_pic_at(TRAIN_PIC_CELLS, static_cast<f32>(x), static_cast<f32>(y), 2, 2 + 24 * variant, 188, 19,
                   Z_CARD + 0x100, grey, scaled(128, a));
      two_digits(x + 5, y + 4, e + 1, scaled(128, a), Z_CARD + 0x200);
      if (used) {
        char name[EDIT_NAME_LEN + 1];
        const EditLibEntry& en = *entry_at(l.bank, e);
        // A name of full length may have no terminator, so the copy adds one.
        size_t n = strnlen(en.name, EDIT_NAME_LEN);
        std::memcpy(name, en.name, n);
        name[n] = '\0';
        CSXX20Puts(static_cast<s16>(x + 32), static_cast<s16>(y - 1), name, 128, static_cast<s32>(Z_CARD + 0x200), 0,
                   scaled(128, a), w->tex_base + TRAIN_PIC_FONT20, CS_FONT_SEMI);
      }
    }
  if (listed && l.cursor_row < 10)
    train_pic_at(TRAIN_PIC_CELLS, static_cast<f32>(188 * l.cursor_col - 253), static_cast<f32>(21 * l.cursor_row - 200),
                 2, 76, 194, 19, Z_CARD + 0x280, 128, scaled(128, a));
  // The side panel and its strip give way to the list as it slides in.
  s32 side = scaled(128, a) * (40 - std::clamp(w->card_panel, 0, 40)) / 40;
  train_pic_at(TRAIN_PIC_CARD_SIDE, -324, -224, 0, 0, 174, 448, Z_CARD + 0x400, 128, side);
  train_pic_at(TRAIN_PIC_CARD_STRIP, -312, -208, 0, 0, 32, 256, Z_CARD + 0x401, 128, side);
  // The prompt and the messages.
  if (w->card_phase == 4 && w->card_popup == 1) {
    train_message(1, 1, nullptr);
    edit_yesno_draw(train_pack_textbank(), 0, 168, static_cast<s32>(Z_PROMPT), l.yesno);
  } else if (w->card_phase == 4 && w->card_popup >= 2) {
    // From 2 upwards card_popup is itself the message number.
    train_message(w->card_popup, 1, nullptr);
  } else if (w->card_phase == 6 && w->card_message != 0 && w->card_message != 8) {
    // Messages 0 and 8 put nothing on the screen in this phase.
    train_message(w->card_message, 1, nullptr);
  }
}
