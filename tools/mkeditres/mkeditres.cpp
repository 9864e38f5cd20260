// mkeditres: the edit resource file (data-pack file 423): the message block
// with the card and screen messages, the library folder's icon.sys and its
// 3D icon (a card showing a folder of chart sheets), the export save's icon
// (a chart sheet whose arrows light in turn) and the 52 edit-screen
// pictures in registration order (art_*.cpp), in the part table the game
// reads (edit/edit_res.h), LZ-B coded; with --preview, PNG views of the
// icons and pictures. The build stops when the coded file outgrows its 344
// sectors or the decoded one the game's resource area.
#include "host/cli.h"

#include "edit/edit_card.h"   // EDIT_ICON_SYS_BYTES, EDIT_ICON_BYTES
#include "edit/edit_export.h" // edit_export_icon
#include "edit/edit_msg.h"    // edit_msg_block_build
#include "core/mem_map.h"      // EDIT_RES_BYTES
#include "edit/edit_res.h"    // the part table
#include "platform/le.h"
#include "tools/lz/lz_encode.h"
#include "tools/mkeditres/art.h"
#include "tools/mkeditres/msg_text.h"
#include "tools/mkcardart/card_art.h"
#include "tools/mkcardart/icon_model.h"
#include "tools/pic/pic.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr u32 EDIT_FILE_SECTORS = 344;

// エディット / ライブラリ
const char* const k_title1 = "\x83\x47\x83\x66\x83\x42\x83\x62\x83\x67";
const char* const k_title2 = "\x83\x89\x83\x43\x83\x75\x83\x89\x83\x8A";

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "mkeditres: %s\n", message.c_str());
  std::exit(1);
}

// The icon's face: a folder holding three chart sheets, the front one with
// a row of step arrows, and the library's name.
Pic library_face() {
  Pic p = pic_new(128, 96);
  pic_gradient(&p, 0, 0, 128, 96, pic_rgba(40, 70, 150), pic_rgba(14, 20, 60));
  for (int i = 0; i < 3; i++) {
    float x = 22.0f + 10 * i, y = 8.0f + 4 * i;
    pic_panel(&p, x, y, 64, 52, 3, pic_rgba(250, 248, 236), pic_rgba(214, 210, 196), pic_rgba(90, 84, 70));
    for (int r = 0; r < 4; r++) pic_line(&p, x + 6, y + 12 + 9 * r, x + 58, y + 12 + 9 * r, 1, pic_rgba(170, 165, 150));
  }
  const u32 fill[4] = {pic_rgba(255, 80, 150), pic_rgba(80, 200, 255), pic_rgba(80, 200, 255), pic_rgba(255, 80, 150)};
  for (int d = 0; d < 4; d++) pic_arrow(&p, 48.0f + 11 * d, 20, 10, d, fill[d], pic_rgba(40, 40, 60));
  // The folder's front with its tab.
  pic_round_rect(&p, 12, 40, 30, 10, 3, pic_rgba(236, 170, 50));
  pic_panel(&p, 12, 46, 104, 40, 4, pic_rgba(255, 200, 80), pic_rgba(220, 150, 40), pic_rgba(120, 70, 10));
  pic_text_outlined(&p, PIC_SANS_BOLD, 15, 64, 72, "EDIT LIBRARY", pic_rgba(255, 255, 250), pic_rgba(110, 60, 0), 2,
                    PIC_CENTRE);
  pic_frame_rect(&p, 0, 0, 128, 96, 2, pic_rgba(200, 220, 255));
  return p;
}

// An export icon frame as a picture (palette of 16-bit colours).
Pic export_frame(const u8* palette, const u8* frame) {
  Pic p = pic_new(16, 16);
  for (int i = 0; i < 256; i++) {
    int idx = (frame[i / 2] >> ((i & 1) * 4)) & 0x0F;
    u32 c = static_cast<u32>(palette[2 * idx] | palette[2 * idx + 1] << 8);
    u32 a = idx == 0 ? 0 : 255;
    pic_plot(&p, i % 16, i / 16, pic_rgba((c & 31) << 3, ((c >> 5) & 31) << 3, ((c >> 10) & 31) << 3, a));
  }
  return p;
}

Pic scaled(const Pic& p, int k) {
  Pic out = pic_new(p.w * k, p.h * k);
  for (int y = 0; y < out.h; y++)
    for (int x = 0; x < out.w; x++) out.px[static_cast<size_t>(y) * out.w + x] = p.px[static_cast<size_t>(y / k) * p.w + x / k];
  return out;
}

void write_png(const std::string& path, const Pic& p) {
  std::string error;
  if (!pic_png_write(path, p, &error)) fail(error);
}

} // namespace

int main(int argc, char** argv) {
  std::string out, preview, font20;
  CLI::App app{"Builds the edit resource file: the messages, the library folder's icons, the export icon and the "
               "edit screens' pictures.",
               "mkeditres"};
  cli_setup(app);
  app.add_option("--font20", font20, "the 20-dot font picture file (picture 34)")->type_name("FILE")->required();
  app.add_option("--out", out, "the resource file to write (LZ-B)")->type_name("FILE")->required();
  app.add_option("--preview", preview, "a folder for PNG views of the icons and pictures")->type_name("DIR");
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;

  std::vector<u8> font;
  if (!pic_file_read(font20, &font)) fail("cannot read " + font20);
  std::vector<std::vector<u8>> parts(EDIT_RES_PARTS + EDIT_RES_PICTURES);
  parts[EDIT_RES_MESSAGES].resize(EDIT_MSG_BLOCK);
  edit_msg_block_build(parts[EDIT_RES_MESSAGES].data());
  std::string error;
  if (!edit_msg_fill(parts[EDIT_RES_MESSAGES].data(), &error)) fail(error);
  parts[EDIT_RES_ICON_SYS] = card_icon_sys(k_title1, k_title2, "output.ico");
  Pic face = library_face();
  u32 tris = icon_triangles_for(EDIT_ICON_BYTES);
  if (!tris) fail("no model has an icon file of the library's size");
  IconModel model = icon_model_build(face, tris);
  parts[EDIT_RES_ICON] = icon_file_write(model);
  u8 palette[EDIT_ICON_PALETTE_BYTES], frames[3][EDIT_ICON_FRAME_BYTES];
  edit_export_icon(palette, frames);
  parts[EDIT_RES_EXPORT_PALETTE].assign(palette, palette + sizeof palette);
  parts[EDIT_RES_EXPORT_FRAMES].assign(frames[0], frames[0] + sizeof frames);

  std::vector<Pic> views;
  for (int n = 0; n < EDIT_RES_PICTURES; n++) {
    EditPicture p = edit_picture(n, font);
    if (p.tcb.empty()) fail("picture " + std::to_string(n) + " came out empty");
    parts[EDIT_RES_PARTS + n] = std::move(p.tcb);
    views.push_back(std::move(p.view));
  }

  const int count = EDIT_RES_PARTS + EDIT_RES_PICTURES;
  std::vector<u8> file(8 + 8 * count, 0);
  le_put32(file.data(), EDIT_RES_MAGIC);
  le_put32(file.data() + 4, count);
  for (int k = 0; k < count; k++) {
    if (k < EDIT_RES_PARTS && parts[k].size() != edit_res_part_size(k))
      fail("part " + std::to_string(k) + " came out at the wrong size");
    while (file.size() % 16) file.push_back(0);
    le_put32(file.data() + 8 + 8 * k, static_cast<u32>(file.size()));
    le_put32(file.data() + 12 + 8 * k, static_cast<u32>(parts[k].size()));
    file.insert(file.end(), parts[k].begin(), parts[k].end());
  }
  if (!edit_res_take(file.data(), static_cast<u32>(file.size())) || edit_res_picture_count() != EDIT_RES_PICTURES)
    fail("the file does not read back");
  edit_res_forget();
  if (file.size() > EDIT_RES_BYTES)
    fail("the file is " + std::to_string(file.size()) + " bytes, past the resource area's " +
         std::to_string(EDIT_RES_BYTES));
  std::vector<u8> coded = lzb_encode(file);
  if (coded.size() > EDIT_FILE_SECTORS * 2048)
    fail("the coded file is " + std::to_string(coded.size()) + " bytes, past its " + std::to_string(EDIT_FILE_SECTORS) +
         " sectors");
  if (!pic_file_write(out, coded)) fail("cannot write " + out);

  if (!preview.empty()) {
    write_png(preview + "/edit_icon_face.png", face);
    for (int s = 0; s < 2; s++) write_png(preview + "/edit_icon_" + std::to_string(s) + ".png", icon_model_render(model, s, 256, 256));
    for (int f = 0; f < 3; f++)
      write_png(preview + "/edit_export_icon_" + std::to_string(f) + ".png", scaled(export_frame(palette, frames[f]), 8));
    for (int n = 0; n < EDIT_RES_PICTURES; n++) {
      char name[32];
      std::snprintf(name, sizeof name, "/edit_pic_%02d.png", n);
      write_png(preview + name, views[static_cast<size_t>(n)]);
    }
  }
  std::printf("edit resources: %zu bytes, %zu coded\n", file.size(), coded.size());
  return 0;
}
