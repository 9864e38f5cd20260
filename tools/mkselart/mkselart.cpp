// mkselart: the music select's pictures.
//
//   mkselart --sheets DIR --banners FILE --songs DIR [--preview DIR]
//
// --sheets writes each sheet as DIR/sprNNN.tcb (its sprite number) for the
// sprite compiler's extern pictures; --banners writes the song-banner pack
// (select/banner_pack.h) from the song sources in --songs (one .song file
// per song, dance numbers 1 to 66; number 67 is the random entry's);
// --preview writes every picture as PNG files.
#include "host/cli.h"                   // the command line
#include "select/banner_pack.h"          // the pack's layout
#include "tools/lz/lz_encode.h"          // lzb_encode
#include "platform/le.h"                 // le_put32
#include "tools/mkselart/selart.h"
#include "tools/songs/chart.h"           // song_source_read

#include "render/tcb/tcb.h" // picture types

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Turns the command line into picture files: the sheets one by one, and the banner pack as a
// single file. For the pack, read_songs loads the song sources into a map by dance number, and
// main walks the slots in order, draws two pictures for each, compresses them and appends them to
// a buffer in memory. Errors passed to fail end the program with status 1, and files written
// before that stay on disk.
[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "mkselart: %s\n", what.c_str());
  std::exit(1);
}

// Does nothing when no preview folder was given, so callers need not test for it. It does not
// create the folder; main does that before the first picture.
void preview(const std::string& dir, const std::string& name, const Pic& p) {
  if (dir.empty()) return;
  std::string err;
  if (!pic_png_write(dir + "/" + name + ".png", p, &err)) fail(err);
}

std::map<int, SelSong> read_songs(const std::string& dir) {
  std::map<int, SelSong> songs;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".song") files.push_back(e.path());
  // Directory iteration has no fixed order. Sorting makes the outcome repeatable when two files
  // share a dance number.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    SongSource s;
    std::string err;
    if (!song_source_read(f.string().c_str(), &s, &err)) fail(f.string() + ": " + err);
    // The song's tempo is its highest one, rounded to a whole number: tempos of 149.6 and 174.5
    // give 175. A song with no tempo entry gets 120.
    int bpm = s.head.tempo.empty() ? 120 : static_cast<int>(s.head.tempo.front().bpm + 0.5);
    for (const SongTempo& t : s.head.tempo) bpm = std::max(bpm, static_cast<int>(t.bpm + 0.5));
    // The map keeps one song per dance number, so a file later in path order replaces an earlier
    // one. The values stand in SelSong's field order.
    songs[s.head.dance] = {s.head.dance, s.head.title, s.head.artist, s.head.genre, bpm, s.head.seed};
  }
  return songs;
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws the music select's sheets and the song-banner pack.", "mkselart"};
  cli_setup(app);
  std::string sheets, banners, songs_dir, preview_dir;
  app.add_option("--sheets", sheets, "folder for the sheets (sprNNN.tcb)")->type_name("DIR");
  app.add_option("--banners", banners, "the song-banner pack to write")->type_name("FILE");
  app.add_option("--songs", songs_dir, "the folder of the song sources")->type_name("DIR");
  app.add_option("--preview", preview_dir, "folder for PNG views of every picture")->type_name("DIR");
  // A status of zero or more ends the run here as the exit code; a negative one means the options
  // were read and the work goes on.
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  if (sheets.empty() && banners.empty()) return cli_refuse(app, "nothing to draw: give --sheets DIR or --banners FILE");
  if (!banners.empty() && songs_dir.empty()) return cli_refuse(app, "--banners needs --songs DIR");
  if (!preview_dir.empty()) fs::create_directories(preview_dir);
  if (!sheets.empty()) {
    fs::create_directories(sheets);
    for (const SelSheet& s : selart_sheets()) {
      char name[16];
      // The number is padded to three digits, so sheet 34 becomes spr034.tcb.
      std::snprintf(name, sizeof name, "spr%03d", s.id);
      if (!pic_file_write(sheets + "/" + name + ".tcb", pic_tcb_from(s.pic, s.type))) fail("cannot write " + sheets);
      preview(preview_dir, name, s.pic);
    }
  }
  if (!banners.empty()) {
    std::map<int, SelSong> songs = read_songs(songs_dir);
    // The pack opens with a table of one 4-byte offset per slot, zero until its item is appended.
    // With 67 slots the first item starts at byte 268.
    std::vector<u8> pack(4 * BANNER_PACK_SONGS, 0);
    for (int k = 1; k <= BANNER_PACK_SONGS; k++) {
      Pic strip, large;
      // The last slot is the random entry's and is not looked up in the map. The other slots must
      // each have a song, or the run stops.
      if (k == BANNER_PACK_SONGS) {
        strip = selart_random_strip();
        large = selart_random_banner();
      } else {
        auto it = songs.find(k);
        if (it == songs.end()) fail("no song source has dance number " + std::to_string(k));
        strip = selart_strip(it->second);
        large = selart_banner(it->second);
      }
      // The item: the two pictures' offsets from the item, then the pictures.
      std::vector<u8> a = lzb_encode(pic_tcb_from(strip, TCB_T8));
      std::vector<u8> b = lzb_encode(pic_tcb_from(large, TCB_T8));
      // The item's start is taken before the pack grows, and slot k is entered at 4 * (k - 1). The
      // resize may move the buffer, so pack.data() is fetched anew for each write.
      u32 item = static_cast<u32>(pack.size());
      le_put32(pack.data() + 4 * (k - 1), item);
      pack.resize(pack.size() + BANNER_ITEM_HEAD);
      le_put32(pack.data() + item, BANNER_ITEM_HEAD);
      le_put32(pack.data() + item + 4, BANNER_ITEM_HEAD + static_cast<u32>(a.size()));
      pack.insert(pack.end(), a.begin(), a.end());
      // The second picture follows the first without a gap. Only the item's end is padded, to a
      // multiple of four: a pack of 1001 bytes grows to 1004, which keeps the next item aligned.
      pack.insert(pack.end(), b.begin(), b.end());
      while (pack.size() % 4) pack.push_back(0);
      char name[24];
      std::snprintf(name, sizeof name, "song%02d", k);
      preview(preview_dir, std::string(name) + "_strip", strip);
      preview(preview_dir, std::string(name) + "_banner", large);
    }
    // Written only once every slot is filled, so a missing song leaves an existing pack as it was.
    if (!pic_file_write(banners, pack)) fail("cannot write " + banners);
  }
  return 0;
}
