// spr_sheet: draws every sprite of a sprite pack or texture bank in a grid,
// through the sprite registry, the texture slots and the frame's packets as
// the game draws them, and shows it like the game: in the window, or
// headless with --shot. Its words: the resident sprite pack's file, then
// optionally a texture bank's file and its number (1-3). Each sprite is
// fitted into its cell over a dark checker, so clear texels show.
// spr_sheet_test checks its picture cell by cell.
#include "tests/support/smoke_host.h" // the host side

#include "core/resident.h"           // resident areas
#include "core/util.h"               // LOAD_AREA_ADDR
#include "core/main.h"               // frame_begin, frame_end: the game's own frame
#include "core/vsync.h"              // vsync_init
#include "render/gs_pkt.h"           // channels
#include "render/gs_prim.h"          // submitters
#include "render/gs_state.h"         // GS start-up, display step
#include "render/spr.h"              // the registry
#include "render/tex.h"              // slots, VRAM
#include "src/AM/q840/play/game_w.h" // bump pointer, bank number

#include "platform/ee/ee.h" // ee_ptr

#include <algorithm> // min
#include <cstdio>    // fopen, fprintf
#include <string>
#include <vector>

namespace {

std::string g_pack, g_bank_file;
int g_bank;          // 1-3, 0 = none
FrameSyncWork g_frame_sync;
int g_first, g_last; // the sprites drawn

gs_xy at(f32 v) {
  gs_xy x;
  x.fd = v;
  return x;
}

bool read_into(const std::string& path, u32 addr, u32 cap) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  size_t n = std::fread(ee_ptr(addr, cap), 1, cap, f);
  std::fclose(f);
  return n > 0;
}

// Columns and rows of the grid for n sprites on the 640 by 448 screen.
void grid_of(int n, int* cols, int* rows) {
  *cols = 1;
  while (*cols * (*cols * 448 / 640) < n) ++*cols;
  *rows = (n + *cols - 1) / *cols;
}

void draw_sheet() {
  int n = g_last - g_first + 1, cols, rows;
  grid_of(n, &cols, &rows);
  f32 cw = 640.0f / cols, ch = 448.0f / rows;
  for (int y = 0; y < 448; y += 16)
    for (int x = 0; x < 640; x += 16) {
      u8 g = ((x + y) / 16) & 1 ? 52 : 36;
      gs_rect_rec r = {at(x - 320.0f), at(y - 224.0f), 1, 16, 16, g, g, static_cast<u8>(g + 12), 128, 0};
      gs_rect(&r);
    }
  for (int i = 0; i < n; i++) {
    tex_bind* b = spr_use(g_first + i);
    if (b->pw <= 0 || b->ph <= 0) continue;
    f32 s = std::min((cw - 4) / b->pw, (ch - 4) / b->ph);
    f32 w = b->pw * s, h = b->ph * s;
    f32 x = (i % cols) * cw + (cw - w) / 2 - 320, y = (i / cols) * ch + (ch - h) / 2 - 224;
    gs_sprite_scaled_rec r = {at(x), at(y), at(x + w), at(y + h), 2, 2, static_cast<f32>(b->pw),
                              static_cast<f32>(b->ph), 0, 0, 128, 128, 128, 128, 0};
    gs_sprite_scaled(&r);
  }
}

void sheet_entry(void*) {
  gs_init();
  vsync_init(&g_frame_sync);
  gs_pkt_bind();
  gs_state_defaults();
  tex_clear_all();
  tex_sys_init();
  read_into(g_pack, RES_SPRITE_PACK_ADDR, RES_SPRITE_PACK_SECTORS * RES_SECTOR);
  g_first = 0, g_last = SPR_RESIDENT - 1;
  if (g_bank) {
    read_into(g_bank_file, RES_TEX_BANK_ADDR, RES_TEX_BANK_SECTORS[g_bank - 1] * RES_SECTOR);
    g_game_w.rloadtex_num = g_bank;
    static const int k_last[3] = {50, 51, 160};
    g_first = SPR_RESIDENT, g_last = k_last[g_bank - 1];
  }
  g_game_w.last_data_addr = ee_ptr(LOAD_AREA_ADDR, 1);
  spr_table_init();
  spr_reset();
  for (int n = g_first; n <= g_last; n++)
    if (n != SPR_BLACK) spr_load(n);
  for (;;) {
    frame_begin();
    draw_sheet();
    gs_pkt_flush();
    frame_end();
  }
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws every sprite of a sprite pack or texture bank in a grid, as the game draws them.",
               "spr_sheet"};
  app.add_option("SPRITE_PACK", g_pack, "the resident sprite pack's file")->required();
  app.add_option("BANK_FILE", g_bank_file, "a texture bank's file");
  cli_number(app, "BANK_NUMBER", g_bank, "the texture bank's number", 1, 3);
  app.parse_complete_callback([] {
    if (g_bank_file.empty() != (g_bank == 0))
      throw CLI::ValidationError("a texture bank takes its file and its number");
  });
  return smoke_host_main(app, argc, argv, sheet_entry, false);
}
