// mksongpic: the songs' background pictures, one per song, shown behind
// the lanes before the clips start, in breaks and when a clip fails.
//   mksongpic --genres FILE --out DIR [--png DIR] SOURCE...
//
// Each picture is 320 by 224 (the game draws it at twice its size), 256
// colours, LZ-B packed: a stage lit in the three colours of the song's
// genre (the movie clips' genre table), light beams and a floor that runs
// to the horizon, the genre's name, and the song's title across the
// middle. The same song always draws the same picture (its seed).
#include "host/cli.h"
#include "tools/lz/lz_encode.h"
#include "tools/pic/pic.h"
#include "tools/songs/chart.h" // song_source_read

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace {

constexpr int W = 320, H = 224;

struct Look {
  u32 c[3];
};

bool read_genres(const std::string& path, std::map<std::string, Look>* out, std::string* err) {
  std::ifstream f(path);
  if (!f) {
    *err = "cannot read " + path;
    return false;
  }
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream is(line);
    std::string name, hex[3];
    if (!(is >> name >> hex[0] >> hex[1] >> hex[2])) continue;
    Look l;
    for (int i = 0; i < 3; i++) {
      u32 v = static_cast<u32>(std::stoul(hex[i], nullptr, 16));
      l.c[i] = pic_rgba(v >> 16 & 255, v >> 8 & 255, v & 255);
    }
    (*out)[name] = l;
  }
  return true;
}

struct Rng {
  u32 s;
  float next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>((s >> 8) & 0xFFFF) / 65535.0f;
  }
};

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

Pic draw(const SongHead& h, const Look& l) {
  Rng r{h.seed | 1};
  u32 dark = pic_mix(pic_rgba(6, 6, 18), l.c[1], 0.25f);
  Pic p = pic_new(W, H, dark);
  int horizon = 128 + static_cast<int>(r.next() * 16);
  // The sky: from near black to the second colour at the horizon.
  pic_gradient(&p, 0, 0, W, horizon, dark, pic_mix(dark, l.c[1], 0.7f));
  // Beams from above the stage, fanning out.
  int beams = 5 + static_cast<int>(r.next() * 4);
  for (int i = 0; i < beams; i++) {
    float x0 = W * (i + 0.5f) / beams;
    float spread = (r.next() - 0.5f) * 260;
    float xy[6] = {x0 - 3, -4, x0 + 3, -4, x0 + spread + 24, static_cast<float>(horizon)};
    xy[4] = x0 + spread + 22;
    float poly[8] = {x0 - 3, -4, x0 + 3, -4, x0 + spread + 22, static_cast<float>(horizon),
                     x0 + spread - 22, static_cast<float>(horizon)};
    (void)xy;
    pic_polygon(&p, poly, 4, pic_fade(i % 2 ? l.c[0] : l.c[2], 70));
  }
  // Glowing orbs in the sky.
  for (int i = 0; i < 14; i++) {
    float x = r.next() * W, y = r.next() * (horizon - 20);
    float rad = 2 + r.next() * 6;
    pic_circle(&p, x, y, rad * 2.2f, pic_fade(l.c[2], 40));
    pic_circle(&p, x, y, rad, pic_fade(l.c[i % 3], 200));
  }
  // The floor: a gradient in the first colour with lines to the horizon.
  pic_gradient(&p, 0, horizon, W, H - horizon, pic_mix(dark, l.c[0], 0.45f), pic_mix(dark, l.c[0], 0.15f));
  for (int i = -8; i <= 8; i++) {
    float xb = W / 2 + i * 48.0f;
    pic_line(&p, W / 2 + i * 6.0f, static_cast<float>(horizon), xb, H, 1.2f, pic_fade(l.c[2], 110));
  }
  for (int k = 1; k < 7; k++) {
    float y = horizon + (H - horizon) * (k * k) / 36.0f;
    pic_line(&p, 0, y, W, y, 1.0f, pic_fade(l.c[2], 90));
  }
  pic_line(&p, 0, static_cast<float>(horizon), W, static_cast<float>(horizon), 2.0f, pic_fade(l.c[2], 200));
  // The title on a dark band, the genre above it.
  std::string title = upper(h.title);
  int size = pic_fit_size(PIC_SANS_BOLD, title, W - 36, 40, 34);
  int band_y = 78;
  pic_round_rect(&p, 10, static_cast<float>(band_y), W - 20, 54, 10, pic_rgba(0, 0, 0, 120));
  pic_round_frame(&p, 10, static_cast<float>(band_y), W - 20, 54, 10, 2, pic_fade(l.c[0], 220));
  pic_text_outlined(&p, PIC_SANS_BOLD, size, W / 2.0f, band_y + 27 + size / 3.0f, title, pic_rgba(255, 255, 255),
                    pic_mix(pic_rgba(0, 0, 0), l.c[1], 0.4f), 2, PIC_CENTRE);
  std::string genre = upper(h.genre);
  pic_text_outlined(&p, PIC_SANS_BOLD, 12, W / 2.0f, band_y - 8.0f, genre, l.c[2], pic_rgba(0, 0, 0), 1, PIC_CENTRE);
  return p;
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws the songs' background pictures (320x224, 256 colours, LZ-B packed), one NAME.pic per song "
               "source, from the song's title and genre.",
               "mksongpic"};
  cli_setup(app);
  std::string genres, out, png;
  std::vector<std::string> sources;
  app.add_option("--genres", genres, "the genre colour table")->type_name("FILE")->required();
  app.add_option("--out", out, "the folder to write the pictures to")->type_name("DIR")->required();
  app.add_option("--png", png, "also write each picture as NAME.png here")->type_name("DIR");
  app.add_option("SOURCE", sources, "song sources")->required();
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  std::map<std::string, Look> looks;
  std::string err;
  if (!read_genres(genres, &looks, &err)) {
    std::fprintf(stderr, "mksongpic: %s\n", err.c_str());
    return 1;
  }
  for (const std::string& path : sources) {
    SongSource s;
    if (!song_source_read(path.c_str(), &s, &err)) {
      std::fprintf(stderr, "mksongpic: %s: %s\n", path.c_str(), err.c_str());
      return 1;
    }
    auto it = looks.find(s.head.genre);
    if (it == looks.end()) {
      std::fprintf(stderr, "mksongpic: %s: genre %s is not in %s\n", path.c_str(), s.head.genre.c_str(),
                   genres.c_str());
      return 1;
    }
    Pic p = draw(s.head, it->second);
    std::vector<u8> file = lzb_encode(pic_tcb_from(p, 5));
    if (!pic_file_write(out + "/" + s.head.name + ".pic", file)) {
      std::fprintf(stderr, "mksongpic: cannot write %s/%s.pic\n", out.c_str(), s.head.name.c_str());
      return 1;
    }
    if (!png.empty() && !pic_png_write(png + "/" + s.head.name + ".png", p, &err)) {
      std::fprintf(stderr, "mksongpic: %s\n", err.c_str());
      return 1;
    }
  }
  return 0;
}
