// mkmgsel: the mini-game select data file (pack file 255, every
// language): the select screen's 52 pictures and its English text block,
// from content/minigame/text.txt and the pictures drawn here.
#include "tools/mkmgsel/mgsel_art.h"
#include "tools/mkmgsel/mgsel_text.h"

#include "core/mem_map.h"                 // MOD_DATA_ADDR, SD_SONG_HEAD_ADDR: where the file is read
#include "host/cli.h"                     // the command line
#include "src/CS/minigame/mg_sel_file.h"  // the layout's limits
#include "src/CS/minigame/mg_sel_str.h"   // the game's own check of the block

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Ends the process with status 1, so callers need no error path of their own and may rely on the
// tested condition afterwards.
[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "mkmgsel: %s\n", why.c_str());
  std::exit(1);
}

// The text source: "entry ID W H", "mes TEXT", "mes-colour", "pic NO X Y",
// "text X Y [big] [gold]" and its "line TEXT" lines; # starts a comment.
std::vector<MgSelEntrySrc> read_texts(const std::string& path) {
  std::ifstream in(path);
  if (!in) fail("cannot read " + path);
  std::vector<MgSelEntrySrc> entries;
  std::string line;
  int n = 0;
  // The text that "line" lines append to. It points into the current entry's texts, where a
  // push_back may move the elements, so it is taken again after each one and cleared at a new
  // entry.
  MgSelTextSrc* text = nullptr;
  auto where = [&] { return path + ":" + std::to_string(n) + ": "; };
  while (std::getline(in, line)) {
    n++;
    // A # counts only in the first column; further along it stays part of the words.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ws(line);
    std::string word;
    ws >> word;
    // Cuts exactly one separator after the keyword, so further spaces survive as indentation:
    // "line  A" gives " A". A bare "line" gives an empty string, which is a blank line on the
    // screen. The cut counts from the line's start, so the keyword has to stand in the first
    // column.
    std::string rest = line.size() > word.size() + 1 ? line.substr(word.size() + 1) : "";
    if (word == "entry") {
      int id, w, h;
      // The id has to equal the number of entries read so far: after entries 0 to 2 only 3 is
      // accepted, which rules out gaps and duplicates.
      if (!(ws >> id >> w >> h) || id != static_cast<int>(entries.size()) || id >= MGSEL_ENTRIES)
        fail(where() + "entries are numbered 0 to 13 in order");
      entries.push_back({});
      entries.back().w = w, entries.back().h = h;
      text = nullptr;
      continue;
    }
    if (entries.empty()) fail(where() + "text before the first entry");
    MgSelEntrySrc& e = entries.back();
    if (word == "mes") {
      e.message.lines.push_back(rest);
    } else if (word == "mes-colour") {
      e.message.colour = 1;
    } else if (word == "pic") {
      int no, x, y;
      // The range is checked while the number is still an int, before it is narrowed to u8 below.
      if (!(ws >> no >> x >> y) || no < 0 || no >= MGSEL_RULE_PICS) fail(where() + "pic NO X Y, NO 0 to 24");
      e.pics.push_back({static_cast<u8>(no), x, y});
    } else if (word == "text") {
      MgSelTextSrc t;
      if (!(ws >> t.x >> t.y)) fail(where() + "text X Y [big] [gold]");
      for (std::string f; ws >> f;) {
        if (f == "big")
          t.size = 1;
        else if (f == "gold")
          t.colour = 1;
        else
          fail(where() + "unknown text flag " + f);
      }
      e.texts.push_back(t);
      text = &e.texts.back();
    } else if (word == "line") {
      if (!text) fail(where() + "a line outside a text");
      text->lines.push_back(rest);
    } else {
      fail(where() + "unknown line " + word);
    }
  }
  // mgsel_text_build would accept a shorter list, so the full count is enforced here.
  if (entries.size() != MGSEL_ENTRIES) fail(path + ": the block needs all 14 entries");
  for (size_t i = 0; i < entries.size(); i++) {
    const MgSelEntrySrc& e = entries[i];
    // Counted once the whole source is read, since an entry can grow until the next one starts;
    // the error therefore names the entry and not a line.
    bool over = e.message.lines.size() > MGSEL_MAX_LINES || e.pics.size() > MGSEL_MAX_PICS ||
                e.texts.size() > MGSEL_MAX_TEXTS;
    for (const MgSelTextSrc& t : e.texts) over = over || t.lines.size() > MGSEL_MAX_LINES;
    if (over) fail(path + ": entry " + std::to_string(i) + " holds more than the screen shows");
  }
  return entries;
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Builds the mini-game select data file: its pictures and texts.", "mkmgsel"};
  cli_setup(app);
  std::string content, out, preview;
  app.add_option("--content", content, "the folder of the mini-game sources")->type_name("DIR")->required();
  app.add_option("--out", out, "the data file to write")->type_name("FILE");
  app.add_option("--preview", preview, "folder for PNG views of every picture")->type_name("DIR");
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  if (out.empty() && preview.empty()) return cli_refuse(app, "nothing to do: give --out FILE or --preview DIR");

  std::vector<u8> block = mgsel_text_build(read_texts(content + "/text.txt"));
  // Runs the game's own check on the finished block, before any picture is encoded or file
  // written.
  if (!mg_sel_str_check(block.data(), static_cast<u32>(block.size()))) fail("the text block fails the screen's check");
  std::vector<MgSelArt> art = mgsel_pictures();
  std::vector<std::vector<u8>> pictures;
  std::string err;
  if (!preview.empty()) fs::create_directories(preview);
  for (size_t i = 0; i < art.size(); i++) {
    if (art[i].pic.w == 0) fail("picture " + std::to_string(i) + " is not drawn");
    pictures.push_back(pic_tcb_from(art[i].pic, art[i].type));
    if (preview.empty()) continue;
    Pic shown;
    const std::vector<u8>& t = pictures.back();
    // The preview is decoded back from the encoded picture, so the PNG shows what the pixel type
    // keeps and not the drawing as it was before encoding.
    if (!pic_tcb_decode(t.data(), static_cast<u32>(t.size()), 0, &shown, &err)) fail(err);
    char name[64];
    std::snprintf(name, sizeof name, "/tex%02zu_%s.png", i, art[i].name);
    if (!pic_png_write(preview + name, shown, &err)) fail(err);
  }
  if (out.empty()) return 0;
  std::vector<u8> file = mgsel_file_build(pictures, block);
  // The file is read at MOD_DATA_ADDR and must end by SD_SONG_HEAD_ADDR; a file that exactly fills
  // the gap passes. A run with only --preview returns before this test.
  if (file.size() > SD_SONG_HEAD_ADDR - MOD_DATA_ADDR) fail("the data file does not fit its area");
  if (!pic_file_write(out, file)) fail("cannot write " + out);
  return 0;
}
