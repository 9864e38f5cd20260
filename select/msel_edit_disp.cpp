// The edit data on the screen: the wheel's plates of the edit entries (195
// edit data, 196 and 197 the course shortcuts, 190-194 the library banks,
// the loaded bank's plate pulsing), the card list's text rows bowed along
// the wheel, and the panel of the song's edit names that stands in for the
// difficulty panel in the edit-play list.
#include "select/msel_edit.h"

#include "core/sys_w.h"              // g_sys_w
#include "core/util.h"               // icos
#include "render/font.h"             // font_puts
#include "render/gs_state.h"         // font_set_grey, font_set_z
#include "render/prim.h"             // bmfont_puts
#include "select/msel.h"             // msel_work
#include "select/msel_int.h"         // drawing helpers
#include "src/AM/q840/play/game_w.h" // g_game_w

#include <cstdio> // snprintf

namespace {

// Draws the edit entries from the state in msel_work and the loaded bank number in g_game_w. The
// wheel and card rows report back to their caller, by a handled flag or the next free record,
// while the name panel returns nothing. Slides and fades follow msel_phase(t, d), where values
// above 4096 mean closing. The one field written here is lib_bank_shown.
constexpr int Z_ROW = 8192;
constexpr int Z_PANEL = 32768;
constexpr int PIC_PIECES = 66, PIC_EDIT = 74;
constexpr int NAMES_SHOWN = 5;
// The card list's text: font 1, proportional, 12 wide, 20 high.
constexpr u64 CARD_TEXT = 0x140cc1;
constexpr int CARD_CLIP_X = -156, CARD_CLIP_W = 184;

// Gives -1 for an id without a plate, which makes msel_edit_wheel_row return 0. Bank pictures run
// against the ids: 194 gives 108, 190 gives 112.
int plate_of(int id) {
  switch (id) {
  case 195: return 105;
  case 196: return 103;
  case 197: return 106;
  default: return id >= MSEL_BANK_5 && id <= MSEL_BANK_1 ? 112 - (id - MSEL_BANK_5) : -1;
  }
}

void panel_text(const char* s, int x, int y, int grey, s32 flags) {
  font_set_grey(static_cast<u32>(msel_clamp(grey, 0, 255)));
  font_set_z(Z_PANEL + 2);
  font_puts(s, FONT_PROP << 4 | FONT_COLOUR | FONT_Z | flags, static_cast<f32>(x), static_cast<f32>(y));
}

} // namespace

int msel_edit_wheel_row(msel_work* w, int id, int x, int y, int W) {
  int pic = plate_of(id);
  if (pic < 0) return 0;
  if (id >= 195) {
    msel_spr_grey(pic, x - 4, y + 7, 166 + W, 36, 0, 0, 128, Z_ROW);
    return 1;
  }
  // Ids fall as bank numbers rise: 194 is bank 1, 190 bank 5. A lib_sel_num of 0 therefore matches
  // no plate.
  int bank = MSEL_BANK_1 + 1 - id;
  if (bank == g_game_w.lib_sel_num) {
    u32 s = g_sys_w.s_counter;
    int red = 128 + (64 * msel_wave_cos(s, 57)) / 4096, blue = 128 + (64 * msel_wave_cos(s, 29)) / 4096;
    msel_spr(pic, x - 4, y + 8, 166 + W, 36, 0, 0, red, 128, blue, Z_ROW);
  } else {
    msel_spr_grey(pic, x - 4, y + 8, 166 + W, 36, 0, 0, 128, Z_ROW);
  }
  if (w->bank_count >= w->lib_bank) w->lib_bank_shown = w->lib_bank;
  return 1;
}

int msel_edit_card_rows(msel_work* w, int obj, int prim, int t, int d) {
  if (!w->card_list || w->list_count == 0) return prim;
  int P = msel_phase(t, d);
  int Q = P > 4096 ? P - 4096 : P;
  int f = w->wheel_pos & 4095;
  int g = (-40 * f) >> 12;
  for (int r = 0; r < 13; r++) {
    // Each row starts 204 after the one before and takes 1648, so row 12 ends at 2448 + 1648 =
    // 4096, exactly with the phase.
    int phase = msel_clamp(static_cast<int>((static_cast<s64>(Q) - 204 * r) * 4096 / 1648), 0, 4096);
    int a = P > 4096 ? phase : 4096 - phase;
    // The cosine bows the column around row 6, and the squared term slides a row in from up to 400
    // to the right. At rest with f = 0, row 6 gets dx = -28, so x = 16.
    int dx = (80 * (4096 - icos(5 * (g + 40 * r - 240)))) / 4096 + (a * (400 * a / 4096)) / 4096 - 28;
    int dy = g - 7 + 40 * r - 240;
    int x = dx + 44, y = dy + 9;
    if (x < CARD_CLIP_X || x >= CARD_CLIP_X + CARD_CLIP_W) continue;
    u16 e = msel_entry_at(w, w->wheel_pos + (r - 6) * MSEL_ROW);
    char text[32];
    int palette;
    if (e == MSEL_NO_ENTRY) {
      std::snprintf(text, sizeof text, "- NO DATA. -");
      palette = 5;
    } else {
      std::snprintf(text, sizeof text, "FOLDER NO. %d", e + 1);
      palette = 4;
    }
    prim = bmfont_puts(obj, prim, x, y, text, CARD_TEXT | static_cast<u64>(palette) << 24, 128);
  }
  return prim;
}

void msel_edit_name_panel(msel_work* w, int t, int d) {
  int P = msel_phase(t, d);
  // The panel fades in over the last quarter of the opening: P = 3584 gives q = 512 and grey 64.
  // While closing it keeps full brightness.
  int q = P > 4096 ? 1024 : msel_clamp(P - 3072, 0, 1024);
  if (q <= 0) return;
  int grey = 128 * q / 1024;
  // Over the frame's own heading.
  msel_spr_grey(PIC_EDIT, -80, -34, 160, 24, 0, 0, grey, Z_PANEL + 1);
  int e = w->list_count ? w->list[w->cursor] : MSEL_NO_ENTRY;
  bool settled = w->wheel_pos == w->wheel_target;
  if (e >= MSEL_BANK_5 && e <= MSEL_BANK_1) {
    char line[32];
    std::snprintf(line, sizeof line, "LIBRARY BANK %d", MSEL_BANK_1 + 1 - e);
    panel_text(line, 0, 40, grey, FONT_CENTRE);
    panel_text(MSEL_BANK_1 + 1 - e == g_game_w.lib_sel_num ? "loaded" : "load it from the card", 0, 72, grey * 3 / 4,
               FONT_CENTRE);
    return;
  }
  // Names wait until the wheel has settled, but the hint about missing data shows even while it
  // turns.
  if (w->edit_names <= 0 || !settled) {
    if (g_game_w.lib_sel_num == 0) panel_text("no edit data loaded", 0, 56, grey * 3 / 4, FONT_CENTRE);
    return;
  }
  int main = msel_main_player();
  main = main < 0 ? 0 : main & 1;
  // The rows stand clear of the main player's cursor frame.
  int rx = main == 0 ? -76 : -108, cx = rx + 92;
  // edit_top is the first visible name; msel_edit_input moves it so that the cursor stays within
  // these five rows.
  for (int i = 0; i < NAMES_SHOWN && w->edit_top + i < w->edit_names; i++) {
    int k = w->edit_top + i;
    int y = 12 + 32 * i;
    bool chosen = k == w->edit_cursor;
    msel_rect(rx, y, 184, 28, chosen ? 60 : 20, chosen ? 70 : 24, chosen ? 120 : 48, chosen ? 110 : 80, Z_PANEL);
    char name[MSEL_EDIT_NAME_BYTES];
    for (int c = 0; c < MSEL_EDIT_NAME_BYTES; c++) name[c] = static_cast<char>(msel_edit_names[k][c]);
    // The last byte is forced to zero so that font_puts finds an end even when a name fills its
    // whole field.
    name[MSEL_EDIT_NAME_BYTES - 1] = 0;
    panel_text(name, cx, y + 4, chosen ? grey : grey * 2 / 3, FONT_CENTRE);
    if (chosen) msel_spr_grey(PIC_PIECES, main == 0 ? -151 : 78, y - 3, 72, 34, 160, 34 * main, grey, Z_PANEL + 1);
  }
  char count[16];
  std::snprintf(count, sizeof count, "%d / %d", w->edit_cursor + 1, w->edit_names);
  panel_text(count, 0, 174, grey * 3 / 4, FONT_CENTRE);
}
