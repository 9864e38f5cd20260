// The option select's picture: the header sliding in, the chosen song's
// banner in its frame, the row labels rising one after another, and each
// playing player's panel of value plates sliding in from his side, with
// his cursor plate, his tag and the two arrow boxes beside his row.
#include "src/CS/option_sel.h"

#include "core/sys_w.h"              // s_counter
#include "render/font.h"             // font_printf
#include "data/minfo.h"              // the song's title
#include "render/gs_state.h"         // font_set_rgba
#include "render/spr.h"              // spr_get
#include "src/AM/q840/play/game_w.h"
#include "src/CS/fe_parts/fe_parts.h"

#include <algorithm> // clamp, max

namespace {

constexpr int SPR_BANNER = 161, SPR_ROULETTE = 115, SPR_HEADER = 127, SPR_PLATES = 128, SPR_LABELS = 129,
              SPR_EFFECT = 138;
constexpr s32 VALUE_TEXT = FONT_COLOUR | 4 << 4;

// Style 0 and style 7 get no panel; 7 is what option_select_finish gives the other side when one
// player has style 2.
bool playing(int p) {
  u8 s = g_game_w.player[p].mode.style;
  return s != 0 && s != 7;
}

// The colour variant of a value name: by chart on the STEP row.
void value_colour(int row, int v) {
  static const u8 k_rgb[6][3] = {{255, 255, 255}, {255, 236, 96}, {96, 232, 255}, {255, 120, 90}, {140, 255, 120},
                                 {230, 120, 255}};
  // A value at its row's default is white and a changed one yellow. The default is 1 for FREEZE
  // and 0 for the other rows, the same rule as default_of in the option select's logic.
  int c = v == (row == OPT_FREEZE ? 1 : 0) ? 0 : 1;
  if (row == OPT_STEP) {
    // Goes by the first letter, so a chart name added in build_rows needs a case here or it comes
    // out white, as TOUCH&STEP does.
    switch (option_rows[row].names[v][0]) {
    case 'B': c = 4; break;
    case 'L': c = 1; break;
    case 'S': c = 2; break;
    case 'H': c = 3; break;
    case 'C': c = 5; break;
    case 'N': c = 2; break;
    case 'D': c = 3; break;
    default: c = 0; break;
    }
  }
  if (row == OPT_CAMERA) c = 5;
  font_set_rgba(k_rgb[c][0], k_rgb[c][1], k_rgb[c][2], 128);
}

void banner() {
  if (g_game_w.select_randaom_flag == 1 && g_game_w.oni_nonstop_mode != 2) {
    fe_sprite(SPR_ROULETTE, -129, -183, 0, 0, 256, 80, 26000);
  } else if (const tex_bind* b = spr_get(SPR_BANNER); b && b->state == 1) {
    // The banner is drawn as two pieces 127 wide: the left one takes source columns 1 to 127, the
    // right one goes on from 128.
    fe_sprite(SPR_BANNER, -129, -183, 1, 769, 127, 78, 26000);
    fe_sprite(SPR_BANNER, 0, -183, 128, 769, 127, 78, 26000);
  } else if (const music_info* m = g_game_w.mip) {
    // No banner registered for the song: its title in the frame.
    font_set_rgba(255, 236, 120, 128);
    font_printf(FONT_COLOUR | FONT_CENTRE | 3 << 4, 0, -152, "%s", m->title ? m->title : m->base_name);
  }
  fe_sprite(SPR_PLATES, -144, -194, 0, 0, 292, 112, 26100);
}

// level runs from 0 to 4096. Row r starts to move at 256 * (r - 1) and takes 1024, so row 4 starts
// at 768 and stands still at 1792, while the rows after it are still moving.
void panel(const OptionSelWork& w, int p, int top, int level) {
  int x = p == 0 ? -296 : 84;
  int dir = p == 0 ? -1 : 1;
  bool camera = option_rows[OPT_CAMERA].count > 0;
  int first = camera ? OPT_CAMERA : OPT_SPEED;
  for (int r = first; r <= OPT_OK; r++) {
    int sk = std::clamp(level - 256 * (r - 1), 0, 1024);
    // The plate is 244 away at sk 0, 122 at 512 and in place at 1024; dir sends player 0's plates
    // out to the left and player 1's to the right.
    int px = x + dir * (1024 - sk) * 244 / 1024;
    int y = top + 29 * r;
    bool ok = r == OPT_OK;
    fe_sprite(SPR_PLATES, px, y, 0, ok ? (p ? 308 : 196) : (p ? 252 : 140), 227, 28, 24576);
    if (sk < 1024) continue;
    const OptionRow& row = option_rows[r];
    // count is tested first because an empty row would give std::clamp an upper bound of -1, below
    // its lower one.
    int v = row.count > 0 ? std::clamp(row.value[p], 0, row.count - 1) : 0;
    const char* name = row.count > 0 ? row.names[v] : "";
    // This replaces the text but not v, so the colour below still follows the row's stored value.
    if (r == OPT_STEP && option_step_fixed()) name = g_game_w.player[0].mode.edseq_id != -1 ||
                                                            g_game_w.player[1].mode.edseq_id != -1
                                                        ? "EDIT"
                                                        : "---";
    if (r == OPT_STEP && row.count == 0) name = "---";
    value_colour(r, v);
    if (p == 0)
      font_printf(VALUE_TEXT | FONT_RIGHT, static_cast<f32>(px + 181), static_cast<f32>(y + 4), "%s", name);
    else
      font_printf(VALUE_TEXT, static_cast<f32>(px + 36), static_cast<f32>(y + 4), "%s", name);
  }
  // The cursor plate, the tag and the arrow boxes share this offset and come in during the last
  // quarter of level, from 3072 on.
  int s = std::clamp(level - 3072, 0, 1024);
  int sx = dir * (1024 - s) * 244 / 1024;
  int c = w.cursor[p];
  bool on_ok = c == OPT_OK;
  fe_sprite(SPR_PLATES, x + sx, top - 1 + 29 * c, 0, on_ok ? (p ? 280 : 168) : (p ? 224 : 112), 227, 28, 24834);
  fe_sprite(SPR_LABELS, (p == 0 ? -281 : 115) + sx, camera ? top - 28 : top + 1, 0, p ? 278 : 252, 166, 28, 24834);
  if (on_ok) return;
  int pulse = static_cast<int>(g_sys_w.s_counter % 128);
  // A triangle wave over 128 counts, from 128 up to 192 and back; scaled by 255 / 192 below, the
  // boxes pulse between 170 and 255.
  int yellow = 128 + (pulse < 64 ? pulse : 128 - pulse);
  bool dark = c == OPT_STEP && option_step_fixed();
  const int ax[2] = {p == 0 ? -280 : 100, p == 0 ? -106 : 274};
  for (int k = 0; k < 2; k++) {
    // flash is -1 when idle and counts up from 0 after a press; k is 0 for the left box and 1 for
    // the right.
    bool lit = w.flash[2 * p + k] >= 0;
    int r = dark ? 0 : lit ? 255 : yellow * 255 / 192, b = dark ? 0 : lit ? 255 : 0;
    fe_rect(ax[k] + sx, top + 4 + 29 * c, 9, 17, 24900, r, r, b, 128);
  }
}

} // namespace

int option_rows_disp(const OptionSelWork& w, int, int count, int time, int duration, bool at_rest) {
  // The lower bound of 3 keeps a zero duration from dividing by zero. Time 25 of 50 gives 2048,
  // half of the slide.
  int level = time * 4096 / std::max(duration, 3);
  if (at_rest) level = 4096;
  int s = std::clamp(level - 3072, 0, 1024);
  int hx = at_rest ? -315 : -640 + s * 325 / 1024;
  fe_sprite(SPR_HEADER, hx, -211, 0, 0, 320, 32, 28672);
  banner();
  bool camera = option_rows[OPT_CAMERA].count > 0;
  bool frost = (g_game_w.eyetoy_flag & 0x02) != 0;
  int top = camera ? -98 : -110;
  for (int r = camera ? OPT_CAMERA : OPT_SPEED; r <= OPT_STEP; r++) {
    // The frost game's labels start one place (256 of level) later than in the other modes.
    int k = frost ? r : r - 1;
    int sk = std::clamp(level - 256 * k, 0, 1024);
    int y = top + 29 * r + (1024 - sk) * 304 / 1024;
    if (r == OPT_CAMERA && !frost)
      fe_sprite(SPR_EFFECT, -83, y, 0, 0, 166, 28, 24700);
    else
      fe_sprite(SPR_LABELS, -83, y, 0, 28 * (r == OPT_CAMERA ? 8 : r - 1), 166, 28, 24700);
  }
  for (int p = 0; p < 2; p++)
    if (playing(p)) panel(w, p, top, level);
  return count;
}
