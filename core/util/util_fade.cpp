// The fader, the blinker and the slide panel: per-frame counters that
// screens draw with.
#include "core/util.h"

#include "render/render.h"              // tex_use, gs_sprite
#include "src/AM/q840/play/game_w.h"    // g_game_w.state

namespace {

// Keeps three independent animations in file-level state, each moved on by its caller. The fader
// and the blinker advance in their step functions, and drawing code reads the level back. The
// slide panel splits the work: its step only turns a request into a direction, while the draw call
// moves the offset, so a panel that isn't drawn stands still.
FaderWork g_fader = {0, 0, 8, 8};

struct BlinkWork {
  s32 direction; // 0 rising, 1 falling
  s32 value;     // 64..128
};
BlinkWork g_blink = {0, 128};

SlidePanelWork g_panel;

constexpr int PANEL_SPEED = 20;
constexpr int PANEL_OPEN = 315;

} // namespace

FaderWork* fader_work() { return &g_fader; }

void fader_reset() { g_fader = {0, 0, 8, 8}; }

void fader_in_start(int step) {
  g_fader.rise = static_cast<u8>(step ? step : 8);
  g_fader.state = 1;
}

// Falls from the current level, so a fade-out begun during a rise starts where the rise had got
// to.
void fader_out_start(int step) {
  g_fader.fall = static_cast<u8>(step ? step : 8);
  g_fader.state = 4;
}

void fader_step() {
  switch (g_fader.state) {
    case 1:
      g_fader.level = 0;
      g_fader.state = 2;
      break;
    case 2:
      g_fader.level = static_cast<u8>(g_fader.level + g_fader.rise);
      if (g_fader.level >= 128) g_fader.state = 3;
      break;
    case 4: {
      // Worked out as an int so that a result below zero shows before the narrowing to u8: level 4
      // less 8 gives 0, not 252.
      int level = g_fader.level - g_fader.fall;
      g_fader.level = static_cast<u8>(level > 0 ? level : 0);
      if (g_fader.level == 0) g_fader.state = 5;
      break;
    }
    default:
      break;
  }
}

int fader_level() { return g_fader.level; }
void fader_level_set(int level) { g_fader.level = static_cast<u8>(level); }
int fader_out_done() { return g_fader.state == 5; }

void blink_reset() { g_blink = {0, 128}; }

// Turns at the ends before it moves, so the value stays within 64..128.
void blink_step() {
  if (g_blink.direction == 0 && g_blink.value >= 128) g_blink.direction = 1;
  // In steps of 4 only 64 is below 65, so the value takes 16 calls down and 16 back up.
  if (g_blink.direction == 1 && g_blink.value < 65) g_blink.direction = 0;
  g_blink.value += g_blink.direction == 0 ? 4 : -4;
}

int blink_get() { return g_blink.value; }

SlidePanelWork* slide_panel_work() { return &g_panel; }

void slide_panel_clear() { g_panel = {}; }
void slide_panel_open() { g_panel.state = 1; }
void slide_panel_close() { g_panel.state = 3; }

void slide_panel_step() {
  if (g_panel.state == 1) {
    g_panel.offset = 0;
    g_panel.direction = 1;
    g_panel.state = 2;
  } else if (g_panel.state == 3) {
    g_panel.direction = -1;
    g_panel.state = 4;
  }
}

void slide_panel_disp(int brightness, int priority, int slot) {
  g_panel.brightness = brightness;
  g_panel.priority = priority;
  g_panel.slot = slot;
  // Moves before the texture lookup, so the slide goes on even when nothing can be drawn. Opening
  // takes 16 draws: 15 reach 300 and the last is cut to 315.
  int offset = g_panel.offset + g_panel.direction * PANEL_SPEED;
  g_panel.offset = offset < 0 ? 0 : offset > PANEL_OPEN ? PANEL_OPEN : offset;
  tex_slot t;
  if (tex_use(&t, slot) < 0) return;
  gs_sprite_rec s = {};
  s.x0.fd = static_cast<float>(g_panel.offset - (g_game_w.state == 48 ? 615 : 605));
  s.y0.fd = -209.0f;
  s.z0 = static_cast<u32>(priority);
  s.w = t.w;
  s.h = t.h;
  s.r0 = s.g0 = s.b0 = static_cast<u8>(brightness);
  s.a0 = 128;
  gs_sprite(&s);
}
