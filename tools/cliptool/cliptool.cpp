// cliptool: inspects IPU clip files.
//
//   cliptool info CLIP           the header and the frame table
//   cliptool topng CLIP DIR      every frame as DIR/000000.png, ...
//   cliptool check CLIP          decodes every frame; with --budget, the size
//   cliptool psnr CLIP DIR       each frame's PSNR against DIR's PNG frames
#include "host/cli.h"
#include "platform/ipu/ipu_clip.h"
#include "tools/clip/clip_enc.h"
#include "tools/pic/pic.h"

#include <algorithm>
#include <cstdio>

namespace {

// Loads a clip file, checks its layout, then prints its tables, decodes its frames or measures
// them. The commands begin with load, which fills the file's bytes and the ClipInfo together;
// frame depends on that pair, because the offsets it cuts by only fit the bytes they were parsed
// from. A frame goes from packed bytes to a ClipPicture, and from there to a PNG or a comparison.
// A command stops at its first failure with a message on stderr and exit status 1.
bool load(const std::string& path, std::vector<u8>* file, ClipInfo* info) {
  std::string err;
  if (!pic_file_read(path, file)) return std::fprintf(stderr, "cliptool: cannot read %s\n", path.c_str()), false;
  if (!clip_file_parse(*file, info, &err)) return std::fprintf(stderr, "cliptool: %s: %s\n", path.c_str(), err.c_str()), false;
  return true;
}

// Needs i below c.frames, since the size is the distance to the next table entry. Offsets count
// from the stream's start: with the stream at 64 and offsets 1000 and 1480, the frame is the 480
// bytes at file position 1064.
bool frame(const std::vector<u8>& file, const ClipInfo& c, u32 i, ClipPicture* out) {
  u32 at = c.stream + c.offset[i];
  return clip_decode_frame(&file[at], c.offset[i + 1] - c.offset[i], c.w, c.h, out);
}

// Six digits are a minimum width, so frame 12 gives 000012.png. The largest u32 has ten digits,
// which with the extension and the terminator takes 15 of the 16 bytes. topng and psnr share this
// naming, so one can read a folder the other wrote.
std::string name(const std::string& dir, u32 i) {
  char b[16];
  std::snprintf(b, sizeof b, "%06u.png", i);
  return dir + "/" + b;
}

Pic to_pic(const ClipPicture& c) {
  Pic p = pic_new(c.w, c.h);
  // Pixel 2 comes from bytes 8, 9 and 10; its alpha, byte 11, is dropped.
  for (size_t i = 0; i < p.px.size(); i++)
    p.px[i] = pic_rgba(c.rgba[i * 4], c.rgba[i * 4 + 1], c.rgba[i * 4 + 2]);
  return p;
}

int info(const std::string& path) {
  std::vector<u8> file;
  ClipInfo c;
  if (!load(path, &file, &c)) return 1;
  std::printf("%s: %zu bytes, %u frames of %dx%d, stream at %u\n", path.c_str(), file.size(), c.frames, c.w, c.h,
              c.stream);
  std::printf("frame  offset   bytes  flags  command\n");
  // Goes one step past the last frame to show the closing offset, where the last frame ends. That
  // step must leave the loop before the row below, which reads entry i + 1 and a flag byte.
  for (u32 i = 0; i <= c.frames; i++) {
    if (i == c.frames) {
      std::printf("end   %7u\n", c.offset[i]);
      break;
    }
    std::printf("%5u %7u %7u   0x%02x  0x%08x\n", i, c.offset[i], c.offset[i + 1] - c.offset[i],
                file[c.stream + c.offset[i]], c.command[i]);
  }
  return 0;
}

int topng(const std::string& path, const std::string& dir) {
  std::vector<u8> file;
  ClipInfo c;
  if (!load(path, &file, &c)) return 1;
  // PNGs written before a failing frame stay in the folder.
  for (u32 i = 0; i < c.frames; i++) {
    ClipPicture p;
    std::string err;
    if (!frame(file, c, i, &p)) return std::fprintf(stderr, "cliptool: %s: frame %u does not decode\n", path.c_str(), i), 1;
    if (!pic_png_write(name(dir, i), to_pic(p), &err)) return std::fprintf(stderr, "cliptool: %s\n", err.c_str()), 1;
  }
  return 0;
}

int check(const std::string& path, long long budget) {
  std::vector<u8> file;
  ClipInfo c;
  if (!load(path, &file, &c)) return 1;
  for (u32 i = 0; i < c.frames; i++) {
    ClipPicture p;
    if (!frame(file, c, i, &p)) return std::fprintf(stderr, "cliptool: %s: frame %u does not decode\n", path.c_str(), i), 1;
  }
  // A budget of 0, the default, means no limit. Every frame has decoded by this point, so a broken
  // frame is reported ahead of an excess size.
  if (budget > 0 && file.size() > static_cast<size_t>(budget))
    return std::fprintf(stderr, "cliptool: %s: %zu bytes, over its budget of %lld\n", path.c_str(), file.size(), budget), 1;
  std::printf("%s: %u frames decode, %zu bytes\n", path.c_str(), c.frames, file.size());
  return 0;
}

int psnr(const std::string& path, const std::string& dir) {
  std::vector<u8> file;
  ClipInfo c;
  if (!load(path, &file, &c)) return 1;
  // The lowest figure starts far above the 99 dB of equal pictures, so the first frame replaces
  // it.
  double sum = 0, lo = 1e9;
  for (u32 i = 0; i < c.frames; i++) {
    ClipPicture p, src;
    Pic s;
    std::string err;
    if (!frame(file, c, i, &p)) return std::fprintf(stderr, "cliptool: %s: frame %u does not decode\n", path.c_str(), i), 1;
    if (!pic_png_read(name(dir, i), &s, &err)) return std::fprintf(stderr, "cliptool: %s\n", err.c_str()), 1;
    // The comparison goes pixel by pixel, so a source frame of another size is refused and not
    // scaled.
    if (s.w != c.w || s.h != c.h) return std::fprintf(stderr, "cliptool: %s: not %dx%d\n", name(dir, i).c_str(), c.w, c.h), 1;
    src.w = s.w;
    src.h = s.h;
    // Unpacks the PNG into the byte order clip_psnr takes. Alpha is a constant 255, as only the
    // colour channels are measured.
    for (u32 px : s.px) src.rgba.insert(src.rgba.end(), {static_cast<u8>(pic_r(px)), static_cast<u8>(pic_g(px)),
                                                         static_cast<u8>(pic_b(px)), 255});
    double v = clip_psnr(src, p);
    std::printf("%5u %6.2f dB\n", i, v);
    sum += v;
    lo = std::min(lo, v);
  }
  std::printf("mean %.2f dB, lowest %.2f dB\n", sum / c.frames, lo);
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Prints an IPU clip's tables, decodes it to PNG frames and measures it.", "cliptool"};
  cli_setup(app);
  app.require_subcommand(1);
  // The subcommands can share these variables because exactly one of them is parsed in a run.
  std::string clip, dir;
  long long budget = 0;
  CLI::App* info_cmd = app.add_subcommand("info", "prints the header and the frame table");
  info_cmd->add_option("CLIP", clip, "the clip file")->required();
  CLI::App* png_cmd = app.add_subcommand("topng", "decodes every frame to DIR/NNNNNN.png");
  png_cmd->add_option("CLIP", clip, "the clip file")->required();
  png_cmd->add_option("DIR", dir, "the folder to write into")->required();
  CLI::App* check_cmd = app.add_subcommand("check", "decodes every frame and checks the size");
  check_cmd->add_option("CLIP", clip, "the clip file")->required();
  cli_number(*check_cmd, "--budget", budget, "the most bytes the file may have", 0, 1ll << 30);
  CLI::App* psnr_cmd = app.add_subcommand("psnr", "each frame's PSNR against the PNG frames it was made from");
  psnr_cmd->add_option("CLIP", clip, "the clip file")->required();
  psnr_cmd->add_option("DIR", dir, "the folder of the source frames")->required();
  app.footer("cliptool SUBCOMMAND --help lists what a subcommand takes.");
  // A negative status means carry on; zero or more is the exit status of a run that ends here.
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  if (info_cmd->parsed()) return info(clip);
  if (png_cmd->parsed()) return topng(clip, dir);
  if (check_cmd->parsed()) return check(clip, budget);
  return psnr(clip, dir);
}
