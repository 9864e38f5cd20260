// What every mode module shares: its data file and title card, the drawing
// of its screen (backdrop, title, panels, text, the guide line), and the
// buttons of both controllers.
#pragma once

#include "src/modules/common/mod_data.h" // ModData
#include "src/olmain/overlay.h"          // OvlRow
#include "platform/types.h"

// Depths of a module's screen, back to front (the depth test keeps the
// nearer of two).
constexpr u32 MOD_Z_BACK = 0x1000;
constexpr u32 MOD_Z_PANEL = 0x2000;
constexpr u32 MOD_Z_ART = 0x3000;
constexpr u32 MOD_Z_CARD = 0x4000;

// Fonts of font_puts: the 16-dot system font and the 20-dot proportional one.
constexpr int MOD_FONT_16 = 3;
constexpr int MOD_FONT_20 = 4;

// The common part of a module's work, kept in its zero area.
struct ModBase {
  ModData data;
  s32 data_ok;   // the data file was found sound
  s32 card_slot; // texture slot of the title card, -1 none
  s32 frame;     // frames since init
};

// The module's work in the zero area after its image (cleared at every
// load): the work, or null when the image's zero area is too small (a line
// says so). Every module's initialiser calls it.
void* mod_work_bind(u32 bytes, const char* name);

// Binds the data file of tblOlData row `row` (already read to its data
// address) and registers its first picture, the title card, unless `card`
// is clear. A data file that is missing or damaged leaves the texts empty
// (a line says so).
void mod_base_init(ModBase* b, OvlRow row, const char* name, bool card = true);
// The same for a data file at `addr` (at most `cap` bytes), whose first
// picture is the title card when `card` is set.
void mod_base_init_at(ModBase* b, u32 addr, u32 cap, bool card, const char* name);
void mod_base_term(ModBase* b);
// Text `id` of the data file in the current language.
const char* mod_text(const ModBase* b, int id);
// Registers picture `n` of the data file in a free texture slot: the slot,
// or -1.
int mod_pict_register(const ModBase* b, int n);

// The screen. Colours are 0-255 per channel.
struct ModColour {
  u8 r, g, b;
};
// A full-screen vertical gradient from `top` to `bottom` with faint bands.
void mod_backdrop(ModColour top, ModColour bottom);
// The title card centred at y (its centre), or the module's name in large
// type when there is no card.
void mod_title(const ModBase* b, f32 y);
// A panel: a filled rectangle of `fill` at alpha 0-128 with a light frame.
void mod_panel(f32 x, f32 y, f32 w, f32 h, ModColour fill, u8 alpha);
void mod_rect(f32 x, f32 y, f32 w, f32 h, u32 z, ModColour c);
// A filled disc of radius r (a fan of triangles).
void mod_disc(f32 cx, f32 cy, f32 r, u32 z, ModColour c);
// An arrow of side s centred on (cx, cy) pointing 0 left, 1 down, 2 up,
// 3 right (the panels' order).
void mod_arrow(f32 cx, f32 cy, f32 s, int dir, u32 z, ModColour c);
// Text in a system font (MOD_FONT_16 or MOD_FONT_20) and colour; centred
// on x with `centre`.
void mod_text_at(f32 x, f32 y, int font, ModColour c, bool centre, const char* text);
void mod_printf(f32 x, f32 y, int font, ModColour c, bool centre, const char* format, ...)
    __attribute__((format(printf, 6, 7)));
// The guide line at the bottom of the screen.
void mod_guide(const char* text);
// A texture slot drawn as a sprite at its own size, centred on (x, y).
void mod_sprite(int slot, f32 cx, f32 cy, u32 z, u8 bright);
// The part (u, v, w, h) of a texture slot, centred on (x, y).
void mod_sprite_part(int slot, f32 u, f32 v, f32 w, f32 h, f32 cx, f32 cy, u32 z, u8 bright);
// The same drawn `scale` times its size, at a brightness (128 the
// picture's own) and an alpha (0-128, 128 as the picture is).
void mod_sprite_scaled(int slot, f32 u, f32 v, f32 w, f32 h, f32 cx, f32 cy, f32 scale, u32 z, u8 bright, u8 alpha);

// The buttons of both controllers: newly pressed, held, pressed with
// auto-repeat.
u32 mod_trig();
u32 mod_held();
u32 mod_repeat();
// Decide (circle or START) and back (cross) newly pressed.
bool mod_decide();
bool mod_back();
