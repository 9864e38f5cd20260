// spr_sheet: draws every sprite of a sprite pack or texture bank in a grid,
// through the sprite registry, the texture slots and the frame's packets as
// the game draws them, and shows it like the game: in the window, or
// headless with --shot. After --: the resident sprite pack's file, then
// optionally a texture bank's file and its number (1-3). Each sprite is
// fitted into its cell over a dark checker, so clear texels show.
// spr_sheet_test checks its picture cell by cell.
#include "host/options.h"
#include "host/video.h"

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

#include "platform/ee/ee.h"              // ee_ptr
#include "platform/kernel/host_kernel.h" // host_kernel_run

#include <algorithm> // min
#include <cstdio>    // fopen, fprintf
#include <cstdlib>   // atoi
#include <string>
#include <vector>

namespace {

HostOptions g_options;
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
  const std::vector<std::string>& a = g_options.launcher_values;
  read_into(a[0], RES_SPRITE_PACK_ADDR, RES_SPRITE_PACK_SECTORS * RES_SECTOR);
  g_first = 0, g_last = SPR_RESIDENT - 1;
  if (a.size() >= 3) {
    int bank = std::atoi(a[2].c_str());
    if (bank >= 1 && bank <= 3) {
      read_into(a[1], RES_TEX_BANK_ADDR, RES_TEX_BANK_SECTORS[bank - 1] * RES_SECTOR);
      g_game_w.rloadtex_num = bank;
      static const int k_last[3] = {50, 51, 160};
      g_first = SPR_RESIDENT, g_last = k_last[bank - 1];
    }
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

int kernel_run(void*) {
  HostKernelConfig config;
  config.clock = g_options.clock_given ? g_options.clock : (g_options.headless ? HOST_CLOCK_VIRTUAL : HOST_CLOCK_REAL);
  return host_kernel_run(config, sheet_entry, nullptr);
}

void on_vblank(u64 count, void*) {
  host_video_vblank(count, 0);
  if (g_options.frames >= 0 && count >= static_cast<u64>(g_options.frames)) host_kernel_request_exit(0);
}

} // namespace

int main(int argc, char** argv) {
  std::string error;
  if (!host_parse_options(argc, argv, &g_options, &error) || g_options.launcher_values.empty()) {
    std::fprintf(stderr, "usage: %s [host options] -- SPRITE_PACK [BANK_FILE BANK_NUMBER]\n", argv[0]);
    return 2;
  }
  if (!host_video_open(g_options, &error)) g_options.headless = true;
  host_vblank_listen(on_vblank, nullptr);
  int status = host_video_run(kernel_run, nullptr);
  host_video_close();
  return status;
}
