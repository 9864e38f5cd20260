// The modules' shared screen and input services (mod_screen.h).
#include "src/modules/common/mod_screen.h"

#include "core/pad.h"           // pad_trigger, pad_held, pad_repeat
#include "core/util.h"          // isin, icos
#include "data/savedata.h"      // sys_get_language
#include "platform/modules/modules.h" // ovl_zero_area
#include "render/render.h"      // primitives, text, texture slots
#include "src/olmain/overlay.h" // tblOlData, ovl_data_room

#include <cstdarg> // va_list
#include <cstdio>  // printf, vsnprintf

namespace {

// A full turn is 4,096 angle units, so each segment spans 170 or 171 of them.
constexpr int DISC_SEGMENTS = 24;

// The colour k/256 of the way from a to b, lifted by `lift`.
ModColour colour_mix(ModColour a, ModColour b, int k, int lift) {
  // The weights add up to 256, so k = 0 gives a and k = 256 gives b. From 10 to 100 at k = 128
  // with a lift of 6 the result is 55 + 6 = 61. Only the upper end is limited, so `lift` must not
  // take a channel below 0.
  auto mix = [&](int x, int y) {
    int v = (x * (256 - k) + y * k) / 256 + lift;
    return static_cast<u8>(v > 255 ? 255 : v);
  };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

// Text and pictures take 128 as full intensity (the colour modulates the
// texture); shapes without a texture take their colour as it is.
ModColour half(ModColour c) { return {static_cast<u8>(c.r / 2), static_cast<u8>(c.g / 2), static_cast<u8>(c.b / 2)}; }

} // namespace

// Gives the caller a null pointer when the area is too small, after printing the message, so the
// result has to be tested before use.
void* mod_work_bind(u32 bytes, const char* name) {
  void* work = ovl_zero_area(OVL_LOAD_ADDR, bytes);
  if (!work) std::printf("%s: the image's zero area holds less than its %u bytes of work\n", name, bytes);
  return work;
}

// The slot and frame are set before the early return, so mod_title, mod_text and mod_base_term
// also work on a base whose data was refused. A `cap` of 0 means there is no file, and the address
// is then not looked at.
void mod_base_init_at(ModBase* b, u32 addr, u32 cap, bool card, const char* name) {
  b->data_ok = cap && mod_data_open(addr, cap, &b->data) ? 1 : 0;
  b->card_slot = -1;
  b->frame = 0;
  if (!b->data_ok) {
    std::printf("%s: its data file is missing or damaged; the screen shows no texts\n", name);
    return;
  }
  // Picture 0 is the title card. mod_pict_register tests `data_ok`, so this has to come after it
  // is set.
  if (card) b->card_slot = mod_pict_register(b, 0);
}

void mod_base_init(ModBase* b, OvlRow row, const char* name, bool card) {
  // A file the loader refused for its length was never read: what lies in
  // the area is not this module's.
  const _tag_cOlData* r = row >= 0 && row < OVL_ROWS ? &tblOlData[row] : nullptr;
  // A row outside the table gives a room of 0, which mod_base_init_at reports as a missing file.
  // It also keeps `r` from being followed below when it is null.
  u32 cap = r ? ovl_data_room(r) : 0;
  mod_base_init_at(b, cap ? r->data_addr : 0, cap, card, name);
}

// Clears the card's slot only; slots a module got from mod_pict_register itself are its own to
// clear. Setting -1 makes a second call do nothing.
void mod_base_term(ModBase* b) {
  if (b->card_slot >= 0) tex_clear(b->card_slot);
  b->card_slot = -1;
}

// The language is asked for on each call, so a change shows the next time a text is drawn.
const char* mod_text(const ModBase* b, int id) {
  return b->data_ok ? mod_data_text(&b->data, id, sys_get_language()) : "";
}

// Slot 0 is a valid result, so callers test for a negative number. -1 covers refused data, a
// picture the file lacks, no free slot and a failed registration.
int mod_pict_register(const ModBase* b, int n) {
  u32 addr, size;
  if (!b->data_ok || !mod_data_pict(&b->data, n, &addr, &size)) return -1;
  int slot = tex_find_free();
  if (slot < 0 || !tex_register(addr, slot, size)) return -1;
  return slot;
}

// Fourteen bands of 448 / 14 = 32 lines run from `top` to `bottom`. A band ends at the mix where
// the next begins, so apart from the lift the gradient has no steps: band 6 ends and band 7 starts
// at k = 128.
void mod_backdrop(ModColour top, ModColour bottom) {
  constexpr int BANDS = 14;
  constexpr f32 BAND_H = 448.0f / BANDS;
  for (int i = 0; i < BANDS; i++) {
    // Every other band a shade lighter, so the backdrop has a grain.
    ModColour c0 = colour_mix(top, bottom, i * 256 / BANDS, i % 2 ? 6 : 0);
    ModColour c1 = colour_mix(top, bottom, (i + 1) * 256 / BANDS, i % 2 ? 6 : 0);
    f32 y0 = -224 + BAND_H * static_cast<f32>(i), y1 = y0 + BAND_H;
    // Each band is two triangles sharing the diagonal from top right to bottom left; corners on
    // the upper edge take c0, those on the lower edge c1.
    gs_tri_g_rec upper = {gs_xy_screen(-320), gs_xy_screen(y0), gs_xy_screen(320), gs_xy_screen(y0), gs_xy_screen(-320), gs_xy_screen(y1), MOD_Z_BACK, MOD_Z_BACK, MOD_Z_BACK,
                          c0.r, c0.g, c0.b, 128, c0.r, c0.g, c0.b, 128, c1.r, c1.g, c1.b, 128, 0};
    gs_tri_g_rec lower = {gs_xy_screen(320), gs_xy_screen(y0), gs_xy_screen(320), gs_xy_screen(y1), gs_xy_screen(-320), gs_xy_screen(y1), MOD_Z_BACK, MOD_Z_BACK, MOD_Z_BACK,
                          c0.r, c0.g, c0.b, 128, c1.r, c1.g, c1.b, 128, c1.r, c1.g, c1.b, 128, 0};
    gs_tri_g(&upper);
    gs_tri_g(&lower);
  }
}

void mod_title(const ModBase* b, f32 y) {
  if (b->card_slot >= 0) {
    mod_sprite(b->card_slot, 0, y, MOD_Z_CARD, 128);
    return;
  }
  // Without a card the title is string 0 of the texts, which is empty when the data was refused.
  mod_text_at(0, y - 10, MOD_FONT_20, {255, 255, 255}, true, mod_text(b, 0));
}

void mod_panel(f32 x, f32 y, f32 w, f32 h, ModColour fill, u8 alpha) {
  gs_rect_rec body = {gs_xy_screen(x), gs_xy_screen(y), MOD_Z_PANEL, w, h, fill.r, fill.g, fill.b, alpha, GS_FLG_SEMI};
  gs_rect(&body);
  // The first corner is repeated as the fifth point to close the outline. Its depth is one more
  // than the fill's, and larger is nearer, so the edge lies in front.
  const gs_point_rec frame[5] = {{gs_xy_screen(x), gs_xy_screen(y), MOD_Z_PANEL + 1},
                                 {gs_xy_screen(x + w), gs_xy_screen(y), MOD_Z_PANEL + 1},
                                 {gs_xy_screen(x + w), gs_xy_screen(y + h), MOD_Z_PANEL + 1},
                                 {gs_xy_screen(x), gs_xy_screen(y + h), MOD_Z_PANEL + 1},
                                 {gs_xy_screen(x), gs_xy_screen(y), MOD_Z_PANEL + 1}};
  gs_line_strip_rec edge = {frame, 200, 210, 230, 128, 5, 0};
  gs_line_strip(&edge);
}

void mod_rect(f32 x, f32 y, f32 w, f32 h, u32 z, ModColour c) {
  gs_rect_rec r = {gs_xy_screen(x), gs_xy_screen(y), z, w, h, c.r, c.g, c.b, 128, 0};
  gs_rect(&r);
}

void mod_disc(f32 cx, f32 cy, f32 r, u32 z, ModColour c) {
  for (int i = 0; i < DISC_SEGMENTS; i++) {
    // Multiplying before dividing keeps the rounding from adding up: segment 1 runs from 170 to
    // 341, and the last ends at exactly 4,096. Each segment starts at the angle where the one
    // before it ended, so the disc has no gaps.
    int a0 = 4096 * i / DISC_SEGMENTS, a1 = 4096 * (i + 1) / DISC_SEGMENTS;
    gs_tri_rec t = {gs_xy_screen(cx), gs_xy_screen(cy), gs_xy_screen(cx + r * static_cast<f32>(icos(a0)) / 4096),
                    gs_xy_screen(cy + r * static_cast<f32>(isin(a0)) / 4096), gs_xy_screen(cx + r * static_cast<f32>(icos(a1)) / 4096),
                    gs_xy_screen(cy + r * static_cast<f32>(isin(a1)) / 4096), z, z, z, c.r, c.g, c.b, 128, 0};
    gs_tri(&t);
  }
}

void mod_arrow(f32 cx, f32 cy, f32 s, int dir, u32 z, ModColour c) {
  // The arrow pointing up, turned: a head of half the side and a shaft.
  static const s32 k_turn[4] = {3072, 2048, 0, 1024}; // angle of "up" for each direction
  // Corners in units of `s` about the centre: 0 is the tip, 1 and 6 the ends of the head, 2 to 5
  // the shaft. At s = 100 the head is 96 wide and the shaft 36.
  const f32 pts[7][2] = {{0, -0.5f}, {0.48f, 0}, {0.18f, 0}, {0.18f, 0.5f}, {-0.18f, 0.5f}, {-0.18f, 0}, {-0.48f, 0}};
  // The mask keeps the index inside the table, so direction 4 is drawn as 0.
  int a = k_turn[dir & 3];
  f32 co = static_cast<f32>(icos(a)) / 4096, si = static_cast<f32>(isin(a)) / 4096;
  gs_xy x[7], y[7];
  for (int i = 0; i < 7; i++) {
    x[i] = gs_xy_screen(cx + s * (pts[i][0] * co - pts[i][1] * si));
    y[i] = gs_xy_screen(cy + s * (pts[i][0] * si + pts[i][1] * co));
  }
  const int tris[3][3] = {{0, 1, 6}, {2, 3, 4}, {2, 4, 5}};
  for (const auto& t : tris) {
    gs_tri_rec r = {x[t[0]], y[t[0]], x[t[1]], y[t[1]], x[t[2]], y[t[2]], z, z, z, c.r, c.g, c.b, 128, 0};
    gs_tri(&r);
  }
}

void mod_text_at(f32 x, f32 y, int font, ModColour c, bool centre, const char* text) {
  c = half(c);
  font_set_rgba(c.r, c.g, c.b, 128);
  // The font number is packed into the flag word from bit 4 up.
  font_puts(text, FONT_COLOUR | (font << 4) | (centre ? FONT_CENTRE : 0), x, y);
}

void mod_printf(f32 x, f32 y, int font, ModColour c, bool centre, const char* format, ...) {
  char buf[128];
  va_list ap;
  va_start(ap, format);
  // Longer results are cut to 127 characters and a closing zero.
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  mod_text_at(x, y, font, c, centre, buf);
}

void mod_guide(const char* text) {
  mod_panel(-320, 190, 640, 30, {10, 14, 30}, 96);
  mod_text_at(0, 194, MOD_FONT_20, {230, 230, 240}, true, text);
}

void mod_sprite(int slot, f32 cx, f32 cy, u32 z, u8 bright) {
  tex_slot t;
  // Selected here only to learn the texture's size; mod_sprite_part selects the slot again for the
  // drawing.
  if (tex_use(&t, slot) < 0) return;
  mod_sprite_part(slot, 0, 0, static_cast<f32>(t.w), static_cast<f32>(t.h), cx, cy, z, bright);
}

void mod_sprite_part(int slot, f32 u, f32 v, f32 w, f32 h, f32 cx, f32 cy, u32 z, u8 bright) {
  tex_slot t;
  if (tex_use(&t, slot) < 0) return;
  // (cx, cy) is the sprite's centre, while (u, v) is the upper left corner of the part in the
  // texture. The same w and h serve both, so the part is drawn at its own size.
  gs_sprite_rec s = {gs_xy_screen(cx - w / 2), gs_xy_screen(cy - h / 2), z, w, h, u, v, bright, bright, bright, 128, GS_FLG_SEMI};
  gs_sprite(&s);
}

void mod_sprite_scaled(int slot, f32 u, f32 v, f32 w, f32 h, f32 cx, f32 cy, f32 scale, u32 z, u8 bright, u8 alpha) {
  tex_slot t;
  // A fully faded sprite returns before its texture is selected.
  if (alpha == 0 || tex_use(&t, slot) < 0) return;
  // Scaling keeps the centre in place: a width of 64 at scale 1.5 around cx = 0 reaches from -48
  // to 48, while w and h still name the unscaled part of the texture.
  f32 hw = w * scale / 2, hh = h * scale / 2;
  gs_sprite_scaled_rec s = {gs_xy_screen(cx - hw), gs_xy_screen(cy - hh), gs_xy_screen(cx + hw), gs_xy_screen(cy + hh),
                            z, z, w, h, u, v, bright, bright, bright, alpha, GS_FLG_SEMI};
  gs_sprite_scaled(&s);
}

// The two pads are merged bit by bit, so either one can work the modules and callers cannot tell
// which was pressed.
u32 mod_trig() { return pad_trigger(0) | pad_trigger(1); }
u32 mod_held() { return pad_held(0) | pad_held(1); }
u32 mod_repeat() { return pad_repeat(0) | pad_repeat(1); }
bool mod_decide() { return (mod_trig() & (PAD_CIRCLE | PAD_START)) != 0; }
bool mod_back() { return (mod_trig() & PAD_CROSS) != 0; }
