// A whole frame built only from primitive objects, a primitive layer and
// the sprite pool: boxes, lines, textured sprites, blended panels, and
// numbers and text in several bitmap fonts, drawn through the real texture
// slots, sprite registry, packets and GS with the resident sprite pack the
// build made. The drawing buffer is checked at probe points, glyphs texel
// by texel against their sheets, and written as prim_scene.png; a sprite
// points its texture at a CLUT of its own on its first use in the frame. A
// second frame prints characters of every grid font, each checked against
// its glyph drawn alone (grid_fonts.png).
#include "render/prim.h"

#include "core/resident.h"           // resident sprite pack area
#include "core/util.h"               // LOAD_AREA_ADDR
#include "host/png.h"                // host_png_write
#include "render/bmfont_table.h"     // fonts and metrics
#include "render/draw_buf.h"         // g_draw_w, draw_buffer_swap
#include "render/gs_pkt.h"           // channels
#include "render/gs_state.h"         // GS start-up, display step
#include "render/spr.h"              // the registry
#include "render/tex.h"              // slots, VRAM
#include "src/AM/q840/play/game_w.h" // bump pointer
#include "render/tcb/tcb.h"          // tcb_clut_place
#include "tests/support/run_game.h"     // the kernel run
#include "tests/support/test_dir.h"     // the test's own folder
#include "tools/bmfont/bmfont_sheets.h" // glyphs drawn alone, the sheets' palettes
#include "tools/pic/pic.h"              // pic_tcb_decode

#include "platform/ee/ee.h"
#include "platform/gs/gs.h"
#include "platform/graph/graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr u32 DRAW_BP = GS_DRAW_PAGE * 32;

// Colours of the scene's flat shapes.
struct Rgb {
  int r, g, b;
};
constexpr Rgb BAND_TOP = {20, 24, 60};
constexpr Rgb RED = {200, 40, 40};
constexpr Rgb GREEN = {40, 180, 70};
constexpr Rgb BLUE = {40, 70, 200};
constexpr Rgb PANEL = {10, 10, 30};
constexpr Rgb LINE = {240, 240, 255};

// The texts and where they go.
struct Text {
  int obj, x, y;
  const char* s;
  u64 flags;
};

const u64 k_prop = BMFONT_PROP;
const Text k_texts[] = {
    {2, -292, -150, "SCORE", bmfont_flags(3, 16, 16, 1)},
    {2, -292, -128, "0123450", bmfont_flags(13, 12, 20, 0)},
    {2, 20, -180, "COMBO", bmfont_flags(11, 0, 28, 4) | k_prop},
    {2, 150, -184, "128", bmfont_flags(4, 0, 32, 1) | k_prop},
    {2, -292, -96, "STAGE 1   BPM 150   SPEED x2", bmfont_flags(5, 0, 12, 0) | k_prop},
    {2, -292, -76, "Great! Keep the rhythm going.", bmfont_flags(0, 0, 16, 3) | k_prop},
    {2, -292, -52, "FOLDER NO. 1", bmfont_flags(1, 0, 20, 4) | k_prop},
    {2, -60, -52, "- NO DATA. -", bmfont_flags(1, 0, 20, 5) | k_prop},
    {2, -292, -24, "Outlined sticker text", bmfont_flags(6, 0, 16, 7) | k_prop},
    {2, -292, 0, "[MYSTEP  ]", bmfont_flags(4, 11, 12, 4)},
    {2, -140, 0, "Serif heading 18", bmfont_flags(3, 0, 18, 11) | k_prop},
    {2, -292, 24, "Fixed 8x12: HUD text 0123", bmfont_flags(1, 8, 12, 0)},
    {3, 130, 44, "BONUS", bmfont_flags(11, 0, 28, 6) | k_prop | 0x20}, // additive
};

prim_rec* obj_rec(int obj, int n) { return &pobj_get(g_draw_w.buffer_id, obj)->prims[n]; }

void rect_rec(prim_rec* p, int x, int y, int w, int h, Rgb c, int semi) {
  p->code = PRIM_RECT;
  p->r = static_cast<u8>(c.r), p->g = static_cast<u8>(c.g), p->b = static_cast<u8>(c.b);
  p->semi = static_cast<u8>(semi);
  p->rect = {static_cast<s16>(x), static_cast<s16>(y), static_cast<s16>(w), static_cast<s16>(h)};
}

// Object 0, layer 15: the background bands, three boxes and a frame of
// joined lines on top (record 0 is drawn last).
void draw_background() {
  pobj_set_kind(0, POBJ_KIND_RAW);
  pobj_set_layer(0, 15);
  prim_rec* frame = obj_rec(0, 0);
  frame->code = PRIM_LINE3;
  frame->r = static_cast<u8>(LINE.r), frame->g = static_cast<u8>(LINE.g), frame->b = static_cast<u8>(LINE.b);
  frame->semi = 0;
  frame->lines = {{-310, -214, 309, -214, 309, 213, -310, 213}};
  prim_rec* close = obj_rec(0, 1);
  *close = *frame;
  close->code = PRIM_LINE;
  close->lines = {{-310, 213, -310, -214, 0, 0, 0, 0}};
  rect_rec(obj_rec(0, 2), 120, 40, 150, 90, RED, 0);
  rect_rec(obj_rec(0, 3), 160, 80, 150, 90, GREEN, 0);
  rect_rec(obj_rec(0, 4), -300, 100, 200, 100, BLUE, 0);
  for (int i = 0; i < 8; i++) {
    Rgb c = {BAND_TOP.r + 6 * i, BAND_TOP.g + 2 * i, BAND_TOP.b + 8 * i};
    rect_rec(obj_rec(0, 5 + i), -320, -224 + 56 * i, 640, 56, c, 0);
  }
  pobj_set_count(0, 13);
  pobj_disp(0);
}

// A big digit of sprite 10 as a flat textured quad record of object 1.
void digit_quad(prim_rec* p, int x, int y, char d, int mode, int r, int semi) {
  const bmfont_glyph& m = bmfont_metrics[2][d - BMFONT_FIRST];
  const tex_bind* e = spr_get(10);
  p->code = PRIM_FT4;
  p->tex = e->id;
  p->r = static_cast<u8>(r), p->g = 128, p->b = 128;
  p->semi = static_cast<u8>(semi);
  const int xs[4] = {x, x + 32, x, x + 32}, ys[4] = {y, y, y + 32, y + 32};
  const int us[4] = {m.u, m.u + 32, m.u, m.u + 32}, vs[4] = {m.v, m.v, m.v + 32, m.v + 32};
  for (int k = 0; k < 4; k++)
    p->ft4.v[k] = {static_cast<s16>(xs[k]), static_cast<s16>(ys[k]), static_cast<s16>(us[k]), static_cast<s16>(vs[k]),
                   0};
  prim_ft4_set_pal(p, 2);
  prim_ft4_set_abr(p, mode);
}

// The sprite drawn with CLUT id 1, whose CLUT (at the first block of the
// ids' CLUTs) gives every colour but the first of each palette one gold.
// It shows a glyph of sheet 5 through a slot of its own, first used in
// the frame by this sprite; the slot keeps the CLUT afterwards, so the
// texts of sheet 5 use the sheet's own slot.
constexpr Rgb CLUT_GOLD = {250, 200, 40};
constexpr int CLUT_SHEET = 5;
constexpr int CLUT_SPRITE = 200;
constexpr char CLUT_GLYPH = 'Q';
constexpr int CLUT_X = 200, CLUT_Y = -60;

void put_id_clut() {
  for (u32 n = 0; n < 256; n++) {
    u32 a = n % 16 ? 0x80u : 0;
    u32 c = a << 24 | static_cast<u32>(CLUT_GOLD.b) << 16 | static_cast<u32>(CLUT_GOLD.g) << 8 | CLUT_GOLD.r;
    u32 p = tcb_clut_place(n, 256);
    host_gs_pixel_write(GS_PSMCT32, PRIM_CLUT_BASE, 1, p % 16, p / 16, c);
  }
}

void clut_sprite(prim_rec* p) {
  const bmfont_glyph& m = bmfont_metrics[5][CLUT_GLYPH - BMFONT_FIRST];
  *p = prim_rec{};
  p->code = PRIM_SPRT;
  p->tex = spr_get(CLUT_SPRITE)->id;
  p->r = p->g = p->b = 128;
  p->sprt = {CLUT_X, CLUT_Y, static_cast<s16>(m.u), static_cast<s16>(m.v), 1, static_cast<s16>(m.w),
             static_cast<s16>(m.h), 0, 0};
}

// Object 1, layer 10: a half-and-half dark panel behind the text, a digit
// blended onto the blue box by r / 128, and the sprite of CLUT id 1.
void draw_panels() {
  pobj_set_kind(1, POBJ_KIND_RAW);
  pobj_set_layer(1, 10);
  rect_rec(obj_rec(1, 0), -300, -160, 300, 210, PANEL, 1);
  digit_quad(obj_rec(1, 1), -280, 140, '8', 3, 64, 1);
  clut_sprite(obj_rec(1, 2));
  pobj_set_count(1, 3);
  pobj_disp(1);
}

// Primitive layer 0: big digits as a ring of sprites; sprite pool: a digit
// drawn additively over the green box and one opaque at its side.
void draw_sprites() {
  tex_bind* e = spr_use(10);
  prim_layer_open(0, 1);
  prim_layer_set_prio(0, 12);
  const char digits[3] = {'2', '4', '6'};
  for (int i = 0; i < 3; i++) {
    const bmfont_glyph& m = bmfont_metrics[2][digits[i] - BMFONT_FIRST];
    prim_layer_set_tex(0, i, e->id);
    prim_layer_set_xy(0, i, 190 + 36 * i, -140);
    prim_layer_set_rgb(0, i, 128, 128, 128);
    prim_layer_set_uvwh(0, i, m.u, m.v, 32, 32, e->clut, -1);
    prim_layer_set_pal(0, i, 0, 3 + i);
  }
  prim_layer_count(0, 3);
  prim_layer_start(0, 1);
  prim_layer_disp(0);
  const bmfont_glyph& seven = bmfont_metrics[2]['7' - BMFONT_FIRST];
  sprite_set_abr(0, 4, 1, 128, 128, 128, 200, 100, e, seven.u, seven.v, 32, 32);
  sprite_set_grey(1, 4, 128, 250, 180, e, seven.u, seven.v, 32, 32);
}

void draw_texts() {
  int next[4] = {0, 0, 0, 0};
  for (int obj : {2, 3}) pobj_set_kind(obj, POBJ_KIND_RAW);
  for (const Text& t : k_texts) next[t.obj] = bmfont_puts(t.obj, next[t.obj], t.x, t.y, t.s, t.flags, 128);
  // A name cut to a band of rows and stretched to one and a half widths.
  next[2] = bmfont_puts_scaled_clip(2, next[2], -80, 176, 6144, 4096, "RANK AAA", bmfont_flags(11, 0, 28, 2) | k_prop,
                                    128, 182, 196);
  pobj_set_layer(2, 5);
  pobj_set_layer(3, 2);
  pobj_set_blend(3, 1);
  for (int obj : {2, 3}) {
    pobj_set_count(obj, next[obj]);
    pobj_disp(obj);
  }
  debug_print(-40, -206, "unexpected play disp", bmfont_flags(1, 8, 12, 2));
}

void frame() {
  gs_flip();
  gs_pkt_reset();
  vram_reset();
  tex_frame_reset();
  tex_sys_resend();
  draw_background();
  draw_panels();
  draw_sprites();
  draw_texts();
  debug_print_flush();
  gs_pkt_flush();
  sceGsSyncPath(0, 0);
}

struct Picture {
  std::vector<u8> rgba;
  Rgb at(int x, int y) const {
    const u8* p = &rgba[(static_cast<size_t>(y) * GS_PICTURE_W + x) * 4];
    return {p[0], p[1], p[2]};
  }
};

// The renderer over the resident sprite pack the build made, every sprite
// of a screen's set loaded: call on the kernel. Empty, or why it could not.
// (A suite's set-up reports no failure itself: gtest would skip its tests
// instead of failing them; each test checks the reason in its SetUp.)
std::string boot_renderer() {
  host_ee_reset();
  host_gs_reset();
  gs_init();
  gs_pkt_bind();
  gs_state_defaults();
  tex_clear_all();
  tex_sys_init();
  std::vector<u8> pack;
  if (!pic_file_read(SPRITE_PACK, &pack) || pack.size() > RES_SPRITE_PACK_SECTORS * RES_SECTOR)
    return std::string("the sprite pack is missing or too large: ") + SPRITE_PACK;
  std::copy(pack.begin(), pack.end(), ee_ptr(RES_SPRITE_PACK_ADDR, static_cast<u32>(pack.size())));
  g_game_w.last_data_addr = ee_ptr(LOAD_AREA_ADDR, 1);
  spr_table_init();
  spr_reset_load_set(0); // the sprites every screen has: the font sheets among them
  draw_env_boot();
  pobj_init_all();
  prim_layer_init_all();
  debug_print_clear();
  return "";
}

// The drawing buffer, read on the kernel and written as a PNG into the
// suite's own folder. Empty, or why it was not written.
std::string read_picture(Picture* pic, const char* name) {
  pic->rgba.assign(GS_PICTURE_W * GS_PICTURE_H * 4, 0);
  for (int y = 0; y < GS_PICTURE_H; y++)
    for (int x = 0; x < GS_PICTURE_W; x++) {
      u32 c = host_gs_pixel_read(GS_PSMCT32, DRAW_BP, 10, static_cast<u32>(x), static_cast<u32>(y));
      u8* p = &pic->rgba[(static_cast<size_t>(y) * GS_PICTURE_W + x) * 4];
      p[0] = static_cast<u8>(c), p[1] = static_cast<u8>(c >> 8), p[2] = static_cast<u8>(c >> 16), p[3] = 255;
    }
  std::string path = test_dir() + name;
  std::string error;
  if (!host_png_write(path.c_str(), pic->rgba.data(), GS_PICTURE_W, GS_PICTURE_H, &error))
    return "cannot write " + path + ": " + error;
  std::printf("picture: %s\n", path.c_str());
  return "";
}

Picture s_pic;       // the drawing buffer after the second frame
std::string s_error; // why the scene was not drawn; empty once it was

class Scene : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(s_error.empty()) << s_error; }
  static void SetUpTestSuite() {
    s_error = "the scene was not drawn";
    run_game([] {
      s_error = boot_renderer();
      if (!s_error.empty()) return;
      if (spr_register_image(tex_slot_get(spr_get(CLUT_SHEET)->id)->addr, CLUT_SPRITE) < 0) {
        s_error = "the CLUT sheet's sprite is not registered";
        return;
      }
      put_id_clut();
      // Two frames, one in each bank.
      for (int f = 0; f < 2; f++) {
        frame();
        if (f == 0) {
          draw_buffer_swap();
          prim_z_reset();
        }
      }
      s_error = read_picture(&s_pic, "prim_scene.png");
    });
  }
};

Rgb band(int y) {
  int i = (y) / 56;
  return {BAND_TOP.r + 6 * i, BAND_TOP.g + 2 * i, BAND_TOP.b + 8 * i};
}

// (s - d) x a / 128 + d, as the GS blends.
Rgb blend(Rgb s, Rgb d, int a) {
  return {(s.r - d.r) * a / 128 + d.r, (s.g - d.g) * a / 128 + d.g, (s.b - d.b) * a / 128 + d.b};
}

void expect_rgb(Rgb got, Rgb want, int tol = 1) {
  EXPECT_NEAR(got.r, want.r, tol);
  EXPECT_NEAR(got.g, want.g, tol);
  EXPECT_NEAR(got.b, want.b, tol);
}

TEST_F(Scene, FlatShapesAndPanelsAtTheirProbes) {
  struct Case {
    const char* name;
    int x, y; // picture pixels
    Rgb want;
  };
  const Rgb panel_over_band = blend(PANEL, band(90), 0x40);
  const Case k_cases[] = {
      {"background band 0", 600, 20, band(20)},
      {"background band 7", 600, 440, band(440)},
      {"red box", 580, 280, RED},
      {"red box over the green, drawn after it", 500, 330, RED},
      {"green box", 600, 380, GREEN},
      {"blue box", 120, 420, BLUE},
      {"half-and-half panel over the background", 300, 90, panel_over_band},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    expect_rgb(s_pic.at(c.x, c.y), c.want);
  }
  // A one-pixel line lands on one of the rows or columns around its
  // coordinate.
  auto on_line = [](int x, int y, int dx, int dy) {
    for (int k = -1; k <= 1; k++) {
      Rgb p = s_pic.at(x + k * dx, y + k * dy);
      if (p.r == LINE.r && p.g == LINE.g && p.b == LINE.b) return true;
    }
    return false;
  };
  EXPECT_TRUE(on_line(320, 10, 0, 1));  // top: (-310, -214) to (309, -214)
  EXPECT_TRUE(on_line(629, 300, 1, 0)); // right
  EXPECT_TRUE(on_line(320, 437, 0, 1)); // bottom
  EXPECT_TRUE(on_line(10, 300, 1, 0));  // left: the closing line
}

// Compares a glyph on screen with its sheet texels in one palette: every
// texel that is not clear shows as itself, blended as `mode` says over what
// lies below (-1 opaque, 1 additive, 3 by `a` / 128).
int glyph_mismatches(int sprite, int palette, int u, int v, int w, int h, int sx, int sy, int mode, int a = 128) {
  char path[256];
  std::snprintf(path, sizeof path, "%s/sprite%02d.tcb", BMFONT_DIR, sprite);
  std::vector<u8> tcb;
  if (!pic_file_read(path, &tcb)) return -1;
  Pic sheet;
  std::string error;
  if (!pic_tcb_decode(tcb.data(), static_cast<u32>(tcb.size()), palette, &sheet, &error)) return -1;
  int bad = 0, seen = 0;
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++) {
      u32 t = sheet.px[static_cast<size_t>(v + j) * sheet.w + u + i];
      if (pic_a(t) == 0) continue;
      seen++;
      Rgb tex = {static_cast<int>(pic_r(t)), static_cast<int>(pic_g(t)), static_cast<int>(pic_b(t))};
      Rgb got = s_pic.at(sx + i, sy + j);
      Rgb want = tex;
      if (mode == 1) {
        // Additive over the box below; the GS clamps each channel.
        Rgb under = RED;
        want = {std::min(255, tex.r + under.r), std::min(255, tex.g + under.g), std::min(255, tex.b + under.b)};
      } else if (mode == 3) {
        want = blend(tex, BLUE, a);
      }
      if (std::abs(got.r - want.r) > 2 || std::abs(got.g - want.g) > 2 || std::abs(got.b - want.b) > 2) bad++;
    }
  return seen ? bad * 100 / seen : 100;
}

TEST_F(Scene, GlyphsShowTheirSheetsTexels) {
  const bmfont_glyph& combo_c = bmfont_metrics[6]['C' - BMFONT_FIRST];
  const bmfont_glyph& one = bmfont_metrics[2]['1' - BMFONT_FIRST];
  const bmfont_glyph& great_g = bmfont_metrics[0]['G' - BMFONT_FIRST];
  const bmfont_glyph& bonus_b = bmfont_metrics[6]['B' - BMFONT_FIRST];
  struct Case {
    const char* name;
    int sprite, palette, u, v, w, h, sx, sy, mode, a;
  };
  // Screen pixel = centred coordinate + (320, 224).
  const Case k_cases[] = {
      // 'S' is character 51: column 1, row 3 of the 16 by 16 grid, 15 rows shown.
      {"grid font 3: S", 2, 1, 48, 48, 16, 15, 28, 74, -1, 128},
      // '0' of font 13's grid, which starts at the digits.
      {"grid font 13: 0", 8, 0, bmfont_grid_cell(k_bmfont_fonts[13], '0').u, 0, 12, 19, 28, 96, -1, 128},
      {"proportional font 11: C", 7, 4, combo_c.u, combo_c.v, combo_c.w, combo_c.h, 340, 44, -1, 128},
      {"proportional font 4: the big 1", 10, 1, one.u, one.v, one.w, one.h, 470, 40, -1, 128},
      {"proportional font 0: G", 4, 3, great_g.u, great_g.v, great_g.w, great_g.h, 28, 148, -1, 128},
      {"additive font 11 over the red box: B", 7, 6, bonus_b.u, bonus_b.v, bonus_b.w, bonus_b.h, 450, 268, 1, 128},
      {"digit blended by r / 128 over the blue box", 10, 2, bmfont_metrics[2]['8' - BMFONT_FIRST].u,
       bmfont_metrics[2]['8' - BMFONT_FIRST].v, 32, 32, 40, 364, 3, 64},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_LE(glyph_mismatches(c.sprite, c.palette, c.u, c.v, c.w, c.h, c.sx, c.sy, c.mode, c.a), 3);
  }
}

TEST_F(Scene, ASpriteWithAClutIdOnItsSlotsFirstUseShowsThatClut) {
  // Every texel the sheet draws shows the id's one gold; the others keep
  // the background.
  const bmfont_glyph& m = bmfont_metrics[5][CLUT_GLYPH - BMFONT_FIRST];
  char path[256];
  std::snprintf(path, sizeof path, "%s/sprite%02d.tcb", BMFONT_DIR, CLUT_SHEET);
  std::vector<u8> tcb;
  ASSERT_TRUE(pic_file_read(path, &tcb));
  Pic sheet;
  std::string error;
  ASSERT_TRUE(pic_tcb_decode(tcb.data(), static_cast<u32>(tcb.size()), 0, &sheet, &error)) << error;
  int inked = 0, gold = 0;
  for (int j = 0; j < m.h; j++)
    for (int i = 0; i < m.w; i++) {
      if (pic_a(sheet.px[static_cast<size_t>(m.v + j) * sheet.w + m.u + i]) == 0) continue;
      inked++;
      Rgb p = s_pic.at(CLUT_X + 320 + i, CLUT_Y + 224 + j);
      gold += p.r == CLUT_GOLD.r && p.g == CLUT_GOLD.g && p.b == CLUT_GOLD.b;
    }
  EXPECT_GT(inked, 20);
  EXPECT_EQ(gold, inked);
}

TEST_F(Scene, OverlayAndRingDrawOverEverything) {
  // The overlay's first glyph 'u' in palette 2 sits at (-40, -206); its
  // cell in font 1's grid is column 5, row 5.
  EXPECT_LE(glyph_mismatches(0, 2, 40, 60, 8, 11, 280, 18, -1), 3);
  // The ring's three digits in palettes 3, 4 and 5, whatever order drew them.
  const char digits[3] = {'2', '4', '6'};
  for (int i = 0; i < 3; i++) {
    SCOPED_TRACE(digits[i]);
    const bmfont_glyph& m = bmfont_metrics[2][digits[i] - BMFONT_FIRST];
    EXPECT_LE(glyph_mismatches(10, 3 + i, m.u, m.v, 32, 32, 510 + 36 * i, 84, -1), 3);
  }
}

// ---- every grid font ----------------------------------------------------------

// Characters printed in each grid font, one record apiece, spaced so none
// covers another; '!' and '/' lie in the absent first column of the grids
// that start at the digits.
const char k_grid_sample[] = "0123456789AZagqy!/";
const int k_grid_fonts[] = {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15};
constexpr int GRID_X0 = -300, GRID_Y0 = -214;

struct GridPlace {
  int font;
  char c;
  int x, y; // screen pixels of the glyph's top-left
};

std::vector<GridPlace> s_grid_places;
Picture s_grid_pic;

void draw_grid_fonts() {
  s_grid_places.clear();
  pobj_set_kind(4, POBJ_KIND_RAW);
  int n = 0, y = GRID_Y0;
  for (int f : k_grid_fonts) {
    const bmfont_font& ft = k_bmfont_fonts[f];
    const int h = bmfont_cell_h(ft.row_pitch);
    // Pitch and height as the cell's, so each texel lands on one pixel.
    const u64 flags = bmfont_flags(f, ft.cell_w, h + 1, 0);
    int x = GRID_X0;
    for (const char* c = k_grid_sample; *c; c++) {
      const char one[2] = {*c, 0};
      n = bmfont_puts(4, n, x, y, one, flags, 128);
      s_grid_places.push_back({f, *c, x + 320, y + 224});
      x += ft.cell_w + 3;
    }
    y += h + 4;
  }
  pobj_set_layer(4, 5);
  pobj_set_count(4, n);
  pobj_disp(4);
}

std::string s_grid_error; // why the grid fonts were not drawn; empty once they were

class GridFonts : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(s_grid_error.empty()) << s_grid_error; }
  static void SetUpTestSuite() {
    s_grid_error = "the grid fonts were not drawn";
    run_game([] {
      s_grid_error = boot_renderer();
      if (!s_grid_error.empty()) return;
      gs_flip();
      gs_pkt_reset();
      vram_reset();
      tex_frame_reset();
      tex_sys_resend();
      draw_grid_fonts();
      gs_pkt_flush();
      sceGsSyncPath(0, 0);
      s_grid_error = read_picture(&s_grid_pic, "grid_fonts.png");
    });
  }
};

TEST_F(GridFonts, EachCharacterShowsItsOwnGlyph) {
  bmfont_glyph metrics[BMFONT_TABLES][BMFONT_CHARS];
  std::vector<BmfontSheet> sheets = bmfont_sheets_build(metrics);
  const Rgb clear = s_grid_pic.at(630, 440);
  for (const GridPlace& g : s_grid_places) {
    SCOPED_TRACE(testing::Message() << "font " << g.font << " '" << g.c << "'");
    const bmfont_font& ft = k_bmfont_fonts[g.font];
    const std::vector<u32>* palette = nullptr;
    for (const BmfontSheet& sh : sheets)
      if (sh.sprite == ft.grid_id) palette = &sh.pic.palette;
    ASSERT_NE(palette, nullptr);
    SheetPix alone = bmfont_grid_glyph(g.font, static_cast<unsigned char>(g.c));
    bool absent = ft.u_ofs < 0 && g.c < '0';
    int inked = 0, bad = 0;
    for (int j = 0; j < alone.h; j++)
      for (int i = 0; i < alone.w; i++) {
        u8 idx = alone.index[static_cast<size_t>(j) * alone.w + i];
        Rgb got = s_grid_pic.at(g.x + i, g.y + j);
        if (idx == 0) {
          // Clear texels leave the background; a stray glyph part would not.
          bad += got.r != clear.r || got.g != clear.g || got.b != clear.b;
          continue;
        }
        inked++;
        u32 want = (*palette)[idx];
        bad += std::abs(got.r - static_cast<int>(pic_r(want))) > 2 ||
               std::abs(got.g - static_cast<int>(pic_g(want))) > 2 ||
               std::abs(got.b - static_cast<int>(pic_b(want))) > 2;
      }
    if (absent)
      EXPECT_EQ(inked, 0);
    else
      EXPECT_GT(inked, 4);
    EXPECT_EQ(bad, 0);
  }
}

} // namespace
