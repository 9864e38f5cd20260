// The opening's library-load view: its picture, registered from the head
// of the first resident file, its caption and the message shown when the
// card holds no library.
#include "edit/edit_lib.h"

#include "core/mem_map.h" // RES_MODULE_DATA_ADDR
#include "render/font.h"  // font_put_kanji
#include "render/tex.h"   // tex_find_free, tex_register

namespace {

constexpr s32 LIBLOAD_TEXT_FLAGS = 0x400;
int g_libload_tex = -1;

} // namespace

// エディットフォルダロード
const char* const edit_libload_caption = "\x83G\x83" "f\x83" "B\x83" "b\x83g\x83t\x83H\x83\x8B\x83_\x83\x8D\x81[\x83h";
// メモリーカード(PS2)にライブラリが存在しません。
const char* const edit_libload_missing =
    "\x83\x81\x83\x82\x83\x8A\x81[\x83J\x81[\x83h(PS2)\x82\xC9\x83\x89\x83" "C\x83u\x83\x89\x83\x8A\x82\xAA\x91\xB6\x8D\xDD"
    "\x82\xB5\x82\xDC\x82\xB9\x82\xF1\x81" "B";

void edit_libload_msg_tex_init() {
  g_libload_tex = tex_find_free();
  if (g_libload_tex >= 0) tex_register(RES_MODULE_DATA_ADDR, g_libload_tex);
}

int edit_libload_msg_tex() { return g_libload_tex; }

void edit_libload_draw_caption() { font_put_kanji(edit_libload_caption, LIBLOAD_TEXT_FLAGS, 0, 0); }

void edit_libload_draw_missing() { font_put_kanji(edit_libload_missing, LIBLOAD_TEXT_FLAGS, 0, 98); }
