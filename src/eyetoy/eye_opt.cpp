// The camera option screen (eye_opt.h): three lines of system-font text
// over the camera picture, moved through with Up and Down on pad 0.
#include "src/eyetoy/eye_opt.h"

#include "src/eyetoy/eye_system.h"

#include "core/mem_map.h"           // LOAD_AREA_ADDR
#include "core/pad.h"               // pad_repeat, pad_trigger, pad_held
#include "data/savedata.h"          // SaveData.eyetoy_option
#include "platform/eyetoy/eyetoy.h" // eyetoy_set_param
#include "render/font.h"            // font_puts
#include "render/spr.h"             // spr_set_load_addr
#include "render/tex.h"             // tex_clear_all

#include <algorithm> // clamp
#include <cstdio>    // snprintf

namespace {

// Runs the option screen as an init, main and end step over the camera system. Init resets the
// cursor, clamps the saved depth and asks the camera to start; main applies pad 0 to the line
// under the cursor and passes a changed value to both the save data and the running camera; end
// asks the camera to shut down. The settings live in the save data, so they outlast the screen.
_EYEOPT_W g_opt;

constexpr s32 TITLE_STYLE = 53, CURSOR_STYLE = 52, LINE_STYLE = 48;
// The bounds are tested before a step of 2, so going up stops at 227 or 228 (226 becomes 228) and
// going down at 27 or 28 (29 becomes 27).
constexpr int BRIGHT_STEP = 2, BRIGHT_UP_BELOW = 227, BRIGHT_DOWN_FROM = 29;

// Up and down the three lines.
void move_cursor(u32 repeat) {
  s32& c = g_opt.line_cursor;
  if (repeat & PAD_DOWN) {
    if (c < EYEOPT_EXIT) c++;
  } else if (repeat & PAD_UP) {
    if (c > EYEOPT_DEPTH) c--;
  }
}

void draw_text() {
  font_puts("EYETOY OPTION\n", TITLE_STYLE, -280, -204);
  font_puts(">>\n", CURSOR_STYLE, -280, static_cast<f32>(16 * g_opt.line_cursor - 184));
  char text[16];
  for (int line = EYEOPT_DEPTH; line <= EYEOPT_EXIT; line++) {
    eye_opt_line(line, text, sizeof text);
    font_puts(text, LINE_STYLE, -248, static_cast<f32>(16 * line - 184));
  }
}

} // namespace

void eye_opt_line(int line, char* out, size_t cap) {
  const _eyetoy_option& o = SaveData.eyetoy_option;
  if (line == EYEOPT_DEPTH)
    std::snprintf(out, cap, "DEPTH :%d\n", eye_depth_threshold(o.depth));
  else if (line == EYEOPT_BRIGHT)
    std::snprintf(out, cap, "BRIGHT:%d\n", o.bright);
  else
    std::snprintf(out, cap, "EXIT\n");
}

_EYEOPT_W* EYEOPTW = &g_opt;

s32 EyeOptionInit() {
  tex_clear_all();
  spr_set_load_addr(LOAD_AREA_ADDR);
  g_opt = _EYEOPT_W{};
  // The depth comes from the memory card: only 0..4 are settings.
  _eyetoy_option& o = SaveData.eyetoy_option;
  // EyeOptionMain tests only the bound it moves towards, so the value has to start inside the
  // range.
  o.depth = static_cast<s8>(std::clamp<int>(o.depth, 0, EYEOPT_DEPTH_MAX));
  EyeSystemInit();
  // Requested after EyeSystemInit, which zeroes the camera record when it sets the system up and
  // would drop both fields.
  EYETOYW->code = EYE_CODE_START;
  EYETOYW->di_flg |= EYE_DI_CHECK | EYE_DI_DEPTH_LINE;
  return 1;
}

s32 EyeOptionMain() {
  const u32 repeat = pad_repeat(0), trigger = pad_trigger(0), held = pad_held(0);
  _eyetoy_option& o = SaveData.eyetoy_option;
  _EYETOY_W& w = *EYETOYW;
  move_cursor(repeat);
  int depth = o.depth, bright = o.bright;
  bool leave = false;
  switch (g_opt.line_cursor) {
    case EYEOPT_DEPTH:
      if (repeat & PAD_RIGHT) {
        if (depth < EYEOPT_DEPTH_MAX) depth++;
      } else if (repeat & PAD_LEFT) {
        if (depth > 0) depth--;
      } else if (trigger & PAD_SQUARE) {
        depth = EYEOPT_DEPTH_DEFAULT;
      }
      w.di_flg |= EYE_DI_DEPTH_LINE;
      break;
    case EYEOPT_BRIGHT:
      // Reads the held buttons, so brightness moves on each frame, where depth moves once per
      // repeat.
      if (held & PAD_RIGHT) {
        if (bright < BRIGHT_UP_BELOW) bright += BRIGHT_STEP;
      } else if (held & PAD_LEFT) {
        if (bright >= BRIGHT_DOWN_FROM) bright -= BRIGHT_STEP;
      } else if (trigger & PAD_SQUARE) {
        bright = EYEOPT_BRIGHT_DEFAULT;
      }
      w.di_flg &= ~EYE_DI_DEPTH_LINE;
      break;
    default:
      w.di_flg &= ~EYE_DI_DEPTH_LINE;
      leave = (trigger & (PAD_CIRCLE | PAD_CROSS)) != 0;
      break;
  }
  if (depth != o.depth) {
    o.depth = static_cast<s8>(depth);
    // The camera's defaults read the saved depth only at set-up, so the running threshold is
    // updated here: depth 3 gives 24.
    w.check_depth = eye_depth_threshold(depth);
  }
  if (bright != o.bright) {
    eyetoy_set_param(0, EYETOY_PARAM_BRIGHTNESS, bright);
    o.bright = static_cast<u8>(bright);
  }
  draw_text();
  // Triangle and Select leave from any line, Circle and Cross only from EXIT.
  return leave || (trigger & (PAD_TRIANGLE | PAD_SELECT)) ? 1 : 0;
}

s32 EyeOptionEnd() {
  // The camera's main step keeps this code through the fade-out, after which the system destroys
  // itself.
  EYETOYW->code = EYE_CODE_END;
  return 1;
}
