// mkcardart: the memory card's content for the disc.
//
//   mkcardart [--resident FILE] [--system-icons FILE]
//             [--workout-icons FILE] [--preview DIR]
//
// --resident writes the first resident file: the message window's picture
// (48 x 190, 16 colours) in its room. --system-icons writes the system-data icon pack (icon.sys
// and the icon, 85 KB on the card); --workout-icons the workout icon pack
// (LZ-A items: icon.sys and "output.ico", 105,944 bytes). --preview writes
// PNG views of the window, the icons' faces and their models.
#include "tools/mkcardart/card_art.h"
#include "tools/mkcardart/icon_model.h"

#include "host/cli.h"              // the command line
#include "core/resident_areas.h" // RES_WINDOW_PICT_ROOM, the area of file 397
#include "render/tcb/tcb.h"      // TCB_T4
#include "tools/lz/pack_write.h" // ot_pack_write

#include <cstdio>  // printf, fprintf
#include <cstring> // strncmp
#include <string>

namespace {

// The icons' sizes on the card: the system data's icon takes 85 KB, the
// workout icon 105,944 bytes.
constexpr u32 SYSTEM_ICON_BYTES = 86648;
constexpr u32 WORKOUT_ICON_BYTES = 105944;

// Shift-JIS: "ＫＭＢ　ＶＯＲＬＡＮＴＥ", "システムデータ", "ダイエットデータ".
const char* const k_title_game =
    "\x82\x6A\x82\x6C\x82\x61\x81\x40\x82\x75\x82\x6E\x82\x71\x82\x6B\x82\x60\x82\x6D\x82\x73\x82\x64";
const char* const k_title_system = "\x83\x56\x83\x58\x83\x65\x83\x80\x83\x66\x81\x5B\x83\x5E";
const char* const k_title_workout = "\x83\x5F\x83\x43\x83\x47\x83\x62\x83\x67\x83\x66\x81\x5B\x83\x5E";

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "mkcardart: %s\n", message.c_str());
  std::exit(1);
}

void write(const std::string& path, const std::vector<u8>& data) {
  if (!pic_file_write(path, data)) fail("cannot write " + path);
}

void png(const std::string& path, const Pic& p) {
  std::string error;
  if (!pic_png_write(path, p, &error)) fail(error);
}

Pic scaled(const Pic& p, int k) {
  Pic out = pic_new(p.w * k, p.h * k);
  for (int y = 0; y < out.h; y++)
    for (int x = 0; x < out.w; x++) out.px[static_cast<size_t>(y) * out.w + x] = p.px[(y / k) * p.w + x / k];
  return out;
}

// The window as the game lays it out: the nine pieces over a w x h frame.
Pic window_laid_out(const Pic& art, int w, int h) {
  Pic out = pic_new(w, h, pic_rgba(0, 0, 0));
  const int src_x[3] = {0, 16, 32}, src_w[3] = {16, 16, 16}, src_y[3] = {0, 16, 174}, src_h[3] = {16, 158, 16};
  const int dst_w[3] = {16, w - 32, 16}, dst_h[3] = {16, h - 32, 16};
  int dy = 0;
  for (int r = 0; r < 3; r++) {
    int dx = 0;
    for (int c = 0; c < 3; c++) {
      for (int y = 0; y < dst_h[r]; y++)
        for (int x = 0; x < dst_w[c]; x++) {
          int sx = src_x[c] + x * src_w[c] / dst_w[c], sy = src_y[r] + y * src_h[r] / dst_h[r];
          pic_plot(&out, dx + x, dy + y, art.px[static_cast<size_t>(sy) * art.w + sx]);
        }
      dx += dst_w[c];
    }
    dy += dst_h[r];
  }
  return out;
}

IconModel icon(const Pic& face, u32 bytes) {
  u32 tris = icon_triangles_for(bytes);
  if (!tris) fail("no model has an icon file of " + std::to_string(bytes) + " bytes");
  IconModel m = icon_model_build(face, tris);
  if (icon_file_bytes(static_cast<u32>(m.vertices.size())) != bytes) fail("the icon came out at the wrong size");
  return m;
}

} // namespace

int main(int argc, char** argv) {
  std::string resident, system_icons, workout_icons, preview;
  CLI::App app{"Draws the memory card's art: the message window's picture, the save icons and their packs.",
               "mkcardart"};
  cli_setup(app);
  app.add_option("--resident", resident, "the first resident file to write: the message window's picture")
      ->type_name("FILE");
  app.add_option("--system-icons", system_icons, "the system-data icon pack to write")->type_name("FILE");
  app.add_option("--workout-icons", workout_icons, "the workout icon pack to write")->type_name("FILE");
  app.add_option("--preview", preview, "PNG views of the window and the icons")->type_name("DIR");
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;

  Pic window = card_window_art();
  if (!resident.empty()) {
    std::vector<u8> pict = pic_tcb_from(window, TCB_T4);
    if (pict.size() > RES_WINDOW_PICT_ROOM) fail("the window picture outgrows its room");
    pict.resize(RES_WINDOW_PICT_ROOM, 0);
    write(resident, pict);
  }

  IconModel system = icon(card_system_face(), SYSTEM_ICON_BYTES);
  IconModel workout = icon(card_workout_face(), WORKOUT_ICON_BYTES);
  if (!system_icons.empty()) {
    std::vector<u8> sys = card_icon_sys(k_title_game, k_title_system, "vorlante.ico");
    write(system_icons, card_system_pack(sys, icon_file_write(system)));
  }
  if (!workout_icons.empty()) {
    std::vector<u8> sys = card_icon_sys(k_title_game, k_title_workout, "output.ico");
    write(workout_icons, ot_pack_write({sys, icon_file_write(workout)}));
  }
  if (!preview.empty()) {
    png(preview + "/window.png", scaled(window, 3));
    png(preview + "/window_laid_out.png", window_laid_out(window, 600, 200));
    png(preview + "/system_face.png", scaled(system.texture, 2));
    png(preview + "/workout_face.png", scaled(workout.texture, 2));
    for (int s = 0; s < 2; s++) {
      png(preview + "/system_icon" + std::to_string(s) + ".png", icon_model_render(system, s, 256, 256));
      png(preview + "/workout_icon" + std::to_string(s) + ".png", icon_model_render(workout, s, 256, 256));
    }
  }
  return 0;
}
