// mkclip: renders a movie scene (or reads a folder of PNG frames) and
// encodes it into IPU clip files within a byte budget.
//
//   mkclip --scene FILE OUT     a scene description (content/movies/*.scene)
//   mkclip --kind plasma OUT    the same given by options (options also
//                               override a description's lines)
//   mkclip --png-in DIR OUT     frames 000000.png, 000001.png, ... of DIR
//
// With --chunk N the movie is cut into files of N frames, OUT_0.ipu,
// OUT_1.ipu, ... (OUT given without its extension). --png DIR also writes
// the rendered frames; --stats prints the size and PSNR of each file.
//
// A description holds lines of "key value": kind, size WxH, frames, budget
// (bytes), chunk, colours (three RRGGBB), seed; '#' starts a comment.
// --genres FILE --genre NAME --pick I take the colours and the I-th scene
// kind of a genre's line "NAME RRGGBB RRGGBB RRGGBB KIND...".
#include "host/cli.h"
#include "tools/clip/clip_enc.h"
#include "tools/mkclip/scenes.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

bool parse_colour(const std::string& w, u32* out) {
  // The length and digit tests come before std::stoul because it would also take a sign or a 0x
  // prefix, and throws on text that is no number.
  if (w.size() != 6 || w.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  // FF8000 becomes red 255, green 128, blue 0.
  u32 v = static_cast<u32>(std::stoul(w, nullptr, 16));
  *out = pic_rgba(v >> 16 & 255, v >> 8 & 255, v & 255);
  return true;
}

bool parse_size(const std::string& w, int* x, int* y) {
  size_t at = w.find('x');
  long long a, b;
  if (at == std::string::npos || !cli_whole(w.substr(0, at), 16, 640, &a) || !cli_whole(w.substr(at + 1), 16, 448, &b))
    return false;
  // Both sides must be whole 16-pixel macroblocks: 320x240 passes, 320x200 is refused as 200
  // leaves 8. The outputs are written only after all tests pass.
  if (a % 16 || b % 16) return false;
  *x = static_cast<int>(a);
  *y = static_cast<int>(b);
  return true;
}

bool known_kind(const std::string& k) {
  for (const std::string& s : scene_kinds())
    if (s == k) return true;
  return false;
}

// One "key value..." line into the scene; false with a message.
bool scene_line(Scene* s, const std::string& key, std::istringstream& in, std::string* err) {
  std::string v;
  long long n;
  if (key == "kind") {
    in >> v;
    // The comma expression stores the message and then returns false; the same form is used for
    // the failures below.
    if (!known_kind(v)) return *err = "unknown kind \"" + v + "\"", false;
    s->kind = v;
  } else if (key == "size") {
    in >> v;
    if (!parse_size(v, &s->w, &s->h)) return *err = "size is WxH in whole macroblocks, not \"" + v + "\"", false;
  } else if (key == "frames" || key == "chunk" || key == "budget" || key == "seed") {
    in >> v;
    long long hi = key == "frames" ? 1000 : key == "chunk" ? 1000 : key == "budget" ? 64ll << 20 : 0xFFFFFFFFll;
    // chunk alone may be 0, which means one file for the whole movie. The budget's upper limit is
    // 64 MiB.
    if (!cli_whole(v, key == "chunk" ? 0 : 1, hi, &n)) return *err = key + " out of range: \"" + v + "\"", false;
    if (key == "frames") s->frames = static_cast<int>(n);
    if (key == "chunk") s->chunk = static_cast<int>(n);
    if (key == "budget") s->budget = static_cast<size_t>(n);
    if (key == "seed") s->seed = static_cast<u32>(n);
  } else if (key == "colours") {
    for (u32& c : s->colour) {
      in >> v;
      if (!parse_colour(v, &c)) return *err = "colours are three RRGGBB, not \"" + v + "\"", false;
    }
  } else {
    return *err = "unknown line \"" + key + "\"", false;
  }
  return true;
}

// Values the description does not name keep what the scene already holds, and a later line
// overrides an earlier one with the same key.
bool read_scene(const std::string& path, Scene* s, std::string* err) {
  std::ifstream f(path);
  if (!f) return *err = "cannot read " + path, false;
  std::string line;
  for (int no = 1; std::getline(f, line); no++) {
    // Without a '#', find() gives npos and substr() keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::istringstream in(line);
    std::string key;
    if (!(in >> key)) continue;
    if (!scene_line(s, key, in, err)) return *err = path + ":" + std::to_string(no) + ": " + *err, false;
  }
  return true;
}

bool read_genre(const std::string& path, const std::string& genre, long pick, Scene* s, std::string* err) {
  std::ifstream f(path);
  if (!f) return *err = "cannot read " + path, false;
  std::string line;
  while (std::getline(f, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream in(line);
    std::string name;
    if (!(in >> name) || name != genre) continue;
    // The name is the line's first word, so its first occurrence is the right one, and the stream
    // starts just behind it.
    std::istringstream cols(line.substr(line.find(name) + name.size()));
    std::string key = "colours";
    if (!scene_line(s, key, cols, err)) return false;
    std::vector<std::string> kinds;
    // scene_line() has taken the colours from this same stream, so the words that remain are the
    // scene kinds.
    for (std::string k; cols >> k;) kinds.push_back(k);
    if (kinds.empty()) return *err = genre + " names no scene", false;
    // The pick wraps around: 5 on a line with three kinds takes the third, as 5 % 3 is 2. Only the
    // kind picked is checked against the known ones.
    s->kind = kinds[static_cast<size_t>(pick) % kinds.size()];
    if (!known_kind(s->kind)) return *err = "unknown kind \"" + s->kind + "\"", false;
    return true;
  }
  return *err = "no genre \"" + genre + "\" in " + path, false;
}

ClipPicture to_clip(const Pic& p) {
  ClipPicture c;
  c.w = p.w;
  c.h = p.h;
  c.rgba.resize(p.px.size() * 4);
  for (size_t i = 0; i < p.px.size(); i++) {
    c.rgba[i * 4] = static_cast<u8>(pic_r(p.px[i]));
    c.rgba[i * 4 + 1] = static_cast<u8>(pic_g(p.px[i]));
    c.rgba[i * 4 + 2] = static_cast<u8>(pic_b(p.px[i]));
    // The source picture's alpha is dropped and the clip picture is made fully opaque.
    c.rgba[i * 4 + 3] = 255;
  }
  return c;
}

std::string frame_name(const std::string& dir, int i) {
  // Room for the longest non-negative int, ten digits, with ".png" and the closing zero: 15 bytes.
  char b[16];
  std::snprintf(b, sizeof b, "%06d.png", i);
  return dir + "/" + b;
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Renders a movie scene, or reads PNG frames, and encodes it into IPU clip files within a budget.",
               "mkclip"};
  cli_setup(app);
  std::string scene_file, out, kind, size, colours, genres, genre, png_in, png_out;
  // These starting values mean "not given" for frames, budget, chunk and seed. chunk needs -1
  // because 0 is a real choice there.
  long long frames = 0, budget = 0, chunk = -1, seed = -1, pick = 0;
  int threads = static_cast<int>(std::thread::hardware_concurrency());
  bool stats = false;
  app.add_option("--scene", scene_file, "the scene description");
  app.add_option("OUT", out, "the clip file to write (without .ipu with --chunk)")->required();
  app.add_option("--kind", kind, "the scene kind");
  app.add_option("--size", size, "the picture size WxH");
  cli_number(app, "--frames", frames, "frames of the movie", 1, 1000);
  cli_number(app, "--budget", budget, "bytes of each clip file", 1024, 64ll << 20);
  cli_number(app, "--chunk", chunk, "frames of each file, 0 for one file", 0, 1000);
  cli_number(app, "--seed", seed, "the scene's seed", 0, 0xFFFFFFFFll);
  app.add_option("--colours", colours, "three colours RRGGBB,RRGGBB,RRGGBB");
  app.add_option("--genres", genres, "the genre table");
  app.add_option("--genre", genre, "take colours and kind from this genre's line");
  cli_number(app, "--pick", pick, "which of the genre's scene kinds", 0, 99);
  app.add_option("--png-in", png_in, "read the frames from this folder");
  app.add_option("--png", png_out, "also write the frames into this folder");
  cli_number(app, "--threads", threads, "threads that render and encode", 1, 256);
  app.add_flag("--stats", stats, "print each file's size and PSNR");
  // A status of 0 or more ends the program with that code; a negative one means carry on.
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;

  Scene s;
  std::string err;
  // The sources are applied in order: scene file, genre line, then single options. Each overwrites
  // what came before, so moving one changes which setting wins.
  if (!scene_file.empty() && !read_scene(scene_file, &s, &err)) return std::fprintf(stderr, "mkclip: %s\n", err.c_str()), 1;
  // err is still empty here if no table was given, and that is how the message for a missing
  // --genres is chosen.
  if (!genre.empty() && (genres.empty() || !read_genre(genres, genre, pick, &s, &err)))
    return cli_refuse(app, err.empty() ? "--genre needs --genres" : err);
  // An empty string stands for an option that was not given and leaves the scene untouched.
  auto option = [&](const char* key, const std::string& v) {
    if (v.empty()) return true;
    std::istringstream in(v);
    return scene_line(&s, key, in, &err);
  };
  std::string cols = colours;
  // scene_line() splits on blanks, so the commas of the option form are turned into spaces first.
  for (char& c : cols)
    if (c == ',') c = ' ';
  if (!option("kind", kind) || !option("size", size) || !option("colours", cols) ||
      !option("frames", frames ? std::to_string(frames) : "") || !option("budget", budget ? std::to_string(budget) : "") ||
      !option("chunk", chunk >= 0 ? std::to_string(chunk) : "") || !option("seed", seed >= 0 ? std::to_string(seed) : ""))
    return cli_refuse(app, err);
  if (scene_file.empty() && kind.empty() && genre.empty() && png_in.empty())
    return cli_refuse(app, "a scene description, --kind, --genre or --png-in is needed");

  std::vector<ClipPicture> given;
  if (!png_in.empty()) {
    for (int i = 0;; i++) {
      Pic p;
      std::string e;
      // The first number that cannot be read ends the movie, so the files must run on without a
      // gap: with 000000 to 000004 and 000006 present, five frames are taken.
      if (!pic_png_read(frame_name(png_in, i), &p, &e)) break;
      if (p.w % 16 || p.h % 16 || p.w > 640 || p.h > 448)
        return std::fprintf(stderr, "mkclip: %s: %d by %d is not whole macroblocks up to 640 by 448\n",
                            frame_name(png_in, i).c_str(), p.w, p.h), 1;
      // One width and height are stored for the whole clip file, so the frames must share a size.
      if (!given.empty() && (p.w != given[0].w || p.h != given[0].h))
        return std::fprintf(stderr, "mkclip: %s: not the size of the first frame\n", frame_name(png_in, i).c_str()), 1;
      given.push_back(to_clip(p));
    }
    if (given.empty()) return std::fprintf(stderr, "mkclip: no frames in %s\n", png_in.c_str()), 1;
    // The folder decides length and size, over any scene or option value; budget and chunk still
    // apply.
    s.frames = static_cast<int>(given.size());
    s.w = given[0].w;
    s.h = given[0].h;
  }

  int per = s.chunk > 0 ? s.chunk : s.frames;
  // Rounds up so that a short rest gets its own file: 100 frames in chunks of 30 make 4 files, the
  // last with 10 frames.
  int files = (s.frames + per - 1) / per;
  for (int k = 0; k < files; k++) {
    int first = k * per, n = std::min(per, s.frames - first);
    // i counts within the current file, and first + i is the frame's place in the whole movie, so
    // motion and PNG numbers run on across files. The --threads help says rendering is threaded
    // too, so keep this free of shared state that changes.
    auto picture = [&](int i) {
      if (!given.empty()) return given[static_cast<size_t>(first + i)];
      Pic p = scene_render(s, first + i);
      if (!png_out.empty()) {
        std::string e;
        // A PNG that cannot be written is reported, but the encoding goes on.
        if (!pic_png_write(frame_name(png_out, first + i), p, &e)) std::fprintf(stderr, "mkclip: %s\n", e.c_str());
      }
      return to_clip(p);
    };
    std::vector<std::vector<u8>> coded;
    ClipStats st;
    // The budget holds for each file separately, not for the movie. A failure here stops the run
    // and leaves the files already written in place.
    if (!clip_encode_frames(n, s.budget, picture, threads, &coded, stats ? &st : nullptr))
      return std::fprintf(stderr, "mkclip: %d frames of %dx%d do not fit %zu bytes\n", n, s.w, s.h, s.budget), 1;
    std::vector<u8> file = clip_file_build(s.w, s.h, coded);
    // With a chunk size the number and extension are added even when there is just one file;
    // without one, OUT is used exactly as given.
    std::string name = s.chunk > 0 ? out + "_" + std::to_string(k) + ".ipu" : out;
    if (!pic_file_write(name, file)) return std::fprintf(stderr, "mkclip: cannot write %s\n", name.c_str()), 1;
    if (stats)
      std::printf("%s: %d frames %dx%d, %zu bytes of %zu, PSNR mean %.2f dB, lowest %.2f dB\n", name.c_str(), n, s.w,
                  s.h, file.size(), s.budget, st.psnr_mean, st.psnr_min);
  }
  return 0;
}
