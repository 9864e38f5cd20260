// mkchal: builds the challenge data file from content/challenge.
//
//   mkchal --content DIR --songs DIR [--out FILE] [--preview DIR] [--subjects]
//
// --content holds messages.txt and the special charts chart1.txt to
// chart8.txt; --songs the song sources. --out writes the data file (pack
// file 417); --preview writes every picture as a PNG file; --subjects
// prints each subject in words beside its task text. Any refusal ends the
// run with status 1 and a line naming it.
#include "host/cli.h"                   // the command line
#include "src/CS/challenge/chal_file.h" // the file's layout
#include "tools/lz/pack_write.h"        // ofs_pack_build, lzb_encode
#include "tools/mkchal/mkchal.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "mkchal: %s\n", what.c_str());
  std::exit(1);
}

ChalSongs read_songs(const std::string& dir) {
  ChalSongs songs;
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".song") files.push_back(e.path());
  if (ec) fail(dir + ": " + ec.message());
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    SongSource s;
    std::string err;
    if (!song_source_read(f.string().c_str(), &s, &err)) fail(f.string() + ": " + err);
    songs[s.head.dance] = s;
  }
  return songs;
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Builds the challenge data file: messages, pictures and special charts.", "mkchal"};
  cli_setup(app);
  std::string content, songs_dir, out, preview;
  bool subjects = false;
  app.add_option("--content", content, "the folder of the challenge sources")->type_name("DIR")->required();
  app.add_option("--songs", songs_dir, "the folder of the song sources")->type_name("DIR")->required();
  app.add_option("--out", out, "the data file to write")->type_name("FILE");
  app.add_option("--preview", preview, "folder for PNG views of every picture")->type_name("DIR");
  app.add_flag("--subjects", subjects, "print each subject in words beside its task text");
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  if (out.empty() && preview.empty() && !subjects)
    return cli_refuse(app, "nothing to do: give --out FILE, --preview DIR or --subjects");

  ChalSongs songs = read_songs(songs_dir);
  std::string err;
  ChalTexts texts;
  if (!chal_texts_read(content + "/messages.txt", &texts, &err)) fail(err);
  if (!chal_texts_check(texts, &err)) fail(err);
  ChalSpecial specials[CHAL_CHARTS];
  for (int n = 1; n <= CHAL_CHARTS; n++)
    if (!chal_special_read(content + "/chart" + std::to_string(n) + ".txt", songs, &specials[n - 1], &err))
      fail(err);
  std::string words;
  bool ok = chal_subjects_check(songs, specials, texts, &words, &err);
  if (subjects) std::fputs(words.c_str(), stdout);
  if (!ok) fail(err);
  if (out.empty() && preview.empty()) return 0;

  std::vector<Pic> pictures = chal_pictures();
  if (!preview.empty()) fs::create_directories(preview);
  PackItems streams;
  streams.push_back(lzb_encode(chal_texts_block(texts)));
  for (int k = 1; k <= CHAL_PICTURES; k++) {
    const ChalPicture& d = k_chal_pictures[k - 1];
    const Pic& p = pictures[k - 1];
    if (p.w != d.w || p.h != d.h) fail(std::string("picture ") + d.name + " is not the size its screen cuts");
    std::vector<u8> tcb = pic_tcb_from(p, d.type);
    streams.push_back(lzb_encode(tcb));
    if (preview.empty()) continue;
    // The preview shows the picture as the disc holds it, colours reduced.
    Pic shown;
    if (!pic_tcb_decode(tcb.data(), static_cast<u32>(tcb.size()), 0, &shown, &err)) fail(err);
    char name[64];
    std::snprintf(name, sizeof name, "/item%02d_spr%03d.png", k, d.sprite);
    if (!pic_png_write(preview + name, shown, &err)) fail(err);
  }
  if (out.empty()) return 0;
  for (int n = 0; n < CHAL_CHARTS; n++)
    streams.push_back(lzb_encode(chal_special_edit(specials[n], songs.at(specials[n].dance).head)));
  std::vector<u8> file = ofs_pack_build(streams);
  if (file.size() > CHAL_FILE_AREA)
    fail("the data file takes " + std::to_string(file.size()) + " bytes, its area " + std::to_string(CHAL_FILE_AREA));
  if (file.size() > CHAL_FONT_BANK_OFFSET) fail("the data file reaches the set-up's font bank");
  if (!pic_file_write(out, file)) fail("cannot write " + out);
  return 0;
}
