// mkdoll: builds the dancers' files from content/dancers: the 26 character
// packs (a picture and an NMD model each, as a file pack), the 8 motion
// sets, the doll pack (motion set 0 and every character pack), the floor
// tile as source for the game, and preview sheets. Every file is checked
// as the game checks it, and against the sizes of the areas it is read
// into; a file that does not fit stops the build.
//
//   mkdoll --src content/dancers --out DIR       the packs, the sets and the doll pack
//   mkdoll --floor-source OUT.cpp                the floor tile
//   mkdoll --src content/dancers --preview DIR   front, side and back views
#include "tools/mkdoll/mkdoll.h"

#include "host/cli.h"            // the command line
#include "platform/le.h"         // le_put32
#include "render/tcb/tcb.h"      // TCB_T4
#include "tools/lz/pack_write.h" // file_pack_write, file_pack_decoded_span

#include <cstdio>
#include <filesystem> // the output folders
#include <system_error>

namespace {

bool write(const std::string& path, const std::vector<u8>& data) {
  if (pic_file_write(path, data)) return true;
  std::fprintf(stderr, "mkdoll: cannot write %s\n", path.c_str());
  return false;
}

int fail(const std::string& msg) {
  std::fprintf(stderr, "mkdoll: %s\n", msg.c_str());
  return 1;
}

std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Builds the dancers' character packs, motion sets, doll pack, floor tile and previews.", "mkdoll"};
  cli_setup(app);
  std::string src, out, floor, preview;
  bool quiet = false;
  app.add_option("--src", src, "the dancers' sources (dancers.txt, dances.txt)")->type_name("DIR");
  app.add_option("--out", out, "writes chara00-25.bin, motion0-7.bin and dollpack.bin here")->type_name("DIR");
  app.add_option("--floor-source", floor, "writes the floor tile as C++ source")->type_name("OUT.cpp");
  app.add_option("--preview", preview, "writes a PNG sheet per dancer and an overview")->type_name("DIR");
  app.add_flag("--quiet", quiet, "print nothing but errors");
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  if (out.empty() && floor.empty() && preview.empty()) return cli_refuse(app, "name at least one output");
  if ((!out.empty() || !preview.empty()) && src.empty()) return cli_refuse(app, "--out and --preview need --src");

  if (!floor.empty()) {
    std::vector<u8> tcb = pic_tcb_from(doll_floor_tile(), TCB_T4);
    std::string s = doll_floor_source(tcb);
    if (!write(floor, std::vector<u8>(s.begin(), s.end()))) return 1;
  }
  if (out.empty() && preview.empty()) return 0;

  for (const std::string& dir : {out, preview}) {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  }
  std::vector<DollCostume> costumes;
  std::string error;
  if (!doll_read_costumes(src + "/dancers.txt", &costumes, &error)) return fail(error);
  std::vector<std::vector<u8>> packs;
  std::vector<DollModel> models;
  std::vector<Pic> skins;
  for (const DollCostume& c : costumes) {
    models.push_back(doll_build_model(c));
    skins.push_back(doll_skin(c));
    std::vector<u8> pict = pic_tcb_from(skins.back(), TCB_T4);
    std::vector<u8> nmd = doll_model_bytes(models.back());
    const char* why = nullptr;
    if (!nmd_check(nmd.data(), static_cast<u32>(nmd.size()), 1, &why))
      return fail(c.name + "'s model (" + std::to_string(doll_model_triangles(models.back(), false)) +
                  " triangles): " + why);
    u64 span = file_pack_decoded_span({static_cast<u32>(pict.size()), static_cast<u32>(nmd.size())});
    if (span > DOLL_MDL_BYTES)
      return fail(c.name + ": decoded pack of " + std::to_string(span) + " bytes is larger than " +
                  std::to_string(DOLL_MDL_BYTES));
    packs.push_back(file_pack_write({pict, nmd}));
    if (packs.back().size() > DOLL_CHARA_PACK_SECTORS * 2048)
      return fail(c.name + ": its pack is larger than its disc area");
    if (!quiet)
      std::printf("%-6s %4d triangles drawn (%d in all), picture %zu, model %zu, pack %zu bytes\n", c.name.c_str(),
                  doll_model_triangles(models.back(), true), doll_model_triangles(models.back(), false), pict.size(),
                  nmd.size(), packs.back().size());
  }
  if (!out.empty()) {
    std::vector<u8> set0;
    for (int s = 0; s < DOLL_MOTSETS; s++) {
      std::vector<u8> set = doll_motion_set(s, src + "/dances.txt", &error);
      if (set.empty()) return fail(error);
      if (set.size() > DOLL_MOT_SECTORS * 2048)
        return fail("motion set " + std::to_string(s) + " of " + std::to_string(set.size()) +
                    " bytes is larger than its area");
      if (!quiet) std::printf("motion set %d: %zu bytes\n", s, set.size());
      if (!write(out + "/motion" + std::to_string(s) + ".bin", set)) return 1;
      if (s == 0) set0 = set;
    }
    for (int c = 0; c < DOLL_CHARAS; c++)
      if (!write(out + "/chara" + two(c) + ".bin", packs[static_cast<size_t>(c)])) return 1;
    // The doll pack: offsets, motion set 0, the character packs.
    std::vector<u8> pack(DOLL_PACK_TABLE, 0);
    auto add = [&](u32 k, const std::vector<u8>& item) {
      le_put32(&pack[4 * k], static_cast<u32>(pack.size()));
      pack.insert(pack.end(), item.begin(), item.end());
      while (pack.size() % 16) pack.push_back(0);
    };
    add(0, set0);
    for (int c = 0; c < DOLL_CHARAS; c++) add(static_cast<u32>(c) + 1, packs[static_cast<size_t>(c)]);
    le_put32(&pack[4 * DOLL_PACK_ITEMS], static_cast<u32>(pack.size()));
    const char* why = nullptr;
    if (!doll_pack_check(pack.data(), static_cast<u32>(pack.size()), DOLL_CHARA_PACK_SECTORS * 2048, &why))
      return fail(std::string("the doll pack: ") + why);
    if (pack.size() > DOLL_PACK_SECTORS * 2048) return fail("the doll pack is larger than the memory song's area");
    if (!quiet) std::printf("doll pack: %zu bytes\n", pack.size());
    if (!write(out + "/dollpack.bin", pack)) return 1;
  }
  if (!preview.empty()) {
    Pic all = pic_new(13 * 120, 2 * 200, pic_rgba(24, 20, 40));
    for (size_t c = 0; c < costumes.size(); c++) {
      Pic sheet = doll_preview(costumes[c], models[c], skins[c]);
      if (!pic_png_write(preview + "/" + costumes[c].name + ".png", sheet, &error)) return fail(error);
      // The overview: every dancer's front view, scaled down.
      int ox = static_cast<int>(c % 13) * 120, oy = static_cast<int>(c / 13) * 200;
      for (int y = 0; y < 200; y++)
        for (int x = 0; x < 120; x++) {
          int sx = 30 + x * 300 / 200, sy = 75 + y * 300 / 200;
          if (sx < sheet.w && sy < sheet.h) pic_plot(&all, ox + x, oy + y, sheet.px[static_cast<size_t>(sy * sheet.w + sx)]);
        }
    }
    if (!pic_png_write(preview + "/all.png", all, &error)) return fail(error);
  }
  return 0;
}
