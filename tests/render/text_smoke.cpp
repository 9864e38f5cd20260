// text_smoke: one screen of text drawn every frame through the text code,
// as the game draws it: the "NOW LOADING" overlay's letters, a line in each
// system font and palette, the 20-dot font as system font 4 and as a
// caller texture, and Shift-JIS lines that mix Japanese and English with
// the symbols. The system font files are the ones the build drew, read to
// their resident addresses; glyph bank 0 is unpacked by the decompression
// queue. Takes the host's options (--headless, --frames, --shot); after
// the bank is unpacked, every frame is the same.
#include "tests/support/smoke_host.h" // the host side

#include "core/lzq.h"                // lzq_init, the bank's decompression
#include "core/main.h"               // frame_begin, frame_end: the game's own frame
#include "core/vsync.h"              // vsync_init
#include "render/font.h"             // text
#include "render/font_bank.h"        // FONT_BANK0_BYTES
#include "render/gs_pkt.h"           // channels
#include "render/gs_prim.h"          // the background
#include "render/gs_state.h"         // GS start-up, display step, text state
#include "render/tex.h"              // texture slots
#include "src/CS/cs_font/cs_font.h"  // CSXX20Puts

#include "platform/ee/ee.h"              // ee_ptr
#include "platform/kernel/host_kernel.h" // host_kernel_request_exit

#include <cstdio> // fopen, fprintf

namespace {

FrameSyncWork g_frame_sync;
LzqWork g_lzq;

constexpr u32 FONT20_ADDR = 0x721800;  // resident file 398, texture slot 252
constexpr u32 SYMBOLS_ADDR = 0x728000; // resident file 399, slot 253
constexpr u32 BANK_BUF = 0x00E00000;   // the unpacked glyph bank
constexpr u32 KANJI_WORK = 0x01000000; // the Shift-JIS lists
constexpr u32 KANJI_WORK_SIZE = 0x20000;
constexpr int FONT20_SLOT = 0;         // the 20-dot picture again, as a caller's texture

bool load(const char* path, u32 addr, u32 cap) {
  FILE* f = std::fopen(path, "rb");
  if (!f) {
    std::fprintf(stderr, "text_smoke: cannot read %s\n", path);
    return false;
  }
  size_t n = std::fread(ee_ptr(addr, cap), 1, cap, f);
  std::fclose(f);
  return n > 0;
}

gs_xy at(f32 v) {
  gs_xy x;
  x.fd = v;
  return x;
}

void background() {
  gs_rect_rec sky = {at(-320), at(-224), 1, 640, 448, 20, 26, 60, 128, 0};
  gs_rect(&sky);
  gs_rect_rec panel = {at(-300), at(96), 2, 600, 110, 40, 50, 96, 128, 0};
  gs_rect(&panel);
}

void draw_text(bool bank_ready) {
  // The overlay's letters one by one, in its colour, as it shows them.
  font_set_rgba(22, 180, 240, 128);
  const char* loading = "NOW LOADING";
  for (int i = 0; loading[i]; i++) font_printf(0x1130, 94 + 16 * i - 320.0f, 168 - 224.0f, "%c", loading[i]);
  font_set_rgba(128, 128, 128, 128);

  font_puts("FONT 0: ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz", 0x00, -300, -214);
  font_puts("FONT 1: jumps over the lazy dog (8x12)", 0x11, -300, -196);
  font_puts("FONT 2: Score 98,765  Combo x42", 0x22, -300, -180);
  font_puts("FONT 3: STAGE 1  READY?", 0x34, -300, -162);
  font_puts("20-DOT: Zw\xF6lf Boxk\xE4mpfer jagen Viktor \xFC" "ber den Deich.", 0x40, -300, -138);
  font_put_num(-1234, 0, 0x35, 150, -162);
  font_put_num(7, 3, 0x31, 260, -162);
  CSXX20Puts(0, -108, "CSXX20Puts: Espa\xF1ol, Fran\xE7" "ais, Italiano", 128, 100, 1, 128, FONT20_SLOT, 0x400);
  font_puts("Palettes:", 0x30, -300, -80);
  for (int p = 0; p < 16; p++) font_puts("A", 0x30 | p, -150.0f + 18.0f * static_cast<f32>(p), -80);

  if (!bank_ready) return;
  font_put_kanji("\x83\x81\x83\x82\x83\x8A\x81[\x83J\x81[\x83h(8MB)\x82\xC9\x83Z\x81[\x83u\x82\xB5\x82\xC4\x82\xA2"
                 "\x82\xDC\x82\xB7\x81" "B",
                 0x400, 0, 104);
  font_put_kanji("\x93\xFA\x96{\x8C\xEA\x82\xC6" "English\x82\xF0\x88\xEA\x8Ds\x82\xC9\x95\xC0\x82\xD7\x82\xC4\x95\\"
                 "\x8E\xA6\x82\xB5\x82\xDC\x82\xB7\x81" "B",
                 0x401, 0, 132);
  font_put_kanji("\xB1\x82\xC5\x8C\x88\x92\xE8\x81" "A \xB2\x82\xC5\x96\xDF\x82\xE9  Yes / No", 0x400, 0, 160);
  font_put_kanji("\x82`\x82" "a\x82" "b\x82P\x82Q\x82R\x81@\x91S\x8Ap\x82\xCC\x89p\x90\x94\x8E\x9A", 0x4002, 300, -40);
}

void smoke_entry(void*) {
  if (!load(FONT20_FILE, FONT20_ADDR, 13 * 2048) || !load(SYMBOLS_FILE, SYMBOLS_ADDR, 2048) ||
      !load(BANK0_FILE, FONT_BANK0_ADDR, FONT_BANK0_PACKED) ||
      !load(KANJI_PALETTE_FILE, FONT_PALETTE_ADDR, FONT_PALETTE_FILE))
    host_kernel_request_exit(1);
  gs_init();
  vsync_init(&g_frame_sync);
  gs_pkt_bind();
  tex_clear_all();
  gs_state_defaults();
  tex_sys_init();
  tex_register(FONT20_ADDR, TEX_SYS_BASE + 4);
  tex_register(SYMBOLS_ADDR, TEX_SYS_BASE + 5);
  tex_register(FONT20_ADDR, FONT20_SLOT);
  font_init();
  lzq_init(&g_lzq);
  font_load_bank(0, ee_ptr(BANK_BUF, FONT_BANK0_BYTES));
  font_kanji_set_work(KANJI_WORK, 16, KANJI_WORK_SIZE);
  for (;;) {
    frame_begin();
    background();
    draw_text(font_bank_done() != 0);
    gs_pkt_flush();
    frame_end();
  }
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws one screen of text every frame through the text code.", "text_smoke"};
  return smoke_host_main(app, argc, argv, smoke_entry);
}
