// mksprites: a sprite pack or texture bank from its catalogue.
//
//   mksprites --list FILE --out PACK --first N --last M [--max-bytes B]
//             [--extern ID=FILE.tcb]... [--preview DIR] [--file-pack]
//
// The pack is an offset pack of LZ-B items (core/lz/pack.h): item k is the
// picture of sprite first + k. Every sprite of the range must be in the
// catalogue once. A pack larger than --max-bytes (its area on the disc) is
// refused. --preview writes each picture as DIR/NNN.png (palette 0).
// --file-pack writes a file pack of LZ-B items instead (the pictures a
// scene decodes on the worker thread, in sprite order).
//
// Catalogue lines (`#` starts a comment):
//   pic ID WxH TYPE "purpose" [palettes] [clear]
//                                           a picture; TYPE t4 t8 c16 c24 c32;
//                                           palettes: sixteen of them (t4);
//                                           clear: no backdrop behind the cells
//   extern ID "purpose"                     a picture another tool drew (--extern)
//   cell X Y W H "label" [plain|frame|left] one cell the screens cut from it
//   grid X Y CW CH COLS ROWS "a|b|..." [style]  a grid of cells, row by row
//   glyphs X Y CW CH FIRST LAST columns|rows [skip N]  characters as a glyph sheet
//   text X Y CW CH "chars"                  characters side by side
//   art NAME                                a named picture drawn in full
// A label "@arrowL", "@arrowD", "@arrowU", "@arrowR", "@star", "@ring",
// "@circle", "@btnO", "@btnX", "@btnT", "@btnS" (buttons), "@lr" or "@ud"
// (arrow pairs) draws that shape.
#include "host/cli.h"                   // the command line
#include "tools/mksprites/sprite_art.h" // SpriteDef, sprite_picture
#include "tools/lz/pack_write.h"        // ofs_pack_write

#include "render/tcb/tcb.h" // picture types, tcb_read
#include "tools/pic/pic.h"   // files, previews

#include <cstdio>  // fprintf
#include <cstdlib> // strtol
#include <fstream> // catalogue
#include <map>
#include <sstream> // line parsing
#include <string>
#include <vector>

namespace {

struct Catalogue {
  std::string path;
  std::vector<SpriteDef> defs;
  std::map<int, std::string> externs; // id -> file
};

[[noreturn]] void fail(const std::string& where, const std::string& why) {
  std::fprintf(stderr, "mksprites: %s: %s\n", where.c_str(), why.c_str());
  std::exit(1);
}

// The words of a line; a quoted run is one word.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == '#') break;
    if (isspace(static_cast<unsigned char>(line[i]))) {
      i++;
      continue;
    }
    std::string w;
    if (line[i] == '"') {
      size_t j = line.find('"', i + 1);
      if (j == std::string::npos) j = line.size();
      w = line.substr(i + 1, j - i - 1);
      i = j + 1;
    } else {
      while (i < line.size() && !isspace(static_cast<unsigned char>(line[i]))) w += line[i++];
    }
    out.push_back(w);
  }
  return out;
}

int number(const std::string& where, const std::string& s) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end) fail(where, "not a number: " + s);
  return static_cast<int>(v);
}

u32 type_of(const std::string& where, const std::string& s) {
  if (s == "t4") return TCB_T4;
  if (s == "t8") return TCB_T8;
  if (s == "c16") return TCB_CT16;
  if (s == "c24") return TCB_CT24;
  if (s == "c32") return TCB_CT32;
  fail(where, "unknown picture type " + s);
}

CellStyle style_of(const std::string& where, const std::vector<std::string>& w, size_t at) {
  if (w.size() <= at) return CELL_PANEL;
  if (w[at] == "plain") return CELL_PLAIN;
  if (w[at] == "frame") return CELL_FRAME;
  if (w[at] == "left") return CELL_LEFT;
  fail(where, "unknown cell style " + w[at]);
}

std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  if (s.empty()) return out;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); i++)
    if (i == s.size() || s[i] == '|') out.push_back(s.substr(start, i - start)), start = i + 1;
  return out;
}

void check_inside(const std::string& where, const SpriteDef& d, int x, int y, int w, int h) {
  if (x < 0 || y < 0 || w < 1 || h < 1 || x + w > d.w || y + h > d.h)
    fail(where, "a cell (" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(w) + " by " +
                    std::to_string(h) + ") lies outside the " + std::to_string(d.w) + " by " + std::to_string(d.h) +
                    " picture");
}

Catalogue read_catalogue(const std::string& path) {
  Catalogue cat;
  cat.path = path;
  std::ifstream in(path);
  if (!in) fail(path, "cannot read");
  std::string line;
  int ln = 0;
  SpriteDef* cur = nullptr;
  while (std::getline(in, line)) {
    ln++;
    std::string where = path + ":" + std::to_string(ln);
    std::vector<std::string> w = words(line);
    if (w.empty()) continue;
    const std::string& k = w[0];
    auto need = [&](size_t n) {
      if (w.size() < n) fail(where, k + " needs " + std::to_string(n - 1) + " values");
    };
    if (k == "pic" || k == "extern") {
      SpriteDef d;
      d.line = ln;
      if (k == "pic") {
        need(5);
        d.id = number(where, w[1]);
        size_t x = w[2].find('x');
        if (x == std::string::npos) fail(where, "size is WxH");
        d.w = number(where, w[2].substr(0, x));
        d.h = number(where, w[2].substr(x + 1));
        d.type = type_of(where, w[3]);
        d.purpose = w[4];
        for (size_t i = 5; i < w.size(); i++) {
          if (w[i] == "clear")
            d.clear = true;
          else if (w[i] == "palettes" && d.type == TCB_T4)
            d.palettes = true;
          else
            fail(where, "unknown picture option " + w[i] + " (palettes belong to t4 pictures)");
        }
        if (d.w < 1 || d.h < 1 || d.w > static_cast<int>(TCB_MAX_SIDE) || d.h > static_cast<int>(TCB_MAX_SIDE))
          fail(where, "size out of range");
      } else {
        need(3);
        d.id = number(where, w[1]);
        d.purpose = w[2];
        d.art = "extern";
      }
      cat.defs.push_back(d);
      cur = &cat.defs.back();
      continue;
    }
    if (!cur || cur->art == "extern") fail(where, k + " outside a picture");
    if (k == "cell") {
      need(6);
      SpriteCell c{number(where, w[1]), number(where, w[2]), number(where, w[3]), number(where, w[4]), w[5],
                   style_of(where, w, 6)};
      check_inside(where, *cur, c.x, c.y, c.w, c.h);
      cur->cells.push_back(c);
    } else if (k == "grid") {
      need(7);
      int x = number(where, w[1]), y = number(where, w[2]), cw = number(where, w[3]), ch = number(where, w[4]);
      int cols = number(where, w[5]), rows = number(where, w[6]);
      std::vector<std::string> labels = split(w.size() > 7 ? w[7] : "");
      CellStyle st = style_of(where, w, 8);
      check_inside(where, *cur, x, y, cw * cols, ch * rows);
      for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++) {
          size_t i = static_cast<size_t>(r * cols + c);
          cur->cells.push_back({x + c * cw, y + r * ch, cw, ch, i < labels.size() ? labels[i] : std::to_string(i), st});
        }
    } else if (k == "glyphs") {
      need(8);
      SpriteGlyphs g{number(where, w[1]), number(where, w[2]), number(where, w[3]), number(where, w[4]),
                     number(where, w[5]), number(where, w[6]), w[7] == "columns", 0, ""};
      if (w[7] != "columns" && w[7] != "rows") fail(where, "glyphs run in columns or rows");
      if (w.size() > 9 && w[8] == "skip") g.skip = number(where, w[9]);
      int n = g.last - g.first + 1 + g.skip;
      int cols = g.columns ? (n + 15) / 16 : std::min(n, 16), rows = g.columns ? std::min(n, 16) : (n + 15) / 16;
      check_inside(where, *cur, g.x, g.y, g.cw * cols, g.ch * rows);
      cur->glyphs.push_back(g);
    } else if (k == "text") {
      need(6);
      SpriteGlyphs g{number(where, w[1]), number(where, w[2]), number(where, w[3]), number(where, w[4]), 0, 0,
                     false, 0, w[5]};
      check_inside(where, *cur, g.x, g.y, g.cw * static_cast<int>(g.text.size()), g.ch);
      cur->glyphs.push_back(g);
    } else if (k == "art") {
      need(2);
      if (!sprite_art_known(w[1])) fail(where, "no picture is named " + w[1]);
      cur->art = w[1];
    } else {
      fail(where, "unknown line " + k);
    }
  }
  return cat;
}

std::string pack_name_of(const std::string& path) {
  size_t s = path.find_last_of('/');
  std::string name = s == std::string::npos ? path : path.substr(s + 1);
  return name.substr(0, name.find('.'));
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Builds a sprite pack or texture bank from its catalogue: an offset pack of LZ-B items, item "
               "k the picture of sprite first + k.",
               "mksprites"};
  cli_setup(app);
  std::string list, out, preview;
  int first = 0, last = 0;
  long max_bytes = -1;
  std::map<int, std::string> externs;
  app.add_option("--list", list, "the catalogue")->type_name("FILE")->required();
  app.add_option("--out", out, "the pack to write")->type_name("PACK")->required();
  cli_number(app, "--first", first, "the first sprite of the pack", 0, 0xFFFF)->required();
  cli_number(app, "--last", last, "the last sprite of the pack", 0, 0xFFFF)->required();
  cli_number(app, "--max-bytes", max_bytes, "the pack's area on the disc: a larger pack is refused", 0);
  app.add_option_function<std::vector<std::string>>(
         "--extern",
         [&](const std::vector<std::string>& words) {
           for (const std::string& w : words) {
             size_t eq = w.find('=');
             long long id = 0;
             if (eq == std::string::npos || !cli_whole(w.substr(0, eq), 0, 0xFFFF, &id) || eq + 1 == w.size())
               throw CLI::ValidationError("--extern takes ID=FILE, not \"" + w + "\"");
             externs[static_cast<int>(id)] = w.substr(eq + 1);
           }
         },
         "the picture file of an extern sprite (repeatable)")
      ->type_name("ID=FILE")
      ->allow_extra_args(false);
  bool file_pack = false;
  app.add_flag("--file-pack", file_pack, "write a file pack of LZ-B items in place of an offset pack");
  app.add_option("--preview", preview, "write each picture as DIR/NNN.png (palette 0)")->type_name("DIR");
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  if (last < first)
    return cli_refuse(app, "--last " + std::to_string(last) + " is before --first " + std::to_string(first));
  Catalogue cat = read_catalogue(list);
  std::string name = pack_name_of(list);
  std::vector<const SpriteDef*> by_id(static_cast<size_t>(last - first + 1), nullptr);
  for (const SpriteDef& d : cat.defs) {
    std::string where = list + ":" + std::to_string(d.line);
    if (d.id < first || d.id > last) fail(where, "sprite " + std::to_string(d.id) + " is not in this pack");
    if (by_id[d.id - first]) fail(where, "sprite " + std::to_string(d.id) + " is listed twice");
    by_id[d.id - first] = &d;
  }
  PackItems items;
  for (int id = first; id <= last; id++) {
    const SpriteDef* d = by_id[id - first];
    if (!d) fail(list, "sprite " + std::to_string(id) + " is missing");
    std::vector<u8> picture;
    if (d->art == "extern") {
      auto it = externs.find(id);
      if (it == externs.end() || !pic_file_read(it->second, &picture))
        fail(list, "no picture given for sprite " + std::to_string(id));
      TcbInfo info;
      if (tcb_read(picture.data(), static_cast<u32>(picture.size()), &info) != TCB_OK)
        fail(it->second, "not a picture file");
    } else {
      picture = sprite_picture(*d, name);
      if (picture.empty()) fail(list, "sprite " + std::to_string(id) + " does not make a picture");
    }
    if (!preview.empty()) {
      Pic p;
      std::string error;
      char file[32];
      std::snprintf(file, sizeof file, "/%03d.png", id);
      if (pic_tcb_decode(picture.data(), static_cast<u32>(picture.size()), 0, &p, &error))
        pic_png_write(preview + file, p, &error);
    }
    items.push_back(std::move(picture));
  }
  std::vector<u8> pack = file_pack ? file_pack_write(items) : ofs_pack_write(items);
  if (max_bytes >= 0 && static_cast<long>(pack.size()) > max_bytes)
    fail(out, "the pack takes " + std::to_string(pack.size()) + " bytes, its area " + std::to_string(max_bytes));
  std::vector<u8> old;
  if (!(pic_file_read(out, &old) && old == pack) && !pic_file_write(out, pack)) fail(out, "cannot write");
  return 0;
}
